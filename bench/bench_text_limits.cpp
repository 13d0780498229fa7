// What text a script controls costs a label, each against the ordinary case
// beside it. Fallback: a system-font label of 60,000 distinct characters that
// no installed font has (plane 15's private use), created, against the same
// label of one such character repeated (ms per label made, each round on an
// atlas of its own). Outline: a 24 px DejaVu Sans label of the 95 printable
// ASCII characters with an outline of 4 and of 1e9, created, put in a running
// scene and drawn once (ms for that first frame; each round a new atlas, so
// every glyph's outline is stroked again). Large outline: the same first frame
// of a 300 px label of ten distinct letters with an outline of 4 and of 1e9.
// Stroke: a 26-letter text texture at 40 pt (Texture2D::initWithString with a
// font definition) with a stroke of 2 and of 1e9. Effects held to a frame's
// work: the first frame of ten 40 pt letters with a shadow blur of 4 and of
// 1e9, for each kind of label (TrueType and system-font cc.Label, LabelTTF,
// ui::Text); of ten 300 px letters plain and with a glow; of two 1000 px
// letters with an outline of 1 and of 24. The large cases also give the CPU
// time (cpu_ms). Beside the plain label, each round drawing both: a 200 px
// title with its glow (29 px), 120 px letters with a shadow blur of 30, and
// 2,000 distinct 24 px ideographs with a glow, an outline of 4 and of 24 and
// a blur of 130 (CPU ms of each first frame, their ratio, and the effect
// images' work in pixel operations for each pixel of the glyphs' own
// images). Later draws beside the plain label: a 4,096 px label of 17
// distinct letters with a glow, its text set anew before each of 7 draws
// (CPU ms of all 7, their ratio, the work, and the process's peak resident
// memory, so run it alone: --benchmark_filter=HugeGlow). Run headless from
// a Release build.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "deprecated/DeprecatedLabels.h"
#include "director/Director.h"
#include "renderer/GLContext.h"
#include "renderer/Texture2D.h"
#include "text/FontAtlas.h"
#include "text/Label.h"
#include "ui/Text.h"

using namespace cc;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int kCharacters = 60000;

bool setUp() {
    static bool ready = [] {
        if (!GLContext::createHeadless(960, 640)) return false;
        Director* director = Director::getInstance();
        director->setProjection(Director::Projection::_2D);
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        // A label drawn once first: the frames measured compile no shader.
        Label* warm = Label::createWithTTF("warm", kFont, 12);
        if (!warm) return false;
        scene->addChild(warm);
        director->drawScene();
        glFinish();
        scene->removeAllChildren();
        return true;
    }();
    return ready;
}

std::string utf8(char32_t c) {
    std::string s;
    s += char(0xF0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3F));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
    return s;
}

void runFallback(benchmark::State& state, bool distinct) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    std::string text;
    for (int i = 0; i < kCharacters; ++i) text += utf8(char32_t(0xF0000 + (distinct ? i : 0)));
    double seconds = 0.0;
    long rounds = 0;
    for (auto _ : state) {
        // A size of its own each round: an atlas that has looked up none of the characters.
        const float size = 20.f + float(rounds);
        auto start = std::chrono::steady_clock::now();
        Label* label = Label::createWithSystemFont(text, "DejaVu Sans", size);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!label) {
            state.SkipWithError("the font cannot be read");
            return;
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        ++rounds;
    }
    if (rounds > 0) state.counters["ms_per_label"] = seconds * 1000.0 / double(rounds);
}

// The first frame of a node made afresh each round (a new atlas, so every
// glyph and effect image is made again): its wall and CPU time.
void runFirstDraw(benchmark::State& state, const std::function<Node*()>& make) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    Director* director = Director::getInstance();
    double seconds = 0.0, cpu = 0.0;
    long rounds = 0;
    for (auto _ : state) {
        Scene* scene = Scene::create();
        director->replaceScene(scene);
        director->drawScene();
        PoolManager::getInstance()->getCurrentPool()->clear();
        auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        Node* node = make();
        if (!node) {
            state.SkipWithError("the font cannot be read");
            return;
        }
        node->setPosition(480.f, 320.f);
        scene->addChild(node);
        director->drawScene();
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        scene->removeAllChildren();
        PoolManager::getInstance()->getCurrentPool()->clear();
        ++rounds;
    }
    if (rounds > 0) {
        state.counters["ms_first_frame"] = seconds * 1000.0 / double(rounds);
        state.counters["cpu_ms"] = cpu * 1000.0 / double(rounds);
    }
}

const char* const kLetters = "ABCDEFGHIJ";

// Ten 40 pt letters with a red shadow of the blur; the kind is the
// benchmark's argument: 0 TrueType, 1 system font, 2 LabelTTF, 3 ui::Text.
void runShadow(benchmark::State& state, int blur) {
    const long kind = state.range(0);
    const char* const names[] = {"TrueType", "system font", "LabelTTF", "ui::Text"};
    state.SetLabel(names[kind & 3]);
    runFirstDraw(state, [&]() -> Node* {
        const Color4B red(255, 0, 0, 255);
        if (kind == 2) {
            LabelTTF* label = LabelTTF::create(kLetters, "DejaVu Sans", 40.f);
            if (label) label->enableShadow(Size(4, -4), 1.f, float(blur));
            return label;
        }
        if (kind == 3) {
            ui::Text* text = ui::Text::create(kLetters, "DejaVu Sans", 40);
            if (text) text->enableShadow(red, Size(4, -4), blur);
            return text;
        }
        Label* label = kind == 0 ? Label::createWithTTF(kLetters, kFont, 40.f)
                                 : Label::createWithSystemFont(kLetters, "DejaVu Sans", 40.f);
        if (label) label->enableShadow(red, Size(4, -4), blur);
        return label;
    });
}

void runGlow(benchmark::State& state, bool glow) {
    runFirstDraw(state, [&]() -> Node* {
        Label* label = Label::createWithSystemFont(kLetters, "DejaVu Sans", 300.f);
        if (label && glow) label->enableGlow(Color4B(0, 255, 0, 255));
        return label;
    });
}

void runOutline(benchmark::State& state, int outline, float fontSize, const std::string& text) {
    runFirstDraw(state, [&]() -> Node* {
        Label* label = Label::createWithTTF(text, kFont, fontSize);
        if (label) label->enableOutline(Color4B::RED, outline);
        return label;
    });
}

std::string printable() {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c) text += c;
    return text;
}

void runStroke(benchmark::State& state, float stroke) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    FontDefinition def;
    def._fontName = "DejaVu Sans";
    def._fontSize = 40;
    def._stroke._strokeEnabled = true;
    def._stroke._strokeSize = stroke;
    double cpu = 0.0;
    long rounds = 0;
    for (auto _ : state) {
        auto* texture = new Texture2D();
        const std::clock_t cpuStart = std::clock();
        const bool made = texture->initWithString("abcdefghijklmnopqrstuvwxyz", def);
        cpu += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        texture->release();
        if (!made) {
            state.SkipWithError("the text texture was refused");
            return;
        }
        ++rounds;
    }
    if (rounds > 0) state.counters["cpu_ms"] = cpu * 1000.0 / double(rounds);
}

// Each round draws the plain label and then the same label with the effect,
// each on an atlas of its own: its first frame, or with `frames` above 0 that
// many frames with its text set anew before each (the letters turned by
// three). Gives the CPU time of both, their ratio and the effect images' work
// for each glyph pixel; with frames, the peak resident memory of the process.
void runBeside(benchmark::State& state, const std::function<Label*()>& make, const std::function<void(Label*)>& effect,
               int frames = 0) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    Director* director = Director::getInstance();
    double cpu[2] = {0.0, 0.0};
    long long glyphPixels = 0, effectOps = 0;
    long rounds = 0;
    for (auto _ : state) {
        for (int withEffect = 0; withEffect < 2; ++withEffect) {
            const FontAtlas::Work before = FontAtlas::getWork();
            Scene* scene = Scene::create();
            director->replaceScene(scene);
            director->drawScene();
            PoolManager::getInstance()->getCurrentPool()->clear();
            const std::clock_t cpuStart = std::clock();
            Label* label = make();
            if (!label) {
                state.SkipWithError("the font cannot be read");
                return;
            }
            if (withEffect) effect(label);
            label->setPosition(480.f, 320.f);
            scene->addChild(label);
            if (frames == 0) director->drawScene();
            std::string text = label->getString();
            for (int frame = 0; frame < frames; ++frame) {
                std::rotate(text.begin(), text.begin() + 3, text.end());
                label->setString(text);
                director->drawScene();
            }
            glFinish();
            cpu[withEffect] += double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            if (withEffect) {
                glyphPixels += FontAtlas::getWork().glyphPixels - before.glyphPixels;
                effectOps += FontAtlas::getWork().effectOps - before.effectOps;
            }
            scene->removeAllChildren();
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
        ++rounds;
    }
    if (rounds > 0) {
        state.counters["plain_cpu_ms"] = cpu[0] * 1000.0 / double(rounds);
        state.counters["effect_cpu_ms"] = cpu[1] * 1000.0 / double(rounds);
        state.counters["ratio"] = cpu[0] > 0.0 ? cpu[1] / cpu[0] : 0.0;
        state.counters["ops_per_glyph_px"] = glyphPixels > 0 ? double(effectOps) / double(glyphPixels) : 0.0;
        if (frames > 0) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
        }
    }
}

// Distinct CJK ideographs from U+4E00, in the WenQuanYi font.
const char* const kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
std::string ideographs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const char32_t c = char32_t(0x4E00 + i);
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
    return text;
}

Label* title(float size) { return Label::createWithTTF(kLetters, kFont, size); }
Label* manyIdeographs() { return Label::createWithTTF(ideographs(2000), kCjkFont, 24.f); }
void glow(Label* label) { label->enableGlow(Color4B(0, 255, 0, 255)); }
void outline4(Label* label) { label->enableOutline(Color4B::RED, 4); }
void outline24(Label* label) { label->enableOutline(Color4B::RED, 24); }
void blur(Label* label, int radius) { label->enableShadow(Color4B::RED, Size(4, -4), radius); }

void BM_FallbackRepeatedMissing(benchmark::State& state) { runFallback(state, false); }
void BM_FallbackDistinctMissing(benchmark::State& state) { runFallback(state, true); }
void BM_Outline4(benchmark::State& state) { runOutline(state, 4, 24.f, printable()); }
void BM_Outline1e9(benchmark::State& state) { runOutline(state, 1000000000, 24.f, printable()); }
void BM_LargeOutline4(benchmark::State& state) { runOutline(state, 4, 300.f, "ABCDEFGHIJ"); }
void BM_LargeOutline1e9(benchmark::State& state) { runOutline(state, 1000000000, 300.f, "ABCDEFGHIJ"); }
void BM_HugeOutline1(benchmark::State& state) { runOutline(state, 1, 1000.f, "AB"); }
void BM_HugeOutline24(benchmark::State& state) { runOutline(state, 24, 1000.f, "AB"); }
void BM_ShadowBlur4(benchmark::State& state) { runShadow(state, 4); }
void BM_ShadowBlur1e9(benchmark::State& state) { runShadow(state, 1000000000); }
void BM_LargePlain(benchmark::State& state) { runGlow(state, false); }
void BM_LargeGlow(benchmark::State& state) { runGlow(state, true); }
void BM_Stroke2(benchmark::State& state) { runStroke(state, 2.f); }
void BM_Stroke1e9(benchmark::State& state) { runStroke(state, 1e9f); }
void BM_TitleGlow200(benchmark::State& state) {
    runBeside(
        state, [] { return title(200.f); }, glow);
}
void BM_TitleBlur30At120(benchmark::State& state) {
    runBeside(
        state, [] { return title(120.f); }, [](Label* l) { blur(l, 30); });
}
void BM_IdeographsGlow(benchmark::State& state) { runBeside(state, manyIdeographs, glow); }
void BM_IdeographsOutline4(benchmark::State& state) { runBeside(state, manyIdeographs, outline4); }
void BM_IdeographsOutline24(benchmark::State& state) { runBeside(state, manyIdeographs, outline24); }
void BM_IdeographsBlur130(benchmark::State& state) {
    runBeside(state, manyIdeographs, [](Label* l) { blur(l, 130); });
}
void BM_HugeGlowLaterDraws(benchmark::State& state) {
    runBeside(
        state, [] { return Label::createWithTTF("ABCDEFGHIJKLMNOPQ", kFont, 4096.f); }, glow, 7);
}

}  // namespace

BENCHMARK(BM_FallbackRepeatedMissing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FallbackDistinctMissing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Outline4)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Outline1e9)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LargeOutline4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeOutline1e9)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HugeOutline1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HugeOutline24)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShadowBlur4)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ShadowBlur1e9)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LargePlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargeGlow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Stroke2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Stroke1e9)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TitleGlow200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TitleBlur30At120)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IdeographsGlow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdeographsOutline4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdeographsOutline24)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdeographsBlur130)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HugeGlowLaterDraws)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
