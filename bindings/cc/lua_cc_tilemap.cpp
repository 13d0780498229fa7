// Module "cc": the bindings of the tile maps (map node, layers, the parsed map
// with its layer, tile-set and object-group records), the tile-map atlas and
// the parallax node.
#include "2d/AtlasNode.h"
#include "2d/ParallaxNode.h"
#include "2d/SpecialNodes.h"
#include "tilemap/TMX.h"
#include "tilemap/TileMapAtlas.h"

#include "bindings/cc/lua_cc_child_arg.h"
#include "bindings/cc/lua_cc_module.h"

// ---------------------------------------------------------------------------
// cc.TileMapAtlas
// ---------------------------------------------------------------------------

BIND_NEW(TileMapAtlas, New<>)
BIND(TileMapAtlas, initWithTileFile, Member, F<&cc::TileMapAtlas::initWithTileFile>)
BIND(TileMapAtlas, releaseMap, Member, F<&cc::TileMapAtlas::releaseMap>)
BIND(TileMapAtlas, getTileAt, Member, F<&cc::TileMapAtlas::getTileAt>)
BIND(TileMapAtlas, setTile, Member, F<&cc::TileMapAtlas::setTile>)
BIND(TileMapAtlas, create, Static,
     F<sig<cc::TileMapAtlas*(const std::string&, const std::string&, int, int)>(&cc::TileMapAtlas::create)>)

// ---------------------------------------------------------------------------
// cc.TMXTilesetInfo
// ---------------------------------------------------------------------------

BIND_NEW(TMXTilesetInfo, New<>)
BIND(TMXTilesetInfo, getRectForGID, Member, F<&cc::TMXTilesetInfo::getRectForGID>)

// ---------------------------------------------------------------------------
// cc.TMXTiledMap
// ---------------------------------------------------------------------------

BIND(TMXTiledMap, setObjectGroups, Member, F<&cc::TMXTiledMap::setObjectGroups>)
BIND(TMXTiledMap, getProperty, Member, F<&cc::TMXTiledMap::getProperty>)
BIND(TMXTiledMap, setMapSize, Member, F<&cc::TMXTiledMap::setMapSize>)
BIND(TMXTiledMap, getObjectGroup, Member, F<&cc::TMXTiledMap::getObjectGroup>)
BIND(TMXTiledMap, getObjectGroups, Member, F<&cc::TMXTiledMap::getObjectGroups>)
BIND(TMXTiledMap, getTileSize, Member, F<&cc::TMXTiledMap::getTileSize>)
BIND(TMXTiledMap, getMapSize, Member, F<&cc::TMXTiledMap::getMapSize>)
BIND(TMXTiledMap, getProperties, Member, F<&cc::TMXTiledMap::getProperties>)
BIND(TMXTiledMap, setTileSize, Member, F<&cc::TMXTiledMap::setTileSize>)
BIND(TMXTiledMap, setProperties, Member, F<&cc::TMXTiledMap::setProperties>)
BIND(TMXTiledMap, getLayer, Member, F<&cc::TMXTiledMap::getLayer>)
BIND(TMXTiledMap, getMapOrientation, Member, F<&cc::TMXTiledMap::getMapOrientation>)
BIND(TMXTiledMap, setMapOrientation, Member, F<&cc::TMXTiledMap::setMapOrientation>)
BIND(TMXTiledMap, create, Static, F<&cc::TMXTiledMap::create>)
BIND(TMXTiledMap, createWithXML, Static, F<&cc::TMXTiledMap::createWithXML>)

// ---------------------------------------------------------------------------
// cc.TMXObjectGroup
// ---------------------------------------------------------------------------

BIND_NEW(TMXObjectGroup, New<>)
BIND(TMXObjectGroup, setPositionOffset, Member, F<&cc::TMXObjectGroup::setPositionOffset>)
BIND(TMXObjectGroup, getProperty, Member, F<&cc::TMXObjectGroup::getProperty>)
BIND(TMXObjectGroup, getPositionOffset, Member, F<&cc::TMXObjectGroup::getPositionOffset>)
BIND(TMXObjectGroup, getObject, Member, F<&cc::TMXObjectGroup::getObject>)
BIND(TMXObjectGroup, getObjects, Member, F<&cc::TMXObjectGroup::getObjects>)
BIND(TMXObjectGroup, setGroupName, Member, F<&cc::TMXObjectGroup::setGroupName>)
BIND(TMXObjectGroup, getProperties, Member, F<&cc::TMXObjectGroup::getProperties>)
BIND(TMXObjectGroup, getGroupName, Member, F<&cc::TMXObjectGroup::getGroupName>)
BIND(TMXObjectGroup, setProperties, Member, F<&cc::TMXObjectGroup::setProperties>)
BIND(TMXObjectGroup, setObjects, Member, F<&cc::TMXObjectGroup::setObjects>)

// ---------------------------------------------------------------------------
// cc.TMXLayer
// ---------------------------------------------------------------------------

BIND_NEW(TMXLayer, New<>)
BIND(TMXLayer, getPositionAt, Member, F<&cc::TMXLayer::getPositionAt>)
BIND(TMXLayer, setLayerOrientation, Member, F<&cc::TMXLayer::setLayerOrientation>)
BIND(TMXLayer, releaseMap, Member, F<&cc::TMXLayer::releaseMap>)
BIND(TMXLayer, getLayerSize, Member, F<&cc::TMXLayer::getLayerSize>)
BIND(TMXLayer, setMapTileSize, Member, F<&cc::TMXLayer::setMapTileSize>)
BIND(TMXLayer, getLayerOrientation, Member, F<&cc::TMXLayer::getLayerOrientation>)
BIND(TMXLayer, setProperties, Member, F<&cc::TMXLayer::setProperties>)
BIND(TMXLayer, setLayerName, Member, F<&cc::TMXLayer::setLayerName>)
BIND(TMXLayer, removeTileAt, Member, F<&cc::TMXLayer::removeTileAt>)
BIND(TMXLayer, initWithTilesetInfo, Member, F<&cc::TMXLayer::initWithTilesetInfo>)
BIND(TMXLayer, setupTiles, Member, F<&cc::TMXLayer::setupTiles>)
BIND(TMXLayer, setTileGID, MemberOverloaded,
     F<sig<void(uint32_t, const cc::Vec2&, cc::TMXTileFlags)>(&cc::TMXLayer::setTileGID)>,
     F<sig<void(uint32_t, const cc::Vec2&)>(&cc::TMXLayer::setTileGID)>)
BIND(TMXLayer, getMapTileSize, Member, F<&cc::TMXLayer::getMapTileSize>)
BIND(TMXLayer, getProperty, Member, F<&cc::TMXLayer::getProperty>)
BIND(TMXLayer, setLayerSize, Member, F<&cc::TMXLayer::setLayerSize>)
BIND(TMXLayer, getLayerName, Member, F<&cc::TMXLayer::getLayerName>)
BIND(TMXLayer, setTileSet, Member, F<&cc::TMXLayer::setTileSet>)
BIND(TMXLayer, getTileSet, Member, F<&cc::TMXLayer::getTileSet>)
BIND(TMXLayer, getProperties, Member, F<&cc::TMXLayer::getProperties>)
BIND(TMXLayer, getTileAt, Member, F<&cc::TMXLayer::getTileAt>)
BIND(TMXLayer, create, Static, F<&cc::TMXLayer::create>)

// ---------------------------------------------------------------------------
// cc.TMXLayerInfo
// ---------------------------------------------------------------------------

BIND_NEW(TMXLayerInfo, New<>)
BIND(TMXLayerInfo, setProperties, Member, F<&cc::TMXLayerInfo::setProperties>)
BIND(TMXLayerInfo, getProperties, Member, F<&cc::TMXLayerInfo::getProperties>)

// ---------------------------------------------------------------------------
// cc.TMXMapInfo (no base class in Lua)
// ---------------------------------------------------------------------------

BIND_NEW(TMXMapInfo, New<>)
BIND(TMXMapInfo, setObjectGroups, Member, F<&cc::TMXMapInfo::setObjectGroups>)
BIND(TMXMapInfo, setTileSize, Member, F<&cc::TMXMapInfo::setTileSize>)
BIND(TMXMapInfo, initWithTMXFile, Member, F<&cc::TMXMapInfo::initWithTMXFile>)
BIND(TMXMapInfo, getOrientation, Member, F<&cc::TMXMapInfo::getOrientation>)
BIND(TMXMapInfo, isStoringCharacters, Member, F<&cc::TMXMapInfo::isStoringCharacters>)
BIND(TMXMapInfo, setLayers, Member, F<&cc::TMXMapInfo::setLayers>)
BIND(TMXMapInfo, parseXMLFile, Member, F<&cc::TMXMapInfo::parseXMLFile>)
BIND(TMXMapInfo, getParentElement, Member, F<&cc::TMXMapInfo::getParentElement>)
BIND(TMXMapInfo, setTMXFileName, Member, F<&cc::TMXMapInfo::setTMXFileName>)
BIND(TMXMapInfo, parseXMLString, Member, F<&cc::TMXMapInfo::parseXMLString>)
BIND(TMXMapInfo, getLayers, Member, F<&cc::TMXMapInfo::getLayers>)
BIND(TMXMapInfo, getTilesets, Member, F<&cc::TMXMapInfo::getTilesets>)
BIND(TMXMapInfo, getParentGID, Member, F<&cc::TMXMapInfo::getParentGID>)
BIND(TMXMapInfo, setParentElement, Member, F<&cc::TMXMapInfo::setParentElement>)
BIND(TMXMapInfo, initWithXML, Member, F<&cc::TMXMapInfo::initWithXML>)
BIND(TMXMapInfo, setParentGID, Member, F<&cc::TMXMapInfo::setParentGID>)
BIND(TMXMapInfo, getLayerAttribs, Member, F<&cc::TMXMapInfo::getLayerAttribs>)
BIND(TMXMapInfo, getTileSize, Member, F<&cc::TMXMapInfo::getTileSize>)
BIND(TMXMapInfo, getTileProperties, Member, F<&cc::TMXMapInfo::getTileProperties>)
BIND(TMXMapInfo, getObjectGroups, Member, F<&cc::TMXMapInfo::getObjectGroups>)
BIND(TMXMapInfo, getTMXFileName, Member, F<&cc::TMXMapInfo::getTMXFileName>)
BIND(TMXMapInfo, setCurrentString, Member, F<&cc::TMXMapInfo::setCurrentString>)
BIND(TMXMapInfo, setProperties, Member, F<&cc::TMXMapInfo::setProperties>)
BIND(TMXMapInfo, setOrientation, Member, F<&cc::TMXMapInfo::setOrientation>)
BIND(TMXMapInfo, setTileProperties, Member, F<&cc::TMXMapInfo::setTileProperties>)
BIND(TMXMapInfo, setMapSize, Member, F<&cc::TMXMapInfo::setMapSize>)
BIND(TMXMapInfo, setStoringCharacters, Member, F<&cc::TMXMapInfo::setStoringCharacters>)
BIND(TMXMapInfo, getMapSize, Member, F<&cc::TMXMapInfo::getMapSize>)
BIND(TMXMapInfo, setTilesets, Member, F<&cc::TMXMapInfo::setTilesets>)
BIND(TMXMapInfo, getProperties, Member, F<&cc::TMXMapInfo::getProperties>)
BIND(TMXMapInfo, getCurrentString, Member, F<&cc::TMXMapInfo::getCurrentString>)
BIND(TMXMapInfo, setLayerAttribs, Member, F<&cc::TMXMapInfo::setLayerAttribs>)
BIND(TMXMapInfo, create, Static, F<&cc::TMXMapInfo::create>)
BIND(TMXMapInfo, createWithXML, Static, F<&cc::TMXMapInfo::createWithXML>)

// ---------------------------------------------------------------------------
// cc.ParallaxNode
// ---------------------------------------------------------------------------

namespace {
// The child must be there (ChildArg), as for the forms of cc.Node.
void addParallaxChild(cc::ParallaxNode* p, ChildArg child, int z, const cc::Vec2& ratio, const cc::Vec2& offset) {
    // The wrapper exists so that scripts reach the engine's four-argument ParallaxNode::addChild
    // with the child read as a ChildArg, the same reading the child forms of cc.Node use. It hands
    // over only child.node, and passes z, ratio and offset through unchanged. For example,
    // addChild(sprite, 1, ratio, offset) from a script becomes p->addChild(sprite's node, 1,
    // ratio, offset). The ChildArg reading is the only check on the child that this wrapper adds.
    p->addChild(child.node, z, ratio, offset);
}
}  // namespace

// ParallaxNode's Lua addChild is bound to the wrapper above, not to an engine member. A change to
// how the child is read therefore belongs in addParallaxChild or in ChildArg, and the z, ratio and
// offset parameters must keep the same order as the wrapper's signature. The other two
// ParallaxNode entries below forward straight to engine functions.
BIND(ParallaxNode, addChild, Member, F<&addParallaxChild>)
BIND(ParallaxNode, removeAllChildrenWithCleanup, Member, F<&cc::ParallaxNode::removeAllChildrenWithCleanup>)
BIND(ParallaxNode, create, Static, F<&cc::ParallaxNode::create>)
