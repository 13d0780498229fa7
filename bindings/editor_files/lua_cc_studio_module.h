// Module "ccs": every studio binding file includes this header first. It names
// the module (symbols lua_cc_studio_<Class>_<method>) and expands its class
// list; the bases and parameter types of other modules come with their Lua names.
#pragma once
namespace studio {
class CustomGUIReader;
}

#define BINDING_MODULE cc_studio
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "bindings/editor_files/lua_cc_editor_foreign.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/editor_files/lua_cc_studio_classes.inc"
#include "bindings/editor_files/lua_cc_studio_reader_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
