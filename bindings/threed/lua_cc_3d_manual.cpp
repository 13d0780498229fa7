// Module "cc", 3D value classes: cc.AABB, cc.OBB and cc.Ray (the list
// lua_cc_3d_value_classes.inc), each with its fields as Lua variables
// ({x, y, z} copies) and its methods. Objects made by new belong to Lua and
// are deleted by the class's collector; the box a sprite hands out is the
// sprite's own and is cleared when the sprite goes.
//
// No module registers a point type, so the functions that take engine points
// (AABB:getCorners, AABB:updateMinMax, OBB.new with points) take a Lua array
// of {x, y, z} tables instead; a nil never reaches the engine.
#include <lua.hpp>

#include <cstddef>
#include <new>
#include <vector>

#include "3d/AABB.h"
#include "3d/OBB.h"
#include "3d/Ray.h"

#include "bridge/bridge.h"

#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/threed/lua_cc_3d_module.h"

using binding::messages::kArrayAllocation;
using binding::messages::kEmptyTable;
using binding::messages::kManualMemberCount;

namespace {

const char* const kAABB = "cc.AABB";
const char* const kOBB = "cc.OBB";
const char* const kRay = "cc.Ray";

template <class T>
T* self(lua_State* L, const char* luaClass, const char* method) {
    return binding::self_as<T>(L, luaClass, method);
}

// A Lua array of {x, y, z} tables; false when the value is not a table or an
// element is not one.
bool readVec3List(lua_State* L, int lo, std::vector<cc::Vec3>* out) {
    if (!lua_istable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    size_t n = lua_objlen(L, lo);
    out->assign(n, cc::Vec3());
    for (size_t i = 0; i < n; ++i) {
        lua_rawgeti(L, lo, int(i + 1));
        bool ok = luaconv_read_vec3(L, -1, &(*out)[i]);
        lua_pop(L, 1);
        if (!ok) return false;
    }
    return true;
}

// A point list and a count that it holds (the count never reads past it).
bool readPointsAndCount(lua_State* L, int lo, std::vector<cc::Vec3>* points, long* count) {
    if (!readVec3List(L, lo, points)) return false;
    long n = 0;
    if (!luaconv_read_ssize(L, lo + 1, &n)) return false;
    if (n < 0 || size_t(n) > points->size()) return false;
    *count = n;
    return true;
}

void pushVec3Array(lua_State* L, const cc::Vec3* points, size_t n) {
    lua_createtable(L, int(n), 0);
    for (size_t i = 0; i < n; ++i) {
        luaconv_push_vec3(L, points[i]);
        lua_rawseti(L, -2, int(i + 1));
    }
}

// Variables: the getter pushes a copy of the field, the setter reads a table
// into it (only with the object and one value on the stack). An object of
// another class is refused as a dead one is: nothing is read or written.
template <class T, cc::Vec3 T::*Field>
int getField(lua_State* L) {
    T* object = binding::silent_self<T>(L, binding::LuaName<T>::value);
    if (!object) return 0;
    luaconv_push_vec3(L, object->*Field);
    return 1;
}

template <class T, cc::Vec3 T::*Field>
int setField(lua_State* L) {
    T* object = binding::silent_self<T>(L, binding::LuaName<T>::value);
    if (!object || lua_gettop(L) != 2) return 0;
    cc::Vec3 v;
    if (luaconv_read_vec3(L, 2, &v)) object->*Field = v;
    return 0;
}

}  // namespace

// A field as a Lua variable, read and written through
// lua_cc_3d_<Class>_get<field> and lua_cc_3d_<Class>_set<field>.
#define VEC3_FIELD(Cls, field)                                                                           \
    int BINDING_SYMBOL(Cls, get##field)(lua_State * L) { return getField<cc::Cls, &cc::Cls::field>(L); } \
    int BINDING_SYMBOL(Cls, set##field)(lua_State * L) { return setField<cc::Cls, &cc::Cls::field>(L); } \
    BIND_VARIABLE(Cls, #field, BINDING_SYMBOL(Cls, get##field), BINDING_SYMBOL(Cls, set##field))

// ---------------------------------------------------------------------------
// cc.AABB
// ---------------------------------------------------------------------------

VEC3_FIELD(AABB, _min)
VEC3_FIELD(AABB, _max)

BIND_MANUAL(AABB, new) {
    int n = binding::arg_count(L);
    if (n == 0) return binding::push_owned(L, new cc::AABB());
    if (n == 2) {
        cc::Vec3 a, b;
        if (luaconv_read_vec3(L, 2, &a, "cc.AABB:AABB") && luaconv_read_vec3(L, 3, &b, "cc.AABB:AABB"))
            return binding::push_owned(L, new cc::AABB(a, b));
    }
    binding::raise_count(L, {kManualMemberCount, "cc.AABB:AABB"}, n, 0);
}

BIND_MANUAL(AABB, reset) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:reset");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:reset"}, 0);
    box->reset();
    return 0;
}

BIND_MANUAL(AABB, set) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:set");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:set"}, 2);
    cc::Vec3 a, b;
    if (luaconv_read_vec3(L, 2, &a, "cc.AABB:set") && luaconv_read_vec3(L, 3, &b, "cc.AABB:set")) box->set(a, b);
    return 0;
}

BIND_MANUAL(AABB, transform) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:transform");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:transform"}, 1);
    cc::Mat4 m;
    if (luaconv_read_mat4(L, 2, &m, "cc.AABB:transform")) box->transform(m);
    return 0;
}

BIND_MANUAL(AABB, getCenter) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:getCenter");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:getCenter"}, 0);
    luaconv_push_vec3(L, box->getCenter());
    return 1;
}

BIND_MANUAL(AABB, isEmpty) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:isEmpty");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:isEmpty"}, 0);
    lua_pushboolean(L, box->isEmpty());
    return 1;
}

// The eight corners are written into the table given, as {x, y, z} at 1 to 8.
BIND_MANUAL(AABB, getCorners) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:getCorners");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:getCorners"}, 1);
    if (!lua_istable(L, 2)) return 0;
    cc::Vec3 corners[8];
    box->getCorners(corners);
    for (int i = 0; i < 8; ++i) {
        luaconv_push_vec3(L, corners[i]);
        lua_rawseti(L, 2, i + 1);
    }
    return 0;
}

// The first count points of the list; a count beyond the list is refused.
BIND_MANUAL(AABB, updateMinMax) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:updateMinMax");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:updateMinMax"}, 2);
    std::vector<cc::Vec3> points;
    long count = 0;
    if (readPointsAndCount(L, 2, &points, &count) && count > 0) box->updateMinMax(points.data(), count);
    return 0;
}

BIND_MANUAL(AABB, containPoint) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:containPoint");
    binding::check_count(L, {kManualMemberCount, "cc.AABB:containPoint"}, 1);
    cc::Vec3 p;
    if (!luaconv_read_vec3(L, 2, &p, "cc.AABB:containPoint")) return 0;
    lua_pushboolean(L, box->containPoint(p));
    return 1;
}

// ---------------------------------------------------------------------------
// cc.OBB
// ---------------------------------------------------------------------------

VEC3_FIELD(OBB, _center)
VEC3_FIELD(OBB, _xAxis)
VEC3_FIELD(OBB, _yAxis)
VEC3_FIELD(OBB, _zAxis)
VEC3_FIELD(OBB, _extents)

BIND_MANUAL(OBB, new) {
    int n = binding::arg_count(L);
    if (n == 0) return binding::push_owned(L, new cc::OBB());
    if (n == 1) {
        cc::AABB* box = nullptr;
        if (luaconv_read_object<cc::AABB>(L, 2, kAABB, &box) && box) return binding::push_owned(L, new cc::OBB(*box));
    } else if (n == 2) {
        std::vector<cc::Vec3> points;
        long count = 0;
        if (readPointsAndCount(L, 2, &points, &count))
            return binding::push_owned(L, new cc::OBB(points.empty() ? nullptr : points.data(), int(count)));
    }
    binding::raise_count(L, {kManualMemberCount, "cc.OBB:OBB"}, n, 2);
}

BIND_MANUAL(OBB, reset) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:reset");
    binding::check_count(L, {kManualMemberCount, "cc.OBB:reset"}, 0);
    box->reset();
    return 0;
}

BIND_MANUAL(OBB, set) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:set");
    binding::check_count(L, {kManualMemberCount, "cc.OBB:set"}, 5);
    cc::Vec3 v[5];
    for (int i = 0; i < 5; ++i)
        if (!luaconv_read_vec3(L, 2 + i, &v[i], "cc.OBB:set")) return 0;
    box->set(v[0], v[1], v[2], v[3], v[4]);
    return 0;
}

BIND_MANUAL(OBB, transform) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:transform");
    binding::check_count(L, {kManualMemberCount, "cc.OBB:transform"}, 1);
    cc::Mat4 m;
    if (luaconv_read_mat4(L, 2, &m, "cc.OBB:transform")) box->transform(m);
    return 0;
}

BIND_MANUAL(OBB, containPoint) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:containPoint");
    binding::check_count(L, {kManualMemberCount, "cc.OBB:containPoint"}, 1);
    cc::Vec3 p;
    if (!luaconv_read_vec3(L, 2, &p, "cc.OBB:containPoint")) return 0;
    lua_pushboolean(L, box->containPoint(p));
    return 1;
}

BIND_MANUAL(OBB, intersects) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:intersects");
    binding::check_count(L, {kManualMemberCount, "cc.OBB:intersects"}, 1);
    cc::OBB* other = nullptr;
    if (!luaconv_read_object<cc::OBB>(L, 2, kOBB, &other) || !other) return 0;
    lua_pushboolean(L, box->intersects(*other));
    return 1;
}

// As many points as the table is long, at least the eight the engine writes;
// entries after the eighth are zero.
BIND_MANUAL(OBB, getCorners) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:getCorners");
    binding::check_count(L, {kManualMemberCount, "cc.OBB:getCorners"}, 1);
    size_t n = lua_istable(L, 2) ? lua_objlen(L, 2) : 0;
    if (n == 0) return luaL_error(L, kEmptyTable);
    std::vector<cc::Vec3> corners;
    try {
        corners.assign(n < 8 ? 8 : n, cc::Vec3());
    } catch (const std::bad_alloc&) {
        return luaL_error(L, kArrayAllocation, "cc::Vec3 array", "lua_cc_3d_OBB_getCorners");
    }
    box->getCorners(corners.data());
    pushVec3Array(L, corners.data(), corners.size());
    return 1;
}

// ---------------------------------------------------------------------------
// cc.Ray
// ---------------------------------------------------------------------------

VEC3_FIELD(Ray, _origin)
VEC3_FIELD(Ray, _direction)

BIND_MANUAL(Ray, new) {
    int n = binding::arg_count(L);
    if (n == 0) return binding::push_owned(L, new cc::Ray());
    if (n == 2) {
        cc::Vec3 a, b;
        if (luaconv_read_vec3(L, 2, &a, "cc.Ray:Ray") && luaconv_read_vec3(L, 3, &b, "cc.Ray:Ray"))
            return binding::push_owned(L, new cc::Ray(a, b));
    }
    binding::raise_count(L, {kManualMemberCount, "cc.Ray:Ray"}, n, 0);
}

BIND_MANUAL(Ray, set) {
    auto* ray = self<cc::Ray>(L, kRay, "cc.Ray:set");
    binding::check_count(L, {kManualMemberCount, "cc.Ray:set"}, 2);
    cc::Vec3 a, b;
    if (luaconv_read_vec3(L, 2, &a, "cc.Ray:set") && luaconv_read_vec3(L, 3, &b, "cc.Ray:set")) ray->set(a, b);
    return 0;
}

BIND_MANUAL(Ray, transform) {
    auto* ray = self<cc::Ray>(L, kRay, "cc.Ray:transform");
    binding::check_count(L, {kManualMemberCount, "cc.Ray:transform"}, 1);
    cc::Mat4 m;
    if (luaconv_read_mat4(L, 2, &m, "cc.Ray:transform")) ray->transform(m);
    return 0;
}

BIND_MANUAL(Ray, intersects) {
    auto* ray = self<cc::Ray>(L, kRay, "cc.Ray:intersects");
    binding::check_count(L, {kManualMemberCount, "cc.Ray:intersects"}, 1);
    cc::OBB* box = nullptr;
    if (!luaconv_read_object<cc::OBB>(L, 2, kOBB, &box) || !box) return 0;
    lua_pushboolean(L, ray->intersects(*box));
    return 1;
}

#undef VEC3_FIELD

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/threed/lua_cc_3d_value_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kValueClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/threed/lua_cc_3d_value_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

// Enters the global table first: module "cc" is a field of the globals, and
// the current table at a module entry need not be the globals.
int lua_cc_3d_manual_register_all(lua_State* L) {
    if (!L) return 0;
    int top = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    binding::register_module(L, "cc", kValueClasses, sizeof(kValueClasses) / sizeof(kValueClasses[0]));
    lua_settop(L, top);
    return 0;
}
