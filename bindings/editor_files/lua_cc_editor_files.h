// The entry points of the builder and studio modules.
#pragma once

struct lua_State;

int lua_cc_builder_module_open(lua_State* L);
int lua_cc_studio_module_open(lua_State* L);
