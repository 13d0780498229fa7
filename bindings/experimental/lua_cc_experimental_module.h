// Module "ccexp" (the experimental tile maps): every binding file of the
// module includes this header first. Its bindings are
// lua_cc_experimental_<Class>_<method>.
#pragma once
#define BINDING_MODULE cc_experimental
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/experimental/lua_cc_experimental_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
