// Conversions between Lua tables and the engine's containers: the variant
// cc::Value with its vector and maps, and the legacy reference-counted
// __Array and __Dictionary with their scalar boxes.
//
// Lua to value: a table whose element 1 is not nil becomes a vector, any
// other table a map; strings, booleans and numbers (always doubles) become
// scalars; nil, userdata, functions and threads are left out. Value to Lua:
// integers, floats and doubles become numbers, containers tables; none and
// bytes are left out of containers (pushed alone they give nil).
//
// The recursive conversions go at most luaconv_detail::kMaxDepth levels deep
// and leave out a table that contains itself (directly or further down), so
// cyclic and hostile nesting is converted as far as it is finite.
#pragma once
#include <lua.hpp>

#include "base/Value.h"

namespace cc {
class __Array;
class __Dictionary;
}  // namespace cc

namespace luaconv_detail {
// How deep the recursive conversions go; deeper levels are left out, so
// cyclic or hostile nesting cannot exhaust the C++ stack.
constexpr int kMaxDepth = 64;
}  // namespace luaconv_detail

// false only for a null state or output; a skipped kind leaves out unchanged.
bool luaconv_read_value(lua_State* L, int lo, cc::Value* out, const char* funcName = "");
// These fail for a null state or output or a value that is not a table. They
// do not clear the output: keys are replaced, elements appended.
bool luaconv_read_value_map(lua_State* L, int lo, cc::ValueMap* out, const char* funcName = "");
bool luaconv_read_value_map_int_key(lua_State* L, int lo, cc::ValueMapIntKey* out, const char* funcName = "");
bool luaconv_read_value_vector(lua_State* L, int lo, cc::ValueVector* out, const char* funcName = "");

void luaconv_push_value(lua_State* L, const cc::Value& value);
void luaconv_push_value_map(lua_State* L, const cc::ValueMap& map);
// Keys become their decimal text.
void luaconv_push_value_map_int_key(lua_State* L, const cc::ValueMapIntKey& map);
void luaconv_push_value_vector(lua_State* L, const cc::ValueVector& vector);

// Lua tables to new autoreleased containers (not retained for the caller). An
// empty table leaves *out untouched. Only engine objects (userdata of "cc.Ref"
// or a class derived from it) enter as objects; other userdata are skipped.
bool luaconv_read_array(lua_State* L, int lo, cc::__Array** out, const char* funcName = "");
// *out is null when no key was a string or a number.
bool luaconv_read_dictionary(lua_State* L, int lo, cc::__Dictionary** out, const char* funcName = "");

// Registered objects are pushed as their userdata, boxes as Lua values and
// nested containers as tables; the array stops at its first null element.
void luaconv_push_array(lua_State* L, cc::__Array* array);
void luaconv_push_dictionary(lua_State* L, cc::__Dictionary* dict);

// The arguments at 2 .. argc + 1 of a binding: numbers as integer boxes,
// strings as string boxes, engine objects; other kinds are ignored. Fails for
// argc 0 and at a userdata that is no engine object (*out then holds what
// was read before it).
bool luaconv_read_args_array(lua_State* L, int argc, cc::__Array** out);
// The arguments at 2 .. argc + 1 by the value rule; fails for argc 0.
bool luaconv_read_args_value_vector(lua_State* L, int argc, cc::ValueVector* out);
