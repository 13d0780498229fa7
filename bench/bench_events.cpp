// Engine events reaching Lua handlers, each against a baseline measured in
// the same run: a touch (began and ended) through a one-by-one listener whose
// functions a script registered, against the same dispatch to a C++ listener
// and to a C++ listener that calls the same Lua functions with bare Lua calls;
// a custom event through a script's custom listener against a C++ one; and a
// layer touch handed to the script engine as a script event; and N
// scheduled script functions run by one scheduler update, against one Lua
// function that calls the same N functions, each through pcall.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <map>
#include <string>

#include "2d/Layer.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"

namespace {

const char* const kSetUp = R"(
bench_touches = 0
bench_customs = 0
bench_layer_touches = 0
bench_began = function(touch, event) bench_touches = bench_touches + 1; return true end
bench_ended = function(touch, event) bench_touches = bench_touches + 1 end
bench_touch_listener = cc.EventListenerTouchOneByOne:create()
bench_touch_listener:registerScriptHandler(bench_began, 40)
bench_touch_listener:registerScriptHandler(bench_ended, 42)
bench_custom_listener = cc.EventListenerCustom:create("bench", function(event) bench_customs = bench_customs + 1 end)
bench_layer = cc.Layer:create()
bench_layer:retain()
bench_layer:registerScriptTouchHandler(function(phase, x, y)
    bench_layer_touches = bench_layer_touches + 1
    return true
end)
)";

struct Launched {
    lua_State* L = nullptr;
    std::string error;
    cc::Touch* touch = nullptr;
    cc::EventTouch* began = nullptr;
    cc::EventTouch* ended = nullptr;
    cc::EventDispatcher* scripted = nullptr;  // the script's touch listener
    cc::EventDispatcher* native = nullptr;    // a C++ touch listener
    cc::EventDispatcher* bare = nullptr;      // a C++ listener calling Lua by hand
    cc::EventDispatcher* custom = nullptr;    // the script's custom listener
    cc::EventDispatcher* nativeCustom = nullptr;
    cc::Layer* layer = nullptr;
    int bareBegan = LUA_NOREF;
    int bareEnded = LUA_NOREF;
    long nativeCalls = 0;

    Launched() {
        cc::LuaEngine* engine = cc::LuaEngine::getInstance();
        cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        if (luaL_dostring(L, kSetUp)) {
            error = lua_tostring(L, -1);
            lua_settop(L, 0);
            return;
        }
        touch = new cc::Touch();
        touch->setTouchInfo(1, 10.f, 20.f);
        began = makeEvent(cc::EventTouch::EventCode::BEGAN);
        ended = makeEvent(cc::EventTouch::EventCode::ENDED);

        scripted = dispatcherWith(globalObject<cc::EventListener>("bench_touch_listener"));
        custom = dispatcherWith(globalObject<cc::EventListener>("bench_custom_listener"));
        layer = globalObject<cc::Layer>("bench_layer");

        auto* n = cc::EventListenerTouchOneByOne::create();
        n->onTouchBegan = [this](cc::Touch*, cc::Event*) { return ++nativeCalls > 0; };
        n->onTouchEnded = [this](cc::Touch*, cc::Event*) { ++nativeCalls; };
        native = dispatcherWith(n);

        lua_getglobal(L, "bench_began");
        bareBegan = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_getglobal(L, "bench_ended");
        bareEnded = luaL_ref(L, LUA_REGISTRYINDEX);
        auto* b = cc::EventListenerTouchOneByOne::create();
        b->onTouchBegan = [this](cc::Touch* t, cc::Event* e) { return bareCall(bareBegan, t, e); };
        b->onTouchEnded = [this](cc::Touch* t, cc::Event* e) { bareCall(bareEnded, t, e); };
        bare = dispatcherWith(b);

        nativeCustom = new cc::EventDispatcher();
        nativeCustom->addCustomEventListener("bench", [this](cc::EventCustom*) { ++nativeCalls; });
        lua_settop(L, 0);
    }

    cc::EventTouch* makeEvent(cc::EventTouch::EventCode code) {
        auto* e = new cc::EventTouch();
        e->setEventCode(code);
        e->setTouches({touch});
        return e;
    }

    template <class T>
    T* globalObject(const char* name) {
        lua_getglobal(L, name);
        void* p = bridge_tousertype(L, -1, nullptr);
        lua_pop(L, 1);
        return static_cast<T*>(static_cast<cc::Ref*>(p));
    }

    static cc::EventDispatcher* dispatcherWith(cc::EventListener* listener) {
        auto* d = new cc::EventDispatcher();
        d->addEventListenerWithFixedPriority(listener, 1);
        return d;
    }

    // The least a host can do: the function, the two objects, a protected call.
    bool bareCall(int ref, cc::Touch* t, cc::Event* e) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        luaref_push_object(L, t->_objectId, &t->_luaId, t, "cc.Touch");
        luaref_push_object(L, e->_objectId, &e->_luaId, e, "cc.Event");
        bool claimed = false;
        if (lua_pcall(L, 2, 1, 0) == 0) claimed = lua_toboolean(L, -1) != 0;
        lua_settop(L, 0);
        return claimed;
    }

    long counter(const char* name) {
        lua_getglobal(L, name);
        long n = static_cast<long>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return n;
    }

    bool ready(benchmark::State& state) {
        if (!error.empty()) state.SkipWithError(error.c_str());
        return error.empty();
    }
};

Launched& launched() {
    static Launched state;
    return state;
}

// One touch, began then ended, through a dispatcher; two handler calls.
void touchThrough(benchmark::State& state, cc::EventDispatcher* Launched::*which) {
    Launched& l = launched();
    if (!l.ready(state)) return;
    cc::EventDispatcher* d = l.*which;
    for (auto _ : state) {
        d->dispatchEvent(l.began);
        d->dispatchEvent(l.ended);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_Touch_LuaListener(benchmark::State& state) {
    long before = launched().counter("bench_touches");
    touchThrough(state, &Launched::scripted);
    if (launched().counter("bench_touches") - before != 2 * long(state.iterations()))
        state.SkipWithError("the Lua handlers missed touches");
}
void BM_Touch_BareLuaCall(benchmark::State& state) { touchThrough(state, &Launched::bare); }
void BM_Touch_CppListener(benchmark::State& state) { touchThrough(state, &Launched::native); }

void customThrough(benchmark::State& state, cc::EventDispatcher* Launched::*which) {
    Launched& l = launched();
    if (!l.ready(state)) return;
    cc::EventDispatcher* d = l.*which;
    for (auto _ : state) d->dispatchCustomEvent("bench");
    state.SetItemsProcessed(state.iterations());
}

void BM_Custom_LuaListener(benchmark::State& state) {
    long before = launched().counter("bench_customs");
    customThrough(state, &Launched::custom);
    if (launched().counter("bench_customs") - before != long(state.iterations()))
        state.SkipWithError("the Lua handler missed events");
}
void BM_Custom_CppListener(benchmark::State& state) { customThrough(state, &Launched::nativeCustom); }

// The script event a layer's touch listener sends: began and ended.
void BM_LayerTouch_ScriptEvent(benchmark::State& state) {
    Launched& l = launched();
    if (!l.ready(state)) return;
    cc::ScriptEngineProtocol* engine = cc::ScriptEngineManager::getInstance()->getScriptEngine();
    long before = l.counter("bench_layer_touches");
    for (auto _ : state) {
        cc::TouchEventData beganData(0, l.layer, l.touch, l.began);
        cc::ScriptEvent beganEvent(cc::TOUCH_EVENT, &beganData);
        engine->sendEvent(&beganEvent);
        cc::TouchEventData endedData(2, l.layer, l.touch, l.ended);
        cc::ScriptEvent endedEvent(cc::TOUCH_EVENT, &endedData);
        engine->sendEvent(&endedEvent);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    if (l.counter("bench_layer_touches") - before != 2 * long(state.iterations()))
        state.SkipWithError("the layer's handler missed touches");
}

// A scheduler with `count` script entries, each a Lua function that counts
// its calls, and the Lua loop that calls the same functions with pcall.
struct ScheduledFunctions {
    cc::Scheduler* scheduler = nullptr;
    std::string error;

    explicit ScheduledFunctions(lua_State* L, int count) {
        scheduler = new cc::Scheduler();
        luaref_push_object(L, scheduler->_objectId, &scheduler->_luaId, scheduler, "cc.Scheduler");
        lua_setglobal(L, "bench_scheduler");
        lua_pushinteger(L, count);
        lua_setglobal(L, "bench_entry_count");
        const char* setUp = R"(
bench_scheduled = 0
bench_functions = {}
for i = 1, bench_entry_count do
    local f = function(dt) bench_scheduled = bench_scheduled + 1 end
    bench_functions[i] = f
    bench_scheduler:scheduleScriptFunc(f, 0, false)
end
bench_call_all = function()
    local fs, pcall = bench_functions, pcall
    for i = 1, #fs do pcall(fs[i], 0.016) end
end
)";
        if (luaL_dostring(L, setUp)) error = lua_tostring(L, -1);
        lua_settop(L, 0);
    }
};

ScheduledFunctions& scheduled(int count) {
    static std::map<int, ScheduledFunctions*> byCount;
    ScheduledFunctions*& s = byCount[count];
    if (!s) s = new ScheduledFunctions(launched().L, count);
    return *s;
}

void BM_Schedule_ScriptEntries(benchmark::State& state) {
    Launched& l = launched();
    if (!l.ready(state)) return;
    const int count = static_cast<int>(state.range(0));
    ScheduledFunctions& s = scheduled(count);
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    // Each update runs every entry of this scheduler once.
    long before = l.counter("bench_scheduled");
    for (auto _ : state) s.scheduler->update(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
    if (l.counter("bench_scheduled") - before != long(state.iterations()) * count)
        state.SkipWithError("scheduled functions were missed");
}

void BM_Schedule_PcallLoop(benchmark::State& state) {
    Launched& l = launched();
    if (!l.ready(state)) return;
    const int count = static_cast<int>(state.range(0));
    ScheduledFunctions& s = scheduled(count);
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    lua_State* L = l.L;
    // The functions of every scheduler made so far are in bench_functions
    // (the last made); make this count's list current first.
    lua_getglobal(L, "bench_functions");
    int n = static_cast<int>(lua_objlen(L, -1));
    lua_pop(L, 1);
    if (n != count) return state.SkipWithError("run the loop right after its entries");
    for (auto _ : state) {
        lua_getglobal(L, "bench_call_all");
        lua_call(L, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_Schedule_ScriptEntries)->Arg(250);
BENCHMARK(BM_Schedule_ScriptEntries)->Arg(4000);
BENCHMARK(BM_Schedule_ScriptEntries)->Arg(1000);
BENCHMARK(BM_Schedule_PcallLoop)->Arg(1000);
BENCHMARK(BM_Touch_LuaListener);
BENCHMARK(BM_Touch_BareLuaCall);
BENCHMARK(BM_Touch_CppListener);
BENCHMARK(BM_Custom_LuaListener);
BENCHMARK(BM_Custom_CppListener);
BENCHMARK(BM_LayerTouch_ScriptEvent);

BENCHMARK_MAIN();
