#pragma once
#include <lua.hpp>

// Runs body(L) when the global "_G" is a table, as every module entry point does.
template <typename Body>
int lua_cc_module_entry(lua_State* L, Body body) {
    if (!L) return 1;
    lua_getglobal(L, "_G");
    bool ok = lua_istable(L, -1);
    lua_pop(L, 1);
    if (ok) body(L);
    return 1;
}
