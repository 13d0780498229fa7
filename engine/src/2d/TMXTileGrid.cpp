// The shared parts of the tile layers: gid storage, positions, tile sets.
#include "2d/TMXTileGrid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "2d/TMX.h"

namespace cc {

// The buffer is released with free, so any buffer the grid owns must come from malloc or calloc,
// as assign and resize use.
TMXTileGrid::~TMXTileGrid() { std::free(_tiles); }

// Takes ownership of tiles without checking the counts against it. The old buffer is freed unless
// it is the same pointer, which would otherwise be freed while still held.
void TMXTileGrid::adopt(uint32_t* tiles, long columns, long rows) {
    if (tiles != _tiles) std::free(_tiles);
    _tiles = tiles;
    _columns = columns;
    _rows = rows;
}

// Succeeds only for sides from zero to kMaxTiles, truncated to whole counts, whose product also
// stays within kMaxTiles. The product is checked by division so it cannot overflow, and NaN fails
// every comparison. For example, 3.7 by 2 gives 3 columns and 2 rows.
bool TMXTileGrid::countsOf(const Size& size, long& columns, long& rows) {
    if (!(size.width >= 0.f && size.height >= 0.f && size.width <= float(kMaxTiles) &&
          size.height <= float(kMaxTiles)))
        return false;
    columns = long(size.width);
    rows = long(size.height);
    return columns == 0 || rows <= kMaxTiles / columns;
}

void TMXTileGrid::clear() {
    std::free(_tiles);
    _tiles = nullptr;
    _columns = _rows = 0;
}

// Clears first, so a failed call leaves an empty grid. A null gid array or a zero count succeeds
// with no tiles and zero counts.
bool TMXTileGrid::assign(const Size& size, const uint32_t* gids) {
    clear();
    long columns = 0, rows = 0;
    if (!countsOf(size, columns, rows)) return false;
    size_t count = size_t(columns) * size_t(rows);
    if (!gids || count == 0) return true;
    _tiles = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
    if (!_tiles) return false;
    std::memcpy(_tiles, gids, count * sizeof(uint32_t));
    _columns = columns;
    _rows = rows;
    return true;
}

bool TMXTileGrid::resize(const Size& size) {
    long columns = 0, rows = 0;
    if (!countsOf(size, columns, rows)) return false;
    // Without tiles only the size is checked, and the counts stay as they were. Tiles in the
    // overlapping top-left block keep their place, and new cells are zero.
    if (!_tiles || (columns == _columns && rows == _rows)) return true;
    size_t count = size_t(columns) * size_t(rows);
    auto* tiles = static_cast<uint32_t*>(std::calloc(count ? count : 1, sizeof(uint32_t)));
    if (!tiles) return false;
    for (long y = 0; y < std::min(rows, _rows); ++y)
        for (long x = 0; x < std::min(columns, _columns); ++x) tiles[y * columns + x] = _tiles[y * _columns + x];
    std::free(_tiles);
    _tiles = tiles;
    _columns = columns;
    _rows = rows;
    return true;
}

// Returns -1 when there are no tiles or the point is outside. Otherwise fractions truncate, so
// (2.5, 1) on 4 columns gives 2 + 4 = 6.
long TMXTileGrid::indexOf(const Vec2& p) const {
    if (!_tiles || !(p.x >= 0 && p.y >= 0 && p.x < float(_columns) && p.y < float(_rows))) return -1;
    return long(p.x) + long(p.y) * _columns;
}

// Row 0 is the highest on screen. Orthogonal example: with 32 by 32 tiles and a height of 10, tile
// (2, 0) sits at (64, 288). Odd hex columns drop half a tile, and odd staggered rows shift half a
// tile right.
Vec2 TMXTilePosition(int orientation, const Size& layerSize, const Size& tileSize, const Vec2& p) {
    float tw = tileSize.width, th = tileSize.height;
    float w = layerSize.width, h = layerSize.height;
    switch (orientation) {
        case TMXOrientationIso:
            return Vec2(tw / 2 * (w + p.x - p.y - 1), th / 2 * ((h * 2 - p.x - p.y) - 2));
        case TMXOrientationHex: {
            float diffY = (int(p.x) % 2 == 1) ? -th / 2 : 0.f;
            return Vec2(p.x * tw * 3 / 4, (h - p.y - 1) * th + diffY);
        }
        case TMXOrientationStaggered: {
            float diffX = (int(p.y) % 2 == 1) ? tw / 2 : 0.f;
            return Vec2(p.x * tw + diffX, (h - p.y - 1) * th / 2);
        }
        default:
            return Vec2(p.x * tw, (h - p.y - 1) * th);
    }
}

// Gives the tile set of the layer's first non-empty tile: the last set in the map's list whose
// first gid is at most that gid, with its flip bits removed.
TMXTilesetInfo* TMXTilesetForLayer(TMXMapInfo* mapInfo, TMXLayerInfo* layerInfo) {
    if (!mapInfo || !layerInfo || !layerInfo->_tiles) return nullptr;
    long columns = 0, rows = 0;
    if (!TMXTileGrid::countsOf(layerInfo->_layerSize, columns, rows)) return nullptr;
    size_t count = size_t(columns) * size_t(rows);
    for (size_t i = 0; i < count; ++i) {
        uint32_t gid = layerInfo->_tiles[i] & kTMXFlippedMask;
        if (gid == 0) continue;
        const auto& sets = mapInfo->getTilesets();
        for (auto it = sets.rbegin(); it != sets.rend(); ++it)
            if ((*it)->_firstGid <= gid) return *it;
    }
    return nullptr;
}

Value TMXPropertyNamed(const ValueMap& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? Value() : it->second;
}

}  // namespace cc
