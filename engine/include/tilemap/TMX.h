// Tile maps in the TMX format: the parsed map (TMXMapInfo with its tile sets,
// layers and object groups), the layers as nodes of tile sprites, and the map
// node that builds them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "tilemap/TMXTileGrid.h"

namespace tinyxml2 {
class XMLElement;
}

namespace cc {

// Map orientations.
enum : int {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
    TMXOrientationStaggered = 3,
};

// How a layer's data was stored in the document (bits).
enum : int {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
    TMXLayerAttribCSV = 1 << 4,
};

// The element whose properties are being read.
enum : int {
    TMXPropertyNone,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

// The flag bits kept in the high bits of a tile's gid. On hexagonal maps the
// diagonal bit turns the tile by 60 degrees and the 120 degree bit by 120.
typedef enum TMXTileFlags_ : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000,
    kTMXTileVerticalFlag = 0x40000000,
    kTMXTileDiagonalFlag = 0x20000000,
    kTMXTileRotatedHexagonal120Flag = 0x10000000,
    kTMXFlipedAll = (kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag |
                     kTMXTileRotatedHexagonal120Flag),
    kTMXFlippedMask = ~(kTMXFlipedAll),
} TMXTileFlags;

class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;
    ~TMXTilesetInfo() override = default;

    // The rectangle of the tile image within the tile set's image; flip bits ignored.
    Rect getRectForGID(uint32_t gid);

    std::string _name;
    uint32_t _firstGid = 0;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    Vec2 _tileOffset;
    std::string _sourceImage;  // full path of the image
    Size _imageSize;
};

class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() = default;
    ~TMXLayerInfo() override;

    void setProperties(ValueMap properties) { _properties = std::move(properties); }
    ValueMap& getProperties() { return _properties; }

    ValueMap _properties;
    std::string _name;
    Size _layerSize;
    uint32_t* _tiles = nullptr;  // width * height gids, row by row from the top; owned
    bool _visible = true;
    unsigned char _opacity = 255;
    Vec2 _offset;
};

class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;
    ~TMXObjectGroup() override = default;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }
    // The named property, or the null value.
    Value getProperty(const std::string& propertyName) const;
    // The first object of that name, or an empty map.
    ValueMap getObject(const std::string& objectName) const;
    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    ValueVector& getObjects() { return _objects; }
    void setObjects(const ValueVector& objects) { _objects = objects; }

protected:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};

// A parsed map document.
class TMXMapInfo : public Ref {
public:
    static TMXMapInfo* create(const std::string& tmxFile);
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo();
    ~TMXMapInfo() override = default;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    // Parses a map file (through FileUtils) or a map text into this info.
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    void setTileProperties(const ValueMapIntKey& properties) { _tileProperties = properties; }
    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& size) { _mapSize = size; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& size) { _tileSize = size; }
    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    void setLayers(const Vector<TMXLayerInfo*>& layers) { _layers = layers; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    void setTilesets(const Vector<TMXTilesetInfo*>& tilesets) { _tilesets = tilesets; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }
    int getParentElement() const { return _parentElement; }
    void setParentElement(int element) { _parentElement = element; }
    int getParentGID() const { return _parentGID; }
    void setParentGID(int gid) { _parentGID = gid; }
    int getLayerAttribs() const { return _layerAttribs; }
    void setLayerAttribs(int attribs) { _layerAttribs = attribs; }
    bool isStoringCharacters() const { return _storingCharacters; }
    void setStoringCharacters(bool storing) { _storingCharacters = storing; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    const std::string& getCurrentString() const { return _currentString; }
    void setCurrentString(const std::string& text) { _currentString = text; }
    const std::string& getTMXFileName() const { return _TMXFileName; }
    void setTMXFileName(const std::string& fileName) { _TMXFileName = fileName; }
    const std::string& getResourcePath() const { return _resources; }
    // The map's staggeraxis, staggerindex and hexsidelength (hexagonal and staggered maps).
    const TMXStagger& getStagger() const { return _stagger; }
    void setStagger(const TMXStagger& stagger) { _stagger = stagger; }

private:
    // What a <group> passes to the layers and object groups inside it.
    struct Inherited {
        Vec2 offset;
        float opacity = 1.f;
        bool visible = true;
    };
    struct ObjectTemplate;

    void reset();
    bool parseDocument(const std::string& text);
    bool parseChildren(const tinyxml2::XMLElement* parent, const Inherited& inherited);
    // Reads a tile set element (inline or with a source relative to folder)
    // with that first gid; the full path of an external source goes to *sourcePath.
    bool parseTileset(const tinyxml2::XMLElement* e, const std::string& folder, uint32_t firstGid,
                      std::string* sourcePath);
    bool parseLayer(const tinyxml2::XMLElement* e, const Inherited& inherited);
    bool readLayerData(const tinyxml2::XMLElement* data, TMXLayerInfo* layer, size_t count);
    void parseObjectGroup(const tinyxml2::XMLElement* e, const Inherited& inherited);
    // The object template of a path relative to the map (read once), or null when it does not read.
    const ObjectTemplate* objectTemplate(const std::string& relativePath);
    // A template's gid mapped to the map's gids (its tile set added when the map lacks it); 0 when it cannot be.
    uint32_t mapTemplateGid(const ObjectTemplate& objectTemplate, uint32_t gid);
    std::string documentName() const;

    int _orientation = TMXOrientationOrtho;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    int _parentElement = TMXPropertyNone;
    int _parentGID = 0;
    int _layerAttribs = TMXLayerAttribNone;
    bool _storingCharacters = false;
    ValueMap _properties;
    std::string _currentString;
    std::string _TMXFileName;
    std::string _resources;  // folder that relative image and tile set paths start from
    ValueMapIntKey _tileProperties;
    TMXStagger _stagger;
    // While parsing: the full paths and first gids of the external tile sets,
    // the first gid after every tile set, and the templates read so far.
    std::vector<std::pair<std::string, uint32_t>> _externalTilesets;
    uint32_t _nextFreeGid = 1;
    std::vector<std::shared_ptr<ObjectTemplate>> _templates;
    bool _animationsNoted = false;  // the line about tile animations was logged
};

// One layer of a map: its gids, and a sprite child for each tile a script asks for.
class TMXLayer : public SpriteBatchNode {
public:
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer() = default;
    ~TMXLayer() override;

    // Takes the layer's gids, name, size and properties; false when any is null.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // Drops the gids: afterwards every tile reads as empty.
    void releaseMap();

    // The sprite of the tile at a tile coordinate (made on first request), or
    // null for an empty tile or a coordinate outside the layer.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    // The gid at a tile coordinate (flip bits stripped; written to *flags when given); 0 outside.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags);
    void removeTileAt(const Vec2& tileCoordinate);
    // The position of a tile in the layer's points, by the layer's orientation.
    Vec2 getPositionAt(const Vec2& tileCoordinate);
    Value getProperty(const std::string& propertyName) const;
    // Sets the content size from the layer and tile sizes and places the sprites made so far.
    void setupTiles();

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& name) { _layerName = name; }
    const Size& getLayerSize() const { return _layerSize; }
    // Resizes the tile storage with the size, keeping the tiles that stay inside;
    // a size that is not a whole number of tiles within the cap is refused.
    void setLayerSize(const Size& size);
    const Size& getMapTileSize() const { return _mapTileSize; }
    void setMapTileSize(const Size& size) { _mapTileSize = size; }
    uint32_t* getTiles() const { return _grid.data(); }
    // The number of gids the layer size holds (columns times rows).
    size_t getTileCount() const;
    // Takes the array as the layer's gids: getTileCount() entries allocated
    // with malloc, which the layer frees when it is replaced or the layer
    // goes. Tile sprites made so far follow their new gids.
    void setTiles(uint32_t* tiles);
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

    // Draws every tile of the layer from its tile set's image in one command
    // (isometric layers back to front); a tile a script took as a sprite
    // draws as that sprite.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

private:
    template <class Layer>
    friend bool ::cc::TMXInitLayer(Layer*, TMXTilesetInfo*, TMXLayerInfo*, TMXMapInfo*, const char*);

    // A tile's quad, with its rectangle's edges as texture coordinates
    // (TMXFitTileTexels settles them when the draw runs).
    V3F_C4B_T2F_Quad tileQuad(long column, long row, uint32_t gid, const Color4B& color);
    void addTile(long index, const Color4B& color, const std::vector<Sprite*>& sprites);
    Sprite* spriteAt(long index) const;
    // Places a tile sprite at its tile's position with the gid's flips and turn.
    void placeTileSprite(Sprite* sprite, const Vec2& tileCoordinate, uint32_t raw);

    std::string _layerName;
    Size _layerSize;
    Size _mapTileSize;
    TMXTileGrid _grid;
    TMXTilesetInfo* _tileSet = nullptr;  // retained
    int _layerOrientation = TMXOrientationOrtho;
    TMXStagger _stagger;
    ValueMap _properties;
    Vec2 _offset;
    std::vector<long> _drawOrder;  // scratch for visit
    CustomCommand _fitCommand;
    std::vector<size_t> _fitQuads;  // the tile quads of _batchQuads that _fitCommand settles
    Mat4 _fitTransform;             // the model-view they draw with
};

// A map node: one TMXLayer child per layer of the document, in document order.
// What the two map classes (this one and experimental::TMXTiledMap) share:
// the map's sizes and orientation, its object groups and properties, and the
// properties of its tiles by gid. Each class adds its own layers.
class TMXMapBase : public Node {
public:
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    Value getProperty(const std::string& propertyName) const;
    // The properties of a tile of the map's tilesets as a map value; an empty
    // value when the gid has none.
    Value getPropertiesForGID(int gid) const;

    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& size) { _mapSize = size; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& size) { _tileSize = size; }
    int getMapOrientation() const { return _mapOrientation; }
    void setMapOrientation(int orientation) { _mapOrientation = orientation; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

protected:
    template <class Layer, class Map>
    friend void ::cc::TMXInitMap(Map*, TMXMapInfo*);

    TMXMapBase() = default;
    ~TMXMapBase() override = default;

    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = TMXOrientationOrtho;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
};

class TMXTiledMap : public TMXMapBase {
public:
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    // The layer child of that layer name, or null.
    TMXLayer* getLayer(const std::string& layerName) const;

    std::string getDescription() const override;

protected:
    TMXTiledMap() = default;
    ~TMXTiledMap() override = default;
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    void buildWithMapInfo(TMXMapInfo* mapInfo);
};

}  // namespace cc
