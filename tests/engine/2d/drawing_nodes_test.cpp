// Pixels of the nodes drawn from tiles and of the nodes that reshape what
// they show: atlas nodes, tile-map atlases, TMX layers of each orientation,
// progress timers, motion streaks and grids. Each draws into a render texture
// in the headless GL context, and the pixels are read back. With
// GAME_HOST_TEST_PNG_DIR set, every read is also written there as a PNG file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "2d/AtlasNode.h"
#include "2d/Grid.h"
#include "2d/Layer.h"
#include "2d/MotionStreak.h"
#include "2d/Particle.h"
#include "2d/ProgressTimer.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "actions/ActionGrid.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"
#include "tilemap/ExperimentalTMX.h"
#include "tilemap/TMX.h"
#include "tilemap/TileMapAtlas.h"

using namespace cc;

namespace {

struct RGBA {
    int r, g, b, a;
};

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const RGBA kNone{0, 0, 0, 0};

// A render texture's pixels, addressed by world point (y up).
class Shot {
public:
    Shot(RenderTexture* rt, const std::string& name) {
        Image* image = rt->newImage(true);
        if (!image) {
            ADD_FAILURE() << "no image";
            return;
        }
        _w = image->getWidth();
        _h = image->getHeight();
        _rgba.assign(image->getData(), image->getData() + image->getDataLen());
        if (const char* dir = std::getenv("GAME_HOST_TEST_PNG_DIR"))
            image->saveToFile(std::string(dir) + "/" + name + ".png", false);
        image->release();
    }
    RGBA at(int x, int y) const {
        if (x < 0 || y < 0 || x >= _w || y >= _h) return {-1, -1, -1, -1};
        const unsigned char* p = &_rgba[(size_t(_h - 1 - y) * size_t(_w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void expect(int x, int y, const RGBA& want, const std::string& what, int tolerance = 3) const {
        RGBA got = at(x, y);
        EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                    std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
            << what << " at (" << x << ", " << y << "): got " << got.r << " " << got.g << " " << got.b << " " << got.a
            << ", want " << want.r << " " << want.g << " " << want.b << " " << want.a;
    }

private:
    int _w = 0, _h = 0;
    std::vector<unsigned char> _rgba;
};

Shot draw(Node* node, const std::string& name, int w = 32, int h = 32) {
    RenderTexture* rt = RenderTexture::create(w, h);
    EXPECT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0);
    node->visit();
    rt->end();
    return Shot(rt, name);
}

std::string tempDir() {
    static std::string dir = [] {
        // Inside the writable path: the engine writes nowhere else.
        std::string d = FileUtils::getInstance()->getWritablePath() + "drawing-nodes-" + std::to_string(getpid()) + "/";
        FileUtils::getInstance()->createDirectory(d);
        return d;
    }();
    return dir;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A 4 x 4 PNG of four 2 x 2 quarters: red top left, green top right, blue
// bottom left, white bottom right. As 2 x 2 tiles: 0 red, 1 green, 2 blue, 3 white.
std::string quartersPng() {
    std::string path = tempDir() + "quarters.png";
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            RGBA c = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
            rgba.insert(rgba.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b, 255});
        }
    Image* image = new Image();
    EXPECT_TRUE(image->initWithRGBAData(rgba.data(), 4, 4));
    EXPECT_TRUE(image->saveToFile(path, false));
    image->release();
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    EXPECT_NE(texture, nullptr);
    if (texture) texture->setAliasTexParameters();
    return path;
}

// An uncompressed 24-bit TGA map, rows from the bottom; each pixel's red value
// names a tile.
std::string tgaMap(const std::string& name, int w, int h, const std::vector<int>& reds) {
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = (unsigned char)w;
    bytes[14] = (unsigned char)h;
    bytes[16] = 24;
    for (int r : reds) bytes.insert(bytes.end(), {0, 0, (unsigned char)r});  // blue, green, red
    std::string path = tempDir() + name;
    writeFile(path, bytes);
    return path;
}

// A white 16 x 16 sprite.
Sprite* whiteSprite() {
    std::vector<unsigned char> rgba(16 * 16 * 4, 255);
    auto* texture = new Texture2D();
    texture->initWithData(rgba.data(), rgba.size(), Texture2D::PixelFormat::RGBA8888, 16, 16, Size(16, 16));
    texture->autorelease();
    return Sprite::createWithTexture(texture);
}

class DrawingNodes : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(64, 64));
        FileUtils::getInstance()->addSearchPath(tempDir());
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// ------------------------------------------------------------ atlas nodes

TEST_F(DrawingNodes, AnAtlasNodeDrawsTheQuadsOfItsAtlasUpToItsCount) {
    AtlasNode* node = AtlasNode::create(quartersPng(), 2, 2, 3);
    ASSERT_NE(node, nullptr);
    TextureAtlas* atlas = node->getTextureAtlas();
    // Three quads: tile 1 (green) at x 0..8, tile 2 (blue) at 8..16, tile 3 (white) at 16..24.
    for (int i = 0; i < 3; ++i) {
        int tile = i + 1;
        float u = (tile % 2) * 0.5f, v = (tile / 2) * 0.5f;
        V3F_C4B_T2F_Quad q;
        Color4B c(255, 255, 255, 255);
        float x1 = 8.f * i, x2 = x1 + 8.f;
        q.bl = {Vec3(x1, 0, 0), c, Tex2F(u, v + 0.5f)};
        q.br = {Vec3(x2, 0, 0), c, Tex2F(u + 0.5f, v + 0.5f)};
        q.tl = {Vec3(x1, 8, 0), c, Tex2F(u, v)};
        q.tr = {Vec3(x2, 8, 0), c, Tex2F(u + 0.5f, v)};
        ASSERT_TRUE(atlas->updateQuad(q, i));
    }
    EXPECT_FALSE(atlas->updateQuad(V3F_C4B_T2F_Quad(), 3)) << "beyond the capacity";
    {
        Shot shot = draw(node, "atlas-node");
        shot.expect(4, 4, kGreen, "quad 0");
        shot.expect(12, 4, kBlue, "quad 1");
        shot.expect(20, 4, kWhite, "quad 2");
        shot.expect(4, 12, kNone, "above the quads");
    }
    node->setQuadsToDraw(2);
    atlas->disableQuad(0);
    node->setColor(Color3B(255, 0, 0));
    Shot shot = draw(node, "atlas-node-two");
    shot.expect(4, 4, kNone, "a disabled quad");
    EXPECT_EQ(shot.at(12, 4).a, 255) << "blue tinted red is black but opaque";
    EXPECT_EQ(shot.at(12, 4).b, 0) << "tinted by the node's colour";
    shot.expect(20, 4, kNone, "past the quads to draw");
}

TEST_F(DrawingNodes, ATileMapAtlasDrawsTheTileNamedByEachMapPixel) {
    // A 3 x 2 map: bottom row green, empty, white; top row blue, empty, green
    // (red value 0 is no tile).
    std::string map = tgaMap("map.tga", 3, 2, {1, 0, 3, 2, 0, 1});
    TileMapAtlas* atlas = TileMapAtlas::create(quartersPng(), map, 2, 2);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getQuadsToDraw(), 4);
    atlas->setScale(4.f);
    atlas->setAnchorPoint(Vec2::ZERO);
    {
        Shot shot = draw(atlas, "tilemap-atlas");
        shot.expect(4, 4, kGreen, "(0, 0) tile 1");
        shot.expect(12, 4, kNone, "(1, 0) no tile");
        shot.expect(20, 4, kWhite, "(2, 0) tile 3");
        shot.expect(4, 12, kBlue, "(0, 1) tile 2");
        shot.expect(20, 12, kGreen, "(2, 1) tile 1");
    }
    atlas->setTile(Color3B(3, 0, 0), Vec2(0, 0));
    atlas->releaseMap();
    Shot shot = draw(atlas, "tilemap-atlas-changed");
    shot.expect(4, 4, kWhite, "the changed tile");
    shot.expect(4, 12, kBlue, "the map's tiles still draw after the map is released");
}

TEST_F(DrawingNodes, BrokenTGAMapsAreRefusedBeforeAnythingIsAllocated) {
    std::vector<unsigned char> header(18, 0);
    header[2] = 10;  // run-length
    header[12] = header[13] = header[14] = header[15] = 0xff;
    header[16] = 32;
    header.insert(header.end(), {0xff, 1, 2, 3, 4});
    int w = 0, h = 0;
    std::vector<Color3B> pixels;
    EXPECT_FALSE(readTGA(header.data(), header.size(), &w, &h, &pixels)) << "65535 x 65535 pixels from 5 bytes";
    header[2] = 2;
    EXPECT_FALSE(readTGA(header.data(), header.size(), &w, &h, &pixels));
}

// ------------------------------------------------------------ TMX maps

std::string tmx(const std::string& orientation, int w, int h, int tw, int th, const std::string& csv, int tileW = 4,
                int tileH = 4) {
    return "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"" + orientation + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" + std::to_string(tw) +
           "\" tileheight=\"" + std::to_string(th) + "\"><tileset firstgid=\"1\" name=\"q\" tilewidth=\"" +
           std::to_string(tileW) + "\" tileheight=\"" + std::to_string(tileH) +
           "\"><image source=\"quarters.png\" width=\"4\" height=\"4\"/></tileset><layer name=\"ground\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"><data encoding=\"csv\">" + csv +
           "</data></layer></map>";
}

TEST_F(DrawingNodes, AnOrthogonalLayerDrawsEveryTileWithItsFlips) {
    quartersPng();
    // One 4 x 4 tile (the whole quarters image), four times: plain, flipped
    // horizontally, vertically, and diagonally.
    const unsigned H = 0x80000000u, V = 0x40000000u, D = 0x20000000u;
    std::string csv = std::to_string(1u) + "," + std::to_string(1u | H) + "," + std::to_string(1u | V) + "," +
                      std::to_string(1u | D);
    TMXTiledMap* map = TMXTiledMap::createWithXML(tmx("orthogonal", 4, 1, 4, 4, csv), tempDir());
    ASSERT_NE(map, nullptr);
    map->setScale(2.f);
    Shot shot = draw(map, "tmx-orthogonal");
    struct Case {
        int tile;
        RGBA tl, tr, bl, br;
        const char* what;
    } cases[] = {
        {0, kRed, kGreen, kBlue, kWhite, "plain"},
        {1, kGreen, kRed, kWhite, kBlue, "flipped horizontally"},
        {2, kBlue, kWhite, kRed, kGreen, "flipped vertically"},
        {3, kRed, kBlue, kGreen, kWhite, "flipped diagonally"},
    };
    for (const Case& c : cases) {
        int x = c.tile * 8;  // each tile 8 points wide at scale 2
        shot.expect(x + 2, 6, c.tl, std::string(c.what) + ", top left");
        shot.expect(x + 6, 6, c.tr, std::string(c.what) + ", top right");
        shot.expect(x + 2, 2, c.bl, std::string(c.what) + ", bottom left");
        shot.expect(x + 6, 2, c.br, std::string(c.what) + ", bottom right");
    }
    shot.expect(2, 12, kNone, "above the map");
}

TEST_F(DrawingNodes, ATileTakenAsASpriteDrawsAsThatSprite) {
    quartersPng();
    // 2 x 2 tiles of the quarters image: gids 1 red, 2 green, 3 blue, 4 white.
    TMXTiledMap* map = TMXTiledMap::createWithXML(tmx("orthogonal", 2, 1, 2, 2, "2,4", 2, 2), tempDir());
    ASSERT_NE(map, nullptr);
    map->setScale(4.f);
    TMXLayer* layer = map->getLayer("ground");
    ASSERT_NE(layer, nullptr);
    Sprite* tile = layer->getTileAt(Vec2(1, 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getTexture(), layer->getTexture());
    tile->setColor(Color3B(255, 0, 0));
    {
        Shot shot = draw(map, "tmx-sprite-tinted");
        shot.expect(4, 4, kGreen, "an untouched tile");
        shot.expect(12, 4, kRed, "the white tile tinted red");
    }
    tile->setVisible(false);
    layer->setTileGID(3, Vec2(0, 0));
    // A sprite of the layer's texture that is no tile draws over the tiles.
    Sprite* extra = Sprite::createWithTexture(layer->getTexture(), Rect(0, 0, 2, 2));
    extra->setAnchorPoint(Vec2::ZERO);
    extra->setPosition(0, 2);
    layer->addChild(extra, 0, -5);
    Shot shot = draw(map, "tmx-sprite-hidden");
    shot.expect(4, 4, kBlue, "the tile's new gid");
    shot.expect(12, 4, kNone, "the hidden tile");
    shot.expect(4, 12, kRed, "the added sprite above the tiles");
}

TEST_F(DrawingNodes, IsometricAndHexagonalLayersPlaceTilesByTheirOrientation) {
    quartersPng();
    struct Case {
        const char* orientation;
        // Where the map's tile (1, 0) (gid 4, white) has its bottom left corner.
        float x, y;
    } cases[] = {
        // Isometric 2 x 2 map of 8 x 4 tiles: (tw/2 (w + x - y - 1), th/2 (2h - x - y - 2)).
        {"isometric", 8.f, 2.f},
        // Hexagonal: (x tw 3/4, (h - y - 1) th - th/2 on odd columns).
        {"hexagonal", 6.f, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        TMXTiledMap* map = TMXTiledMap::createWithXML(tmx(c.orientation, 2, 2, 8, 4, "0,4,0,0", 2, 2), tempDir());
        ASSERT_NE(map, nullptr);
        map->setScale(2.f);
        Shot shot = draw(map, std::string("tmx-") + c.orientation);
        // The tile is 2 x 2 points of white at scale 2.
        shot.expect(int(c.x * 2 + 2), int(c.y * 2 + 2), kWhite, "the tile");
        shot.expect(int(c.x * 2 + 2), int(c.y * 2 + 6), kNone, "above it");
        shot.expect(1, 1, kNone, "the empty tile (0, 0)");
    }
}

TEST_F(DrawingNodes, HexagonalLayersDrawByTheirStaggerAndTurnTheirTiles) {
    quartersPng();
    // Staggered along y (side 2, odd rows shifted): tile (0, 1), gid 4 white,
    // stands at (tw / 2, 0) and tile (1, 0), gid 2 green, at (tw, (th + s) / 2).
    std::string shifted =
        "<map orientation=\"hexagonal\" width=\"2\" height=\"2\" tilewidth=\"4\" tileheight=\"4\" "
        "hexsidelength=\"2\" staggeraxis=\"y\" staggerindex=\"odd\"><tileset firstgid=\"1\" name=\"q\" "
        "tilewidth=\"2\" tileheight=\"2\"><image source=\"quarters.png\" width=\"4\" height=\"4\"/></tileset>"
        "<layer name=\"ground\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,2,4,0</data></layer></map>";
    TMXTiledMap* map = TMXTiledMap::createWithXML(shifted, tempDir());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayer("ground")->getPositionAt(Vec2(0, 1)), Vec2(2, 0));
    map->setScale(2.f);
    {
        Shot shot = draw(map, "tmx-hexagonal-y");
        shot.expect(6, 2, kWhite, "the shifted row's tile");
        shot.expect(2, 2, kNone, "left of the shifted tile");
        shot.expect(10, 8, kGreen, "the tile of the row above");
    }

    // One 4 x 4 tile (the whole quarters image) plain, turned 60 (diagonal
    // bit), 120 (0x10000000) and 180 (both) degrees clockwise, every other column.
    const unsigned D = 0x20000000u, R = 0x10000000u;
    std::string turned =
        "<map orientation=\"hexagonal\" width=\"7\" height=\"1\" tilewidth=\"4\" tileheight=\"4\" "
        "hexsidelength=\"2\" staggeraxis=\"y\" staggerindex=\"odd\"><tileset firstgid=\"1\" name=\"q\" "
        "tilewidth=\"4\" tileheight=\"4\"><image source=\"quarters.png\" width=\"4\" height=\"4\"/></tileset>"
        "<layer name=\"ground\" width=\"7\" height=\"1\"><data encoding=\"csv\">1,0," +
        std::to_string(1u | D) + ",0," + std::to_string(1u | R) + ",0," + std::to_string(1u | R | D) +
        "</data></layer></map>";
    TMXTiledMap* core = TMXTiledMap::createWithXML(turned, tempDir());
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(turned, tempDir());
    ASSERT_NE(core, nullptr);
    ASSERT_NE(ex, nullptr);
    Node* maps[] = {core, ex};
    for (Node* node : maps) {
        SCOPED_TRACE(node == core ? "cc map" : "ccexp map");
        node->setScale(2.f);
        Shot shot = draw(node, "tmx-hexagonal-turns", 64, 16);
        // Each quarter's centre, turned clockwise about the tile's centre,
        // shows that quarter's colour.
        struct {
            int tile;
            float degrees;
        } tiles[] = {{0, 0.f}, {2, 60.f}, {4, 120.f}, {6, 180.f}};
        struct {
            float x, y;
            RGBA colour;
            const char* name;
        } quarters[] = {{-1, 1, kRed, "red"},
                        {1, 1, kGreen, "green"},
                        {-1, -1, kBlue, "blue"},
                        {1, -1, kWhite, "white"}};
        for (const auto& t : tiles) {
            float a = t.degrees * 3.14159265f / 180.f;
            for (const auto& q : quarters) {
                float x = 2 + q.x * std::cos(a) + q.y * std::sin(a), y = 2 - q.x * std::sin(a) + q.y * std::cos(a);
                shot.expect(t.tile * 8 + int(std::floor(x * 2)), int(std::floor(y * 2)), q.colour,
                            std::string(q.name) + " quarter of the tile turned " + std::to_string(int(t.degrees)));
            }
        }
    }
}

// A 16 x 8 tile image of two 8 x 8 tiles, filtered linearly (the default):
// gid 1 a checker of single black and white texels (white where column + row
// from the top is even), gid 2 green.
std::string checkerTilesPng() {
    std::string path = tempDir() + "checker-tiles.png";
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            RGBA c = x >= 8 ? kGreen : (x + y) % 2 == 0 ? kWhite : RGBA{0, 0, 0, 255};
            rgba.insert(rgba.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b, 255});
        }
    Image* image = new Image();
    EXPECT_TRUE(image->initWithRGBAData(rgba.data(), 16, 8));
    EXPECT_TRUE(image->saveToFile(path, false));
    image->release();
    return path;
}

// An 8 x 8 map of 8 x 8 tiles, every one the checker, in the form the editor writes.
std::string checkerMap() {
    std::string csv;
    for (int i = 0; i < 64; ++i) csv += i ? ",1" : "1";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" tiledversion=\"1.10.2\" "
           "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"8\" height=\"8\" tilewidth=\"8\" "
           "tileheight=\"8\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n <tileset firstgid=\"1\" "
           "name=\"checker\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" columns=\"2\">\n  <image "
           "source=\"checker-tiles.png\" width=\"16\" height=\"8\"/>\n </tileset>\n <layer id=\"1\" "
           "name=\"ground\" width=\"8\" height=\"8\">\n  <data encoding=\"csv\">\n" +
           csv + "\n</data>\n </layer>\n</map>\n";
}

TEST_F(DrawingNodes, LayerTilesShowEachTexelOnItsPixelAndNeverTheirNeighbours) {
    checkerTilesPng();
    TMXTiledMap* core = TMXTiledMap::createWithXML(checkerMap(), tempDir());
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(checkerMap(), tempDir());
    ASSERT_NE(core, nullptr);
    ASSERT_NE(ex, nullptr);
    Node* maps[] = {core, ex};
    for (Node* map : maps) {
        SCOPED_TRACE(map == core ? "cc map" : "ccexp map");
        // At a whole-pixel position and scale 1 every pixel is its texel.
        map->setPosition(30, 30);
        map->setScale(1.f);
        Shot shot = draw(map, "tmx-checker", 128, 128);
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                int value = (x % 8 + 7 - y % 8) % 2 == 0 ? 255 : 0;
                RGBA got = shot.at(30 + x, 30 + y);
                if (got.r != value || got.g != value || got.b != value || got.a != 255) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "of 4096 pixels";
    }
    // At a fractional position and scale, filtered: only greys (no texel of
    // the green tile beside the checker), and the inside of the layer all
    // opaque (no seam between tiles).
    core->setPosition(30.37f, 30.61f);
    core->setScale(1.3f);
    Shot shot = draw(core, "tmx-checker-fractional", 128, 128);
    int greenish = 0, seams = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            RGBA got = shot.at(x, y);
            if (std::abs(got.g - got.r) > 1 || std::abs(got.g - got.b) > 1) ++greenish;
            bool inside = x >= 32 && y >= 32 && x < 30 + 83 && y < 30 + 83;  // 64 points by 1.3: 83.2 pixels
            if (inside && got.a != 255) ++seams;
        }
    EXPECT_EQ(greenish, 0);
    EXPECT_EQ(seams, 0);
    EXPECT_EQ(shot.at(60, 60).a, 255) << "the layer drew";
}

// An 8 x 8 map of 8 x 8 tiles: the checker and the green tile in turn, some
// flipped, so that every tile has the other tile of the image as a neighbour.
std::string mixedCheckerMap() {
    std::string csv;
    const unsigned H = 0x80000000u, V = 0x40000000u, D = 0x20000000u;
    for (unsigned i = 0; i < 64; ++i) {
        unsigned gid = 1 + (i + i / 8) % 2;
        if (i % 5 == 0) gid |= H;
        if (i % 7 == 0) gid |= V;
        if (i % 3 == 0) gid |= D;
        csv += (i ? "," : "") + std::to_string(gid);
    }
    std::string map = checkerMap();
    size_t from = map.find("<data encoding=\"csv\">\n") + 22, to = map.find("\n</data>");
    return map.replace(from, to - from, csv);
}

TEST_F(DrawingNodes, BothLayerKindsDrawTheSamePixelsAtAnyScaleAndPosition) {
    checkerTilesPng();
    TMXTiledMap* core = TMXTiledMap::createWithXML(mixedCheckerMap(), tempDir());
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(mixedCheckerMap(), tempDir());
    ASSERT_NE(core, nullptr);
    ASSERT_NE(ex, nullptr);
    struct Case {
        float scale, x, y, degrees;
    } cases[] = {{1.f, 30.f, 30.f, 0.f},      {1.f, 30.37f, 30.61f, 0.f}, {0.53f, 30.f, 30.f, 0.f},
                 {0.7f, 30.37f, 30.61f, 0.f}, {0.9f, 31.5f, 30.25f, 0.f}, {1.3f, 30.37f, 30.61f, 0.f},
                 {2.f, 2.5f, 3.f, 0.f},       {1.f, 30.f, 130.f, 90.f},   {0.8f, 40.f, 100.f, 30.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y) +
                     " turned " + std::to_string(c.degrees));
        Node* maps[] = {core, ex};
        for (Node* map : maps) {
            map->setScale(c.scale);
            map->setPosition(c.x, c.y);
            map->setRotation(c.degrees);
        }
        Shot a = draw(core, "tmx-kinds-core", 160, 160), b = draw(ex, "tmx-kinds-ccexp", 160, 160);
        // Under a turn other than a quarter turn, the diagonally flipped
        // tiles' corners (a quarter turn of the experimental layer's sprite,
        // swapped texture coordinates in the core layer) may round a sample
        // one level apart; a neighbouring tile's texel is many levels away.
        const int tolerance = std::fmod(c.degrees, 90.f) == 0.f ? 0 : 1;
        int differ = 0, drawn = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) {
                RGBA p = a.at(x, y), q = b.at(x, y);
                drawn += p.a > 0;
                if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                    std::abs(p.b - q.b) > tolerance || std::abs(p.a - q.a) > tolerance)
                    ++differ;
            }
        EXPECT_EQ(differ, 0) << "of " << drawn << " pixels the cc map drew";
        EXPECT_GT(drawn, 1000);
    }
}

TEST_F(DrawingNodes, ATileSetsOffsetMovesEveryTileItDraws) {
    quartersPng();
    // 2 x 2 tiles of the quarters image; tile (0, 0) gid 4 (white), its tile
    // set offset 3 right and 2 down (the editor's y points down).
    std::string text =
        "<map version=\"1.10\" orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"2\" "
        "tileheight=\"2\"><tileset firstgid=\"1\" name=\"q\" tilewidth=\"2\" tileheight=\"2\" tilecount=\"4\" "
        "columns=\"2\"><tileoffset x=\"3\" y=\"2\"/><image source=\"quarters.png\" width=\"4\" height=\"4\"/>"
        "</tileset><layer id=\"1\" name=\"ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">4,0</data>"
        "</layer></map>";
    TMXTiledMap* core = TMXTiledMap::createWithXML(text, tempDir());
    experimental::TMXTiledMap* ex = experimental::TMXTiledMap::createWithXML(text, tempDir());
    ASSERT_NE(core, nullptr);
    ASSERT_NE(ex, nullptr);
    Node* maps[] = {core, ex};
    for (Node* map : maps) {
        SCOPED_TRACE(map == core ? "cc map" : "ccexp map");
        map->setPosition(8, 16);
        map->setScale(4.f);
        Shot shot = draw(map, "tmx-tile-offset");
        // The cell spans (8..16, 16..24); the tile is drawn at (20..28, 8..16).
        shot.expect(24, 12, kWhite, "the shifted tile");
        shot.expect(12, 20, kNone, "the tile's cell");
    }
}

// ------------------------------------------------------------ progress timers

TEST_F(DrawingNodes, ABarShowsItsPercentageFromTheMidpoint) {
    ProgressTimer* timer = ProgressTimer::create(whiteSprite());
    ASSERT_NE(timer, nullptr);
    timer->setAnchorPoint(Vec2::ZERO);
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    {
        Shot shot = draw(timer, "bar-50");
        shot.expect(2, 8, kWhite, "the left half");
        shot.expect(7, 15, kWhite, "the left half, top");
        shot.expect(12, 8, kNone, "the right half");
    }
    timer->setReverseDirection(true);
    {
        Shot shot = draw(timer, "bar-50-reverse");
        shot.expect(2, 8, kNone, "reversed: the shown half is hidden");
        shot.expect(12, 8, kWhite, "reversed: the rest is shown");
    }
    timer->setReverseDirection(false);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    timer->setBarChangeRate(Vec2(1, 1));
    timer->setPercentage(50);
    Shot shot = draw(timer, "bar-50-centre");
    shot.expect(8, 8, kWhite, "the middle");
    shot.expect(1, 8, kNone, "left of the centred box");
    shot.expect(8, 14, kNone, "above the centred box");
}

TEST_F(DrawingNodes, ARadialTimerSweepsClockwiseFromTheTop) {
    ProgressTimer* timer = ProgressTimer::create(whiteSprite());
    ASSERT_NE(timer, nullptr);
    timer->setAnchorPoint(Vec2::ZERO);
    struct Case {
        float percentage;
        bool reverse;
        // Quarters of the sprite: top right, bottom right, bottom left, top left.
        bool tr, br, bl, tl;
    } cases[] = {
        {0, false, false, false, false, false}, {25, false, true, false, false, false},
        {50, false, true, true, false, false},  {75, false, true, true, true, false},
        {100, false, true, true, true, true},   {25, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percentage) + (c.reverse ? " reversed" : ""));
        timer->setPercentage(c.percentage);
        timer->setReverseDirection(c.reverse);
        Shot shot = draw(timer, "radial-" + std::to_string(int(c.percentage)) + (c.reverse ? "-reverse" : ""));
        shot.expect(12, 12, c.tr ? kWhite : kNone, "top right");
        shot.expect(12, 4, c.br ? kWhite : kNone, "bottom right");
        shot.expect(4, 4, c.bl ? kWhite : kNone, "bottom left");
        shot.expect(4, 12, c.tl ? kWhite : kNone, "top left");
    }
    // Half of one quarter: 12.5 % reaches the top right corner's diagonal.
    timer->setReverseDirection(false);
    timer->setPercentage(12.5f);
    Shot shot = draw(timer, "radial-12");
    shot.expect(10, 14, kWhite, "left of the diagonal");
    shot.expect(14, 10, kNone, "right of the diagonal");
}

// ------------------------------------------------------------ motion streaks

TEST_F(DrawingNodes, AMotionStreakDrawsAFadingStripThroughItsPoints) {
    MotionStreak* streak = MotionStreak::create(1.f, 0.f, 4.f, Color3B(255, 0, 0), static_cast<Texture2D*>(nullptr));
    ASSERT_NE(streak, nullptr);
    Node* parent = Node::create();
    parent->addChild(streak);
    for (int x = 2; x <= 30; x += 4) {
        streak->setPosition(float(x), 16.f);
        streak->update(0.1f);
    }
    ASSERT_GE(streak->getPointCount(), 2u);
    Shot shot = draw(parent, "streak");
    RGBA old = shot.at(4, 16), recent = shot.at(28, 16);
    EXPECT_GT(old.r, 0) << "red";
    EXPECT_GT(recent.a, 200) << "the newest end is nearly opaque";
    EXPECT_GT(old.a, 0) << "the oldest end is still there";
    EXPECT_LT(old.a, recent.a) << "older points are fainter";
    EXPECT_EQ(recent.g, 0);
    shot.expect(16, 16 + 4, kNone, "beyond half the stroke");
    shot.expect(16, 16 - 4, kNone, "below half the stroke");
    // The points stay where they were in the parent when the streak moves on.
    streak->update(2.f);
    Shot faded = draw(parent, "streak-faded");
    faded.expect(16, 16, kNone, "every point faded");
}

// ------------------------------------------------------------ grids

// A grid node showing a red 8 x 8 square at (4, 4) through a grid of 2 x 2
// cells over 32 x 32 points.
struct GridScene {
    NodeGrid* node = NodeGrid::create();
    explicit GridScene(GridBase* grid) {
        LayerColor* square = LayerColor::create(Color4B(255, 0, 0, 255), 8, 8);
        square->setPosition(4, 4);
        node->addChild(square);
        node->setGrid(grid);
        grid->setActive(true);
    }
};

Texture2D* area32() {
    std::vector<unsigned char> rgba(32 * 32 * 4, 0);
    auto* texture = new Texture2D();
    texture->initWithData(rgba.data(), rgba.size(), Texture2D::PixelFormat::RGBA8888, 32, 32, Size(32, 32));
    texture->autorelease();
    return texture;
}

TEST_F(DrawingNodes, AGridNodeDrawsItsContentThroughTheMovedVertices) {
    Grid3D* grid = Grid3D::create(Size(2, 2), area32(), false);
    ASSERT_NE(grid, nullptr);
    GridScene scene(grid);
    {
        Shot shot = draw(scene.node, "grid3d-still");
        shot.expect(8, 8, kRed, "the content where it is");
        shot.expect(20, 8, kNone, "beside it");
    }
    // Move every vertex 16 points right: the content follows.
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y) {
            Vec3 v = grid->getOriginalVertex(Vec2(float(x), float(y)));
            grid->setVertex(Vec2(float(x), float(y)), Vec3(v.x + 16.f, v.y, v.z));
        }
    Shot shot = draw(scene.node, "grid3d-moved");
    shot.expect(8, 8, kNone, "the old place");
    shot.expect(24, 8, kRed, "moved with the vertices");
    EXPECT_EQ(grid->getBlits(), 2);
}

TEST_F(DrawingNodes, ATiledGridMovesEachTileOnItsOwn) {
    TiledGrid3D* grid = TiledGrid3D::create(Size(2, 2), area32(), false);
    ASSERT_NE(grid, nullptr);
    GridScene scene(grid);
    // The bottom-left tile (0..16, 0..16) holds the square; move it up by 16.
    Quad3 q = grid->getOriginalTile(Vec2(0, 0));
    for (Vec3* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->y += 16.f;
    grid->setTile(Vec2(0, 0), q);
    Shot shot = draw(scene.node, "tiled-moved");
    shot.expect(8, 8, kNone, "the tile's old place");
    shot.expect(8, 24, kRed, "the tile's new place");
}

TEST_F(DrawingNodes, AGridActionReshapesTheNodeItRunsOn) {
    Size win = Director::getInstance()->getWinSize();
    ASSERT_GT(win.width, 16.f);
    NodeGrid* node = NodeGrid::create();
    LayerColor* square = LayerColor::create(Color4B(255, 0, 0, 255), 8, 8);
    node->addChild(square);
    FlipX3D* flip = FlipX3D::create(1.f);
    flip->startWithTarget(node);
    flip->update(1.f);
    ASSERT_NE(node->getGrid(), nullptr);
    // Turned over about the window's vertical middle: the square now sits at the right edge.
    int w = int(win.width), h = int(win.height);
    Shot shot = draw(node, "flipx3d", w, h);
    shot.expect(4, 4, kNone, "the old place");
    shot.expect(w - 4, 4, kRed, "mirrored to the right edge");
}

// ------------------------------------------------------------ actions that change what is drawn

// The quarters image as a 16 x 16 sprite about (16, 16) of a 32 x 32 target:
// red top left, green top right, blue bottom left, white bottom right.
Sprite* quartersSprite() {
    Sprite* sprite = Sprite::create(quartersPng());
    EXPECT_NE(sprite, nullptr);
    if (!sprite) return Sprite::create();
    sprite->setScale(4.f);
    sprite->setPosition(16, 16);
    return sprite;
}

// The colours seen at the middles of the four quarters: top left, top right,
// bottom left, bottom right.
struct Quarters {
    RGBA tl, tr, bl, br;
};
const Quarters kUpright{kRed, kGreen, kBlue, kWhite};
const Quarters kMirroredX{kGreen, kRed, kWhite, kBlue};
const Quarters kMirroredY{kBlue, kWhite, kRed, kGreen};
const Quarters kUpsideDown{kWhite, kBlue, kGreen, kRed};

void expectQuarters(const Shot& shot, const Quarters& q, const std::string& what) {
    shot.expect(12, 20, q.tl, what + ": top left");
    shot.expect(20, 20, q.tr, what + ": top right");
    shot.expect(12, 12, q.bl, what + ": bottom left");
    shot.expect(20, 12, q.br, what + ": bottom right");
}

// Runs an instant or a time of an interval action on the node, as a step would.
void play(Action* action, Node* node, float time) {
    ASSERT_NE(action, nullptr);
    action->startWithTarget(node);
    action->update(time);
}

TEST_F(DrawingNodes, FlipActionsFlipTheirSprite) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        Quarters want;
    };
    std::vector<Case> cases = {
        {"flip-x", [] { return FlipX::create(true); }, kMirroredX},
        {"flip-y", [] { return FlipY::create(true); }, kMirroredY},
        {"flip-x-reversed", [] { return FlipX::create(true)->reverse(); }, kUpright},
        {"flip-y-undone", [] { return FlipY::create(false); }, kUpright},
    };
    for (const Case& c : cases) {
        Sprite* sprite = quartersSprite();
        sprite->setFlippedY(std::string(c.name) == "flip-y-undone");
        play(c.make(), sprite, 1.f);
        expectQuarters(draw(sprite, c.name), c.want, c.name);
    }
}

TEST_F(DrawingNodes, ProgressActionsMoveTheTimersPercentage) {
    struct Case {
        const char* name;
        float start;
        std::function<Action*()> make;
        float time, want;
    };
    std::vector<Case> cases = {
        {"to-from-empty", 0.f, [] { return ProgressTo::create(1.f, 50.f); }, 0.5f, 25.f},
        {"to-from-current", 40.f, [] { return ProgressTo::create(1.f, 80.f); }, 0.5f, 60.f},
        {"to-from-full", 100.f, [] { return ProgressTo::create(1.f, 50.f); }, 1.f, 50.f},
        {"from-to", 10.f, [] { return ProgressFromTo::create(1.f, 100.f, 0.f); }, 0.25f, 75.f},
        {"from-to-reversed", 10.f, [] { return ProgressFromTo::create(1.f, 100.f, 0.f)->reverse(); }, 0.25f, 25.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* timer = ProgressTimer::create(whiteSprite());
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(Vec2(0, 0));
        timer->setBarChangeRate(Vec2(1, 0));
        timer->setPosition(16, 16);
        timer->setPercentage(c.start);
        play(c.make(), timer, c.time);
        EXPECT_FLOAT_EQ(timer->getPercentage(), c.want);
        // The bar covers that share of the 16 points from the left edge (8).
        Shot shot = draw(timer, std::string("progress-") + c.name);
        float edge = 8.f + 16.f * c.want / 100.f;
        shot.expect(int(edge) - 2, 16, kWhite, "inside the bar");
        shot.expect(int(edge) + 1, 16, kNone, "past the bar");
    }
}

TEST_F(DrawingNodes, StopGridAndReuseGridDecideWhatTheNextDrawShows) {
    Size win = Director::getInstance()->getWinSize();
    int w = int(win.width), h = int(win.height);
    ASSERT_GT(w, 16);
    struct Case {
        const char* name;
        bool stop, reuse;
        bool atRight;
    };
    // A flip mirrors the square to the right edge; a second flip on a reused
    // grid mirrors it back, on a new grid it flips the square as drawn.
    std::vector<Case> cases = {
        {"one-flip", false, false, true},
        {"stopped", true, false, false},
        {"reused-twice", false, true, false},
        {"new-grid-twice", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeGrid* node = NodeGrid::create();
        node->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 8, 8));
        play(FlipX3D::create(1.f), node, 1.f);
        if (c.stop) play(StopGrid::create(), node, 1.f);
        if (c.reuse) play(ReuseGrid::create(1), node, 1.f);
        if (std::string(c.name).find("twice") != std::string::npos) play(FlipX3D::create(1.f), node, 1.f);
        ASSERT_NE(node->getGrid(), nullptr);
        EXPECT_EQ(node->getGrid()->isActive(), !c.stop);
        Shot shot = draw(node, std::string("grid-") + c.name, w, h);
        shot.expect(4, 4, c.atRight ? kNone : kRed, "the square's own place");
        shot.expect(w - 4, 4, c.atRight ? kRed : kNone, "mirrored to the right edge");
    }
}

TEST_F(DrawingNodes, AGridActionsReversePlaysTheEffectBackwards) {
    Size win = Director::getInstance()->getWinSize();
    int w = int(win.width), h = int(win.height);
    for (float time : {0.f, 1.f}) {
        SCOPED_TRACE(time);
        NodeGrid* node = NodeGrid::create();
        node->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 8, 8));
        GridAction* back = FlipX3D::create(1.f)->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->getDuration(), 1.f);
        ASSERT_NE(back->reverse(), nullptr);
        play(back, node, time);
        ASSERT_NE(dynamic_cast<Grid3D*>(node->getGrid()), nullptr) << "the grid of the effect's kind";
        // The reverse starts where the effect ends (mirrored) and ends unflipped.
        bool mirrored = time == 0.f;
        Shot shot = draw(node, "grid-reversed-" + std::to_string(int(time)), w, h);
        shot.expect(4, 4, mirrored ? kNone : kRed, "the square's own place");
        shot.expect(w - 4, 4, mirrored ? kRed : kNone, "mirrored to the right edge");
    }
}

TEST_F(DrawingNodes, CameraActionsShowTheTargetFromTheirEye) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        float time;
        Quarters want;
    };
    auto camera = [](Vec3 eye, Vec3 center, Vec3 up) {
        return [=]() -> Action* {
            auto* a = new ActionCamera();
            a->autorelease();
            a->setEye(eye);
            a->setCenter(center);
            a->setUp(up);
            return a;
        };
    };
    std::vector<Case> cases = {
        {"camera-front", camera(Vec3(0, 0, 1), Vec3(0, 0, 0), Vec3(0, 1, 0)), 0.f, kUpright},
        {"camera-behind", camera(Vec3(0, 0, -1), Vec3(0, 0, 0), Vec3(0, 1, 0)), 0.f, kMirroredX},
        {"camera-centre-behind", camera(Vec3(0, 0, 1), Vec3(0, 0, 2), Vec3(0, 1, 0)), 0.f, kMirroredX},
        {"camera-up-down", camera(Vec3(0, 0, 1), Vec3(0, 0, 0), Vec3(0, -1, 0)), 0.f, kUpsideDown},
        {"camera-below", camera(Vec3(0, 0, -1), Vec3(0, 0, 0), Vec3(0, -1, 0)), 0.f, kMirroredY},
        // Half way round the sphere from the front: seen from behind.
        {"orbit-half-turn", [] { return OrbitCamera::create(1.f, 1.f, 0.f, 0.f, 180.f, 0.f, 0.f); }, 1.f, kMirroredX},
        {"orbit-start", [] { return OrbitCamera::create(1.f, 1.f, 0.f, 0.f, 180.f, 0.f, 0.f); }, 0.f, kUpright},
        // The reverse goes back the other way: from behind to the front.
        {"orbit-reversed-start", [] { return OrbitCamera::create(1.f, 1.f, 0.f, 0.f, 180.f, 0.f, 0.f)->reverse(); },
         0.f, kMirroredX},
        {"orbit-reversed-end", [] { return OrbitCamera::create(1.f, 1.f, 0.f, 0.f, 180.f, 0.f, 0.f)->reverse(); }, 1.f,
         kUpright},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = quartersSprite();
        play(c.make(), sprite, c.time);
        expectQuarters(draw(sprite, c.name), c.want, c.name);
    }
    // Edge-on a quarter of the way round, nothing of the face shows.
    Sprite* sprite = quartersSprite();
    play(OrbitCamera::create(1.f, 1.f, 0.f, 0.f, 180.f, 0.f, 0.f), sprite, 0.5f);
    Shot shot = draw(sprite, "orbit-edge-on");
    shot.expect(12, 20, kNone, "edge-on");
    shot.expect(20, 12, kNone, "edge-on");
}

TEST_F(DrawingNodes, ThreeDRotationsTurnTheNodeAboutEachAxis) {
    struct Case {
        const char* name;
        Vec3 rotation;
        Quarters want;
    };
    std::vector<Case> cases = {
        {"rotate-none", Vec3(0, 0, 0), kUpright},
        {"rotate-y-180", Vec3(0, 180, 0), kMirroredX},
        {"rotate-x-180", Vec3(180, 0, 0), kMirroredY},
        {"rotate-z-180", Vec3(0, 0, 180), kUpsideDown},
        {"rotate-x-y-180", Vec3(180, 180, 0), kUpsideDown},
        {"rotate-z-90", Vec3(0, 0, 90), Quarters{kBlue, kRed, kWhite, kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = quartersSprite();
        sprite->setRotation3D(c.rotation);
        expectQuarters(draw(sprite, c.name), c.want, c.name);
    }
    // Turned 60 degrees about y the sprite is half as wide, about its middle.
    Sprite* sprite = quartersSprite();
    sprite->setRotation3D(Vec3(0, 60, 0));
    Shot shot = draw(sprite, "rotate-y-60");
    shot.expect(14, 20, kRed, "the near half of the top left");
    shot.expect(18, 20, kGreen, "the top right");
    shot.expect(10, 20, kNone, "beyond the narrowed sprite");
    shot.expect(22, 12, kNone, "beyond the narrowed sprite");
    EXPECT_NEAR(sprite->getNodeToParentTransform().m[0], 4.f * 0.5f, 1e-4f);
}

// ------------------------------------------------------------ particles of a sprite frame

namespace {

// The quarters image stored rotated, as a sheet keeps it: upright, its
// image is green top left, white top right, red bottom left, blue bottom right.
const Quarters kQuartersStoredTurned{kGreen, kWhite, kRed, kBlue};

// One still, opaque white particle 16 points wide about (16, 16).
ParticleSystemQuad* stillParticle() {
    ParticleSystemQuad* emitter = ParticleSystemQuad::createWithTotalParticles(1);
    EXPECT_NE(emitter, nullptr);
    emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
    emitter->setEmitterMode(ParticleSystem::Mode::GRAVITY);
    emitter->setDuration(ParticleSystem::DURATION_INFINITY);
    emitter->setEmissionRate(100);
    emitter->setLife(100);
    emitter->setSpeed(0);
    emitter->setStartSize(16);
    emitter->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    emitter->setStartColor(Color4F(1, 1, 1, 1));
    emitter->setEndColor(Color4F(1, 1, 1, 1));
    emitter->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    emitter->setPosition(16, 16);
    emitter->update(0.05f);
    EXPECT_EQ(emitter->getParticleCount(), 1);
    return emitter;
}

}  // namespace

// An emitter given a frame shows the frame's texture and rectangle; a frame
// stored rotated is drawn upright, as a sprite of the same frame draws it.
TEST_F(DrawingNodes, AnEmitterShowsTheSpriteFrameItIsGiven) {
    Texture2D* quarters = TextureCache::getInstance()->addImage(quartersPng());
    ASSERT_NE(quarters, nullptr);
    {
        ParticleSystemQuad* emitter = stillParticle();
        SpriteFrame* green = SpriteFrame::createWithTexture(quarters, Rect(2, 0, 2, 2));
        emitter->setDisplayFrame(green);
        EXPECT_EQ(emitter->getTexture(), quarters);
        EXPECT_TRUE(emitter->getTextureRect().equals(Rect(2, 0, 2, 2)));
        EXPECT_FALSE(emitter->isTextureRectRotated());
        Shot shot = draw(emitter, "particle-frame-part");
        for (int x : {10, 22})
            for (int y : {10, 22}) shot.expect(x, y, kGreen, "the frame's part");
    }
    SpriteFrame* turned = SpriteFrame::createWithTexture(quarters, Rect(0, 0, 4, 4), true, Vec2::ZERO, Size(4, 4));
    Sprite* sprite = Sprite::createWithSpriteFrame(turned);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(4.f);
    sprite->setPosition(16, 16);
    expectQuarters(draw(sprite, "particle-frame-sprite"), kQuartersStoredTurned, "the sprite of the rotated frame");
    ParticleSystemQuad* emitter = stillParticle();
    emitter->setDisplayFrame(turned);
    EXPECT_TRUE(emitter->isTextureRectRotated());
    expectQuarters(draw(emitter, "particle-frame-turned"), kQuartersStoredTurned, "the emitter of the rotated frame");
    // A later rectangle is an upright one again.
    emitter->setTextureWithRect(quarters, Rect(0, 0, 4, 4));
    EXPECT_FALSE(emitter->isTextureRectRotated());
    expectQuarters(draw(emitter, "particle-frame-reset"), kUpright, "the emitter's own rectangle");
    // A null frame is refused: the emitter keeps what it shows.
    emitter->setDisplayFrame(nullptr);
    EXPECT_EQ(emitter->getTexture(), quarters);
}

}  // namespace
