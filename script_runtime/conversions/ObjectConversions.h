// The object conversion templates: engine objects read from and pushed to
// Lua, one instance per engine class, and the collections of objects
// (cc::Vector of T*, cc::Map from text to T*).
//
// A pushed object arrives under the Lua class of its most-derived registered
// engine class (g_luaTypeNames), so a sprite returned as a node answers the
// sprite methods. Reference-counted objects get their Lua identity through
// luaref_push_object; others are plain bridge userdata.
#pragma once
#include <lua.hpp>

#include <string>
#include <type_traits>
#include <typeinfo>

#include "base/Ref.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/TableFields.h"

// The engine containers; a binding that uses a collection template includes
// their headers.
namespace cc {
template <class T>
class Vector;
template <class K, class V>
class Map;
}  // namespace cc

// ---------------------------------------------------------------------------
// Non-template helpers (ObjectConversions.cpp)
// ---------------------------------------------------------------------------

// The engine object held by the userdata at lo when its Lua class is luaType
// or derived from it; null for any other value and for a destroyed object.
cc::Ref* luaconv_object_of_class(lua_State* L, int lo, const char* luaType);

// The Lua type name registered for the class with this run-time type, else
// "cc.Ref".
const char* luaconv_element_type_name(const std::type_info& type);

// Pushes an object under its most-derived registered Lua type and returns
// true; pushes nothing and returns false when its class has no entry.
bool luaconv_push_registered_object(lua_State* L, cc::Ref* object);

// ---------------------------------------------------------------------------
// Single objects
// ---------------------------------------------------------------------------

// The Lua type of the object's most-derived class (of T itself for classes
// without virtual functions), else defaultName; null for a null object.
template <typename T>
const char* luaconv_type_name(T* object, const char* defaultName) {
    if (!object) return nullptr;
    const char* name;
    if constexpr (std::is_polymorphic<T>::value)
        name = luaconv_lua_type_of(typeid(*object).name());
    else
        name = luaconv_lua_type_of(typeid(T).name());
    return name ? name : defaultName;
}

// nil reads as a null pointer; an object of luaType or a class derived from
// it as its pointer. Anything else, and an absent argument, fails with out
// unchanged.
template <typename T>
bool luaconv_read_object(lua_State* L, int lo, const char* luaType, T** out) {
    if (!L || !out) return false;
    if (lua_gettop(L) < lo) return false;
    if (!luaconv_is_usertype(L, lo, luaType, 0)) return false;
    *out = static_cast<T*>(bridge_tousertype(L, lo, nullptr));
    return true;
}

// Pushes nil for a null object. luaType is the Lua name of T, used when the
// object's own class has no entry.
template <typename T>
void luaconv_push_object(lua_State* L, const char* luaType, T* object) {
    if (!L) return;
    if (!object) {
        lua_pushnil(L);
        return;
    }
    using Plain = typename std::remove_cv<T>::type;
    Plain* plain = const_cast<Plain*>(object);
    if constexpr (std::is_base_of<cc::Ref, Plain>::value) {
        cc::Ref* ref = plain;
        luaref_push_object(L, ref->_objectId, &ref->_luaId, ref, luaType);
    } else {
        bridge_pushusertype(L, static_cast<void*>(plain), luaconv_type_name<T>(object, luaType));
    }
}

// ---------------------------------------------------------------------------
// Collections
// ---------------------------------------------------------------------------

namespace luaconv_detail {

// The element at lo as a T*, when it is an engine object of T's Lua class
// (or one derived from it) whose engine class is a T; else null.
template <typename T>
T* elementOf(lua_State* L, int lo) {
    static_assert(std::is_base_of<cc::Ref, T>::value, "collections hold reference-counted objects");
    if (!lua_isuserdata(L, lo)) return nullptr;
    cc::Ref* ref = luaconv_object_of_class(L, lo, luaconv_element_type_name(typeid(T)));
    return ref ? dynamic_cast<T*>(ref) : nullptr;
}

}  // namespace luaconv_detail

// Appends the objects of a Lua list (elements 1 to its length) to out,
// retaining each once. Elements that are not objects of T (numbers, tables,
// foreign userdata, objects of another class, destroyed objects) are skipped.
// Fails, with out unchanged, when the value is not a table.
template <typename T>
bool luaconv_read_vector(lua_State* L, int lo, cc::Vector<T*>* out, const char* funcName = "") {
    if (!L || !out || !luaconv_table::isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    size_t n = lua_objlen(L, lo);
    for (size_t i = 1; i <= n; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, lo);
        if (T* object = luaconv_detail::elementOf<T>(L, -1)) out->pushBack(object);
        lua_pop(L, 1);
    }
    return true;
}

// Appends the arguments at 2 .. argc + 1 that are objects of T, retaining
// each once; other values and objects of another class are skipped. Fails
// for argc 0 and at a userdata that is not an engine object ("cc.Ref"), the
// objects before it staying in out.
template <typename T>
bool luaconv_read_args_vector(lua_State* L, int argc, cc::Vector<T*>* out) {
    static_assert(std::is_base_of<cc::Ref, T>::value, "collections hold reference-counted objects");
    if (!L || !out || argc == 0) return false;
    int last = argc + 1 < lua_gettop(L) ? argc + 1 : lua_gettop(L);
    for (int i = 2; i <= last; ++i) {
        if (!lua_isuserdata(L, i)) continue;
        bridge_Error err;
        if (!bridge_isusertype(L, i, "cc.Ref", 0, &err)) return false;
        void* p = bridge_tousertype(L, i, nullptr);
        if (T* object = p ? dynamic_cast<T*>(static_cast<cc::Ref*>(p)) : nullptr) out->pushBack(object);
    }
    return true;
}

// A new list of the objects, each under its most-derived registered Lua
// type; objects whose class has no entry are left out without a gap.
template <typename T>
void luaconv_push_vector(lua_State* L, const cc::Vector<T*>& v) {
    if (!L) return;
    lua_newtable(L);
    lua_Integer position = 1;
    for (T* object : v) {
        if (!object) continue;
        lua_pushinteger(L, position);
        if (luaconv_push_registered_object(L, object)) {
            lua_rawset(L, -3);
            ++position;
        } else {
            lua_pop(L, 1);
        }
    }
}

// A new table of the objects by name, as luaconv_push_vector names them.
template <typename T>
void luaconv_push_map(lua_State* L, const cc::Map<std::string, T*>& map) {
    if (!L) return;
    lua_newtable(L);
    for (const auto& entry : map) {
        if (!entry.second) continue;
        lua_pushlstring(L, entry.first.data(), entry.first.size());
        if (luaconv_push_registered_object(L, entry.second))
            lua_rawset(L, -3);
        else
            lua_pop(L, 1);
    }
}
