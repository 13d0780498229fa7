// Module "ccexp" (the experimental tile maps): every binding file of the
// module includes this header first. Its bindings are
// lua_cc_experimental_<Class>_<method>.
#pragma once
#define BINDING_MODULE cc_experimental
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "bindings/experimental/lua_cc_experimental_classes.inc"
#include "script_runtime/binding/expand/end.h"
