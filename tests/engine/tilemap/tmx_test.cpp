// TMX documents parsed into map infos, the layers and maps built from them,
// and the parallax node's child placement.
#include "tilemap/TMX.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "2d/ParallaxNode.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "tilemap/ExperimentalTMX.h"

using namespace cc;

namespace {

// Packs three input bytes into 24 bits and emits four 6-bit characters; a final group of one or
// two bytes writes '=' for each missing character, so two bytes become three letters and one '='.
std::string base64(const std::vector<unsigned char>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        unsigned v = unsigned(in[i]) << 16 | (i + 1 < in.size() ? unsigned(in[i + 1]) << 8 : 0) |
                     (i + 2 < in.size() ? unsigned(in[i + 2]) : 0);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? abc[v & 63] : '=';
    }
    return out;
}

// Splits each gid into four bytes, least significant first, the byte order the layer data is
// decoded in: 0x102 becomes 02 01 00 00.
std::vector<unsigned char> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<unsigned char> bytes;
    for (uint32_t g : gids)
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<unsigned char>(g >> s));
    return bytes;
}

// compress writes at most compressBound bytes and reports the real length through size, to which
// the buffer is then cut.
std::vector<unsigned char> zlibbed(const std::vector<unsigned char>& plain) {
    uLongf size = compressBound(uLong(plain.size()));
    std::vector<unsigned char> out(size);
    compress(out.data(), &size, plain.data(), uLong(plain.size()));
    out.resize(size);
    return out;
}

// A 3x2 map of 16x8 tiles: three layers (zlib base64, csv, XML tiles), two
// tile sets, tile and map properties and an object group.
std::string sampleMap() {
    // The last cell carries the horizontal flag, so the decode must keep flag bits on the gid.
    std::vector<uint32_t> ground = {1, 2, 3, 4, 0, 1u | kTMXTileHorizontalFlag};
    return "<?xml version=\"1.0\"?>\n"
           "<map version=\"1.0\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" "
           "tileheight=\"8\">\n"
           " <properties><property name=\"music\" value=\"theme.ogg\"/></properties>\n"
           " <tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"16\" tileheight=\"8\" spacing=\"2\" margin=\"1\">\n"
           "  <image source=\"terrain.png\" width=\"54\" height=\"40\"/>\n"
           "  <tile id=\"4\"><properties><property name=\"solid\" value=\"yes\"/></properties></tile>\n"
           " </tileset>\n"
           " <tileset firstgid=\"20\" name=\"items\" tilewidth=\"16\" tileheight=\"8\">\n"
           "  <image source=\"items.png\" width=\"32\" height=\"8\"/>\n"
           " </tileset>\n"
           " <layer name=\"ground\" width=\"3\" height=\"2\" opacity=\"0.5\">\n"
           "  <properties><property name=\"depth\" value=\"1\"/></properties>\n"
           "  <data encoding=\"base64\" compression=\"zlib\">" +
           base64(zlibbed(littleEndian(ground))) +
           "</data>\n"
           " </layer>\n"
           " <layer name=\"items\" width=\"3\" height=\"2\" visible=\"0\">\n"
           "  <data encoding=\"csv\">0,0,20,\n21,0,0</data>\n"
           " </layer>\n"
           " <layer name=\"plain\" width=\"3\" height=\"2\">\n"
           "  <data><tile gid=\"5\"/><tile gid=\"0\"/><tile gid=\"6\"/></data>\n"
           " </layer>\n"
           " <objectgroup name=\"spawns\" offsetx=\"2\">\n"
           "  <properties><property name=\"team\" value=\"red\"/></properties>\n"
           "  <object id=\"3\" name=\"hero\" type=\"player\" x=\"10\" y=\"4\" width=\"6\" height=\"2\">\n"
           "   <properties><property name=\"hp\" value=\"9\"/></properties>\n"
           "  </object>\n"
           "  <object name=\"path\" x=\"0\" y=\"0\"><polyline points=\"0,0 5,-3\"/></object>\n"
           " </objectgroup>\n"
           "</map>\n";
}

}  // namespace

TEST(TilemapInfo, ParsesTileSetsLayersObjectsAndProperties) {
    // The second argument is the folder that relative image and tile set paths are resolved
    // against.
    TMXMapInfo* info = TMXMapInfo::createWithXML(sampleMap(), "res/maps");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getOrientation(), TMXOrientationOrtho);
    EXPECT_EQ(info->getMapSize(), Size(3, 2));
    EXPECT_EQ(info->getTileSize(), Size(16, 8));
    EXPECT_EQ(info->getProperties().at("music").asString(), "theme.ogg");

    ASSERT_EQ(info->getTilesets().size(), 2);
    TMXTilesetInfo* terrain = info->getTilesets().at(0);
    EXPECT_EQ(terrain->_name, "terrain");
    // The image path is the given folder joined with the image's source.
    EXPECT_EQ(terrain->_sourceImage, "res/maps/terrain.png");
    EXPECT_EQ(info->getTilesets().at(1)->_firstGid, 20u);
    // Tile properties are keyed by first gid + tile id.
    ASSERT_EQ(info->getTileProperties().count(5), 1u);
    EXPECT_EQ(info->getTileProperties().at(5).asValueMap().at("solid").asString(), "yes");

    ASSERT_EQ(info->getLayers().size(), 3);
    TMXLayerInfo* ground = info->getLayers().at(0);
    EXPECT_EQ(ground->_name, "ground");
    // An opacity of 0.5 is stored on a 0 to 255 scale and comes out as 128.
    EXPECT_EQ(ground->_opacity, 128);
    EXPECT_EQ(ground->getProperties().at("depth").asString(), "1");
    // _tiles holds width x height gids, row by row from the top row.
    std::vector<uint32_t> tiles(ground->_tiles, ground->_tiles + 6);
    EXPECT_EQ(tiles, (std::vector<uint32_t>{1, 2, 3, 4, 0, 1u | kTMXTileHorizontalFlag}));
    TMXLayerInfo* items = info->getLayers().at(1);
    EXPECT_FALSE(items->_visible);
    // The csv data breaks across a line and still fills the six cells in order.
    EXPECT_EQ(std::vector<uint32_t>(items->_tiles, items->_tiles + 6), (std::vector<uint32_t>{0, 0, 20, 21, 0, 0}));
    TMXLayerInfo* plain = info->getLayers().at(2);
    // Missing XML tiles stay empty.
    EXPECT_EQ(std::vector<uint32_t>(plain->_tiles, plain->_tiles + 6), (std::vector<uint32_t>{5, 0, 6, 0, 0, 0}));

    ASSERT_EQ(info->getObjectGroups().size(), 1);
    TMXObjectGroup* spawns = info->getObjectGroups().at(0);
    EXPECT_EQ(spawns->getGroupName(), "spawns");
    EXPECT_EQ(spawns->getProperty("team").asString(), "red");
    // An unknown property name gives a Value of type NONE, not an error.
    EXPECT_EQ(spawns->getProperty("absent").getType(), Value::Type::NONE);
    ValueMap hero = spawns->getObject("hero");
    EXPECT_EQ(hero.at("type").asString(), "player");
    EXPECT_EQ(hero.at("hp").asString(), "9");
    EXPECT_FLOAT_EQ(hero.at("x").asFloat(), 12.f);  // with the group's x offset
    // y counted up from the bottom of the 16-point-high map: 16 - 4 - 2.
    EXPECT_FLOAT_EQ(hero.at("y").asFloat(), 10.f);
    // The two "x,y" pairs of the polyline become two points.
    EXPECT_EQ(spawns->getObject("path").at("polylinePoints").asValueVector().size(), 2u);
    // A name that no object has gives an empty map.
    EXPECT_TRUE(spawns->getObject("nobody").empty());
}

// Tiles are laid left to right from the margin, one tile plus the spacing apart: x = 1 + column x
// 18 and y = 1 + row x 10. A row holds 3 tiles, so gid 4 wraps to row 1 at (1, 11). Flag bits are
// ignored (gid 1 with the vertical flag is gid 1), and gid 0 gives the origin.
TEST(TilemapInfo, RectForGidWalksTheImageGridWithSpacingAndMargin) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(sampleMap(), "");
    ASSERT_NE(info, nullptr);
    TMXTilesetInfo* terrain = info->getTilesets().at(0);
    // 54 wide with margin 1 and spacing 2: three 16-wide tiles per row.
    struct {
        uint32_t gid;
        float x, y;
    } cases[] = {
        {1, 1, 1}, {2, 19, 1}, {3, 37, 1}, {4, 1, 11}, {1u | kTMXTileVerticalFlag, 1, 1}, {0, 0, 0},
    };
    for (auto c : cases) {
        Rect r = terrain->getRectForGID(c.gid);
        EXPECT_EQ(r.origin, Vec2(c.x, c.y)) << "gid " << c.gid;
        EXPECT_EQ(r.size, Size(16, 8));
    }
}

// Every case must be refused by both TMXMapInfo and TMXTiledMap and must leave at least one log
// line.
TEST(TilemapInfo, RefusesBrokenDocuments) {
    std::vector<uint32_t> four = {1, 2, 3, 4};
    std::string layerHead =
        "<map width=\"2\" height=\"2\" tilewidth=\"1\" tileheight=\"1\"><layer name=\"l\" "
        "width=\"2\" height=\"2\">";
    struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not XML", "<map"},
        {"no map element", "<world/>"},
        {"broken base64", layerHead + "<data encoding=\"base64\">@@@@</data></layer></map>"},
        {"short base64 data",
         layerHead + "<data encoding=\"base64\">" + base64(littleEndian({1, 2})) + "</data></layer></map>"},
        {"not deflated", layerHead + "<data encoding=\"base64\" compression=\"zlib\">" + base64(littleEndian(four)) +
                             "</data></layer></map>"},
        {"unknown compression", layerHead + "<data encoding=\"base64\" compression=\"zstd\">" +
                                    base64(littleEndian(four)) + "</data></layer></map>"},
        {"missing external tile set", "<map><tileset firstgid=\"1\" source=\"nowhere.tsx\"/></map>"},
    };
    for (const auto& c : cases) {
        // Clearing the log first means the check below sees only this case's lines.
        LogSink::getInstance()->clear();
        EXPECT_EQ(TMXMapInfo::createWithXML(c.text, ""), nullptr) << c.what;
        EXPECT_FALSE(LogSink::getInstance()->lines().empty()) << c.what;
        EXPECT_EQ(TMXTiledMap::createWithXML(c.text, ""), nullptr) << c.what;
    }
    // A path that does not exist and an empty name both give null.
    EXPECT_EQ(TMXTiledMap::create("no/such/map.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::create(""), nullptr);
}

// A map in a folder on disk, using a tile set in another file beside it.
TEST(TilemapInfo, ReadsMapFilesAndExternalTileSetsBesideThem) {
    std::string dir = testing::TempDir() + "tilemap_files";
    // mkdir -p makes the folder and does not fail when it already exists.
    std::string mkdir = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(mkdir.c_str()), 0);
    auto write = [&](const std::string& name, const std::string& text) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };
    write("tiles.tsx",
          "<tileset name=\"ext\" tilewidth=\"4\" tileheight=\"4\"><image source=\"ext.png\" width=\"8\" "
          "height=\"8\"/><tile id=\"1\"><properties><property name=\"k\" value=\"v\"/></properties>"
          "</tile></tileset>");
    write("level.tmx",
          "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"4\" tileheight=\"4\">"
          "<tileset firstgid=\"7\" source=\"tiles.tsx\"/><layer name=\"a\" width=\"1\" height=\"1\">"
          "<data encoding=\"csv\">8</data></layer></map>");
    // create reads from a path, so the map's own folder becomes the base for tiles.tsx and
    // ext.png.
    TMXMapInfo* info = TMXMapInfo::create(dir + "/level.tmx");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getTMXFileName(), dir + "/level.tmx");
    EXPECT_EQ(info->getOrientation(), TMXOrientationIso);
    ASSERT_EQ(info->getTilesets().size(), 1);
    EXPECT_EQ(info->getTilesets().at(0)->_name, "ext");
    // firstgid comes from the map's tileset element; the external file gives the name, size and
    // image.
    EXPECT_EQ(info->getTilesets().at(0)->_firstGid, 7u);
    EXPECT_EQ(info->getTilesets().at(0)->_sourceImage, dir + "/ext.png");
    // Tile id 1 of the external set, counted from the map's firstgid 7, is gid 8.
    EXPECT_EQ(info->getTileProperties().at(8).asValueMap().at("k").asString(), "v");
    TMXTiledMap* map = TMXTiledMap::create(dir + "/level.tmx");
    ASSERT_NE(map, nullptr);
    // The layer's csv value 8 is kept as gid 8 once the external set has been read.
    EXPECT_EQ(map->getLayer("a")->getTileGIDAt(Vec2(0, 0)), 8u);
}

// The map makes a child for each of its three layers. Each layer picks the tile set that holds its
// gids: ground uses 1 to 4, so terrain; items uses 20 and 21, so items.
TEST(TilemapLayer, MapBuildsOneLayerPerDocumentLayerWithItsTileSet) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(sampleMap(), "");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildrenCount(), 3);
    // Three 16-point columns and two 8-point rows give 48 x 16.
    EXPECT_EQ(map->getContentSize(), Size(48, 16));
    EXPECT_EQ(map->getProperty("music").asString(), "theme.ogg");
    EXPECT_EQ(map->getProperty("none").getType(), Value::Type::NONE);
    // getObjectGroup returns the same pointer that sits in getObjectGroups.
    EXPECT_EQ(map->getObjectGroup("spawns"), map->getObjectGroups().at(0));
    EXPECT_EQ(map->getObjectGroup("other"), nullptr);
    EXPECT_EQ(map->getLayer("nothing"), nullptr);

    TMXLayer* ground = map->getLayer("ground");
    TMXLayer* items = map->getLayer("items");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(ground->getTileSet()->_name, "terrain");
    EXPECT_EQ(items->getTileSet()->_name, "items");
    EXPECT_FALSE(items->isVisible());
    EXPECT_EQ(ground->getContentSize(), Size(48, 16));
    EXPECT_EQ(ground->getProperty("depth").asString(), "1");
    TMXTileFlags flags;
    // Cell (2, 1) is index 1 x 3 + 2 = 5, whose gid 1 | horizontal is split into gid 1 and the
    // flag.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 1), &flags), 1u);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
}

// Tile sprites are made on first request and placed with row 0 at the top: cell (1, 0) of the
// 2-row map of 16 x 8 tiles is at x 1 x 16 = 16 and y (2 - 1 - 0) x 8 = 8.
TEST(TilemapLayer, TilesAreSpritesAtTheirPositionsAndCanBeChangedOrRemoved) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(sampleMap(), "");
    ASSERT_NE(map, nullptr);
    TMXLayer* ground = map->getLayer("ground");
    Sprite* tile = ground->getTileAt(Vec2(1, 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(ground->getTileAt(Vec2(1, 0)), tile);  // made once
    EXPECT_EQ(tile->getParent(), ground);
    EXPECT_EQ(tile->getPosition(), Vec2(16, 8));        // row 0 is the top row
    EXPECT_EQ(ground->getTileAt(Vec2(1, 1)), nullptr);  // empty tile
    // Cells before column 0, at column 3 or row 2 (one past the edge) and at a negative fraction
    // all count as outside.
    for (Vec2 outside : {Vec2(-1, 0), Vec2(3, 0), Vec2(0, 2), Vec2(0.f, -0.5f)}) {
        EXPECT_EQ(ground->getTileAt(outside), nullptr);
        EXPECT_EQ(ground->getTileGIDAt(outside), 0u);
        ground->setTileGID(5, outside);  // refused
        ground->removeTileAt(outside);   // refused
    }

    // Setting a gid with a flag stores both; setting it again without flags clears the old flag.
    ground->setTileGID(3, Vec2(1, 1), kTMXTileVerticalFlag);
    TMXTileFlags flags;
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 1), &flags), 3u);
    EXPECT_EQ(flags, kTMXTileVerticalFlag);
    ground->setTileGID(2, Vec2(1, 1));
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 1), &flags), 2u);
    EXPECT_EQ(flags, TMXTileFlags(0));

    // Removing a tile zeroes its gid and detaches its sprite, so a later getTileAt finds nothing.
    ground->removeTileAt(Vec2(1, 0));
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(ground->getTileAt(Vec2(1, 0)), nullptr);
    ground->setTileGID(0, Vec2(0, 0));  // gid 0 removes
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 0)), 0u);

    // Once the gids are released, reads give 0 and no sprite, and setTileGID changes nothing.
    ground->releaseMap();
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 0)), 0u);
    EXPECT_EQ(ground->getTileAt(Vec2(2, 0)), nullptr);
    ground->setTileGID(1, Vec2(2, 0));  // refused after release
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 0)), 0u);
}

// One 4 x 3 layer of 16 x 8 tiles under each orientation. Orthogonal: x = column x 16 and y = (3 -
// 1 - row) x 8. Isometric: x = 8 x (4 - 1 + column - row) and y = 4 x (3 x 2 - column - row - 2);
// for (1, 2) that gives x 8 x 2 = 16 and y 4 x 1 = 4.
TEST(TilemapLayer, PositionsFollowTheOrientation) {
    TMXLayer* layer = new TMXLayer();
    layer->autorelease();
    layer->setLayerSize(Size(4, 3));
    layer->setMapTileSize(Size(16, 8));
    struct {
        int orientation;
        Vec2 at;
        Vec2 expected;
    } cases[] = {
        {TMXOrientationOrtho, Vec2(0, 0), Vec2(0, 16)},     {TMXOrientationOrtho, Vec2(3, 2), Vec2(48, 0)},
        {TMXOrientationIso, Vec2(0, 0), Vec2(24, 16)},      {TMXOrientationIso, Vec2(1, 2), Vec2(16, 4)},
        {TMXOrientationHex, Vec2(1, 0), Vec2(12, 12)},      {TMXOrientationHex, Vec2(2, 1), Vec2(24, 8)},
        {TMXOrientationStaggered, Vec2(1, 1), Vec2(24, 4)}, {TMXOrientationStaggered, Vec2(1, 2), Vec2(16, 0)},
    };
    for (const auto& c : cases) {
        layer->setLayerOrientation(c.orientation);
        EXPECT_EQ(layer->getPositionAt(c.at), c.expected)
            << "orientation " << c.orientation << " at " << c.at.x << "," << c.at.y;
    }
}

// Layer info and map info are needed, while the tile set may be null.
TEST(TilemapLayer, CreateRefusesMissingInfosAndAcceptsAMissingTileSet) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(sampleMap(), "");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TMXLayer::create(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(TMXLayer::create(info->getTilesets().at(0), nullptr, info), nullptr);
    TMXLayer* layer = TMXLayer::create(nullptr, info->getLayers().at(2), info);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTileSet(), nullptr);
    EXPECT_EQ(layer->getLayerName(), "plain");
    // Even with no tile set, cell (2, 0), gid 6, still gets a sprite, sized as one map tile.
    ASSERT_NE(layer->getTileAt(Vec2(2, 0)), nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(2, 0))->getContentSize(), Size(16, 8));
}

// Each child is placed at -parent position + parent position x ratio + offset: near with ratio (2,
// 1) gets -100 + 200 = 100 and -40 + 40 = 0.
TEST(TilemapParallax, ChildrenMoveByTheirRatioPlusOffset) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* far = Node::create();
    Node* near = Node::create();
    parallax->addChild(far, 0, Vec2(0.5f, 0.f), Vec2(10, 20));
    parallax->addChild(near, 1, Vec2(2.f, 1.f), Vec2(0, 0));
    // Before any visit a child simply stands at its offset.
    EXPECT_EQ(far->getPosition(), Vec2(10, 20));
    parallax->setPosition(100, 40);
    // visit is what moves the children, so the positions are read after it.
    parallax->visit();
    // -position + position * ratio + offset
    EXPECT_EQ(far->getPosition(), Vec2(-40, -20));
    EXPECT_EQ(near->getPosition(), Vec2(100, 0));

    // The plain forms carry no ratio: refused.
    Node* plain = Node::create();
    // Each form without a ratio, and a null child, is refused, so only the two parallax children
    // remain.
    parallax->addChild(plain);
    parallax->addChild(plain, 1);
    parallax->addChild(plain, 1, 2);
    parallax->addChild(plain, 1, std::string("n"));
    parallax->addChild(nullptr, 0, Vec2(), Vec2());
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(parallax->getChildrenCount(), 2);

    // Removing a child also drops its parallax entry, so getParallaxOf no longer finds it.
    parallax->removeChild(far, true);
    EXPECT_EQ(parallax->getParallaxCount(), 1u);
    EXPECT_FALSE(parallax->getParallaxOf(far, nullptr, nullptr));
    // Removing all children empties the entries as well.
    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parallax->getParallaxCount(), 0u);
    EXPECT_EQ(parallax->getChildrenCount(), 0);
    parallax->setPosition(0, 0);
    parallax->visit();  // no entry is left to move
}

// ------------------------------------------------------------ maps of the current editor

namespace {

// Writes a file under a folder of the test's own, making its folders.
std::string writeMapFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    // The part before the last '/' is the folder, so names such as "templates/hero.tx" get their
    // subfolder made first.
    std::string folder = path.substr(0, path.find_last_of('/'));
    std::string mkdir = "mkdir -p '" + folder + "'";
    // EXPECT rather than ASSERT keeps the helper usable in a function that returns a value; a file
    // that cannot be opened is reported and skipped.
    EXPECT_EQ(std::system(mkdir.c_str()), 0);
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// True when some log line equals the whole given text.
bool logged(const std::string& line) {
    for (const std::string& l : LogSink::getInstance()->lines())
        if (l == line) return true;
    return false;
}

// Counts the log lines that contain the given text anywhere.
size_t loggedContaining(const std::string& part) {
    size_t n = 0;
    for (const std::string& l : LogSink::getInstance()->lines())
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace

// Gids above 2147483647 do not fit an int, so they are read back as doubles and must keep their
// exact unsigned value; a small gid still reads as an int.
TEST(TilemapInfo, ObjectGidsKeepTheirFlagBitsUnsigned) {
    std::string text =
        "<map width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"><objectgroup name=\"o\">"
        "<object name=\"flipped\" gid=\"2147483930\" x=\"0\" y=\"8\" width=\"8\" height=\"8\"/>"
        "<object name=\"all\" gid=\"4026531841\" x=\"0\" y=\"8\"/>"
        "<object name=\"plain\" gid=\"7\" x=\"0\" y=\"8\"/></objectgroup></map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(text, "");
    ASSERT_NE(info, nullptr);
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    EXPECT_EQ(group->getObject("flipped").at("gid").asDouble(), 2147483930.0);
    EXPECT_EQ(group->getObject("all").at("gid").asDouble(), 4026531841.0);
    EXPECT_EQ(group->getObject("plain").at("gid").asInt(), 7);
}

// Objects built from template files: attributes and properties the instance leaves out come from
// the template, and the template's gids are moved into the map's numbering.
TEST(TilemapInfo, ObjectTemplatesFillWhatTheObjectLeavesOut) {
    std::string dir = testing::TempDir() + "tilemap_templates";
    // objs.tsx: 4 tiles, used by the map from gid 5; more.tsx: not in the map.
    writeMapFile(dir, "objs.tsx",
                 "<tileset name=\"objs\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\">"
                 "<image source=\"objs.png\" width=\"32\" height=\"8\"/></tileset>");
    writeMapFile(dir, "more.tsx",
                 "<tileset name=\"more\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\">"
                 "<image source=\"more.png\" width=\"16\" height=\"8\"/>"
                 "<tile id=\"1\"><properties><property name=\"kind\" value=\"gem\"/></properties>"
                 "</tile></tileset>");
    writeMapFile(dir, "templates/hero.tx",
                 "<?xml version=\"1.0\"?><template><tileset firstgid=\"1\" source=\"../objs.tsx\"/>"
                 "<object name=\"hero\" type=\"player\" gid=\"3\" width=\"20\" height=\"10\" rotation=\"90\">"
                 "<properties><property name=\"hp\" value=\"5\"/><property name=\"speed\" value=\"2\"/>"
                 "</properties></object></template>");
    writeMapFile(dir, "templates/gem.tx",
                 "<template><tileset firstgid=\"1\" source=\"../more.tsx\"/>"
                 "<object name=\"gem\" gid=\"2147483650\" width=\"8\" height=\"8\"/></template>");
    writeMapFile(dir, "templates/fence.tx",
                 "<template><object name=\"fence\" width=\"0\" height=\"0\"><polyline points=\"0,0 4,0 4,4\"/>"
                 "</object></template>");
    std::string map = writeMapFile(
        dir, "level.tmx",
        "<map width=\"4\" height=\"4\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\">"
        "<image source=\"ground.png\" width=\"32\" height=\"8\"/></tileset>"
        "<tileset firstgid=\"5\" source=\"objs.tsx\"/>"
        "<objectgroup name=\"things\">"
        "<object id=\"1\" template=\"templates/hero.tx\" x=\"10\" y=\"30\">"
        "<properties><property name=\"hp\" value=\"9\"/></properties></object>"
        "<object id=\"2\" template=\"templates/hero.tx\" name=\"twin\" height=\"4\" gid=\"1\" x=\"0\" y=\"20\"/>"
        "<object id=\"3\" template=\"templates/gem.tx\" x=\"1\" y=\"9\"/>"
        "<object id=\"4\" template=\"templates/gem.tx\" x=\"2\" y=\"9\"/>"
        "<object id=\"5\" template=\"templates/fence.tx\" x=\"3\" y=\"3\"/>"
        "<object id=\"6\" template=\"templates/fence.tx\" x=\"3\" y=\"3\"><polygon points=\"0,0 1,1 1,0\"/></object>"
        "<object id=\"7\" template=\"templates/missing.tx\" name=\"lost\" x=\"1\" y=\"2\"/>"
        "</objectgroup></map>");
    LogSink::getInstance()->clear();
    // The log is cleared first so the single line for the missing template can be counted.
    TMXMapInfo* info = TMXMapInfo::create(map);
    ASSERT_NE(info, nullptr);
    const ValueVector& objects = info->getObjectGroups().at(0)->getObjects();
    ASSERT_EQ(objects.size(), 7u);
    // The template's attributes and properties, the instance's winning; its
    // gid 3 counted in objs.tsx, which the map starts at 5; a tile object's
    // y is its bottom edge: 32 - 30.
    const ValueMap& hero = objects[0].asValueMap();
    EXPECT_EQ(hero.at("name").asString(), "hero");
    EXPECT_EQ(hero.at("type").asString(), "player");
    // The template counts from firstgid 1 in objs.tsx, and the map starts objs.tsx at 5: 3 - 1 + 5
    // = 7.
    EXPECT_EQ(hero.at("gid").asDouble(), 7.0);
    EXPECT_EQ(hero.at("width").asFloat(), 20.f);
    EXPECT_EQ(hero.at("height").asFloat(), 10.f);
    EXPECT_EQ(hero.at("rotation").asFloat(), 90.f);
    EXPECT_EQ(hero.at("x").asFloat(), 10.f);
    // The map is 4 x 8 = 32 points high.
    EXPECT_EQ(hero.at("y").asFloat(), 2.f);
    EXPECT_EQ(hero.at("hp").asString(), "9");
    EXPECT_EQ(hero.at("speed").asString(), "2");
    EXPECT_EQ(hero.at("id").asInt(), 1);
    // The instance's own gid is the map's; its height wins: y 32 - 20.
    const ValueMap& twin = objects[1].asValueMap();
    EXPECT_EQ(twin.at("name").asString(), "twin");
    EXPECT_EQ(twin.at("type").asString(), "player");
    EXPECT_EQ(twin.at("gid").asDouble(), 1.0);
    EXPECT_EQ(twin.at("width").asFloat(), 20.f);
    EXPECT_EQ(twin.at("y").asFloat(), 12.f);
    EXPECT_EQ(twin.at("height").asFloat(), 4.f);
    // more.tsx joins the map once, after the gids in use (1 to 8), with its
    // tile properties; the flip bit stays on the mapped gid.
    ASSERT_EQ(info->getTilesets().size(), 3);
    EXPECT_EQ(info->getTilesets().at(2)->_name, "more");
    // ground holds gids 1 to 4 and objs.tsx 5 to 8, so more.tsx starts at 9, and its tile id 1
    // (template gid 2 with the flag) becomes 10.
    EXPECT_EQ(info->getTilesets().at(2)->_firstGid, 9u);
    EXPECT_EQ(info->getTilesets().at(2)->_sourceImage, dir + "/more.png");
    EXPECT_EQ(objects[2].asValueMap().at("gid").asDouble(), double(0x80000000u | 10u));
    // The second gem object reuses the set already added, so the map ends with three tile sets,
    // not four.
    EXPECT_EQ(objects[3].asValueMap().at("gid").asDouble(), double(0x80000000u | 10u));
    EXPECT_EQ(info->getTileProperties().at(10).asValueMap().at("kind").asString(), "gem");
    // Shapes: the template's unless the object has its own.
    EXPECT_EQ(objects[4].asValueMap().at("polylinePoints").asValueVector().size(), 3u);
    // An object with its own polygon takes none of the template's polyline.
    EXPECT_EQ(objects[5].asValueMap().count("polylinePoints"), 0u);
    EXPECT_EQ(objects[5].asValueMap().at("points").asValueVector().size(), 3u);
    // A template that does not read: one line, and the object as it stands.
    EXPECT_EQ(objects[6].asValueMap().at("name").asString(), "lost");
    // The missing template is named in one log line, and the object keeps what it wrote itself.
    EXPECT_EQ(loggedContaining("templates/missing.tx"), 1u);
}

// A template's gid moved into the map's numbering stays within the 28 bits
// below the flags: past them the objects have no gid and the template one
// line; a tile set that would join the map at 2^28 or beyond is not added.
TEST(TilemapInfo, TemplateGidsAndAddedTileSetsStayBelowTheFlagBits) {
    // Both tile set files declare four tiles and no image.
    std::string dir = testing::TempDir() + "tilemap_template_bounds";
    for (const char* set : {"edge.tsx", "extra.tsx"})
        writeMapFile(dir, set, "<tileset name=\"s\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\"/>");
    auto templateOf = [&](const char* name, const char* set, const char* gid) {
        writeMapFile(dir, std::string("templates/") + name,
                     std::string("<template><tileset firstgid=\"1\" source=\"../") + set + "\"/><object name=\"" +
                         name + "\" gid=\"" + gid + "\" width=\"8\" height=\"8\"/></template>");
    };
    // 2147483650 is 2^31 + 2: template gid 2 with the horizontal flag.
    templateOf("last.tx", "edge.tsx", "2147483650");  // tile 1 with the horizontal flag
    templateOf("past.tx", "edge.tsx", "4");           // tile 3
    templateOf("added.tx", "extra.tsx", "1");
    // edge.tsx takes gids 0x0FFFFFFE to 0x10000001: tile 1 is the last gid, tile 3 past it.
    std::string text =
        "<map width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"268435454\" source=\"edge.tsx\"/><objectgroup name=\"o\">"
        "<object id=\"1\" template=\"templates/last.tx\"/><object id=\"2\" template=\"templates/past.tx\"/>"
        "<object id=\"3\" template=\"templates/past.tx\"/><object id=\"4\" template=\"templates/added.tx\"/>"
        "</objectgroup></map>";
    std::string map = writeMapFile(dir, "bounds.tmx", text);
    // Shared by the three parsers: the gid of object 1 is 0x0FFFFFFE + 1 = 0x0FFFFFFF with the
    // flag bit, which gives 0x8FFFFFFF; objects 2 and 3 would get 0x0FFFFFFE + 3 = 0x10000001,
    // which is 2^28 or more. Object 4's set would start after the gids in use, also at 2^28 or
    // more.
    auto check = [&](TMXObjectGroup* group, const Vector<TMXTilesetInfo*>* tilesets) {
        ASSERT_NE(group, nullptr);
        const ValueVector& objects = group->getObjects();
        ASSERT_EQ(objects.size(), 4u);
        EXPECT_EQ(objects[0].asValueMap().at("gid").asDouble(), double(0x8FFFFFFFu));
        for (size_t i = 1; i < 4; ++i) {
            const ValueMap& o = objects[i].asValueMap();
            EXPECT_EQ(o.count("gid"), 0u) << "object " << i + 1 << " has gid " << o.at("gid").asDouble();
            EXPECT_EQ(o.at("width").asFloat(), 8.f);  // the rest of the template still fills the object
        }
        if (tilesets) {
            EXPECT_EQ(tilesets->size(), 1);
        }
        // Two objects use past.tx, yet it is named once; with added.tx that makes two lines about
        // the 28 bits.
        EXPECT_EQ(loggedContaining("'templates/past.tx'"), 1u);
        EXPECT_EQ(loggedContaining("'templates/added.tx'"), 1u);
        EXPECT_EQ(loggedContaining("28 bits"), 2u);
    };
    LogSink::getInstance()->clear();
    TMXMapInfo* info = TMXMapInfo::create(map);
    ASSERT_NE(info, nullptr);
    // Only TMXMapInfo exposes its tile set list, so only it checks that extra.tsx was not added.
    check(info->getObjectGroups().at(0), &info->getTilesets());
    // Both map classes read their objects through the same parser.
    LogSink::getInstance()->clear();
    TMXTiledMap* tiled = TMXTiledMap::create(map);
    ASSERT_NE(tiled, nullptr);
    check(tiled->getObjectGroup("o"), nullptr);
    LogSink::getInstance()->clear();
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::create(map);
    ASSERT_NE(ex, nullptr);
    check(ex->getObjectGroup("o"), nullptr);
}

// Chunked layers are refused with exactly one log line, which names the map's path.
TEST(TilemapInfo, InfiniteMapsAreRefusedWithOneLineSayingSo) {
    std::string dir = testing::TempDir() + "tilemap_infinite";
    std::string chunked =
        "<map orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"8\" tileheight=\"8\" "
        "infinite=\"1\"><layer name=\"g\" width=\"4\" height=\"4\"><data encoding=\"csv\">"
        "<chunk x=\"0\" y=\"0\" width=\"16\" height=\"16\">1,2</chunk></data></layer></map>";
    std::string path = writeMapFile(dir, "endless.tmx", chunked);
    std::string line = "TMX: '" + path + "' is an infinite map (chunked layers), which is not read";
    LogSink::getInstance()->clear();
    EXPECT_EQ(TMXTiledMap::create(path), nullptr);
    EXPECT_TRUE(logged(line));
    EXPECT_EQ(LogSink::getInstance()->lines().size(), 1u);
    LogSink::getInstance()->clear();
    EXPECT_EQ(experimental::TMXTiledMap::create(path), nullptr);
    EXPECT_TRUE(logged(line));
    EXPECT_EQ(LogSink::getInstance()->lines().size(), 1u);
    // Chunks in a map that does not say it is infinite: the same refusal.
    std::string unflagged = chunked;
    // Removes the 13 characters of ' infinite="1"', leaving a map with chunks but no flag.
    unflagged.replace(unflagged.find(" infinite=\"1\""), 13, "");
    LogSink::getInstance()->clear();
    EXPECT_EQ(TMXMapInfo::createWithXML(unflagged, ""), nullptr);
    // A map given as text is named '(map text)' in the line.
    EXPECT_TRUE(logged("TMX: '(map text)' is an infinite map (chunked layers), which is not read"));
}

namespace {

// Layer "a"; a group (offset 5,3, opacity 0.5) holding layer "b" (opacity
// 0.5, offset 1,1), an image layer and a hidden group with layer "c" and
// object group "inside"; then layer "d" and object group "after".
std::string groupedMap() {
    // Each layer is 2 x 1, and its csv data puts gid 1 in column 0.
    auto layer = [](const std::string& name, const std::string& extra) {
        return "<layer name=\"" + name + "\" width=\"2\" height=\"1\"" + extra +
               "><data encoding=\"csv\">1,0</data></layer>";
    };
    return "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"t.png\" width=\"8\" "
           "height=\"8\"/></tileset>" +
           layer("a", "") + "<group name=\"outer\" offsetx=\"5\" offsety=\"3\" opacity=\"0.5\">" +
           layer("b", " opacity=\"0.5\" offsetx=\"1\" offsety=\"1\"") +
           "<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>"
           "<group name=\"inner\" visible=\"0\" offsetx=\"10\">" +
           layer("c", "") +
           "<objectgroup name=\"inside\" offsetx=\"1\"><object name=\"o\" x=\"2\" y=\"0\"/></objectgroup>"
           "</group></group>" +
           layer("d", "") + "<objectgroup name=\"after\"/></map>";
}

}  // namespace

// Layers inside groups are flattened into the top-level list in document order. Offsets add up,
// opacities multiply, and a hidden group hides what it holds.
TEST(TilemapInfo, GroupsLoadTheirLayersAndObjectGroupsAsTopLevelOnes) {
    LogSink::getInstance()->clear();
    TMXMapInfo* info = TMXMapInfo::createWithXML(groupedMap(), "");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (TMXLayerInfo* layer : info->getLayers()) names.push_back(layer->_name);
    ASSERT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
    TMXLayerInfo* b = info->getLayers().at(1);
    TMXLayerInfo* c = info->getLayers().at(2);
    // The offset of b is the group's (5, 3) plus its own (1, 1).
    EXPECT_EQ(b->_offset, Vec2(6, 4));
    EXPECT_EQ(b->_opacity, 64);  // 0.5 of 0.5
    EXPECT_TRUE(b->_visible);
    // The offset of c is the outer group's (5, 3) plus the inner group's (10, 0); c has no opacity
    // of its own, so it keeps the outer 0.5.
    EXPECT_EQ(c->_offset, Vec2(15, 3));
    EXPECT_EQ(c->_opacity, 128);
    EXPECT_FALSE(c->_visible);
    ASSERT_EQ(info->getObjectGroups().size(), 2);
    TMXObjectGroup* inside = info->getObjectGroups().at(0);
    EXPECT_EQ(inside->getGroupName(), "inside");
    // The offsets of inside are 5 + 10 + 1 across and 3 down, and the object's x 2 gains the 16.
    EXPECT_EQ(inside->getPositionOffset(), Vec2(16, 3));
    EXPECT_EQ(inside->getObject("o").at("x").asFloat(), 18.f);
    EXPECT_EQ(info->getObjectGroups().at(1)->getGroupName(), "after");
    // The image layer is not loaded, and it is the only thing logged.
    EXPECT_EQ(LogSink::getInstance()->lines().size(), 1u);
    EXPECT_EQ(loggedContaining("image layer 'sky'"), 1u);

    // Both map classes: every layer a child, tag and z its place among all of them.
    TMXTiledMap* map = TMXTiledMap::createWithXML(groupedMap(), "");
    ASSERT_NE(map, nullptr);
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(groupedMap(), "");
    ASSERT_NE(ex, nullptr);
    const char* order[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        // In both map classes a layer's tag and z order are its index among all layers, groups
        // included.
        Node* layers[] = {map->getLayer(order[i]), ex->getLayer(order[i])};
        for (Node* layer : layers) {
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->getTag(), i);
            EXPECT_EQ(layer->getLocalZOrder(), i);
        }
    }
    // The offset's y is negated on the node, since y points down in the editor: (6, 4) becomes (6,
    // -4).
    EXPECT_EQ(map->getLayer("b")->getPosition(), Vec2(6, -4));
    EXPECT_EQ(map->getLayer("b")->getOpacity(), 64);
    EXPECT_FALSE(map->getLayer("c")->isVisible());
    EXPECT_EQ(ex->getLayer("b")->getPosition(), Vec2(6, -4));
    EXPECT_EQ(ex->getLayer("b")->getOpacity(), 64);
    ASSERT_NE(ex->getLayer("b")->getTileAt(Vec2(0, 0)), nullptr);
    // In the experimental map a tile sprite shows the layer's opacity as well.
    EXPECT_EQ(ex->getLayer("b")->getTileAt(Vec2(0, 0))->getDisplayedOpacity(), 64);
    EXPECT_FALSE(ex->getLayer("c")->isVisible());
    EXPECT_EQ(map->getObjectGroups().size(), 2);
    EXPECT_EQ(ex->getObjectGroups().size(), 2);
    EXPECT_NE(ex->getObjectGroup("inside"), nullptr);
}

namespace {

// A 3 x 3 map of 16 x 12 tiles whose tile (1, 1) is gid 1.
std::string staggerMap(const std::string& orientation, const std::string& axis, const std::string& index,
                       const std::string& side) {
    // Leaving an argument empty drops its attribute, which lets the test see the defaults.
    return "<map orientation=\"" + orientation + "\" width=\"3\" height=\"3\" tilewidth=\"16\" tileheight=\"12\"" +
           (side.empty() ? "" : " hexsidelength=\"" + side + "\"") +
           (axis.empty() ? "" : " staggeraxis=\"" + axis + "\"") +
           (index.empty() ? "" : " staggerindex=\"" + index + "\"") +
           "><tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"12\"/>"
           "<layer name=\"g\" width=\"3\" height=\"3\"><data encoding=\"csv\">0,0,0,0,1,0,0,0,0</data></layer></map>";
}

}  // namespace

// Both map classes must give the same positions, and their tile sprites must stand there.
TEST(TilemapLayer, HexagonalAndStaggeredPositionsFollowAxisIndexAndSideLength) {
    // Tiles 16 x 12, 3 rows; hexagonal side 6 (staggered maps use 0).
    // Axis y: columns 16 apart, rows (12 + s) / 2 apart, shifted rows 8 to the right.
    // Axis x: columns (16 + s) / 2 apart, rows 12 apart, shifted columns 6 lower.
    struct Case {
        const char *orientation, *axis, *index;
        Vec2 at00, at10, at01, at11;
    } cases[] = {
        {"hexagonal", "y", "odd", {0, 18}, {16, 18}, {8, 9}, {24, 9}},
        {"hexagonal", "y", "even", {8, 18}, {24, 18}, {0, 9}, {16, 9}},
        {"hexagonal", "x", "odd", {0, 24}, {11, 18}, {0, 12}, {11, 6}},
        {"hexagonal", "x", "even", {0, 18}, {11, 24}, {0, 6}, {11, 12}},
        {"staggered", "y", "odd", {0, 12}, {16, 12}, {8, 6}, {24, 6}},
        {"staggered", "y", "even", {8, 12}, {24, 12}, {0, 6}, {16, 6}},
        {"staggered", "x", "odd", {0, 24}, {8, 18}, {0, 12}, {8, 6}},
        {"staggered", "x", "even", {0, 18}, {8, 24}, {0, 6}, {8, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + c.axis + " " + c.index);
        std::string text = staggerMap(c.orientation, c.axis, c.index, "6");
        TMXTiledMap* map = TMXTiledMap::createWithXML(text, "");
        experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(text, "");
        ASSERT_NE(map, nullptr);
        ASSERT_NE(ex, nullptr);
        TMXLayer* layer = map->getLayer("g");
        experimental::TMXLayer* exLayer = ex->getLayer("g");
        EXPECT_EQ(layer->getPositionAt(Vec2(0, 0)), c.at00);
        EXPECT_EQ(layer->getPositionAt(Vec2(1, 0)), c.at10);
        EXPECT_EQ(layer->getPositionAt(Vec2(0, 1)), c.at01);
        EXPECT_EQ(layer->getPositionAt(Vec2(1, 1)), c.at11);
        EXPECT_EQ(exLayer->getPositionAt(Vec2(0, 0)), c.at00);
        EXPECT_EQ(exLayer->getPositionAt(Vec2(1, 0)), c.at10);
        EXPECT_EQ(exLayer->getPositionAt(Vec2(0, 1)), c.at01);
        EXPECT_EQ(exLayer->getPositionAt(Vec2(1, 1)), c.at11);
        // The tile sprites stand where the positions say.
        ASSERT_NE(layer->getTileAt(Vec2(1, 1)), nullptr);
        EXPECT_EQ(layer->getTileAt(Vec2(1, 1))->getPosition(), c.at11);
        ASSERT_NE(exLayer->getTileAt(Vec2(1, 1)), nullptr);
        EXPECT_EQ(exLayer->getTileAt(Vec2(1, 1))->getPosition(), c.at11);
    }
    // Without the attributes, hexagonal maps stagger along x with sides of
    // half the tile width, staggered ones along y, odd indices shifted.
    TMXTiledMap* hex = TMXTiledMap::createWithXML(staggerMap("hexagonal", "", "", ""), "");
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->getLayer("g")->getPositionAt(Vec2(1, 0)), Vec2(12, 18));
    // Defaults for staggered: axis y with odd rows shifted, so (0, 1) is 8 to the right, at y (3 -
    // 1 - 1) x 6 = 6.
    TMXTiledMap* staggered = TMXTiledMap::createWithXML(staggerMap("staggered", "", "", ""), "");
    ASSERT_NE(staggered, nullptr);
    EXPECT_EQ(staggered->getLayer("g")->getPositionAt(Vec2(0, 1)), Vec2(8, 6));
}

TEST(TilemapLayer, EveryFlagBitIsMaskedFromTheGid) {
    // The test's names for the flag bits it sets; each cell below holds gid 2 with a different mix
    // of them.
    const uint32_t R = 0x10000000u, D = 0x20000000u, H = 0x80000000u;
    std::string text =
        "<map orientation=\"hexagonal\" width=\"4\" height=\"1\" tilewidth=\"8\" tileheight=\"8\" "
        "hexsidelength=\"4\" staggeraxis=\"y\" staggerindex=\"odd\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"t.png\" width=\"16\" "
        "height=\"16\"/><tile id=\"1\"><properties><property name=\"p\" value=\"q\"/></properties></tile></tileset>"
        "<layer name=\"g\" width=\"4\" height=\"1\"><data encoding=\"csv\">" +
        std::to_string(R | 2) + "," + std::to_string(D | 2) + "," + std::to_string(R | D | 2) + "," +
        std::to_string(H | D | 2) + "</data></layer></map>";
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, "");
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(text, "");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(ex, nullptr);
    TMXLayer* layer = map->getLayer("g");
    experimental::TMXLayer* exLayer = ex->getLayer("g");
    TMXTileFlags flags, exFlags;
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0), &flags), 2u);
    EXPECT_EQ(uint32_t(flags), R);
    // Column 2 holds R | D | 2: the gid comes back as 2 and both bits as flags.
    EXPECT_EQ(exLayer->getTileGIDAt(Vec2(2, 0), &exFlags), 2u);
    EXPECT_EQ(uint32_t(exFlags), R | D);
    // The tile set's rectangle of gid 2, whatever the flags.
    EXPECT_EQ(layer->getTileSet()->getRectForGID(R | 2), Rect(8, 0, 8, 8));
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0))->getContentSize(), Size(8, 8));
    // Properties are looked up by the masked gid, so the tile's property p is found through R | 2.
    EXPECT_EQ(map->getPropertiesForGID(int(R | 2)).asValueMap().at("p").asString(), "q");
    EXPECT_FALSE(ex->getPropertiesForGID(int(H | R | 2)).isNull());
    // Kept through setTileGID's flags.
    layer->setTileGID(2, Vec2(1, 0), TMXTileFlags(R));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 2u);
    EXPECT_EQ(uint32_t(flags), R);

    // Hexagonal turns: diagonal 60, 120 bit 120, both 180, clockwise about the
    // centre; a horizontal flip after a 60 degree turn is a flip and 300.
    struct {
        int column;
        float rotation;
    } turns[] = {{0, 120.f}, {1, 60.f}, {2, 180.f}, {3, 300.f}};
    // The sprite of column 1 was made with flag R; giving it D must turn the same sprite to 60
    // degrees.
    Sprite* again = layer->getTileAt(Vec2(1, 0));
    layer->setTileGID(2, Vec2(1, 0), TMXTileFlags(D));
    EXPECT_EQ(again->getRotation(), 60.f);
    for (const auto& t : turns) {
        SCOPED_TRACE(t.column);
        Vec2 at(float(t.column), 0);
        for (Sprite* sprite : {layer->getTileAt(at), exLayer->getTileAt(at)}) {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getRotation(), t.rotation);
            EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
            // A turned tile is centred in its cell, so it stands half a tile, (4, 4), past the
            // cell's corner.
            EXPECT_EQ(sprite->getPosition(), layer->getPositionAt(at) + Vec2(4, 4));
            EXPECT_EQ(sprite->isFlippedX(), t.column == 3);
        }
    }
}

// TMXDrawOrder lists cell indices row by row. With axis x, each row draws its raised columns
// before the lowered ones. With odd index the odd columns are lowered, so 0, 2 then 1; with even
// index the even columns are, so 1 then 0, 2.
TEST(TilemapLayer, LayersStaggeredAlongXDrawTheLoweredColumnsOverTheRaisedOnes) {
    TMXStagger odd, even;
    odd.axis = even.axis = TMXStagger::AxisX;
    even.evenShifted = true;
    std::vector<long> order;
    TMXDrawOrder(TMXOrientationHex, odd, 3, 2, order);
    EXPECT_EQ(order, (std::vector<long>{0, 2, 1, 3, 5, 4}));
    TMXDrawOrder(TMXOrientationStaggered, even, 3, 2, order);
    EXPECT_EQ(order, (std::vector<long>{1, 0, 2, 4, 3, 5}));
    // A default stagger on a hexagonal map acts as axis x with odd index; with two columns, 0 then
    // 1 is already that order.
    TMXDrawOrder(TMXOrientationHex, TMXStagger(), 2, 2, order);  // x by default for hexagonal maps
    EXPECT_EQ(order, (std::vector<long>{0, 1, 2, 3}));
    TMXStagger y;
    y.axis = TMXStagger::AxisY;
    // Axis y and isometric maps keep plain row order.
    TMXDrawOrder(TMXOrientationHex, y, 3, 2, order);
    EXPECT_EQ(order, (std::vector<long>{0, 1, 2, 3, 4, 5}));
    TMXDrawOrder(TMXOrientationIso, y, 2, 2, order);
    EXPECT_EQ(order, (std::vector<long>{0, 1, 2, 3}));

    // The experimental layer's tile sprites draw in that order by their z.
    std::string text =
        "<map orientation=\"hexagonal\" width=\"3\" height=\"2\" tilewidth=\"8\" tileheight=\"8\" "
        "staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"4\"><tileset firstgid=\"1\" "
        "name=\"t\" tilewidth=\"8\" tileheight=\"8\"/><layer name=\"g\" width=\"3\" height=\"2\">"
        "<data encoding=\"csv\">1,1,1,1,1,1</data></layer></map>";
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(text, "");
    ASSERT_NE(ex, nullptr);
    std::vector<std::pair<int, int>> zAndTag;
    // Sorting the sprites by z and reading their tags gives the order in which they draw.
    for (Node* child : ex->getLayer("g")->getChildren()) zAndTag.emplace_back(child->getLocalZOrder(), child->getTag());
    std::sort(zAndTag.begin(), zAndTag.end());
    std::vector<long> tags;
    for (const auto& zt : zAndTag) tags.push_back(zt.second);
    EXPECT_EQ(tags, (std::vector<long>{0, 2, 1, 3, 5, 4}));
}

// ------------------------------------------------------------ what the editor's 1.9 and 1.10 forms carry

namespace {

// A 4 x 4 map of 16 x 16 tiles as the editor writes it, with the given tile
// sets and a layer whose tile (1, 0) is gid 1, then the given object groups.
std::string editorMap(const std::string& tilesets, const std::string& groups, const std::string& gid = "1") {
    // The ground layer's only tile is cell (1, 0), with the given gid.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"4\" height=\"4\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"3\" "
           "nextobjectid=\"9\">\n" +
           tilesets + " <layer id=\"1\" name=\"ground\" width=\"4\" height=\"4\">\n  <data encoding=\"csv\">\n0," +
           gid + ",0,0,\n0,0,0,0,\n0,0,0,0,\n0,0,0,0\n</data>\n </layer>\n" + groups + "</map>\n";
}

const char* kTerrain =
    " <tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">\n"
    "  <image source=\"terrain.png\" width=\"32\" height=\"32\"/>\n </tileset>\n";

}  // namespace

// With y pointing down in the editor, objects are flipped on the 64-point-high map. A tile
// object's y is its bottom edge, so it becomes 64 - y. Any other object becomes 64 - y - height,
// so one without a height, such as a point or polygon, is 64 - y. class becomes type, type wins
// when both are given, and no class key is kept.
TEST(TilemapInfo, TileObjectsStandOnTheirBottomEdgeAndClassNamesTheirType) {
    // Editor y points down: a tile object's y is its bottom edge, every other
    // object's y its top. The map is 64 points high.
    std::string groups =
        " <objectgroup id=\"2\" name=\"things\">\n"
        "  <object id=\"1\" name=\"coin\" class=\"pickup\" gid=\"1\" x=\"16\" y=\"32\" width=\"16\" height=\"16\"/>\n"
        "  <object id=\"2\" name=\"big\" gid=\"2147483649\" x=\"0\" y=\"64\" width=\"32\" height=\"24\"/>\n"
        "  <object id=\"3\" name=\"door\" class=\"exit\" x=\"8\" y=\"10\" width=\"16\" height=\"20\"/>\n"
        "  <object id=\"4\" name=\"pond\" x=\"8\" y=\"10\" width=\"16\" height=\"20\">\n   <ellipse/>\n  </object>\n"
        "  <object id=\"5\" name=\"spot\" x=\"8\" y=\"10\">\n   <point/>\n  </object>\n"
        "  <object id=\"6\" name=\"wall\" x=\"8\" y=\"10\">\n   <polygon points=\"0,0 4,0 4,4\"/>\n  </object>\n"
        "  <object id=\"7\" name=\"old\" type=\"enemy\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n"
        "  <object id=\"8\" name=\"both\" type=\"enemy\" class=\"ignored\" x=\"0\" y=\"0\"/>\n"
        " </objectgroup>\n";
    std::string text = editorMap(kTerrain, groups);
    struct Case {
        const char* name;
        float y;
        const char* type;
    } cases[] = {
        {"coin", 32.f, "pickup"},  // 64 - 32
        {"big", 0.f, ""},          // 64 - 64, flag bits or not
        {"door", 34.f, "exit"},    // 64 - 10 - 20
        {"pond", 34.f, ""},       {"spot", 54.f, ""},      {"wall", 54.f, ""},
        {"old", 60.f, "enemy"},   {"both", 64.f, "enemy"},
    };
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, "");
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(text, "");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(ex, nullptr);
    // Both map classes read objects through the same rules.
    for (TMXObjectGroup* group : {map->getObjectGroup("things"), ex->getObjectGroup("things")}) {
        ASSERT_NE(group, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ValueMap object = group->getObject(c.name);
            ASSERT_FALSE(object.empty());
            EXPECT_EQ(object.at("y").asFloat(), c.y);
            EXPECT_EQ(object.at("type").asString(), c.type);
            EXPECT_EQ(object.count("class"), 0u);
        }
        EXPECT_EQ(group->getObject("coin").at("height").asFloat(), 16.f);
        EXPECT_EQ(group->getObject("coin").at("x").asFloat(), 16.f);
    }
}

// Image collections and tile animations are not read. Each map logs one line per collection and
// one line for all of its animations, here two sets having them.
TEST(TilemapInfo, ImageCollectionsAndTileAnimationsAreNamedInOneLineEach) {
    std::string dir = testing::TempDir() + "tilemap_editor_forms";
    // An external tile set with an animated tile, as the editor writes it.
    writeMapFile(dir, "water.tsx",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.10\" tiledversion=\"1.10.2\" "
                 "name=\"water\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">\n <image "
                 "source=\"water.png\" width=\"32\" height=\"32\"/>\n <tile id=\"0\">\n  <animation>\n   <frame "
                 "tileid=\"0\" duration=\"200\"/>\n   <frame tileid=\"1\" duration=\"200\"/>\n  </animation>\n "
                 "</tile>\n</tileset>\n");
    std::string tilesets =
        " <tileset firstgid=\"1\" source=\"water.tsx\"/>\n"
        " <tileset firstgid=\"5\" name=\"props\" tilewidth=\"48\" tileheight=\"40\" tilecount=\"2\" columns=\"0\">\n"
        "  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n"
        "  <tile id=\"0\">\n   <image source=\"props/tree.png\" width=\"48\" height=\"40\"/>\n  </tile>\n"
        "  <tile id=\"1\">\n   <properties>\n    <property name=\"solid\" type=\"bool\" value=\"true\"/>\n"
        "   </properties>\n   <image source=\"props/rock.png\" width=\"20\" height=\"12\"/>\n"
        "   <animation>\n    <frame tileid=\"0\" duration=\"100\"/>\n   </animation>\n  </tile>\n"
        " </tileset>\n"
        " <tileset firstgid=\"7\" name=\"more\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" columns=\"1\">\n"
        "  <image source=\"more.png\" width=\"16\" height=\"16\"/>\n"
        "  <tile id=\"0\">\n   <animation>\n    <frame tileid=\"0\" duration=\"100\"/>\n   </animation>\n  </tile>\n"
        " </tileset>\n";
    // gid 6 is props' firstgid 5 plus tile id 1, so the layer draws from the collection.
    std::string path = writeMapFile(dir, "island.tmx", editorMap(tilesets, "", "6"));
    std::string collection = "TMX: tile set 'props' of '" + path +
                             "' is a collection of images, which is not read (its tiles draw nothing)";
    std::string animations = "TMX: the tile animations of '" + path +
                             "' are not played (its tiles show their first image)";
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "cc map" : "ccexp map");
        LogSink::getInstance()->clear();
        Node* map = kind == 0 ? static_cast<Node*>(TMXTiledMap::create(path))
                              : static_cast<Node*>(experimental::TMXTiledMap::create(path));
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(logged(collection));
        EXPECT_EQ(loggedContaining("collection of images"), 1u);
        EXPECT_TRUE(logged(animations));
        EXPECT_EQ(loggedContaining("animations"), 1u) << "once per map";
        // The layer that uses the collection attempts no image load, so only the two named lines
        // appear.
        EXPECT_EQ(LogSink::getInstance()->lines().size(), 2u) << "the layer of the collection tries no image";
    }
    // The collection keeps its gids and tile properties: gid 6 is its tile 1, not another set's.
    TMXTiledMap* map = TMXTiledMap::create(path);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayer("ground")->getTileSet()->_name, "props");
    // The bool property is kept as its text value "true".
    EXPECT_EQ(map->getPropertiesForGID(6).asValueMap().at("solid").asString(), "true");
    // A map text is named as such.
    LogSink::getInstance()->clear();
    // The text starts at the props tile set, leaving props and more: still one collection and
    // animations in more.
    EXPECT_NE(TMXMapInfo::createWithXML(editorMap(tilesets.substr(tilesets.find(" <tileset firstgid=\"5\"")), "", "6"),
                                        ""),
              nullptr);
    EXPECT_EQ(loggedContaining("'props' of '(map text)'"), 1u);
    EXPECT_EQ(loggedContaining("animations of '(map text)'"), 1u);
}

// A tile set's tileoffset moves the sprites of its tiles, while getPositionAt keeps the cell's own
// place.
TEST(TilemapLayer, ATileOffsetShiftsTheTilesOfItsTileSetButNotTheirCells) {
    std::string tilesets =
        " <tileset firstgid=\"1\" name=\"tall\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">\n"
        "  <tileoffset x=\"4\" y=\"6\"/>\n  <image source=\"tall.png\" width=\"32\" height=\"32\"/>\n </tileset>\n";
    std::string text = editorMap(tilesets, "");
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, "");
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(text, "");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(ex, nullptr);
    // The cell (1, 0) of a 4-row map of 16-point tiles is at (16, 48); the
    // editor's y points down, so y 6 is 6 points lower.
    TMXLayer* layer = map->getLayer("ground");
    experimental::TMXLayer* exLayer = ex->getLayer("ground");
    // Cell (1, 0) is at x 16 and y (4 - 1 - 0) x 16 = 48; the sprite moves 4 right and 6 down, to
    // (20, 42).
    EXPECT_EQ(layer->getPositionAt(Vec2(1, 0)), Vec2(16, 48));
    EXPECT_EQ(exLayer->getPositionAt(Vec2(1, 0)), Vec2(16, 48));
    ASSERT_NE(layer->getTileAt(Vec2(1, 0)), nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(1, 0))->getPosition(), Vec2(20, 42));
    ASSERT_NE(exLayer->getTileAt(Vec2(1, 0)), nullptr);
    EXPECT_EQ(exLayer->getTileAt(Vec2(1, 0))->getPosition(), Vec2(20, 42));
    // Still shifted after a change of gid and a new layout.
    layer->setTileGID(2, Vec2(1, 0), kTMXTileHorizontalFlag);
    exLayer->setTileGID(2, Vec2(1, 0), kTMXTileHorizontalFlag);
    // setupTiles lays the sprites out again, and the offset must survive it as well as the gid
    // change.
    layer->setupTiles();
    EXPECT_EQ(layer->getTileAt(Vec2(1, 0))->getPosition(), Vec2(20, 42));
    EXPECT_EQ(exLayer->getTileAt(Vec2(1, 0))->getPosition(), Vec2(20, 42));
    EXPECT_TRUE(exLayer->getTileAt(Vec2(1, 0))->isFlippedX());
}

// Each layer tries the missing image once and logs one line of its own, so 72 tiles give four
// lines in all.
TEST(TilemapLayer, AMissingTileImageIsTriedOnceWithOneLinePerLayerInBothMaps) {
    // Two 6 x 6 layers full of tiles from an image that is not there.
    std::string csv;
    for (int i = 0; i < 36; ++i) csv += i ? ",1" : "1";
    std::string layer = "<data encoding=\"csv\">" + csv + "</data></layer>";
    std::string text =
        "<map width=\"6\" height=\"6\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" "
        "tilewidth=\"8\" tileheight=\"8\"><image source=\"nowhere.png\" width=\"8\" height=\"8\"/></tileset>"
        "<layer name=\"a\" width=\"6\" height=\"6\">" +
        layer + "<layer name=\"b\" width=\"6\" height=\"6\">" + layer + "</map>";
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "cc map" : "ccexp map");
        LogSink::getInstance()->clear();
        // The "missing" folder is joined to the image name, giving "missing/nowhere.png" in the
        // lines.
        Node* map = kind == 0 ? static_cast<Node*>(TMXTiledMap::createWithXML(text, "missing"))
                              : static_cast<Node*>(experimental::TMXTiledMap::createWithXML(text, "missing"));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(loggedContaining("cannot load 'missing/nowhere.png'"), 2u) << "one attempt per layer";
        EXPECT_EQ(loggedContaining("the tile image 'missing/nowhere.png' of layer 'a' cannot be loaded"), 1u);
        EXPECT_EQ(loggedContaining("the tile image 'missing/nowhere.png' of layer 'b' cannot be loaded"), 1u);
        EXPECT_EQ(LogSink::getInstance()->lines().size(), 4u);
    }
}
