// A tile map drawn with an atlas node: the map is a TGA image whose pixel
// colours name the tiles (red channel = tile index, 0 = no tile).
#pragma once
#include <string>
#include <vector>

#include "2d/AtlasNode.h"
#include "base/Types.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {

class TileMapAtlas : public AtlasNode {
public:
    static TileMapAtlas* create() {
        auto* object = new TileMapAtlas();
        object->autorelease();
        return object;
    }
    // Tiles of tileWidth x tileHeight from the tile image, laid out by the map
    // image; null when either cannot be read.
    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    TileMapAtlas() = default;
    ~TileMapAtlas() override = default;

    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);
    // The map colour at a position (x right, y up from the bottom row); black
    // outside the map or once it was released.
    Color3B getTileAt(const Vec2& position) const;
    // Changes a tile that exists; a zero red channel, an empty or an outside
    // position is refused.
    void setTile(const Color3B& tile, const Vec2& position);
    // Frees the map pixels: later reads give black, later writes are refused.
    void releaseMap();

    // Fills the atlas with one quad per tile of the map: the tile whose index
    // is the red value, counted row by row over the tile image.
    void updateAtlasValues() override;

    const Size& getMapSize() const { return _mapSize; }
    int getItemsToRender() const { return _itemsToRender; }

private:
    bool loadMap(const std::string& mapFile);
    long indexOf(const Vec2& position) const;
    V3F_C4B_T2F_Quad tileQuad(int x, int y, const Color3B& tile) const;

    std::vector<Color3B> _map;         // row by row from the bottom
    std::vector<ssize_t> _atlasIndex;  // per map cell: its quad, or -1 (kept after releaseMap)
    Size _mapSize;
    int _itemsToRender = 0;
};

// Reads an uncompressed or run-length TGA image of 24 or 32 bits into colours,
// rows from the bottom up. False for other or broken images.
bool readTGA(const unsigned char* data, size_t size, int* width, int* height, std::vector<Color3B>* pixels);

}  // namespace cc
