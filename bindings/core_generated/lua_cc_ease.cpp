// Module "cc": the class tables of the ease actions.
// Each class is registered with its base; the methods join as they are bound.
#include "actions/ActionEase.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_ActionEase_register(lua_State* L) {
    return binding::register_class<cc::ActionEase>(L, "ActionEase", "cc.ActionInterval", {});
}
int lua_cc_EaseElastic_register(lua_State* L) {
    return binding::register_class<cc::EaseElastic>(L, "EaseElastic", "cc.ActionEase", {});
}
int lua_cc_EaseElasticOut_register(lua_State* L) {
    return binding::register_class<cc::EaseElasticOut>(L, "EaseElasticOut", "cc.EaseElastic", {});
}
int lua_cc_EaseQuadraticActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuadraticActionInOut>(L, "EaseQuadraticActionInOut", "cc.ActionEase", {});
}
int lua_cc_EaseBackOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBackOut>(L, "EaseBackOut", "cc.ActionEase", {});
}
int lua_cc_EaseQuadraticActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuadraticActionOut>(L, "EaseQuadraticActionOut", "cc.ActionEase", {});
}
int lua_cc_EaseSineInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseSineInOut>(L, "EaseSineInOut", "cc.ActionEase", {});
}
int lua_cc_EaseElasticInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseElasticInOut>(L, "EaseElasticInOut", "cc.EaseElastic", {});
}
int lua_cc_EaseBounce_register(lua_State* L) {
    return binding::register_class<cc::EaseBounce>(L, "EaseBounce", "cc.ActionEase", {});
}
int lua_cc_EaseBezierAction_register(lua_State* L) {
    return binding::register_class<cc::EaseBezierAction>(L, "EaseBezierAction", "cc.ActionEase", {});
}
int lua_cc_EaseRateAction_register(lua_State* L) {
    return binding::register_class<cc::EaseRateAction>(L, "EaseRateAction", "cc.ActionEase", {});
}
int lua_cc_EaseIn_register(lua_State* L) {
    return binding::register_class<cc::EaseIn>(L, "EaseIn", "cc.EaseRateAction", {});
}
int lua_cc_EaseExponentialInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseExponentialInOut>(L, "EaseExponentialInOut", "cc.ActionEase", {});
}
int lua_cc_EaseBackInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBackInOut>(L, "EaseBackInOut", "cc.ActionEase", {});
}
int lua_cc_EaseExponentialOut_register(lua_State* L) {
    return binding::register_class<cc::EaseExponentialOut>(L, "EaseExponentialOut", "cc.ActionEase", {});
}
int lua_cc_EaseElasticIn_register(lua_State* L) {
    return binding::register_class<cc::EaseElasticIn>(L, "EaseElasticIn", "cc.EaseElastic", {});
}
int lua_cc_EaseCircleActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCircleActionInOut>(L, "EaseCircleActionInOut", "cc.ActionEase", {});
}
int lua_cc_EaseQuarticActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuarticActionOut>(L, "EaseQuarticActionOut", "cc.ActionEase", {});
}
int lua_cc_EaseCubicActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseCubicActionIn>(L, "EaseCubicActionIn", "cc.ActionEase", {});
}
int lua_cc_EaseBounceOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBounceOut>(L, "EaseBounceOut", "cc.EaseBounce", {});
}
int lua_cc_EaseCircleActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseCircleActionIn>(L, "EaseCircleActionIn", "cc.ActionEase", {});
}
int lua_cc_EaseSineIn_register(lua_State* L) {
    return binding::register_class<cc::EaseSineIn>(L, "EaseSineIn", "cc.ActionEase", {});
}
int lua_cc_EaseBounceIn_register(lua_State* L) {
    return binding::register_class<cc::EaseBounceIn>(L, "EaseBounceIn", "cc.EaseBounce", {});
}
int lua_cc_EaseQuinticActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseQuinticActionIn>(L, "EaseQuinticActionIn", "cc.ActionEase", {});
}
int lua_cc_EaseQuinticActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuinticActionInOut>(L, "EaseQuinticActionInOut", "cc.ActionEase", {});
}
int lua_cc_EaseQuarticActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuarticActionInOut>(L, "EaseQuarticActionInOut", "cc.ActionEase", {});
}
int lua_cc_EaseCircleActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCircleActionOut>(L, "EaseCircleActionOut", "cc.ActionEase", {});
}
int lua_cc_EaseCubicActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCubicActionInOut>(L, "EaseCubicActionInOut", "cc.ActionEase", {});
}
int lua_cc_EaseBackIn_register(lua_State* L) {
    return binding::register_class<cc::EaseBackIn>(L, "EaseBackIn", "cc.ActionEase", {});
}
int lua_cc_EaseQuarticActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseQuarticActionIn>(L, "EaseQuarticActionIn", "cc.ActionEase", {});
}
int lua_cc_EaseInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseInOut>(L, "EaseInOut", "cc.EaseRateAction", {});
}
int lua_cc_EaseExponentialIn_register(lua_State* L) {
    return binding::register_class<cc::EaseExponentialIn>(L, "EaseExponentialIn", "cc.ActionEase", {});
}
int lua_cc_EaseQuinticActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuinticActionOut>(L, "EaseQuinticActionOut", "cc.ActionEase", {});
}
int lua_cc_EaseCubicActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCubicActionOut>(L, "EaseCubicActionOut", "cc.ActionEase", {});
}
int lua_cc_EaseOut_register(lua_State* L) {
    return binding::register_class<cc::EaseOut>(L, "EaseOut", "cc.EaseRateAction", {});
}
int lua_cc_EaseSineOut_register(lua_State* L) {
    return binding::register_class<cc::EaseSineOut>(L, "EaseSineOut", "cc.ActionEase", {});
}
int lua_cc_EaseBounceInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBounceInOut>(L, "EaseBounceInOut", "cc.EaseBounce", {});
}
int lua_cc_EaseQuadraticActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseQuadraticActionIn>(L, "EaseQuadraticActionIn", "cc.ActionEase", {});
}
