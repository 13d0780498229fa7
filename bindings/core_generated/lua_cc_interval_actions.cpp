// Module "cc": the class tables of the interval and instant actions.
// Each class is registered with its base; the methods join as they are bound.
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_Hide_register(lua_State* L) {
    return binding::register_class<cc::Hide>(L, "Hide", "cc.ActionInstant", {});
}
int lua_cc_ProgressFromTo_register(lua_State* L) {
    return binding::register_class<cc::ProgressFromTo>(L, "ProgressFromTo", "cc.ActionInterval", {});
}
int lua_cc_MoveBy_register(lua_State* L) {
    return binding::register_class<cc::MoveBy>(L, "MoveBy", "cc.ActionInterval", {});
}
int lua_cc_MoveTo_register(lua_State* L) {
    return binding::register_class<cc::MoveTo>(L, "MoveTo", "cc.MoveBy", {});
}
int lua_cc_JumpBy_register(lua_State* L) {
    return binding::register_class<cc::JumpBy>(L, "JumpBy", "cc.ActionInterval", {});
}
int lua_cc_StopGrid_register(lua_State* L) {
    return binding::register_class<cc::StopGrid>(L, "StopGrid", "cc.ActionInstant", {});
}
int lua_cc_SkewTo_register(lua_State* L) {
    return binding::register_class<cc::SkewTo>(L, "SkewTo", "cc.ActionInterval", {});
}
int lua_cc_SkewBy_register(lua_State* L) {
    return binding::register_class<cc::SkewBy>(L, "SkewBy", "cc.SkewTo", {});
}
int lua_cc_FadeTo_register(lua_State* L) {
    return binding::register_class<cc::FadeTo>(L, "FadeTo", "cc.ActionInterval", {});
}
int lua_cc_FadeIn_register(lua_State* L) {
    return binding::register_class<cc::FadeIn>(L, "FadeIn", "cc.FadeTo", {});
}
int lua_cc_Show_register(lua_State* L) {
    return binding::register_class<cc::Show>(L, "Show", "cc.ActionInstant", {});
}
int lua_cc_FadeOut_register(lua_State* L) {
    return binding::register_class<cc::FadeOut>(L, "FadeOut", "cc.FadeTo", {});
}
int lua_cc_FlipX_register(lua_State* L) {
    return binding::register_class<cc::FlipX>(L, "FlipX", "cc.ActionInstant", {});
}
int lua_cc_FlipY_register(lua_State* L) {
    return binding::register_class<cc::FlipY>(L, "FlipY", "cc.ActionInstant", {});
}
int lua_cc_Place_register(lua_State* L) {
    return binding::register_class<cc::Place>(L, "Place", "cc.ActionInstant", {});
}
int lua_cc_TintBy_register(lua_State* L) {
    return binding::register_class<cc::TintBy>(L, "TintBy", "cc.ActionInterval", {});
}
int lua_cc_Blink_register(lua_State* L) {
    return binding::register_class<cc::Blink>(L, "Blink", "cc.ActionInterval", {});
}
int lua_cc_JumpTo_register(lua_State* L) {
    return binding::register_class<cc::JumpTo>(L, "JumpTo", "cc.JumpBy", {});
}
int lua_cc_ToggleVisibility_register(lua_State* L) {
    return binding::register_class<cc::ToggleVisibility>(L, "ToggleVisibility", "cc.ActionInstant", {});
}
int lua_cc_CardinalSplineTo_register(lua_State* L) {
    return binding::register_class<cc::CardinalSplineTo>(L, "CardinalSplineTo", "cc.ActionInterval", {});
}
int lua_cc_CardinalSplineBy_register(lua_State* L) {
    return binding::register_class<cc::CardinalSplineBy>(L, "CardinalSplineBy", "cc.CardinalSplineTo", {});
}
int lua_cc_TintTo_register(lua_State* L) {
    return binding::register_class<cc::TintTo>(L, "TintTo", "cc.ActionInterval", {});
}
int lua_cc_CatmullRomTo_register(lua_State* L) {
    return binding::register_class<cc::CatmullRomTo>(L, "CatmullRomTo", "cc.CardinalSplineTo", {});
}
int lua_cc_RotateTo_register(lua_State* L) {
    return binding::register_class<cc::RotateTo>(L, "RotateTo", "cc.ActionInterval", {});
}
int lua_cc_BezierBy_register(lua_State* L) {
    return binding::register_class<cc::BezierBy>(L, "BezierBy", "cc.ActionInterval", {});
}
int lua_cc_BezierTo_register(lua_State* L) {
    return binding::register_class<cc::BezierTo>(L, "BezierTo", "cc.BezierBy", {});
}
int lua_cc_ScaleTo_register(lua_State* L) {
    return binding::register_class<cc::ScaleTo>(L, "ScaleTo", "cc.ActionInterval", {});
}
int lua_cc_ScaleBy_register(lua_State* L) {
    return binding::register_class<cc::ScaleBy>(L, "ScaleBy", "cc.ScaleTo", {});
}
int lua_cc_ReuseGrid_register(lua_State* L) {
    return binding::register_class<cc::ReuseGrid>(L, "ReuseGrid", "cc.ActionInstant", {});
}
int lua_cc_RemoveSelf_register(lua_State* L) {
    return binding::register_class<cc::RemoveSelf>(L, "RemoveSelf", "cc.ActionInstant", {});
}
int lua_cc_CustomRotateBy_register(lua_State* L) {
    return binding::register_class<cc::CustomRotateBy>(L, "CustomRotateBy", "cc.ActionInterval", {});
}
int lua_cc_RotateBy_register(lua_State* L) {
    return binding::register_class<cc::RotateBy>(L, "RotateBy", "cc.ActionInterval", {});
}
int lua_cc_ProgressTo_register(lua_State* L) {
    return binding::register_class<cc::ProgressTo>(L, "ProgressTo", "cc.ActionInterval", {});
}
int lua_cc_CatmullRomBy_register(lua_State* L) {
    return binding::register_class<cc::CatmullRomBy>(L, "CatmullRomBy", "cc.CardinalSplineBy", {});
}
