// What the two kinds of tile layer share: the gid storage of one layer (row
// by row from the top, flip bits in the high bits), tile positions by map
// orientation, a layer's tile set, and property look-up.
#pragma once
#include <cstdint>
#include <string>

#include "base/Value.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {

class TMXTilesetInfo;
class TMXLayerInfo;
class TMXMapInfo;

class TMXTileGrid {
public:
    // The most tiles one layer may hold.
    static constexpr long kMaxTiles = 16L * 1024 * 1024;

    TMXTileGrid() = default;
    ~TMXTileGrid();
    TMXTileGrid(const TMXTileGrid&) = delete;
    TMXTileGrid& operator=(const TMXTileGrid&) = delete;

    // The tile counts of a size (its whole parts) within kMaxTiles, or false.
    static bool countsOf(const Size& size, long& columns, long& rows);

    // Copies the gids of a layer of that size (null gids: an empty grid);
    // false, leaving the grid empty, when the size is unusable.
    bool assign(const Size& size, const uint32_t* gids);
    // Changes the size, keeping the tiles that stay inside and clearing the
    // new ones; an empty grid stays empty. False, changing nothing, when the
    // size is unusable or memory runs out.
    bool resize(const Size& size);
    void clear();
    // Takes a malloc'd array of columns times rows gids as the grid's own,
    // freeing the one it replaces.
    void adopt(uint32_t* tiles, long columns, long rows);

    // The index of a tile coordinate, or -1 outside the grid.
    long indexOf(const Vec2& coordinate) const;
    // The raw gid (flip bits included) at an index from indexOf.
    uint32_t rawAt(long index) const { return _tiles[index]; }
    void setRaw(long index, uint32_t raw) { _tiles[index] = raw; }

    uint32_t* data() const { return _tiles; }
    bool empty() const { return _tiles == nullptr; }
    long columns() const { return _columns; }
    long rows() const { return _rows; }
    long count() const { return _columns * _rows; }

private:
    uint32_t* _tiles = nullptr;  // owned; null when there are no gids
    long _columns = 0, _rows = 0;
};

// The position of a tile's corner in its layer, by the map orientation.
Vec2 TMXTilePosition(int orientation, const Size& layerSize, const Size& tileSize, const Vec2& coordinate);

// A layer's tile set: the last one whose first gid is at or below the
// layer's first non-empty gid that has one; null for a layer without tiles.
TMXTilesetInfo* TMXTilesetForLayer(TMXMapInfo* mapInfo, TMXLayerInfo* layerInfo);

// The named property, or the null value.
Value TMXPropertyNamed(const ValueMap& properties, const std::string& name);

// The initialisation both kinds of tile layer share (defined in the engine's
// sources, a friend of each): the tile set, name, layer size, properties, map
// tile size and orientation, the gids, visibility and the position of the
// offset. An unusable layer size leaves the layer without tiles. False for a
// null layer or map info. Log lines begin with who.
template <class Layer>
bool TMXInitLayer(Layer* layer, TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo,
                  const char* who);

}  // namespace cc
