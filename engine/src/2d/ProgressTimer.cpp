/*
 * Makes and configures a node that shows a chosen share of a sprite, by percentage.
 * `create(sprite)` runs `initWithSprite`, which sets the defaults (radial, midpoint at the centre,
 * full bar change rate) and then `setSprite`. `setSprite` retains the sprite and copies its
 * content size. The setters clamp their input into range, and colour and opacity are passed on to
 * the sprite.
 */
#include "2d/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "base/Log.h"

namespace cc {

namespace {
float clampTo(float v, float lo, float hi) {
    // NaN would get past `std::min`/`std::max` unchanged, since every comparison with it is false,
    // so it is sent to the low bound instead: setPercentage(NaN) gives 0.
    if (std::isnan(v)) return lo;
    return std::min(std::max(v, lo), hi);
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer::create: refused, null sprite");
        return nullptr;
    }
    auto* timer = new ProgressTimer();
    if (timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    // A failed init never reached `autorelease`, so the object is deleted directly.
    delete timer;
    return nullptr;
}

ProgressTimer* ProgressTimer::create() {
    auto* timer = new ProgressTimer();
    if (timer->init()) {
        // A timer made this way has no sprite, and its draw returns at once until `setSprite`
        // gives it one.
        timer->setAnchorPoint(Vec2(0.5f, 0.5f));
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    _percentage = 0.f;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1.f, 1.f);
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

void ProgressTimer::setType(Type type) {
    if (type != Type::RADIAL && type != Type::BAR) {
        log("ProgressTimer::setType: refused, unknown type %d", int(type));
        return;
    }
    _type = type;
}

// Kept in 0..100: 150 becomes 100 and -5 becomes 0.
void ProgressTimer::setPercentage(float percentage) { _percentage = clampTo(percentage, 0.f, 100.f); }

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer::setSprite: refused, null sprite");
        return;
    }
    if (sprite == _sprite) return;
    // The new sprite is retained before the old one is released.
    sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    _midpoint = Vec2(clampTo(point.x, 0.f, 1.f), clampTo(point.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    // Per axis, 0 keeps the bar at full extent whatever the percentage, and 1 makes that axis grow
    // with the percentage (see `buildBar`).
    _barChangeRate = Vec2(clampTo(rate.x, 0.f, 1.f), clampTo(rate.y, 0.f, 1.f));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (_sprite) _sprite->setColor(color);
}

void ProgressTimer::setOpacity(GLubyte opacity) {
    Node::setOpacity(opacity);
    if (_sprite) _sprite->setOpacity(opacity);
}

}  // namespace cc
