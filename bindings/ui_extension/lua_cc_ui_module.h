// Module "ccui": every ui binding file includes this header first. It names
// the module (symbols lua_cc_ui_<Class>_<method>) and expands its class list;
// the bases of module "cc" come with their Lua names.
#pragma once
#define BINDING_MODULE cc_ui
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/ui_extension/lua_cc_ui_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
