// The action base: something a node runs over time through its action manager,
// and the actions that steer another action (speed) or a node (follow).
#pragma once
#include <vector>

#include "2d/Node.h"
#include "base/Ref.h"
#include "math/Rect.h"

namespace cc {

class Node;
class ActionInterval;

class Action : public Ref, public Clonable {
public:
    static const int INVALID_TAG = -1;

    // A copy that has not started; null for an abstract action.
    Action* clone() const override;
    // The action that undoes this one; null when there is none.
    virtual Action* reverse() const;
    virtual bool isDone() const { return true; }
    // Called by the manager before the first step; the target is not retained
    // (getTarget reads null once it is freed).
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // time runs from 0 to 1.
    virtual void update(float time) {}

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

    // Actions hold other actions at most this deep; starting, stepping and
    // copying go down the nesting, so deeper ones are refused.
    static const int MAX_NESTING = 2000;
    // The actions this one holds directly.
    virtual void collectInnerActions(std::vector<const Action*>& out) const {}
    // How deep the nesting is below and including this action, counted afresh.
    int measureNesting() const;
    // Whether the action is this one or held by it at any depth.
    bool holds(const Action* action) const;

protected:
    Action() = default;
    // Checks an action that this one is about to hold: never itself, directly
    // or through its inner actions, and never past the nesting cap.
    // Logs and returns false on refusal; `who` names the caller in the log.
    // `fresh`: called from the initialisation of a new action.
    bool acceptInner(const Action* inner, const char* who, bool fresh = false);
    // Drops a held action. Chains of actions are freed one after the other,
    // not inside each other, so freeing a deep one never nests deeply.
    static void releaseInner(Ref* inner);
    int _nesting = 1;  // the depth held below and including this action
    // Not retained: both read null once the node is freed.
    NodeWatch _originalTarget;
    NodeWatch _target;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    // A negative duration counts as zero.
    void setDuration(float duration) { _duration = duration > 0.f ? duration : 0.f; }
    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

// Plays an interval action at a multiple of its speed.
class Speed : public Action {
public:
    // A null action is refused (null result).
    static Speed* create(ActionInterval* action, float speed);
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    // A null action is refused.
    void setInnerAction(ActionInterval* action);

    Speed* clone() const override;
    Speed* reverse() const override;
    void collectInnerActions(std::vector<const Action*>& out) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    bool initWithAction(ActionInterval* action, float speed);

protected:
    Speed() = default;
    ~Speed() override;
    float _speed = 1.f;
    ActionInterval* _innerAction = nullptr;
};

// Keeps a followed node in the middle of the screen by moving the target (a
// layer or scene); with a boundary the target stays within it. Done when the
// followed node stops running.
class Follow : public Action {
public:
    // A null followed node is refused (null result). Rect::ZERO means no boundary.
    static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);
    bool isBoundarySet() const { return _boundarySet; }
    void setBoundarySet(bool value) { _boundarySet = value; }
    Node* getFollowedNode() const { return _followedNode; }

    Follow* clone() const override;
    Follow* reverse() const override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    bool initWithTarget(Node* followedNode, const Rect& rect);

protected:
    Follow() = default;
    ~Follow() override;
    Node* _followedNode = nullptr;  // retained
    bool _boundarySet = false;
    bool _boundaryFullyCovered = false;
    Vec2 _halfScreenSize;
    Vec2 _fullScreenSize;
    float _leftBoundary = 0.f, _rightBoundary = 0.f, _topBoundary = 0.f, _bottomBoundary = 0.f;
    Rect _worldRect;
};

}  // namespace cc
