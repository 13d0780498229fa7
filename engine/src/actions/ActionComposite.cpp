// Sequence, spawn, repeat, repeat forever, delay and the targeted action.
#include <algorithm>
#include <cmath>

#include "2d/Node.h"
#include "actions/ActionCreate.h"
#include "actions/ActionIntervals.h"

namespace cc {

namespace {

// A zero-length action that does nothing: pairs a lone action in a sequence or spawn.
class NoAction : public FiniteTimeAction {
public:
    // The new instance goes to autorelease, so it survives only if a caller retains it, as the
    // Sequence and Spawn initialisers do through retain_into.
    static NoAction* create() {
        auto* a = new NoAction();
        a->autorelease();
        return a;
    }
    NoAction* clone() const override { return create(); }
    NoAction* reverse() const override { return create(); }
    // A single step of any length completes it: step forwards to update(1), which marks it done.
    void step(float) override { update(1.f); }
    void update(float) override { _done = true; }
    // Clears _done on each start, so an instance restarted by a Sequence or Repeat reports done
    // again only after its next step.
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        _done = false;
    }
    bool isDone() const override { return _done; }

private:
    bool _done = false;
};

// Retains the new value before releasing the old one. Storing the pointer already held returns at
// once and leaves its count unchanged. A null value releases the old one and leaves the slot null.
template <class T>
void retain_into(T*& slot, T* value) {
    if (value == slot) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// Returns true at the first null element; an empty list gives false, which is why both create
// methods also test for emptiness.
bool any_null(const Vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions)
        if (!a) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    auto* s = new Sequence();
    return action_created(s, s->initWithTwoActions(actionOne, actionTwo), "Sequence");
}

// Builds a left-nested chain of two-action sequences: [a, b, c] becomes Sequence(Sequence(a, b),
// c), and its duration is the sum of all three. A lone action is paired with NoAction, which adds
// no time. If any link fails to build, the result is nullptr.
Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    if (arrayOfActions.empty() || any_null(arrayOfActions)) {
        log("Sequence::create: refused, empty list or null action");
        return nullptr;
    }
    if (arrayOfActions.size() == 1) return createWithTwoActions(arrayOfActions.at(0), NoAction::create());
    FiniteTimeAction* prev = arrayOfActions.at(0);
    for (ssize_t i = 1; i < arrayOfActions.size(); ++i) {
        prev = createWithTwoActions(prev, arrayOfActions.at(i));
        if (!prev) return nullptr;
    }
    return static_cast<Sequence*>(prev);
}

// Both actions must pass acceptInner before either is retained, so a refused pair leaves the slots
// as they were. The duration is the sum: 1 s then 3 s gives 4 s.
bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    if (!actionOne || !actionTwo) return false;
    if (!acceptInner(actionOne, "Sequence", true) || !acceptInner(actionTwo, "Sequence", true)) return false;
    ActionInterval::initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
    retain_into(_actions[0], actionOne);
    retain_into(_actions[1], actionTwo);
    return true;
}

Sequence::~Sequence() {
    releaseInner(_actions[0]);
    releaseInner(_actions[1]);
}

// Clones each child and pairs the copies; a null from either clone makes the result null.
Sequence* Sequence::clone() const {
    FiniteTimeAction* one = _actions[0]->clone();
    FiniteTimeAction* two = _actions[1]->clone();
    return one && two ? createWithTwoActions(one, two) : nullptr;
}

// Reverses each child and swaps their order, so a then b plays back as reverse(b) then reverse(a).
Sequence* Sequence::reverse() const {
    FiniteTimeAction* two = _actions[1]->reverse();
    FiniteTimeAction* one = _actions[0]->reverse();
    return one && two ? createWithTwoActions(two, one) : nullptr;
}

// For 1 s then 3 s, _split is 0.25. A zero total gives 0, so every update goes to the second
// action with its local time equal to t.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The share of the total time that the first action takes.
    _split = _duration > 0.f ? _actions[0]->getDuration() / _duration : 0.f;
    // -1 marks that neither child has started yet; update and stop both rely on it.
    _last = -1;
}

// Only the child that update last started can still be running, so only that child is stopped;
// before the first update none is.
void Sequence::stop() {
    if (_last != -1) _actions[_last]->stop();
    ActionInterval::stop();
}

// Maps the overall t to one child and its local fraction. With _split 0.25, t = 0.1 goes to the
// first action at 0.4, and t = 0.5 to the second at (0.5 - 0.25) / 0.75 ≈ 0.33. A _split of 1 or
// more, from a second action of zero length, gives the second child local time 1.
void Sequence::update(float t) {
    int found;
    float local;
    if (t < _split) {
        found = 0;
        local = _split > 0.f ? t / _split : 1.f;
    } else {
        found = 1;
        local = _split >= 1.f ? 1.f : (t - _split) / (1.f - _split);
    }

    if (found == 1) {
        if (_last == -1) {
            // The first action was passed over in one step: it still runs whole.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.f);
            _actions[0]->stop();
        } else if (_last == 0) {
            _actions[0]->update(1.f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Time went back into the first action (a reversed playback).
        _actions[1]->update(0.f);
        _actions[1]->stop();
    }

    // A child that is already running and reports done gets no more time.
    if (found == _last && _actions[found]->isDone()) return;
    // On a switch, the new child is started on the sequence's own target before its first update.
    if (found != _last) _actions[found]->startWithTarget(_target);
    _actions[found]->update(local);
    // The child recorded here decides what the next update finishes or rewinds and what stop
    // stops.
    _last = found;
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    auto* s = new Spawn();
    return action_created(s, s->initWithTwoActions(action1, action2), "Spawn");
}

// Same left-nested build as Sequence::create: [a, b, c] becomes Spawn(Spawn(a, b), c) and lasts as
// long as its longest action.
Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    if (arrayOfActions.empty() || any_null(arrayOfActions)) {
        log("Spawn::create: refused, empty list or null action");
        return nullptr;
    }
    if (arrayOfActions.size() == 1) return createWithTwoActions(arrayOfActions.at(0), NoAction::create());
    FiniteTimeAction* prev = arrayOfActions.at(0);
    for (ssize_t i = 1; i < arrayOfActions.size(); ++i) {
        prev = createWithTwoActions(prev, arrayOfActions.at(i));
        if (!prev) return nullptr;
    }
    return static_cast<Spawn*>(prev);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    if (!action1 || !action2) return false;
    // One more level: the shorter one may be padded in a sequence.
    if (!acceptInner(action1, "Spawn", true) || !acceptInner(action2, "Spawn", true)) return false;
    _nesting += 1;
    if (_nesting > MAX_NESTING) {
        log("Spawn: refused, actions nested deeper than %d", MAX_NESTING);
        return false;
    }
    float d1 = action1->getDuration();
    float d2 = action2->getDuration();
    ActionInterval::initWithDuration(std::max(d1, d2));
    // The shorter one waits out the difference.
    FiniteTimeAction* one = action1;
    FiniteTimeAction* two = action2;
    // For 5 s and 2 s, the duration is 5 s and the second action becomes Sequence(second,
    // DelayTime(3)), so both children last 5 s.
    if (d1 > d2)
        two = Sequence::createWithTwoActions(action2, DelayTime::create(d1 - d2));
    else if (d1 < d2)
        one = Sequence::createWithTwoActions(action1, DelayTime::create(d2 - d1));
    retain_into(_one, one);
    retain_into(_two, two);
    // A padding Sequence that failed to build leaves its slot null, and initialisation then fails.
    return _one && _two;
}

Spawn::~Spawn() {
    releaseInner(_one);
    releaseInner(_two);
}

// Clones the stored children, which already include any padding delay.
Spawn* Spawn::clone() const {
    FiniteTimeAction* one = _one->clone();
    FiniteTimeAction* two = _two->clone();
    return one && two ? createWithTwoActions(one, two) : nullptr;
}

// Order is kept, but a padded child is a Sequence, so its reverse puts the delay first: the
// shorter action waits and then ends together with the longer one.
Spawn* Spawn::reverse() const {
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    return one && two ? createWithTwoActions(one, two) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop() {
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

// Both children get the same t. Padding has matched their durations, so the same fraction is the
// same moment for each.
void Spawn::update(float t) {
    _one->update(t);
    _two->update(t);
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* r = new Repeat();
    return action_created(r, r->initWithAction(action, times), "Repeat");
}

// The duration is one round times the count: 0.5 s × 4 gives 2 s. A count of 0 gives a zero-length
// action that isDone at once and never starts its inner action.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action || !acceptInner(action, "Repeat", true)) return false;
    ActionInterval::initWithDuration(action->getDuration() * float(times));
    _times = times;
    _total = 0;
    retain_into(_innerAction, action);
    return true;
}

Repeat::~Repeat() { releaseInner(_innerAction); }

void Repeat::setInnerAction(FiniteTimeAction* action) {
    if (!action) {
        log("Repeat::setInnerAction: refused, null action");
        return;
    }
    // Passing the action already held skips the acceptInner check, and retain_into then leaves it
    // untouched.
    if (action != _innerAction && !acceptInner(action, "Repeat::setInnerAction")) return;
    retain_into(_innerAction, action);
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = _innerAction->clone();
    return inner ? create(inner, _times) : nullptr;
}

// Each round of the result plays the reversed inner action, with the same number of rounds.
Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _innerAction->reverse();
    return inner ? create(inner, _times) : nullptr;
}

// Resets the round count before starting, so a restarted Repeat plays all its rounds again.
void Repeat::startWithTarget(Node* target) {
    _total = 0;
    ActionInterval::startWithTarget(target);
    if (_times > 0) _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round, update has already stopped the inner action, so it is stopped here
    // only while a round is in progress.
    if (_total < _times) _innerAction->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (_total >= _times) return;
    // The position in rounds: every whole round that has passed is finished,
    // then the current round runs at its own fraction.
    float rounds = t * float(_times);
    // With 3 rounds and t = 0.5, rounds is 1.5: round one is finished and restarted, then the
    // inner action gets 0.5. A jump from 0.2 to 0.9 finishes two rounds in one call, and at t = 1
    // all three end.
    while (_total < _times && rounds >= float(_total + 1)) {
        _innerAction->update(1.f);
        _innerAction->stop();
        ++_total;
        // The inner action is restarted only while rounds remain, so after the last round it stays
        // stopped in its end state.
        if (_total < _times) _innerAction->startWithTarget(_target);
    }
    if (_total < _times) _innerAction->update(rounds - float(_total));
}

bool Repeat::isDone() const { return _total >= _times; }

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    return action_created(r, r->initWithAction(action), "RepeatForever");
}

// No duration is taken from the inner action here; timing comes from step, which restarts the
// inner action each time it reports done.
bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action || !acceptInner(action, "RepeatForever", true)) return false;
    retain_into(_innerAction, action);
    return true;
}

RepeatForever::~RepeatForever() { releaseInner(_innerAction); }

void RepeatForever::setInnerAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::setInnerAction: refused, null action");
        return;
    }
    if (action != _innerAction && !acceptInner(action, "RepeatForever::setInnerAction")) return;
    retain_into(_innerAction, action);
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* inner = _innerAction->clone();
    return inner ? create(inner) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = _innerAction->reverse();
    return inner ? create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::stop() {
    _innerAction->stop();
    ActionInterval::stop();
}

// With a 1 s round and 1.3 s elapsed, 0.3 s carries into the new round. With 3.5 s elapsed, the
// overshoot of 2.5 s is reduced by fmod to 0.5 s. A zero-length inner action carries nothing and
// restarts on every step. The restarted round first gets a zero step, then the carried time.
void RepeatForever::step(float dt) {
    _innerAction->step(dt);
    if (!_innerAction->isDone()) return;
    float d = _innerAction->getDuration();
    // The time past the end of the round carries into the next one.
    float over = d > 0.f ? _innerAction->getElapsed() - d : 0.f;
    if (over > d && d > 0.f) over = std::fmod(over, d);
    _innerAction->startWithTarget(_target);
    _innerAction->step(0.f);
    if (over > 0.f) _innerAction->step(over);
}

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float d) {
    auto* a = new DelayTime();
    return action_created(a, a->initWithDuration(d), "DelayTime");
}

// Each composite reports only its direct children. Spawn reports its stored children, which may be
// padding Sequences rather than the actions it was given.
void Sequence::collectInnerActions(std::vector<const Action*>& out) const {
    out.push_back(_actions[0]);
    out.push_back(_actions[1]);
}
void Spawn::collectInnerActions(std::vector<const Action*>& out) const {
    out.push_back(_one);
    out.push_back(_two);
}
void Repeat::collectInnerActions(std::vector<const Action*>& out) const { out.push_back(_innerAction); }
void RepeatForever::collectInnerActions(std::vector<const Action*>& out) const { out.push_back(_innerAction); }
void TargetedAction::collectInnerActions(std::vector<const Action*>& out) const { out.push_back(_action); }

// A delay changes nothing on its target, so both its copy and its reverse are delays of the same
// length.
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return create(_duration); }

// ---------------------------------------------------------------- TargetedAction

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* a = new TargetedAction();
    return action_created(a, a->initWithTarget(target, action), "TargetedAction");
}

// Both the node and the action must be non-null. The node is retained here and released in the
// destructor.
bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!target || !action || !acceptInner(action, "TargetedAction", true)) return false;
    ActionInterval::initWithDuration(action->getDuration());
    retain_into(_forcedTarget, target);
    retain_into(_action, action);
    return true;
}

TargetedAction::~TargetedAction() {
    if (_forcedTarget) _forcedTarget->release();
    releaseInner(_action);
}

void TargetedAction::setForcedTarget(Node* forcedTarget) {
    if (!forcedTarget) {
        log("TargetedAction::setForcedTarget: refused, null node");
        return;
    }
    retain_into(_forcedTarget, forcedTarget);
}

// The copy drives the same node as the original, not a copy of it; reverse does the same.
TargetedAction* TargetedAction::clone() const {
    FiniteTimeAction* inner = _action->clone();
    return inner ? create(_forcedTarget, inner) : nullptr;
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* inner = _action->reverse();
    return inner ? create(_forcedTarget, inner) : nullptr;
}

// The node passed in is recorded only by the base class; the inner action always runs on the
// forced node.
void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    _action->stop();
    ActionInterval::stop();
}

// Time is passed through unchanged; the inner action has the same duration.
void TargetedAction::update(float time) { _action->update(time); }

}  // namespace cc
