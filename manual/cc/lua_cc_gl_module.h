// Module "gl" with the class "cc.GLNode": the files that declare its class
// include this header first (symbols lua_cc_gl_<Class>_<method>).
#pragma once
#include "manual/cc/lua_cc_gl.h"

class GLNode;

#define BINDING_MODULE cc_gl
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "manual/cc/lua_cc_gl_classes.inc"
#include "script_runtime/binding/expand/end.h"
