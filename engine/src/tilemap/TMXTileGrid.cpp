// The shared parts of the tile layers: gid storage, positions, tile sets.
#include "tilemap/TMXTileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "2d/Sprite.h"
#include "math/Whole.h"
#include "tilemap/TMX.h"

namespace cc {

// assign and resize allocate _tiles with malloc or calloc, and adopt takes over a caller's buffer,
// so whatever is held is released here with std::free; a null buffer is fine.
TMXTileGrid::~TMXTileGrid() { std::free(_tiles); }

// Takes ownership of tiles, which must be freeable with std::free. Passing the buffer already held
// only updates the counts instead of freeing memory that is about to be kept. The counts are not
// checked against the buffer.
void TMXTileGrid::adopt(uint32_t* tiles, long columns, long rows) {
    if (tiles != _tiles) std::free(_tiles);
    _tiles = tiles;
    _columns = columns;
    _rows = rows;
}

// Truncates the size to whole counts, so 3.7 by 2.2 gives 3 columns and 2 rows. A negative or NaN
// side fails the first test, since every comparison with NaN is false, and so does a side above
// kMaxTiles.
bool TMXTileGrid::countsOf(const Size& size, long& columns, long& rows) {
    if (!(size.width >= 0.f && size.height >= 0.f && size.width <= float(kMaxTiles) && size.height <= float(kMaxTiles)))
        return false;
    columns = long(size.width);
    rows = long(size.height);
    // Dividing instead of multiplying keeps the check from overflowing: rows <= kMaxTiles /
    // columns means columns * rows <= kMaxTiles. Zero columns accept any row count, since their
    // product is zero.
    return columns == 0 || rows <= kMaxTiles / columns;
}

void TMXTileGrid::clear() {
    std::free(_tiles);
    _tiles = nullptr;
    _columns = _rows = 0;
}

bool TMXTileGrid::assign(const Size& size, const uint32_t* gids) {
    // Clearing first means every early return, success or failure, leaves an empty grid rather
    // than the old tiles.
    clear();
    long columns = 0, rows = 0;
    if (!countsOf(size, columns, rows)) return false;
    size_t count = size_t(columns) * size_t(rows);
    // Null gids or a zero count succeed with no buffer and zero counts, so indexOf then gives -1
    // everywhere.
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
    // A grid with no buffer keeps no size: the call succeeds and the counts stay zero. An
    // unchanged size costs nothing.
    if (!_tiles || (columns == _columns && rows == _rows)) return true;
    size_t count = size_t(columns) * size_t(rows);
    // calloc zeroes the new cells, and zero is the empty gid. Asking for one element when the
    // count is zero makes a null result mean only failure, and the old tiles are untouched on that
    // failure.
    auto* tiles = static_cast<uint32_t*>(std::calloc(count ? count : 1, sizeof(uint32_t)));
    if (!tiles) return false;
    // Copied cell by cell because the row stride changes. Going from 4 by 3 to 2 by 5 keeps rows 0
    // to 2 and columns 0 to 1, and old index y*4+x lands at y*2+x.
    for (long y = 0; y < std::min(rows, _rows); ++y)
        for (long x = 0; x < std::min(columns, _columns); ++x) tiles[y * columns + x] = _tiles[y * _columns + x];
    std::free(_tiles);
    _tiles = tiles;
    _columns = columns;
    _rows = rows;
    return true;
}

// Row-major index of the truncated position, so (2.9, 1.0) in a 5-column grid is 2 + 1*5 = 7. A
// NaN or out-of-range position, or no buffer, gives -1.
long TMXTileGrid::indexOf(const Vec2& p) const {
    if (!_tiles || !(p.x >= 0 && p.y >= 0 && p.x < float(_columns) && p.y < float(_rows))) return -1;
    return long(p.x) + long(p.y) * _columns;
}

// An explicit axis always wins; otherwise hexagonal maps stagger along X and the others along Y.
TMXStagger::Axis TMXStagger::axisFor(int orientation) const {
    if (axis != AxisDefault) return axis;
    return orientation == TMXOrientationHex ? AxisX : AxisY;
}

// Only hexagonal maps have a side length. A negative hexSideLength falls back to half the tile
// along the stagger axis, so a 64 by 32 tile staggered on X gets 32.
float TMXStagger::sideFor(int orientation, const Size& tileSize) const {
    if (orientation != TMXOrientationHex) return 0.f;
    if (hexSideLength >= 0.f) return hexSideLength;
    return axisFor(orientation) == AxisX ? tileSize.width / 2 : tileSize.height / 2;
}

namespace {

// The row or column a coordinate falls in; a NaN coordinate is in row 0, and
// an infinite or huge one in the last row of its sign.
long wholePart(float v) { return floorToWhole<long>(v); }

}  // namespace

// Gives the layer-space pixel position of tile p, with y flipped so row 0 sits at the top of a
// layer h rows high. For example, orthogonal tile (3, 0) with th 32 and h 10 lands at (3*tw, 288).
Vec2 TMXTilePosition(int orientation, const TMXStagger& stagger, const Size& layerSize, const Size& tileSize,
                     const Vec2& p) {
    float tw = tileSize.width, th = tileSize.height;
    float w = layerSize.width, h = layerSize.height;
    switch (orientation) {
        // In a 4 by 4 layer of 64 by 32 tiles, tile (0, 0) lands at (96, 96), the top of the
        // diamond, and tile (3, 3) lands at (96, 0), its bottom.
        case TMXOrientationIso: return Vec2(tw / 2 * (w + p.x - p.y - 1), th / 2 * ((h * 2 - p.x - p.y) - 2));
        case TMXOrientationHex:
        case TMXOrientationStaggered: {
            float s = stagger.sideFor(orientation, tileSize);
            if (stagger.axisFor(orientation) == TMXStagger::AxisX) {
                // Columns (tw + s) / 2 apart; shifted columns half a tile lower.
                float down = stagger.shifted(wholePart(p.x)) ? th / 2 : 0.f;
                // With tw 64 and s 32, column 3 lands at x = 3 * 96 / 2 = 144.
                return Vec2(p.x * (tw + s) / 2, (h - p.y - 1) * th - down);
            }
            // Rows (th + s) / 2 apart; shifted rows half a tile to the right.
            float right = stagger.shifted(wholePart(p.y)) ? tw / 2 : 0.f;
            return Vec2(p.x * tw + right, (h - p.y - 1) * (th + s) / 2);
        }
        default: return Vec2(p.x * tw, (h - p.y - 1) * th);
    }
}

// Fills order with cell indexes (row * columns + column) in drawing order. The vector is cleared
// first and stays empty for a non-positive size.
void TMXDrawOrder(int orientation, const TMXStagger& stagger, long columns, long rows, std::vector<long>& order) {
    order.clear();
    if (columns <= 0 || rows <= 0) return;
    order.reserve(size_t(columns * rows));
    if (orientation == TMXOrientationIso) {
        // Isometric cells go by anti-diagonals, with x + y rising from back to front; the row
        // bounds keep column = sum - row inside the grid. For 3 columns and 2 rows the order is 0,
        // 1, 3, 2, 4, 5.
        for (long sum = 0; sum <= columns + rows - 2; ++sum)
            for (long row = std::max(0L, sum - columns + 1); row <= std::min(sum, rows - 1); ++row)
                order.push_back(row * columns + (sum - row));
        return;
    }
    // For X stagger, each row is drawn in two passes: the unshifted columns first, then the
    // shifted ones, which sit half a tile lower.
    bool byColumns = (orientation == TMXOrientationHex || orientation == TMXOrientationStaggered) &&
                     stagger.axisFor(orientation) == TMXStagger::AxisX;
    for (long row = 0; row < rows; ++row) {
        if (!byColumns) {
            for (long column = 0; column < columns; ++column) order.push_back(row * columns + column);
            continue;
        }
        for (int lowered = 0; lowered < 2; ++lowered)
            for (long column = 0; column < columns; ++column)
                if (stagger.shifted(column) == (lowered != 0)) order.push_back(row * columns + column);
    }
}

// Turned sprites rotate about their centre, so the anchor moves to the middle and the position
// moves by half the content size. This covers the same cell as an unturned sprite anchored
// bottom-left at at. sprite must not be null.
void TMXPlaceTurnedSprite(Sprite* sprite, const Vec2& at, const TMXTileTurn& turn) {
    sprite->setFlippedX(turn.flipX);
    sprite->setFlippedY(turn.flipY);
    sprite->setRotation(turn.rotation);
    if (turn.turned) {
        Size size = sprite->getContentSize();
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(Vec2(at.x + size.width / 2, at.y + size.height / 2));
    } else {
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(at);
    }
}

TMXTileTurn TMXTurnOf(int orientation, uint32_t raw) {
    TMXTileTurn turn;
    bool h = (raw & kTMXTileHorizontalFlag) != 0, v = (raw & kTMXTileVerticalFlag) != 0;
    bool d = (raw & kTMXTileDiagonalFlag) != 0;
    if (orientation == TMXOrientationHex) {
        // The diagonal bit counts 60 degrees and the 120 bit adds 120, so both together give 180.
        float degrees = (d ? 60.f : 0.f) + ((raw & kTMXTileRotatedHexagonal120Flag) ? 120.f : 0.f);
        turn.flipX = h;
        turn.flipY = v;
        // Turning first and then flipping once is flipping first and turning the other way.
        turn.rotation = h != v ? (degrees > 0.f ? 360.f - degrees : 0.f) : degrees;
        turn.turned = degrees > 0.f;
        return turn;
    }
    if (!d) {
        turn.flipX = h;
        turn.flipY = v;
        return turn;
    }
    // A diagonal flip: a quarter turn about the centre, flipped as the other bits ask.
    turn.turned = true;
    // Horizontal alone becomes a 90-degree turn and vertical alone 270. Both give 90 with flipX,
    // and neither gives 270 with flipX. flipY is never set here.
    if (h && !v) {
        turn.rotation = 90.f;
    } else if (v && !h) {
        turn.rotation = 270.f;
    } else if (h && v) {
        turn.rotation = 90.f;
        turn.flipX = true;
    } else {
        turn.rotation = 270.f;
        turn.flipX = true;
    }
    return turn;
}

// y is negated to turn the tileset offset into the layer's upward y; no tileset gives no shift.
Vec2 TMXTileShift(const TMXTilesetInfo* tileset) {
    return tileset ? Vec2(tileset->_tileOffset.x, -tileset->_tileOffset.y) : Vec2::ZERO;
}

// Picks the tileset of the first non-empty cell: the last set in list order whose _firstGid is at
// most the gid, which is the owning set when the list rises by _firstGid. Missing inputs, a bad
// layer size or an all-empty layer give null.
TMXTilesetInfo* TMXTilesetForLayer(TMXMapInfo* mapInfo, TMXLayerInfo* layerInfo) {
    if (!mapInfo || !layerInfo || !layerInfo->_tiles) return nullptr;
    long columns = 0, rows = 0;
    if (!TMXTileGrid::countsOf(layerInfo->_layerSize, columns, rows)) return nullptr;
    size_t count = size_t(columns) * size_t(rows);
    for (size_t i = 0; i < count; ++i) {
        // Flip bits are masked off so a flipped tile matches its set.
        uint32_t gid = layerInfo->_tiles[i] & kTMXFlippedMask;
        if (gid == 0) continue;
        const auto& sets = mapInfo->getTilesets();
        for (auto it = sets.rbegin(); it != sets.rend(); ++it)
            if ((*it)->_firstGid <= gid) return *it;
    }
    return nullptr;
}

// Returns a copy of the property, or a default-constructed Value when the name is absent.
Value TMXPropertyNamed(const ValueMap& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? Value() : it->second;
}

}  // namespace cc
