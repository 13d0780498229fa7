#include "script_runtime/ModuleEntry.h"
#include "script_runtime/Registrations.h"

int lua_cc_builder_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State*) {});
}

int lua_cc_studio_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State*) {});
}
