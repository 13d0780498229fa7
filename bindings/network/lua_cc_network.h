// The network module: its registrations and its entry point, which preloads
// LuaSocket, the pack module and the embedded socket modules and registers
// "cc.XMLHttpRequest".
#pragma once

struct lua_State;

void lua_cc_network_preload_all(lua_State* L);
int lua_cc_network_XMLHttpRequest_register(lua_State* L);
int lua_cc_network_module_open(lua_State* L);
