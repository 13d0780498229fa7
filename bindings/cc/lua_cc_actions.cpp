// Module "cc": the action bases, the action manager, the composed actions, the
// follow and call-func actions, the tween and the camera actions.
#include "2d/Node.h"
#include "actions/Action.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"

#include "bindings/cc/lua_cc_action_arg.h"
#include "bindings/cc/lua_cc_module.h"

// ---------------------------------------------------------------- cc.Action

BIND(Action, clone, Member, F<sig<cc::Action*() const>(&cc::Action::clone)>)
BIND(Action, getOriginalTarget, Member, F<&cc::Action::getOriginalTarget>)
BIND(Action, getTag, Member, F<&cc::Action::getTag>)
BIND(Action, getTarget, Member, F<&cc::Action::getTarget>)
BIND(Action, isDone, Member, F<&cc::Action::isDone>)
BIND(Action, reverse, Member, F<&cc::Action::reverse>)
BIND(Action, setOriginalTarget, Member, F<&cc::Action::setOriginalTarget>)
BIND(Action, setTag, Member, F<&cc::Action::setTag>)
BIND(Action, setTarget, Member, F<&cc::Action::setTarget>)
BIND(Action, startWithTarget, Member, F<&cc::Action::startWithTarget>)
BIND(Action, step, Member, F<&cc::Action::step>)
BIND(Action, stop, Member, F<&cc::Action::stop>)
BIND(Action, update, Member, F<&cc::Action::update>)

// ---------------------------------------------------------------- cc.FiniteTimeAction

BIND(FiniteTimeAction, getDuration, Member, F<&cc::FiniteTimeAction::getDuration>)
BIND(FiniteTimeAction, setDuration, Member, F<&cc::FiniteTimeAction::setDuration>)

// ---------------------------------------------------------------- cc.ActionInstant, cc.ActionInterval

BIND(ActionInterval, getAmplitudeRate, Member, F<&cc::ActionInterval::getAmplitudeRate>)
BIND(ActionInterval, getElapsed, Member, F<&cc::ActionInterval::getElapsed>)
BIND(ActionInterval, setAmplitudeRate, Member, F<&cc::ActionInterval::setAmplitudeRate>)

// ---------------------------------------------------------------- cc.ActionManager

namespace {
using binding::holds_action;

// The action must be there (ActionArg), as for runAction; removeAction takes
// nil or a freed action as nothing to remove.
void addAction3(cc::ActionManager* m, ActionArg<cc::Action> action, cc::Node* target, bool paused) {
    // action.action is never null here, because reading the ActionArg already raised a Lua error
    // for nil or for a destroyed action. Only a live action reaches the manager, with the target
    // and the paused flag as given.
    m->addAction(action.action, target, paused);
}

// The wrappers of one action hold it from their creator or setInnerAction on.
void repeatSetInner(cc::Repeat* r, ActionArg<cc::FiniteTimeAction> a) { r->setInnerAction(a.action); }
// The class inside ActionArg is the class the argument is read as, through its Lua name.
// RepeatForever and Speed ask for a cc.ActionInterval and Repeat and TargetedAction for a
// cc.FiniteTimeAction, matching the engine setters and creators they forward to.
void repeatForeverSetInner(cc::RepeatForever* r, ActionArg<cc::ActionInterval> a) { r->setInnerAction(a.action); }
// Each setter passes the unwrapped pointer straight to the engine's setInnerAction. What happens
// to the action it replaces is up to the engine, while getInnerAction binds the engine member
// directly.
void speedSetInner(cc::Speed* s, ActionArg<cc::ActionInterval> a) { s->setInnerAction(a.action); }
// This is written by hand rather than with holds_action, because holds_action reads only the first
// parameter as an action, and here the action comes second, after the target node.
cc::TargetedAction* targetedCreate(cc::Node* target, ActionArg<cc::FiniteTimeAction> a) {
    // The target node and the action go to the engine in its own order, target first, and the
    // engine's result is returned as the binding's value.
    return cc::TargetedAction::create(target, a.action);
}
}  // namespace

// Of the manager's methods, only addAction goes through a wrapper. Every other one below binds the
// engine member itself, so its action and target arguments keep the plain object reading.
BIND_NEW(ActionManager, New<>)
BIND(ActionManager, addAction, Member, F<&addAction3>)
BIND(ActionManager, getActionByTag, Member, F<&cc::ActionManager::getActionByTag>)
BIND(ActionManager, getNumberOfRunningActionsInTarget, Member, F<&cc::ActionManager::getNumberOfRunningActionsInTarget>)
BIND(ActionManager, pauseAllRunningActions, Member, F<&cc::ActionManager::pauseAllRunningActions>)
BIND(ActionManager, pauseTarget, Member, F<&cc::ActionManager::pauseTarget>)
BIND(ActionManager, removeAction, Member, F<&cc::ActionManager::removeAction>)
BIND(ActionManager, removeActionByTag, Member, F<&cc::ActionManager::removeActionByTag>)
BIND(ActionManager, removeAllActions, Member, F<&cc::ActionManager::removeAllActions>)
BIND(ActionManager, removeAllActionsByTag, Member, F<&cc::ActionManager::removeAllActionsByTag>)
BIND(ActionManager, removeAllActionsFromTarget, Member, F<&cc::ActionManager::removeAllActionsFromTarget>)
BIND(ActionManager, resumeTarget, Member, F<&cc::ActionManager::resumeTarget>)
BIND(ActionManager, resumeTargets, Member, F<&cc::ActionManager::resumeTargets>)
BIND(ActionManager, update, Member, F<&cc::ActionManager::update>)

// ---------------------------------------------------------------- cc.Speed, cc.Follow

BIND(Speed, create, Static, F<holds_action<&cc::Speed::create>>)
BIND(Speed, getInnerAction, Member, F<&cc::Speed::getInnerAction>)
BIND(Speed, getSpeed, Member, F<&cc::Speed::getSpeed>)
BIND(Speed, setInnerAction, Member, F<&speedSetInner>)
BIND(Speed, setSpeed, Member, F<&cc::Speed::setSpeed>)

namespace {
// In the one-argument form, Follow.create(node) calls Follow::create(node, Rect::ZERO), the same
// as passing a zero rectangle as the second argument. The followed node is a plain object
// parameter, not an ActionArg.
cc::Follow* followCreate1(cc::Node* followed) { return cc::Follow::create(followed, cc::Rect::ZERO); }
}  // namespace

// followCreate1 is listed before the engine's two-argument create, so both Follow.create(node) and
// Follow.create(node, rect) are served by this one binding.
BIND(Follow, create, Static, F<&followCreate1>, F<&cc::Follow::create>)
BIND(Follow, isBoundarySet, Member, F<&cc::Follow::isBoundarySet>)
BIND(Follow, setBoundarySet, Member, F<&cc::Follow::setBoundarySet>)

// ---------------------------------------------------------------- composition

BIND(TargetedAction, create, Static, F<&targetedCreate>)
BIND(TargetedAction, getForcedTarget, Member, F<&cc::TargetedAction::getForcedTarget>)
BIND(TargetedAction, setForcedTarget, Member, F<&cc::TargetedAction::setForcedTarget>)

// Created by the hand-written additions; no functions of their own here.

BIND(Repeat, create, Static, F<holds_action<&cc::Repeat::create>>)
BIND(Repeat, getInnerAction, Member, F<&cc::Repeat::getInnerAction>)
BIND(Repeat, setInnerAction, Member, F<&repeatSetInner>)

BIND(RepeatForever, create, Static, F<holds_action<&cc::RepeatForever::create>>)
BIND(RepeatForever, getInnerAction, Member, F<&cc::RepeatForever::getInnerAction>)
BIND(RepeatForever, setInnerAction, Member, F<&repeatForeverSetInner>)

BIND(DelayTime, create, Static, F<&cc::DelayTime::create>)

// ---------------------------------------------------------------- cc.CallFunc, cc.ActionTween

BIND(CallFunc, execute, Member, F<&cc::CallFunc::execute>)
BIND(CallFunc, getTargetCallback, Member, F<&cc::CallFunc::getTargetCallback>)
BIND(CallFunc, setTargetCallback, Member, F<&cc::CallFunc::setTargetCallback>)

BIND(ActionTween, create, Static, F<&cc::ActionTween::create>)

// ---------------------------------------------------------------- camera actions

BIND_NEW(ActionCamera, New<>)
BIND(ActionCamera, getCenter, Member, F<&cc::ActionCamera::getCenter>)
BIND(ActionCamera, getEye, Member, F<&cc::ActionCamera::getEye>)
BIND(ActionCamera, getUp, Member, F<&cc::ActionCamera::getUp>)
BIND(ActionCamera, setCenter, Member, F<&cc::ActionCamera::setCenter>)
BIND(ActionCamera, setEye, MemberOverloaded, F<sig<void(float, float, float)>(&cc::ActionCamera::setEye)>,
     F<sig<void(const cc::Vec3&)>(&cc::ActionCamera::setEye)>)
BIND(ActionCamera, setUp, Member, F<&cc::ActionCamera::setUp>)

BIND(OrbitCamera, create, Static, F<&cc::OrbitCamera::create>)
