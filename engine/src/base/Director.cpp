/*
 * Keeps the frame clock: each mainLoop call measures the time since the previous call, zeroes it
 * while paused, adds it to the totals and then drains the current autorelease pool. mainLoop does
 * nothing once end has been called, or while a call is already running.
 */
#include "base/Director.h"

#include <chrono>

#include "base/AutoreleasePool.h"

namespace cc {

namespace {
double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director() = default;
Director::~Director() = default;

void Director::calculateDeltaTime() {
    double now = now_seconds();
    // A fixed delta wins over a pending zero request, yet the request is still consumed below.
    if (_fixedDelta > 0.f) {
        _deltaTime = _fixedDelta;
    } else if (_nextDeltaTimeZero) {
        _deltaTime = 0.f;
    } else {
        _deltaTime = float(now - _lastUpdate);
        if (_deltaTime < 0.f) _deltaTime = 0.f;
    }
    _nextDeltaTimeZero = false;
    _lastUpdate = now;
}

void Director::mainLoop() {
    if (_inFrame || _ended) return;
    _inFrame = true;
    calculateDeltaTime();
    if (_paused) _deltaTime = 0.f;
    _totalTime += _deltaTime;
    ++_totalFrames;
    PoolManager::getInstance()->getCurrentPool()->clear();
    _inFrame = false;
}

void Director::end() { _ended = true; }

void Director::stopAnimation() {
    _animating = false;
    ++_stopAnimationCount;
}

void Director::startAnimation() {
    _animating = true;
    _nextDeltaTimeZero = true;
    ++_startAnimationCount;
}

void Director::pause() { _paused = true; }
void Director::resume() {
    _paused = false;
    _nextDeltaTimeZero = true;
}

// Flips y against the window height: with a height of 480, y 100 becomes 380, and both directions
// use the same formula.
Vec2 Director::convertToGL(const Vec2& p) const { return Vec2(p.x, _winSize.height - p.y); }
Vec2 Director::convertToUI(const Vec2& p) const { return Vec2(p.x, _winSize.height - p.y); }

}  // namespace cc
