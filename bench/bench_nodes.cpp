// The cost per child of removeAllChildren (with and without cleanup) at
// 2,000, 20,000 and 100,000 children of a running parent, and of adding
// them (untimed set-up for the removal). A linear removal costs the same per
// child at every size. And the sort that starts a visit, over 1,000 and
// 16,000 children that did not change since the last sort.
#include <benchmark/benchmark.h>

#include <vector>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"

namespace {

// A running parent with n children.
cc::Node* filled(int n, std::vector<cc::Node*>& kids) {
    cc::Node* parent = cc::Node::create();
    parent->retain();
    kids.clear();
    for (int i = 0; i < n; ++i) {
        cc::Node* c = cc::Node::create();
        kids.push_back(c);
        parent->addChild(c, 0, i);
    }
    parent->onEnter();
    return parent;
}

void removeAll(benchmark::State& state, bool cleanup) {
    int n = int(state.range(0));
    std::vector<cc::Node*> kids;
    for (auto _ : state) {
        state.PauseTiming();
        cc::Node* parent = filled(n, kids);
        state.ResumeTiming();
        parent->removeAllChildrenWithCleanup(cleanup);
        state.PauseTiming();
        parent->onExit();
        parent->release();
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["s_per_child"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RemoveAllChildren(benchmark::State& state) { removeAll(state, true); }
void BM_RemoveAllChildrenNoCleanup(benchmark::State& state) { removeAll(state, false); }

void BM_AddChildren(benchmark::State& state) {
    int n = int(state.range(0));
    std::vector<cc::Node*> kids;
    for (auto _ : state) {
        cc::Node* parent = filled(n, kids);
        state.PauseTiming();
        parent->onExit();
        parent->removeAllChildren();
        parent->release();
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["s_per_child"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The sort a visit starts with, over children that did not change since the
// last one (a still scene).
void BM_SortStillChildren(benchmark::State& state) {
    cc::Node* parent = cc::Node::create();
    parent->retain();
    for (int i = 0; i < state.range(0); ++i) parent->addChild(cc::Node::create(), i % 7);
    parent->sortAllChildren();
    for (auto _ : state) parent->sortAllChildren();
    parent->release();
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
}

BENCHMARK(BM_SortStillChildren)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddChildren)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveAllChildren)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveAllChildrenNoCleanup)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
