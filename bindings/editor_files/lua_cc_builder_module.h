// The builder classes of module "cc": their binding files include this header
// first (symbols lua_cc_builder_<Class>_<method>).
#pragma once
class CCBProxy;

#define BINDING_MODULE cc_builder
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/editor_files/lua_cc_builder_classes.inc"
#include "bindings/editor_files/lua_cc_builder_proxy_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
