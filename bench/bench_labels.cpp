// 500 labels of one font and size, created, put in a running scene and drawn
// once, then removed. Reported: the creation time per label, the memory peak
// of the process while they live (resident set high-water mark, reset before
// each round) and that peak's rise over the resident set once the GL context
// and the director were up. Run one benchmark a process
// (--benchmark_filter) for peaks that no earlier benchmark's freed memory
// hides. Run headless from a Release build. The bitmap-font case uses a font
// file and page image it writes itself (monospaced glyphs for the characters
// of the text).
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "text/Label.h"

using namespace cc;

namespace {

const int kLabels = 500;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

double statusMB(const char* field);

double g_baselineMB = 0.0;  // resident set before any label
std::string g_bmfont;       // the bitmap font's file, once written

// A bitmap font of "Score " and the digits: 12 x 20 pixel glyphs in rows of a
// 256 x 64 page, with a few kerning pairs, as a font tool writes them.
bool writeBitmapFont() {
    const std::string dir = "/tmp/bench-labels-bmfont";
    std::string mkdir = "mkdir -p " + dir;
    if (std::system(mkdir.c_str()) != 0) return false;
    std::vector<unsigned char> rgba(256 * 64 * 4, 255);
    Image* page = new Image();
    bool saved = page->initWithRGBAData(rgba.data(), 256, 64) && page->saveToFile(dir + "/font.png", false);
    page->release();
    if (!saved) return false;
    std::string fnt =
        "info face=\"bench\" size=20\ncommon lineHeight=24 base=20 scaleW=256 scaleH=64 pages=1\n"
        "page id=0 file=\"font.png\"\n";
    const std::string chars = "Score 0123456789";
    for (size_t i = 0; i < chars.size(); ++i)
        fnt += "char id=" + std::to_string(int(chars[i])) + " x=" + std::to_string(int(i % 16) * 14) +
               " y=" + std::to_string(int(i / 16) * 22) + " width=12 height=20 xoffset=0 yoffset=2 xadvance=13\n";
    fnt += "kerning first=83 second=99 amount=-1\nkerning first=111 second=114 amount=-1\n";
    FILE* f = std::fopen((dir + "/font.fnt").c_str(), "w");
    if (!f) return false;
    std::fputs(fnt.c_str(), f);
    std::fclose(f);
    g_bmfont = dir + "/font.fnt";
    return true;
}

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

enum class Kind { TTF, SYSTEM, BMFONT };

void runLabels(benchmark::State& state, Kind kind) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    if (kind == Kind::BMFONT && g_bmfont.empty() && !writeBitmapFont()) {
        state.SkipWithError("the bitmap font cannot be written");
        return;
    }
    Director* director = Director::getInstance();
    double createSeconds = 0.0, peak = 0.0;
    long rounds = 0;
    for (auto _ : state) {
        Scene* scene = Scene::create();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->drawScene();
        PoolManager::getInstance()->getCurrentPool()->clear();
        resetPeak();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kLabels; ++i) {
            std::string text = "Score " + std::to_string(i * 37);
            Label* label = kind == Kind::SYSTEM   ? Label::createWithSystemFont(text, "Arial", 24)
                           : kind == Kind::BMFONT ? Label::createWithBMFont(g_bmfont, text)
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

void BM_TTFLabels500(benchmark::State& state) { runLabels(state, Kind::TTF); }
void BM_SystemFontLabels500(benchmark::State& state) { runLabels(state, Kind::SYSTEM); }
void BM_BMFontLabels500(benchmark::State& state) { runLabels(state, Kind::BMFONT); }

}  // namespace

BENCHMARK(BM_TTFLabels500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SystemFontLabels500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BMFontLabels500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
