// The fixed orders of launch, owned here at the top: the registrations that
// LuaStack::init runs, and the nine module entry points that launch runs.
#pragma once

struct lua_State;

namespace app {

// Hands the stack registrations to the runtime; every Lua stack made after
// this call registers them. Launch calls it before it creates the script engine.
void install_registrations();

}  // namespace app

// Runs the nine module entry points in launch order; returns 1.
int lua_cc_open_all_modules(lua_State* L);
