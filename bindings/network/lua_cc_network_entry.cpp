// The network module's entry point: the preloads, then "cc.XMLHttpRequest".
#include "script_runtime/ModuleEntry.h"

#include "bindings/network/lua_cc_network.h"

int lua_cc_network_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        lua_cc_network_preload_all(s);
        lua_cc_network_XMLHttpRequest_register(s);
    });
}
