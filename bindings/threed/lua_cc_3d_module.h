// Module "cc", 3D classes and the 3D value classes: every binding file of the
// 3D module includes this header first (symbols lua_cc_3d_<Class>_<method>).
#pragma once
#define BINDING_MODULE cc_3d
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/threed/lua_cc_3d_classes.inc"
#include "bindings/threed/lua_cc_3d_value_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
