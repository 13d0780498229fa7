// The deprecated API, declared as a module of its own (bindings
// lua_cc_deprecated_<Class>_<method>) over the classes of module "cc": the
// global classes and the label classes.
#pragma once

namespace cc {
class __Array;
class __String;
}  // namespace cc

namespace deprecated_api {
// The value classes make tables, not objects: their C++ types are only names.
struct CCPoint {};
struct CCRect {};
struct CCSize {};
// The base that "CCArray" names; no registration makes it.
struct CCObject {
    static constexpr const char* value = "CCObject";
};
}  // namespace deprecated_api

#define BINDING_MODULE cc_deprecated
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "manual/deprecated/lua_cc_deprecated_globals.inc"
#include "manual/deprecated/lua_cc_deprecated_classes.inc"
#include "script_runtime/binding/expand/end.h"
