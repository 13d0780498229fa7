// The label classes of the deprecated API, declared as a module of their own
// (bindings lua_cc_deprecated_<Class>_<method>) over the classes of module "cc".
#pragma once
#define BINDING_MODULE cc_deprecated
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "manual/deprecated/lua_cc_deprecated_classes.inc"
#include "script_runtime/binding/expand/end.h"
