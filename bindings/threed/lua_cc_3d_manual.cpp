// Module "cc", 3D value classes: cc.AABB, cc.OBB and cc.Ray, each with its
// fields as Lua variables ({x, y, z} copies) and its methods. Objects made by
// new belong to Lua and are deleted by the class's collector; the box a sprite
// hands out is the sprite's own and is cleared when the sprite goes.
//
// No module registers a point type, so the functions that take engine points
// (AABB:getCorners, AABB:updateMinMax, OBB.new with points) take a Lua array
// of {x, y, z} tables instead; a nil never reaches the engine.
#include <lua.hpp>

#include <cstddef>
#include <new>
#include <typeinfo>
#include <vector>

#include "3d/AABB.h"
#include "3d/OBB.h"
#include "3d/Ray.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/binding/Manual.h"
#include "script_runtime/binding/Messages.h"
#include "script_runtime/bridge/bridge.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

using binding::messages::kManualMemberCount;

namespace {

const char* const kAABB = "cc.AABB";
const char* const kOBB = "cc.OBB";
const char* const kRay = "cc.Ray";

int argc(lua_State* L) { return lua_gettop(L) - 1; }

int countError(lua_State* L, const char* name, int count, int expected) {
    return luaL_error(L, kManualMemberCount, name, count, expected);
}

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

// Gives a new value to Lua: pushed under its class and owned by the collector.
template <class T>
int pushOwned(lua_State* L, T* value, const char* luaClass) {
    bridge_pushusertype(L, value, luaClass);
    bridge_register_gc(L, lua_gettop(L));
    return 1;
}

// Variables: the getter pushes a copy of the field, the setter reads a table
// into it (only with the object and one value on the stack).
template <class T, cc::Vec3 T::*Field>
int getField(lua_State* L) {
    T* object = static_cast<T*>(bridge_tousertype(L, 1, nullptr));
    if (!object) return 0;
    luaconv_push_vec3(L, object->*Field);
    return 1;
}

template <class T, cc::Vec3 T::*Field>
int setField(lua_State* L) {
    T* object = static_cast<T*>(bridge_tousertype(L, 1, nullptr));
    if (!object || lua_gettop(L) != 2) return 0;
    cc::Vec3 v;
    if (luaconv_read_vec3(L, 2, &v)) object->*Field = v;
    return 0;
}

template <class T>
int collect(lua_State* L) {
    delete static_cast<T*>(bridge_tousertype(L, 1, nullptr));
    return 0;
}

void recordTypes(const std::type_info& type, const char* shortName, const char* luaName) {
    g_luaTypeNames[type.name()] = luaName;
    g_luaClassTypes[shortName] = luaName;
}

}  // namespace

// ---------------------------------------------------------------------------
// cc.AABB
// ---------------------------------------------------------------------------

int lua_cc_3d_AABB_new(lua_State* L) {
    int n = argc(L);
    if (n == 0) return pushOwned(L, new cc::AABB(), kAABB);
    if (n == 2) {
        cc::Vec3 a, b;
        if (luaconv_read_vec3(L, 2, &a, "cc.AABB:AABB") && luaconv_read_vec3(L, 3, &b, "cc.AABB:AABB"))
            return pushOwned(L, new cc::AABB(a, b), kAABB);
    }
    return countError(L, "cc.AABB:AABB", n, 0);
}

int lua_cc_3d_AABB_reset(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:reset");
    if (argc(L) != 0) return countError(L, "cc.AABB:reset", argc(L), 0);
    box->reset();
    return 0;
}

int lua_cc_3d_AABB_set(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:set");
    if (argc(L) != 2) return countError(L, "cc.AABB:set", argc(L), 2);
    cc::Vec3 a, b;
    if (luaconv_read_vec3(L, 2, &a, "cc.AABB:set") && luaconv_read_vec3(L, 3, &b, "cc.AABB:set")) box->set(a, b);
    return 0;
}

int lua_cc_3d_AABB_transform(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:transform");
    if (argc(L) != 1) return countError(L, "cc.AABB:transform", argc(L), 1);
    cc::Mat4 m;
    if (luaconv_read_mat4(L, 2, &m, "cc.AABB:transform")) box->transform(m);
    return 0;
}

int lua_cc_3d_AABB_getCenter(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:getCenter");
    if (argc(L) != 0) return countError(L, "cc.AABB:getCenter", argc(L), 0);
    luaconv_push_vec3(L, box->getCenter());
    return 1;
}

int lua_cc_3d_AABB_isEmpty(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:isEmpty");
    if (argc(L) != 0) return countError(L, "cc.AABB:isEmpty", argc(L), 0);
    lua_pushboolean(L, box->isEmpty());
    return 1;
}

// The eight corners are written into the table given, as {x, y, z} at 1 to 8.
int lua_cc_3d_AABB_getCorners(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:getCorners");
    if (argc(L) != 1) return countError(L, "cc.AABB:getCorners", argc(L), 1);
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
int lua_cc_3d_AABB_updateMinMax(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:updateMinMax");
    if (argc(L) != 2) return countError(L, "cc.AABB:updateMinMax", argc(L), 2);
    std::vector<cc::Vec3> points;
    long count = 0;
    if (readPointsAndCount(L, 2, &points, &count) && count > 0) box->updateMinMax(points.data(), count);
    return 0;
}

int lua_cc_3d_AABB_containPoint(lua_State* L) {
    auto* box = self<cc::AABB>(L, kAABB, "cc.AABB:containPoint");
    if (argc(L) != 1) return countError(L, "cc.AABB:containPoint", argc(L), 1);
    cc::Vec3 p;
    if (!luaconv_read_vec3(L, 2, &p, "cc.AABB:containPoint")) return 0;
    lua_pushboolean(L, box->containPoint(p));
    return 1;
}

int lua_cc_3d_AABB_collect(lua_State* L) { return collect<cc::AABB>(L); }

// ---------------------------------------------------------------------------
// cc.OBB
// ---------------------------------------------------------------------------

int lua_cc_3d_OBB_new(lua_State* L) {
    int n = argc(L);
    if (n == 0) return pushOwned(L, new cc::OBB(), kOBB);
    if (n == 1) {
        cc::AABB* box = nullptr;
        if (luaconv_read_object<cc::AABB>(L, 2, kAABB, &box) && box) return pushOwned(L, new cc::OBB(*box), kOBB);
    } else if (n == 2) {
        std::vector<cc::Vec3> points;
        long count = 0;
        if (readPointsAndCount(L, 2, &points, &count))
            return pushOwned(L, new cc::OBB(points.empty() ? nullptr : points.data(), int(count)), kOBB);
    }
    return countError(L, "cc.OBB:OBB", n, 2);
}

int lua_cc_3d_OBB_reset(lua_State* L) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:reset");
    if (argc(L) != 0) return countError(L, "cc.OBB:reset", argc(L), 0);
    box->reset();
    return 0;
}

int lua_cc_3d_OBB_set(lua_State* L) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:set");
    if (argc(L) != 5) return countError(L, "cc.OBB:set", argc(L), 5);
    cc::Vec3 v[5];
    for (int i = 0; i < 5; ++i)
        if (!luaconv_read_vec3(L, 2 + i, &v[i], "cc.OBB:set")) return 0;
    box->set(v[0], v[1], v[2], v[3], v[4]);
    return 0;
}

int lua_cc_3d_OBB_transform(lua_State* L) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:transform");
    if (argc(L) != 1) return countError(L, "cc.OBB:transform", argc(L), 1);
    cc::Mat4 m;
    if (luaconv_read_mat4(L, 2, &m, "cc.OBB:transform")) box->transform(m);
    return 0;
}

int lua_cc_3d_OBB_containPoint(lua_State* L) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:containPoint");
    if (argc(L) != 1) return countError(L, "cc.OBB:containPoint", argc(L), 1);
    cc::Vec3 p;
    if (!luaconv_read_vec3(L, 2, &p, "cc.OBB:containPoint")) return 0;
    lua_pushboolean(L, box->containPoint(p));
    return 1;
}

int lua_cc_3d_OBB_intersects(lua_State* L) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:intersects");
    if (argc(L) != 1) return countError(L, "cc.OBB:intersects", argc(L), 1);
    cc::OBB* other = nullptr;
    if (!luaconv_read_object<cc::OBB>(L, 2, kOBB, &other) || !other) return 0;
    lua_pushboolean(L, box->intersects(*other));
    return 1;
}

// As many points as the table is long, at least the eight the engine writes;
// entries after the eighth are zero.
int lua_cc_3d_OBB_getCorners(lua_State* L) {
    auto* box = self<cc::OBB>(L, kOBB, "cc.OBB:getCorners");
    if (argc(L) != 1) return countError(L, "cc.OBB:getCorners", argc(L), 1);
    size_t n = lua_istable(L, 2) ? lua_objlen(L, 2) : 0;
    if (n == 0) return luaL_error(L, "Table's len equal 0");
    std::vector<cc::Vec3> corners;
    try {
        corners.assign(n < 8 ? 8 : n, cc::Vec3());
    } catch (const std::bad_alloc&) {
        return luaL_error(L, "Allocate cc::Vec3 array in the lua_cc_3d_OBB_getCorners failed!");
    }
    box->getCorners(corners.data());
    pushVec3Array(L, corners.data(), corners.size());
    return 1;
}

int lua_cc_3d_OBB_collect(lua_State* L) { return collect<cc::OBB>(L); }

// ---------------------------------------------------------------------------
// cc.Ray
// ---------------------------------------------------------------------------

int lua_cc_3d_Ray_new(lua_State* L) {
    int n = argc(L);
    if (n == 0) return pushOwned(L, new cc::Ray(), kRay);
    if (n == 2) {
        cc::Vec3 a, b;
        if (luaconv_read_vec3(L, 2, &a, "cc.Ray:Ray") && luaconv_read_vec3(L, 3, &b, "cc.Ray:Ray"))
            return pushOwned(L, new cc::Ray(a, b), kRay);
    }
    return countError(L, "cc.Ray:Ray", n, 0);
}

int lua_cc_3d_Ray_set(lua_State* L) {
    auto* ray = self<cc::Ray>(L, kRay, "cc.Ray:set");
    if (argc(L) != 2) return countError(L, "cc.Ray:set", argc(L), 2);
    cc::Vec3 a, b;
    if (luaconv_read_vec3(L, 2, &a, "cc.Ray:set") && luaconv_read_vec3(L, 3, &b, "cc.Ray:set")) ray->set(a, b);
    return 0;
}

int lua_cc_3d_Ray_transform(lua_State* L) {
    auto* ray = self<cc::Ray>(L, kRay, "cc.Ray:transform");
    if (argc(L) != 1) return countError(L, "cc.Ray:transform", argc(L), 1);
    cc::Mat4 m;
    if (luaconv_read_mat4(L, 2, &m, "cc.Ray:transform")) ray->transform(m);
    return 0;
}

int lua_cc_3d_Ray_intersects(lua_State* L) {
    auto* ray = self<cc::Ray>(L, kRay, "cc.Ray:intersects");
    if (argc(L) != 1) return countError(L, "cc.Ray:intersects", argc(L), 1);
    cc::OBB* box = nullptr;
    if (!luaconv_read_object<cc::OBB>(L, 2, kOBB, &box) || !box) return 0;
    lua_pushboolean(L, ray->intersects(*box));
    return 1;
}

int lua_cc_3d_Ray_collect(lua_State* L) { return collect<cc::Ray>(L); }

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

int lua_cc_3d_AABB_register(lua_State* L) {
    bridge_usertype(L, kAABB);
    bridge_cclass(L, "AABB", kAABB, "", lua_cc_3d_AABB_collect);
    bridge_beginmodule(L, "AABB");
    bridge_variable(L, "_min", getField<cc::AABB, &cc::AABB::_min>, setField<cc::AABB, &cc::AABB::_min>);
    bridge_variable(L, "_max", getField<cc::AABB, &cc::AABB::_max>, setField<cc::AABB, &cc::AABB::_max>);
    bridge_function(L, "new", lua_cc_3d_AABB_new);
    bridge_function(L, "reset", lua_cc_3d_AABB_reset);
    bridge_function(L, "set", lua_cc_3d_AABB_set);
    bridge_function(L, "transform", lua_cc_3d_AABB_transform);
    bridge_function(L, "getCenter", lua_cc_3d_AABB_getCenter);
    bridge_function(L, "isEmpty", lua_cc_3d_AABB_isEmpty);
    bridge_function(L, "getCorners", lua_cc_3d_AABB_getCorners);
    bridge_function(L, "updateMinMax", lua_cc_3d_AABB_updateMinMax);
    bridge_function(L, "containPoint", lua_cc_3d_AABB_containPoint);
    bridge_endmodule(L);
    recordTypes(typeid(cc::AABB), "AABB", kAABB);
    return 1;
}

int lua_cc_3d_OBB_register(lua_State* L) {
    bridge_usertype(L, kOBB);
    bridge_cclass(L, "OBB", kOBB, "", lua_cc_3d_OBB_collect);
    bridge_beginmodule(L, "OBB");
    bridge_variable(L, "_center", getField<cc::OBB, &cc::OBB::_center>, setField<cc::OBB, &cc::OBB::_center>);
    bridge_variable(L, "_xAxis", getField<cc::OBB, &cc::OBB::_xAxis>, setField<cc::OBB, &cc::OBB::_xAxis>);
    bridge_variable(L, "_yAxis", getField<cc::OBB, &cc::OBB::_yAxis>, setField<cc::OBB, &cc::OBB::_yAxis>);
    bridge_variable(L, "_zAxis", getField<cc::OBB, &cc::OBB::_zAxis>, setField<cc::OBB, &cc::OBB::_zAxis>);
    bridge_variable(L, "_extents", getField<cc::OBB, &cc::OBB::_extents>, setField<cc::OBB, &cc::OBB::_extents>);
    bridge_function(L, "new", lua_cc_3d_OBB_new);
    bridge_function(L, "reset", lua_cc_3d_OBB_reset);
    bridge_function(L, "set", lua_cc_3d_OBB_set);
    bridge_function(L, "transform", lua_cc_3d_OBB_transform);
    bridge_function(L, "containPoint", lua_cc_3d_OBB_containPoint);
    bridge_function(L, "intersects", lua_cc_3d_OBB_intersects);
    bridge_function(L, "getCorners", lua_cc_3d_OBB_getCorners);
    bridge_endmodule(L);
    recordTypes(typeid(cc::OBB), "OBB", kOBB);
    return 1;
}

int lua_cc_3d_Ray_register(lua_State* L) {
    bridge_usertype(L, kRay);
    bridge_cclass(L, "Ray", kRay, "", lua_cc_3d_Ray_collect);
    bridge_beginmodule(L, "Ray");
    bridge_variable(L, "_origin", getField<cc::Ray, &cc::Ray::_origin>, setField<cc::Ray, &cc::Ray::_origin>);
    bridge_variable(L, "_direction", getField<cc::Ray, &cc::Ray::_direction>,
                    setField<cc::Ray, &cc::Ray::_direction>);
    bridge_function(L, "new", lua_cc_3d_Ray_new);
    bridge_function(L, "set", lua_cc_3d_Ray_set);
    bridge_function(L, "transform", lua_cc_3d_Ray_transform);
    bridge_function(L, "intersects", lua_cc_3d_Ray_intersects);
    bridge_endmodule(L);
    recordTypes(typeid(cc::Ray), "Ray", kRay);
    return 1;
}

// Enters the global table first: module "cc" is a field of the globals, and
// the current table at a module entry need not be the globals.
int lua_cc_3d_manual_register_all(lua_State* L) {
    if (!L) return 0;
    bridge_open(L);
    bridge_module(L, nullptr, 0);
    bridge_beginmodule(L, nullptr);
    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    lua_cc_3d_AABB_register(L);
    lua_cc_3d_OBB_register(L);
    lua_cc_3d_Ray_register(L);
    bridge_endmodule(L);
    bridge_endmodule(L);
    return 0;
}
