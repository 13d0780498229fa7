// The loop the Lua benchmarks share: a body compiled once inside a Lua for
// loop, called with a batch count per benchmark iteration, so that the time
// measured is the body's and not the call into Lua.
#pragma once
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace bench {

// The calls of body made in one iteration.
constexpr int kLoopBatch = 1000;

// Runs body kLoopBatch times per iteration. prelude is Lua run before the loop
// in the same chunk (its locals are the body's upvalues); n is the count. A
// chunk that does not compile or a body that raises ends the benchmark with
// the error. The stack is left empty.
inline void lua_loop(benchmark::State& state, lua_State* L, const char* prelude, const char* body) {
    std::string code = std::string("local n = ...; ") + prelude + " for i = 1, n do " + body + " end";
    if (luaL_loadstring(L, code.c_str())) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        return;
    }
    int fn = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, fn);
        lua_pushinteger(L, kLoopBatch);
        if (lua_pcall(L, 1, 0, 0)) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLoopBatch);
    lua_settop(L, 0);
}

}  // namespace bench
