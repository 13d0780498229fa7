// What a label's effects cost to draw: a script sets a shadow's blur, an
// outline or a font size without bound, and the first draw of such a label
// (each glyph's effect image made then) stays within a few times the cost of
// the same label with an ordinary effect, is still drawn, and says once that
// the effect was held.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "2d/RenderTexture.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "deprecated/DeprecatedLabels.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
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
// the end of its draw, the log lines of it, and the pixels that passed a test.
struct FirstDraw {
    double seconds = 0.0;
    std::vector<std::string> lines;
    int marked = 0;
};

FirstDraw firstDraw(const std::function<Node*()>& make, const std::function<bool(const unsigned char*)>& mark) {
    FirstDraw out;
    // Nothing of an earlier label is kept: its atlas and effect images went with it.
    PoolManager::getInstance()->getCurrentPool()->clear();
    RenderTexture* rt = RenderTexture::create(480, 160);
    EXPECT_NE(rt, nullptr);
    if (!rt) return out;
    LogSink::getInstance()->clear();
    const double start = threadSeconds();
    Node* node = make();
    EXPECT_NE(node, nullptr);
    if (!node) return out;
    node->setAnchorPoint(Vec2(0.f, 0.5f));
    node->setPosition(20.f, 80.f);
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
    node->visit();
    rt->end();
    glFinish();
    out.seconds = threadSeconds() - start;
    out.lines = LogSink::getInstance()->lines();
    Image* image = rt->newImage(true);
    EXPECT_NE(image, nullptr);
    if (image) {
        const unsigned char* p = image->getData();
        for (ssize_t i = 0; i + 4 <= image->getDataLen(); i += 4)
            if (mark(p + i)) ++out.marked;
        image->release();
    }
    return out;
}

bool reddish(const unsigned char* p) { return p[0] > 16 && p[1] < p[0] / 2 && p[2] < p[0] / 2; }
bool whitish(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool greenish(const unsigned char* p) { return p[1] > 16 && p[0] < p[1] / 2 && p[2] < p[1] / 2; }

size_t countContaining(const std::vector<std::string>& lines, const std::string& part) {
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// The most an effect held to its bound may cost: 25 times the ordinary
// label's first draw, or a second, whichever is more.
double allowedFor(double ordinary) { return std::max(1.0, 25.0 * ordinary); }

class LabelEffects : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(64, 64));
        // The shaders and the font file opened once, outside every measure.
        for (Kind kind : kKinds) firstDraw([&] { return makeLabel(kind, 40.f, 4, false); }, reddish);
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// A shadow blur of 1e9 on ten 40 pt letters: drawn blurred as far as a frame
// affords, at most 25 times the cost of blur 4, with one line for the label.
TEST_F(LabelEffects, AShadowBlurIsHeldToWhatAFrameAffords) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(nameOf(kind));
        const FirstDraw ordinary = firstDraw([&] { return makeLabel(kind, 40.f, 4, false); }, whitish);
        const FirstDraw held = firstDraw([&] { return makeLabel(kind, 40.f, 1000000000, false); }, whitish);
        EXPECT_LE(held.seconds, allowedFor(ordinary.seconds)) << "blur 4 took " << ordinary.seconds << " s";
        EXPECT_TRUE(ordinary.lines.empty()) << ordinary.lines.front();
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
// 300 px label it is held to what a frame affords, with one line, and still
// drawn; its first draw costs at most 25 times the same label without it.
TEST_F(LabelEffects, AGlowOnALargeLabelIsHeldToWhatAFrameAffords) {
    for (Kind kind : {Kind::TTF, Kind::SYSTEM, Kind::UI_TEXT}) {
        SCOPED_TRACE(nameOf(kind));
        const FirstDraw plain = firstDraw([&] { return makeLabel(kind, 300.f, 0, false); }, greenish);
        const FirstDraw glowing = firstDraw([&] { return makeLabel(kind, 300.f, 0, true); }, greenish);
        EXPECT_LE(glowing.seconds, allowedFor(plain.seconds)) << "the plain label took " << plain.seconds << " s";
        EXPECT_EQ(countContaining(glowing.lines, "a glow (an eighth of the line height) of"), 1u);
        EXPECT_EQ(plain.marked, 0);
        EXPECT_GT(glowing.marked, 500);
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

}  // namespace
