// Module "cc": the class tables of the grids and the grid actions.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/Grid.h"
#include "actions/ActionGrid.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_GridBase_register(lua_State* L) {
    return binding::register_class<cc::GridBase>(L, "GridBase", "cc.Ref", {});
}
int lua_cc_GridAction_register(lua_State* L) {
    return binding::register_class<cc::GridAction>(L, "GridAction", "cc.ActionInterval", {});
}
int lua_cc_TiledGrid3DAction_register(lua_State* L) {
    return binding::register_class<cc::TiledGrid3DAction>(L, "TiledGrid3DAction", "cc.GridAction", {});
}
int lua_cc_FadeOutTRTiles_register(lua_State* L) {
    return binding::register_class<cc::FadeOutTRTiles>(L, "FadeOutTRTiles", "cc.TiledGrid3DAction", {});
}
int lua_cc_FadeOutUpTiles_register(lua_State* L) {
    return binding::register_class<cc::FadeOutUpTiles>(L, "FadeOutUpTiles", "cc.FadeOutTRTiles", {});
}
int lua_cc_FadeOutDownTiles_register(lua_State* L) {
    return binding::register_class<cc::FadeOutDownTiles>(L, "FadeOutDownTiles", "cc.FadeOutUpTiles", {});
}
int lua_cc_Grid3DAction_register(lua_State* L) {
    return binding::register_class<cc::Grid3DAction>(L, "Grid3DAction", "cc.GridAction", {});
}
int lua_cc_FlipX3D_register(lua_State* L) {
    return binding::register_class<cc::FlipX3D>(L, "FlipX3D", "cc.Grid3DAction", {});
}
int lua_cc_FlipY3D_register(lua_State* L) {
    return binding::register_class<cc::FlipY3D>(L, "FlipY3D", "cc.FlipX3D", {});
}
int lua_cc_Waves3D_register(lua_State* L) {
    return binding::register_class<cc::Waves3D>(L, "Waves3D", "cc.Grid3DAction", {});
}
int lua_cc_TiledGrid3D_register(lua_State* L) {
    return binding::register_class<cc::TiledGrid3D>(L, "TiledGrid3D", "cc.GridBase", {});
}
int lua_cc_NodeGrid_register(lua_State* L) {
    return binding::register_class<cc::NodeGrid>(L, "NodeGrid", "cc.Node", {});
}
int lua_cc_Twirl_register(lua_State* L) {
    return binding::register_class<cc::Twirl>(L, "Twirl", "cc.Grid3DAction", {});
}
int lua_cc_FadeOutBLTiles_register(lua_State* L) {
    return binding::register_class<cc::FadeOutBLTiles>(L, "FadeOutBLTiles", "cc.FadeOutTRTiles", {});
}
int lua_cc_TurnOffTiles_register(lua_State* L) {
    return binding::register_class<cc::TurnOffTiles>(L, "TurnOffTiles", "cc.TiledGrid3DAction", {});
}
int lua_cc_Ripple3D_register(lua_State* L) {
    return binding::register_class<cc::Ripple3D>(L, "Ripple3D", "cc.Grid3DAction", {});
}
int lua_cc_Lens3D_register(lua_State* L) {
    return binding::register_class<cc::Lens3D>(L, "Lens3D", "cc.Grid3DAction", {});
}
int lua_cc_ShakyTiles3D_register(lua_State* L) {
    return binding::register_class<cc::ShakyTiles3D>(L, "ShakyTiles3D", "cc.TiledGrid3DAction", {});
}
int lua_cc_PageTurn3D_register(lua_State* L) {
    return binding::register_class<cc::PageTurn3D>(L, "PageTurn3D", "cc.Grid3DAction", {});
}
int lua_cc_Grid3D_register(lua_State* L) {
    return binding::register_class<cc::Grid3D>(L, "Grid3D", "cc.GridBase", {});
}
int lua_cc_SplitRows_register(lua_State* L) {
    return binding::register_class<cc::SplitRows>(L, "SplitRows", "cc.TiledGrid3DAction", {});
}
int lua_cc_ShuffleTiles_register(lua_State* L) {
    return binding::register_class<cc::ShuffleTiles>(L, "ShuffleTiles", "cc.TiledGrid3DAction", {});
}
int lua_cc_Liquid_register(lua_State* L) {
    return binding::register_class<cc::Liquid>(L, "Liquid", "cc.Grid3DAction", {});
}
int lua_cc_Waves_register(lua_State* L) {
    return binding::register_class<cc::Waves>(L, "Waves", "cc.Grid3DAction", {});
}
int lua_cc_JumpTiles3D_register(lua_State* L) {
    return binding::register_class<cc::JumpTiles3D>(L, "JumpTiles3D", "cc.TiledGrid3DAction", {});
}
int lua_cc_SplitCols_register(lua_State* L) {
    return binding::register_class<cc::SplitCols>(L, "SplitCols", "cc.TiledGrid3DAction", {});
}
int lua_cc_Shaky3D_register(lua_State* L) {
    return binding::register_class<cc::Shaky3D>(L, "Shaky3D", "cc.Grid3DAction", {});
}
int lua_cc_WavesTiles3D_register(lua_State* L) {
    return binding::register_class<cc::WavesTiles3D>(L, "WavesTiles3D", "cc.TiledGrid3DAction", {});
}
int lua_cc_ShatteredTiles3D_register(lua_State* L) {
    return binding::register_class<cc::ShatteredTiles3D>(L, "ShatteredTiles3D", "cc.TiledGrid3DAction", {});
}
