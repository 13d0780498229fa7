// The director: runs frames, drains the autorelease pool, and owns the clock.
#pragma once
#include "base/Ref.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {

class Director : public Ref {
public:
    static Director* getInstance();

    // One frame: clock, scheduled work, drawing, pool drain. A call made while a
    // frame is running does nothing.
    virtual void mainLoop();
    // Ends the main loop after the current frame.
    virtual void end();
    bool isEnded() const { return _ended; }

    virtual void stopAnimation();
    virtual void startAnimation();
    bool isAnimating() const { return _animating; }
    int stopAnimationCount() const { return _stopAnimationCount; }
    int startAnimationCount() const { return _startAnimationCount; }

    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    double getTotalTime() const { return _totalTime; }
    // Every frame advances the clock by this step (0: real time).
    void setFixedDeltaTime(float dt) { _fixedDelta = dt; }
    float getFixedDeltaTime() const { return _fixedDelta; }

    Size getWinSize() const { return _winSize; }
    void setWinSize(const Size& size) { _winSize = size; }
    Vec2 convertToGL(const Vec2& uiPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

protected:
    Director();
    ~Director() override;

private:
    void calculateDeltaTime();
    bool _ended = false;
    bool _animating = true;
    bool _paused = false;
    bool _inFrame = false;
    bool _nextDeltaTimeZero = true;
    int _stopAnimationCount = 0;
    int _startAnimationCount = 0;
    float _deltaTime = 0.f;
    float _fixedDelta = 0.f;
    unsigned int _totalFrames = 0;
    double _totalTime = 0;
    double _lastUpdate = 0;
    Size _winSize{960.f, 640.f};
};

}  // namespace cc
