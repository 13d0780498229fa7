// The one road from native code into a Lua handler: given a handler id and
// typed arguments, LuaStack::callHandler pushes the handler's function, then
// each argument by its type, runs the protected call with the traceback,
// reports a failure the one way (LuaStack::reportError), converts the first
// result to the int the engine expects and leaves the stack as it found it.
//
//   stack->callHandler(handler, "began", x, y);                     // strings, numbers
//   stack->callHandler(handler, cc::LuaObject{touch, "cc.Touch"});  // objects
//   cc::callScriptHandler(handler, fd, cc::LuaBytes{text.data(), text.size()});
//
// The argument pushers, by type:
//   int, unsigned, long (numbers), float and double (numbers), bool
//   const char*          lua_pushstring (nil for null, stops at a zero byte)
//   std::string          lua_pushlstring (its bytes)
//   LuaBytes             lua_pushlstring of (data, size); nil for null data
//   LuaObject            an engine object, known to the object registry, under
//                        its most-derived registered type; nil for null
//   LuaUserType          a userdata of a class that is no cc::Ref; nil for null
//   LuaRecord            a record that lives only during the call (see below)
//   LuaNil               nil
//   LuaTaggedValueDict   a table of the tagged values
//   LuaPush<F>           whatever F(lua_State*) pushes: exactly one value
#pragma once
#include <lua.hpp>

#include <string>

#include "base/Ref.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTaggedValue.h"

namespace cc {

struct LuaObject {
    Ref* object;
    const char* type;
};

struct LuaUserType {
    void* object;
    const char* type;
};

struct LuaBytes {
    const char* data;
    size_t size;
};

struct LuaNil {};

// A kind of record that the engine hands to a handler for the length of one
// call only (a contact's solve record): one static object per kind, naming
// the Lua class its records wear. Each state's stack keeps the bridge's kind
// of it (slot numbers the kind there; given on first use).
struct LuaRecordKind {
    const char* type;
    int slot = 0;
};

// A record of a kind, pushed as a new record of the bridge
// (bridge_push_record) standing for it: a value no record had before, which
// allocates nothing. When the call returns the record ends, so a script that
// keeps it holds a dead object for good, never a dangling pointer.
// Only LuaStack::callHandler pushes it; nil for a null record.
struct LuaRecord {
    void* object;
    LuaRecordKind* kind;
};

// One value pushed by a function of its own (tables, records).
template <class F>
struct LuaPush {
    F push;
};
template <class F>
LuaPush<F> luaPush(F f) {
    return LuaPush<F>{f};
}

namespace handler_args {

inline void push(lua_State* L, int v) { lua_pushinteger(L, v); }
inline void push(lua_State* L, unsigned int v) { lua_pushnumber(L, lua_Number(v)); }
inline void push(lua_State* L, long v) { lua_pushnumber(L, lua_Number(v)); }
inline void push(lua_State* L, float v) { lua_pushnumber(L, double(v)); }
inline void push(lua_State* L, double v) { lua_pushnumber(L, v); }
inline void push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
inline void push(lua_State* L, const char* v) { lua_pushstring(L, v); }
inline void push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
inline void push(lua_State* L, const LuaBytes& v) {
    if (v.data)
        lua_pushlstring(L, v.data, v.size);
    else
        lua_pushnil(L);
}
inline void push(lua_State* L, const LuaObject& v) {
    if (v.object)
        luaref_push_object(L, v.object->_objectId, &v.object->_luaId, v.object, v.type);
    else
        lua_pushnil(L);
}
inline void push(lua_State* L, const LuaUserType& v) {
    if (v.object)
        bridge_pushusertype(L, v.object, v.type);
    else
        lua_pushnil(L);
}
inline void push(lua_State* L, LuaNil) { lua_pushnil(L); }
void push(lua_State* L, const LuaTaggedValueDict& v);
template <class F>
void push(lua_State* L, const LuaPush<F>& v) {
    v.push(L);
}
// A record needs the call that clears it after it.
void push(lua_State* L, const LuaRecord& v) = delete;
// Any other pointer would silently become a boolean.
template <class T>
void push(lua_State*, T*) = delete;

}  // namespace handler_args

}  // namespace cc
