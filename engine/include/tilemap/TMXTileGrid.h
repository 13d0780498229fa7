// What the two kinds of tile layer share: the gid storage of one layer (row
// by row from the top, flip bits in the high bits), tile positions by map
// orientation, a layer's tile set, and property look-up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "base/Value.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {

class Mat4;
class Sprite;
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

// How hexagonal and staggered maps shift every other row or column: the
// map's staggeraxis, staggerindex and hexsidelength.
struct TMXStagger {
    enum Axis : int { AxisDefault = -1, AxisX = 0, AxisY = 1 };
    // Default: x for hexagonal maps, y for staggered ones.
    Axis axis = AxisDefault;
    // staggerindex "even": the even rows (columns) are shifted; "odd" (the default): the odd ones.
    bool evenShifted = false;
    // The straight side of a hexagon; negative (absent): half the tile's
    // width (x axis) or height (y axis). Staggered maps always use 0.
    float hexSideLength = -1.f;

    // The axis in effect for an orientation.
    Axis axisFor(int orientation) const;
    // The side length in effect for an orientation and tile size.
    float sideFor(int orientation, const Size& tileSize) const;
    // Whether the row (y axis) or column (x axis) of that index is shifted.
    bool shifted(long index) const { return ((index & 1) != 0) != evenShifted; }
};

// The position of a tile's corner in its layer, by the map orientation (and,
// for hexagonal and staggered maps, the stagger).
Vec2 TMXTilePosition(int orientation, const TMXStagger& stagger, const Size& layerSize, const Size& tileSize,
                     const Vec2& coordinate);

// The order in which the tiles of a layer draw, as tile indices: isometric
// layers back to front (by column + row from the top corner), layers
// staggered along x row by row with the raised columns of a row before the
// lowered ones, the others row by row from the top.
void TMXDrawOrder(int orientation, const TMXStagger& stagger, long columns, long rows, std::vector<long>& order);

// How a tile sprite shows the flag bits of its gid: flips, then a clockwise
// turn about its centre. On hexagonal maps the diagonal bit turns by 60
// degrees and the 120 degree bit by 120 (the image is turned first, then
// flipped); on the others the diagonal bit swaps the image's axes.
struct TMXTileTurn {
    bool flipX = false, flipY = false;
    float rotation = 0.f;  // degrees, clockwise
    bool turned = false;   // the sprite turns about its centre
};
TMXTileTurn TMXTurnOf(int orientation, uint32_t raw);
// Gives a tile sprite its turn and puts it at `at` (the tile's lower left
// corner): a turned sprite is anchored at its centre, which stands at the
// centre of the tile.
void TMXPlaceTurnedSprite(Sprite* sprite, const Vec2& at, const TMXTileTurn& turn);

// How far a tile set's <tileoffset> moves its drawn tiles in a layer's
// points: (x, -y), as the editor's y points down; zero without a tile set.
Vec2 TMXTileShift(const TMXTilesetInfo* tileset);

// How both kinds of layer sample their tiles, called when the draw runs (from
// a custom command queued just before the quads' own, under the projection
// and viewport they draw with). The tile quads named by `tiles` (indexes
// into quads) are in layer space, drawn with the model-view and a texture of
// that many pixels. Where the layer's points land one to one on pixels and a
// quad's four corners are whole points, each texel fills its pixel and the
// quad keeps its rectangle's edges. Anywhere else (a scale that is not a
// whole number, a fractional position, a turn) linear filtering at those
// edges would reach the neighbouring tile of the image: every texture
// coordinate of the quad moves half a texel towards its centre, and the
// quads still meet, so no seam opens between them.
void TMXFitTileTexels(std::vector<V3F_C4B_T2F_Quad>& quads, const std::vector<size_t>& tiles, const Mat4& modelView,
                      int pixelsWide, int pixelsHigh);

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

// The building both kinds of map share (defined in the engine's sources, a
// friend of each): the map and tile sizes, orientation, object groups,
// properties and tile properties of the document, one Layer child per layer
// of the document (its index as z order and tag; a layer that does not
// initialise is left out) and the content size.
template <class Layer, class Map>
void TMXInitMap(Map* map, TMXMapInfo* mapInfo);

}  // namespace cc
