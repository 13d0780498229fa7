// Calls of generated bindings of module "cc" through the class table, each
// against two baselines: a bare native function that makes the same engine
// call with no self check, no count check and no reader; and the fastest
// method call Lua 5.1 allows, a plain userdata whose metatable's __index is a
// table holding that bare function. Also the generated binding called as a
// plain function, which leaves out the method look-up of the class table, and
// a frame of 10,000 nodes moved by one scheduled Lua function.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/Scheduler.h"
#include "director/Director.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "harness.h"

namespace {

cc::Node* bare_self(lua_State* L) {
    return static_cast<cc::Node*>(static_cast<cc::Ref*>(*static_cast<void**>(lua_touserdata(L, 1))));
}

int bare_setPositionX(lua_State* L) {
    bare_self(L)->setPositionX(static_cast<float>(lua_tonumber(L, 2)));
    return 0;
}

int bare_getPositionX(lua_State* L) {
    lua_pushnumber(L, bare_self(L)->getPositionX());
    return 1;
}

// What the scheme does, written out by hand: self checked by the bridge, the
// count checked, the number read with its reader.
int manual_setPositionX(lua_State* L) {
    auto* self = static_cast<cc::Node*>(static_cast<cc::Ref*>(bridge_toself(L, "cc.Node", "setPositionX")));
    if (lua_gettop(L) - 1 != 1) return luaL_error(L, "wrong number of arguments");
    double x;
    if (!luaconv_read_number(L, 2, &x)) return luaL_error(L, "invalid arguments");
    self->setPositionX(static_cast<float>(x));
    return 0;
}

// The same push of the parent as the binding's: through the object registry.
int bare_getParent(lua_State* L) {
    cc::Node* parent = bare_self(L)->getParent();
    if (!parent)
        lua_pushnil(L);
    else
        luaref_push_object(L, parent->_objectId, &parent->_luaId, static_cast<cc::Ref*>(parent), "cc.Node");
    return 1;
}

// The same getter as a careful auxiliary-library binding would write it: self
// checked with luaL_checkudata against its metatable, and the result found
// again through a weak-valued identity cache (upvalue 1, pointer ->
// userdata), as such bindings keep one userdata per object.
constexpr const char* kAuxNode = "bench.AuxNode";

void aux_push_node(lua_State* L, cc::Node* node, int cache) {
    lua_pushlightuserdata(L, node);
    lua_rawget(L, cache);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    *static_cast<cc::Node**>(lua_newuserdata(L, sizeof(cc::Node*))) = node;
    luaL_getmetatable(L, kAuxNode);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, node);
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
}

int aux_getParent(lua_State* L) {
    cc::Node* self = *static_cast<cc::Node**>(luaL_checkudata(L, 1, kAuxNode));
    cc::Node* parent = self->getParent();
    if (!parent)
        lua_pushnil(L);
    else
        aux_push_node(L, parent, lua_upvalueindex(1));
    return 1;
}

// Makes the metatable and the cache, and pushes the auxiliary userdata of
// node; its parent's stays alive in the global bench_aux_parent, as a game
// holds the objects it asks for again.
void push_aux_node(lua_State* L, cc::Node* node) {
    luaL_newmetatable(L, kAuxNode);
    lua_pushliteral(L, "__index");
    lua_newtable(L);
    lua_newtable(L);  // the identity cache
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "__mode");
    lua_pushliteral(L, "v");
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
    int cache = lua_gettop(L);
    lua_pushvalue(L, cache);
    lua_pushcclosure(L, aux_getParent, 1);
    lua_setfield(L, -3, "getParent");
    aux_push_node(L, node->getParent(), cache);
    lua_setglobal(L, "bench_aux_parent");
    aux_push_node(L, node, cache);
    lua_replace(L, cache);  // metatable, "__index", methods, userdata
    lua_insert(L, -4);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// A plain userdata holding the node, with the bare functions in its
// metatable's __index table.
void push_plain_node(lua_State* L, cc::Node* node) {
    *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = static_cast<cc::Ref*>(node);
    lua_newtable(L);
    lua_pushliteral(L, "__index");
    lua_newtable(L);
    lua_pushcfunction(L, bare_setPositionX);
    lua_setfield(L, -2, "setPositionX");
    lua_pushcfunction(L, bare_getPositionX);
    lua_setfield(L, -2, "getPositionX");
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
}

// The bare native function of the frame baseline: hands its number back.
int bare_number(lua_State* L) {
    lua_settop(L, 1);
    return 1;
}

struct Launched {
    lua_State* L;
    Launched() {
        cc::LuaEngine* engine = cc::LuaEngine::getInstance();
        cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        lua_register(L, "bare_setPositionX", bare_setPositionX);
        lua_register(L, "bare_getPositionX", bare_getPositionX);
        lua_register(L, "manual_setPositionX", manual_setPositionX);
        lua_register(L, "bare_getParent", bare_getParent);
        lua_register(L, "bare_number", bare_number);
        // The nodes stay alive: the pool is never drained while benchmarks run.
        if (luaL_dostring(L,
                          "bench_parent = cc.Node:create(); bench_node = cc.Node:create();"
                          "bench_parent:addChild(bench_node); bench_sprite = cc.Sprite:create()"))
            error = lua_tostring(L, -1);
        lua_settop(L, 0);
        lua_getglobal(L, "bench_node");
        push_plain_node(L, static_cast<cc::Node*>(static_cast<cc::Ref*>(*static_cast<void**>(lua_touserdata(L, -1)))));
        lua_setglobal(L, "bench_plain");
        lua_getglobal(L, "bench_node");
        push_aux_node(L, static_cast<cc::Node*>(static_cast<cc::Ref*>(*static_cast<void**>(lua_touserdata(L, -1)))));
        lua_setglobal(L, "bench_aux");
        lua_settop(L, 0);
    }
    std::string error;

    // Runs body in the shared loop, with the benchmark's objects and functions as locals.
    void loop(benchmark::State& state, const char* body) {
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        bench::lua_loop(state, L,
                        "local node, sprite, plain, aux = bench_node, bench_sprite, bench_plain, bench_aux;"
                        "local Node = cc.Node;"
                        "local setX, getX, parentOf = Node.setPositionX, Node.getPositionX, Node.getParent;"
                        "local bare_setPositionX, bare_getPositionX, bare_getParent, manual_setPositionX = "
                        "bare_setPositionX, bare_getPositionX, bare_getParent, manual_setPositionX;",
                        body);
    }
};

std::unique_ptr<Launched>& launched_slot() {
    static std::unique_ptr<Launched> state;
    return state;
}

Launched& launched() {
    std::unique_ptr<Launched>& state = launched_slot();
    if (!state) state.reset(new Launched);
    return *state;
}

// A launch as a new process has it: the engine and its state closed (the
// pool drained, which frees what the old state held), then made again, so
// the registry's tables start as small as at the first launch.
Launched& relaunched() {
    launched_slot().reset();
    cc::LuaEngine::destroyInstanceForTests();
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    return launched();
}

void BM_SetPositionX_Method(benchmark::State& s) { launched().loop(s, "node:setPositionX(i)"); }
void BM_SetPositionX_Binding(benchmark::State& s) { launched().loop(s, "setX(node, i)"); }
void BM_SetPositionX_Manual(benchmark::State& s) { launched().loop(s, "manual_setPositionX(node, i)"); }
void BM_SetPositionX_Bare(benchmark::State& s) { launched().loop(s, "bare_setPositionX(node, i)"); }
// A derived object: the method is found through the base's table, self passes as a base.
void BM_SetPositionX_PlainMethod(benchmark::State& s) { launched().loop(s, "plain:setPositionX(i)"); }
void BM_SetPositionX_SpriteMethod(benchmark::State& s) { launched().loop(s, "sprite:setPositionX(i)"); }

void BM_GetPositionX_Method(benchmark::State& s) { launched().loop(s, "local x = node:getPositionX()"); }
void BM_GetPositionX_Binding(benchmark::State& s) { launched().loop(s, "local x = getX(node)"); }
void BM_GetPositionX_PlainMethod(benchmark::State& s) { launched().loop(s, "local x = plain:getPositionX()"); }
void BM_GetPositionX_Bare(benchmark::State& s) { launched().loop(s, "local x = bare_getPositionX(node)"); }

void BM_GetParent_Method(benchmark::State& s) { launched().loop(s, "local p = node:getParent()"); }
void BM_GetParent_Binding(benchmark::State& s) { launched().loop(s, "local p = parentOf(node)"); }
void BM_GetParent_Bare(benchmark::State& s) { launched().loop(s, "local p = bare_getParent(node)"); }
// The peer: the auxiliary-library binding with its weak identity cache.
void BM_GetParent_WeakCache(benchmark::State& s) { launched().loop(s, "local p = aux:getParent()"); }

}  // namespace

// One frame: the scheduler runs one Lua function that moves each of 10,000
// nodes of a scene with setPosition and reads getPositionX.
constexpr int kFrameNodes = 10000;

void BM_Frame_Nodes(benchmark::State& s) {
    Launched& l = launched();
    if (!l.error.empty()) {
        s.SkipWithError(l.error.c_str());
        return;
    }
    const char* setup =
        "local n = ...; bench_scene = cc.Scene:create(); local nodes = {}\n"
        "for i = 1, n do local c = cc.Node:create(); bench_scene:addChild(c); nodes[i] = c end\n"
        "bench_frame_entry = cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()\n"
        "  for i = 1, #nodes do local c = nodes[i]; c:setPosition(c:getPositionX() + 1, i) end\n"
        "end, 0, false)";
    if (luaL_loadstring(l.L, setup) || (lua_pushinteger(l.L, kFrameNodes), lua_pcall(l.L, 1, 0, 0))) {
        s.SkipWithError(lua_tostring(l.L, -1));
        lua_settop(l.L, 0);
        return;
    }
    cc::Scheduler* scheduler = cc::Director::getInstance()->getScheduler();
    for (auto _ : s) scheduler->update(1.0f / 60);
    s.SetItemsProcessed(s.iterations() * kFrameNodes);
    luaL_dostring(l.L,
                  "cc.Director:getInstance():getScheduler():unscheduleScriptEntry(bench_frame_entry);"
                  "bench_scene = nil");
    lua_settop(l.L, 0);
}

// The same Lua loop over a table of plain numbers, calling a bare native
// function where the node loop calls its two bindings.
void BM_Frame_BareNumbers(benchmark::State& s) {
    Launched& l = launched();
    const char* code =
        "local n = ...; local xs = {}; for i = 1, n do xs[i] = 0 end; local bare = bare_number\n"
        "return function() for i = 1, #xs do xs[i] = bare(bare(xs[i]) + 1, i) end end";
    if (luaL_loadstring(l.L, code) || (lua_pushinteger(l.L, kFrameNodes), lua_pcall(l.L, 1, 1, 0))) {
        s.SkipWithError(lua_tostring(l.L, -1));
        lua_settop(l.L, 0);
        return;
    }
    int fn = lua_gettop(l.L);
    for (auto _ : s) {
        lua_pushvalue(l.L, fn);
        lua_call(l.L, 0, 0);
    }
    s.SetItemsProcessed(s.iterations() * kFrameNodes);
    lua_settop(l.L, 0);
}

// The Lua memory of each of 10,000 nodes that a script creates and holds
// (the slots of the table that holds them are made beforehand and not
// counted): their userdata and the registry's records of them. Once only:
// the nodes stay rooted while the pool is not drained.
void BM_MemoryPerHeldNode(benchmark::State& s) {
    // Each repetition measures from a launched state of its own: nodes held
    // by an earlier one and the registry tables they grew would count
    // otherwise, and the figure would change with the repetition. The
    // registry keys objects by their ids, which only grow: the nodes of a
    // later repetition have ids far from 1, which the tables keep in their
    // hash part, as in a game that has run a while. So the first repetition
    // too measures nodes whose ids lie past as many made and freed before.
    const int count = 10000;
    for (int i = 0; i < count; ++i) cc::Node::create();
    Launched& l = relaunched();
    if (!l.error.empty()) {
        s.SkipWithError(l.error.c_str());
        return;
    }
    double perObject = 0;
    for (auto _ : s) {
        if (luaL_loadstring(l.L, "local n = ...; bench_held = {}; for i = 1, n do bench_held[i] = false end") ||
            (lua_pushinteger(l.L, count), lua_pcall(l.L, 1, 0, 0))) {
            s.SkipWithError(lua_tostring(l.L, -1));
            break;
        }
        lua_gc(l.L, LUA_GCCOLLECT, 0);
        long before = lua_gc(l.L, LUA_GCCOUNT, 0) * 1024L + lua_gc(l.L, LUA_GCCOUNTB, 0);
        if (luaL_loadstring(l.L,
                            "local n = ...; local t, create = bench_held, cc.Node.create;"
                            "for i = 1, n do t[i] = create(cc.Node) end") ||
            (lua_pushinteger(l.L, count), lua_pcall(l.L, 1, 0, 0))) {
            s.SkipWithError(lua_tostring(l.L, -1));
            break;
        }
        lua_gc(l.L, LUA_GCCOLLECT, 0);
        long after = lua_gc(l.L, LUA_GCCOUNT, 0) * 1024L + lua_gc(l.L, LUA_GCCOUNTB, 0);
        perObject = double(after - before) / count;
        luaL_dostring(l.L, "bench_held = nil");
    }
    s.counters["bytes_per_object"] = perObject;
    lua_settop(l.L, 0);
}

// The engine's own loop over the nodes of a scene.
void BM_Frame_Cpp(benchmark::State& s) {
    cc::Scene* scene = cc::Scene::create();
    scene->retain();
    for (int i = 0; i < kFrameNodes; ++i) scene->addChild(cc::Node::create());
    for (auto _ : s) {
        int i = 0;
        for (cc::Node* child : scene->getChildren()) {
            child->setPosition(child->getPositionX() + 1, static_cast<float>(++i));
            benchmark::DoNotOptimize(child);
        }
    }
    s.SetItemsProcessed(s.iterations() * kFrameNodes);
    scene->release();
}

BENCHMARK(BM_SetPositionX_Method);
BENCHMARK(BM_SetPositionX_Binding);
BENCHMARK(BM_SetPositionX_Manual);
BENCHMARK(BM_SetPositionX_Bare);
BENCHMARK(BM_SetPositionX_PlainMethod);
BENCHMARK(BM_SetPositionX_SpriteMethod);
BENCHMARK(BM_GetPositionX_Method);
BENCHMARK(BM_GetPositionX_Binding);
BENCHMARK(BM_GetPositionX_PlainMethod);
BENCHMARK(BM_GetPositionX_Bare);
BENCHMARK(BM_GetParent_Method);
BENCHMARK(BM_GetParent_Binding);
BENCHMARK(BM_GetParent_Bare);
BENCHMARK(BM_GetParent_WeakCache);
BENCHMARK(BM_MemoryPerHeldNode)->Iterations(1);

BENCHMARK(BM_Frame_Nodes);
BENCHMARK(BM_Frame_BareNumbers);
BENCHMARK(BM_Frame_Cpp);

BENCHMARK_MAIN();
