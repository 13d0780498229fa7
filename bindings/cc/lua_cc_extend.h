// The hand-written additions to the classes of module "cc": one extend
// function per class of the extension list (lua_cc_extensions.inc), and
// lua_cc_extend_all, which runs them in that order after module "cc" is
// registered. Each raw-sets its class's functions into the class table that
// the Lua registry holds under the class's Lua name; a class that is not
// registered gets nothing.
#pragma once
#include "bindings/cc/lua_cc_module.h"

int lua_cc_extend_all(lua_State* L);

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/extension_declarations.h"
#include "bindings/cc/lua_cc_extensions.inc"
#include "binding_templates/expand/end.h"
// clang-format on
