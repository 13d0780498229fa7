// Module "cc": the class tables of the camera and the lights.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/Camera.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_BaseLight_register(lua_State* L) {
    return binding::register_class<cc::BaseLight>(L, "BaseLight", "cc.Node", {});
}
int lua_cc_SpotLight_register(lua_State* L) {
    return binding::register_class<cc::SpotLight>(L, "SpotLight", "cc.BaseLight", {});
}
int lua_cc_DirectionLight_register(lua_State* L) {
    return binding::register_class<cc::DirectionLight>(L, "DirectionLight", "cc.BaseLight", {});
}
int lua_cc_Camera_register(lua_State* L) {
    return binding::register_class<cc::Camera>(L, "Camera", "cc.Node", {});
}
int lua_cc_PointLight_register(lua_State* L) {
    return binding::register_class<cc::PointLight>(L, "PointLight", "cc.BaseLight", {});
}
int lua_cc_AmbientLight_register(lua_State* L) {
    return binding::register_class<cc::AmbientLight>(L, "AmbientLight", "cc.BaseLight", {});
}
