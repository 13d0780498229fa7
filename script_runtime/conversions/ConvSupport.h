// Helpers shared by the conversion sources (not for bindings).
#pragma once
#include <lua.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

#include "script_runtime/bridge/bridge.h"

namespace luaconv_detail {

// How deep the recursive table and container conversions go; deeper levels
// are left out, so cyclic or hostile nesting cannot exhaust the C++ stack.
constexpr int kMaxDepth = 64;

// A positive index for lo (pseudo-indexes unchanged), stable while values are
// pushed above it.
inline int absIndex(lua_State* L, int lo) { return bridge_absindex(L, lo); }

// Whether there is a value at lo: absent arguments lie above the top.
inline bool present(lua_State* L, int lo) {
    int top = lua_gettop(L);
    return lo > 0 ? lo <= top : (lo < 0 && lo > LUA_REGISTRYINDEX ? -lo <= top : true);
}

// Double to float without undefined behaviour: values beyond the float range
// become infinities; NaN stays NaN.
inline float toFloat(double d) {
    if (d > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// table[key] read with ordinary indexing as a number; nil and non-numbers
// give 0. The table must be at an absolute index.
inline double fieldNumber(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_gettable(L, table);
    double d = lua_isnil(L, -1) ? 0.0 : lua_tonumber(L, -1);
    lua_pop(L, 1);
    return d;
}

// Sets t[key] = number on the table on top of the stack.
inline void setNumber(lua_State* L, const char* key, double v) {
    lua_pushstring(L, key);
    lua_pushnumber(L, v);
    lua_rawset(L, -3);
}

inline void setString(lua_State* L, const char* key, const char* text, size_t len) {
    lua_pushstring(L, key);
    lua_pushlstring(L, text, len);
    lua_rawset(L, -3);
}

inline void setBool(lua_State* L, const char* key, bool v) {
    lua_pushstring(L, key);
    lua_pushboolean(L, v ? 1 : 0);
    lua_rawset(L, -3);
}

}  // namespace luaconv_detail
