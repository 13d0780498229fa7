// The two process-wide maps that every per-class registration fills:
//   g_luaTypeNames:  run-time type name (typeid(T).name()) -> Lua type name
//   g_luaClassTypes: class name without namespace ("Sprite") -> Lua type name
#pragma once
#include <string>
#include <unordered_map>

namespace cc {
class Ref;
}

extern std::unordered_map<std::string, std::string> g_luaTypeNames;
extern std::unordered_map<std::string, std::string> g_luaClassTypes;

// The Lua type name recorded for a run-time type name, or null.
const char* luaconv_lua_type_of(const char* rttiName);

// The Lua type name of an object's most-derived registered class, or
// defaultName when its class is not registered; null for a null object.
// The conversion templates define the primary template.
template <typename T>
const char* luaconv_type_name(T* object, const char* defaultName);

template <>
const char* luaconv_type_name<cc::Ref>(cc::Ref* object, const char* defaultName);
