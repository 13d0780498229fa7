// Actions that run over a duration: update receives the fraction done.
#pragma once
#include "actions/Action.h"

namespace cc {

class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return _elapsed; }
    bool isDone() const override { return _elapsed >= _duration; }
    // The first step after a start passes time 0; later steps add dt. A
    // duration of 0 passes time 1 at once.
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;
    // A negative duration counts as zero.
    bool initWithDuration(float d);
    // Kept for grid actions; 1 by default.
    float getAmplitudeRate() const { return _amplitudeRate; }
    void setAmplitudeRate(float rate) { _amplitudeRate = rate; }

protected:
    ActionInterval() = default;
    float _elapsed = 0.f;
    bool _firstTick = true;
    float _amplitudeRate = 1.f;
};

}  // namespace cc
