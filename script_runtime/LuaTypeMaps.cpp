#include "script_runtime/LuaTypeMaps.h"

#include <typeinfo>

#include "base/Ref.h"

std::unordered_map<std::string, std::string> g_luaTypeNames;
std::unordered_map<std::string, std::string> g_luaClassTypes;

const char* luaconv_lua_type_of(const char* rttiName) {
    if (!rttiName) return nullptr;
    // One key buffer for every lookup: no allocation per pushed object.
    static std::string key;
    key.assign(rttiName);
    auto it = g_luaTypeNames.find(key);
    return it == g_luaTypeNames.end() ? nullptr : it->second.c_str();
}

template <>
const char* luaconv_type_name<cc::Ref>(cc::Ref* object, const char* defaultName) {
    if (!object) return nullptr;
    const char* found = luaconv_lua_type_of(typeid(*object).name());
    return found ? found : defaultName;
}
