#include "script_runtime/binding/Binding.h"

#include <cstdlib>
#include <typeinfo>

#include "script_runtime/LuaTypeMaps.h"

namespace binding {

void raise_count(lua_State* L, Kind kind, const char* luaClass, const char* method, int argc, int expected) {
    const char* format;
    switch (kind) {
        case Kind::Static: format = "%s:%s has wrong number of arguments: %d, was expecting %d\n "; break;
        case Kind::StaticOverloaded: format = "%s:%s has wrong number of arguments: %d, was expecting %d"; break;
        default: format = "%s:%s has wrong number of arguments: %d, was expecting %d \n"; break;
    }
    luaL_error(L, format, luaClass, method, argc, expected);
    std::abort();  // not reached: luaL_error raises
}

void raise_conversion(lua_State* L, const char* symbol) {
    std::string message = std::string("invalid arguments in function '") + symbol + "'";
    bridge_error(L, message.c_str(), nullptr);
    std::abort();  // not reached: bridge_error raises
}

std::vector<ClassInfo>& registered_classes() {
    static std::vector<ClassInfo> classes;
    return classes;
}

int register_class(lua_State* L, const char* name, const char* luaName, const char* base, const std::type_info& type,
                   const std::vector<Method>& methods, TypeMaps maps) {
    bridge_usertype(L, luaName);
    bridge_cclass(L, name, luaName, base, nullptr);
    bridge_beginmodule(L, name);
    for (const Method& m : methods) bridge_function(L, m.name, m.function);
    bridge_endmodule(L);
    if (maps == TypeMaps::Both) g_luaTypeNames[type.name()] = luaName;
    g_luaClassTypes[name] = luaName;

    // Kept for the tests that sweep every binding; a second registration replaces the first.
    auto& classes = registered_classes();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (it->luaName == luaName) {
            classes.erase(it);
            break;
        }
    }
    classes.push_back(ClassInfo{name, luaName, base ? base : "", methods});
    return 1;
}

}  // namespace binding
