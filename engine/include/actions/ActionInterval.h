// Actions that run over a duration: update receives the fraction done.
#pragma once
#include "actions/Action.h"

namespace cc {

class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return _elapsed; }
    bool isDone() const override { return _elapsed >= _duration; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;
    // A negative duration counts as zero.
    bool initWithDuration(float d);

protected:
    ActionInterval() = default;
    float _elapsed = 0.f;
    bool _firstTick = true;
};

}  // namespace cc
