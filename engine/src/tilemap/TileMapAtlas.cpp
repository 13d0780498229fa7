// The tile-map atlas: reads its TGA map, counts the tiles to draw and keeps
// the map editable until it is released.
#include "tilemap/TileMapAtlas.h"

#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

namespace cc {

// Decodes a 24- or 32-bit true-colour TGA, plain (type 2) or run-length (type 10), into RGB
// pixels, dropping any alpha. Width, height and pixels are written only on success. Truncated
// data, or runs past the image, return false.
bool readTGA(const unsigned char* data, size_t size, int* width, int* height, std::vector<Color3B>* pixels) {
    if (!data || size < 18) return false;
    int idLength = data[0], colorMapType = data[1], type = data[2];
    // Width and height are little-endian 16-bit fields, so each is at most 65535.
    int w = data[12] | data[13] << 8, h = data[14] | data[15] << 8;
    int bpp = data[16], descriptor = data[17];
    if (colorMapType != 0 || (type != 2 && type != 10) || (bpp != 24 && bpp != 32) || w <= 0 || h <= 0) return false;
    size_t bytesPer = size_t(bpp / 8), count = size_t(w) * size_t(h);
    // Pixels start after the 18-byte header and the image ID. A colour map was refused above, so
    // none sits in between.
    size_t at = 18 + size_t(idLength);
    // The pixels must fit in the data (a run-length packet gives at most 128)
    // before anything is allocated for them.
    size_t body = size > at ? size - at : 0;
    // Each run-length packet takes at least bytesPer + 1 bytes. So 24-bit pixels with a 40-byte
    // body allow 40 / 4 + 1 = 11 packets, at most 1408 pixels, and a larger image is refused
    // before reserve.
    if (type == 2 ? body / bytesPer < count : (body / (bytesPer + 1) + 1) * 128 < count) return false;
    std::vector<Color3B> read;
    read.reserve(count);
    // The file stores blue, green, red; this reads them back in red, green, blue order.
    auto pixel = [&](size_t offset) { return Color3B(data[offset + 2], data[offset + 1], data[offset]); };
    while (read.size() < count) {
        if (type == 2) {
            if (at + bytesPer > size) return false;
            read.push_back(pixel(at));
            at += bytesPer;
            continue;
        }
        if (at >= size) return false;
        int header = data[at++];
        // The low 7 bits hold the run length less one, 1 to 128 pixels. The high bit chooses one
        // repeated pixel over run literal pixels.
        size_t run = size_t(header & 0x7f) + 1;
        // A packet running past the image is refused rather than cut short.
        if (read.size() + run > count) return false;
        if (header & 0x80) {
            if (at + bytesPer > size) return false;
            read.insert(read.end(), run, pixel(at));
            at += bytesPer;
        } else {
            if (at + run * bytesPer > size) return false;
            for (size_t i = 0; i < run; ++i, at += bytesPer) read.push_back(pixel(at));
        }
    }
    // Bit 5 set: rows are stored from the top; keep them bottom first.
    if (descriptor & 0x20) {
        // Swaps row y with row h-1-y; the middle row of an odd height stays.
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x) std::swap(read[size_t(y * w + x)], read[size_t((h - 1 - y) * w + x)]);
    }
    *width = w;
    *height = h;
    pixels->swap(read);
    return true;
}

// On success the atlas goes to autorelease; on failure it is deleted.
TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight) {
    auto* atlas = new TileMapAtlas();
    if (atlas->initWithTileFile(tile, mapFile, tileWidth, tileHeight)) {
        atlas->autorelease();
        return atlas;
    }
    delete atlas;
    return nullptr;
}

namespace {
// The 18 bytes of a TGA header, looked at before the rest of the file is read.
std::string tgaHeaderRefusal(const unsigned char* data, size_t length) {
    // Accepts with an empty string and refuses with a reason, testing the same fields as readTGA.
    // Width and height only have to be non-zero, which is tested by ORing their two bytes.
    if (length >= 18 && data[1] == 0 && (data[2] == 2 || data[2] == 10) && (data[16] == 24 || data[16] == 32) &&
        (data[12] | data[13]) != 0 && (data[14] | data[15]) != 0)
        return "";
    return "its header is not a TGA map's (true colour of 24 or 32 bits, plain or run-length)";
}
}  // namespace

bool TileMapAtlas::loadMap(const std::string& mapFile) {
    FileUtils* files = FileUtils::getInstance();
    static const FileUtils::HeaderCheck tga{18, tgaHeaderRefusal};
    ssize_t size = 0;
    std::string why;
    // An empty name skips reading, leaving bytes null so the failure is logged.
    unsigned char* bytes = mapFile.empty() ? nullptr
                                           : files->getFileDataOfFormat(files->fullPathForFilename(mapFile), "rb",
                                                                        &size, tga, &why);
    int w = 0, h = 0;
    std::vector<Color3B> pixels;
    bool ok = bytes && readTGA(bytes, size_t(size), &w, &h, &pixels);
    // The file bytes are freed whether decoding worked or not; free on null does nothing.
    std::free(bytes);
    if (!ok) {
        if (why.empty())
            log("TileMapAtlas: cannot read the TGA map '%s'", mapFile.c_str());
        else
            log("TileMapAtlas: cannot read the TGA map '%s': %s", mapFile.c_str(), why.c_str());
        return false;
    }
    // On failure above, the previous map and size are kept.
    _map.swap(pixels);
    _mapSize = Size(float(w), float(h));
    // Only the red channel matters: red 0 is an empty cell, and the non-zero count becomes the
    // number of quads.
    _itemsToRender = 0;
    for (const Color3B& c : _map)
        if (c.r != 0) ++_itemsToRender;
    return true;
}

bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                    int tileHeight) {
    // The map is read first because its tile count sizes the atlas node's capacity.
    if (!loadMap(mapFile)) return false;
    if (!AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, _itemsToRender)) {
        log("TileMapAtlas: cannot use the tile image '%s'", tile.c_str());
        releaseMap();
        return false;
    }
    // Example: a 20 by 15 map of 16 by 16 tiles is 320 by 240.
    setContentSize(Size(_mapSize.width * float(tileWidth), _mapSize.height * float(tileHeight)));
    updateAtlasValues();
    setQuadsToDraw(_itemsToRender);
    return true;
}

// The red value indexes the tile image left to right, then top down, with _itemsPerRow per row.
// With 8 per row, red 19 is column 3, row 2. With 16-pixel items in a 128-pixel texture, that
// gives u 0.375 to 0.5 and v 0.25 to 0.375.
V3F_C4B_T2F_Quad TileMapAtlas::tileQuad(int x, int y, const Color3B& tile) const {
    V3F_C4B_T2F_Quad q{};
    Texture2D* texture = getTexture();
    float tw = texture ? float(texture->getPixelsWide()) : 1.f, th = texture ? float(texture->getPixelsHigh()) : 1.f;
    // A zero or NaN texture size, or no texture, divides by 1 instead.
    if (!(tw > 0.f)) tw = 1.f;
    if (!(th > 0.f)) th = 1.f;
    int perRow = _itemsPerRow > 0 ? _itemsPerRow : 1;
    float left = float((tile.r % perRow) * _itemWidth) / tw, right = left + float(_itemWidth) / tw;
    float top = float((tile.r / perRow) * _itemHeight) / th, bottom = top + float(_itemHeight) / th;
    float x1 = float(x * _itemWidth), y1 = float(y * _itemHeight);
    float x2 = x1 + float(_itemWidth), y2 = y1 + float(_itemHeight);
    Color4B white(255, 255, 255, 255);
    // Bottom vertices take the larger v, the tile's last texture row, and top vertices take the
    // smaller.
    q.bl = {Vec3(x1, y1, 0.f), white, Tex2F(left, bottom)};
    q.br = {Vec3(x2, y1, 0.f), white, Tex2F(right, bottom)};
    q.tl = {Vec3(x1, y2, 0.f), white, Tex2F(left, top)};
    q.tr = {Vec3(x2, y2, 0.f), white, Tex2F(right, top)};
    return q;
}

void TileMapAtlas::updateAtlasValues() {
    // Nothing is done before the node's atlas exists or after releaseMap.
    if (!_textureAtlas || _map.empty()) return;
    int w = int(_mapSize.width), h = int(_mapSize.height);
    if (_textureAtlas->getCapacity() < _itemsToRender) _textureAtlas->resizeCapacity(_itemsToRender);
    _textureAtlas->removeAllQuads();
    // _atlasIndex maps each cell to its quad slot, or to -1 for an empty cell, so setTile can
    // rewrite a single quad.
    _atlasIndex.assign(_map.size(), -1);
    ssize_t next = 0;
    // Quads are numbered column by column (x outer), while cells stay row-major.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            size_t cell = size_t(x) + size_t(y) * size_t(w);
            const Color3B& tile = _map[cell];
            // Empty cells take no slot, and no more than _itemsToRender slots are written.
            if (tile.r == 0 || next >= _itemsToRender) continue;
            _textureAtlas->updateQuad(tileQuad(x, y, tile), next);
            _atlasIndex[cell] = next++;
        }
}

long TileMapAtlas::indexOf(const Vec2& p) const {
    if (_map.empty() || !(p.x >= 0 && p.y >= 0 && p.x < _mapSize.width && p.y < _mapSize.height)) return -1;
    return long(p.x) + long(p.y) * long(_mapSize.width);
}

// Outside the map or after releaseMap this gives black, the same as an empty cell.
Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    long index = indexOf(position);
    return index < 0 ? Color3B(0, 0, 0) : _map[size_t(index)];
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    long index = indexOf(position);
    if (index < 0) {
        log("TileMapAtlas::setTile: refused, (%g, %g) is outside the map or the map was released", double(position.x),
            double(position.y));
        return;
    }
    // Filling an empty cell and emptying a full one are both refused, so the non-empty count, and
    // with it the quad count, never changes after loading.
    if (tile.r == 0 || _map[size_t(index)].r == 0) {
        log("TileMapAtlas::setTile: refused, a tile needs a non-zero red value where a tile already is");
        return;
    }
    _map[size_t(index)] = tile;
    // The cell changes even without a quad slot; only an existing slot is redrawn.
    if (size_t(index) < _atlasIndex.size() && _atlasIndex[size_t(index)] >= 0 && _textureAtlas) {
        int w = int(_mapSize.width);
        // Example: with width 20, index 47 is x 7, y 2.
        _textureAtlas->updateQuad(tileQuad(int(index % w), int(index / w), tile), _atlasIndex[size_t(index)]);
    }
}

// Swapping with an empty vector hands the map's memory to a temporary that is then destroyed.
// Afterwards indexOf gives -1, so reads give black and edits are refused, while quads already in
// the atlas stay.
void TileMapAtlas::releaseMap() { std::vector<Color3B>().swap(_map); }

}  // namespace cc
