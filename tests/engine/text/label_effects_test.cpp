// What a label's effects cost to draw: a script sets a shadow's blur, an
// outline or a font size without bound, and the first draw of such a label
// (each glyph's effect image made then) stays within a few times the cost of
// the same label with an ordinary effect, is still drawn, and says once that
// the effect was held. A title's glow and blur are drawn as asked; a label of
// many glyphs spends on its effects at most a fixed multiple of its glyphs.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/RenderTexture.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "deprecated/DeprecatedLabels.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "text/FontAtlas.h"
#include "text/Label.h"
#include "ui/Text.h"

using namespace cc;

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLetters = "ABCDEFGHIJ";

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The four kinds of label a script makes; all but the bitmap ones draw
// effects from the glyphs' own images.
enum class Kind { TTF, SYSTEM, LABEL_TTF, UI_TEXT };
const Kind kKinds[] = {Kind::TTF, Kind::SYSTEM, Kind::LABEL_TTF, Kind::UI_TEXT};

std::string nameOf(Kind kind) {
    switch (kind) {
        case Kind::TTF: return "cc.Label (TrueType)";
        case Kind::SYSTEM: return "cc.Label (system font)";
        case Kind::LABEL_TTF: return "cc.LabelTTF";
        case Kind::UI_TEXT: return "ccui.Text";
    }
    return "";
}

// A label of the kind with a shadow of the blur (red, offset 4, -4) or,
// when glow is set, a green glow.
Node* makeLabel(Kind kind, float size, int blur, bool glow) {
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255);
    switch (kind) {
        case Kind::TTF:
        case Kind::SYSTEM: {
            Label* label = kind == Kind::TTF ? Label::createWithTTF(kLetters, kFontFile, size)
                                             : Label::createWithSystemFont(kLetters, "DejaVu Sans", size);
            if (!label) return nullptr;
            if (glow) {
                label->enableGlow(green);
            } else {
                label->enableShadow(red, Size(4, -4), blur);
            }
            return label;
        }
        case Kind::LABEL_TTF: {
            LabelTTF* label = LabelTTF::create(kLetters, "DejaVu Sans", size);
            if (label) label->enableShadow(Size(4, -4), 1.f, float(blur));
            return label;
        }
        case Kind::UI_TEXT: {
            ui::Text* text = ui::Text::create(kLetters, "DejaVu Sans", int(size));
            if (!text) return nullptr;
            if (glow) {
                text->enableGlow(green);
            } else {
                text->enableShadow(red, Size(4, -4), blur);
            }
            return text;
        }
    }
    return nullptr;
}

// What one first draw gave: the thread's CPU time from making the label to
// the end of its draw, the log lines of it, the pixels that passed a test
// and their bounds (rows from the top), and the images the atlases made.
struct FirstDraw {
    double seconds = 0.0;
    std::vector<std::string> lines;
    int marked = 0;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    FontAtlas::Work work;  // made during the draw
};

FirstDraw firstDraw(const std::function<Node*()>& make, const std::function<bool(const unsigned char*)>& mark,
                    int width = 480, int height = 160, float x = 20.f) {
    FirstDraw out;
    // Nothing of an earlier label is kept: its atlas and effect images went with it.
    PoolManager::getInstance()->getCurrentPool()->clear();
    RenderTexture* rt = RenderTexture::create(width, height);
    EXPECT_NE(rt, nullptr);
    if (!rt) return out;
    LogSink::getInstance()->clear();
    const double start = threadSeconds();
    Node* node = make();
    EXPECT_NE(node, nullptr);
    if (!node) return out;
    node->setAnchorPoint(Vec2(0.f, 0.5f));
    node->setPosition(x, float(height / 2));
    const FontAtlas::Work before = FontAtlas::getWork();
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
    node->visit();
    rt->end();
    glFinish();
    out.seconds = threadSeconds() - start;
    out.work.glyphPixels = FontAtlas::getWork().glyphPixels - before.glyphPixels;
    out.work.effectOps = FontAtlas::getWork().effectOps - before.effectOps;
    out.lines = LogSink::getInstance()->lines();
    Image* image = rt->newImage(true);
    EXPECT_NE(image, nullptr);
    if (image) {
        const unsigned char* p = image->getData();
        for (ssize_t i = 0; i + 4 <= image->getDataLen(); i += 4) {
            if (!mark(p + i)) continue;
            ++out.marked;
            const int x = int((i / 4) % image->getWidth()), y = int((i / 4) / image->getWidth());
            out.left = std::min(out.left, x);
            out.right = std::max(out.right, x);
            out.top = std::min(out.top, y);
            out.bottom = std::max(out.bottom, y);
        }
        image->release();
    }
    return out;
}

bool reddish(const unsigned char* p) { return p[0] > 16 && p[1] < p[0] / 2 && p[2] < p[0] / 2; }
bool whitish(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool greenish(const unsigned char* p) { return p[1] > 16 && p[0] < p[1] / 2 && p[2] < p[1] / 2; }
bool inked(const unsigned char* p) { return p[0] > 0 || p[1] > 0 || p[2] > 0 || p[3] > 0; }
bool halfCovered(const unsigned char* p) { return p[3] >= 128; }

// The first line, or nothing: what a failed expectation shows.
std::string firstOf(const std::vector<std::string>& lines) { return lines.empty() ? std::string() : lines.front(); }

size_t countContaining(const std::vector<std::string>& lines, const std::string& part) {
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// The most an effect held to its bound may cost: 25 times the ordinary
// label's first draw, or three seconds of this thread's time, whichever is
// more. The effects' own code runs instrumented in the sanitizer build, where
// a glow held to its budget takes about a second of a loaded core and the
// font library's glyphs (not instrumented) almost nothing; an effect drawn
// beyond its budget takes tens of seconds.
double allowedFor(double ordinary) { return std::max(3.0, 25.0 * ordinary); }

// The most one draw of a label spends on its effect images (its shadow's
// blur, its outline or glow, together), in the atlas's pixel operations: 32
// for each pixel of its distinct glyphs' own images, 16 Ki for each of those
// glyphs and 8 Mi more (as docs/engine.md gives it).
long long budgetFor(long long glyphPixels, long long glyphs) {
    return 32 * glyphPixels + 16 * 1024 * glyphs + 8 * 1024 * 1024;
}

// Distinct CJK ideographs, every step-th from U+4E00, in UTF-8.
std::string ideographs(int count, int step) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const char32_t c = char32_t(0x4E00 + step * i);
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
    return text;
}
const char* const kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class LabelEffects : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(64, 64));
        // The shaders and the font file opened once, outside every measure.
        for (Kind kind : kKinds) firstDraw([&] { return makeLabel(kind, 40.f, 4, false); }, reddish);
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// A shadow blur of 1e9 on ten 40 pt letters: drawn blurred as far as the
// label's budget affords, at most 25 times the cost of blur 4, with one line
// for the label.
TEST_F(LabelEffects, AShadowBlurIsHeldToWhatAFrameAffords) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(nameOf(kind));
        const FirstDraw ordinary = firstDraw([&] { return makeLabel(kind, 40.f, 4, false); }, whitish);
        const FirstDraw held = firstDraw([&] { return makeLabel(kind, 40.f, 1000000000, false); }, whitish);
        EXPECT_LE(held.seconds, allowedFor(ordinary.seconds)) << "blur 4 took " << ordinary.seconds << " s";
        EXPECT_TRUE(ordinary.lines.empty()) << firstOf(ordinary.lines);
        // cc.LabelTTF holds its blur to 1024 itself.
        EXPECT_EQ(countContaining(held.lines, "shadow blur of"), 1u);
        EXPECT_EQ(countContaining(held.lines,
                                  kind == Kind::LABEL_TTF ? "of 1024 px is drawn as" : "of 1000000000 px is drawn as"),
                  1u);
        // Still drawn: the text over its shadow.
        EXPECT_GT(ordinary.marked, 1000);
        EXPECT_NEAR(held.marked, ordinary.marked, ordinary.marked / 10);
    }
}

// A glow's halo grows with the font (an eighth of its line height): on a
// 300 px label it is drawn as asked, 44 px, without a line; its first draw
// costs at most 25 times the same label without it (or three seconds) and
// spends within the label's budget.
TEST_F(LabelEffects, AGlowOnALargeLabelIsDrawnAsAskedWithinItsBudget) {
    for (Kind kind : {Kind::TTF, Kind::SYSTEM, Kind::UI_TEXT}) {
        SCOPED_TRACE(nameOf(kind));
        const FirstDraw plain = firstDraw([&] { return makeLabel(kind, 300.f, 0, false); }, greenish);
        const FirstDraw glowing = firstDraw([&] { return makeLabel(kind, 300.f, 0, true); }, greenish);
        EXPECT_LE(glowing.seconds, allowedFor(plain.seconds)) << "the plain label took " << plain.seconds << " s";
        EXPECT_EQ(countContaining(glowing.lines, "a glow (an eighth of the line height) of"), 0u)
            << firstOf(glowing.lines);
        EXPECT_GT(glowing.work.effectOps, 0);
        EXPECT_LE(glowing.work.effectOps, budgetFor(glowing.work.glyphPixels, 10));
        EXPECT_EQ(plain.marked, 0);
        EXPECT_GT(glowing.marked, 500);
    }
}

// A title's glow (29 px on 200 px DejaVu Sans letters, an eighth of the line
// height) and a wide shadow blur (30 px on 120 px letters) reach as far as
// asked beyond the letters' ink, read back, with no line.
TEST_F(LabelEffects, ATitlesGlowAndBlurReachAsFarAsAsked) {
    struct Case {
        const char* name;
        float size;
        bool glow;
        int reach;  // asked
    };
    const Case cases[] = {{"glow of a 200 px title", 200.f, true, 29}, {"blur 30 of 120 px letters", 120.f, false, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&](bool effect) {
            return [&c, effect]() -> Node* {
                Label* label = Label::createWithTTF("GLOW", kFontFile, c.size);
                if (!label || !effect) return label;
                // The effect alone, without the text over it.
                label->setTextColor(Color4B(0, 0, 0, 0));
                if (c.glow) {
                    label->enableGlow(Color4B(0, 255, 0, 255));
                } else {
                    label->enableShadow(Color4B(255, 0, 0, 255), Size(0, 0), 30);
                }
                return label;
            };
        };
        const FirstDraw text = firstDraw(make(false), halfCovered, 800, 400, 80.f);
        const FirstDraw effect = firstDraw(make(true), inked, 800, 400, 80.f);
        ASSERT_GT(text.marked, 1000);
        EXPECT_TRUE(effect.lines.empty()) << firstOf(effect.lines);
        // The effect reaches the asked distance beyond the half-covered
        // edge of the ink on every side, less its last faint pixel or two.
        for (int reach :
             {text.left - effect.left, effect.right - text.right, text.top - effect.top, effect.bottom - text.bottom}) {
            EXPECT_GE(reach, c.reach - 2);
            EXPECT_LE(reach, c.reach + 1);
        }
    }
}

// A label of many distinct glyphs spends on its effects a bounded multiple
// of what its glyphs cost, however many they are: 24 px ideographs with a
// glow, an outline and a shadow blur of 130 px. The glow and the outline are
// drawn as asked; the blur is drawn smaller for all the glyphs, with one line,
// and the atlas's pages hold a bounded multiple of the plain label's.
TEST_F(LabelEffects, ALabelOfManyGlyphsSpendsABoundedMultipleOfItsGlyphs) {
    const std::string text = ideographs(200, 7);
    enum class Effect { NONE, GLOW, OUTLINE, BLUR };
    int plainPages = 0;
    for (Effect effect : {Effect::NONE, Effect::GLOW, Effect::OUTLINE, Effect::BLUR}) {
        SCOPED_TRACE(int(effect));
        Label* made = nullptr;
        const FirstDraw drawn = firstDraw(
            [&]() -> Node* {
                Label* label = Label::createWithTTF(text, kCjkFont, 24.f);
                if (!label) return nullptr;
                label->setMaxLineWidth(440);
                if (effect == Effect::GLOW) label->enableGlow(Color4B(0, 255, 0, 255));
                if (effect == Effect::OUTLINE) label->enableOutline(Color4B(255, 0, 0, 255), 4);
                if (effect == Effect::BLUR) label->enableShadow(Color4B(255, 0, 0, 255), Size(2, -2), 130);
                made = label;
                return label;
            },
            inked);
        ASSERT_GT(drawn.work.glyphPixels, 200 * 200) << "every glyph was rendered";
        EXPECT_LE(drawn.work.effectOps, budgetFor(drawn.work.glyphPixels, 200));
        EXPECT_EQ(countContaining(drawn.lines, "is drawn as"), effect == Effect::BLUR ? 1u : 0u);
        if (effect == Effect::BLUR) {
            EXPECT_EQ(countContaining(drawn.lines, "a shadow blur of 130 px is drawn as"), 1u) << firstOf(drawn.lines);
        }
        // The label lives until the next draw's pool is cleared.
        ASSERT_NE(made, nullptr);
        const int pages = made->getFontAtlas()->getPageCount();
        if (effect == Effect::NONE) plainPages = pages;
        EXPECT_LE(pages, 40 * plainPages) << "pages of the plain label: " << plainPages;
    }
}

// A glyph's glow and blur images, made at a cost that does not grow with
// their radius, keep their definitions at radii the glyphs' work once held
// smaller: the glow takes at each pixel the most of a_q (1 - d / r) over the
// glyph's pixels q of coverage a_q at distance d below r; the blur is the
// Gaussian of sigma r / 2 cut at r. Each is within a few steps of 255 of the
// definition nearly everywhere, and not far anywhere.
TEST_F(LabelEffects, GlowAndBlurImagesKeepTheirDefinitionsAtLargeRadii) {
    struct Case {
        const char* font;
        float px;
        char32_t c;
        FontAtlas::Effect effect;
        int radius;
    };
    const Case cases[] = {
        {kFontFile, 40.f, U'W', FontAtlas::Effect::GLOW, 60},
        {kCjkFont, 24.f, U'\u9F8D', FontAtlas::Effect::GLOW, 30},
        {kFontFile, 40.f, U'W', FontAtlas::Effect::BLUR, 100},
        {kCjkFont, 24.f, U'\u9F8D', FontAtlas::Effect::BLUR, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.effect == FontAtlas::Effect::GLOW ? "glow " : "blur ") + std::to_string(c.radius) +
                     " at " + std::to_string(int(c.px)) + " px");
        PoolManager::getInstance()->getCurrentPool()->clear();
        FontAtlas* atlas = FontAtlas::createWithTTF(c.font, c.px);
        ASSERT_NE(atlas, nullptr);
        const unsigned char* pixels = nullptr;
        int stride = 0, gw = 0, gh = 0;
        ASSERT_TRUE(atlas->getGlyphCoverage(c.c, &pixels, &stride, &gw, &gh));
        std::vector<unsigned char> glyph(size_t(gw) * size_t(gh));
        for (int y = 0; y < gh; ++y) std::copy(pixels + y * stride, pixels + y * stride + gw, glyph.begin() + y * gw);
        FontAtlas::EffectImage image;
        ASSERT_TRUE(atlas->getEffectImage(c.c, c.effect, c.radius, &image, false));
        const int r = c.radius, w = gw + 2 * r, h = gh + 2 * r;
        ASSERT_EQ(image.size, r);
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        // The definition, in doubles, over the image (the glyph r in from its
        // top left), read through plain pointers for the test build's speed.
        std::vector<double> definition(size_t(w) * size_t(h), 0.0);
        double* wanted = definition.data();
        const unsigned char* g = glyph.data();
        if (c.effect == FontAtlas::Effect::GLOW) {
            std::vector<double> cones(size_t(2 * r + 1) * size_t(2 * r + 1));
            double* cone = cones.data();  // 1 - d / r at (dx, dy) from the cone's top left, 0 beyond
            for (int y = 0; y <= 2 * r; ++y)
                for (int x = 0; x <= 2 * r; ++x)
                    cone[y * (2 * r + 1) + x] = std::max(0.0, 1.0 - std::hypot(double(x - r), double(y - r)) / r);
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    const double a = g[gy * gw + gx];
                    if (a == 0.0) continue;
                    for (int y = 0; y <= 2 * r; ++y) {
                        double* row = wanted + (gy + y) * w + gx;
                        const double* falloff = cone + y * (2 * r + 1);
                        for (int x = 0; x <= 2 * r; ++x) row[x] = std::max(row[x], a * falloff[x]);
                    }
                }
        } else {
            std::vector<double> weights;
            double sum = 0.0;
            for (int i = -r; i <= r; ++i) {
                weights.push_back(std::exp(-double(i * i) / (2.0 * (r / 2.0) * (r / 2.0))));
                sum += weights.back();
            }
            for (double& k : weights) k /= sum;
            const double* kernel = weights.data() + r;  // kernel[i] for i in -r .. r
            std::vector<double> across(definition.size(), 0.0);
            double* rows = across.data();
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    const double a = g[gy * gw + gx];
                    double* row = rows + (gy + r) * w + gx + r;
                    for (int i = -r; i <= r; ++i) row[i] += kernel[i] * a;
                }
            for (int y = 0; y < h; ++y)
                for (int i = -r; i <= r; ++i) {
                    if (y + i < 0 || y + i >= h) continue;
                    const double* src = rows + (y + i) * w;
                    double* dst = wanted + y * w;
                    for (int x = 0; x < w; ++x) dst[x] += kernel[i] * src[x];
                }
        }
        int most = 0;
        long near = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int off = std::abs(int(image.pixels[y * image.stride + x]) -
                                         int(std::lround(std::min(255.0, wanted[y * w + x]))));
                most = std::max(most, off);
                if (off <= 2) ++near;
            }
        EXPECT_LE(most, c.effect == FontAtlas::Effect::GLOW ? 16 : 6);
        EXPECT_GE(double(near), 0.995 * double(w) * double(h));
    }
}

// An outline of 24 on 1000 px letters costs what one of 1 does: the ring is
// filled by a distance transform whose work does not grow with its size.
TEST_F(LabelEffects, AnOutlineOnLargeLettersCostsLittleMoreThanAThinOne) {
    auto outlined = [](int size) {
        return [size] {
            Label* label = Label::createWithTTF("AB", kFontFile, 1000.f);
            if (label) label->enableOutline(Color4B(255, 0, 0, 255), size);
            return static_cast<Node*>(label);
        };
    };
    const FirstDraw thin = firstDraw(outlined(1), reddish);
    const FirstDraw wide = firstDraw(outlined(24), reddish);
    EXPECT_LE(wide.seconds, allowedFor(thin.seconds)) << "outline 1 took " << thin.seconds << " s";
    EXPECT_GT(wide.marked, thin.marked);
}

// 2,000 distinct 24 px ideographs with an outline of 24 (14 for this font,
// half its line height) and a shadow blur of 130: the outline's images are
// counted in the same budget as the blur's, the outline first. Past it the
// outline is drawn at the widest size within it and the blur within what is
// left, each with its line, and the rings are still drawn.
TEST_F(LabelEffects, AnOutlineSharesTheBudgetOfTheOtherEffects) {
    const std::string text = ideographs(2000, 1);
    const FirstDraw drawn = firstDraw(
        [&]() -> Node* {
            Label* label = Label::createWithTTF(text, kCjkFont, 24.f);
            if (!label) return nullptr;
            label->setMaxLineWidth(1000);
            label->enableOutline(Color4B(255, 0, 0, 255), 24);
            label->enableShadow(Color4B(0, 0, 255, 255), Size(2, -2), 130);
            return label;
        },
        reddish, 1040, 1000, 0.f);
    ASSERT_GT(drawn.work.glyphPixels, 2000 * 200) << "every glyph was rendered";
    EXPECT_LE(drawn.work.effectOps, budgetFor(drawn.work.glyphPixels, 2000));
    EXPECT_EQ(countContaining(drawn.lines, "an outline of 24 px is drawn as"), 2u) << firstOf(drawn.lines);
    EXPECT_EQ(countContaining(drawn.lines, "the most one draw affords for this label's glyphs"), 2u)
        << firstOf(drawn.lines);
    EXPECT_EQ(countContaining(drawn.lines, "a shadow blur of 130 px"), 1u) << firstOf(drawn.lines);
    EXPECT_GT(drawn.marked, 100000) << "the rings";
}

// Later draws of the same glyphs make no more effect images: a 400 px
// label of 17 distinct letters whose glow the budget holds, its text set
// anew before each of seven draws (turned, cut short, whole again), spends
// within the budget of its glyphs over all of them, and nothing after the
// first; the glow is held once, with one line.
TEST_F(LabelEffects, LaterDrawsOfTheSameGlyphsMakeNoMoreEffects) {
    PoolManager::getInstance()->getCurrentPool()->clear();
    std::string letters = "ABCDEFGHIJKLMNOPQ";
    Label* label = Label::createWithTTF(letters, kFontFile, 400.f);
    ASSERT_NE(label, nullptr);
    label->retain();
    label->enableGlow(Color4B(0, 255, 0, 255));
    label->setAnchorPoint(Vec2::ZERO);
    RenderTexture* rt = RenderTexture::create(400, 600);
    ASSERT_NE(rt, nullptr);
    LogSink::getInstance()->clear();
    const FontAtlas::Work before = FontAtlas::getWork();
    long long firstOps = 0;
    for (int frame = 0; frame < 7; ++frame) {
        std::rotate(letters.begin(), letters.begin() + 3, letters.end());
        label->setString(frame == 3 ? letters.substr(0, 9) : letters);
        rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
        label->visit();
        rt->end();
        if (frame == 0) firstOps = FontAtlas::getWork().effectOps - before.effectOps;
    }
    const long long glyphPixels = FontAtlas::getWork().glyphPixels - before.glyphPixels;
    const long long ops = FontAtlas::getWork().effectOps - before.effectOps;
    EXPECT_GT(firstOps, 0);
    EXPECT_EQ(ops, firstOps) << "the draws after the first made images";
    EXPECT_LE(ops, budgetFor(glyphPixels, 17));
    const auto lines = LogSink::getInstance()->lines();
    EXPECT_EQ(countContaining(lines, "a glow (an eighth of the line height) of 58 px is drawn as"), 1u)
        << firstOf(lines);
    label->release();
}

}  // namespace
