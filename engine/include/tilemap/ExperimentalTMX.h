// The experimental tile map: the same parsed TMX document (tilemap/TMX.h) shown by a
// map node whose layers are plain nodes with one sprite child per non-empty
// tile, placed and flipped by the tile's gid flags.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "renderer/Renderer.h"
#include "tilemap/TMX.h"
#include "tilemap/TMXTileGrid.h"

namespace cc {
namespace experimental {

class TMXLayer : public Node {
public:
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer() = default;
    ~TMXLayer() override;

    // Takes the layer's gids, name, sizes and properties; false when the layer or map info is null.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    // The sprite of the tile at a tile coordinate, or null for an empty tile or
    // a coordinate outside the layer.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    // The gid without its flip bits (0 outside); the flip bits go to *flags when given.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr);
    // Gid 0 removes the tile; a coordinate outside the layer is refused.
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags);
    void removeTileAt(const Vec2& tileCoordinate);
    // The position of a tile's corner in the layer, by the layer's orientation.
    Vec2 getPositionAt(const Vec2& tileCoordinate);
    Value getProperty(const std::string& propertyName) const;
    // Sets the content size and makes (or remakes) a sprite for every non-empty tile.
    void setupTiles();
    // Places a tile sprite at a position and applies the flip bits of the gid.
    void setupTileSprite(Sprite* sprite, const Vec2& pos, int gid);

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& name) { _layerName = name; }
    const Size& getLayerSize() const { return _layerSize; }
    // Resizes the tile storage with the size, keeping the tiles that stay
    // inside, and remakes the tile sprites; a size that is not a number of
    // tiles within the cap is refused.
    void setLayerSize(const Size& size);
    const Size& getMapTileSize() const { return _mapTileSize; }
    void setMapTileSize(const Size& size) { _mapTileSize = size; }
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    void setTileSet(TMXTilesetInfo* info);
    int getLayerOrientation() const { return _layerOrientation; }
    void setLayerOrientation(int orientation) { _layerOrientation = orientation; }
    // The stagger of a hexagonal or staggered layer (its map's).
    const TMXStagger& getStagger() const { return _stagger; }
    void setStagger(const TMXStagger& stagger) { _stagger = stagger; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    std::string getDescription() const override;

    // Visits the children in order, as any node does, but draws the tile
    // sprites that stand next to one another in that order together, and
    // samples their tiles as the core layer does (TMXFitTileTexels): both
    // kinds of layer draw the same pixels at any scale and position. A tile
    // sprite a script gave children, a program state, a global z order of its
    // own or a camera mask the visiting camera does not draw, and every
    // child that is not a tile sprite, visits and draws as itself.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

private:
    template <class Layer>
    friend bool ::cc::TMXInitLayer(Layer*, TMXTilesetInfo*, TMXLayerInfo*, TMXMapInfo*, const char*);

    // Tile sprites of one texture and blend function that draw together: one
    // command for their quads (in layer space) and one before it that settles
    // the tiles' texture coordinates when the draw runs.
    struct TileRun {
        std::vector<V3F_C4B_T2F_Quad> quads;
        std::vector<size_t> fit;  // the quads that show the tile set's image
        GLuint texture = 0;
        BlendFunc blend;
        int pixelsWide = 0, pixelsHigh = 0;
        Mat4 transform;
        QuadCommand command;
        CustomCommand fitCommand;
    };
    // The child as a tile sprite that draws in a run, or null.
    Sprite* runTile(Node* child) const;
    // The next run of this visit, emptied, for that texture and blend function.
    TileRun* startRun(GLuint texture, const BlendFunc& blend);
    void queueRun(Renderer* renderer, TileRun* run, const Mat4& transform);

    // Makes, updates or removes the sprite of one tile from its gid.
    void refreshTile(long index);
    // The z order of a tile sprite: its index, or on layers staggered along x
    // an order that draws the lowered columns of a row over the raised ones.
    int drawOrderOf(long index) const;
    // The tile set's image, loaded on the first tile that needs it (null
    // when it does not load; tried once per image).
    Texture2D* tileTexture();

    std::string _layerName;
    Size _layerSize;
    Size _mapTileSize;
    TMXTileGrid _grid;
    TMXTilesetInfo* _tileSet = nullptr;  // retained
    int _layerOrientation = TMXOrientationOrtho;
    TMXStagger _stagger;
    ValueMap _properties;
    std::string _triedImage;            // the tile image tried last
    Texture2D* _tileTexture = nullptr;  // its texture (retained), null when it did not load
    // Kept from visit to visit: queued commands stay where they are.
    std::vector<std::unique_ptr<TileRun>> _runs;
    size_t _runsUsed = 0;
};

class TMXTiledMap : public TMXMapBase {
public:
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXLayer* getLayer(const std::string& layerName) const;

    std::string getDescription() const override;

protected:
    TMXTiledMap() = default;
    ~TMXTiledMap() override = default;
    void buildWithMapInfo(TMXMapInfo* mapInfo);
};

}  // namespace experimental
}  // namespace cc
