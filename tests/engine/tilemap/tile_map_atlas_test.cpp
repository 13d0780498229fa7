// The tile-map atlas over TGA maps written by the test and a PNG tile image.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tilemap/TileMapAtlas.h"

using namespace cc;

namespace {

// Writes the bytes into a file under the test's temporary folder and returns its full path, which
// TileMapAtlas::create later opens by name.
std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// Writes a w x h RGBA PNG with 8 bits per channel and every byte 200, giving the atlas a tile
// image of known size; the info chunk goes first, then h identical rows, and png_write_end must
// close the image before the structures are freed and the file closed.
std::string writePng(const std::string& name, int w, int h) {
    std::string path = testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(size_t(w) * 4, 200);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return path;
}

// A TGA header for a w x h true-colour image of `bpp` bits.
std::vector<unsigned char> tgaHeader(int type, int w, int h, int bpp, bool topFirst) {
    // Byte 2 is the image type (2 uncompressed true colour, 10 run-length true colour), bytes 12
    // and 14 take only the low bytes of width and height, so w and h must stay under 256 here,
    // byte 16 is the bit depth and bit 0x20 of byte 17 marks rows stored top row first.
    std::vector<unsigned char> t(18, 0);
    t[2] = static_cast<unsigned char>(type);
    t[12] = static_cast<unsigned char>(w);
    t[14] = static_cast<unsigned char>(h);
    t[16] = static_cast<unsigned char>(bpp);
    t[17] = topFirst ? 0x20 : 0;
    return t;
}

// TGA keeps each pixel as blue, green, red; for 32-bit maps the caller pushes the alpha byte after
// this.
void push(std::vector<unsigned char>& t, Color3B c) {
    t.push_back(c.b);
    t.push_back(c.g);
    t.push_back(c.r);
}

}  // namespace

// Three encodings of one 2 x 2 map must all come back bottom row first, so the top-first map,
// stored as reds 2, 3 then 1, 0, is reordered to 1, 0, 2, 3, and green 9 and blue 8 must land in
// the right fields.
TEST(TilemapAtlas, ReadsPlainAndRunLengthMapsOfEitherRowOrder) {
    // 2x2: bottom row (1, 0), top row (2, 3) in red.
    std::vector<unsigned char> plain = tgaHeader(2, 2, 2, 24, false);
    for (int r : {1, 0, 2, 3}) push(plain, Color3B(static_cast<GLubyte>(r), 9, 8));
    std::vector<unsigned char> top = tgaHeader(2, 2, 2, 24, true);
    for (int r : {2, 3, 1, 0}) push(top, Color3B(static_cast<GLubyte>(r), 9, 8));
    // Run-length packets start with a header byte whose high bit marks a repeat and whose low
    // seven bits hold the pixel count less one.
    std::vector<unsigned char> rle = tgaHeader(10, 2, 2, 24, false);
    rle.push_back(0x01);  // two raw pixels
    push(rle, Color3B(1, 9, 8));
    push(rle, Color3B(0, 9, 8));
    rle.push_back(0x00);  // one raw, then one repeated
    push(rle, Color3B(2, 9, 8));
    // 0x80 repeats the next pixel once (count 0 + 1), which fills the fourth cell.
    rle.push_back(0x80);
    push(rle, Color3B(3, 9, 8));

    for (const auto& map : {plain, top, rle}) {
        int w = 0, h = 0;
        std::vector<Color3B> pixels;
        ASSERT_TRUE(readTGA(map.data(), map.size(), &w, &h, &pixels));
        ASSERT_EQ(pixels.size(), 4u);
        EXPECT_EQ(std::vector<int>({pixels[0].r, pixels[1].r, pixels[2].r, pixels[3].r}),
                  std::vector<int>({1, 0, 2, 3}));
        EXPECT_EQ(pixels[0], Color3B(1, 9, 8));
    }
    // Refused inputs: the plain map one byte short of its last pixel, a colour-mapped type, an
    // 8-bit depth, and five bytes, fewer than the 18-byte header.
    std::vector<unsigned char> truncated(plain.begin(), plain.end() - 1);
    std::vector<unsigned char> paletted = tgaHeader(1, 2, 2, 24, false);
    std::vector<unsigned char> grey = tgaHeader(2, 2, 2, 8, false);
    int w, h;
    std::vector<Color3B> pixels;
    for (const auto& bad : {truncated, paletted, grey, std::vector<unsigned char>(5, 0)})
        EXPECT_FALSE(readTGA(bad.data(), bad.size(), &w, &h, &pixels));
}

TEST(TilemapAtlas, TilesCanBeReadChangedAndReleased) {
    // A 3 x 1 map at 32 bits with reds 5, 0, 7 and alpha 255; a red of 0 marks a cell that holds
    // no tile.
    std::vector<unsigned char> map = tgaHeader(2, 3, 1, 32, false);
    for (int r : {5, 0, 7}) {
        push(map, Color3B(static_cast<GLubyte>(r), 0, 0));
        map.push_back(255);
    }
    std::string mapPath = writeFile("atlas_map.tga", map);
    std::string tilePath = writePng("atlas_tiles.png", 32, 16);

    // A missing map or a missing tile image makes create return null.
    EXPECT_EQ(TileMapAtlas::create(tilePath, "missing.tga", 16, 16), nullptr);
    EXPECT_EQ(TileMapAtlas::create("missing.png", mapPath, 16, 16), nullptr);
    TileMapAtlas* atlas = TileMapAtlas::create(tilePath, mapPath, 16, 16);
    ASSERT_NE(atlas, nullptr);
    // Two cells have a non-zero red, so two quads are built and drawn.
    EXPECT_EQ(atlas->getItemsToRender(), 2);
    EXPECT_EQ(atlas->getQuadsToDraw(), 2);
    // Three 16-point tiles across and one down give 48 x 16.
    EXPECT_EQ(atlas->getContentSize(), Size(48, 16));
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 0)), Color3B(7, 0, 0));
    // Column 3 lies past the 3-wide map and reads as black.
    EXPECT_EQ(atlas->getTileAt(Vec2(3, 0)), Color3B(0, 0, 0));

    atlas->setTile(Color3B(9, 1, 2), Vec2(0, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(0, 0)), Color3B(9, 1, 2));
    atlas->setTile(Color3B(0, 1, 2), Vec2(2, 0));  // zero red: refused
    atlas->setTile(Color3B(4, 0, 0), Vec2(1, 0));  // no tile there: refused
    atlas->setTile(Color3B(4, 0, 0), Vec2(0, 5));  // outside: refused
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 0)), Color3B(7, 0, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(1, 0)), Color3B(0, 0, 0));

    // Once the map data is released, every read gives black and writes are ignored.
    atlas->releaseMap();
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 0)), Color3B(0, 0, 0));
    atlas->setTile(Color3B(4, 0, 0), Vec2(2, 0));  // refused after release
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 0)), Color3B(0, 0, 0));
}
