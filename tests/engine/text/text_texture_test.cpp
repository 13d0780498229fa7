// Text textures: the pixels initWithString makes, read back from the texture
// and from a sprite drawing it, against the labels that lay out the same text.
#include <GL/glew.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "renderer/GLContext.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"
#include "text/FontAtlas.h"
#include "text/FontTypes.h"
#include "text/Label.h"

#include "drawn_pixels.h"

using namespace cc;

namespace {
int g_fontSorts = 0;
}  // namespace

// Every sort of the installed fonts the engine asks fontconfig for passes
// through here and is counted.
extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** charset,
                                 FcResult* result) {
    using Sort = FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
    static const auto sort = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSort"));
    ++g_fontSorts;
    return sort(config, pattern, trim, charset, result);
}

namespace {

// RGBA pixels, top row first.
using texttest::drawn;
using texttest::Pixels;

// The box of the pixels whose alpha is above 128 (rows from the top); empty when none is.
struct Ink {
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1, count = 0;
    bool empty() const { return count == 0; }
    float midX() const { return (minX + maxX) / 2.f; }
};

Ink inkOf(const Pixels& p, int fromRow = 0, int toRow = -1) {
    Ink ink;
    if (toRow < 0) toRow = p.h;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.alpha(x, y) > 128) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// The texture's own pixels as the GL texture holds them.
Pixels texels(Texture2D* t) {
    Pixels p;
    p.w = t->getPixelsWide();
    p.h = t->getPixelsHigh();
    p.data.assign(size_t(p.w) * size_t(p.h) * 4, 0);
    GL::bindTexture2D(t->getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.data.data());
    return p;
}

Texture2D* textTexture(const char* text, const std::string& font, float size, const Size& dimensions = Size::ZERO,
                       TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
    auto* t = new Texture2D();
    t->autorelease();
    return t->initWithString(text, font, size, dimensions, h, v) ? t : nullptr;
}

class TextTexture : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GLContext::createHeadless(64, 64)); }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// The texture holds the text as white premultiplied glyphs, in the size and
// places a system-font label of that name and size gives them.
TEST_F(TextTexture, HoldsTheTextAsTheLabelOfThatFontLaysItOut) {
    Texture2D* t = textTexture("Score 10", "Arial", 24);
    ASSERT_NE(t, nullptr);
    Label* label = Label::createWithSystemFont("Score 10", "Arial", 24);
    EXPECT_EQ(t->getPixelsWide(), int(std::ceil(label->getContentSize().width)));
    EXPECT_EQ(t->getPixelsHigh(), int(std::ceil(label->getContentSize().height)));
    EXPECT_EQ(t->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getText(), "Score 10");

    Pixels p = texels(t);
    int partial = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const unsigned char* q = p.at(x, y);
            ASSERT_TRUE(q[0] == q[3] && q[1] == q[3] && q[2] == q[3]) << "white, premultiplied, at " << x << "," << y;
            if (q[3] > 0 && q[3] < 255) ++partial;
        }
    EXPECT_GT(partial, 20) << "glyph edges are smooth";

    // The label's ink and the texture's ink cover the same box.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, 0);
    Pixels l = drawn(label, p.w, p.h);
    Ink a = inkOf(p), b = inkOf(l);
    ASSERT_GT(a.count, 100);
    EXPECT_NEAR(a.count, b.count, b.count / 10);
    EXPECT_NEAR(a.minX, b.minX, 1);
    EXPECT_NEAR(a.maxX, b.maxX, 1);
    EXPECT_NEAR(a.minY, b.minY, 1);
    EXPECT_NEAR(a.maxY, b.maxY, 1);
}

// A sprite made from a text texture shows the text, texel for pixel.
TEST_F(TextTexture, ASpriteOfTheTextureShowsTheText) {
    Texture2D* t = textTexture("Hello", "Arial", 20);
    ASSERT_NE(t, nullptr);
    Sprite* sprite = Sprite::createWithTexture(t);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(0, 0);
    Pixels screen = drawn(sprite, t->getPixelsWide(), t->getPixelsHigh());
    Pixels own = texels(t);
    ASSERT_GT(inkOf(screen).count, 50);
    int differing = 0;
    for (int y = 0; y < own.h; ++y)
        for (int x = 0; x < own.w; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(screen.at(x, y)[c] - own.at(x, y)[c]) > 2) ++differing;
    EXPECT_EQ(differing, 0);
}

// Within given dimensions each alignment puts the text at its side or middle.
TEST_F(TextTexture, AlignsTheTextWithinItsDimensions) {
    const int W = 120, H = 70;
    Texture2D* free = textTexture("Hi", "Arial", 16);
    ASSERT_NE(free, nullptr);
    const int lineH = free->getPixelsHigh();
    const Ink alone = inkOf(texels(free));
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        float left;  // where the line box starts
        float top;
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0.f, 0.f},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, (W - free->getPixelsWide()) / 2.f, (H - lineH) / 2.f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, float(W - free->getPixelsWide()), float(H - lineH)},
        {TextHAlignment::RIGHT, TextVAlignment::TOP, float(W - free->getPixelsWide()), 0.f},
        {TextHAlignment::LEFT, TextVAlignment::BOTTOM, 0.f, float(H - lineH)},
        {TextHAlignment::CENTER, TextVAlignment::TOP, (W - free->getPixelsWide()) / 2.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("h " + std::to_string(int(c.h)) + " v " + std::to_string(int(c.v)));
        Texture2D* t = textTexture("Hi", "Arial", 16, Size(W, H), c.h, c.v);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), W);
        EXPECT_EQ(t->getPixelsHigh(), H);
        Ink ink = inkOf(texels(t));
        ASSERT_EQ(ink.count, alone.count);
        EXPECT_NEAR(ink.minX, c.left + alone.minX, 1);
        EXPECT_NEAR(ink.minY, c.top + alone.minY, 1);
        EXPECT_EQ(ink.maxX - ink.minX, alone.maxX - alone.minX);
    }
}

// Lines break at "\n" and wrap to the width given; what does not fit the
// dimensions is clipped.
TEST_F(TextTexture, BreaksWrapsAndClipsLines) {
    Texture2D* one = textTexture("Ab", "Arial", 18);
    Texture2D* two = textTexture("Ab\nAb", "Arial", 18);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getPixelsHigh(), 2 * one->getPixelsHigh());
    EXPECT_EQ(two->getPixelsWide(), one->getPixelsWide());
    const int lineH = one->getPixelsHigh();
    Ink first = inkOf(texels(two), 0, lineH), second = inkOf(texels(two), lineH, 2 * lineH);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(second.count, first.count) << "the same line again, one line lower";
    EXPECT_EQ(second.minY, first.minY + lineH);

    // Wrapped to 60 pixels: several lines, each inside the width, as a label wraps them.
    Texture2D* wrapped = textTexture("wrap this text please", "Arial", 18, Size(60, 0));
    ASSERT_NE(wrapped, nullptr);
    Label* label = Label::createWithSystemFont("wrap this text please", "Arial", 18, Size(60, 0));
    EXPECT_EQ(wrapped->getPixelsWide(), 60);
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_EQ(wrapped->getPixelsHigh(), label->getStringNumLines() * lineH);
    Pixels w = texels(wrapped);
    for (int l = 0; l < label->getStringNumLines(); ++l)
        EXPECT_FALSE(inkOf(w, l * lineH, (l + 1) * lineH).empty()) << l;

    // Too long for its box: the box keeps its size and shows what fits.
    Texture2D* clipped = textTexture("a line much longer than the box", "Arial", 18, Size(30, 12));
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->getPixelsWide(), 30);
    EXPECT_EQ(clipped->getPixelsHigh(), 12);
    EXPECT_FALSE(inkOf(texels(clipped)).empty());
}

// Font names resolve as labels resolve them: a font file by its path, any
// other name through fontconfig, whose answer for an unknown family is its
// fallback font.
TEST_F(TextTexture, FontNamesResolveAsForLabels) {
    for (const char* name : {"NoSuchFamily-Zq", "Arial"}) {
        SCOPED_TRACE(name);
        Texture2D* byName = textTexture("Game over", name, 22);
        Texture2D* byFile = textTexture("Game over", FontAtlas::findSystemFont(name), 22);
        ASSERT_NE(byName, nullptr);
        ASSERT_NE(byFile, nullptr);
        Pixels a = texels(byName), b = texels(byFile);
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        EXPECT_EQ(a.data, b.data);
        EXPECT_GT(inkOf(a).count, 50);
    }
    // A font file of another face gives other pixels.
    Texture2D* mono = textTexture("Game over", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 22);
    Texture2D* sans = textTexture("Game over", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 22);
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(sans, nullptr);
    EXPECT_NE(texels(mono).data, texels(sans).data);
}

// A font definition's fill colour and font alpha colour the glyphs.
TEST_F(TextTexture, AFontDefinitionColoursTheGlyphs) {
    FontDefinition def;
    def._fontName = "Arial";
    def._fontSize = 24;
    def._fontFillColor = Color3B(255, 128, 0);
    def._fontAlpha = 128;
    auto* t = new Texture2D();
    t->autorelease();
    ASSERT_TRUE(t->initWithString("Red", def));
    Pixels p = texels(t);
    int maxAlpha = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const unsigned char* q = p.at(x, y);
            maxAlpha = std::max(maxAlpha, int(q[3]));
            ASSERT_EQ(q[0], q[3]) << "red at full strength, premultiplied";
            ASSERT_NEAR(q[1], q[3] * 128 / 255, 1);
            ASSERT_EQ(q[2], 0);
        }
    EXPECT_EQ(maxAlpha, 128);
    // The definition's size and dimensions are the other form's; without its
    // wrap flag a line longer than the width stays one line.
    def._dimensions = Size(90, 0);
    ASSERT_TRUE(t->initWithString("Red and more red", def));
    EXPECT_EQ(t->getPixelsWide(), 90);
    const int wrappedHeight = t->getPixelsHigh();
    def._enableWrap = false;
    ASSERT_TRUE(t->initWithString("Red and more red", def));
    EXPECT_EQ(t->getPixelsWide(), 90);
    EXPECT_EQ(t->getPixelsHigh(), textTexture("Red", "Arial", 24)->getPixelsHigh()) << "one line";
    EXPECT_GE(wrappedHeight, 2 * t->getPixelsHigh()) << "against several";
}

// A font definition's shadow and stroke are drawn as a label draws them:
// the shadow at its offset below the stroke, the stroke around the fill.
TEST_F(TextTexture, AFontDefinitionsShadowAndStrokeAreDrawn) {
    FontDefinition def;
    def._fontName = "Arial";
    def._fontSize = 40;
    def._dimensions = Size(60, 60);
    def._alignment = TextHAlignment::CENTER;
    def._vertAlignment = TextVAlignment::CENTER;
    auto* plain = new Texture2D();
    plain->autorelease();
    ASSERT_TRUE(plain->initWithString("I", def));
    const Ink fill = inkOf(texels(plain));
    ASSERT_FALSE(fill.empty());

    // Shadow: 6 right and 6 down (the offset's y is up), black at half opacity.
    def._shadow._shadowEnabled = true;
    def._shadow._shadowOffset = Size(6, -6);
    def._shadow._shadowOpacity = 0.5f;
    auto* shadowed = new Texture2D();
    shadowed->autorelease();
    ASSERT_TRUE(shadowed->initWithString("I", def));
    Pixels p = texels(shadowed);
    const unsigned char* below = p.at(fill.maxX + 3, fill.maxY + 3);
    EXPECT_EQ(below[0], 0);
    EXPECT_NEAR(below[3], 128, 2) << "the shadow's corner, outside the text";
    const unsigned char* middle = p.at(int(fill.midX()), (fill.minY + fill.maxY) / 2);
    EXPECT_EQ(middle[0], 255) << "the text over its shadow";
    EXPECT_EQ(middle[3], 255);
    EXPECT_EQ(p.at(fill.minX - 3, fill.minY + 1)[3], 0) << "nothing above left";

    // Stroke: 3 pixels of green around the text, the fill on top.
    def._shadow._shadowEnabled = false;
    def._stroke._strokeEnabled = true;
    def._stroke._strokeColor = Color3B(0, 255, 0);
    def._stroke._strokeSize = 3;
    auto* stroked = new Texture2D();
    stroked->autorelease();
    ASSERT_TRUE(stroked->initWithString("I", def));
    // The texture holds the stroke on every side; the text is inset by it.
    EXPECT_EQ(stroked->getPixelsWide(), plain->getPixelsWide() + 6);
    EXPECT_EQ(stroked->getPixelsHigh(), plain->getPixelsHigh() + 6);
    Pixels q = texels(stroked);
    const int row = (fill.minY + fill.maxY) / 2 + 3;
    for (int x : {fill.minX - 2, fill.maxX + 2}) {
        const unsigned char* side = q.at(x + 3, row);
        EXPECT_EQ(side[0], 0) << x;
        EXPECT_GT(side[1], 240) << "solid green beside the stem at " << x;
    }
    EXPECT_EQ(q.at(int(fill.midX()) + 3, row)[0], 255) << "white inside";
    EXPECT_EQ(q.at(fill.maxX + 9, row)[3], 0) << "nothing past the stroke";
}

// Text sized by its text: the stroke and the shadow enlarge the texture, so
// neither is cut at the text's edge, and the stroke reaches as far as a
// label's outline of that size.
TEST_F(TextTexture, AStrokeAndAShadowEnlargeTheTexture) {
    FontDefinition def;
    def._fontName = "Arial";
    def._fontSize = 40;
    auto* plain = new Texture2D();
    plain->autorelease();
    ASSERT_TRUE(plain->initWithString("HI", def));
    def._stroke._strokeEnabled = true;
    def._stroke._strokeColor = Color3B(0, 255, 0);
    def._stroke._strokeSize = 4;
    auto* stroked = new Texture2D();
    stroked->autorelease();
    ASSERT_TRUE(stroked->initWithString("HI", def));
    EXPECT_EQ(stroked->getPixelsWide(), plain->getPixelsWide() + 8);
    EXPECT_EQ(stroked->getPixelsHigh(), plain->getPixelsHigh() + 8);
    const Ink fill = inkOf(texels(plain)), ring = inkOf(texels(stroked));
    ASSERT_FALSE(fill.empty());
    EXPECT_EQ(ring.minX, fill.minX + 4 - 4) << "the stroke reaches 4 pixels left of the inset text";
    EXPECT_EQ(ring.maxX, fill.maxX + 4 + 4);
    EXPECT_EQ(ring.minY, fill.minY);
    EXPECT_EQ(ring.maxY, fill.maxY + 8);

    // As wide as the outline of a label of the same font and size.
    Label* label = Label::createWithSystemFont("HI", "Arial", 40);
    label->enableOutline(Color4B(0, 255, 0, 255), 4);
    label->setAnchorPoint(Vec2::ZERO);
    const Pixels shot = drawn(label, stroked->getPixelsWide(), stroked->getPixelsHigh());
    ASSERT_FALSE(shot.data.empty());
    const Ink outline = inkOf(shot);
    EXPECT_NEAR(outline.maxX - outline.minX, ring.maxX - ring.minX, 1);
    EXPECT_NEAR(outline.maxY - outline.minY, ring.maxY - ring.minY, 1);

    // A shadow 5 left and 7 up: the texture grows on those sides and the
    // text moves away from them; the shadow is whole.
    def._stroke._strokeEnabled = false;
    def._shadow._shadowEnabled = true;
    def._shadow._shadowOffset = Size(-5, 7);
    def._shadow._shadowOpacity = 1.f;
    auto* shadowed = new Texture2D();
    shadowed->autorelease();
    ASSERT_TRUE(shadowed->initWithString("HI", def));
    EXPECT_EQ(shadowed->getPixelsWide(), plain->getPixelsWide() + 5);
    EXPECT_EQ(shadowed->getPixelsHigh(), plain->getPixelsHigh() + 7);
    Pixels s = texels(shadowed);
    const Ink both = inkOf(s);
    EXPECT_EQ(both.minX, fill.minX) << "the shadow's left edge where the text's was";
    EXPECT_EQ(both.maxX, fill.maxX + 5) << "the text moved right by the offset";
    EXPECT_EQ(both.minY, fill.minY);
    EXPECT_EQ(both.maxY, fill.maxY + 7);
}

TEST_F(TextTexture, RefusesWhatCannotBeMeasured) {
    auto* t = new Texture2D();
    t->autorelease();
    EXPECT_FALSE(t->initWithString(nullptr, "Arial", 12));
    for (float size : {0.f, -3.f, 4097.f, std::nanf("")}) EXPECT_FALSE(t->initWithString("a", "Arial", size)) << size;
    EXPECT_FALSE(t->initWithString("", "Arial", 12));
    EXPECT_FALSE(t->initWithString("\n\n", "Arial", 12));
    EXPECT_FALSE(t->initWithString("", "Arial", 12, Size(40, 0)));
    // Given both dimensions, an empty text is a clear box.
    ASSERT_TRUE(t->initWithString("", "Arial", 12, Size(8, 4)));
    EXPECT_TRUE(inkOf(texels(t)).empty());
    // Spaces only: one line of nothing.
    ASSERT_TRUE(t->initWithString("  ", "Arial", 12));
    EXPECT_GE(t->getPixelsWide(), 1);
    EXPECT_TRUE(inkOf(texels(t)).empty());
    // Dimensions outside 0..16384 let the text decide.
    ASSERT_TRUE(t->initWithString("ab", "Arial", 12, Size(-5, 1e9f)));
    EXPECT_EQ(t->getPixelsWide(), textTexture("ab", "Arial", 12)->getPixelsWide());
}

// Sizes past the GL limit or the pixel cap are refused before anything is
// drawn or allocated: false, one log line naming the size, and the texture
// keeps what it held.
TEST_F(TextTexture, RefusesSizesPastTheLimitsAndKeepsWhatItHeld) {
    auto* t = new Texture2D();
    t->autorelease();
    ASSERT_TRUE(t->initWithString("ab", "Arial", 12));
    const int wide = t->getPixelsWide(), high = t->getPixelsHigh();
    const unsigned name = t->getName();
    ASSERT_NE(name, 0u);
    const std::string wideText(540000, 'W');  // about 2.3e9 pixels wide at 4096
    struct Case {
        const char* what;
        const char* text;
        float size;
        Size dimensions;
        const char* logged;
    } cases[] = {
        {"wider than an int holds", wideText.c_str(), 4096.f, Size::ZERO, "larger than the GL limit"},
        {"wider than the GL limit", "WWWWWWWWWW", 4096.f, Size::ZERO, "larger than the GL limit"},
        {"above the pixel cap", "a", 12.f, Size(4096, 2048), "above the cap of 4194304 pixels"},
        {"far above the pixel cap", "a", 12.f, Size(16384, 16384), "16384 x 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogSink::getInstance()->clear();
        EXPECT_FALSE(t->initWithString(c.text, "Arial", c.size, c.dimensions));
        const auto& lines = LogSink::getInstance()->lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        EXPECT_EQ(t->getPixelsWide(), wide);
        EXPECT_EQ(t->getPixelsHigh(), high);
        EXPECT_EQ(t->getName(), name);
        EXPECT_EQ(t->getText(), "ab");
    }
    // The cap itself is allowed.
    ASSERT_TRUE(t->initWithString("a", "Arial", 12, Size(2048, 2048)));
    EXPECT_EQ(t->getPixelsWide() * t->getPixelsHigh(), 4194304);
}

// A character that neither a system font nor its open fallbacks have is
// looked up in the character sets of the installed fonts, which fontconfig
// sorts once for the family: a label of a thousand characters no font has
// costs one sort, and a CJK character among them still comes from the font
// that has it. The sorts of the last few families are kept, no more.
TEST_F(TextTexture, FallbackSortsTheInstalledFontsOncePerFamily) {
    auto utf8 = [](char32_t c) {
        std::string s;
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
        return s;
    };
    std::string missing;  // plane 15's private use: no installed font has these
    for (char32_t c = 0xF0000; c < 0xF0000 + 1000; ++c) missing += utf8(c);
    const std::string family = "Fallback Family " + std::to_string(getpid());
    Label* one = Label::createWithSystemFont(utf8(0xF0000), family, 20);
    const int sorts = g_fontSorts;
    Label* many = Label::createWithSystemFont(missing + "\xE4\xB8\xAD", family, 20);
    ASSERT_TRUE(one && many);
    EXPECT_EQ(g_fontSorts, sorts) << "the family was sorted for its first label";
    Label* cjk = Label::createWithTTF("\xE4\xB8\xAD", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 20);
    ASSERT_NE(cjk, nullptr);
    EXPECT_NEAR(many->getContentSize().width, 1000 * one->getContentSize().width + cjk->getContentSize().width,
                1000 * 0.01f + 1.f);
    // Other families push the first out of the kept sorts: it is sorted again.
    for (int i = 0; i < 8; ++i) Label::createWithSystemFont(utf8(0xF0001), family + " other " + std::to_string(i), 20);
    EXPECT_EQ(g_fontSorts, sorts + 8);
    Label::createWithSystemFont(utf8(0xF1000), family, 20);
    EXPECT_EQ(g_fontSorts, sorts + 9);
}

// The outline drawn is held to half the font's line height: a larger size is
// drawn, and widens the content, as that size, with one line for the label;
// the size asked for is kept.
TEST_F(TextTexture, AnOutlineIsHeldToHalfTheFontsLineHeight) {
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (int system = 0; system < 2; ++system) {
        SCOPED_TRACE(system ? "system font" : "TrueType");
        auto make = [&] {
            return system ? Label::createWithSystemFont("Ab", "DejaVu Sans", 24) : Label::createWithTTF("Ab", ttf, 24);
        };
        Label* plain = make();
        ASSERT_NE(plain, nullptr);
        const int limit = int(std::lround(plain->getLineHeight() / 2.f));
        EXPECT_EQ(limit, 14) << "DejaVu Sans at 24 px has lines of 28";
        const Size base = plain->getContentSize();
        for (int asked : {4, limit, limit + 1, 300, 1000000000}) {
            SCOPED_TRACE(asked);
            Label* label = make();
            LogSink::getInstance()->clear();
            label->enableOutline(Color4B(255, 0, 0, 255), asked);
            // Once for the label: neither another size nor another layout logs again.
            const int again = asked > limit ? asked + 1 : asked;
            label->enableOutline(Color4B(255, 0, 0, 255), again);
            label->setString("Ab");
            const std::vector<std::string> lines = LogSink::getInstance()->lines();
            const int drawn = std::min(asked, limit);
            EXPECT_EQ(label->getOutlineSize(), again);
            EXPECT_FLOAT_EQ(label->getContentSize().width, base.width + 2.f * float(drawn));
            EXPECT_FLOAT_EQ(label->getContentSize().height, base.height + 2.f * float(drawn));
            if (asked <= limit) {
                EXPECT_TRUE(lines.empty()) << lines.front();
                continue;
            }
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("outline of " + std::to_string(asked) + " px is drawn as 14 px"), std::string::npos)
                << lines[0];
        }
        // The ring drawn reaches the clamped size beyond the glyphs.
        Label* huge = make();
        huge->enableOutline(Color4B(255, 0, 0, 255), 1000000000);
        for (Label* l : {plain, huge}) l->setAnchorPoint(Vec2::ZERO);
        plain->setPosition(float(limit), float(limit));
        const Ink text = inkOf(drawn(plain, 100, 70)), ring = inkOf(drawn(huge, 100, 70));
        ASSERT_FALSE(text.empty());
        EXPECT_NEAR(ring.minX, text.minX - limit, 1);
        EXPECT_NEAR(ring.maxX, text.maxX + limit, 1);
        EXPECT_NEAR(ring.minY, text.minY - limit, 1);
        EXPECT_NEAR(ring.maxY, text.maxY + limit, 1);
    }
}

// A stroke or an outline costs about the square of its size, so whatever the
// font it is held to 24 pixels as well as to half the font's line height: a
// larger one is drawn, and widens the texture or the label, as that bound,
// with one line; a label keeps the outline size asked for.
TEST_F(TextTexture, AStrokeOrAnOutlineIsHeldToAFixedMostAndToHalfTheLineHeight) {
    const int most = 24;
    struct Case {
        float fontSize;
        float asked;
    } textures[] = {{40, 2}, {40, 1e9f}, {200, 20}, {200, 30}, {200, 1e9f}};
    for (const Case& c : textures) {
        SCOPED_TRACE("texture at " + std::to_string(c.fontSize) + " stroked " + std::to_string(c.asked));
        Label* sized = Label::createWithSystemFont("I", "DejaVu Sans", c.fontSize);
        ASSERT_NE(sized, nullptr);
        const int half = int(std::lround(sized->getLineHeight() / 2.f));
        const int drawn = std::min({int(std::min(c.asked, 1e6f)), half, most});
        FontDefinition def;
        def._fontName = "DejaVu Sans";
        def._fontSize = int(c.fontSize);
        auto* plain = new Texture2D();
        plain->autorelease();
        ASSERT_TRUE(plain->initWithString("I", def));
        def._stroke._strokeEnabled = true;
        def._stroke._strokeSize = c.asked;
        auto* stroked = new Texture2D();
        stroked->autorelease();
        LogSink::getInstance()->clear();
        ASSERT_TRUE(stroked->initWithString("I", def));
        const std::vector<std::string> lines = LogSink::getInstance()->lines();
        EXPECT_EQ(stroked->getPixelsWide(), plain->getPixelsWide() + 2 * drawn);
        EXPECT_EQ(stroked->getPixelsHigh(), plain->getPixelsHigh() + 2 * drawn);
        if (c.asked <= float(drawn)) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("is drawn as " + std::to_string(drawn) + " px"), std::string::npos) << lines[0];
    }

    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Label* plain = Label::createWithTTF("AB", ttf, 300);
    ASSERT_NE(plain, nullptr);
    ASSERT_GT(plain->getLineHeight(), 2.f * most) << "the line-height rule alone would allow more";
    for (int asked : {20, most, most + 1, 1000000000}) {
        SCOPED_TRACE("300 px label outlined " + std::to_string(asked));
        Label* label = Label::createWithTTF("AB", ttf, 300);
        LogSink::getInstance()->clear();
        label->enableOutline(Color4B(255, 0, 0, 255), asked);
        const std::vector<std::string> lines = LogSink::getInstance()->lines();
        const int drawn = std::min(asked, most);
        EXPECT_EQ(label->getOutlineSize(), asked);
        EXPECT_FLOAT_EQ(label->getContentSize().width, plain->getContentSize().width + 2.f * float(drawn));
        if (asked <= most) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("is drawn as 24 px"), std::string::npos) << lines[0];
    }
}

}  // namespace
