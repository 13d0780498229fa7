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
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/deprecated/lua_cc_deprecated_globals.inc"
#include "bindings/deprecated/lua_cc_deprecated_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
