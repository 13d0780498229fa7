#pragma once
struct lua_State;

// Opens the test-only Lua module "testhost" (stepping frames, reading the log
// sink, draining the autorelease pool, injecting touches, keys, acceleration
// and text through the engine, the registered classes and the director's
// state). Only the test host links it.
int luaopen_testhost(lua_State* L);
