// 500 labels of one font and size, created, put in a running scene and drawn
// once, then removed. Reported: the creation time per label, the memory peak
// of the process while they live (resident set high-water mark, reset before
// each round) and that peak's rise over the resident set once the GL context
// and the director were up. Run one benchmark a process
// (--benchmark_filter) for peaks that no earlier benchmark's freed memory
// hides. Run headless from a Release build.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "renderer/GLContext.h"

using namespace cc;

namespace {

const int kLabels = 500;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

double statusMB(const char* field);

double g_baselineMB = 0.0;  // resident set before any label

bool setUp() {
    static bool ready = [] {
        if (!GLContext::createHeadless(960, 640)) return false;
        Director* director = Director::getInstance();
        director->setProjection(Director::Projection::_2D);
        director->runWithScene(Scene::create());
        director->drawScene();
        g_baselineMB = statusMB("VmRSS");
        return true;
    }();
    return ready;
}

// A field of /proc/self/status in MB ("VmHWM", "VmRSS").
double statusMB(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// Starts a new high-water mark at the current resident set.
void resetPeak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return;
    std::fputs("5", f);
    std::fclose(f);
}

void runLabels(benchmark::State& state, bool systemFont) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    Director* director = Director::getInstance();
    double createSeconds = 0.0, peak = 0.0;
    long rounds = 0;
    for (auto _ : state) {
        Scene* scene = Scene::create();
        if (director->getRunningScene()) director->replaceScene(scene);
        else director->runWithScene(scene);
        director->drawScene();
        PoolManager::getInstance()->getCurrentPool()->clear();
        resetPeak();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kLabels; ++i) {
            std::string text = "Score " + std::to_string(i * 37);
            Label* label = systemFont ? Label::createWithSystemFont(text, "Arial", 24)
                                      : Label::createWithTTF(text, kFont, 24);
            if (!label) {
                state.SkipWithError("the font cannot be read");
                return;
            }
            label->setPosition(float(20 + (i % 20) * 46), float(20 + (i / 20) * 24));
            scene->addChild(label);
        }
        createSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        director->drawScene();
        glFinish();
        peak = std::max(peak, statusMB("VmHWM"));
        scene->removeAllChildren();
        PoolManager::getInstance()->getCurrentPool()->clear();
        ++rounds;
    }
    if (rounds == 0) return;
    state.counters["ms_per_label"] = createSeconds * 1000.0 / double(rounds * kLabels);
    state.counters["peak_MB"] = peak;
    state.counters["peak_rise_MB"] = peak - g_baselineMB;
}

void BM_TTFLabels500(benchmark::State& state) { runLabels(state, false); }
void BM_SystemFontLabels500(benchmark::State& state) { runLabels(state, true); }

}  // namespace

BENCHMARK(BM_TTFLabels500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SystemFontLabels500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
