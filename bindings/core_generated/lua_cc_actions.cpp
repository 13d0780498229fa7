// Module "cc": the class tables of the action bases, the action manager and the composed actions.
// Each class is registered with its base; the methods join as they are bound.
#include "actions/Action.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_Action_register(lua_State* L) {
    return binding::register_class<cc::Action>(L, "Action", "cc.Ref", {});
}
int lua_cc_FiniteTimeAction_register(lua_State* L) {
    return binding::register_class<cc::FiniteTimeAction>(L, "FiniteTimeAction", "cc.Action", {});
}
int lua_cc_ActionInstant_register(lua_State* L) {
    return binding::register_class<cc::ActionInstant>(L, "ActionInstant", "cc.FiniteTimeAction", {});
}
int lua_cc_ActionInterval_register(lua_State* L) {
    return binding::register_class<cc::ActionInterval>(L, "ActionInterval", "cc.FiniteTimeAction", {});
}
int lua_cc_ActionCamera_register(lua_State* L) {
    return binding::register_class<cc::ActionCamera>(L, "ActionCamera", "cc.ActionInterval", {});
}
int lua_cc_CallFunc_register(lua_State* L) {
    return binding::register_class<cc::CallFunc>(L, "CallFunc", "cc.ActionInstant", {});
}
int lua_cc_DelayTime_register(lua_State* L) {
    return binding::register_class<cc::DelayTime>(L, "DelayTime", "cc.ActionInterval", {});
}
int lua_cc_ActionTween_register(lua_State* L) {
    return binding::register_class<cc::ActionTween>(L, "ActionTween", "cc.ActionInterval", {});
}
int lua_cc_RepeatForever_register(lua_State* L) {
    return binding::register_class<cc::RepeatForever>(L, "RepeatForever", "cc.ActionInterval", {});
}
int lua_cc_Repeat_register(lua_State* L) {
    return binding::register_class<cc::Repeat>(L, "Repeat", "cc.ActionInterval", {});
}
int lua_cc_TargetedAction_register(lua_State* L) {
    return binding::register_class<cc::TargetedAction>(L, "TargetedAction", "cc.ActionInterval", {});
}
int lua_cc_ActionManager_register(lua_State* L) {
    return binding::register_class<cc::ActionManager>(L, "ActionManager", "cc.Ref", {});
}
int lua_cc_Spawn_register(lua_State* L) {
    return binding::register_class<cc::Spawn>(L, "Spawn", "cc.ActionInterval", {});
}
int lua_cc_Follow_register(lua_State* L) {
    return binding::register_class<cc::Follow>(L, "Follow", "cc.Action", {});
}
int lua_cc_OrbitCamera_register(lua_State* L) {
    return binding::register_class<cc::OrbitCamera>(L, "OrbitCamera", "cc.ActionCamera", {});
}
int lua_cc_Sequence_register(lua_State* L) {
    return binding::register_class<cc::Sequence>(L, "Sequence", "cc.ActionInterval", {});
}
int lua_cc_Speed_register(lua_State* L) {
    return binding::register_class<cc::Speed>(L, "Speed", "cc.Action", {});
}
