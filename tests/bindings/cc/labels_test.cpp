// Labels, label atlases and atlas nodes: the engine's layout over small font
// files written by the test, and the bindings seen from both sides.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "2d/AtlasNode.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"
#include "text/FontAtlas.h"
#include "text/Label.h"

#include "tests/support/launched.h"

namespace {

// Tests labels, label atlases, atlas nodes and font atlases, first through the engine and then
// through the Lua bindings. For each test the Labels fixture makes a fresh directory under /tmp
// and writes four files into it: an all-white 64 x 64 font page, a 40 x 20 digit sheet, the bitmap
// font kFont and the character map kCharMap. It then adds the directory to the search paths so
// that bare names such as font.fnt find those files, and TearDown deletes the directory. writePng
// and writeText write the files, and binaryFont builds the binary bitmap-font form byte by byte.
// Some tests skip when no TrueType font is installed at kDejaVu, while others require one.
void writePng(const std::string& path, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT in a void helper only returns from the helper, so SetUp goes on and the missing file
    // shows up later as a failed load.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Eight bits per channel with RGBA, so each row is width * 4 bytes.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Every byte is 0xff, so every pixel is opaque white; the tests only need the page to load,
    // not particular glyph pixels.
    std::vector<png_byte> row(static_cast<size_t>(width) * 4, 0xff);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Truncates or creates the file. The temporary stream flushes and closes at the end of the
// statement, so the file is complete before the next line reads it.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A bitmap font: 'A' 10 wide, 'B' 20 wide, space 5, lines of 16; A then B
// kerned by -2.
const char* kFont =
    "info face=\"t\" size=16\n"
    "common lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"font.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=10 page=0\n"
    "char id=66 x=10 y=0 width=20 height=12 xoffset=0 yoffset=2 xadvance=20 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "kerning first=65 second=66 amount=-2\n";

// Tiles are 8 x 10, starting at character 48 ('0') and cut from digits.png. A 40 x 20 sheet holds
// 5 tiles a row in 2 rows, so ten tiles cover '0' to '9'.
const char* kCharMap =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
    "<key>version</key><integer>1</integer>"
    "<key>textureFilename</key><string>digits.png</string>"
    "<key>itemWidth</key><integer>8</integer>"
    "<key>itemHeight</key><integer>10</integer>"
    "<key>firstChar</key><integer>48</integer>"
    "</dict></plist>";

struct Labels : test_support::Launched {
    std::string dir;

    void SetUp() override {
        Launched::SetUp();
        // mkdtemp replaces the six X in place, so afterwards pattern holds the created directory's
        // path.
        char pattern[] = "/tmp/labels-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        writePng(dir + "/font.png", 64, 64);
        writePng(dir + "/digits.png", 40, 20);  // 5 tiles a row, 2 rows
        writeText(dir + "/font.fnt", kFont);
        writeText(dir + "/digits.plist", kCharMap);
        // Registered so that bare names such as font.fnt, digits.png and the plist resolve to the
        // files written above.
        cc::FileUtils::getInstance()->addSearchPath(dir + "/", true);
    }
    void TearDown() override {
        Launched::TearDown();
        // The directory is removed through the shell. Its name from mkdtemp is the fixed prefix
        // plus letters and digits, so it needs no quoting.
        std::system(("rm -rf " + dir).c_str());
    }
};

// --- Engine ------------------------------------------------------------------

TEST_F(Labels, BitmapFontLayoutMeasuresKernsWrapsAndAligns) {
    cc::Label* label = cc::Label::createWithBMFont("font.fnt", "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontKind(), cc::Label::FontKind::BMFONT);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 16.f);
    struct Case {
        const char* text;
        unsigned int maxWidth;
        bool breakWithoutSpace;
        float width, height;
        int lines;
    } cases[] = {
        {"AB", 0, false, 28, 16, 1},      // 10 - 2 kerning + 20
        {"AA\nB", 0, false, 20, 32, 2},   // explicit break
        {"AA AA", 25, false, 20, 32, 2},  // wraps at the space
        {"AAAA", 25, false, 20, 32, 2},   // a word wider than the line breaks inside
        {"A AA", 25, false, 20, 32, 2},   // the last word moves down whole
        {"A AA", 25, true, 25, 32, 2},    // breaks wherever the line is full
        {"", 0, false, 0, 0, 0},
    };
    // Each case sets the width limit, the break mode and the text, then checks the layout. The
    // width is that of the widest line, and the height is the number of lines times 16. With a
    // limit of 25, "A AA" is 10 + 5 + 20 = 35 wide, so AA moves down whole and the widest line is
    // 20. Breaking anywhere fits "A A" at 25 and leaves one A below.
    for (const Case& c : cases) {
        label->setMaxLineWidth(c.maxWidth);
        label->setLineBreakWithoutSpace(c.breakWithoutSpace);
        label->setString(c.text);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.height) << c.text;
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
    }

    // Dimensions fix the size; alignment moves the letters inside them.
    label->setMaxLineWidth(0);
    label->setString("A");
    label->setDimensions(100, 40);
    cc::Sprite* letter = label->getLetter(0);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getParent(), label);
    // Left and top alignment by default; the position is the letter's centre. x is half of A's
    // width, 10 / 2 = 5. y is the top at 40, less the yoffset of 2, less half the height of 12.
    EXPECT_FLOAT_EQ(letter->getPosition().x, 5.f);
    EXPECT_FLOAT_EQ(letter->getPosition().y, 40.f - 2.f - 6.f);
    label->setAlignment(cc::TextHAlignment::RIGHT, cc::TextVAlignment::BOTTOM);
    // Right and bottom: x is 100 - 5. y counts from a single 16-pixel line at the bottom: 16 - 2 -
    // 6 = 8.
    EXPECT_FLOAT_EQ(letter->getPosition().x, 95.f);
    EXPECT_FLOAT_EQ(letter->getPosition().y, 16.f - 2.f - 6.f);
    // Realigning moves the same sprite rather than making a new one, and indexes outside the
    // one-letter text give null.
    EXPECT_EQ(label->getLetter(0), letter);
    EXPECT_EQ(label->getLetter(1), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    // A letter that leaves the text leaves the label.
    label->setString("");
    EXPECT_EQ(letter->getParent(), nullptr);
}

TEST_F(Labels, FontLoadingRefusesWhatItCannotRead) {
    writeText(dir + "/nopage.fnt", "common lineHeight=16\nchar id=65 width=1 xadvance=1\n");
    writeText(dir + "/badpage.fnt", "common lineHeight=16\npage id=0 file=\"missing.png\"\n");
    writeText(dir + "/bad.plist", "<plist><dict><key>itemWidth</key><integer>x</integer></dict></plist>");
    // nopage.fnt has no page line, and badpage.fnt names a page image that does not exist. An
    // empty name is refused like a missing file.
    for (const char* file : {"missing.fnt", "nopage.fnt", "badpage.fnt", ""})
        EXPECT_EQ(cc::Label::createWithBMFont(file, "A"), nullptr) << file;
    // A null texture name, a tile width of 0, and a plist whose itemWidth is not a number are each
    // refused, and so is an atlas node over a missing image.
    EXPECT_EQ(cc::Label::createWithCharMap(nullptr, 8, 10, 48), nullptr);
    EXPECT_EQ(cc::Label::createWithCharMap("digits.png", 0, 10, 48), nullptr);
    EXPECT_EQ(cc::Label::createWithCharMap("bad.plist"), nullptr);
    EXPECT_EQ(cc::LabelAtlas::create("1", "bad.plist"), nullptr);
    EXPECT_EQ(cc::AtlasNode::create("missing.png", 8, 8, 1), nullptr);

    cc::Label* label = cc::Label::createWithBMFont("font.fnt", "A");
    cc::TTFConfig config("missing.ttf", 20);
    // A failed switch of font keeps the current bitmap font: both setters return false, and the
    // path and the kind stay as they were.
    EXPECT_FALSE(label->setTTFConfig(config));
    EXPECT_FALSE(label->setBMFontFilePath("nopage.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), "font.fnt");
    EXPECT_EQ(label->getFontKind(), cc::Label::FontKind::BMFONT);
}

TEST_F(Labels, CharacterMapsTileTheirTexture) {
    cc::Label* label = cc::Label::createWithCharMap("digits.plist");
    ASSERT_NE(label, nullptr);
    label->setString("0129");
    // Four characters of 8 pixels make 32 wide, and one row is 10 high.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 32.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 10.f);
    label->setString("0A");  // 'A' is beyond the ten tiles: no glyph
    // Only '0' is laid out, so the width is 8, and no letter sprite exists at index 1.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 8.f);
    EXPECT_EQ(label->getLetter(1), nullptr);

    cc::LabelAtlas* atlas = cc::LabelAtlas::create("07", "digits.plist");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getItemsPerRow(), 5);
    EXPECT_EQ(atlas->getItemsPerColumn(), 2);
    // One quad for each character of "07".
    EXPECT_EQ(atlas->getQuadsToDraw(), 2);
    ASSERT_EQ(atlas->getTileRects().size(), 2u);
    EXPECT_FLOAT_EQ(atlas->getTileRects()[1].origin.x, 16.f);  // tile 7: column 2, row 1
    EXPECT_FLOAT_EQ(atlas->getTileRects()[1].origin.y, 10.f);
    atlas->setString("12345");
    EXPECT_EQ(atlas->getQuadsToDraw(), 5);
    EXPECT_EQ(atlas->getTextureAtlas()->getTotalQuads(), 5);
    // The texture atlas may hold more room than the five quads it is using.
    EXPECT_GE(atlas->getTextureAtlas()->getCapacity(), 5);
    // Five characters at 8 pixels each make 40.
    EXPECT_FLOAT_EQ(atlas->getContentSize().width, 40.f);

    atlas->setQuadsToDraw(-1);
    // A negative count is ignored, and the count stays at 5.
    EXPECT_EQ(atlas->getQuadsToDraw(), 5);
    atlas->setTextureAtlas(nullptr);
    EXPECT_EQ(atlas->getTexture(), nullptr);
    atlas->updateAtlasValues();  // without an atlas: nothing to fill, no crash
    // Giving a texture to a node whose atlas was cleared makes a new texture atlas and works the
    // tiling out again from the 40-pixel width: 40 / 8 = 5 a row.
    atlas->setTexture(cc::TextureCache::getInstance()->addImage("digits.png"));
    ASSERT_NE(atlas->getTextureAtlas(), nullptr);
    EXPECT_EQ(atlas->getItemsPerRow(), 5);
}

TEST_F(Labels, TrueTypeFontsAreMeasuredWithFreeType) {
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!cc::FileUtils::getInstance()->isFileExist(font)) GTEST_SKIP() << "no TrueType font on this machine";
    cc::Label* label = cc::Label::create();
    ASSERT_TRUE(label->setTTFConfig(cc::TTFConfig(font.c_str(), 20)));
    label->setString("i");
    float narrow = label->getContentSize().width;
    label->setString("W");
    float wide = label->getContentSize().width;
    EXPECT_GT(narrow, 0.f);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(label->getLineHeight(), 20.f);
    label->setString("WW");
    // Two W measure about twice one W. The 2-pixel tolerance covers the outer side bearings and
    // rounding.
    EXPECT_NEAR(label->getContentSize().width, 2 * wide, 2.f);
    EXPECT_EQ(label->getFontAtlas()->getSource(), cc::FontAtlas::Source::TTF);
}

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// System fonts are laid out as the font file fontconfig finds for their name:
// the same content size as a TrueType label of that file, proportional
// advances, and the file's line height.
TEST_F(Labels, SystemFontsMeasureAsTheirFontFile) {
    struct Case {
        const char* name;
        float size;
        const char* text;
    } cases[] = {
        {"Arial", 32, "wrapPed"},          {"Helvetica", 24, "AVAWay gypsy"}, {"", 16, "one two\nthree"},
        {"Marker Felt", 20, "Score: 100"}, {"DejaVu Sans", 48, "iiiiWWWW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("font '") + c.name + "'");
        // The family name, including the empty one, resolves to a font file path. A TrueType label
        // made from that file is the reference the system-font label must match exactly.
        std::string file = cc::FontAtlas::findSystemFont(c.name);
        ASSERT_TRUE(cc::FileUtils::getInstance()->isFileExist(file)) << file;
        cc::Label* system = cc::Label::createWithSystemFont(c.text, c.name, c.size);
        cc::Label* ttf = cc::Label::createWithTTF(c.text, file, c.size);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(ttf, nullptr);
        // The content sizes are compared for exact equality, not within a tolerance.
        EXPECT_EQ(system->getContentSize(), ttf->getContentSize());
        EXPECT_FLOAT_EQ(system->getLineHeight(), ttf->getLineHeight());
        EXPECT_EQ(system->getStringNumLines(), ttf->getStringNumLines());
        EXPECT_GT(system->getLineHeight(), c.size);
        // For each size, the line height lies strictly between the size and 1.5 times the size.
        EXPECT_LT(system->getLineHeight(), c.size * 1.5f);
        EXPECT_EQ(system->getFontAtlas(), nullptr);  // the system font stays no atlas a script sees
    }
    // Proportional: four i are far narrower than four W, where half-size boxes
    // made them equal.
    cc::Label* narrow = cc::Label::createWithSystemFont("iiii", "Arial", 40);
    cc::Label* wide = cc::Label::createWithSystemFont("WWWW", "Arial", 40);
    EXPECT_LT(narrow->getContentSize().width * 2.5f, wide->getContentSize().width);
    // A family fontconfig lacks still gives a readable font; the answer is kept.
    EXPECT_EQ(cc::FontAtlas::findSystemFont("No Such Family 123"), cc::FontAtlas::findSystemFont("No Such Family 123"));
    EXPECT_TRUE(cc::FileUtils::getInstance()->isFileExist(cc::FontAtlas::findSystemFont("No Such Family 123")));
}

// A bitmap-only font (BDF): glyphs of one fixed size, no outlines.
const char* kBitmapFont =
    "STARTFONT 2.1\nFONT -misc-tiny-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\n"
    "ENDCHAR\nENDFONT\n";

// The XML form of a bitmap font, as generators write it by default.
const char* kXmlFont =
    "<?xml version=\"1.0\"?>\n<font>\n"
    "  <info face=\"t\" size=\"16\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" "
    "smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" outline=\"0\"/>\n"
    "  <common lineHeight=\"16\" base=\"12\" scaleW=\"64\" scaleH=\"64\" pages=\"1\" packed=\"0\"/>\n"
    "  <pages>\n    <page id=\"0\" file=\"font.png\" />\n  </pages>\n"
    "  <chars count=\"1\">\n    <char id=\"65\" x=\"0\" y=\"0\" width=\"10\" height=\"12\" xoffset=\"0\" "
    "yoffset=\"2\" xadvance=\"10\" page=\"0\" chnl=\"15\" />\n  </chars>\n</font>\n";

// The same font in the binary form: "BMF", version 3, then blocks of a type
// byte and a 32-bit length (info, common, pages, chars), little-endian.
std::string binaryFont() {
    // Writes the low bytes of value, least significant first: le(16, 2) gives 0x10 then 0x00.
    auto le = [](unsigned value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xff);
        return out;
    };
    // Each block is its type as one byte, then the body's length in four bytes, then the body
    // itself.
    auto block = [&](int type, const std::string& body) {
        return std::string(1, char(type)) + le(unsigned(body.size()), 4) + body;
    };
    std::string info = le(16, 2) + le(0x02, 1) + le(0, 1) + le(100, 2) + le(1, 1) + le(0, 4) + le(1, 1) + le(1, 1) +
                       le(0, 1) + std::string("t", 2);
    // The same figures as the common line of kFont, in the order line height 16, base 12, width
    // and height 64, and 1 page.
    std::string common = le(16, 2) + le(12, 2) + le(64, 2) + le(64, 2) + le(1, 2) + le(0, 1) + le(0, 4);
    std::string pages = std::string("font.png", 9);
    // One char record matching the XML char: id 65, at 0,0, 10 by 12, offsets 0 and 2, advance 10,
    // page 0.
    std::string chars = le(65, 4) + le(0, 2) + le(0, 2) + le(10, 2) + le(12, 2) + le(0, 2) + le(2, 2) + le(10, 2) +
                        le(0, 1) + le(15, 1);
    return "BMF" + le(3, 1) + block(1, info) + block(2, common) + block(3, pages) + block(4, chars);
}

// Each font that does not load: nil as before, and one log line that names
// the file and says why.
TEST_F(Labels, FontsThatDoNotLoadLogOneLineWithTheFileAndTheReason) {
    writeText(dir + "/text.ttf", "not a font at all, only text");
    writeText(dir + "/bitmap.bdf", kBitmapFont);
    writeText(dir + "/nopage.fnt", "common lineHeight=16\nchar id=65 width=1 xadvance=1\n");
    writeText(dir + "/empty.fnt", "");
    writeText(dir + "/xml.fnt", kXmlFont);
    writeText(dir + "/binary.fnt", binaryFont());
    std::ifstream dejavu("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // head starts as 4096 zero bytes and is read over, so cut.ttf is at most the first 4 KiB of
    // the real font.
    std::string head(4096, '\0');
    dejavu.read(&head[0], std::streamsize(head.size()));
    writeText(dir + "/cut.ttf", head);
    // reason is a text that the single log line must contain. For cut.ttf only the prefix
    // "damaged: " is checked, whatever detail follows it.
    struct Case {
        const char* file;
        bool bitmapFont;
        const char* reason;
    } cases[] = {
        {"missing.ttf", false, "not found"},
        {"text.ttf", false, "format not supported"},
        {"cut.ttf", false, "damaged: "},
        {"bitmap.bdf", false, "no outlines"},
        {"missing.fnt", true, "not found"},
        {"empty.fnt", true, "empty"},
        {"nopage.fnt", true, "format not supported"},
        {"xml.fnt", true, "the XML form of bitmap fonts is not read"},
        {"binary.fnt", true, "the binary form of bitmap fonts is not read"},
    };
    for (const Case& c : cases) {
        // The log is cleared before each load, so the single line counted afterwards belongs to
        // this file alone.
        cc::LogSink::getInstance()->clear();
        cc::Label* label = c.bitmapFont ? cc::Label::createWithBMFont(c.file, "A")
                                        : cc::Label::createWithTTF("A", c.file, 20);
        EXPECT_EQ(label, nullptr) << c.file;
        const auto& lines = cc::LogSink::getInstance()->lines();
        ASSERT_EQ(lines.size(), 1u) << c.file;
        // Both the file name as passed and the reason must appear in that one line.
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
    // A colour emoji font of bitmap strikes, where one is installed, says so.
    const char* emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // Checked only where that file exists.
    if (cc::FileUtils::getInstance()->isFileExist(emoji)) {
        cc::LogSink::getInstance()->clear();
        EXPECT_EQ(cc::Label::createWithTTF("A", emoji, 20), nullptr);
        ASSERT_EQ(cc::LogSink::getInstance()->lines().size(), 1u);
        EXPECT_NE(cc::LogSink::getInstance()->lines()[0].find("no outlines, only colour bitmap glyphs"),
                  std::string::npos);
    }
}

// A character the font lacks keeps its width: a system font takes it from an
// installed font that has it (CJK from WenQuanYi Micro Hei, which the
// project's install script installs); a font file, or a character no font
// has, draws the font's missing-glyph box with its advance.
TEST_F(Labels, MissingGlyphsFallBackOrDrawTheBoxWithItsAdvance) {
    const char* cjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    ASSERT_TRUE(cc::FileUtils::getInstance()->isFileExist(kDejaVu));
    ASSERT_TRUE(cc::FileUtils::getInstance()->isFileExist(cjkFont)) << "tools/install-deps installs it";
    // A null label measures -1, so a failed create fails the width comparisons instead of
    // dereferencing null.
    auto width = [](cc::Label* label) { return label ? label->getContentSize().width : -1.f; };

    // The font file: every missing character is the box, glyph 0, with its advance.
    cc::FontAtlas* dejavu = cc::FontAtlas::createWithTTF(kDejaVu, 20);
    ASSERT_NE(dejavu, nullptr);
    cc::FontAtlas::Glyph box, chinese;
    ASSERT_TRUE(dejavu->getGlyph(U'\uFFFF' - 1, &box));  // a noncharacter: no font has it
    EXPECT_GT(box.advance, 0.f);
    EXPECT_GT(box.width, 0.f) << "DejaVu's missing-glyph box has an outline";
    ASSERT_TRUE(dejavu->getGlyph(U'\u4E2D', &chinese));
    // The CJK character, absent from this font, gets exactly the box's advance.
    EXPECT_FLOAT_EQ(chinese.advance, box.advance);
    cc::Label* file = cc::Label::createWithTTF("A\u4E2D\u6587", kDejaVu, 20);
    cc::Label* latin = cc::Label::createWithTTF("A", kDejaVu, 20);
    // The width is A plus two box advances, within one pixel.
    EXPECT_NEAR(width(file), width(latin) + 2 * box.advance, 1.f);
    ASSERT_NE(file->getLetter(1), nullptr) << "the box is drawn";

    // Characters that draw nothing get no box.
    cc::FontAtlas::Glyph none;
    // Unlike an unknown character, these draw nothing, so getGlyph returns false and no box is
    // laid out for them.
    EXPECT_FALSE(dejavu->getGlyph(U'\U000E0001', &none));  // a language tag
    EXPECT_FALSE(dejavu->getGlyph(U'\r', &none));

    // A system font: the CJK characters come from the CJK font, at its advance.
    cc::Label* system = cc::Label::createWithSystemFont("A\u4E2D\u6587", "DejaVu Sans", 20);
    cc::Label* cjk = cc::Label::createWithTTF("\u4E2D\u6587", cjkFont, 20);
    ASSERT_NE(cjk, nullptr);
    EXPECT_GT(width(cjk), 4 * box.advance / 2.f);
    // The system font's width is its Latin part plus the width the CJK font gives the two Chinese
    // characters.
    EXPECT_NEAR(width(system), width(latin) + width(cjk), 1.f);
    EXPECT_GT(width(cjk), 2 * box.advance) << "the fallback's glyphs, not the box";
    // No installed font has it: the system font's own box.
    cc::Label* nowhere = cc::Label::createWithSystemFont("A\U0010FFFD", "DejaVu Sans", 20);
    EXPECT_NEAR(width(nowhere), width(latin) + box.advance, 1.f);
    // The text texture of a system font lays out the same way.
    auto* texture = new cc::Texture2D();
    // The texture is rendered from the text with the system font, and its pixel width matches the
    // label's width.
    ASSERT_TRUE(texture->initWithString("A\u4E2D\u6587", "DejaVu Sans", 20));
    EXPECT_NEAR(float(texture->getPixelsWide()), width(system), 1.f);
    // Made with new, so the one reference is released here.
    texture->release();
}

// TrueType labels of one file, size and outline share one atlas; sizes share
// the file's face; the atlas leaves the cache with its last label.
TEST_F(Labels, TrueTypeAtlasesAreSharedAndLeaveWithTheirLastLabel) {
    if (!cc::FileUtils::getInstance()->isFileExist(kDejaVu)) GTEST_SKIP() << "no TrueType font on this machine";
    // Draining the pool first ends any autoreleased labels left over from earlier, so the counts
    // below start from a settled cache.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    const int atlasesBefore = cc::FontAtlas::getCachedTTFCount();
    const int facesBefore = cc::FontAtlas::getOpenFaceCount();
    // The same file through a search path shares with its full path.
    cc::FileUtils::getInstance()->addSearchPath("/usr/share/fonts/truetype/dejavu/", true);
    std::vector<cc::Label*> labels = {
        cc::Label::createWithTTF("a", kDejaVu, 20),
        cc::Label::createWithTTF("b", kDejaVu, 20),
        cc::Label::createWithTTF("c", "DejaVuSans.ttf", 20),
        cc::Label::createWithTTF(cc::TTFConfig(kDejaVu, 20), "d"),
        cc::Label::createWithSystemFont("e", kDejaVu, 20),
        cc::Label::createWithTTF("f", kDejaVu, 30),
        cc::Label::createWithTTF(cc::TTFConfig(kDejaVu, 20, cc::GlyphCollection::DYNAMIC, nullptr, false, 2), "g"),
    };
    for (cc::Label* l : labels) {
        ASSERT_NE(l, nullptr);
        // Retained so that every label outlives the pool clear further down.
        l->retain();
    }
    cc::FontAtlas* shared = labels[0]->getFontAtlas();
    ASSERT_NE(shared, nullptr);
    for (int i : {1, 2, 3}) EXPECT_EQ(labels[size_t(i)]->getFontAtlas(), shared) << i;
    EXPECT_NE(labels[5]->getFontAtlas(), shared);  // another size
    EXPECT_NE(labels[6]->getFontAtlas(), shared);  // an outline
    // Three more atlases: the shared one at size 20, one at size 30, and the outlined one at size
    // 20. The system-font label adds none.
    EXPECT_EQ(cc::FontAtlas::getCachedTTFCount(), atlasesBefore + 3);
    // All three atlases read from a single open face.
    EXPECT_EQ(cc::FontAtlas::getOpenFaceCount(), facesBefore + 1);
    // Both sizes measure from one face: each keeps its own metrics.
    EXPECT_LT(labels[0]->getLineHeight(), labels[5]->getLineHeight());
    labels[0]->setString("WW");
    labels[5]->setString("WW");
    // 30 / 20 = 1.5, the ratio of the two font sizes.
    EXPECT_NEAR(labels[5]->getContentSize().width / labels[0]->getContentSize().width, 1.5f, 0.1f);

    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    // Releases every label but the last, the outlined one. The shared and size-30 atlases leave
    // with their labels, and the face stays open for the outline's atlas.
    for (size_t i = 0; i + 1 < labels.size(); ++i) labels[i]->release();
    EXPECT_EQ(cc::FontAtlas::getCachedTTFCount(), atlasesBefore + 1);  // the outline's lives on
    EXPECT_EQ(cc::FontAtlas::getOpenFaceCount(), facesBefore + 1);
    labels.back()->release();
    EXPECT_EQ(cc::FontAtlas::getCachedTTFCount(), atlasesBefore);
    EXPECT_EQ(cc::FontAtlas::getOpenFaceCount(), facesBefore);
    // A new label after that opens the font again.
    cc::Label* again = cc::Label::createWithTTF("WW", kDejaVu, 20);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->getContentSize().width, 20.f);
    // The new label rebuilds an atlas for size 20, so the count is one above the start again.
    EXPECT_EQ(cc::FontAtlas::getCachedTTFCount(), atlasesBefore + 1);
}

// Bitmap-font labels of one file share one parsed font and its page, found
// by the file's full path; the font leaves the cache with its last label.
TEST_F(Labels, BitmapFontsAreSharedAndLeaveWithTheirLastLabel) {
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    const int before = cc::FontAtlas::getCachedBMFontCount();
    // The same contents under another name make a separate cache entry, because fonts are found by
    // full path.
    writeText(dir + "/other.fnt", kFont);
    std::vector<cc::Label*> labels = {
        cc::Label::createWithBMFont("font.fnt", "AB"),
        cc::Label::createWithBMFont(dir + "/font.fnt", "AB"),
        cc::Label::createWithBMFont("font.fnt", "A", cc::TextHAlignment::RIGHT),
        cc::Label::createWithBMFont("other.fnt", "A"),
    };
    for (cc::Label* l : labels) {
        ASSERT_NE(l, nullptr);
        l->retain();
    }
    EXPECT_EQ(labels[1]->getFontAtlas(), labels[0]->getFontAtlas());
    EXPECT_EQ(labels[2]->getFontAtlas(), labels[0]->getFontAtlas());
    EXPECT_NE(labels[3]->getFontAtlas(), labels[0]->getFontAtlas());
    // Two parsed fonts: font.fnt, reached by bare name, by full path and with an alignment, and
    // other.fnt.
    EXPECT_EQ(cc::FontAtlas::getCachedBMFontCount(), before + 2);
    // Sharing changes no layout: kerning and line height as a font of its own.
    EXPECT_FLOAT_EQ(labels[1]->getContentSize().width, 28.f);
    EXPECT_FLOAT_EQ(labels[1]->getLineHeight(), 16.f);

    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    // Releasing the three font.fnt labels drops that entry, and other.fnt stays.
    for (size_t i = 0; i < 3; ++i) labels[i]->release();
    EXPECT_EQ(cc::FontAtlas::getCachedBMFontCount(), before + 1);
    labels[3]->release();
    EXPECT_EQ(cc::FontAtlas::getCachedBMFontCount(), before);
    // A label made after that reads the file again, as it now is.
    writeText(dir + "/font.fnt", "common lineHeight=20\npage id=0 file=\"font.png\"\nchar id=65 width=4 xadvance=7\n");
    cc::Label* again = cc::Label::createWithBMFont("font.fnt", "AA");
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->getLineHeight(), 20.f);
    EXPECT_EQ(cc::FontAtlas::getCachedBMFontCount(), before + 1);
}

// Glyphs go into pages as text needs them; a full page starts another, and
// every glyph keeps its own place.
TEST_F(Labels, GlyphPagesGrowAsTextNeedsThem) {
    if (!cc::FileUtils::getInstance()->isFileExist(kDejaVu)) GTEST_SKIP() << "no TrueType font on this machine";
    cc::FontAtlas* atlas = cc::FontAtlas::createWithTTF(kDejaVu, 96);
    ASSERT_NE(atlas, nullptr);
    // Retained so that it outlives any pool clear until the release at the end.
    atlas->retain();
    EXPECT_EQ(atlas->getPageCount(), 0);  // nothing drawn, nothing rendered
    cc::Texture2D* texture = nullptr;
    cc::Rect rect;
    ASSERT_TRUE(atlas->getGlyphImage(U'A', &texture, &rect));
    EXPECT_EQ(atlas->getPageCount(), 1);
    EXPECT_FALSE(atlas->getGlyphImage(U' ', &texture, &rect));  // no image
    std::map<cc::Texture2D*, std::vector<cc::Rect>> placed;
    // All 94 printable ASCII characters from '!' to '~' at 96 pixels. Each rectangle must lie
    // inside its page and overlap no earlier rectangle on that page.
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        cc::Texture2D* t = nullptr;
        cc::Rect r;
        ASSERT_TRUE(atlas->getGlyphImage(c, &t, &r)) << int(c);
        ASSERT_NE(t, nullptr);
        EXPECT_GE(r.origin.x, 0.f);
        EXPECT_GE(r.origin.y, 0.f);
        EXPECT_LE(r.origin.x + r.size.width, float(t->getPixelsWide()));
        EXPECT_LE(r.origin.y + r.size.height, float(t->getPixelsHigh()));
        for (const cc::Rect& other : placed[t]) EXPECT_FALSE(r.intersectsRect(other)) << int(c);
        placed[t].push_back(r);
    }
    // At 96 pixels these glyphs do not fit on one page.
    EXPECT_GE(atlas->getPageCount(), 2);
    // Every page that exists holds at least one of these glyphs.
    EXPECT_EQ(int(placed.size()), atlas->getPageCount());
    // Asking again gives the same place.
    cc::Texture2D* t2 = nullptr;
    cc::Rect r2;
    ASSERT_TRUE(atlas->getGlyphImage(U'A', &t2, &r2));
    // A keeps its first page and rectangle after the later pages were added.
    EXPECT_EQ(t2, texture);
    EXPECT_EQ(r2, rect);
    atlas->release();
}

// --- Bindings ------------------------------------------------------------------

TEST_F(Labels, CountAndConversionMessages) {
    const std::string member = " has wrong number of arguments: %d, was expecting %d \n";
    struct Case {
        const char* code;
        std::string message;
    } cases[] = {
        {"cc.Label:createWithBMFont('font.fnt')",
         "cc.Label:createWithBMFont has wrong number of arguments: 1, was expecting 2\n "},
        {"cc.Label:createWithSystemFont('a', 'Arial', 'big')",
         "invalid arguments in function 'lua_cc_Label_createWithSystemFont'"},
        {"cc.Label:createWithCharMap('a', 1)",
         "cc.Label:createWithCharMap has wrong number of arguments: 2, was expecting 1"},
        {"cc.LabelAtlas:_create('a')", "cc.LabelAtlas:create has wrong number of arguments: 1, was expecting 2"},
        {"cc.AtlasNode:create('a', 1, 2)", "cc.AtlasNode:create has wrong number of arguments: 3, was expecting 4\n "},
        {"cc.Label:create():setTTFConfig('x')", "invalid arguments in function 'lua_cc_Label_setTTFConfig'"},
        {"cc.Label:create():enableShadow(1, 2, 3, 4)",
         "cc.Label:enableShadow has wrong number of arguments: 4, was expecting 0 \n"},
        {"cc.Label:create():enableOutline()",
         "cc.Label:enableOutline has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.Label:create():setAlignment()",
         "cc.Label:setAlignment has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.Label:create():setCharMap('a', 'b')",
         "cc.Label:setCharMap has wrong number of arguments: 2, was expecting 1 \n"},
        {"cc.LabelAtlas:_create():initWithString('a')",
         "cc.LabelAtlas:initWithString has wrong number of arguments: 1, was expecting 5 \n"},
        {"cc.AtlasNode:create('digits.png', 8, 10, 1):setQuadsToDraw('x')",
         "invalid arguments in function 'lua_cc_AtlasNode_setQuadsToDraw'"},
    };
    // Only the end of each message is compared, so its trailing spaces and newlines must match
    // exactly. Names appear as the bindings print them, for example cc.LabelAtlas:create for a
    // call to _create.
    for (const Case& c : cases) {
        std::string message = run(c.code);
        // Stops here when the message is shorter than the expected ending, so substr below is
        // never given a start past the end.
        ASSERT_GE(message.size(), c.message.size()) << c.code << ": " << message;
        EXPECT_EQ(message.substr(message.size() - c.message.size()), c.message) << c.code;
    }
}

TEST_F(Labels, CreatorsFillTheOmittedArguments) {
    ASSERT_EQ(run("bm = cc.Label:createWithBMFont('font.fnt', 'AB')\n"
                  "sys = cc.Label:createWithSystemFont('hi', 'Arial', 20)\n"
                  "tex = cc.Label:createWithCharMap(nil, 8, 10, 48)\n"
                  "file = cc.Label:createWithCharMap('digits.png', 8, 10, 48)\n"
                  "missing = cc.Label:createWithBMFont('missing.fnt', 'x')"),
              "");
    // global reads the Lua global as the named type. The two-argument creator filled in LEFT
    // alignment and a maximum line width of 0.
    cc::Label* bm = global<cc::Label>("bm", "cc.Label");
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->getHorizontalAlignment(), cc::TextHAlignment::LEFT);
    EXPECT_EQ(bm->getMaxLineWidth(), 0u);
    EXPECT_FLOAT_EQ(bm->getContentSize().width, 28.f);
    cc::Label* sys = global<cc::Label>("sys", "cc.Label");
    ASSERT_NE(sys, nullptr);
    // Given three arguments, the system-font creator leaves the dimensions at 0 and the vertical
    // alignment at TOP.
    EXPECT_EQ(sys->getDimensions().width, 0.f);
    EXPECT_EQ(sys->getVerticalAlignment(), cc::TextVAlignment::TOP);
    EXPECT_EQ(sys->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(sys->getSystemFontSize(), 20.f);
    // The texture form took nil as a null texture, which the engine refuses.
    EXPECT_EQ(run("assert(tex == nil and missing == nil)"), "");
    cc::Label* file = global<cc::Label>("file", "cc.Label");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getFontKind(), cc::Label::FontKind::CHARMAP);

    EXPECT_EQ(run("local a = cc.LabelAtlas:_create()\n"
                  "assert(a:getString() == '')\n"
                  "-- create on the class table is the atlas node's\n"
                  "n = cc.LabelAtlas:create('digits.png', 8, 10, 3)\n"
                  "assert(n:getQuadsToDraw() == 3)\n"
                  "la = cc.LabelAtlas:_create('12', 'digits.png', 8, 10, 48)\n"
                  "assert(la:getString() == '12')\n"
                  "assert(la:initWithString('345', la:getTexture(), 8, 10, 48) == true)\n"
                  "assert(la:getString() == '345')"),
              "");
    cc::AtlasNode* node = global<cc::AtlasNode>("n", "cc.AtlasNode");
    ASSERT_NE(node, nullptr);
    // typeid of the dereferenced pointer gives the dynamic type: a plain AtlasNode, not a
    // LabelAtlas.
    EXPECT_EQ(typeid(*node), typeid(cc::AtlasNode));
}

TEST_F(Labels, MembersPassDefaultsAndKeepTheOtherHalf) {
    // The last two numbers are the horizontal and vertical alignment. setAlignment(2) then changes
    // only the horizontal one, to RIGHT, and the vertical 2 stays BOTTOM. setWidth and setHeight
    // replace 50 by 30 with 70 by 40.
    ASSERT_EQ(run("l = cc.Label:createWithSystemFont('hi', 'Arial', 20, {width = 50, height = 30}, 1, 2)\n"
                  "l:enableShadow()\n"
                  "l:enableOutline({r = 1, g = 2, b = 3, a = 4})\n"
                  "l:setAlignment(2)\n"
                  "l:setWidth(70)\n"
                  "l:setHeight(40)\n"
                  "l:setLineHeight(25)\n"
                  "l:setTextColor({r = 10, g = 20, b = 30, a = 40})"),
              "");
    cc::Label* l = global<cc::Label>("l", "cc.Label");
    ASSERT_NE(l, nullptr);
    // enableShadow with no arguments gives black, an offset of 2, -2 and a blur of 0.
    EXPECT_TRUE(l->isShadowEnabled());
    EXPECT_EQ(l->getShadowColor(), cc::Color4B::BLACK);
    EXPECT_EQ(l->getShadowOffset().width, 2.f);
    EXPECT_EQ(l->getShadowOffset().height, -2.f);
    EXPECT_EQ(l->getShadowBlurRadius(), 0);
    EXPECT_EQ(l->getLabelEffectType(), cc::LabelEffect::OUTLINE);
    // Given only a colour, the outline size is -1, and the blue channel keeps the 3 passed in.
    EXPECT_EQ(l->getOutlineSize(), -1);
    EXPECT_EQ(l->getEffectColor().b, 3);
    EXPECT_EQ(l->getHorizontalAlignment(), cc::TextHAlignment::RIGHT);
    EXPECT_EQ(l->getVerticalAlignment(), cc::TextVAlignment::BOTTOM);
    EXPECT_EQ(l->getDimensions().width, 70.f);
    EXPECT_EQ(l->getDimensions().height, 40.f);
    // Read back from Lua as well. setTTFConfig with a missing file returns false, yet getTTFConfig
    // then reports size 12. Switching to the bitmap font and then the character map both succeed.
    EXPECT_EQ(run("assert(l:getWidth() == 70 and l:getHeight() == 40)\n"
                  "local d = l:getDimensions(); assert(d.width == 70 and d.height == 40)\n"
                  "assert(l:getTextAlignment() == 2 and l:getVerticalAlignment() == 2)\n"
                  "assert(l:getLineHeight() == 25)\n"
                  "assert(l:getTextColor().g == 20)\n"
                  "assert(l:getString() == 'hi' and l:getStringLength() == 2 and l:getStringNumLines() == 1)\n"
                  "assert(l:getLetter(0) ~= nil and l:getLetter(5) == nil)\n"
                  "assert(l:getFontAtlas() == nil)\n"
                  "assert(l:setTTFConfig({fontFilePath = 'missing.ttf', fontSize = 12}) == false)\n"
                  "assert(l:getTTFConfig().fontSize == 12)\n"
                  "assert(l:setBMFontFilePath('font.fnt') == true and l:getBMFontFilePath() == 'font.fnt')\n"
                  "assert(l:setCharMap('digits.plist') == true)\n"
                  "l:disableEffect()"),
              "");
    // disableEffect clears both the outline and the shadow.
    EXPECT_EQ(l->getLabelEffectType(), cc::LabelEffect::NORMAL);
    EXPECT_FALSE(l->isShadowEnabled());
}

}  // namespace
