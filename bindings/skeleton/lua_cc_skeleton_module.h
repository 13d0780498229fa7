// Module "sp": every binding file of the module includes this header first.
// Its bindings are lua_cc_skeleton_<Class>_<method>.
#pragma once
#define BINDING_MODULE cc_skeleton
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
