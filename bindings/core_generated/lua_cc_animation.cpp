// Module "cc": the class tables of the frame animations and their cache.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/Animation.h"
#include "actions/ActionIntervals.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_AnimationCache_register(lua_State* L) {
    return binding::register_class<cc::AnimationCache>(L, "AnimationCache", "cc.Ref", {});
}
int lua_cc_AnimationFrame_register(lua_State* L) {
    return binding::register_class<cc::AnimationFrame>(L, "AnimationFrame", "cc.Ref", {});
}
int lua_cc_Animate_register(lua_State* L) {
    return binding::register_class<cc::Animate>(L, "Animate", "cc.ActionInterval", {});
}
int lua_cc_Animation_register(lua_State* L) {
    return binding::register_class<cc::Animation>(L, "Animation", "cc.Ref", {});
}
