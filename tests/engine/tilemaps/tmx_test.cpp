// TMX documents parsed into map infos, the layers and maps built from them,
// and the parallax node's child placement.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "2d/ParallaxNode.h"
#include "2d/TMX.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using namespace cc;

namespace {

// Encodes bytes as standard base64 so the test can build the encoded layer data itself. Each pass
// packs up to three bytes into a 24-bit value and emits four 6-bit indexes into the alphabet.
// Input that runs out part way is padded with '='. For example, 4 input bytes give one full group
// of four characters, then one byte that yields two characters plus "==", for 8 characters in all.
std::string base64(const std::vector<unsigned char>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Bytes past the end count as zero, so the last group still forms a full 24-bit value
        // before it is split.
        unsigned v = unsigned(in[i]) << 16 | (i + 1 < in.size() ? unsigned(in[i + 1]) << 8 : 0) |
                     (i + 2 < in.size() ? unsigned(in[i + 2]) : 0);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        // A third character is written only if a second byte exists, and a fourth only if a third
        // byte exists. Otherwise '=' fills the slot.
        out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? abc[v & 63] : '=';
    }
    return out;
}

// Writes each gid as four bytes, lowest byte first, which is the 32-bit little-endian layout that
// TMX base64 layer data uses. For example, gid 0x102 becomes 02 01 00 00.
std::vector<unsigned char> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<unsigned char> bytes;
    for (uint32_t g : gids)
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<unsigned char>(g >> s));
    return bytes;
}

std::vector<unsigned char> zlibbed(const std::vector<unsigned char>& plain) {
    // compressBound gives the largest size compress can need. compress then writes the real size
    // back through &size, and the resize trims the buffer to it.
    uLongf size = compressBound(uLong(plain.size()));
    std::vector<unsigned char> out(size);
    compress(out.data(), &size, plain.data(), uLong(plain.size()));
    out.resize(size);
    return out;
}

// A 3x2 map of 16x8 tiles: three layers (zlib base64, csv, XML tiles), two
// tile sets, tile and map properties and an object group.
std::string sampleMap() {
    // Six gids fill the 3x2 ground layer in row order. The 0 is an empty cell, and the last cell
    // is gid 1 carrying the horizontal flip flag, so decoding must keep the flag bits.
    std::vector<uint32_t> ground = {1, 2, 3, 4, 0, 1u | kTMXTileHorizontalFlag};
    // The three layers reach the parser by different routes. Ground is zlib-deflated and then
    // base64-encoded. Items is csv with a line break inside it. Plain gives only three XML tiles
    // for six cells.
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
    // The second argument is a base directory that is joined to relative image sources, as the
    // check of _sourceImage shows.
    TMXMapInfo* info = TMXMapInfo::createWithXML(sampleMap(), "res/maps");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getOrientation(), TMXOrientationOrtho);
    EXPECT_EQ(info->getMapSize(), Size(3, 2));
    EXPECT_EQ(info->getTileSize(), Size(16, 8));
    EXPECT_EQ(info->getProperties().at("music").asString(), "theme.ogg");

    ASSERT_EQ(info->getTilesets().size(), 2);
    TMXTilesetInfo* terrain = info->getTilesets().at(0);
    EXPECT_EQ(terrain->_name, "terrain");
    EXPECT_EQ(terrain->_sourceImage, "res/maps/terrain.png");
    EXPECT_EQ(info->getTilesets().at(1)->_firstGid, 20u);
    // Tile properties are keyed by first gid + tile id.
    ASSERT_EQ(info->getTileProperties().count(5), 1u);
    EXPECT_EQ(info->getTileProperties().at(5).asValueMap().at("solid").asString(), "yes");

    ASSERT_EQ(info->getLayers().size(), 3);
    TMXLayerInfo* ground = info->getLayers().at(0);
    EXPECT_EQ(ground->_name, "ground");
    // Opacity 0.5 is stored on a 0 to 255 byte scale. 0.5 * 255 = 127.5, which the test expects as
    // 128.
    EXPECT_EQ(ground->_opacity, 128);
    EXPECT_EQ(ground->getProperties().at("depth").asString(), "1");
    // _tiles is a flat array of width * height gids in row order. Copying the first six entries
    // compares the whole 3x2 layer.
    std::vector<uint32_t> tiles(ground->_tiles, ground->_tiles + 6);
    EXPECT_EQ(tiles, (std::vector<uint32_t>{1, 2, 3, 4, 0, 1u | kTMXTileHorizontalFlag}));
    TMXLayerInfo* items = info->getLayers().at(1);
    EXPECT_FALSE(items->_visible);
    // The csv line break does not matter: the values are read in order as 0,0,20,21,0,0.
    EXPECT_EQ(std::vector<uint32_t>(items->_tiles, items->_tiles + 6), (std::vector<uint32_t>{0, 0, 20, 21, 0, 0}));
    TMXLayerInfo* plain = info->getLayers().at(2);
    // Missing XML tiles stay empty.
    EXPECT_EQ(std::vector<uint32_t>(plain->_tiles, plain->_tiles + 6), (std::vector<uint32_t>{5, 0, 6, 0, 0, 0}));

    ASSERT_EQ(info->getObjectGroups().size(), 1);
    TMXObjectGroup* spawns = info->getObjectGroups().at(0);
    EXPECT_EQ(spawns->getGroupName(), "spawns");
    EXPECT_EQ(spawns->getProperty("team").asString(), "red");
    // A missing property gives a Value of type NONE, not an exception.
    EXPECT_EQ(spawns->getProperty("absent").getType(), Value::Type::NONE);
    ValueMap hero = spawns->getObject("hero");
    EXPECT_EQ(hero.at("type").asString(), "player");
    EXPECT_EQ(hero.at("hp").asString(), "9");
    EXPECT_FLOAT_EQ(hero.at("x").asFloat(), 12.f);  // with the group's x offset
    // y counted up from the bottom of the 16-point-high map: 16 - 4 - 2.
    EXPECT_FLOAT_EQ(hero.at("y").asFloat(), 10.f);
    // The points "0,0 5,-3" become a two-entry value vector.
    EXPECT_EQ(spawns->getObject("path").at("polylinePoints").asValueVector().size(), 2u);
    // Asking for an unknown object name gives an empty map, not an error.
    EXPECT_TRUE(spawns->getObject("nobody").empty());
}

TEST(TilemapInfo, RectForGidWalksTheImageGridWithSpacingAndMargin) {
    // An empty base directory is enough here, because only the rectangle math is checked.
    TMXMapInfo* info = TMXMapInfo::createWithXML(sampleMap(), "");
    ASSERT_NE(info, nullptr);
    TMXTilesetInfo* terrain = info->getTilesets().at(0);
    // 54 wide with margin 1 and spacing 2: three 16-wide tiles per row.
    struct { uint32_t gid; float x, y; } cases[] = {
        {1, 1, 1}, {2, 19, 1}, {3, 37, 1}, {4, 1, 11}, {1u | kTMXTileVerticalFlag, 1, 1}, {0, 0, 0},
    };
    // Gid 2 sits in column 1: x = 1 + 1 * (16 + 2) = 19. Gid 4 starts row 1: y = 1 + 1 * (8 + 2) =
    // 11. The vertical flag is masked off before the lookup, so flipped gid 1 gets gid 1's
    // rectangle. Gid 0 is expected to give origin 0,0. The size is always one tile.
    for (auto c : cases) {
        Rect r = terrain->getRectForGID(c.gid);
        // The streamed gid names the failing case in the test output.
        EXPECT_EQ(r.origin, Vec2(c.x, c.y)) << "gid " << c.gid;
        EXPECT_EQ(r.size, Size(16, 8));
    }
}

TEST(TilemapInfo, RefusesBrokenDocuments) {
    // Four gids make 16 bytes, exactly enough for the 2x2 layer. In the two compression cases,
    // only the compression attribute can then be the cause of the failure.
    std::vector<uint32_t> four = {1, 2, 3, 4};
    // Opens a 2x2 layer of 1x1 tiles. Each case below appends its own data element and closes the
    // document.
    std::string layerHead = "<map width=\"2\" height=\"2\" tilewidth=\"1\" tileheight=\"1\"><layer name=\"l\" "
                            "width=\"2\" height=\"2\">";
    struct { const char* what; std::string text; } cases[] = {
        {"not XML", "<map"},
        {"no map element", "<world/>"},
        {"broken base64", layerHead + "<data encoding=\"base64\">@@@@</data></layer></map>"},
        {"short base64 data",
         layerHead + "<data encoding=\"base64\">" + base64(littleEndian({1, 2})) + "</data></layer></map>"},
        {"not deflated",
         layerHead + "<data encoding=\"base64\" compression=\"zlib\">" + base64(littleEndian(four)) +
             "</data></layer></map>"},
        {"unknown compression",
         layerHead + "<data encoding=\"base64\" compression=\"zstd\">" + base64(littleEndian(four)) +
             "</data></layer></map>"},
        {"missing external tile set", "<map><tileset firstgid=\"1\" source=\"nowhere.tsx\"/></map>"},
    };
    for (const auto& c : cases) {
        // The sink is emptied per case, so the non-empty check below sees only lines logged while
        // parsing this case's text.
        LogSink::getInstance()->clear();
        // Each broken text must be refused with null and must leave at least one log line behind.
        EXPECT_EQ(TMXMapInfo::createWithXML(c.text, ""), nullptr) << c.what;
        EXPECT_FALSE(LogSink::getInstance()->lines().empty()) << c.what;
        // Building a whole map from the same text must fail as well, not yield a partial map.
        EXPECT_EQ(TMXTiledMap::createWithXML(c.text, ""), nullptr) << c.what;
    }
    // Both a path that does not exist and an empty path give null.
    EXPECT_EQ(TMXTiledMap::create("no/such/map.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::create(""), nullptr);
}

TEST(TilemapInfo, ReadsMapFilesAndExternalTileSetsBesideThem) {
    std::string dir = testing::TempDir() + "tilemap_files";
    // Creates the directory through the shell with -p, so a directory left from an earlier run is
    // not an error. The single quotes keep the path as one argument.
    std::string mkdir = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(mkdir.c_str()), 0);
    auto write = [&](const std::string& name, const std::string& text) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        // ASSERT_NE inside the lambda only ends the lambda. The lambda returns void, which is what
        // the gtest assertion macros need.
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };
    // The external tile set carries no firstgid. The map's tileset element supplies 7, and tile id
    // 1 with property k is used below.
    write("tiles.tsx", "<tileset name=\"ext\" tilewidth=\"4\" tileheight=\"4\"><image source=\"ext.png\" width=\"8\" "
                       "height=\"8\"/><tile id=\"1\"><properties><property name=\"k\" value=\"v\"/></properties>"
                       "</tile></tileset>");
    // The csv gid 8 is firstgid 7 plus tile id 1. That is why the tile properties are looked up
    // under key 8.
    write("level.tmx", "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"4\" tileheight=\"4\">"
                       "<tileset firstgid=\"7\" source=\"tiles.tsx\"/><layer name=\"a\" width=\"1\" height=\"1\">"
                       "<data encoding=\"csv\">8</data></layer></map>");
    TMXMapInfo* info = TMXMapInfo::create(dir + "/level.tmx");
    ASSERT_NE(info, nullptr);
    // The stored file name is the path exactly as it was passed in.
    EXPECT_EQ(info->getTMXFileName(), dir + "/level.tmx");
    EXPECT_EQ(info->getOrientation(), TMXOrientationIso);
    ASSERT_EQ(info->getTilesets().size(), 1);
    EXPECT_EQ(info->getTilesets().at(0)->_name, "ext");
    EXPECT_EQ(info->getTilesets().at(0)->_firstGid, 7u);
    // The image source in the .tsx file is resolved against the directory of the files, giving
    // dir/ext.png.
    EXPECT_EQ(info->getTilesets().at(0)->_sourceImage, dir + "/ext.png");
    EXPECT_EQ(info->getTileProperties().at(8).asValueMap().at("k").asString(), "v");
    TMXTiledMap* map = TMXTiledMap::create(dir + "/level.tmx");
    ASSERT_NE(map, nullptr);
    // Loading from a file goes through the same layer building as the XML route, so cell 0,0 holds
    // gid 8.
    EXPECT_EQ(map->getLayer("a")->getTileGIDAt(Vec2(0, 0)), 8u);
}

TEST(TilemapLayer, MapBuildsOneLayerPerDocumentLayerWithItsTileSet) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(sampleMap(), "");
    ASSERT_NE(map, nullptr);
    // Only the three layers become children. The object group adds no node.
    EXPECT_EQ(map->getChildrenCount(), 3);
    // The map's size is map size times tile size: 3 * 16 = 48 wide and 2 * 8 = 16 high.
    EXPECT_EQ(map->getContentSize(), Size(48, 16));
    EXPECT_EQ(map->getProperty("music").asString(), "theme.ogg");
    EXPECT_EQ(map->getProperty("none").getType(), Value::Type::NONE);
    EXPECT_EQ(map->getObjectGroup("spawns"), map->getObjectGroups().at(0));
    EXPECT_EQ(map->getObjectGroup("other"), nullptr);
    EXPECT_EQ(map->getLayer("nothing"), nullptr);

    TMXLayer* ground = map->getLayer("ground");
    TMXLayer* items = map->getLayer("items");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(items, nullptr);
    // Each layer is expected to get the tile set that covers its gids. Ground uses gids 1 to 6,
    // which fall in terrain (firstgid 1). Items uses 20 and 21, which fall in items (firstgid 20).
    EXPECT_EQ(ground->getTileSet()->_name, "terrain");
    EXPECT_EQ(items->getTileSet()->_name, "items");
    EXPECT_FALSE(items->isVisible());
    EXPECT_EQ(ground->getContentSize(), Size(48, 16));
    EXPECT_EQ(ground->getProperty("depth").asString(), "1");
    TMXTileFlags flags;
    // Cell 2,1 is flat index 1 * 3 + 2 = 5, which holds 1 with the horizontal flag. The gid comes
    // back without the flag, and the flag comes back through the out parameter.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 1), &flags), 1u);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
}

TEST(TilemapLayer, TilesAreSpritesAtTheirPositionsAndCanBeChangedOrRemoved) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(sampleMap(), "");
    ASSERT_NE(map, nullptr);
    TMXLayer* ground = map->getLayer("ground");
    // Cell 1,0 is flat index 1 and holds gid 2, so a sprite exists for it.
    Sprite* tile = ground->getTileAt(Vec2(1, 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(ground->getTileAt(Vec2(1, 0)), tile);  // made once
    EXPECT_EQ(tile->getParent(), ground);
    EXPECT_EQ(tile->getPosition(), Vec2(16, 8));  // row 0 is the top row
    // Cell 1,1 is index 4 and holds gid 0, so no sprite is made.
    EXPECT_EQ(ground->getTileAt(Vec2(1, 1)), nullptr);  // empty tile
    // Cells past each edge are refused, and so is a fractional negative row. Reads give null and
    // 0, and writes change nothing.
    for (Vec2 outside : {Vec2(-1, 0), Vec2(3, 0), Vec2(0, 2), Vec2(0.f, -0.5f)}) {
        EXPECT_EQ(ground->getTileAt(outside), nullptr);
        EXPECT_EQ(ground->getTileGIDAt(outside), 0u);
        ground->setTileGID(5, outside);  // refused
        ground->removeTileAt(outside);   // refused
    }

    // Sets gid 3 together with the vertical flag at the once empty cell 1,1.
    ground->setTileGID(3, Vec2(1, 1), kTMXTileVerticalFlag);
    TMXTileFlags flags;
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 1), &flags), 3u);
    EXPECT_EQ(flags, kTMXTileVerticalFlag);
    // Setting a gid without flags clears the flag left by the earlier call; it does not keep it.
    ground->setTileGID(2, Vec2(1, 1));
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 1), &flags), 2u);
    EXPECT_EQ(flags, TMXTileFlags(0));

    // Removing the tile zeroes its gid and detaches the sprite made earlier, so a later getTileAt
    // finds nothing.
    ground->removeTileAt(Vec2(1, 0));
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(ground->getTileAt(Vec2(1, 0)), nullptr);
    ground->setTileGID(0, Vec2(0, 0));  // gid 0 removes
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 0)), 0u);

    // After releaseMap the layer answers as if empty. Reads give 0 and no sprite, and setTileGID
    // no longer stores anything.
    ground->releaseMap();
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 0)), 0u);
    EXPECT_EQ(ground->getTileAt(Vec2(2, 0)), nullptr);
    ground->setTileGID(1, Vec2(2, 0));  // refused after release
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 0)), 0u);
}

TEST(TilemapLayer, PositionsFollowTheOrientation) {
    // The layer is built with no map info. Only size, tile size and orientation are set, which is
    // all getPositionAt uses here.
    TMXLayer* layer = new TMXLayer();
    layer->autorelease();
    layer->setLayerSize(Size(4, 3));
    layer->setMapTileSize(Size(16, 8));
    // With a 4x3 layer of 16x8 tiles, the expected values fit these rules. Ortho: x = col * 16, y
    // = (3 - 1 - row) * 8, so row 0 is at the top. Iso: x = 8 * (4 + col - row - 1), y = 4 * (6 -
    // col - row - 2); for example, 1,2 gives 16,4. Hex: x = col * 12 with 4 taken off y on odd
    // columns. Staggered: x is shifted 8 on odd rows, and y = (3 - 1 - row) * 4.
    struct { int orientation; Vec2 at; Vec2 expected; } cases[] = {
        {TMXOrientationOrtho, Vec2(0, 0), Vec2(0, 16)},
        {TMXOrientationOrtho, Vec2(3, 2), Vec2(48, 0)},
        {TMXOrientationIso, Vec2(0, 0), Vec2(24, 16)},
        {TMXOrientationIso, Vec2(1, 2), Vec2(16, 4)},
        {TMXOrientationHex, Vec2(1, 0), Vec2(12, 12)},
        {TMXOrientationHex, Vec2(2, 1), Vec2(24, 8)},
        {TMXOrientationStaggered, Vec2(1, 1), Vec2(24, 4)},
        {TMXOrientationStaggered, Vec2(1, 2), Vec2(16, 0)},
    };
    for (const auto& c : cases) {
        // One layer is reused, and changing the orientation between cases is all it takes to
        // switch the rule.
        layer->setLayerOrientation(c.orientation);
        EXPECT_EQ(layer->getPositionAt(c.at), c.expected) << "orientation " << c.orientation << " at " << c.at.x
                                                           << "," << c.at.y;
    }
}

TEST(TilemapLayer, CreateRefusesMissingInfosAndAcceptsAMissingTileSet) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(sampleMap(), "");
    ASSERT_NE(info, nullptr);
    // Creation is refused without a layer info, even when the map info is missing too.
    EXPECT_EQ(TMXLayer::create(nullptr, nullptr, nullptr), nullptr);
    // A tile set alone, with no layer info, is also refused.
    EXPECT_EQ(TMXLayer::create(info->getTilesets().at(0), nullptr, info), nullptr);
    // A null tile set is accepted. Layer 2 is the XML layer named plain.
    TMXLayer* layer = TMXLayer::create(nullptr, info->getLayers().at(2), info);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTileSet(), nullptr);
    EXPECT_EQ(layer->getLayerName(), "plain");
    // Cell 2,0 of the plain layer holds gid 6. With no tile set, the sprite still takes the map's
    // 16x8 tile size.
    ASSERT_NE(layer->getTileAt(Vec2(2, 0)), nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(2, 0))->getContentSize(), Size(16, 8));
}

TEST(TilemapParallax, ChildrenMoveByTheirRatioPlusOffset) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* far = Node::create();
    Node* near = Node::create();
    // The far child has ratio 0.5,0 and offset 10,20. The near child has ratio 2,1 and no offset.
    parallax->addChild(far, 0, Vec2(0.5f, 0.f), Vec2(10, 20));
    parallax->addChild(near, 1, Vec2(2.f, 1.f), Vec2(0, 0));
    // Before any visit, a child sits at its offset.
    EXPECT_EQ(far->getPosition(), Vec2(10, 20));
    parallax->setPosition(100, 40);
    // Positions are recomputed only when the node is visited, so setPosition alone does not move
    // the children.
    parallax->visit();
    // -position + position * ratio + offset
    EXPECT_EQ(far->getPosition(), Vec2(-40, -20));
    // Far: -100 + 100 * 0.5 + 10 = -40 and -40 + 40 * 0 + 20 = -20. Near: -100 + 100 * 2 + 0 = 100
    // and -40 + 40 * 1 + 0 = 0.
    EXPECT_EQ(near->getPosition(), Vec2(100, 0));

    // The plain forms carry no ratio: refused.
    Node* plain = Node::create();
    parallax->addChild(plain);
    parallax->addChild(plain, 1);
    parallax->addChild(plain, 1, 2);
    parallax->addChild(plain, 1, std::string("n"));
    // A null child is refused even in the form that carries a ratio.
    parallax->addChild(nullptr, 0, Vec2(), Vec2());
    EXPECT_EQ(plain->getParent(), nullptr);
    // Only the two children added with ratios are present.
    EXPECT_EQ(parallax->getChildrenCount(), 2);

    // Removing a child also drops its parallax entry, so the entry count falls to 1 and far is no
    // longer found.
    parallax->removeChild(far, true);
    EXPECT_EQ(parallax->getParallaxCount(), 1u);
    EXPECT_FALSE(parallax->getParallaxOf(far, nullptr, nullptr));
    // Removing all children empties the entry list too.
    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parallax->getParallaxCount(), 0u);
    EXPECT_EQ(parallax->getChildrenCount(), 0);
    parallax->setPosition(0, 0);
    parallax->visit();  // no entry is left to move
}
