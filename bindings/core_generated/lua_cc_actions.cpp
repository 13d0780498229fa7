// Module "cc": the action bases, the action manager, the composed actions, the
// follow and call-func actions, the tween and the camera actions.
#include "actions/Action.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"
#include "2d/Node.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;

// ---------------------------------------------------------------- cc.Action

CC_BINDING(cc::Action, Action, clone, Member, F<sig<cc::Action*() const>(&cc::Action::clone)>)
CC_BINDING(cc::Action, Action, getOriginalTarget, Member, F<&cc::Action::getOriginalTarget>)
CC_BINDING(cc::Action, Action, getTag, Member, F<&cc::Action::getTag>)
CC_BINDING(cc::Action, Action, getTarget, Member, F<&cc::Action::getTarget>)
CC_BINDING(cc::Action, Action, isDone, Member, F<&cc::Action::isDone>)
CC_BINDING(cc::Action, Action, reverse, Member, F<&cc::Action::reverse>)
CC_BINDING(cc::Action, Action, setOriginalTarget, Member, F<&cc::Action::setOriginalTarget>)
CC_BINDING(cc::Action, Action, setTag, Member, F<&cc::Action::setTag>)
CC_BINDING(cc::Action, Action, setTarget, Member, F<&cc::Action::setTarget>)
CC_BINDING(cc::Action, Action, startWithTarget, Member, F<&cc::Action::startWithTarget>)
CC_BINDING(cc::Action, Action, step, Member, F<&cc::Action::step>)
CC_BINDING(cc::Action, Action, stop, Member, F<&cc::Action::stop>)
CC_BINDING(cc::Action, Action, update, Member, F<&cc::Action::update>)

int lua_cc_Action_register(lua_State* L) {
    // Action is registered under the Lua name "Action" with "cc.Ref" as its parent. The list holds
    // one CC_LINE for each of the thirteen CC_BINDING lines above, with the same class and method
    // names. A method added above needs a matching entry here, and register_class's result is
    // returned unchanged.
    return binding::register_class<cc::Action>(
        L, "Action", "cc.Ref",
        {
            CC_LINE(Action, clone), CC_LINE(Action, getOriginalTarget), CC_LINE(Action, getTag),
            CC_LINE(Action, getTarget), CC_LINE(Action, isDone), CC_LINE(Action, reverse),
            CC_LINE(Action, setOriginalTarget), CC_LINE(Action, setTag), CC_LINE(Action, setTarget),
            CC_LINE(Action, startWithTarget), CC_LINE(Action, step), CC_LINE(Action, stop), CC_LINE(Action, update),
        });
}

// ---------------------------------------------------------------- cc.FiniteTimeAction

CC_BINDING(cc::FiniteTimeAction, FiniteTimeAction, getDuration, Member, F<&cc::FiniteTimeAction::getDuration>)
CC_BINDING(cc::FiniteTimeAction, FiniteTimeAction, setDuration, Member, F<&cc::FiniteTimeAction::setDuration>)

int lua_cc_FiniteTimeAction_register(lua_State* L) {
    // FiniteTimeAction names "cc.Action" as its parent, so it sits between Action and the instant
    // and interval bases registered below.
    return binding::register_class<cc::FiniteTimeAction>(
        L, "FiniteTimeAction", "cc.Action",
        {CC_LINE(FiniteTimeAction, getDuration), CC_LINE(FiniteTimeAction, setDuration)});
}

// ---------------------------------------------------------------- cc.ActionInstant, cc.ActionInterval

int lua_cc_ActionInstant_register(lua_State* L) {
    // The empty list gives ActionInstant no functions of its own. It is registered so that
    // "cc.ActionInstant" exists as a parent name, and CallFunc below uses it.
    return binding::register_class<cc::ActionInstant>(L, "ActionInstant", "cc.FiniteTimeAction", {});
}

// These three accessors are the only functions ActionInterval registers of its own.
CC_BINDING(cc::ActionInterval, ActionInterval, getAmplitudeRate, Member, F<&cc::ActionInterval::getAmplitudeRate>)
CC_BINDING(cc::ActionInterval, ActionInterval, getElapsed, Member, F<&cc::ActionInterval::getElapsed>)
CC_BINDING(cc::ActionInterval, ActionInterval, setAmplitudeRate, Member, F<&cc::ActionInterval::setAmplitudeRate>)

int lua_cc_ActionInterval_register(lua_State* L) {
    // ActionInterval names "cc.FiniteTimeAction" as its parent. TargetedAction, Sequence, Spawn,
    // Repeat, RepeatForever, DelayTime, ActionTween and ActionCamera below all name
    // "cc.ActionInterval" as theirs.
    return binding::register_class<cc::ActionInterval>(
        L, "ActionInterval", "cc.FiniteTimeAction",
        {CC_LINE(ActionInterval, getAmplitudeRate), CC_LINE(ActionInterval, getElapsed),
         CC_LINE(ActionInterval, setAmplitudeRate)});
}

// ---------------------------------------------------------------- cc.ActionManager

LUA_BINDING(lua_cc_ActionManager_constructor, cc::ActionManager, ActionManager, Constructor,
            binding::Ctor<cc::ActionManager>)
CC_BINDING(cc::ActionManager, ActionManager, addAction, Member, F<&cc::ActionManager::addAction>)
CC_BINDING(cc::ActionManager, ActionManager, getActionByTag, Member, F<&cc::ActionManager::getActionByTag>)
CC_BINDING(cc::ActionManager, ActionManager, getNumberOfRunningActionsInTarget, Member,
           F<&cc::ActionManager::getNumberOfRunningActionsInTarget>)
CC_BINDING(cc::ActionManager, ActionManager, pauseAllRunningActions, Member,
           F<&cc::ActionManager::pauseAllRunningActions>)
CC_BINDING(cc::ActionManager, ActionManager, pauseTarget, Member, F<&cc::ActionManager::pauseTarget>)
CC_BINDING(cc::ActionManager, ActionManager, removeAction, Member, F<&cc::ActionManager::removeAction>)
CC_BINDING(cc::ActionManager, ActionManager, removeActionByTag, Member, F<&cc::ActionManager::removeActionByTag>)
CC_BINDING(cc::ActionManager, ActionManager, removeAllActions, Member, F<&cc::ActionManager::removeAllActions>)
CC_BINDING(cc::ActionManager, ActionManager, removeAllActionsByTag, Member,
           F<&cc::ActionManager::removeAllActionsByTag>)
CC_BINDING(cc::ActionManager, ActionManager, removeAllActionsFromTarget, Member,
           F<&cc::ActionManager::removeAllActionsFromTarget>)
CC_BINDING(cc::ActionManager, ActionManager, resumeTarget, Member, F<&cc::ActionManager::resumeTarget>)
CC_BINDING(cc::ActionManager, ActionManager, resumeTargets, Member, F<&cc::ActionManager::resumeTargets>)
CC_BINDING(cc::ActionManager, ActionManager, update, Member, F<&cc::ActionManager::update>)

int lua_cc_ActionManager_register(lua_State* L) {
    // Besides ActionCamera, ActionManager is the only class in this file given a "new" entry. That
    // entry repeats the name, class, Constructor kind and Ctor<cc::ActionManager> of the
    // LUA_BINDING above, and the thirteen CC_LINE entries follow the CC_BINDING lines in order.
    return binding::register_class<cc::ActionManager>(
        L, "ActionManager", "cc.Ref",
        {
            LUA_METHOD("new", lua_cc_ActionManager_constructor, cc::ActionManager, Constructor,
                       binding::Ctor<cc::ActionManager>),
            CC_LINE(ActionManager, addAction),
            CC_LINE(ActionManager, getActionByTag),
            CC_LINE(ActionManager, getNumberOfRunningActionsInTarget),
            CC_LINE(ActionManager, pauseAllRunningActions),
            CC_LINE(ActionManager, pauseTarget),
            CC_LINE(ActionManager, removeAction),
            CC_LINE(ActionManager, removeActionByTag),
            CC_LINE(ActionManager, removeAllActions),
            CC_LINE(ActionManager, removeAllActionsByTag),
            CC_LINE(ActionManager, removeAllActionsFromTarget),
            CC_LINE(ActionManager, resumeTarget),
            CC_LINE(ActionManager, resumeTargets),
            CC_LINE(ActionManager, update),
        });
}

// ---------------------------------------------------------------- cc.Speed, cc.Follow

CC_BINDING(cc::Speed, Speed, create, Static, F<&cc::Speed::create>)
CC_BINDING(cc::Speed, Speed, getInnerAction, Member, F<&cc::Speed::getInnerAction>)
CC_BINDING(cc::Speed, Speed, getSpeed, Member, F<&cc::Speed::getSpeed>)
CC_BINDING(cc::Speed, Speed, setInnerAction, Member, F<&cc::Speed::setInnerAction>)
CC_BINDING(cc::Speed, Speed, setSpeed, Member, F<&cc::Speed::setSpeed>)

int lua_cc_Speed_register(lua_State* L) {
    // Speed names "cc.Action" as its parent, not "cc.ActionInterval".
    return binding::register_class<cc::Speed>(L, "Speed", "cc.Action",
                                              {CC_LINE(Speed, create), CC_LINE(Speed, getInnerAction),
                                               CC_LINE(Speed, getSpeed), CC_LINE(Speed, setInnerAction),
                                               CC_LINE(Speed, setSpeed)});
}

namespace {
// The one-argument form passes cc::Rect::ZERO as the second argument. Follow.create(node)
// therefore acts as Follow.create(node, zero rect).
cc::Follow* followCreate1(cc::Node* followed) { return cc::Follow::create(followed, cc::Rect::ZERO); }
}  // namespace

// One Static entry lists both the one-argument wrapper and the engine create under the single Lua
// name "create".
CC_BINDING(cc::Follow, Follow, create, Static, F<&followCreate1>, F<&cc::Follow::create>)
CC_BINDING(cc::Follow, Follow, isBoundarySet, Member, F<&cc::Follow::isBoundarySet>)
CC_BINDING(cc::Follow, Follow, setBoundarySet, Member, F<&cc::Follow::setBoundarySet>)

int lua_cc_Follow_register(lua_State* L) {
    // Follow, like Speed, names "cc.Action" as its parent.
    return binding::register_class<cc::Follow>(
        L, "Follow", "cc.Action",
        {CC_LINE(Follow, create), CC_LINE(Follow, isBoundarySet), CC_LINE(Follow, setBoundarySet)});
}

// ---------------------------------------------------------------- composition

CC_BINDING(cc::TargetedAction, TargetedAction, create, Static, F<&cc::TargetedAction::create>)
CC_BINDING(cc::TargetedAction, TargetedAction, getForcedTarget, Member, F<&cc::TargetedAction::getForcedTarget>)
CC_BINDING(cc::TargetedAction, TargetedAction, setForcedTarget, Member, F<&cc::TargetedAction::setForcedTarget>)

int lua_cc_TargetedAction_register(lua_State* L) {
    // TargetedAction's three functions are registered under "cc.ActionInterval".
    return binding::register_class<cc::TargetedAction>(
        L, "TargetedAction", "cc.ActionInterval",
        {CC_LINE(TargetedAction, create), CC_LINE(TargetedAction, getForcedTarget),
         CC_LINE(TargetedAction, setForcedTarget)});
}

// Created by the hand-written additions; no functions of their own here.
int lua_cc_Sequence_register(lua_State* L) {
    // The empty list gives Sequence nothing beyond its place under "cc.ActionInterval".
    return binding::register_class<cc::Sequence>(L, "Sequence", "cc.ActionInterval", {});
}
// Spawn is registered the same way as Sequence, with an empty list under "cc.ActionInterval".
int lua_cc_Spawn_register(lua_State* L) {
    return binding::register_class<cc::Spawn>(L, "Spawn", "cc.ActionInterval", {});
}

// Repeat gets a static create and getter and setter for its inner action.
CC_BINDING(cc::Repeat, Repeat, create, Static, F<&cc::Repeat::create>)
CC_BINDING(cc::Repeat, Repeat, getInnerAction, Member, F<&cc::Repeat::getInnerAction>)
CC_BINDING(cc::Repeat, Repeat, setInnerAction, Member, F<&cc::Repeat::setInnerAction>)

int lua_cc_Repeat_register(lua_State* L) {
    // Repeat's three entries match the CC_BINDING lines above it.
    return binding::register_class<cc::Repeat>(
        L, "Repeat", "cc.ActionInterval",
        {CC_LINE(Repeat, create), CC_LINE(Repeat, getInnerAction), CC_LINE(Repeat, setInnerAction)});
}

// RepeatForever mirrors Repeat's function set under its own class.
CC_BINDING(cc::RepeatForever, RepeatForever, create, Static, F<&cc::RepeatForever::create>)
CC_BINDING(cc::RepeatForever, RepeatForever, getInnerAction, Member, F<&cc::RepeatForever::getInnerAction>)
CC_BINDING(cc::RepeatForever, RepeatForever, setInnerAction, Member, F<&cc::RepeatForever::setInnerAction>)

int lua_cc_RepeatForever_register(lua_State* L) {
    // RepeatForever also names "cc.ActionInterval" as its parent, not "cc.Repeat".
    return binding::register_class<cc::RepeatForever>(
        L, "RepeatForever", "cc.ActionInterval",
        {CC_LINE(RepeatForever, create), CC_LINE(RepeatForever, getInnerAction),
         CC_LINE(RepeatForever, setInnerAction)});
}

// DelayTime exposes only its static create.
CC_BINDING(cc::DelayTime, DelayTime, create, Static, F<&cc::DelayTime::create>)

int lua_cc_DelayTime_register(lua_State* L) {
    // DelayTime is registered under "cc.ActionInterval" with create as its sole entry.
    return binding::register_class<cc::DelayTime>(L, "DelayTime", "cc.ActionInterval", {CC_LINE(DelayTime, create)});
}

// ---------------------------------------------------------------- cc.CallFunc, cc.ActionTween

CC_BINDING(cc::CallFunc, CallFunc, execute, Member, F<&cc::CallFunc::execute>)
CC_BINDING(cc::CallFunc, CallFunc, getTargetCallback, Member, F<&cc::CallFunc::getTargetCallback>)
CC_BINDING(cc::CallFunc, CallFunc, setTargetCallback, Member, F<&cc::CallFunc::setTargetCallback>)

int lua_cc_CallFunc_register(lua_State* L) {
    // CallFunc is the only class in this file registered under "cc.ActionInstant".
    return binding::register_class<cc::CallFunc>(
        L, "CallFunc", "cc.ActionInstant",
        {CC_LINE(CallFunc, execute), CC_LINE(CallFunc, getTargetCallback), CC_LINE(CallFunc, setTargetCallback)});
}

// ActionTween exposes only its static create.
CC_BINDING(cc::ActionTween, ActionTween, create, Static, F<&cc::ActionTween::create>)

int lua_cc_ActionTween_register(lua_State* L) {
    // ActionTween is registered under "cc.ActionInterval" with create as its sole entry.
    return binding::register_class<cc::ActionTween>(L, "ActionTween", "cc.ActionInterval",
                                                    {CC_LINE(ActionTween, create)});
}

// ---------------------------------------------------------------- camera actions

LUA_BINDING(lua_cc_ActionCamera_constructor, cc::ActionCamera, ActionCamera, Constructor,
            binding::Ctor<cc::ActionCamera>)
CC_BINDING(cc::ActionCamera, ActionCamera, getCenter, Member, F<&cc::ActionCamera::getCenter>)
CC_BINDING(cc::ActionCamera, ActionCamera, getEye, Member, F<&cc::ActionCamera::getEye>)
CC_BINDING(cc::ActionCamera, ActionCamera, getUp, Member, F<&cc::ActionCamera::getUp>)
CC_BINDING(cc::ActionCamera, ActionCamera, setCenter, Member, F<&cc::ActionCamera::setCenter>)
CC_BINDING(cc::ActionCamera, ActionCamera, setEye, MemberOverloaded,
           F<sig<void(float, float, float)>(&cc::ActionCamera::setEye)>,
           F<sig<void(const cc::Vec3&)>(&cc::ActionCamera::setEye)>)
CC_BINDING(cc::ActionCamera, ActionCamera, setUp, Member, F<&cc::ActionCamera::setUp>)

int lua_cc_ActionCamera_register(lua_State* L) {
    // ActionCamera gets a "new" entry like ActionManager, plus six accessors. setEye is a single
    // Lua name bound with MemberOverloaded to two engine forms, three floats or one Vec3.
    return binding::register_class<cc::ActionCamera>(
        L, "ActionCamera", "cc.ActionInterval",
        {
            LUA_METHOD("new", lua_cc_ActionCamera_constructor, cc::ActionCamera, Constructor,
                       binding::Ctor<cc::ActionCamera>),
            CC_LINE(ActionCamera, getCenter),
            CC_LINE(ActionCamera, getEye),
            CC_LINE(ActionCamera, getUp),
            CC_LINE(ActionCamera, setCenter),
            CC_LINE(ActionCamera, setEye),
            CC_LINE(ActionCamera, setUp),
        });
}

// OrbitCamera exposes only its static create.
CC_BINDING(cc::OrbitCamera, OrbitCamera, create, Static, F<&cc::OrbitCamera::create>)

int lua_cc_OrbitCamera_register(lua_State* L) {
    // OrbitCamera is the only class here whose parent is "cc.ActionCamera", so it sits below the
    // camera base rather than directly under ActionInterval.
    return binding::register_class<cc::OrbitCamera>(L, "OrbitCamera", "cc.ActionCamera",
                                                    {CC_LINE(OrbitCamera, create)});
}
