// The experimental tile map's layers and map node over the shared TMX parser.
#include "tilemap/ExperimentalTMX.h"

#include <typeinfo>

#include "base/Log.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

#include "TMXLayerInit.h"

namespace cc {
namespace experimental {

// Builds and initialises a layer; on success the caller gets it autoreleased, and on failure it is
// deleted and null comes back, so a null result leaves nothing to release.
TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    auto* layer = new TMXLayer();
    if (layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Drops the retains this layer holds: setTileSet retains the tile set and tileTexture retains the
// loaded texture.
TMXLayer::~TMXLayer() {
    if (_tileSet) _tileSet->release();
    if (_tileTexture) _tileTexture->release();
}

// TMXInitLayer copies the layer, tile set and map data into this node and refuses bad input. Only
// then are opacity and the tile sprites set up, so setupTiles sees the final grid and tile set.
bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!TMXInitLayer(this, tilesetInfo, layerInfo, mapInfo, "ccexp TMXLayer")) return false;
    // The layer's opacity (its groups' included) shows in every tile sprite.
    setCascadeOpacityEnabled(true);
    setOpacity(layerInfo->_opacity);
    setupTiles();
    return true;
}

// Retains the new set before releasing the old one. The equality check keeps a repeated call from
// releasing the object it is about to keep.
void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info == _tileSet) return;
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
}

// Both the counts check and the grid resize must pass before anything changes. Sprite tags are
// grid indices, so shrinking from 4x4 (16 cells) to 3x3 (9) removes the sprites tagged 9 to 15.
// setupTiles then refreshes indices 0 to 8 from the resized grid's gids and positions.
void TMXLayer::setLayerSize(const Size& size) {
    long columns = 0, rows = 0;
    // Read before the resize so that the loop below knows which old indices no longer exist.
    long before = _grid.count();
    if (!TMXTileGrid::countsOf(size, columns, rows) || !_grid.resize(size)) {
        log("ccexp TMXLayer::setLayerSize: refused, not a number of tiles within %ld", TMXTileGrid::kMaxTiles);
        return;
    }
    _layerSize = Size(float(columns), float(rows));
    // The sprites of tiles that fell outside go; the others follow their new gids.
    for (long i = _grid.count(); i < before; ++i)
        if (Sprite* tile = dynamic_cast<Sprite*>(getChildByTag(int(i)))) removeChild(tile, true);
    setupTiles();
}

Vec2 TMXLayer::getPositionAt(const Vec2& p) {
    return TMXTilePosition(_layerOrientation, _stagger, _layerSize, _mapTileSize, p);
}

void TMXLayer::setupTileSprite(Sprite* sprite, const Vec2& pos, int gid) {
    if (!sprite) return;
    TMXPlaceTurnedSprite(sprite, pos, TMXTurnOf(_layerOrientation, uint32_t(gid)));
}

// With hex or staggered layers staggered on the x axis, a row's shifted columns are drawn after
// its others. Example with 4 columns: index 5 (row 1, column 1, shifted) gets 1*8+4+1 = 13, and
// index 6 (column 2, unshifted) gets 8+0+2 = 10. Row r uses orders 8r to 8r+7, so rows never
// interleave.
int TMXLayer::drawOrderOf(long index) const {
    long columns = _grid.columns();
    bool byColumns = (_layerOrientation == TMXOrientationHex || _layerOrientation == TMXOrientationStaggered) &&
                     _stagger.axisFor(_layerOrientation) == TMXStagger::AxisX;
    // Other layers draw in index order; the columns check keeps the division and modulo below off
    // zero.
    if (!byColumns || columns <= 0) return int(index);
    // Row by row; in a row the lowered columns after the raised ones.
    long row = index / columns, column = index % columns;
    return int(row * 2 * columns + (_stagger.shifted(column) ? columns : 0) + column);
}

// Brings the sprite tagged with this index in line with the grid cell. A zero gid removes it, a
// missing sprite is created, and an existing one gets the new texture rect. Each path ends with
// repositioning and turning from the raw gid's flag bits.
void TMXLayer::refreshTile(long index) {
    Sprite* existing = dynamic_cast<Sprite*>(getChildByTag(int(index)));
    // An empty grid reads as an empty cell, so the sprite (if any) is removed.
    uint32_t raw = _grid.empty() ? 0 : _grid.rawAt(index);
    uint32_t gid = raw & kTMXFlippedMask;
    if (gid == 0) {
        if (existing) removeChild(existing, true);
        return;
    }
    // The texture first: it gives the tile set its image size when the file left that out.
    Texture2D* texture = tileTexture();
    // Without a tile set the rect is one map tile at the origin.
    Rect rect = _tileSet ? _tileSet->getRectForGID(gid) : Rect(0, 0, _mapTileSize.width, _mapTileSize.height);
    Sprite* tile = existing;
    if (!tile) {
        tile = texture ? Sprite::createWithTexture(texture, rect) : Sprite::create();
        if (!tile) return;
        // The tag is the grid index, which getChildByTag uses to find the sprite again. The z
        // order comes from drawOrderOf, and because that depends only on the index, a reused
        // sprite keeps the right order.
        addChild(tile, drawOrderOf(index), int(index));
    } else {
        tile->setTextureRect(rect);
    }
    // A sprite without a texture would otherwise have no size, so the tile rect gives it one.
    if (!tile->getTexture()) tile->setContentSize(rect.size);
    long width = _grid.columns();
    // Column is index % width and row is index / width. With width 10, index 23 is tile (3, 2).
    Vec2 at = getPositionAt(Vec2(float(index % width), float(index / width))) + TMXTileShift(_tileSet);
    setupTileSprite(tile, at, int(raw));
}

// Loads the tile set's image once per path and keeps it retained. _triedImage remembers the path
// already tried, so a failed load is not retried for every tile. Changing the set's image releases
// the old texture.
Texture2D* TMXLayer::tileTexture() {
    if (!_tileSet || _tileSet->_sourceImage.empty()) return nullptr;
    const std::string& image = _tileSet->_sourceImage;
    // One attempt per image: a missing image gives one line, not one per tile.
    if (image != _triedImage) {
        _triedImage = image;
        Texture2D* texture = TextureCache::getInstance()->addImage(image);
        if (texture) texture->retain();
        if (_tileTexture) _tileTexture->release();
        _tileTexture = texture;
        if (!_tileTexture)
            log("ccexp TMXLayer: the tile image '%s' of layer '%s' cannot be loaded", image.c_str(),
                _layerName.c_str());
    }
    // The image's width and height are optional in the file (older editors and
    // hand-written maps leave them out): the loaded image gives them, as it
    // does for the core map's layers, so the tiles are cut row by row.
    if (_tileTexture && (!(_tileSet->_imageSize.width > 0.f) || !(_tileSet->_imageSize.height > 0.f)))
        _tileSet->_imageSize = _tileTexture->getContentSize();
    return _tileTexture;
}

// Content size is tiles times map tile size, e.g. 10x8 tiles of 32x32 give 320x256. The loop then
// refreshes every grid cell.
void TMXLayer::setupTiles() {
    setContentSize(Size(_layerSize.width * _mapTileSize.width, _layerSize.height * _mapTileSize.height));
    long count = _grid.count();
    for (long i = 0; i < count; ++i) refreshTile(i);
}

// Returns null outside the grid or on an empty cell; otherwise it makes the cell's sprite first if
// it does not yet exist.
Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    long index = _grid.indexOf(tileCoordinate);
    if (index < 0 || (_grid.rawAt(index) & kTMXFlippedMask) == 0) return nullptr;
    if (!getChildByTag(int(index))) refreshTile(index);
    return dynamic_cast<Sprite*>(getChildByTag(int(index)));
}

// Splits the raw cell into its flag bits (written to *flags when given) and the plain gid. Outside
// the grid both are 0.
uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) {
    long index = _grid.indexOf(tileCoordinate);
    uint32_t raw = index >= 0 ? _grid.rawAt(index) : 0;
    if (flags) *flags = static_cast<TMXTileFlags>(raw & kTMXFlipedAll);
    return raw & kTMXFlippedMask;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    setTileGID(gid, tileCoordinate, static_cast<TMXTileFlags>(0));
}

// The gid is masked to its plain part. A zero gid clears the cell and drops the flags, and any
// other gid keeps only the valid flag bits. refreshTile then updates the sprite.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags) {
    long index = _grid.indexOf(tileCoordinate);
    if (index < 0) {
        log("ccexp TMXLayer::setTileGID: refused, (%g, %g) is outside layer '%s'", double(tileCoordinate.x),
            double(tileCoordinate.y), _layerName.c_str());
        return;
    }
    uint32_t plain = gid & kTMXFlippedMask;
    _grid.setRaw(index, plain ? (plain | (uint32_t(flags) & kTMXFlipedAll)) : 0);
    refreshTile(index);
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    long index = _grid.indexOf(tileCoordinate);
    if (index < 0) {
        log("ccexp TMXLayer::removeTileAt: refused, (%g, %g) is outside layer '%s'", double(tileCoordinate.x),
            double(tileCoordinate.y), _layerName.c_str());
        return;
    }
    _grid.setRaw(index, 0);
    refreshTile(index);
}

// Says whether a child can join a batched quad run instead of being visited on its own. Any of the
// checks below failing would make the batch draw it differently from the sprite itself, so such a
// child ends the current run.
Sprite* TMXLayer::runTile(Node* child) const {
    // A plain sprite only: a subclass may draw otherwise.
    if (!child || typeid(*child) != typeid(Sprite)) return nullptr;
    auto* sprite = static_cast<Sprite*>(child);
    long tag = sprite->getTag();
    // The tag must be a grid index whose cell holds a tile.
    if (tag < 0 || tag >= _grid.count() || (_grid.rawAt(tag) & kTMXFlippedMask) == 0) return nullptr;
    if (sprite->getTexture() != _tileTexture || !sprite->isVisible() || !sprite->isVisitableByVisitingCamera() ||
        sprite->getChildrenCount() > 0 || sprite->getGLProgramState() ||
        sprite->getGlobalZOrder() != getGlobalZOrder() || sprite->getBatchNode())
        return nullptr;
    // A texture that did not load: the sprite skips its draw itself, with its line.
    return sprite->getDrawnTexture()->getName() ? sprite : nullptr;
}

// Reuses run objects from earlier visits; _runsUsed counts those taken in this visit. Each run is
// its own allocation, so growing the vector leaves earlier runs, and the commands and lambda that
// point into them, where they are.
TMXLayer::TileRun* TMXLayer::startRun(GLuint texture, const BlendFunc& blend) {
    if (_runsUsed == _runs.size()) _runs.emplace_back(new TileRun());
    TileRun* run = _runs[_runsUsed++].get();
    run->quads.clear();
    run->fit.clear();
    run->texture = texture;
    run->blend = blend;
    return run;
}

// Queues a run's draw: first, when tiles need it, a custom command that runs TMXFitTileTexels over
// the quads with the transform and texture pixel size, then the quad command. Both commands live
// in the run, which startRun only reuses on the next visit.
void TMXLayer::queueRun(Renderer* renderer, TileRun* run, const Mat4& transform) {
    if (!run || run->quads.empty()) return;
    if (!run->fit.empty()) {
        run->transform = transform;
        run->pixelsWide = _tileTexture ? _tileTexture->getPixelsWide() : 0;
        run->pixelsHigh = _tileTexture ? _tileTexture->getPixelsHigh() : 0;
        run->fitCommand.init(_globalZOrder);
        run->fitCommand.func = [run] {
            TMXFitTileTexels(run->quads, run->fit, run->transform, run->pixelsWide, run->pixelsHigh);
        };
        renderer->addCommand(&run->fitCommand);
    }
    run->command.init(_globalZOrder, run->texture,
                      GLProgramCache::getNamedProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR), run->blend,
                      run->quads.data(), ssize_t(run->quads.size()), transform);
    renderer->addCommand(&run->command);
}

// Draws consecutive batchable tiles that share a texture and blend as one quad command. Any other
// child closes the open run and is visited normally at its place, so the sorted child order is
// kept as the draw order.
void TMXLayer::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Without a renderer or a context the tiles draw nothing, as sprites.
    if (!renderer || !GLContext::available()) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!isVisible()) return;
    // Held as the node tree's visit holds a node.
    retain();
    Mat4 transform;
    worldTransform(parentTransform, &transform);
    if (isVisitableByVisitingCamera()) ++_drawCount;
    // Sorting first makes runs follow the z orders from drawOrderOf.
    sortAllChildren();
    Vector<Node*> children(getChildren());
    // Every run from the previous visit becomes free to reuse.
    _runsUsed = 0;
    TileRun* run = nullptr;
    for (Node* child : children) {
        Sprite* tile = runTile(child);
        if (!tile) {
            queueRun(renderer, run, transform);
            run = nullptr;
            child->visit(renderer, transform, parentFlags);
            continue;
        }
        Texture2D* texture = tile->getDrawnTexture();
        BlendFunc blend = draw_blend_for(tile->getBlendFunc(), !tile->getTexture() || texture->hasPremultipliedAlpha());
        // A different texture or blend closes the run, because one command draws with one of each.
        if (run && (run->texture != texture->getName() || !(run->blend == blend))) {
            queueRun(renderer, run, transform);
            run = nullptr;
        }
        if (!run) run = startRun(texture->getName(), blend);
        // The quad is in layer space; the command applies the layer's world transform.
        run->quads.push_back(tile->computeQuad(&tile->getNodeToParentTransform()));
        if (_tileTexture) run->fit.push_back(run->quads.size() - 1);
    }
    // The last open run still has to be queued.
    queueRun(renderer, run, transform);
    release();
}

Value TMXLayer::getProperty(const std::string& propertyName) const {
    return TMXPropertyNamed(_properties, propertyName);
}

std::string TMXLayer::getDescription() const { return "<ccexp.TMXLayer | tag = " + std::to_string(getTag()) + ">"; }

// ---------------------------------------------------------------------------

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    // An empty name is refused before parsing. Once the map info parses, building the map has no
    // failure path here.
    if (tmxFile.empty()) {
        log("ccexp TMXTiledMap: refused, empty map file name");
        return nullptr;
    }
    TMXMapInfo* info = TMXMapInfo::create(tmxFile);
    if (!info) return nullptr;
    auto* map = new TMXTiledMap();
    map->buildWithMapInfo(info);
    map->autorelease();
    return map;
}

// Parses the TMX text, resolving relative tile set, image and template paths against resourcePath.
TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!info) return nullptr;
    auto* map = new TMXTiledMap();
    map->buildWithMapInfo(info);
    map->autorelease();
    return map;
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) { TMXInitMap<TMXLayer>(this, mapInfo); }

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const { return TMXLayerNamed<TMXLayer>(this, layerName); }

std::string TMXTiledMap::getDescription() const {
    return "<ccexp.TMXTiledMap | Tag = " + std::to_string(getTag()) +
           ", Layers = " + std::to_string(getChildrenCount()) + ">";
}

}  // namespace experimental
}  // namespace cc
