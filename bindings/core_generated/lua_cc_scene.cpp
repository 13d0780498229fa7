// Module "cc": the bindings of the scene, the layer family and the special nodes.
#include "2d/Component.h"
#include "2d/Layer.h"
#include "2d/Scene.h"
#include "2d/SpecialNodes.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "events/Touch.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_Scene_register(lua_State* L) { return binding::register_class<cc::Scene>(L, "Scene", "cc.Node", {}); }
int lua_cc_Layer_register(lua_State* L) { return binding::register_class<cc::Layer>(L, "Layer", "cc.Node", {}); }
int lua_cc_LayerColor_register(lua_State* L) {
    return binding::register_class<cc::LayerColor>(L, "LayerColor", "cc.Layer", {});
}
int lua_cc_LayerGradient_register(lua_State* L) {
    return binding::register_class<cc::LayerGradient>(L, "LayerGradient", "cc.LayerColor", {});
}
int lua_cc_LayerMultiplex_register(lua_State* L) {
    return binding::register_class<cc::LayerMultiplex>(L, "LayerMultiplex", "cc.Layer", {});
}
int lua_cc_ProtectedNode_register(lua_State* L) {
    return binding::register_class<cc::ProtectedNode>(L, "ProtectedNode", "cc.Node", {});
}
int lua_cc_ClippingNode_register(lua_State* L) {
    return binding::register_class<cc::ClippingNode>(L, "ClippingNode", "cc.Node", {});
}
int lua_cc_ClippingRectangleNode_register(lua_State* L) {
    return binding::register_class<cc::ClippingRectangleNode>(L, "ClippingRectangleNode", "cc.Node", {});
}
int lua_cc_DrawNode_register(lua_State* L) {
    return binding::register_class<cc::DrawNode>(L, "DrawNode", "cc.Node", {});
}
int lua_cc_MotionStreak_register(lua_State* L) {
    return binding::register_class<cc::MotionStreak>(L, "MotionStreak", "cc.Node", {});
}
int lua_cc_ProgressTimer_register(lua_State* L) {
    return binding::register_class<cc::ProgressTimer>(L, "ProgressTimer", "cc.Node", {});
}
int lua_cc_Component_register(lua_State* L) {
    return binding::register_class<cc::Component>(L, "Component", "cc.Ref", {});
}
int lua_cc_Touch_register(lua_State* L) { return binding::register_class<cc::Touch>(L, "Touch", "cc.Ref", {}); }
