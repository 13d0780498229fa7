// Module "ccexp" (the tile maps): its registration and the hand-written
// additions that launch runs after it.
#pragma once

struct lua_State;

int lua_cc_experimental_register_all(lua_State* L);
int lua_cc_experimental_extend_all(lua_State* L);
