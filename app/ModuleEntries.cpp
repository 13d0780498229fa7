/*
 * Defines the sound and network module entry points, each passing lua_cc_module_entry a lambda
 * that registers its bindings, and a function that opens nine modules in a fixed order.
 */
#include "script_runtime/ModuleEntry.h"
#include "script_runtime/Registrations.h"

int lua_cc_sound_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) { lua_cc_sound_register_all(s); });
}

int lua_cc_network_module_open(lua_State* L) {
    // Network preloads its modules first, then registers XMLHttpRequest.
    return lua_cc_module_entry(L, [](lua_State* s) {
        lua_cc_network_preload_all(s);
        lua_cc_network_XMLHttpRequest_register(s);
    });
}

// Calls each entry point once, ignoring their results, and always returns 1.
int lua_cc_open_all_modules(lua_State* L) {
    lua_cc_sound_module_open(L);
    lua_cc_network_module_open(L);
    lua_cc_builder_module_open(L);
    lua_cc_studio_module_open(L);
    lua_cc_ui_module_open(L);
    lua_cc_extension_module_open(L);
    lua_cc_skeleton_module_open(L);
    lua_cc_3d_module_open(L);
    lua_cc_audioengine_module_open(L);
    return 1;
}
