// Module "sp": every binding file of the module includes this header first.
// Its bindings are lua_cc_skeleton_<Class>_<method>.
#pragma once
#define BINDING_MODULE cc_skeleton
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "script_runtime/binding/expand/end.h"
