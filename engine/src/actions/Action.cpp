/*
 * Runs actions on nodes: startWithTarget binds an action to a node, step advances it by elapsed
 * time, and stop unbinds it. Interval actions turn elapsed time into a progress from 0 to 1 for
 * update, while instant actions finish in one step. Wrappers such as Speed hold an inner action
 * only after acceptInner has refused cycles and nesting past MAX_NESTING, and they free it through
 * releaseInner so that long chains are released by a loop. Follow keeps its target placed so that
 * another node sits at the screen centre, clamped to an optional boundary.
 */
#include "actions/Action.h"

#include <algorithm>
#include <unordered_set>

#include "2d/Grid.h"
#include "2d/Node.h"
#include "2d/Sprite.h"
#include "actions/ActionCreate.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInstants.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "base/Services.h"

namespace cc {

// ---------------------------------------------------------------- Action

Action* Action::clone() const { return nullptr; }
// The base action cannot be cloned or reversed. Wrappers such as Speed treat the null as failure
// and return null themselves.
Action* Action::reverse() const { return nullptr; }

// stop clears only _target, so _originalTarget still names the node afterwards.
void Action::startWithTarget(Node* target) { _originalTarget = _target = target; }

void Action::stop() { _target = nullptr; }

// The walk is depth-first with an explicit stack, counting this action as depth 1; for example,
// Speed over an interval gives 2. It stops once a depth passes MAX_NESTING, so the result never
// exceeds MAX_NESTING + 1, even on a cycle.
int Action::measureNesting() const {
    int deepest = 0;
    std::vector<std::pair<const Action*, int>> todo{{this, 1}};
    std::vector<const Action*> inner;
    while (!todo.empty()) {
        auto [action, depth] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, depth);
        if (depth > MAX_NESTING) break;  // deep enough to refuse
        inner.clear();
        action->collectInnerActions(inner);
        for (const Action* a : inner)
            if (a) todo.emplace_back(a, depth + 1);
    }
    return deepest;
}

// Returns true when action is this one or is reachable through inner actions. The seen set keeps
// shared or looping inner actions from being walked twice.
bool Action::holds(const Action* action) const {
    std::vector<const Action*> todo{this};
    std::unordered_set<const Action*> seen;
    while (!todo.empty()) {
        const Action* a = todo.back();
        todo.pop_back();
        if (a == action) return true;
        if (!seen.insert(a).second) continue;
        a->collectInnerActions(todo);
        // Null inner slots pushed by collectInnerActions are dropped before they can be
        // dereferenced.
        todo.erase(std::remove(todo.begin(), todo.end(), nullptr), todo.end());
    }
    return false;
}

// When fresh is false, the check walks inner's whole tree looking for this action, which would
// close a loop. Depth is checked from the stored _nesting values; for example, an inner at 3
// raises this action to at least 4.
bool Action::acceptInner(const Action* inner, const char* who, bool fresh) {
    if (!inner) return false;
    // An action being made is held by nothing yet, so only itself can be a cycle.
    if (fresh ? inner == this : inner->holds(this)) {
        log("%s: refused, the action would contain itself", who);
        return false;
    }
    if (inner->_nesting + 1 > MAX_NESTING) {
        log("%s: refused, actions nested deeper than %d", who, MAX_NESTING);
        return false;
    }
    _nesting = std::max(_nesting, inner->_nesting + 1);
    return true;
}

void Action::releaseInner(Ref* inner) {
    // The queue and flag are shared by every call. A release made while draining, such as one from
    // a destructor of a released wrapper, only enqueues, so freeing a long chain runs in this one
    // loop instead of one nested destructor per level.
    static std::vector<Ref*> pending;
    static bool draining = false;
    if (!inner) return;
    pending.push_back(inner);
    if (draining) return;
    draining = true;
    while (!pending.empty()) {
        Ref* r = pending.back();
        pending.pop_back();
        r->release();
    }
    draining = false;
}

FiniteTimeAction* FiniteTimeAction::clone() const { return nullptr; }
FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

// ---------------------------------------------------------------- Speed

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* a = new Speed();
    return action_created(a, a->initWithAction(action, speed), "Speed");
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    setInnerAction(action);
    _speed = speed;
    // setInnerAction can refuse the action because of a cycle or depth limit, and this check turns
    // that refusal into an init failure.
    return _innerAction == action;
}

Speed::~Speed() { releaseInner(_innerAction); }

// This pushes null when there is no inner action. holds drops nulls and measureNesting skips them.
void Speed::collectInnerActions(std::vector<const Action*>& out) const { out.push_back(_innerAction); }

void Speed::setInnerAction(ActionInterval* action) {
    if (!action) {
        log("Speed::setInnerAction: refused, null action");
        return;
    }
    if (action == _innerAction) return;
    // A refused action leaves the current inner action in place.
    if (!acceptInner(action, "Speed::setInnerAction")) return;
    action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

Speed* Speed::clone() const {
    auto* inner = _innerAction ? _innerAction->clone() : nullptr;
    // The clone is deep, with the inner action cloned too. It is null when the inner action cannot
    // be cloned.
    return inner ? Speed::create(inner, _speed) : nullptr;
}

Speed* Speed::reverse() const {
    auto* inner = _innerAction ? _innerAction->reverse() : nullptr;
    // The reverse keeps the same speed over the reversed inner action.
    return inner ? Speed::create(inner, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void Speed::stop() {
    if (_innerAction) _innerAction->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Time is scaled before it reaches the inner action. For example, speed 2 with dt 0.016 passes
    // 0.032.
    if (_innerAction) _innerAction->step(dt * _speed);
}

// With no inner action, the wrapper counts as finished.
bool Speed::isDone() const { return !_innerAction || _innerAction->isDone(); }

// ---------------------------------------------------------------- Follow

Follow* Follow::create(Node* followedNode, const Rect& rect) {
    auto* a = new Follow();
    return action_created(a, a->initWithTarget(followedNode, rect), "Follow");
}

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    // A null node fails the init. The followed node is retained until this action is destroyed.
    if (!followedNode) return false;
    followedNode->retain();
    if (_followedNode) _followedNode->release();
    _followedNode = followedNode;
    _worldRect = rect;
    // An all-zero rect means no boundary.
    _boundarySet = !(rect.size.width == 0.f && rect.size.height == 0.f && rect.origin.x == 0.f && rect.origin.y == 0.f);
    _boundaryFullyCovered = false;

    Size win = Services::getWinSize();
    _fullScreenSize = Vec2(win.width, win.height);
    _halfScreenSize = _fullScreenSize * 0.5f;
    if (_boundarySet) {
        // These are limits on the target's position. For example, a 480-wide screen and a rect at
        // x 0 with width 1000 give left -520 and right 0, so the view never shows past the rect.
        _leftBoundary = -((rect.origin.x + rect.size.width) - _fullScreenSize.x);
        _rightBoundary = -rect.origin.x;
        _topBoundary = -rect.origin.y;
        _bottomBoundary = -((rect.origin.y + rect.size.height) - _fullScreenSize.y);
        // A boundary smaller than the screen pins that axis.
        if (_rightBoundary < _leftBoundary) _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2;
        if (_topBoundary < _bottomBoundary) _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2;
        // With both axes pinned, step never moves the target.
        if (_topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary) _boundaryFullyCovered = true;
    }
    return true;
}

Follow::~Follow() {
    if (_followedNode) _followedNode->release();
}

Follow* Follow::clone() const {
    auto* a = Follow::create(_followedNode, _worldRect);
    if (a) a->_boundarySet = _boundarySet;
    return a;
}

Follow* Follow::reverse() const { return clone(); }

void Follow::step(float dt) {
    if (!_target || !_followedNode) return;
    // Half the screen minus the followed node's position puts that node at the centre. For
    // example, a centre of 240 and a node at 1000 give -760, which the left boundary of -520
    // clamps.
    Vec2 wanted = _halfScreenSize - _followedNode->getPosition();
    if (_boundarySet) {
        if (_boundaryFullyCovered) return;
        wanted.x = std::max(_leftBoundary, std::min(_rightBoundary, wanted.x));
        wanted.y = std::max(_bottomBoundary, std::min(_topBoundary, wanted.y));
    }
    _target->setPosition(wanted);
}

// Follow finishes once the followed node is gone or no longer running.
bool Follow::isDone() const { return !_followedNode || !_followedNode->isRunning(); }

void Follow::stop() { Action::stop(); }

// ---------------------------------------------------------------- ActionInterval

bool ActionInterval::initWithDuration(float d) {
    // Negative durations become 0, which step treats as immediately complete.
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
    // The first step after a start ignores dt and reports progress 0. For example, duration 1
    // stepped by 0.5 gives updates at 0, 0.5 and 1.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.f;
    } else {
        _elapsed += dt;
    }
    // A zero duration is complete at once: no division by it.
    float t = _duration > 0.f ? _elapsed / _duration : 1.f;
    // Overshoot is clamped, so the last update is always at exactly 1.
    update(std::max(0.f, std::min(1.f, t)));
}

ActionInterval* ActionInterval::clone() const { return nullptr; }
ActionInterval* ActionInterval::reverse() const { return nullptr; }

// ---------------------------------------------------------------- ActionInstant

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // _done is cleared so that a restarted instant action runs again.
    _done = false;
}

// The whole effect happens in a single step at full progress.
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

// This releases the callback target retained by setTargetCallback.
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
    // The extra reference keeps this action alive if the called function stops or drops it while
    // it runs.
    retain();
    execute();
    release();
}

CallFunc* CallFunc::clone() const {
    auto* a = CallFunc::create(_function);
    // The clone shares the same function and callback target.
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
    // The function receives the current target, which is null after stop.
    if (_functionN) _functionN(_target);
}

CallFuncN* CallFuncN::clone() const {
    auto* a = CallFuncN::create(_functionN);
    if (a) a->setTargetCallback(_selectorTarget);
    return a;
}

// ---------------------------------------------------------------- instants

Show* Show::create() {
    auto* a = new Show();
    return action_created(a, true, "Show");
}
void Show::update(float time) {
    ActionInstant::update(time);
    if (_target) _target->setVisible(true);
}
Show* Show::clone() const { return Show::create(); }
// The reverse of showing is hiding, and Hide's reverse is Show.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() {
    auto* a = new Hide();
    return action_created(a, true, "Hide");
}
void Hide::update(float time) {
    ActionInstant::update(time);
    if (_target) _target->setVisible(false);
}
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() {
    auto* a = new ToggleVisibility();
    return action_created(a, true, "ToggleVisibility");
}
void ToggleVisibility::update(float time) {
    ActionInstant::update(time);
    // The toggle uses the visibility at the moment of update, so running it twice restores the
    // original state.
    if (_target) _target->setVisible(!_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    auto* a = new RemoveSelf();
    return action_created(a, a->init(isNeedCleanUp), "RemoveSelf");
}
bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}
void RemoveSelf::update(float time) {
    ActionInstant::update(time);
    // The target leaves its parent, with cleanup only when the action was created with the flag
    // set.
    if (_target) _target->removeFromParentAndCleanup(_isNeedCleanUp);
}
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_isNeedCleanUp); }
RemoveSelf* RemoveSelf::reverse() const { return RemoveSelf::create(_isNeedCleanUp); }

FlipX* FlipX::create(bool x) {
    auto* a = new FlipX();
    return action_created(a, a->initWithFlipX(x), "FlipX");
}
bool FlipX::initWithFlipX(bool x) {
    _flipX = x;
    return true;
}
FlipX* FlipX::clone() const { return FlipX::create(_flipX); }
// The reverse sets the opposite flip rather than undoing the change.
FlipX* FlipX::reverse() const { return FlipX::create(!_flipX); }
void FlipX::update(float time) {
    ActionInstant::update(time);
    // Targets that are not sprites are left unchanged.
    if (auto* sprite = dynamic_cast<Sprite*>(_target.get())) sprite->setFlippedX(_flipX);
}

FlipY* FlipY::create(bool y) {
    auto* a = new FlipY();
    return action_created(a, a->initWithFlipY(y), "FlipY");
}
bool FlipY::initWithFlipY(bool y) {
    _flipY = y;
    return true;
}
FlipY* FlipY::clone() const { return FlipY::create(_flipY); }
FlipY* FlipY::reverse() const { return FlipY::create(!_flipY); }
void FlipY::update(float time) {
    ActionInstant::update(time);
    if (auto* sprite = dynamic_cast<Sprite*>(_target.get())) sprite->setFlippedY(_flipY);
}

Place* Place::create(const Vec2& pos) {
    auto* a = new Place();
    return action_created(a, a->initWithPosition(pos), "Place");
}
bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}
void Place::update(float time) {
    ActionInstant::update(time);
    if (_target) _target->setPosition(_position);
}
Place* Place::clone() const { return Place::create(_position); }
// The reverse places at the same position, since the earlier position is not kept.
Place* Place::reverse() const { return clone(); }

StopGrid* StopGrid::create() {
    auto* a = new StopGrid();
    return action_created(a, true, "StopGrid");
}
StopGrid* StopGrid::clone() const { return StopGrid::create(); }
StopGrid* StopGrid::reverse() const { return clone(); }
// Grid actions act at start rather than in update.
void StopGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    // Only a NodeGrid whose grid is active is affected.
    auto* node = dynamic_cast<NodeGrid*>(target);
    GridBase* grid = node ? node->getGrid() : nullptr;
    if (grid && grid->isActive()) grid->setActive(false);
}

ReuseGrid* ReuseGrid::create(int times) {
    auto* a = new ReuseGrid();
    return action_created(a, a->initWithTimes(times), "ReuseGrid");
}
bool ReuseGrid::initWithTimes(int times) {
    _times = times;
    return true;
}
ReuseGrid* ReuseGrid::clone() const { return ReuseGrid::create(_times); }
ReuseGrid* ReuseGrid::reverse() const { return clone(); }
void ReuseGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    auto* node = dynamic_cast<NodeGrid*>(target);
    GridBase* grid = node ? node->getGrid() : nullptr;
    // The reuse count shifts by _times and never drops below 0. For example, a count of 1 with
    // times -3 gives 0.
    if (grid && grid->isActive()) grid->setReuseGrid(std::max(0, grid->getReuseGrid() + _times));
}

}  // namespace cc
