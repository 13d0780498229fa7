// Launch to the first line of the entry script, against a bare Lua state that
// runs the same script; script decryption against a plain copy.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xxtea.h"

#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "platform/KVRResEncrypt.h"

#include "script_runtime/LuaEngine.h"

#include "app/Registrations.h"

namespace {

const char kEntry[] = "first_line = true\n";

// Runs the benchmarks in a folder that holds only the entry script.
struct Folder {
    Folder() {
        char tmpl[] = "/tmp/bench_launch_XXXXXX";
        dir = mkdtemp(tmpl);
        if (chdir(dir.c_str()) != 0) abort();
        FILE* f = fopen("mainEntry.lua", "wb");
        fwrite(kEntry, 1, sizeof kEntry - 1, f);
        fclose(f);
    }
    std::string dir;
};
Folder& folder() {
    static Folder f;
    return f;
}

// One launch: the engine, the stack with its registrations, every module and
// the entry script. The engine of the previous launch is gone first; its Lua
// state stays in the autorelease pool until the pool is drained.
void launch(benchmark::State& state) {
    state.PauseTiming();
    cc::LuaEngine::destroyInstanceForTests();
    state.ResumeTiming();
    cc::LuaEngine* engine = cc::LuaEngine::getInstance();
    cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
    KVRResEncrypt::getInstance()->setXXTeaKeyAndSign("0123456789a", 11, "resource", 8);
    engine->getLuaStack()->setXXTeaKeyAndSign("0123456789a", 11, "XXTEA", 5);
    lua_cc_open_all_modules(engine->getLuaStack()->getLuaState());
    engine->executeScriptFile("mainEntry.luac");
    lua_State* L = engine->getLuaStack()->getLuaState();
    lua_getglobal(L, "first_line");
    if (!lua_toboolean(L, -1)) state.SkipWithError("the entry script did not run");
    lua_pop(L, 1);
}

void drain_pool() { cc::PoolManager::getInstance()->getCurrentPool()->clear(); }

// As in a new process: every launch gets memory the process has not used
// before, since no earlier state is closed during the run (so the run is
// kept short), and the memory goes back to the system after the run.
void BM_Launch(benchmark::State& state) {
    folder();
    for (auto _ : state) launch(state);
    cc::LuaEngine::destroyInstanceForTests();
    drain_pool();
    malloc_trim(0);
}
// Registered first, one iteration: the first launch of the process, with the
// first registration's one-time work (run it alone for that figure).
BENCHMARK(BM_Launch)->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(BM_Launch)->Unit(benchmark::kMicrosecond)->Iterations(40);

// The earlier state is closed before each launch, which then reuses its memory.
void BM_LaunchWarmHeap(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        state.PauseTiming();
        cc::LuaEngine::destroyInstanceForTests();
        drain_pool();
        state.ResumeTiming();
        launch(state);
    }
    cc::LuaEngine::destroyInstanceForTests();
    drain_pool();
}
BENCHMARK(BM_LaunchWarmHeap)->Unit(benchmark::kMicrosecond);

void BM_BareLuaState(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        if (luaL_dofile(L, "mainEntry.lua") != 0) state.SkipWithError("the script did not run");
        lua_close(L);
    }
}
BENCHMARK(BM_BareLuaState)->Unit(benchmark::kMicrosecond);

std::vector<unsigned char>& cipher_mib() {
    static std::vector<unsigned char> cipher = [] {
        std::string plain(1 << 20, '\0');
        for (size_t i = 0; i < plain.size(); ++i) plain[i] = char("local x = 1\n"[i % 12]);
        unsigned int n = 0;
        unsigned char* c = xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), unsigned(plain.size()),
                                         reinterpret_cast<const unsigned char*>("0123456789a"), 11, &n);
        std::vector<unsigned char> v(c, c + n);
        free(c);
        return v;
    }();
    return cipher;
}

void BM_Decrypt1MiB(benchmark::State& state) {
    auto& cipher = cipher_mib();
    for (auto _ : state) {
        unsigned int n = 0;
        unsigned char* plain = xxtea_decrypt(cipher.data(), unsigned(cipher.size()),
                                             reinterpret_cast<const unsigned char*>("0123456789a"), 11, &n);
        benchmark::DoNotOptimize(plain);
        free(plain);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(cipher.size()));
}
BENCHMARK(BM_Decrypt1MiB)->Unit(benchmark::kMicrosecond);

void BM_Copy1MiB(benchmark::State& state) {
    auto& cipher = cipher_mib();
    for (auto _ : state) {
        auto* copy = static_cast<unsigned char*>(malloc(cipher.size() + 1));
        memcpy(copy, cipher.data(), cipher.size());
        copy[cipher.size()] = 0;
        benchmark::DoNotOptimize(copy);
        free(copy);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(cipher.size()));
}
BENCHMARK(BM_Copy1MiB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
