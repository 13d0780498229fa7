/*
 * Shared machinery for the generated bindings. The raise functions format an error from
 * binding/Messages.h and do not return. register_module and extend_module run tables of per-class
 * functions. register_class defines a class through the bridge, records its names in the two type
 * maps and keeps it in a list for the binding sweep. extend_class adds functions to an already
 * registered class, found in the registry under its Lua name.
 */
#include "script_runtime/binding/Binding.h"

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <unordered_set>

#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/binding/Messages.h"
#include "script_runtime/conversions/TableFields.h"

namespace binding {

// Any kind other than the two static ones falls back to the member format; the class and method
// names come before the two counts.
void raise_count(lua_State* L, Kind kind, const char* luaClass, const char* method, int argc, int expected) {
    const char* format;
    switch (kind) {
        case Kind::Static: format = messages::kStaticCount; break;
        case Kind::StaticOverloaded: format = messages::kOverloadedStaticCount; break;
        default: format = messages::kMemberCount; break;
    }
    luaL_error(L, format, luaClass, method, argc, expected);
    std::abort();  // not reached: luaL_error raises
}

void raise_conversion(lua_State* L, const char* symbol) {
    std::string message = std::string(messages::kConversionPrefix) + symbol + messages::kConversionSuffix;
    bridge_error(L, message.c_str(), nullptr);
    std::abort();  // not reached: bridge_error raises
}

void raise_manual_count(lua_State* L, const char* name, int argc, int expected) {
    luaL_error(L, messages::kManualCount, name, argc, expected);
    std::abort();  // not reached: luaL_error raises
}

int register_module(lua_State* L, const char* luaModule, const lua_CFunction* classes, size_t count) {
    bridge_open(L);
    bridge_module(L, luaModule, 0);
    bridge_beginmodule(L, luaModule);
    for (size_t i = 0; i < count; ++i) classes[i](L);
    bridge_endmodule(L);
    return 1;
}

// A class with no table in the registry under luaClass is left as it is, without any error; the
// value looked up is popped in both cases.
void extend_class(lua_State* L, const char* luaClass, const std::vector<Method>& methods) {
    if (!L) return;
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, luaClass);
    if (lua_istable(L, -1)) {
        for (const Method& m : methods) luaconv_table::setFunction(L, m.name, m.function);
        bridge_members_changed(L);
    }
    lua_pop(L, 1);
}

int extend_module(lua_State* L, const ExtendFunction* extensions, size_t count) {
    if (!L) return 0;
    for (size_t i = 0; i < count; ++i) extensions[i](L);
    return 0;
}

std::vector<ClassInfo>& registered_classes() {
    static std::vector<ClassInfo> classes;
    return classes;
}

// maps decides only whether the typeid name is recorded; the class-name entry is always written,
// so registering another class under the same name, for example "Sprite", replaces the Lua type
// name stored for it.
int register_class(lua_State* L, const char* name, const char* luaName, const char* base, const std::type_info& type,
                   const std::vector<Method>& methods, TypeMaps maps) {
    bridge_usertype_sized(L, luaName, static_cast<int>(methods.size()));
    bridge_cclass(L, name, luaName, base, nullptr);
    bridge_beginmodule(L, name);
    for (const Method& m : methods) bridge_function_in_run(L, m.name, m.function);
    bridge_members_changed(L);  // once for the class's functions
    bridge_endmodule(L);
    if (maps == TypeMaps::Both) g_luaTypeNames[type.name()] = luaName;
    g_luaClassTypes[name] = luaName;

    // Kept for the tests that sweep every binding; a second registration replaces the first.
    // Only a name seen before can be in the list: launch searches nothing.
    static std::unordered_set<std::string> seen;
    auto& classes = registered_classes();
    // The set means the list is searched only when a Lua name repeats; the replacement goes to the
    // end, so the list follows the order of each name's latest registration.
    if (!seen.insert(luaName).second) {
        for (auto it = classes.begin(); it != classes.end(); ++it) {
            if (it->luaName == luaName) {
                classes.erase(it);
                break;
            }
        }
    }
    classes.push_back(ClassInfo{name, luaName, base ? base : "", methods});
    return 1;
}

}  // namespace binding
