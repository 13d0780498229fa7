// Module "cc", physics classes: every binding file of the physics module
// includes this header first. It names the module (symbols
// lua_cc_physics_<Class>_<method>), brings the Lua names of the core classes
// it derives from, and expands its class list.
#pragma once
#define BINDING_MODULE cc_physics
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/physics/lua_cc_physics_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

#include "physics/PhysicsTypes.h"

#include "binding_templates/ValueTypes.h"

namespace binding {
// Material tables {density, restitution, friction}.
template <>
struct ValueReader<cc::PhysicsMaterial> {
    static constexpr bool exists = true;
    static bool read(lua_State* L, int i, cc::PhysicsMaterial* out) { return luaconv_read_physics_material(L, i, out); }
};
template <>
struct ValuePusher<cc::PhysicsMaterial> {
    static constexpr bool exists = true;
    static void push(lua_State* L, const cc::PhysicsMaterial& v) { luaconv_push_physics_material(L, v); }
};
}  // namespace binding
