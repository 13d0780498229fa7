#include "actions/Action.h"

#include <algorithm>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "2d/Node.h"

namespace cc {

// ---------------------------------------------------------------- Action

Action* Action::clone() const { return nullptr; }
Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() { _target = nullptr; }

FiniteTimeAction* FiniteTimeAction::clone() const { return nullptr; }
FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

// ---------------------------------------------------------------- ActionInterval

bool ActionInterval::initWithDuration(float d) {
    _duration = d > 0.f ? d : 0.f;
    _elapsed = 0.f;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.f;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.f;
    } else {
        _elapsed += dt;
    }
    float t = _duration > 0.f ? _elapsed / _duration : 1.f;
    update(std::max(0.f, std::min(1.f, t)));
}

ActionInterval* ActionInterval::clone() const { return nullptr; }
ActionInterval* ActionInterval::reverse() const { return nullptr; }

// ---------------------------------------------------------------- ActionInstant

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) { update(1.f); }

ActionInstant* ActionInstant::clone() const { return nullptr; }
ActionInstant* ActionInstant::reverse() const { return nullptr; }

// ---------------------------------------------------------------- CallFunc

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* action = new CallFunc();
    if (action->initWithFunction(func)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
    _function = func;
    return true;
}

CallFunc::~CallFunc() {
    if (_selectorTarget) _selectorTarget->release();
}

void CallFunc::setTargetCallback(Ref* target) {
    if (target == _selectorTarget) return;
    if (target) target->retain();
    if (_selectorTarget) _selectorTarget->release();
    _selectorTarget = target;
}

void CallFunc::execute() {
    if (_function) _function();
}

void CallFunc::update(float time) {
    ActionInstant::update(time);
    retain();
    execute();
    release();
}

CallFunc* CallFunc::clone() const {
    auto* a = CallFunc::create(_function);
    if (a) a->setTargetCallback(_selectorTarget);
    return a;
}

CallFunc* CallFunc::reverse() const { return clone(); }

// ---------------------------------------------------------------- CallFuncN

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* action = new CallFuncN();
    if (action->initWithFunction(func)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _functionN = func;
    return true;
}

void CallFuncN::execute() {
    if (_functionN) _functionN(_target);
}

CallFuncN* CallFuncN::clone() const {
    auto* a = CallFuncN::create(_functionN);
    if (a) a->setTargetCallback(_selectorTarget);
    return a;
}

}  // namespace cc
