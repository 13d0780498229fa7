// Calls of module "gl" from a Lua loop in the launched state with a headless
// GL context: plain calls of each argument and result shape (GL 1.1 entry
// points and loaded ones, numbers in, nothing, a number or a boolean out),
// against a bare native function that makes the same GL call with no checks.
// Also the table readers of rects, colours and blend functions, called from
// C++ on one table, and their pushers, against the same reads and writes
// written out key by key.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

#include "base/Types.h"
#include "math/Rect.h"
#include "renderer/GLContext.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "harness.h"

namespace {

int bare_clearColor(lua_State* L) {
    glClearColor(float(lua_tonumber(L, 1)), float(lua_tonumber(L, 2)), float(lua_tonumber(L, 3)),
                 float(lua_tonumber(L, 4)));
    return 0;
}

// The reads of the readers written out key by key.
bool keyByKeyRect(lua_State* L, int lo, cc::Rect* r) {
    using namespace luaconv_table;
    if (!L || !r || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    r->origin.x = luaconv_to_float(fieldNumber(L, lo, "x"));
    r->origin.y = luaconv_to_float(fieldNumber(L, lo, "y"));
    r->size.width = luaconv_to_float(fieldNumber(L, lo, "width"));
    r->size.height = luaconv_to_float(fieldNumber(L, lo, "height"));
    return true;
}

bool keyByKeyColor4B(lua_State* L, int lo, cc::Color4B* c) {
    using namespace luaconv_table;
    if (!L || !c || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    c->r = luaconv_checked_uint8(fieldNumber(L, lo, "r"));
    c->g = luaconv_checked_uint8(fieldNumber(L, lo, "g"));
    c->b = luaconv_checked_uint8(fieldNumber(L, lo, "b"));
    c->a = luaconv_checked_uint8(fieldNumber(L, lo, "a"));
    return true;
}

bool keyByKeyColor4F(lua_State* L, int lo, cc::Color4F* c) {
    using namespace luaconv_table;
    if (!L || !c || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    c->r = luaconv_to_float(fieldNumber(L, lo, "r"));
    c->g = luaconv_to_float(fieldNumber(L, lo, "g"));
    c->b = luaconv_to_float(fieldNumber(L, lo, "b"));
    c->a = luaconv_to_float(fieldNumber(L, lo, "a"));
    return true;
}

bool keyByKeyBlendFunc(lua_State* L, int lo, cc::BlendFunc* f) {
    using namespace luaconv_table;
    if (!L || !f || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    f->src = luaconv_checked_uint32(fieldNumber(L, lo, "src"));
    f->dst = luaconv_checked_uint32(fieldNumber(L, lo, "dst"));
    return true;
}

void keyByKeyPushRect(lua_State* L, const cc::Rect& r) {
    using namespace luaconv_table;
    lua_createtable(L, 0, 4);
    setNumber(L, "x", r.origin.x);
    setNumber(L, "y", r.origin.y);
    setNumber(L, "width", r.size.width);
    setNumber(L, "height", r.size.height);
}

void keyByKeyPushColor4B(lua_State* L, const cc::Color4B& c) {
    using namespace luaconv_table;
    lua_createtable(L, 0, 4);
    setNumber(L, "r", c.r);
    setNumber(L, "g", c.g);
    setNumber(L, "b", c.b);
    setNumber(L, "a", c.a);
}

struct Launched {
    lua_State* L = nullptr;
    std::string error;

    Launched() {
        if (!cc::GLContext::createHeadless(64, 64)) {
            error = "no GL context";
            return;
        }
        cc::LuaEngine* engine = cc::LuaEngine::getInstance();
        cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        lua_register(L, "bare_clearColor", bare_clearColor);
        lua_settop(L, 0);
    }

    // Runs body in the shared loop, with gl and the bare function as locals.
    void loop(benchmark::State& state, const char* body) {
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        bench::lua_loop(state, L, "local gl, bare_clearColor = gl, bare_clearColor;", body);
    }

    // Calls read on the table built by code, batch times per iteration.
    template <class Read>
    void read(benchmark::State& state, const char* code, Read read) {
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (luaL_dostring(L, code)) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_settop(L, 0);
            return;
        }
        const int batch = 1000;
        for (auto _ : state)
            for (int k = 0; k < batch; ++k) benchmark::DoNotOptimize(read(L, 1));
        state.SetItemsProcessed(state.iterations() * batch);
        lua_settop(L, 0);
    }
};

Launched& launched() {
    static Launched state;
    return state;
}

// GL 1.1, four floats in.
void BM_Gl_ClearColor(benchmark::State& s) { launched().loop(s, "gl.clearColor(0, 0, 0, 1)"); }
void BM_Gl_ClearColor_Bare(benchmark::State& s) { launched().loop(s, "bare_clearColor(0, 0, 0, 1)"); }
// A loaded entry point, two unsigned numbers in.
void BM_Gl_BlendFuncSeparate(benchmark::State& s) { launched().loop(s, "gl.blendFuncSeparate(1, 0, 1, 0)"); }
// A loaded entry point, an int and a float in (location -1 is ignored by GL).
void BM_Gl_Uniform1f(benchmark::State& s) { launched().loop(s, "gl.uniform1f(-1, i)"); }
// A boolean out.
void BM_Gl_IsEnabled(benchmark::State& s) { launched().loop(s, "local e = gl.isEnabled(0x0BE2)"); }
// A number out, nothing in.
void BM_Gl_GetError(benchmark::State& s) { launched().loop(s, "local e = gl.getError()"); }

const char kRect[] = "return {x = 1, y = 2, width = 3, height = 4}";
const char kColor4B[] = "return {r = 1, g = 2, b = 3, a = 4}";
const char kColor4F[] = "return {r = 0.1, g = 0.2, b = 0.3, a = 0.4}";
const char kBlendFunc[] = "return {src = 1, dst = 771}";

void BM_Read_Rect(benchmark::State& s) {
    cc::Rect r;
    launched().read(s, kRect, [&](lua_State* L, int lo) { return luaconv_read_rect(L, lo, &r) && r.size.height > 0; });
}
void BM_Read_Rect_KeyByKey(benchmark::State& s) {
    cc::Rect r;
    launched().read(s, kRect, [&](lua_State* L, int lo) { return keyByKeyRect(L, lo, &r) && r.size.height > 0; });
}
void BM_Read_Color4B(benchmark::State& s) {
    cc::Color4B c;
    launched().read(s, kColor4B, [&](lua_State* L, int lo) { return luaconv_read_color4b(L, lo, &c) && c.a > 0; });
}
void BM_Read_Color4B_KeyByKey(benchmark::State& s) {
    cc::Color4B c;
    launched().read(s, kColor4B, [&](lua_State* L, int lo) { return keyByKeyColor4B(L, lo, &c) && c.a > 0; });
}
void BM_Read_Color4F(benchmark::State& s) {
    cc::Color4F c;
    launched().read(s, kColor4F, [&](lua_State* L, int lo) { return luaconv_read_color4f(L, lo, &c) && c.a > 0; });
}
void BM_Read_Color4F_KeyByKey(benchmark::State& s) {
    cc::Color4F c;
    launched().read(s, kColor4F, [&](lua_State* L, int lo) { return keyByKeyColor4F(L, lo, &c) && c.a > 0; });
}
void BM_Read_BlendFunc(benchmark::State& s) {
    cc::BlendFunc f;
    launched().read(s, kBlendFunc,
                    [&](lua_State* L, int lo) { return luaconv_read_blend_func(L, lo, &f) && f.dst > 0; });
}
void BM_Read_BlendFunc_KeyByKey(benchmark::State& s) {
    cc::BlendFunc f;
    launched().read(s, kBlendFunc, [&](lua_State* L, int lo) { return keyByKeyBlendFunc(L, lo, &f) && f.dst > 0; });
}

// Pushes batch tables per iteration; they are popped at once.
template <class Push>
void pushes(benchmark::State& state, Push push) {
    Launched& l = launched();
    if (!l.error.empty()) {
        state.SkipWithError(l.error.c_str());
        return;
    }
    const int batch = 1000;
    for (auto _ : state)
        for (int k = 0; k < batch; ++k) {
            push(l.L);
            lua_pop(l.L, 1);
        }
    state.SetItemsProcessed(state.iterations() * batch);
}

const cc::Rect kPushedRect(1, 2, 3, 4);
const cc::Color4B kPushedColor(1, 2, 3, 4);

void BM_Push_Rect(benchmark::State& s) {
    pushes(s, [](lua_State* L) { luaconv_push_rect(L, kPushedRect); });
}
void BM_Push_Rect_KeyByKey(benchmark::State& s) {
    pushes(s, [](lua_State* L) { keyByKeyPushRect(L, kPushedRect); });
}
void BM_Push_Color4B(benchmark::State& s) {
    pushes(s, [](lua_State* L) { luaconv_push_color4b(L, kPushedColor); });
}
void BM_Push_Color4B_KeyByKey(benchmark::State& s) {
    pushes(s, [](lua_State* L) { keyByKeyPushColor4B(L, kPushedColor); });
}

}  // namespace

BENCHMARK(BM_Gl_ClearColor);
BENCHMARK(BM_Gl_ClearColor_Bare);
BENCHMARK(BM_Gl_BlendFuncSeparate);
BENCHMARK(BM_Gl_Uniform1f);
BENCHMARK(BM_Gl_IsEnabled);
BENCHMARK(BM_Gl_GetError);
BENCHMARK(BM_Read_Rect);
BENCHMARK(BM_Read_Rect_KeyByKey);
BENCHMARK(BM_Read_Color4B);
BENCHMARK(BM_Read_Color4B_KeyByKey);
BENCHMARK(BM_Read_Color4F);
BENCHMARK(BM_Read_Color4F_KeyByKey);
BENCHMARK(BM_Read_BlendFunc);
BENCHMARK(BM_Read_BlendFunc_KeyByKey);
BENCHMARK(BM_Push_Rect);
BENCHMARK(BM_Push_Rect_KeyByKey);
BENCHMARK(BM_Push_Color4B);
BENCHMARK(BM_Push_Color4B_KeyByKey);

BENCHMARK_MAIN();
