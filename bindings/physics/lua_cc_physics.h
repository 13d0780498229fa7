// The physics classes of module "cc": their registration and the
// hand-written additions that launch runs after it.
#pragma once

struct lua_State;

int lua_cc_physics_register_all(lua_State* L);
int lua_cc_physics_extend_all(lua_State* L);
