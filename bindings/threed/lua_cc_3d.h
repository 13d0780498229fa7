// The entry point of the 3D classes of module "cc".
#pragma once

struct lua_State;

int lua_cc_3d_module_open(lua_State* L);
