// Known-object pushes and member calls through the bridge, each against a
// bare native function doing the same work without the bridge; and the Lua
// memory one engine object costs once it is known to Lua.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "base/Ref.h"

#include "bridge/bridge.h"
#include "bridge/bridge_internal.h"

#include "script_runtime/LuaRef.h"

#include "harness.h"

namespace {

class BenchObject : public cc::Ref {
public:
    int value = 3;
};

int bridge_getValue(lua_State* L) {
    auto* self = static_cast<BenchObject*>(bridge_toself(L, "bench.Node", "bench.Node:getValue"));
    lua_pushnumber(L, self->value);
    return 1;
}

// The same call without the bridge: no type or life check, no lookup.
int bare_getValue(lua_State* L) {
    auto* self = static_cast<BenchObject*>(*static_cast<void**>(lua_touserdata(L, 1)));
    lua_pushnumber(L, self->value);
    return 1;
}

// Pushes the object through the object registry, as a binding's result.
int bridge_getObject(lua_State* L) {
    auto* o = static_cast<BenchObject*>(lua_touserdata(L, lua_upvalueindex(1)));
    luaref_push_object(L, o->_objectId, &o->_luaId, o, "bench.Sprite");
    return 1;
}

// Returns a userdata it holds already.
int bare_getObject(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    return 1;
}

struct BenchState {
    lua_State* L;
    BenchObject object;

    BenchState() {
        L = luaL_newstate();
        luaL_openlibs(L);
        luaref_open(L);
        bridge_open(L);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        bridge_module(L, "bench", 0);
        bridge_beginmodule(L, "bench");
        bridge_usertype(L, "bench.Ref");
        bridge_usertype(L, "bench.Node");
        bridge_usertype(L, "bench.Sprite");
        bridge_cclass(L, "Ref", "bench.Ref", "", nullptr);
        bridge_cclass(L, "Node", "bench.Node", "bench.Ref", nullptr);
        bridge_beginmodule(L, "Node");
        bridge_function(L, "getValue", bridge_getValue);
        bridge_endmodule(L);
        bridge_cclass(L, "Sprite", "bench.Sprite", "bench.Node", nullptr);
        bridge_endmodule(L);
        lua_pop(L, 1);

        luaref_push_object(L, object._objectId, &object._luaId, &object, "bench.Sprite");
        lua_setglobal(L, "obj");
        lua_pushcfunction(L, bare_getValue);
        lua_setglobal(L, "bare_getValue");
        lua_pushlightuserdata(L, &object);
        lua_pushcclosure(L, bridge_getObject, 1);
        lua_setglobal(L, "bridge_getObject");
        lua_getglobal(L, "obj");
        lua_pushcclosure(L, bare_getObject, 1);
        lua_setglobal(L, "bare_getObject");
    }
    ~BenchState() {
        lua_close(L);
        object._luaId = 0;
    }
    // Runs body in the shared loop, with the object and the getters as locals.
    void loop(benchmark::State& state, const char* body) {
        bench::lua_loop(state, L,
                        "local obj = obj; local bare_getValue, bridge_getObject, bare_getObject = "
                        "bare_getValue, bridge_getObject, bare_getObject;",
                        body);
    }
};

void BM_PushKnownObject_Bridge(benchmark::State& state) {
    BenchState s;
    s.loop(state, "local o = bridge_getObject()");
}

void BM_PushKnownObject_Bare(benchmark::State& state) {
    BenchState s;
    s.loop(state, "local o = bare_getObject()");
}

void BM_MemberCall_Bridge(benchmark::State& state) {
    BenchState s;
    s.loop(state, "local v = obj:getValue()");
}

void BM_MemberCall_Bare(benchmark::State& state) {
    BenchState s;
    s.loop(state, "local v = bare_getValue(obj)");
}

// A member read from the class table of a derived class: the lookup walks the
// class chain on every read (two levels up to Node).
void BM_InheritedClassMember_Bridge(benchmark::State& state) {
    BenchState s;
    s.loop(state, "local f = bench.Sprite.getValue");
}

// A member call on an object with a peer, whose lookup goes through the
// class's lookup function instead of its member table.
void BM_PeeredMemberCall_Bridge(benchmark::State& state) {
    BenchState s;
    if (luaL_dostring(s.L, "obj.extra = 1")) state.SkipWithError(lua_tostring(s.L, -1));
    s.loop(state, "local v = obj:getValue()");
}

// Lua memory of objects pushed once through the object registry: userdata,
// box entry, value root entry and the two records of the registry; and the
// memory of the index of boxes by pointer, which lies outside the Lua heap.
void BM_MemoryPerKnownObject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double perObject = 0, indexPerObject = 0;
    for (auto _ : state) {
        BenchState s;
        std::vector<BenchObject> objects(count);
        lua_gc(s.L, LUA_GCCOLLECT, 0);
        long before = lua_gc(s.L, LUA_GCCOUNT, 0) * 1024L + lua_gc(s.L, LUA_GCCOUNTB, 0);
        for (auto& o : objects) {
            luaref_push_object(s.L, o._objectId, &o._luaId, &o, "bench.Sprite");
            lua_pop(s.L, 1);
        }
        lua_gc(s.L, LUA_GCCOLLECT, 0);
        long after = lua_gc(s.L, LUA_GCCOUNT, 0) * 1024L + lua_gc(s.L, LUA_GCCOUNTB, 0);
        perObject = double(after - before) / count;
        if (bridge_detail::SeenIndex* index = bridge_detail::seen_index(s.L))
            indexPerObject = double(index->bytes()) / count;
        for (auto& o : objects) {
            luaref_remove_object_by_refid(s.L, o._luaId);
            o._luaId = 0;
        }
    }
    state.counters["bytes_per_object"] = perObject;
    // The index of boxes by pointer, outside the Lua heap.
    state.counters["index_bytes_per_object"] = indexPerObject;
}

}  // namespace

BENCHMARK(BM_PushKnownObject_Bridge);
BENCHMARK(BM_PushKnownObject_Bare);
BENCHMARK(BM_MemberCall_Bridge);
BENCHMARK(BM_MemberCall_Bare);
BENCHMARK(BM_InheritedClassMember_Bridge);
BENCHMARK(BM_PeeredMemberCall_Bridge);
BENCHMARK(BM_MemoryPerKnownObject)->Arg(1000)->Arg(10000)->Iterations(3);

BENCHMARK_MAIN();
