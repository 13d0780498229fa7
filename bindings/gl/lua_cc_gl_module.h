// Module "gl" with the class "cc.GLNode": the files that declare its class
// include this header first (symbols lua_cc_gl_<Class>_<method>).
#pragma once
#include "bindings/gl/lua_cc_gl.h"

class GLNode;

#define BINDING_MODULE cc_gl
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/gl/lua_cc_gl_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
