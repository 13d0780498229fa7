// The initialisation both kinds of tile layer share (see TMXInitLayer in
// 2d/TMXTileGrid.h); included by the two layers' sources only.
#pragma once
#include "2d/TMX.h"
#include "2d/TMXTileGrid.h"
#include "base/Log.h"

namespace cc {

// Copies a layer description and the map's tile size, orientation and stagger into a tile layer,
// loads its gids into the grid, then sets its visibility and its position, with the offset's y
// negated. It fails only for null layer or map info. An unusable size logs with the who prefix,
// leaves an empty grid of zero size, and still succeeds.
template <class Layer>
bool TMXInitLayer(Layer* layer, TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo,
                  const char* who) {
    if (!layerInfo || !mapInfo) {
        log("%s: refused, null layer or map info", who);
        return false;
    }
    layer->setTileSet(tilesetInfo);
    layer->_layerName = layerInfo->_name;
    layer->setName(layer->_layerName);
    layer->_layerSize = layerInfo->_layerSize;
    layer->_properties = layerInfo->_properties;
    layer->_mapTileSize = mapInfo->getTileSize();
    layer->_layerOrientation = mapInfo->getOrientation();
    layer->_stagger = mapInfo->getStagger();
    if (!layer->_grid.assign(layer->_layerSize, layerInfo->_tiles)) {
        log("%s: refused, unusable layer size", who);
        layer->_layerSize = Size::ZERO;
    }
    layer->setVisible(layerInfo->_visible);
    layer->setPosition(layerInfo->_offset.x, -layerInfo->_offset.y);
    return true;
}

}  // namespace cc
