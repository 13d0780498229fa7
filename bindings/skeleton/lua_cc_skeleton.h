// The entry point of the skeleton module ("sp").
#pragma once

struct lua_State;

int lua_cc_skeleton_module_open(lua_State* L);
