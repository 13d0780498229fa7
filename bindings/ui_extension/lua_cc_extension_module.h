// The extension classes of module "cc": every extension binding file includes
// this header first. It names the module (symbols lua_cc_extension_<Class>_<method>)
// and expands its class list; the bases and parameter classes of module "cc"
// and the classes of module "ccui" (the nine-slice sprite among them) come
// with their Lua names.
#pragma once
#define BINDING_MODULE cc_extension
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "bindings/ui_extension/lua_cc_ui_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/ui_extension/lua_cc_extension_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
