/*
 * Keeps the trail of recent positions for a streak. Each update ages the stored points, drops
 * those older than the fade time, and appends the current position once it is far enough from the
 * last point, capping the count. Nothing is collected until setPosition has been called once.
 */
#include "2d/MotionStreak.h"

#include <cmath>

#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

namespace {
// Points kept at most, whatever fade time a script asks for.
const size_t kMaxStreakPoints = 4096;
}  // namespace

MotionStreak* MotionStreak::create() { return create(0.f, 0.f, 0.f, Color3B::WHITE, static_cast<Texture2D*>(nullptr)); }

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    auto* streak = new MotionStreak();
    if (streak->initWithFade(fade, minSeg, stroke, color, texture)) {
        streak->autorelease();
        return streak;
    }
    delete streak;
    return nullptr;
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    Texture2D* texture = path.empty() ? nullptr : TextureCache::getInstance()->addImage(path);
    return create(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    if (!Node::init()) return false;
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ZERO);
    // A fade of 0 drops every point on the next update, so only the newest point remains.
    _fadeDelta = std::isfinite(fade) && fade > 0.f ? fade : 0.f;
    // A minimum segment of -1 asks for the stroke's own fifth.
    _minSeg = minSeg == -1.f ? stroke / 5.f : minSeg;
    _minSeg *= _minSeg;  // compared with squared distances
    _stroke = stroke;
    // Sixty points a second of fade, as a frame-rate trail keeps them.
    double wanted = double(_fadeDelta) * 60.0 + 2.0;
    // A fade of 2 seconds gives 122 points; any fade above about 68.2 seconds is held at 4096.
    _maxPoints = wanted < double(kMaxStreakPoints) ? size_t(wanted) : kMaxStreakPoints;
    _points.clear();
    setColor(color);
    setTexture(texture);
    scheduleUpdate();
    return true;
}

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

void MotionStreak::tintWithColor(const Color3B& colors) { setColor(colors); }

void MotionStreak::reset() { _points.clear(); }

void MotionStreak::setTexture(Texture2D* texture) {
    // Retains the new texture and releases the old one; the destructor releases the last.
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void MotionStreak::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void MotionStreak::setPosition(float x, float y) {
    // Any explicit position, the first included, lets update start adding points.
    _startingPositionInitialized = true;
    Node::setPosition(x, y);
}

void MotionStreak::update(float delta) {
    if (!_startingPositionInitialized) return;
    // Age the points and drop the faded ones.
    for (Point& p : _points) p.age += delta;
    while (!_points.empty() && _points.front().age >= _fadeDelta) _points.pop_front();

    Vec2 here = getPosition();
    bool add = _points.empty();
    if (!add) {
        Vec2 last = _points.back().position;
        float dx = here.x - last.x, dy = here.y - last.y;
        // The squared distance is compared with the squared minimum: with minSeg 2, _minSeg is 4,
        // so a move of (1,1), squared 2, adds nothing.
        add = dx * dx + dy * dy >= _minSeg;
    }
    if (!add) return;
    // At the cap the oldest point goes first, so the size never exceeds _maxPoints.
    if (_points.size() >= _maxPoints) _points.pop_front();
    _points.push_back(Point{here, 0.f});
}

}  // namespace cc
