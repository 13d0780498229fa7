// Module "cc": the class tables of the tile maps.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/AtlasNode.h"
#include "2d/SpecialNodes.h"
#include "2d/TMX.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_TileMapAtlas_register(lua_State* L) {
    return binding::register_class<cc::TileMapAtlas>(L, "TileMapAtlas", "cc.AtlasNode", {});
}
int lua_cc_TMXTilesetInfo_register(lua_State* L) {
    return binding::register_class<cc::TMXTilesetInfo>(L, "TMXTilesetInfo", "cc.Ref", {});
}
int lua_cc_TMXTiledMap_register(lua_State* L) {
    return binding::register_class<cc::TMXTiledMap>(L, "TMXTiledMap", "cc.Node", {});
}
int lua_cc_TMXObjectGroup_register(lua_State* L) {
    return binding::register_class<cc::TMXObjectGroup>(L, "TMXObjectGroup", "cc.Ref", {});
}
int lua_cc_TMXLayer_register(lua_State* L) {
    return binding::register_class<cc::TMXLayer>(L, "TMXLayer", "cc.SpriteBatchNode", {});
}
int lua_cc_TMXLayerInfo_register(lua_State* L) {
    return binding::register_class<cc::TMXLayerInfo>(L, "TMXLayerInfo", "cc.Ref", {});
}
int lua_cc_TMXMapInfo_register(lua_State* L) {
    return binding::register_class<cc::TMXMapInfo>(L, "TMXMapInfo", "", {});
}
int lua_cc_ParallaxNode_register(lua_State* L) {
    return binding::register_class<cc::ParallaxNode>(L, "ParallaxNode", "cc.Node", {});
}
