// Module "ccui": every ui binding file includes this header first. It names
// the module (symbols lua_cc_ui_<Class>_<method>) and expands its class list;
// the bases of module "cc" come with their Lua names.
#pragma once
#define BINDING_MODULE cc_ui
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "bindings/ui_extension/lua_cc_ui_classes.inc"
#include "script_runtime/binding/expand/end.h"
