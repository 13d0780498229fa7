// Module "cc": the class tables of the scene transitions.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/Transition.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_TransitionScene_register(lua_State* L) {
    return binding::register_class<cc::TransitionScene>(L, "TransitionScene", "cc.Scene", {});
}
int lua_cc_TransitionEaseScene_register(lua_State* L) {
    return binding::register_class<cc::TransitionEaseScene>(L, "TransitionEaseScene", "", {});
}
int lua_cc_TransitionMoveInL_register(lua_State* L) {
    return binding::register_class<cc::TransitionMoveInL>(L, "TransitionMoveInL", "cc.TransitionScene", {});
}
int lua_cc_TransitionMoveInB_register(lua_State* L) {
    return binding::register_class<cc::TransitionMoveInB>(L, "TransitionMoveInB", "cc.TransitionMoveInL", {});
}
int lua_cc_TransitionMoveInT_register(lua_State* L) {
    return binding::register_class<cc::TransitionMoveInT>(L, "TransitionMoveInT", "cc.TransitionMoveInL", {});
}
int lua_cc_TransitionMoveInR_register(lua_State* L) {
    return binding::register_class<cc::TransitionMoveInR>(L, "TransitionMoveInR", "cc.TransitionMoveInL", {});
}
int lua_cc_TransitionRotoZoom_register(lua_State* L) {
    return binding::register_class<cc::TransitionRotoZoom>(L, "TransitionRotoZoom", "cc.TransitionScene", {});
}
int lua_cc_TransitionSceneOriented_register(lua_State* L) {
    return binding::register_class<cc::TransitionSceneOriented>(L, "TransitionSceneOriented", "cc.TransitionScene", {});
}
int lua_cc_TransitionFlipX_register(lua_State* L) {
    return binding::register_class<cc::TransitionFlipX>(L, "TransitionFlipX", "cc.TransitionSceneOriented", {});
}
int lua_cc_TransitionProgress_register(lua_State* L) {
    return binding::register_class<cc::TransitionProgress>(L, "TransitionProgress", "cc.TransitionScene", {});
}
int lua_cc_TransitionProgressVertical_register(lua_State* L) {
    return binding::register_class<cc::TransitionProgressVertical>(L, "TransitionProgressVertical", "cc.TransitionProgress", {});
}
int lua_cc_TransitionFlipAngular_register(lua_State* L) {
    return binding::register_class<cc::TransitionFlipAngular>(L, "TransitionFlipAngular", "cc.TransitionSceneOriented", {});
}
int lua_cc_TransitionZoomFlipAngular_register(lua_State* L) {
    return binding::register_class<cc::TransitionZoomFlipAngular>(L, "TransitionZoomFlipAngular", "cc.TransitionSceneOriented", {});
}
int lua_cc_TransitionFadeTR_register(lua_State* L) {
    return binding::register_class<cc::TransitionFadeTR>(L, "TransitionFadeTR", "cc.TransitionScene", {});
}
int lua_cc_TransitionFadeDown_register(lua_State* L) {
    return binding::register_class<cc::TransitionFadeDown>(L, "TransitionFadeDown", "cc.TransitionFadeTR", {});
}
int lua_cc_TransitionProgressHorizontal_register(lua_State* L) {
    return binding::register_class<cc::TransitionProgressHorizontal>(L, "TransitionProgressHorizontal", "cc.TransitionProgress", {});
}
int lua_cc_TransitionSplitCols_register(lua_State* L) {
    return binding::register_class<cc::TransitionSplitCols>(L, "TransitionSplitCols", "cc.TransitionScene", {});
}
int lua_cc_TransitionShrinkGrow_register(lua_State* L) {
    return binding::register_class<cc::TransitionShrinkGrow>(L, "TransitionShrinkGrow", "cc.TransitionScene", {});
}
int lua_cc_TransitionJumpZoom_register(lua_State* L) {
    return binding::register_class<cc::TransitionJumpZoom>(L, "TransitionJumpZoom", "cc.TransitionScene", {});
}
int lua_cc_TransitionFlipY_register(lua_State* L) {
    return binding::register_class<cc::TransitionFlipY>(L, "TransitionFlipY", "cc.TransitionSceneOriented", {});
}
int lua_cc_TransitionFadeBL_register(lua_State* L) {
    return binding::register_class<cc::TransitionFadeBL>(L, "TransitionFadeBL", "cc.TransitionFadeTR", {});
}
int lua_cc_TransitionTurnOffTiles_register(lua_State* L) {
    return binding::register_class<cc::TransitionTurnOffTiles>(L, "TransitionTurnOffTiles", "cc.TransitionScene", {});
}
int lua_cc_TransitionSplitRows_register(lua_State* L) {
    return binding::register_class<cc::TransitionSplitRows>(L, "TransitionSplitRows", "cc.TransitionSplitCols", {});
}
int lua_cc_TransitionProgressRadialCCW_register(lua_State* L) {
    return binding::register_class<cc::TransitionProgressRadialCCW>(L, "TransitionProgressRadialCCW", "cc.TransitionProgress", {});
}
int lua_cc_TransitionPageTurn_register(lua_State* L) {
    return binding::register_class<cc::TransitionPageTurn>(L, "TransitionPageTurn", "cc.TransitionScene", {});
}
int lua_cc_TransitionZoomFlipX_register(lua_State* L) {
    return binding::register_class<cc::TransitionZoomFlipX>(L, "TransitionZoomFlipX", "cc.TransitionSceneOriented", {});
}
int lua_cc_TransitionCrossFade_register(lua_State* L) {
    return binding::register_class<cc::TransitionCrossFade>(L, "TransitionCrossFade", "cc.TransitionScene", {});
}
int lua_cc_TransitionSlideInL_register(lua_State* L) {
    return binding::register_class<cc::TransitionSlideInL>(L, "TransitionSlideInL", "cc.TransitionScene", {});
}
int lua_cc_TransitionSlideInT_register(lua_State* L) {
    return binding::register_class<cc::TransitionSlideInT>(L, "TransitionSlideInT", "cc.TransitionSlideInL", {});
}
int lua_cc_TransitionProgressInOut_register(lua_State* L) {
    return binding::register_class<cc::TransitionProgressInOut>(L, "TransitionProgressInOut", "cc.TransitionProgress", {});
}
int lua_cc_TransitionZoomFlipY_register(lua_State* L) {
    return binding::register_class<cc::TransitionZoomFlipY>(L, "TransitionZoomFlipY", "cc.TransitionSceneOriented", {});
}
int lua_cc_TransitionFade_register(lua_State* L) {
    return binding::register_class<cc::TransitionFade>(L, "TransitionFade", "cc.TransitionScene", {});
}
int lua_cc_TransitionFadeUp_register(lua_State* L) {
    return binding::register_class<cc::TransitionFadeUp>(L, "TransitionFadeUp", "cc.TransitionFadeTR", {});
}
int lua_cc_TransitionProgressOutIn_register(lua_State* L) {
    return binding::register_class<cc::TransitionProgressOutIn>(L, "TransitionProgressOutIn", "cc.TransitionProgress", {});
}
int lua_cc_TransitionProgressRadialCW_register(lua_State* L) {
    return binding::register_class<cc::TransitionProgressRadialCW>(L, "TransitionProgressRadialCW", "cc.TransitionProgress", {});
}
int lua_cc_TransitionSlideInR_register(lua_State* L) {
    return binding::register_class<cc::TransitionSlideInR>(L, "TransitionSlideInR", "cc.TransitionSlideInL", {});
}
int lua_cc_TransitionSlideInB_register(lua_State* L) {
    return binding::register_class<cc::TransitionSlideInB>(L, "TransitionSlideInB", "cc.TransitionSlideInL", {});
}
