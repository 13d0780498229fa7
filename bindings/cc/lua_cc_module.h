// Module "cc": every binding file of the module includes this header first.
// It names the module, which gives the binding symbols lua_cc_<Class>_<method>,
// and expands the module's class list (lua_cc_classes.inc) into the class
// aliases, Lua names and registration declarations that BIND uses.
#pragma once
#define BINDING_MODULE cc
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/declarations.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
