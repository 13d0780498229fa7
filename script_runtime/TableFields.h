// Small helpers for reading and writing the named fields of Lua tables, shared
// by the conversions, the runtime and the hand-written bindings.
//
// Readers take the table at an absolute index (bridge_absindex gives one) and
// pop what they push. Two ways of indexing stay apart on purpose: getField and
// the field* readers use ordinary indexing (a table's __index is consulted),
// rawField does not. The set* writers store with a raw set into the table on
// top of the stack.
#pragma once
#include <lua.hpp>

#include <cstddef>
#include <string>

#include "bridge/bridge.h"

#include "script_runtime/NumberConv.h"

namespace luaconv_table {

// Whether there is a value at lo: absent arguments lie above the top. Index 0
// and pseudo-indexes count as present.
inline bool present(lua_State* L, int lo) {
    int top = lua_gettop(L);
    return lo > 0 ? lo <= top : (lo < 0 && lo > LUA_REGISTRYINDEX ? -lo <= top : true);
}

// Whether the value at lo is a table, as the bridge tells it (no default).
inline bool isTable(lua_State* L, int lo) {
    bridge_Error err;
    return bridge_istable(L, lo, 0, &err) != 0;
}

// Pushes table[key] read with ordinary indexing; the caller pops it.
inline void getField(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_gettable(L, table);
}

// Pushes table[key] read without metamethods; the caller pops it.
inline void rawField(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

// The value at index read as the field readers below read it.

// The text of a string or number, else the empty text.
inline std::string textAt(lua_State* L, int index) {
    std::string text;
    if (lua_isstring(L, index)) {
        size_t len = 0;
        const char* s = lua_tolstring(L, index, &len);
        text.assign(s, len);
    }
    return text;
}

// nil gives def, any other value lua_tonumber (so values that are no numbers
// give 0).
inline double numberAt(lua_State* L, int index, double def) {
    return lua_isnil(L, index) ? def : lua_tonumber(L, index);
}

// A number (numeric strings too) as an integer; any other value, nil
// included, gives def.
inline int intAt(lua_State* L, int index, int def) {
    return lua_isnumber(L, index) ? luaconv_checked_int32(lua_tonumber(L, index)) : def;
}

inline unsigned int uintAt(lua_State* L, int index, unsigned int def) {
    return lua_isnumber(L, index) ? luaconv_checked_uint32(lua_tonumber(L, index)) : def;
}

// A boolean's value; any other value gives false.
inline bool boolAt(lua_State* L, int index) { return lua_isboolean(L, index) && lua_toboolean(L, index); }

// table[key] (ordinary indexing) given to read as the index of the value.
template <class Read>
auto withField(lua_State* L, int table, const char* key, Read read) {
    getField(L, table, key);
    auto v = read(lua_gettop(L));
    lua_pop(L, 1);
    return v;
}

inline double fieldNumber(lua_State* L, int table, const char* key, double def = 0.0) {
    return withField(L, table, key, [&](int i) { return numberAt(L, i, def); });
}

inline std::string fieldText(lua_State* L, int table, const char* key) {
    return withField(L, table, key, [&](int i) { return textAt(L, i); });
}

inline int fieldInt(lua_State* L, int table, const char* key, int def) {
    return withField(L, table, key, [&](int i) { return intAt(L, i, def); });
}

inline unsigned int fieldUint(lua_State* L, int table, const char* key, unsigned int def = 0u) {
    return withField(L, table, key, [&](int i) { return uintAt(L, i, def); });
}

inline bool fieldBool(lua_State* L, int table, const char* key) {
    return withField(L, table, key, [&](int i) { return boolAt(L, i); });
}

// Sets t[key] = number on the table on top of the stack.
inline void setNumber(lua_State* L, const char* key, double v) {
    lua_pushstring(L, key);
    lua_pushnumber(L, v);
    lua_rawset(L, -3);
}

// t[key] = the len bytes of text (embedded zeros kept).
inline void setString(lua_State* L, const char* key, const char* text, size_t len) {
    lua_pushstring(L, key);
    lua_pushlstring(L, text, len);
    lua_rawset(L, -3);
}

// t[key] = the zero-terminated text.
inline void setString(lua_State* L, const char* key, const char* text) {
    lua_pushstring(L, key);
    lua_pushstring(L, text);
    lua_rawset(L, -3);
}

inline void setBool(lua_State* L, const char* key, bool v) {
    lua_pushstring(L, key);
    lua_pushboolean(L, v ? 1 : 0);
    lua_rawset(L, -3);
}

inline void setFunction(lua_State* L, const char* key, lua_CFunction f) {
    lua_pushstring(L, key);
    lua_pushcfunction(L, f);
    lua_rawset(L, -3);
}

// t[key] = the value on top of the stack, which is popped; the table lies
// just below it.
inline void setTable(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_insert(L, -2);
    lua_rawset(L, -3);
}

}  // namespace luaconv_table
