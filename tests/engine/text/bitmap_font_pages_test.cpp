// Bitmap fonts of several pages, by pixels: a font of two page images made
// here, whose glyph A lies on page 0 (red) and B on page 1 (green) at the
// same rectangle. Each glyph is drawn from its own page, layer by layer, one
// command for each page; letters take their page's texture; a page image
// that does not load refuses the font with one line naming it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "2d/RenderTexture.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "text/FontAtlas.h"
#include "text/Label.h"

#include "drawn_pixels.h"

using namespace cc;

// Named apart: the test build may compile this file with the other text tests in one unit.
namespace bitmap_pages {

// A page image of 32 x 32, the glyph rectangle (0, 0, 16, 16) filled with
// the colour and the rest clear.
void writePage(const std::string& path, GLubyte r, GLubyte g, GLubyte b) {
    std::vector<unsigned char> rgba(32 * 32 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = &rgba[size_t(y * 32 + x) * 4];
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRGBAData(rgba.data(), 32, 32));
    ASSERT_TRUE(image->saveToFile(path, false));
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A and B at the same rectangle of pages 0 and 1; lines of 16.
std::string twoPageFont(const char* secondPage, int pageOfB = 1) {
    return std::string(
               "info face=\"two\" size=16\n"
               "common lineHeight=16 base=16 scaleW=32 scaleH=32 pages=2\n"
               "page id=0 file=\"p0.png\"\n"
               "page id=1 file=\"") +
           secondPage +
           "\"\n"
           "chars count=2\n"
           "char id=65 x=0 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=16 page=0\n"
           "char id=66 x=0 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=16 page=" +
           std::to_string(pageOfB) + "\n";
}

using texttest::drawn;
using texttest::Pixels;

// Whether the square of 16 at (x, y) is wholly red (page 0) or green (page 1).
bool squareOf(const Pixels& p, int x, int y, bool green) {
    for (int dy = 1; dy < 15; ++dy)
        for (int dx = 1; dx < 15; ++dx) {
            const unsigned char* q = p.fromBottom(x + dx, y + dy);
            if (q[3] < 250 || (green ? q[1] < 250 || q[0] > 5 : q[0] < 250 || q[1] > 5)) return false;
        }
    return true;
}

class BitmapFontPages : public testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(64, 64));
        char pattern[] = "/tmp/bitmap-pages-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        writePage(dir + "/p0.png", 255, 0, 0);
        writePage(dir + "/p1.png", 0, 255, 0);
        writeText(dir + "/two.fnt", twoPageFont("p1.png"));
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        std::system(("rm -rf " + dir).c_str());
    }
};

// Each glyph shows its own page, in the text and in its shadow: "ABAB" at
// (0, 16) with a white shadow 16 below, each layer one command a page.
TEST_F(BitmapFontPages, EachGlyphIsDrawnFromItsOwnPage) {
    Label* label = Label::createWithBMFont(dir + "/two.fnt", "ABAB");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, 16);
    label->enableShadow(Color4B::WHITE, Size(0, -16));
    const Pixels p = drawn(label, 64, 32);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("letter " + std::to_string(i));
        EXPECT_TRUE(squareOf(p, 16 * i, 16, i % 2 == 1)) << "the text";
        EXPECT_TRUE(squareOf(p, 16 * i, 0, i % 2 == 1)) << "the shadow";
    }
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 4) << "a shadow and a text layer of two pages";

    // Letters take their own page's texture and rectangle there.
    Sprite* a = label->getLetter(0);
    Sprite* b = label->getLetter(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), label->getFontAtlas()->getTexture());
    ASSERT_NE(b->getTexture(), nullptr);
    EXPECT_NE(b->getTexture(), a->getTexture());
    EXPECT_NE(b->getTexture()->getFileName().find("p1.png"), std::string::npos) << b->getTexture()->getFileName();
    EXPECT_EQ(b->getTextureRect().size.width, 16.f);
    EXPECT_EQ(b->getContentSize().width, 16.f);
}

// The font cache holds one font and its pages: labels of the file share
// both, and the pages leave with the last of them.
TEST_F(BitmapFontPages, LabelsOfTheFileShareTheFontAndItsPages) {
    PoolManager::getInstance()->getCurrentPool()->clear();
    const int before = FontAtlas::getCachedBMFontCount();
    Label* first = Label::createWithBMFont(dir + "/two.fnt", "B");
    Label* second = Label::createWithBMFont(dir + "/two.fnt", "BA");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getFontAtlas(), second->getFontAtlas());
    EXPECT_EQ(FontAtlas::getCachedBMFontCount(), before + 1);
    Texture2D* page = first->getLetter(0)->getTexture();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page, first->getFontAtlas()->getTexture()) << "B lies on page 1";
    EXPECT_EQ(second->getLetter(0)->getTexture(), page);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(FontAtlas::getCachedBMFontCount(), before);
}

// A page that does not load, or a glyph on a page no line names, refuses the
// font with one line that names the page.
TEST_F(BitmapFontPages, AFontWhosePageIsMissingIsRefusedWithOneLine) {
    writeText(dir + "/lost.fnt", twoPageFont("lost.png"));
    writeText(dir + "/unnamed.fnt", twoPageFont("p1.png", 3));
    const struct {
        const char* file;
        const char* names;
    } cases[] = {{"lost.fnt", "lost.png"}, {"unnamed.fnt", "page 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogSink::getInstance()->clear();
        EXPECT_EQ(Label::createWithBMFont(dir + "/" + c.file, "AB"), nullptr);
        const auto lines = LogSink::getInstance()->lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.names), std::string::npos) << lines[0];
    }
}

}  // namespace bitmap_pages
