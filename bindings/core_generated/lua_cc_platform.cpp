// Module "cc": the class tables of the application and platform services.
// Each class is registered with its base; the methods join as they are bound.
#include "base/Console.h"
#include "base/UserDefault.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_Console_register(lua_State* L) {
    return binding::register_class<cc::Console>(L, "Console", "cc.Ref", {});
}
int lua_cc_Application_register(lua_State* L) {
    return binding::register_class<cc::Application>(L, "Application", "", {});
}
int lua_cc_Device_register(lua_State* L) {
    return binding::register_class<cc::Device>(L, "Device", "", {});
}
int lua_cc_UserDefault_register(lua_State* L) {
    return binding::register_class<cc::UserDefault>(L, "UserDefault", "", {});
}
int lua_cc_FileUtils_register(lua_State* L) {
    return binding::register_class<cc::FileUtils>(L, "FileUtils", "", {});
}
// An engine-build class: it enters the class-name map only.
int lua_cc_LocalStorage_register(lua_State* L) {
    return binding::register_class<cc::LocalStorage>(L, "LocalStorage", "", {}, binding::TypeMaps::ClassTypesOnly);
}
