// Module "cc": the bindings of the tile maps (map node, layers, the parsed map
// with its layer, tile-set and object-group records), the tile-map atlas and
// the parallax node.
#include "2d/AtlasNode.h"
#include "2d/ParallaxNode.h"
#include "2d/SpecialNodes.h"
#include "2d/TMX.h"
#include "2d/TileMapAtlas.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

// Declares lua_cc_<Name>_<symbol>, named "<Lua class>:<message>" in its
// messages, and the maker of its class-table line.
#define TM_BINDING_NAMED(Cls, symbol, message, K, ...)                           \
    LUA_BINDING(lua_cc_##Cls##_##symbol, cc::Cls, message, K, __VA_ARGS__)       \
    static ::binding::Method line_##Cls##_##symbol(const char* luaName) {        \
        return LUA_METHOD(luaName, lua_cc_##Cls##_##symbol, cc::Cls, K, __VA_ARGS__); \
    }
// Uses one name for both roles: the method name becomes the symbol in lua_cc_<Cls>_<method> and in
// line_<Cls>_<method>, and it is also the message name. For example, TM_BINDING(TMXLayer,
// getTileAt, Member, F<&cc::TMXLayer::getTileAt>) gives lua_cc_TMXLayer_getTileAt and the line
// maker line_TMXLayer_getTileAt. Cls is pasted after cc::, so it must be an unqualified class name
// in cc. Each class and method pair may be bound only once, or both generated functions are
// defined twice.
#define TM_BINDING(Cls, method, K, ...) TM_BINDING_NAMED(Cls, method, method, K, __VA_ARGS__)
// Binds the default constructor. The symbol is the fixed word constructor and the message is the
// class name, so TM_CONSTRUCTOR(TMXLayer) yields lua_cc_TMXLayer_constructor and
// line_TMXLayer_constructor, built on binding::Ctor<cc::TMXLayer>. TMXTiledMap and ParallaxNode
// have no TM_CONSTRUCTOR here. Their tables therefore carry no constructor entry, and TM_NEW
// cannot be used for them, because its line maker would not exist.
#define TM_CONSTRUCTOR(Cls) TM_BINDING_NAMED(Cls, constructor, Cls, Constructor, binding::Ctor<cc::Cls>)
// Calls the line maker that TM_BINDING defined and passes the stringized method name as the Lua
// name, so TM_LINE(TMXMapInfo, create) expands to line_TMXMapInfo_create("create"). The line maker
// is a static function defined by the matching TM_BINDING, so that binding has to appear earlier
// in the file than the register function that uses this macro.
#define TM_LINE(Cls, method) line_##Cls##_##method(#method)
// Gives the constructor entry the Lua name "new" instead of the class name used in its messages.
// This is the only macro in the file where the Lua name differs from the symbol the binding was
// declared with.
#define TM_NEW(Cls) line_##Cls##_constructor("new")

using binding::F;
using binding::sig;

// ---------------------------------------------------------------------------
// cc.TileMapAtlas
// ---------------------------------------------------------------------------

TM_CONSTRUCTOR(TileMapAtlas)
TM_BINDING(TileMapAtlas, initWithTileFile, Member, F<&cc::TileMapAtlas::initWithTileFile>)
TM_BINDING(TileMapAtlas, releaseMap, Member, F<&cc::TileMapAtlas::releaseMap>)
TM_BINDING(TileMapAtlas, getTileAt, Member, F<&cc::TileMapAtlas::getTileAt>)
TM_BINDING(TileMapAtlas, setTile, Member, F<&cc::TileMapAtlas::setTile>)
TM_BINDING(TileMapAtlas, create, Static,
           F<sig<cc::TileMapAtlas*(const std::string&, const std::string&, int, int)>(&cc::TileMapAtlas::create)>)

int lua_cc_TileMapAtlas_register(lua_State* L) {
    // Registers TileMapAtlas with cc.AtlasNode as its base, with a "new" entry and the tile-file
    // initializer, tile getter and setter, and releaseMap. create is bound through a sig<> cast to
    // the form taking two strings and two ints, which picks that one overload of
    // cc::TileMapAtlas::create. Lua calls to create therefore have to supply all four arguments
    // for this candidate.
    return binding::register_class<cc::TileMapAtlas>(L, "TileMapAtlas", "cc.AtlasNode",
                                                      {
                                                          TM_NEW(TileMapAtlas),
                                                          TM_LINE(TileMapAtlas, initWithTileFile),
                                                          TM_LINE(TileMapAtlas, releaseMap),
                                                          TM_LINE(TileMapAtlas, getTileAt),
                                                          TM_LINE(TileMapAtlas, setTile),
                                                          TM_LINE(TileMapAtlas, create),
                                                      });
}

// ---------------------------------------------------------------------------
// cc.TMXTilesetInfo
// ---------------------------------------------------------------------------

TM_CONSTRUCTOR(TMXTilesetInfo)
TM_BINDING(TMXTilesetInfo, getRectForGID, Member, F<&cc::TMXTilesetInfo::getRectForGID>)

int lua_cc_TMXTilesetInfo_register(lua_State* L) {
    // Registers TMXTilesetInfo under cc.Ref with a constructor and getRectForGID, which is the
    // only method of the tileset record bound in this file.
    return binding::register_class<cc::TMXTilesetInfo>(L, "TMXTilesetInfo", "cc.Ref",
                                                        {
                                                            TM_NEW(TMXTilesetInfo),
                                                            TM_LINE(TMXTilesetInfo, getRectForGID),
                                                        });
}

// ---------------------------------------------------------------------------
// cc.TMXTiledMap
// ---------------------------------------------------------------------------

TM_BINDING(TMXTiledMap, setObjectGroups, Member, F<&cc::TMXTiledMap::setObjectGroups>)
TM_BINDING(TMXTiledMap, getProperty, Member, F<&cc::TMXTiledMap::getProperty>)
TM_BINDING(TMXTiledMap, setMapSize, Member, F<&cc::TMXTiledMap::setMapSize>)
TM_BINDING(TMXTiledMap, getObjectGroup, Member, F<&cc::TMXTiledMap::getObjectGroup>)
TM_BINDING(TMXTiledMap, getObjectGroups, Member, F<&cc::TMXTiledMap::getObjectGroups>)
TM_BINDING(TMXTiledMap, getTileSize, Member, F<&cc::TMXTiledMap::getTileSize>)
TM_BINDING(TMXTiledMap, getMapSize, Member, F<&cc::TMXTiledMap::getMapSize>)
TM_BINDING(TMXTiledMap, getProperties, Member, F<&cc::TMXTiledMap::getProperties>)
TM_BINDING(TMXTiledMap, setTileSize, Member, F<&cc::TMXTiledMap::setTileSize>)
TM_BINDING(TMXTiledMap, setProperties, Member, F<&cc::TMXTiledMap::setProperties>)
TM_BINDING(TMXTiledMap, getLayer, Member, F<&cc::TMXTiledMap::getLayer>)
TM_BINDING(TMXTiledMap, getMapOrientation, Member, F<&cc::TMXTiledMap::getMapOrientation>)
TM_BINDING(TMXTiledMap, setMapOrientation, Member, F<&cc::TMXTiledMap::setMapOrientation>)
TM_BINDING(TMXTiledMap, create, Static, F<&cc::TMXTiledMap::create>)
TM_BINDING(TMXTiledMap, createWithXML, Static, F<&cc::TMXTiledMap::createWithXML>)

int lua_cc_TMXTiledMap_register(lua_State* L) {
    // Registers TMXTiledMap under cc.Node. The table has no "new" entry, so Lua obtains map
    // objects from the static create or createWithXML, or from other calls that return them.
    // Setters for the map size, tile size, orientation, properties and object groups are bound
    // alongside their getters, so a script can overwrite these values on a map it already holds.
    // getLayer, getObjectGroup and getProperty each look up a single entry, while the plural
    // getters return the whole collection.
    return binding::register_class<cc::TMXTiledMap>(L, "TMXTiledMap", "cc.Node",
                                                     {
                                                         TM_LINE(TMXTiledMap, setObjectGroups),
                                                         TM_LINE(TMXTiledMap, getProperty),
                                                         TM_LINE(TMXTiledMap, setMapSize),
                                                         TM_LINE(TMXTiledMap, getObjectGroup),
                                                         TM_LINE(TMXTiledMap, getObjectGroups),
                                                         TM_LINE(TMXTiledMap, getTileSize),
                                                         TM_LINE(TMXTiledMap, getMapSize),
                                                         TM_LINE(TMXTiledMap, getProperties),
                                                         TM_LINE(TMXTiledMap, setTileSize),
                                                         TM_LINE(TMXTiledMap, setProperties),
                                                         TM_LINE(TMXTiledMap, getLayer),
                                                         TM_LINE(TMXTiledMap, getMapOrientation),
                                                         TM_LINE(TMXTiledMap, setMapOrientation),
                                                         TM_LINE(TMXTiledMap, create),
                                                         TM_LINE(TMXTiledMap, createWithXML),
                                                     });
}

// ---------------------------------------------------------------------------
// cc.TMXObjectGroup
// ---------------------------------------------------------------------------

TM_CONSTRUCTOR(TMXObjectGroup)
TM_BINDING(TMXObjectGroup, setPositionOffset, Member, F<&cc::TMXObjectGroup::setPositionOffset>)
TM_BINDING(TMXObjectGroup, getProperty, Member, F<&cc::TMXObjectGroup::getProperty>)
TM_BINDING(TMXObjectGroup, getPositionOffset, Member, F<&cc::TMXObjectGroup::getPositionOffset>)
TM_BINDING(TMXObjectGroup, getObject, Member, F<&cc::TMXObjectGroup::getObject>)
TM_BINDING(TMXObjectGroup, getObjects, Member, F<&cc::TMXObjectGroup::getObjects>)
TM_BINDING(TMXObjectGroup, setGroupName, Member, F<&cc::TMXObjectGroup::setGroupName>)
TM_BINDING(TMXObjectGroup, getProperties, Member, F<&cc::TMXObjectGroup::getProperties>)
TM_BINDING(TMXObjectGroup, getGroupName, Member, F<&cc::TMXObjectGroup::getGroupName>)
TM_BINDING(TMXObjectGroup, setProperties, Member, F<&cc::TMXObjectGroup::setProperties>)
TM_BINDING(TMXObjectGroup, setObjects, Member, F<&cc::TMXObjectGroup::setObjects>)

int lua_cc_TMXObjectGroup_register(lua_State* L) {
    // Registers TMXObjectGroup under cc.Ref with a constructor and paired getters and setters for
    // its group name, position offset, properties and object list. getObject and getProperty each
    // look up a single entry by the argument the engine method takes. Because setObjects and
    // setProperties are bound, a script can replace a group's contents wholesale, not only read
    // them.
    return binding::register_class<cc::TMXObjectGroup>(L, "TMXObjectGroup", "cc.Ref",
                                                        {
                                                            TM_NEW(TMXObjectGroup),
                                                            TM_LINE(TMXObjectGroup, setPositionOffset),
                                                            TM_LINE(TMXObjectGroup, getProperty),
                                                            TM_LINE(TMXObjectGroup, getPositionOffset),
                                                            TM_LINE(TMXObjectGroup, getObject),
                                                            TM_LINE(TMXObjectGroup, getObjects),
                                                            TM_LINE(TMXObjectGroup, setGroupName),
                                                            TM_LINE(TMXObjectGroup, getProperties),
                                                            TM_LINE(TMXObjectGroup, getGroupName),
                                                            TM_LINE(TMXObjectGroup, setProperties),
                                                            TM_LINE(TMXObjectGroup, setObjects),
                                                        });
}

// ---------------------------------------------------------------------------
// cc.TMXLayer
// ---------------------------------------------------------------------------

TM_CONSTRUCTOR(TMXLayer)
TM_BINDING(TMXLayer, getPositionAt, Member, F<&cc::TMXLayer::getPositionAt>)
TM_BINDING(TMXLayer, setLayerOrientation, Member, F<&cc::TMXLayer::setLayerOrientation>)
TM_BINDING(TMXLayer, releaseMap, Member, F<&cc::TMXLayer::releaseMap>)
TM_BINDING(TMXLayer, getLayerSize, Member, F<&cc::TMXLayer::getLayerSize>)
TM_BINDING(TMXLayer, setMapTileSize, Member, F<&cc::TMXLayer::setMapTileSize>)
TM_BINDING(TMXLayer, getLayerOrientation, Member, F<&cc::TMXLayer::getLayerOrientation>)
TM_BINDING(TMXLayer, setProperties, Member, F<&cc::TMXLayer::setProperties>)
TM_BINDING(TMXLayer, setLayerName, Member, F<&cc::TMXLayer::setLayerName>)
TM_BINDING(TMXLayer, removeTileAt, Member, F<&cc::TMXLayer::removeTileAt>)
TM_BINDING(TMXLayer, initWithTilesetInfo, Member, F<&cc::TMXLayer::initWithTilesetInfo>)
TM_BINDING(TMXLayer, setupTiles, Member, F<&cc::TMXLayer::setupTiles>)
TM_BINDING(TMXLayer, setTileGID, MemberOverloaded,
           F<sig<void(uint32_t, const cc::Vec2&, cc::TMXTileFlags)>(&cc::TMXLayer::setTileGID)>,
           F<sig<void(uint32_t, const cc::Vec2&)>(&cc::TMXLayer::setTileGID)>)
TM_BINDING(TMXLayer, getMapTileSize, Member, F<&cc::TMXLayer::getMapTileSize>)
TM_BINDING(TMXLayer, getProperty, Member, F<&cc::TMXLayer::getProperty>)
TM_BINDING(TMXLayer, setLayerSize, Member, F<&cc::TMXLayer::setLayerSize>)
TM_BINDING(TMXLayer, getLayerName, Member, F<&cc::TMXLayer::getLayerName>)
TM_BINDING(TMXLayer, setTileSet, Member, F<&cc::TMXLayer::setTileSet>)
TM_BINDING(TMXLayer, getTileSet, Member, F<&cc::TMXLayer::getTileSet>)
TM_BINDING(TMXLayer, getProperties, Member, F<&cc::TMXLayer::getProperties>)
TM_BINDING(TMXLayer, getTileAt, Member, F<&cc::TMXLayer::getTileAt>)
TM_BINDING(TMXLayer, create, Static, F<&cc::TMXLayer::create>)

int lua_cc_TMXLayer_register(lua_State* L) {
    // Registers TMXLayer with cc.SpriteBatchNode as its base, the only class in this file to name
    // that base. setTileGID is the only overloaded entry in the file: one candidate takes a
    // uint32_t GID, a Vec2 and TMXTileFlags, the other only the GID and Vec2. Besides tile access
    // by position, the table exposes initWithTilesetInfo and setupTiles, plus setters for the
    // layer's name, size, map tile size, orientation, tileset and properties.
    return binding::register_class<cc::TMXLayer>(L, "TMXLayer", "cc.SpriteBatchNode",
                                                  {
                                                      TM_NEW(TMXLayer),
                                                      TM_LINE(TMXLayer, getPositionAt),
                                                      TM_LINE(TMXLayer, setLayerOrientation),
                                                      TM_LINE(TMXLayer, releaseMap),
                                                      TM_LINE(TMXLayer, getLayerSize),
                                                      TM_LINE(TMXLayer, setMapTileSize),
                                                      TM_LINE(TMXLayer, getLayerOrientation),
                                                      TM_LINE(TMXLayer, setProperties),
                                                      TM_LINE(TMXLayer, setLayerName),
                                                      TM_LINE(TMXLayer, removeTileAt),
                                                      TM_LINE(TMXLayer, initWithTilesetInfo),
                                                      TM_LINE(TMXLayer, setupTiles),
                                                      TM_LINE(TMXLayer, setTileGID),
                                                      TM_LINE(TMXLayer, getMapTileSize),
                                                      TM_LINE(TMXLayer, getProperty),
                                                      TM_LINE(TMXLayer, setLayerSize),
                                                      TM_LINE(TMXLayer, getLayerName),
                                                      TM_LINE(TMXLayer, setTileSet),
                                                      TM_LINE(TMXLayer, getTileSet),
                                                      TM_LINE(TMXLayer, getProperties),
                                                      TM_LINE(TMXLayer, getTileAt),
                                                      TM_LINE(TMXLayer, create),
                                                  });
}

// ---------------------------------------------------------------------------
// cc.TMXLayerInfo
// ---------------------------------------------------------------------------

TM_CONSTRUCTOR(TMXLayerInfo)
TM_BINDING(TMXLayerInfo, setProperties, Member, F<&cc::TMXLayerInfo::setProperties>)
TM_BINDING(TMXLayerInfo, getProperties, Member, F<&cc::TMXLayerInfo::getProperties>)

int lua_cc_TMXLayerInfo_register(lua_State* L) {
    // Registers TMXLayerInfo under cc.Ref with a constructor and the property getter and setter;
    // no other field of the layer record is bound here.
    return binding::register_class<cc::TMXLayerInfo>(L, "TMXLayerInfo", "cc.Ref",
                                                      {
                                                          TM_NEW(TMXLayerInfo),
                                                          TM_LINE(TMXLayerInfo, setProperties),
                                                          TM_LINE(TMXLayerInfo, getProperties),
                                                      });
}

// ---------------------------------------------------------------------------
// cc.TMXMapInfo (no base class in Lua)
// ---------------------------------------------------------------------------

TM_CONSTRUCTOR(TMXMapInfo)
TM_BINDING(TMXMapInfo, setObjectGroups, Member, F<&cc::TMXMapInfo::setObjectGroups>)
TM_BINDING(TMXMapInfo, setTileSize, Member, F<&cc::TMXMapInfo::setTileSize>)
TM_BINDING(TMXMapInfo, initWithTMXFile, Member, F<&cc::TMXMapInfo::initWithTMXFile>)
TM_BINDING(TMXMapInfo, getOrientation, Member, F<&cc::TMXMapInfo::getOrientation>)
TM_BINDING(TMXMapInfo, isStoringCharacters, Member, F<&cc::TMXMapInfo::isStoringCharacters>)
TM_BINDING(TMXMapInfo, setLayers, Member, F<&cc::TMXMapInfo::setLayers>)
TM_BINDING(TMXMapInfo, parseXMLFile, Member, F<&cc::TMXMapInfo::parseXMLFile>)
TM_BINDING(TMXMapInfo, getParentElement, Member, F<&cc::TMXMapInfo::getParentElement>)
TM_BINDING(TMXMapInfo, setTMXFileName, Member, F<&cc::TMXMapInfo::setTMXFileName>)
TM_BINDING(TMXMapInfo, parseXMLString, Member, F<&cc::TMXMapInfo::parseXMLString>)
TM_BINDING(TMXMapInfo, getLayers, Member, F<&cc::TMXMapInfo::getLayers>)
TM_BINDING(TMXMapInfo, getTilesets, Member, F<&cc::TMXMapInfo::getTilesets>)
TM_BINDING(TMXMapInfo, getParentGID, Member, F<&cc::TMXMapInfo::getParentGID>)
TM_BINDING(TMXMapInfo, setParentElement, Member, F<&cc::TMXMapInfo::setParentElement>)
TM_BINDING(TMXMapInfo, initWithXML, Member, F<&cc::TMXMapInfo::initWithXML>)
TM_BINDING(TMXMapInfo, setParentGID, Member, F<&cc::TMXMapInfo::setParentGID>)
TM_BINDING(TMXMapInfo, getLayerAttribs, Member, F<&cc::TMXMapInfo::getLayerAttribs>)
TM_BINDING(TMXMapInfo, getTileSize, Member, F<&cc::TMXMapInfo::getTileSize>)
TM_BINDING(TMXMapInfo, getTileProperties, Member, F<&cc::TMXMapInfo::getTileProperties>)
TM_BINDING(TMXMapInfo, getObjectGroups, Member, F<&cc::TMXMapInfo::getObjectGroups>)
TM_BINDING(TMXMapInfo, getTMXFileName, Member, F<&cc::TMXMapInfo::getTMXFileName>)
TM_BINDING(TMXMapInfo, setCurrentString, Member, F<&cc::TMXMapInfo::setCurrentString>)
TM_BINDING(TMXMapInfo, setProperties, Member, F<&cc::TMXMapInfo::setProperties>)
TM_BINDING(TMXMapInfo, setOrientation, Member, F<&cc::TMXMapInfo::setOrientation>)
TM_BINDING(TMXMapInfo, setTileProperties, Member, F<&cc::TMXMapInfo::setTileProperties>)
TM_BINDING(TMXMapInfo, setMapSize, Member, F<&cc::TMXMapInfo::setMapSize>)
TM_BINDING(TMXMapInfo, setStoringCharacters, Member, F<&cc::TMXMapInfo::setStoringCharacters>)
TM_BINDING(TMXMapInfo, getMapSize, Member, F<&cc::TMXMapInfo::getMapSize>)
TM_BINDING(TMXMapInfo, setTilesets, Member, F<&cc::TMXMapInfo::setTilesets>)
TM_BINDING(TMXMapInfo, getProperties, Member, F<&cc::TMXMapInfo::getProperties>)
TM_BINDING(TMXMapInfo, getCurrentString, Member, F<&cc::TMXMapInfo::getCurrentString>)
TM_BINDING(TMXMapInfo, setLayerAttribs, Member, F<&cc::TMXMapInfo::setLayerAttribs>)
TM_BINDING(TMXMapInfo, create, Static, F<&cc::TMXMapInfo::create>)
TM_BINDING(TMXMapInfo, createWithXML, Static, F<&cc::TMXMapInfo::createWithXML>)

int lua_cc_TMXMapInfo_register(lua_State* L) {
    // Registers TMXMapInfo. Its base argument is empty, while every other register call in this
    // file names cc.Ref, cc.Node, cc.AtlasNode or cc.SpriteBatchNode. It has the largest table
    // here: besides the layers, tilesets, object groups, tile properties, map and tile sizes and
    // orientation, it binds the getters and setters for the parent element, parent GID, current
    // string, storing-characters flag, layer attributes and file name. The parse entry points
    // parseXMLFile and parseXMLString, the initializers initWithTMXFile and initWithXML, and the
    // static create and createWithXML are bound as well.
    return binding::register_class<cc::TMXMapInfo>(L, "TMXMapInfo", "",
                                                    {
                                                        TM_NEW(TMXMapInfo),
                                                        TM_LINE(TMXMapInfo, setObjectGroups),
                                                        TM_LINE(TMXMapInfo, setTileSize),
                                                        TM_LINE(TMXMapInfo, initWithTMXFile),
                                                        TM_LINE(TMXMapInfo, getOrientation),
                                                        TM_LINE(TMXMapInfo, isStoringCharacters),
                                                        TM_LINE(TMXMapInfo, setLayers),
                                                        TM_LINE(TMXMapInfo, parseXMLFile),
                                                        TM_LINE(TMXMapInfo, getParentElement),
                                                        TM_LINE(TMXMapInfo, setTMXFileName),
                                                        TM_LINE(TMXMapInfo, parseXMLString),
                                                        TM_LINE(TMXMapInfo, getLayers),
                                                        TM_LINE(TMXMapInfo, getTilesets),
                                                        TM_LINE(TMXMapInfo, getParentGID),
                                                        TM_LINE(TMXMapInfo, setParentElement),
                                                        TM_LINE(TMXMapInfo, initWithXML),
                                                        TM_LINE(TMXMapInfo, setParentGID),
                                                        TM_LINE(TMXMapInfo, getLayerAttribs),
                                                        TM_LINE(TMXMapInfo, getTileSize),
                                                        TM_LINE(TMXMapInfo, getTileProperties),
                                                        TM_LINE(TMXMapInfo, getObjectGroups),
                                                        TM_LINE(TMXMapInfo, getTMXFileName),
                                                        TM_LINE(TMXMapInfo, setCurrentString),
                                                        TM_LINE(TMXMapInfo, setProperties),
                                                        TM_LINE(TMXMapInfo, setOrientation),
                                                        TM_LINE(TMXMapInfo, setTileProperties),
                                                        TM_LINE(TMXMapInfo, setMapSize),
                                                        TM_LINE(TMXMapInfo, setStoringCharacters),
                                                        TM_LINE(TMXMapInfo, getMapSize),
                                                        TM_LINE(TMXMapInfo, setTilesets),
                                                        TM_LINE(TMXMapInfo, getProperties),
                                                        TM_LINE(TMXMapInfo, getCurrentString),
                                                        TM_LINE(TMXMapInfo, setLayerAttribs),
                                                        TM_LINE(TMXMapInfo, create),
                                                        TM_LINE(TMXMapInfo, createWithXML),
                                                    });
}

// ---------------------------------------------------------------------------
// cc.ParallaxNode
// ---------------------------------------------------------------------------

TM_BINDING(ParallaxNode, addChild, Member,
           F<sig<void(cc::Node*, int, const cc::Vec2&, const cc::Vec2&)>(&cc::ParallaxNode::addChild)>)
TM_BINDING(ParallaxNode, removeAllChildrenWithCleanup, Member, F<&cc::ParallaxNode::removeAllChildrenWithCleanup>)
TM_BINDING(ParallaxNode, create, Static, F<&cc::ParallaxNode::create>)

int lua_cc_ParallaxNode_register(lua_State* L) {
    // Registers ParallaxNode under cc.Node without a "new" entry, so instances come from the
    // static create. addChild is bound through a sig<> cast to the four-argument form (a Node, an
    // int and two Vec2 values), so this binding dispatches only to that overload.
    // removeAllChildrenWithCleanup is bound from cc::ParallaxNode itself.
    return binding::register_class<cc::ParallaxNode>(L, "ParallaxNode", "cc.Node",
                                                      {
                                                          TM_LINE(ParallaxNode, addChild),
                                                          TM_LINE(ParallaxNode, removeAllChildrenWithCleanup),
                                                          TM_LINE(ParallaxNode, create),
                                                      });
}
