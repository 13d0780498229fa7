// Module "ccexp": the bindings of ccexp.TMXTiledMap and ccexp.TMXLayer, and
// the hand-written getTileGIDAt of ccexp.TMXLayer.
#include "tilemap/ExperimentalTMX.h"

#include "binding_templates/Manual.h"

#include "bindings/experimental/lua_cc_experimental_module.h"

namespace {
namespace ex = cc::experimental;
}  // namespace

// ---------------------------------------------------------------- ccexp.TMXTiledMap

BIND(TMXTiledMap, setObjectGroups, Member, F<&ex::TMXTiledMap::setObjectGroups>)
BIND(TMXTiledMap, getProperty, Member, F<&ex::TMXTiledMap::getProperty>)
BIND(TMXTiledMap, setMapSize, Member, F<&ex::TMXTiledMap::setMapSize>)
BIND(TMXTiledMap, getObjectGroup, Member, F<&ex::TMXTiledMap::getObjectGroup>)
BIND(TMXTiledMap, getObjectGroups, Member, F<&ex::TMXTiledMap::getObjectGroups>)
BIND(TMXTiledMap, getTileSize, Member, F<&ex::TMXTiledMap::getTileSize>)
BIND(TMXTiledMap, getMapSize, Member, F<&ex::TMXTiledMap::getMapSize>)
BIND(TMXTiledMap, getProperties, Member, F<&ex::TMXTiledMap::getProperties>)
BIND(TMXTiledMap, getPropertiesForGID, Member, F<&ex::TMXTiledMap::getPropertiesForGID>)
BIND(TMXTiledMap, setTileSize, Member, F<&ex::TMXTiledMap::setTileSize>)
BIND(TMXTiledMap, setProperties, Member, F<&ex::TMXTiledMap::setProperties>)
BIND(TMXTiledMap, getLayer, Member, F<&ex::TMXTiledMap::getLayer>)
BIND(TMXTiledMap, getMapOrientation, Member, F<&ex::TMXTiledMap::getMapOrientation>)
BIND(TMXTiledMap, setMapOrientation, Member, F<&ex::TMXTiledMap::setMapOrientation>)
BIND(TMXTiledMap, create, Static, F<&ex::TMXTiledMap::create>)
BIND(TMXTiledMap, createWithXML, Static, F<&ex::TMXTiledMap::createWithXML>)

// ---------------------------------------------------------------- ccexp.TMXLayer

// "new" (symbol lua_cc_experimental_TMXLayer_new): an uninitialised layer.
BIND_AS(TMXLayer, new, "new", Constructor, New<>)
BIND(TMXLayer, getPositionAt, Member, F<&ex::TMXLayer::getPositionAt>)
BIND(TMXLayer, setLayerOrientation, Member, F<&ex::TMXLayer::setLayerOrientation>)
BIND(TMXLayer, getLayerSize, Member, F<&ex::TMXLayer::getLayerSize>)
BIND(TMXLayer, setMapTileSize, Member, F<&ex::TMXLayer::setMapTileSize>)
BIND(TMXLayer, getLayerOrientation, Member, F<&ex::TMXLayer::getLayerOrientation>)
BIND(TMXLayer, setProperties, Member, F<&ex::TMXLayer::setProperties>)
BIND(TMXLayer, setLayerName, Member, F<&ex::TMXLayer::setLayerName>)
BIND(TMXLayer, removeTileAt, Member, F<&ex::TMXLayer::removeTileAt>)
BIND(TMXLayer, getProperties, Member, F<&ex::TMXLayer::getProperties>)
BIND(TMXLayer, setupTiles, Member, F<&ex::TMXLayer::setupTiles>)
BIND(TMXLayer, setupTileSprite, Member, F<&ex::TMXLayer::setupTileSprite>)
// Three arguments take the flags; a failed read in either form raises the count message.
BIND(TMXLayer, setTileGID, MemberOverloaded,
     F<sig<void(uint32_t, const cc::Vec2&, cc::TMXTileFlags)>(&ex::TMXLayer::setTileGID)>,
     F<sig<void(uint32_t, const cc::Vec2&)>(&ex::TMXLayer::setTileGID)>)
BIND(TMXLayer, getMapTileSize, Member, F<&ex::TMXLayer::getMapTileSize>)
BIND(TMXLayer, getProperty, Member, F<&ex::TMXLayer::getProperty>)
BIND(TMXLayer, setLayerSize, Member, F<&ex::TMXLayer::setLayerSize>)
BIND(TMXLayer, getLayerName, Member, F<&ex::TMXLayer::getLayerName>)
BIND(TMXLayer, setTileSet, Member, F<&ex::TMXLayer::setTileSet>)
BIND(TMXLayer, getTileSet, Member, F<&ex::TMXLayer::getTileSet>)
BIND(TMXLayer, getTileAt, Member, F<&ex::TMXLayer::getTileAt>)
BIND(TMXLayer, create, Static, F<&ex::TMXLayer::create>)

// (coordinate [, flags]): the gid and the flags. With the coordinate alone
// the gid comes as a signed 32-bit number and the flags as 0; with an initial
// flags value the gid comes unsigned and the flags as the engine left them.
// A value that does not read gives no result.
BIND_EXTEND(TMXLayer, getTileGIDAt) {
    const char* name = "ccexp.TMXLayer:getTileGIDAt";
    auto* layer = binding::self_as<ex::TMXLayer>(L, "ccexp.TMXLayer", name);
    int argc = binding::arg_count(L);
    if (argc == 1) {
        cc::Vec2 coordinate;
        if (!luaconv_read_vec2(L, 2, &coordinate, name)) return 0;
        uint32_t gid = layer->getTileGIDAt(coordinate);
        lua_pushinteger(L, static_cast<int32_t>(gid));
        lua_pushinteger(L, 0);
        return 2;
    }
    if (argc == 2) {
        cc::Vec2 coordinate;
        int initial = 0;
        if (!luaconv_read_vec2(L, 2, &coordinate, name) || !luaconv_read_int32(L, 3, &initial, name)) return 0;
        auto flags = static_cast<cc::TMXTileFlags>(initial);
        uint32_t gid = layer->getTileGIDAt(coordinate, &flags);
        lua_pushnumber(L, lua_Number(gid));
        lua_pushnumber(L, lua_Number(static_cast<uint32_t>(flags)));
        return 2;
    }
    binding::raise_count(L, {binding::messages::kMemberCount, "ccexp.TMXLayer", "getTileGIDAt"}, argc, 1);
}
