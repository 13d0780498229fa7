// 600 frames of 500 balls falling into a box and piling up, every shape
// hearing every contact (begin once, pre-solve and post-solve each step while
// touching, separate), in the launched Lua state:
// - NotificationsOff: the world alone, no shape asking to hear contacts
//   (the baseline of the step);
// - NoListener: every shape asking to hear contacts, but no listener;
// - CppListener: one contact listener whose four handlers are C++ lambdas
//   counting the calls;
// - LuaListener: one listener made by a script, its four handlers Lua
//   functions counting the calls (through registerScriptHandler).
// - LuaCallsAlone: no world; as many lua_pcall calls of the same four Lua
//   functions, kind for kind, as the listeners hear, each with its contact
//   (and record) userdata made once: the floor the Lua calls themselves set.
// Each iteration builds a fresh world (untimed) and runs the 600 frames with
// a fixed step of 1/60 s. The ratio LuaListener / CppListener is the cost of
// the script callbacks, (CppListener + LuaCallsAlone) / CppListener the least
// it can be; NoListener / NotificationsOff the cost of the notifications that
// nobody hears.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsWorld.h"

#include "script_runtime/LuaEngine.h"

#include "app/Registrations.h"

namespace {

constexpr int kBodies = 500;
constexpr int kFrames = 600;

lua_State* launched() {
    static lua_State* L = [] {
        cc::LuaEngine* engine = cc::LuaEngine::getInstance();
        cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        lua_State* s = engine->getLuaStack()->getLuaState();
        lua_cc_open_all_modules(s);
        lua_settop(s, 0);
        return s;
    }();
    return L;
}

// The box and 500 balls in 20 rows, each row shifted from the one below.
cc::Scene* buildWorld(bool notify) {
    int bits = notify ? -1 : 0;
    cc::Scene* scene = cc::Scene::createWithPhysics();
    cc::Node* box = cc::Node::create();
    cc::PhysicsBody* walls = cc::PhysicsBody::createEdgeBox(cc::Size(440.f, 2000.f));
    walls->setContactTestBitmask(bits);
    box->setPhysicsBody(walls);
    box->setPosition(240.f, 1000.f);
    scene->addChild(box);
    for (int i = 0; i < kBodies; ++i) {
        cc::Node* ball = cc::Node::create();
        int row = i / 25;
        ball->setPosition(40.f + float(i % 25) * 16.f + float(row % 2) * 4.f, 30.f + float(row) * 18.f);
        cc::PhysicsBody* body = cc::PhysicsBody::createCircle(6.f);
        body->setContactTestBitmask(bits);
        ball->setPhysicsBody(body);
        scene->addChild(ball);
    }
    return scene;
}

enum class Listener { Off, None, Cpp, Lua };

long g_calls = 0;
// The callbacks of one run of the C++ listener, by kind: begin, pre-solve,
// post-solve, separate.
long g_kinds[4] = {0, 0, 0, 0};

void addListener(Listener kind) {
    cc::EventDispatcher* dispatcher = cc::Director::getInstance()->getEventDispatcher();
    dispatcher->removeAllEventListeners();
    if (kind == Listener::Cpp) {
        auto* l = cc::EventListenerPhysicsContact::create();
        l->onContactBegin = [](cc::PhysicsContact&) { return ++g_kinds[0], ++g_calls > 0; };
        l->onContactPreSolve = [](cc::PhysicsContact&, cc::PhysicsContactPreSolve&) {
            return ++g_kinds[1], ++g_calls > 0;
        };
        l->onContactPostSolve = [](cc::PhysicsContact&, const cc::PhysicsContactPostSolve&) {
            ++g_kinds[2];
            ++g_calls;
        };
        l->onContactSeparate = [](cc::PhysicsContact&) {
            ++g_kinds[3];
            ++g_calls;
        };
        dispatcher->addEventListenerWithFixedPriority(l, 1);
    } else if (kind == Listener::Lua) {
        const char* script =
            "calls = 0\n"
            "local l = cc.EventListenerPhysicsContact:create()\n"
            "l:registerScriptHandler(function(c) calls = calls + 1; return true end, 53)\n"
            "l:registerScriptHandler(function(c, s) calls = calls + 1; return true end, 54)\n"
            "l:registerScriptHandler(function(c, s) calls = calls + 1 end, 55)\n"
            "l:registerScriptHandler(function(c) calls = calls + 1 end, 56)\n"
            "cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(l, 1)\n";
        lua_State* L = launched();
        if (luaL_dostring(L, script) != 0) lua_pop(L, 1);
    }
}

long luaCalls() {
    lua_State* L = launched();
    lua_getglobal(L, "calls");
    long n = long(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return n;
}

void runFrames(benchmark::State& state, Listener kind) {
    launched();
    cc::Director* director = cc::Director::getInstance();
    director->setFixedDeltaTime(1.f / 60.f);
    long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cc::Scene* scene = buildWorld(kind != Listener::Off);
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->mainLoop();  // the scene becomes the running one
        addListener(kind);
        g_calls = 0;
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) director->mainLoop();
        state.PauseTiming();
        calls += kind == Listener::Lua ? luaCalls() : g_calls;
        cc::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["callbacks"] = benchmark::Counter(double(calls) / double(state.iterations()));
}

// Counts the callbacks of each kind in one untimed run of the C++ listener.
void countKinds() {
    for (long& n : g_kinds) n = 0;
    cc::Director* director = cc::Director::getInstance();
    director->setFixedDeltaTime(1.f / 60.f);
    cc::Scene* scene = buildWorld(true);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop();
    addListener(Listener::Cpp);
    for (int f = 0; f < kFrames; ++f) director->mainLoop();
    director->getEventDispatcher()->removeAllEventListeners();
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_PhysicsLuaCallsAlone(benchmark::State& state) {
    lua_State* L = launched();
    countKinds();
    const char* script =
        "calls = 0\n"
        "return function(c) calls = calls + 1; return true end,\n"
        "  function(c, s) calls = calls + 1; return true end,\n"
        "  function(c, s) calls = calls + 1 end,\n"
        "  function(c) calls = calls + 1 end,\n"
        "  newproxy(true), newproxy(true)\n";
    if (luaL_dostring(L, script) != 0) {
        state.SkipWithError("the script failed");
        return;
    }
    int contact = lua_gettop(L) - 1, record = contact + 1;
    const int args[4] = {1, 2, 2, 1};
    long calls = 0;
    for (auto _ : state) {
        for (int kind = 0; kind < 4; ++kind) {
            int fn = contact - 4 + kind;
            for (long i = 0; i < g_kinds[kind]; ++i) {
                lua_pushvalue(L, fn);
                lua_pushvalue(L, contact);
                if (args[kind] == 2) lua_pushvalue(L, record);
                if (lua_pcall(L, args[kind], 1, 0) == 0) calls += lua_toboolean(L, -1);
                lua_pop(L, 1);
            }
        }
    }
    lua_settop(L, 0);
    benchmark::DoNotOptimize(calls);
    state.counters["callbacks"] = benchmark::Counter(double(luaCalls()) / double(state.iterations()));
}

void BM_PhysicsNotificationsOff(benchmark::State& state) { runFrames(state, Listener::Off); }
void BM_PhysicsNoListener(benchmark::State& state) { runFrames(state, Listener::None); }
void BM_PhysicsCppListener(benchmark::State& state) { runFrames(state, Listener::Cpp); }
void BM_PhysicsLuaListener(benchmark::State& state) { runFrames(state, Listener::Lua); }

}  // namespace

BENCHMARK(BM_PhysicsNotificationsOff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsNoListener)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsCppListener)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsLuaListener)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsLuaCallsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
