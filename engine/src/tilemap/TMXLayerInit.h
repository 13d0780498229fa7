// What both kinds of tile layer and tile map share (see TMXInitLayer and
// TMXInitMap in tilemap/TMXTileGrid.h); included by the two maps' sources only.
#pragma once
#include "base/Log.h"
#include "tilemap/TMX.h"
#include "tilemap/TMXTileGrid.h"

namespace cc {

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

template <class Layer, class Map>
void TMXInitMap(Map* map, TMXMapInfo* mapInfo) {
    map->_mapSize = mapInfo->getMapSize();
    map->_tileSize = mapInfo->getTileSize();
    map->_mapOrientation = mapInfo->getOrientation();
    map->_objectGroups = mapInfo->getObjectGroups();
    map->_properties = mapInfo->getProperties();
    map->_tileProperties = mapInfo->getTileProperties();
    int index = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        TMXTilesetInfo* tileset = TMXTilesetForLayer(mapInfo, layerInfo);
        if (Layer* layer = Layer::create(tileset, layerInfo, mapInfo)) map->addChild(layer, index, index);
        ++index;
    }
    map->setContentSize(Size(map->_mapSize.width * map->_tileSize.width, map->_mapSize.height * map->_tileSize.height));
}

// A map's layer child of that layer name, or null.
template <class Layer>
Layer* TMXLayerNamed(const Node* map, const std::string& layerName) {
    for (Node* child : map->getChildren()) {
        auto* layer = dynamic_cast<Layer*>(child);
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

// The object group of that name, or null.
inline TMXObjectGroup* TMXObjectGroupNamed(const Vector<TMXObjectGroup*>& groups, const std::string& groupName) {
    for (TMXObjectGroup* group : groups)
        if (group->getGroupName() == groupName) return group;
    return nullptr;
}

// The properties of a tile gid (its flip bits ignored), or the null value.
inline Value TMXPropertiesForGID(const ValueMapIntKey& tileProperties, int gid) {
    auto found = tileProperties.find(int(uint32_t(gid) & kTMXFlippedMask));
    return found != tileProperties.end() ? found->second : Value();
}

}  // namespace cc
