// reloadData of a table view of 1e3, 1e6 and 1e9 cells, for cells of no
// size, of one size and of two sizes in turn, with a native data source and
// with Lua handlers in the launched state. The layout asks one batch of sizes
// whatever the count, so each kind costs the same at every count.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

#include "extension/ScrollView.h"

#include "script_runtime/LuaEngine.h"

#include "bindings/ui_extension/lua_cc_ui_extension.h"

namespace {

using cc::Size;
using cc::extension::TableView;
using cc::extension::TableViewCell;

// 0: 0 x 0, 1: 100 x 40, 2: heights 30 and 50 in turn.
Size sizeOfKind(int kind, ssize_t index) {
    // For example kind 2 gives index 3 a height of 50 and index 4 a height of 30.
    if (kind == 0) return Size(0, 0);
    if (kind == 1) return Size(100, 40);
    return Size(100, index % 2 ? 50.f : 30.f);
}

// kind and count are set before the table is created and read by the table each time it reloads.
class NativeSource : public cc::extension::TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t index) override { return sizeOfKind(kind, index); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        // Reuses a cell the table has queued and creates one only when none is left.
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    int kind = 0;
    ssize_t count = 0;
};

// range(0) is the kind of sizes and range(1) the number of cells, as set by counts().
void BM_ReloadData_Native(benchmark::State& state) {
    NativeSource source;
    source.kind = int(state.range(0));
    source.count = ssize_t(state.range(1));
    // The table is released before the function returns, while source is still in scope.
    TableView* table = TableView::create(&source, Size(100, 480));
    table->retain();
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    // Only reloadData is timed; the counter below is read after the last reload.
    for (auto _ : state) table->reloadData();
    state.counters["sizes_known"] = double(table->getCellSizesKnown());
    table->release();
}

// Held in a function-local static, so the engine and the extension classes are set up once per
// process.
struct Launched {
    lua_State* L;
    Launched() {
        cc::LuaEngine* engine = cc::LuaEngine::getInstance();
        cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        // The extension classes ("cc.TableView" and its handlers).
        lua_getglobal(L, "_G");
        // Called with _G on top of the stack; the settop then empties the stack.
        lua_cc_extension_module_open(L);
        lua_settop(L, 0);
    }
};

lua_State* launched() {
    static Launched state;
    return state.L;
}

void BM_ReloadData_Lua(benchmark::State& state) {
    lua_State* L = launched();
    // The chunk takes kind and count as its varargs; the size handler returns the height first and
    // the width second, so kind 1 gives 40 then 100.
    std::string code =
        "local kind, count = ...\n"
        "local view = cc.TableView:create({ width = 100, height = 480 })\n"
        "view:registerScriptHandler(function() return count end, 8)\n"
        "view:registerScriptHandler(function(t, i)\n"
        "  if kind == 0 then return 0, 0 elseif kind == 1 then return 40, 100 end\n"
        "  return (i % 2 == 1) and 50 or 30, 100\n"
        "end, 6)\n"
        "view:registerScriptHandler(function(t) return t:dequeueCell() or cc.TableViewCell:new() end, 7)\n"
        "view:setVerticalFillOrder(0)\n"
        "view:retain()\n"
        "bench_view = view\n"
        "return function() view:reloadData() end";
    // On failure the error message is on top of the stack; it is reported and then cleared.
    if (luaL_loadstring(L, code.c_str())) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        return;
    }
    lua_pushinteger(L, lua_Integer(state.range(0)));
    // Pushed as a number, which holds 1e9 exactly.
    lua_pushnumber(L, lua_Number(state.range(1)));
    if (lua_pcall(L, 2, 1, 0)) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        return;
    }
    // The returned function stays at this index for the whole loop; each pcall pops the copy
    // pushed for it.
    int fn = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, fn);
        if (lua_pcall(L, 0, 0, 0)) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    // Releases the view retained by the script and collects, so the next run starts without it.
    luaL_dostring(L, "bench_view:release(); bench_view = nil; collectgarbage()");
    lua_settop(L, 0);
}

// Three kinds by three counts, nine argument pairs for each benchmark.
void counts(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 3; ++kind)
        for (int64_t count : {int64_t(1000), int64_t(1000000), int64_t(1000000000)}) b->Args({kind, count});
    b->ArgNames({"kind", "cells"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ReloadData_Native)->Apply(counts);
BENCHMARK(BM_ReloadData_Lua)->Apply(counts);
BENCHMARK_MAIN();
