// The experimental map and layers: CSV and zlib layers, flipped gids, tile
// sprites and their edits, properties, and refusals.
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "tilemap/ExperimentalTMX.h"
#include "tilemap/TMX.h"

using cc::Vec2;
namespace ex = cc::experimental;

namespace {

// Each group of three bytes is packed into a 24-bit value with the first byte highest, then read
// out as four 6-bit digits. In a final short group the absent bytes count as zero and their digits
// become '='. For example, two bytes give three digits and one '='.
std::string toBase64(const std::vector<unsigned char>& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        unsigned v = unsigned(in[i]) << 16 | (i + 1 < in.size() ? unsigned(in[i + 1]) << 8 : 0) |
                     (i + 2 < in.size() ? unsigned(in[i + 2]) : 0);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < in.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? digits[v & 63] : '=';
    }
    return out;
}

// Little-endian gids, zlib-compressed, in base64.
std::string zlibLayer(const std::vector<uint32_t>& gids) {
    // Every gid becomes four bytes, lowest byte first, so gid 7 is written as 07 00 00 00.
    std::vector<unsigned char> plain;
    for (uint32_t g : gids)
        for (int b = 0; b < 4; ++b) plain.push_back((g >> (8 * b)) & 0xff);
    // compressBound gives the worst-case packed size. compress then lowers size to the bytes it
    // actually wrote, and the resize trims the buffer to that count before encoding.
    uLongf size = compressBound(uLong(plain.size()));
    std::vector<unsigned char> packed(size);
    compress(packed.data(), &size, plain.data(), uLong(plain.size()));
    packed.resize(size);
    return toBase64(packed);
}

// The three flip flags are the top three bits of a gid. They are ORed onto tile ids in mapText and
// come back separately as TMXTileFlags.
const uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;

// This is a 3 by 2 map of 16 by 8 tiles, with each layer given row by row. Ground is "1,2,0" then
// "H|4, 5, D|V|6", and sky is "0,7,0" then "0, V|8, 0". Tile id 4 of a tileset whose firstgid is 1
// is gid 5, which carries the "solid" property.
std::string mapText() {
    return "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"8\">"
           "<properties><property name=\"music\" value=\"theme.ogg\"/></properties>"
           "<tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"16\" tileheight=\"8\">"
           "<image source=\"terrain.png\" width=\"64\" height=\"16\"/>"
           "<tile id=\"4\"><properties><property name=\"solid\" value=\"yes\"/></properties></tile>"
           "</tileset>"
           "<layer name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2,0," +
           std::to_string(kFlipH | 4) + ",5," + std::to_string(kFlipD | kFlipV | 6) +
           "</data></layer>"
           "<layer name=\"sky\" width=\"3\" height=\"2\"><data encoding=\"base64\" compression=\"zlib\">" +
           zlibLayer({0, 7, 0, 0, kFlipV | 8, 0}) +
           "</data></layer>"
           "<objectgroup name=\"spawns\"><object name=\"hero\" x=\"10\" y=\"4\"/></objectgroup>"
           "</map>";
}

// Each test gets a freshly parsed map. It is retained in SetUp and released in TearDown before the
// autorelease pool is cleared, so it lives for the whole test.
class ExperimentalTmx : public ::testing::Test {
protected:
    void SetUp() override {
        map = ex::TMXTiledMap::createWithXML(mapText(), "");
        ASSERT_NE(map, nullptr);
        map->retain();
    }
    void TearDown() override {
        map->release();
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ex::TMXTiledMap* map = nullptr;
};

// The last three cases lie outside the 3 by 2 layer, one per side, and must read as gid 0 with no
// flags.
TEST_F(ExperimentalTmx, LayersKeepGidsAndFlagsFromCsvAndZlib) {
    ex::TMXLayer* ground = map->getLayer("ground");
    ex::TMXLayer* sky = map->getLayer("sky");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(map->getLayer("none"), nullptr);
    struct Case {
        ex::TMXLayer* layer;
        Vec2 at;
        uint32_t gid, flags;
    } cases[] = {
        {ground, {0, 0}, 1, 0},      {ground, {2, 0}, 0, 0},
        {ground, {0, 1}, 4, kFlipH}, {ground, {2, 1}, 6, kFlipD | kFlipV},
        {sky, {1, 0}, 7, 0},         {sky, {1, 1}, 8, kFlipV},
        {ground, {3, 0}, 0, 0},      {ground, {-1, 0}, 0, 0},
        {ground, {0, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        // flags starts at a value no case expects, so each check proves that getTileGIDAt wrote
        // it, including the zero for empty and outside cells.
        cc::TMXTileFlags flags = static_cast<cc::TMXTileFlags>(123);
        EXPECT_EQ(c.layer->getTileGIDAt(c.at, &flags), c.gid) << c.at.x << "," << c.at.y;
        EXPECT_EQ(uint32_t(flags), c.flags) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(ground->getLayerSize().width, 3.f);
    EXPECT_EQ(map->getMapSize().height, 2.f);
    // The content width is 3 columns times 16 pixels, which gives 48.
    EXPECT_EQ(map->getContentSize().width, 48.f);
}

TEST_F(ExperimentalTmx, EveryTileIsASpritePlacedAndFlippedByItsGid) {
    ex::TMXLayer* ground = map->getLayer("ground");
    // Ground has six cells, one of them gid 0, so it should have five tile sprites.
    EXPECT_EQ(ground->getChildrenCount(), 5);
    cc::Sprite* first = ground->getTileAt(Vec2(0, 0));
    ASSERT_NE(first, nullptr);
    // With 2 rows of 8 pixels, row 0 sits at y = (2 - 1 - 0) * 8 = 8.
    EXPECT_EQ(first->getPosition(), Vec2(0, 8));  // row 0 is the top row
    EXPECT_EQ(ground->getTileAt(Vec2(2, 0)), nullptr);
    cc::Sprite* flipped = ground->getTileAt(Vec2(0, 1));
    EXPECT_TRUE(flipped->isFlippedX());
    EXPECT_FALSE(flipped->isFlippedY());
    // Diagonal and vertical: turned 270 degrees about the centre.
    cc::Sprite* turned = ground->getTileAt(Vec2(2, 1));
    EXPECT_EQ(turned->getRotation(), 270.f);
    EXPECT_EQ(turned->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The sprite is centre-anchored, so its position is its cell corner (column 2 at x 32, row 1
    // at y 0) plus half a tile, (8, 4).
    EXPECT_EQ(turned->getPosition(), Vec2(32 + 8, 0 + 4));
    // getPositionAt gives the cell's bottom-left corner, so column 1 of row 1 is at (16, 0).
    EXPECT_EQ(ground->getPositionAt(Vec2(1, 1)), Vec2(16, 0));
}

TEST_F(ExperimentalTmx, EditsChangeGidsAndSprites) {
    ex::TMXLayer* ground = map->getLayer("ground");
    // Cell (2,0) was empty, so setting a gid here has to create a sprite.
    ground->setTileGID(3, Vec2(2, 0), static_cast<cc::TMXTileFlags>(kFlipV));
    cc::TMXTileFlags flags;
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 0), &flags), 3u);
    EXPECT_EQ(uint32_t(flags), kFlipV);
    ASSERT_NE(ground->getTileAt(Vec2(2, 0)), nullptr);
    EXPECT_TRUE(ground->getTileAt(Vec2(2, 0))->isFlippedY());
    // Setting the same gid again without flags has to clear the vertical flip from the existing
    // sprite.
    ground->setTileGID(3, Vec2(2, 0));
    EXPECT_FALSE(ground->getTileAt(Vec2(2, 0))->isFlippedY());
    ground->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(ground->getTileAt(Vec2(0, 0)), nullptr);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 0)), 0u);
    ground->setTileGID(0, Vec2(1, 0));
    EXPECT_EQ(ground->getTileAt(Vec2(1, 0)), nullptr);
    // The count goes from 5, to 6 after filling (2,0), to 5 after removing (0,0), to 4 after
    // setting gid 0 at (1,0).
    EXPECT_EQ(ground->getChildrenCount(), 4);
    // Outside the layer: refused.
    ground->setTileGID(2, Vec2(9, 9));
    ground->removeTileAt(Vec2(-1, 0));
    EXPECT_EQ(ground->getChildrenCount(), 4);
}

TEST_F(ExperimentalTmx, PropertiesObjectGroupsAndRefusals) {
    EXPECT_EQ(map->getProperty("music").asString(), "theme.ogg");
    EXPECT_TRUE(map->getProperty("none").isNull());
    // Gid 5 is tile id 4 of the tileset that starts at gid 1, the only tile with properties, so
    // any other gid should give null.
    EXPECT_FALSE(map->getPropertiesForGID(5).isNull());
    EXPECT_TRUE(map->getPropertiesForGID(99).isNull());
    ASSERT_NE(map->getObjectGroup("spawns"), nullptr);
    EXPECT_EQ(map->getObjectGroup("none"), nullptr);
    EXPECT_EQ(ex::TMXTiledMap::create(""), nullptr);
    EXPECT_EQ(ex::TMXTiledMap::create("missing.tmx"), nullptr);
    EXPECT_EQ(ex::TMXTiledMap::createWithXML("<map", ""), nullptr);
    EXPECT_EQ(ex::TMXLayer::create(nullptr, nullptr, nullptr), nullptr);
    // A bare layer refuses everything without crashing.
    auto* bare = new ex::TMXLayer();
    EXPECT_EQ(bare->getTileAt(Vec2(0, 0)), nullptr);
    EXPECT_EQ(bare->getTileGIDAt(Vec2(0, 0)), 0u);
    bare->setTileGID(1, Vec2(0, 0));
    bare->removeTileAt(Vec2(0, 0));
    bare->setupTiles();
    bare->setupTileSprite(nullptr, Vec2(0, 0), 1);
    bare->release();
}

// Writes a file under the folder, which it makes; the file's path.
std::string writeTestFile(const std::string& dir, const std::string& name, const std::string& text) {
    // The folder is made with a shell mkdir -p around the quoted path. Failures here are EXPECT
    // checks only, so the path is returned even when writing fails.
    std::string mkdir = "mkdir -p '" + dir + "'";
    EXPECT_EQ(std::system(mkdir.c_str()), 0);
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// A tile set whose <image> gives no width or height is cut by the size of the
// image it loads, as the core map cuts it: tile n lies in its row and column
// of the image, not down a single column.
TEST(ExperimentalTmxImageSize, TilesAreCutByTheLoadedImageWhenTheFileGivesNoSize) {
    // Inside the writable path: the engine writes images nowhere else.
    std::string dir = cc::FileUtils::getInstance()->getWritablePath() + "ccexp-image-size-" + std::to_string(getpid());
    // Images are saved only inside the writable path, so the test folder is made there and named
    // with the process id.
    ASSERT_TRUE(cc::FileUtils::getInstance()->createDirectory(dir));
    struct Case {
        const char* name;
        int imageW, imageH, margin, spacing;
        bool external;
        // The texture rectangle of each of the layer's four tiles, gids 1, 2, 5 and 6.
        std::vector<cc::Rect> want;
    };
    // 8 x 8 tiles. 32 x 16: four to a row. 40 x 28 with margin 2 and spacing 4:
    // (40 - 4 + 4) / 12 = 3 to a row, tile n at (2 + 12 (n % 3), 2 + 12 (n / 3)).
    const std::vector<Case> cases = {
        {"inline", 32, 16, 0, 0, false, {{0, 0, 8, 8}, {8, 0, 8, 8}, {0, 8, 8, 8}, {8, 8, 8, 8}}},
        {"tsx", 32, 16, 0, 0, true, {{0, 0, 8, 8}, {8, 0, 8, 8}, {0, 8, 8, 8}, {8, 8, 8, 8}}},
        {"inline-margin-spacing", 40, 28, 2, 4, false, {{2, 2, 8, 8}, {14, 2, 8, 8}, {14, 14, 8, 8}, {26, 14, 8, 8}}},
        {"tsx-margin-spacing", 40, 28, 2, 4, true, {{2, 2, 8, 8}, {14, 2, 8, 8}, {14, 14, 8, 8}, {26, 14, 8, 8}}},
    };
    // For each case the test saves an opaque PNG of the case's size and writes a tileset whose
    // <image> has no width or height. It builds a 2 by 2 map over gids 1, 2, 5 and 6, then loads
    // it with both the experimental and the core map.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string image = std::string(c.name) + ".png";
        // Only the image's size matters for how tiles are cut, so its pixels are all 255.
        std::vector<unsigned char> rgba(size_t(c.imageW * c.imageH * 4), 255);
        auto* png = new cc::Image();
        bool saved = png->initWithRGBAData(rgba.data(), c.imageW, c.imageH) &&
                     png->saveToFile(dir + "/" + image, false);
        png->release();
        ASSERT_TRUE(saved);
        std::string set = "name=\"s\" tilewidth=\"8\" tileheight=\"8\" margin=\"" + std::to_string(c.margin) +
                          "\" spacing=\"" + std::to_string(c.spacing) + "\"><image source=\"" + image +
                          "\"/></tileset>";
        // set holds everything after "<tileset ". The inline form adds firstgid, and a .tsx file
        // uses set on its own as a complete tileset element.
        std::string tileset = "<tileset firstgid=\"1\" " + set;
        // For the external cases, the map's tileset is replaced by a reference to the .tsx file
        // holding the same attributes and image.
        if (c.external) {
            writeTestFile(dir, std::string(c.name) + ".tsx", "<tileset " + set);
            tileset = "<tileset firstgid=\"1\" source=\"" + std::string(c.name) + ".tsx\"/>";
        }
        std::string path = writeTestFile(
            dir, std::string(c.name) + ".tmx",
            "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">" + tileset +
                "<layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,5,6</data></layer></map>");
        ex::TMXTiledMap* map = ex::TMXTiledMap::create(path);
        cc::TMXTiledMap* core = cc::TMXTiledMap::create(path);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(core, nullptr);
        ASSERT_NE(map->getLayer("l"), nullptr);
        for (int i = 0; i < 4; ++i) {
            // Cell i is at (i % 2, i / 2). For example, i = 2 is (0,1), holding gid 5, which is
            // tile 4. With four tiles to a row that is column 0, row 1, giving origin (0, 8).
            Vec2 at(float(i % 2), float(i / 2));
            cc::Sprite* tile = map->getLayer("l")->getTileAt(at);
            cc::Sprite* coreTile = core->getLayer("l")->getTileAt(at);
            ASSERT_NE(tile, nullptr);
            ASSERT_NE(coreTile, nullptr);
            ASSERT_NE(tile->getTexture(), nullptr) << "the tile image loads";
            EXPECT_TRUE(tile->getTextureRect().equals(c.want[size_t(i)]))
                << "tile " << i << ": " << tile->getTextureRect().origin.x << ", " << tile->getTextureRect().origin.y;
            EXPECT_TRUE(coreTile->getTextureRect().equals(c.want[size_t(i)])) << "the core map's tile " << i;
        }
    }
    // The pool is cleared before the folder is removed, so the maps, sprites and textures from the
    // loop are let go first.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    cc::FileUtils::getInstance()->removeDirectory(dir + "/");
}

}  // namespace
