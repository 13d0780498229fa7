// Physics, 3D, audio, experimental TMX and network: their entry points, and
// the registrations, each of which registers what has been built so far.
#include "bindings/network/lua_cc_modules.h"
#include "script_runtime/ModuleEntry.h"

int lua_cc_network_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        lua_cc_network_preload_all(s);
        lua_cc_network_XMLHttpRequest_register(s);
    });
}
