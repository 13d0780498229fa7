// The interval actions that change a node's properties over time.
#include <algorithm>
#include <cmath>

#include "2d/Node.h"
#include "2d/ProgressTimer.h"
#include "actions/ActionCreate.h"
#include "actions/ActionIntervals.h"

namespace cc {

namespace {

// The start angle brought into (-360, 360) and the shortest turn to dst.
void shortest_turn(float& diff, float& start, float dst) {
    // Example: a start of 370 becomes 10; with a dst of 350, the raw diff of 340 wraps to −20, so
    // the node turns 20° the short way. fmod keeps the sign of start, so −370 becomes −10.
    start = start > 0.f ? std::fmod(start, 360.f) : std::fmod(start, -360.f);
    diff = dst - start;
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
}

// The same for skew angles, which the start brings into (-180, 180).
void shortest_skew(float& diff, float& start, float dst) {
    // Only the range of the start differs from shortest_turn; the diff wraps within ±180 in the
    // same way.
    start = start > 0.f ? std::fmod(start, 180.f) : std::fmod(start, -180.f);
    diff = dst - start;
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
}

// Clamps to 0 to 255, then truncates. Examples: 255.9 gives 255 and −3 gives 0.
GLubyte to_byte(float v) { return GLubyte(std::max(0.f, std::min(255.f, v))); }

// A cubic Bézier curve in Bernstein form: a t of 0 gives a, and a t of 1 gives d.
float bezier_at(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

}  // namespace

// ---------------------------------------------------------------- rotation

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    auto* a = new RotateTo();
    // The two-angle form drives the X and Y skew rotations and is not 3D.
    return action_created(a, a->initWithDuration(duration, Vec3(dstAngleX, dstAngleY, 0.f), false), "RotateTo");
}
// A single angle sets both skew rotations alike.
RotateTo* RotateTo::create(float duration, float dstAngle) { return create(duration, dstAngle, dstAngle); }
RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
    auto* a = new RotateTo();
    return action_created(a, a->initWithDuration(duration, dstAngle3D, true), "RotateTo");
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle, bool is3D) {
    ActionInterval::initWithDuration(duration);
    _dstAngle = dstAngle;
    _is3D = is3D;
    return true;
}

RotateTo* RotateTo::clone() const {
    auto* a = new RotateTo();
    return action_created(a, a->initWithDuration(_duration, _dstAngle, _is3D), "RotateTo");
}
// A To action has no reverse, so this returns null, and callers must allow for that.
RotateTo* RotateTo::reverse() const { return nullptr; }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // In 2D, the start comes from the two skew rotations, with z set to 0.
    _startAngle = _is3D ? target->getRotation3D() : Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0.f);
    // The start angle itself is normalized, so at time 0 update sets the normalized value; for
    // example 370 is set as 10, which looks the same.
    shortest_turn(_diffAngle.x, _startAngle.x, _dstAngle.x);
    shortest_turn(_diffAngle.y, _startAngle.y, _dstAngle.y);
    shortest_turn(_diffAngle.z, _startAngle.z, _dstAngle.z);
}

void RotateTo::update(float time) {
    if (!_target) return;
    if (_is3D) {
        // A linear move in time from the start angle to the start plus diff.
        _target->setRotation3D(_startAngle + _diffAngle * time);
    } else {
        _target->setRotationSkewX(_startAngle.x + _diffAngle.x * time);
        _target->setRotationSkewY(_startAngle.y + _diffAngle.y * time);
    }
}

RotateBy* RotateBy::create(float duration, float deltaAngle) { return create(duration, deltaAngle, deltaAngle); }
RotateBy* RotateBy::create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    auto* a = new RotateBy();
    return action_created(a, a->initWithDuration(duration, Vec3(deltaAngleZ_X, deltaAngleZ_Y, 0.f), false), "RotateBy");
}
RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    auto* a = new RotateBy();
    return action_created(a, a->initWithDuration(duration, deltaAngle3D, true), "RotateBy");
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle, bool is3D) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle;
    _is3D = is3D;
    return true;
}

RotateBy* RotateBy::clone() const {
    auto* a = new RotateBy();
    return action_created(a, a->initWithDuration(_duration, _deltaAngle, _is3D), "RotateBy");
}
RotateBy* RotateBy::reverse() const {
    auto* a = new RotateBy();
    // The reverse negates all three angles.
    return action_created(a, a->initWithDuration(_duration, -_deltaAngle, _is3D), "RotateBy");
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Unlike RotateTo, the start is not normalized and the full delta is turned, so 720 makes two
    // whole turns.
    _startAngle = _is3D ? target->getRotation3D() : Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0.f);
}

void RotateBy::update(float time) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(_startAngle + _deltaAngle * time);
    } else {
        _target->setRotationSkewX(_startAngle.x + _deltaAngle.x * time);
        _target->setRotationSkewY(_startAngle.y + _deltaAngle.y * time);
    }
}

CustomRotateBy* CustomRotateBy::create(float duration, float deltaAngle) {
    auto* a = new CustomRotateBy();
    return action_created(a, a->initWithDuration(duration, deltaAngle), "CustomRotateBy");
}
bool CustomRotateBy::initWithDuration(float duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle;
    return true;
}
CustomRotateBy* CustomRotateBy::clone() const { return create(_duration, _deltaAngle); }
CustomRotateBy* CustomRotateBy::reverse() const { return create(_duration, -_deltaAngle); }
void CustomRotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Uses the single rotation setter, not the pair of skew rotations.
    if (target) _startAngle = target->getRotation();
}
void CustomRotateBy::update(float time) {
    if (_target) _target->setRotation(_startAngle + _deltaAngle * time);
}

// ---------------------------------------------------------------- moves

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    auto* a = new MoveBy();
    return action_created(a, a->initWithDuration(duration, deltaPosition), "MoveBy");
}
bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}
MoveBy* MoveBy::clone() const { return create(_duration, _positionDelta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_positionDelta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both positions start equal, so the first update sees no outside movement.
    if (target) _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float time) {
    if (!_target) return;
    // Whatever moved the node since the last update (another move) adds up.
    Vec2 current = _target->getPosition();
    // Example: the delta is (100, 0) and at time 0.5 the node is at (50, 0). Another action moves
    // it to (50, 10). At time 1 the start is (0, 10) and the node ends at (100, 10).
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + _positionDelta * time;
    _target->setPosition(next);
    _previousPosition = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    return action_created(a, a->initWithDuration(duration, position), "MoveTo");
}
bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}
MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }
MoveTo* MoveTo::reverse() const { return nullptr; }
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The delta is fixed at start from the node's position. From then on, update works as in
    // MoveBy, so outside movement shifts the end point as well.
    if (target) _positionDelta = _endPosition - target->getPosition();
}

// ---------------------------------------------------------------- skews

SkewTo* SkewTo::create(float t, float sx, float sy) {
    auto* a = new SkewTo();
    return action_created(a, a->initWithDuration(t, sx, sy), "SkewTo");
}
bool SkewTo::initWithDuration(float t, float sx, float sy) {
    ActionInterval::initWithDuration(t);
    // The values are stored both as the end skews and in _skewX and _skewY, which SkewBy reads as
    // its deltas.
    _skewX = _endSkewX = sx;
    _skewY = _endSkewY = sy;
    return true;
}
SkewTo* SkewTo::clone() const { return create(_duration, _endSkewX, _endSkewY); }
SkewTo* SkewTo::reverse() const { return nullptr; }
void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startSkewX = target->getSkewX();
    _startSkewY = target->getSkewY();
    // Both skews get the short way round, and the start skews are normalized as well.
    shortest_skew(_deltaX, _startSkewX, _endSkewX);
    shortest_skew(_deltaY, _startSkewY, _endSkewY);
}
// A linear move from the start skews by the deltas.
void SkewTo::update(float time) {
    if (!_target) return;
    _target->setSkewX(_startSkewX + _deltaX * time);
    _target->setSkewY(_startSkewY + _deltaY * time);
}

SkewBy* SkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
    auto* a = new SkewBy();
    return action_created(a, a->initWithDuration(t, deltaSkewX, deltaSkewY), "SkewBy");
}
bool SkewBy::initWithDuration(float t, float sx, float sy) { return SkewTo::initWithDuration(t, sx, sy); }
// Reads _skewX and _skewY, which start never changes; start does rewrite _endSkewX and _endSkewY.
SkewBy* SkewBy::clone() const { return create(_duration, _skewX, _skewY); }
SkewBy* SkewBy::reverse() const { return create(_duration, -_skewX, -_skewY); }
void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Replaces the wrapped delta that SkewTo computed, so a By skew moves by exactly the given
    // amount. The start is still normalized by SkewTo's start.
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// ---------------------------------------------------------------- jumps

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpBy();
    return action_created(a, a->initWithDuration(duration, position, height, jumps), "JumpBy");
}
bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // A negative jump count makes init fail.
    if (jumps < 0) return false;
    ActionInterval::initWithDuration(duration);
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}
JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
// The height is kept, so the reversed jumps still rise above the line.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _previousPos = _startPosition = target->getPosition();
}
void JumpBy::update(float t) {
    if (!_target) return;
    // Each jump takes an equal share of the time, and frac is the position within the current
    // jump.
    float frac = std::fmod(t * float(_jumps), 1.f);
    // 4·h·f·(1 − f) is 0 at both ends of a jump and h halfway through. Example: 2 jumps at a t of
    // 0.25 give a frac of 0.5, which is the full height above the straight line. At a t of 1, frac
    // is 0, so the node lands on the delta. Zero jumps give a straight move.
    float y = _height * 4.f * frac * (1.f - frac) + _delta.y * t;
    float x = _delta.x * t;
    Vec2 current = _target->getPosition();
    // Outside movement adds up as in MoveBy.
    _startPosition += current - _previousPos;
    Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPos = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    return action_created(a, a->initWithDuration(duration, position, height, jumps), "JumpTo");
}
bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    if (!JumpBy::initWithDuration(duration, position, height, jumps)) return false;
    _endPosition = position;
    return true;
}
JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }
JumpTo* JumpTo::reverse() const { return nullptr; }
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // _startPosition is the node's position here, just set by JumpBy's start.
    if (target) _delta = _endPosition - _startPosition;
}

// ---------------------------------------------------------------- Bezier paths

BezierBy* BezierBy::create(float t, const ccBezierConfig& c) {
    auto* a = new BezierBy();
    return action_created(a, a->initWithDuration(t, c), "BezierBy");
}
bool BezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}
BezierBy* BezierBy::clone() const { return create(_duration, _config); }
// Example: an end of (100, 0) with controls (0, 50) and (100, 50) reverses to an end of (−100, 0)
// with controls (0, 50) and (−100, 50), which is the same curve walked back from its end.
BezierBy* BezierBy::reverse() const {
    ccBezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, r);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _previousPosition = _startPosition = target->getPosition();
}
void BezierBy::update(float time) {
    if (!_target) return;
    // The curve starts at 0 and yields offsets from _startPosition.
    float x = bezier_at(0.f, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time);
    float y = bezier_at(0.f, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time);
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

BezierTo* BezierTo::create(float t, const ccBezierConfig& c) {
    auto* a = new BezierTo();
    return action_created(a, a->initWithDuration(t, c), "BezierTo");
}
bool BezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _toConfig = c;
    return true;
}
BezierTo* BezierTo::clone() const { return create(_duration, _toConfig); }
BezierTo* BezierTo::reverse() const { return nullptr; }
void BezierTo::startWithTarget(Node* target) {
    // The absolute points stay in _toConfig for clone, while _config receives offsets from the
    // start position.
    BezierBy::startWithTarget(target);
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// ---------------------------------------------------------------- scales

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s, s); }
// Two scales leave z at 1; the one-scale form sets z as well.
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return create(duration, sx, sy, 1.f); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    auto* a = new ScaleTo();
    return action_created(a, a->initWithDuration(duration, sx, sy, sz), "ScaleTo");
}
bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    _endScaleZ = sz;
    return true;
}
ScaleTo* ScaleTo::clone() const { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }
ScaleTo* ScaleTo::reverse() const { return nullptr; }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The deltas come from the node's scale at start, not at creation.
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}
// All three axes are set, even for a 2D node.
void ScaleTo::update(float time) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
}

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return create(duration, sx, sy, 1.f); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
    auto* a = new ScaleBy();
    return action_created(a, a->initWithDuration(duration, sx, sy, sz), "ScaleBy");
}
ScaleBy* ScaleBy::clone() const { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }
ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no reciprocal, so this returns null.
    if (_endScaleX == 0.f || _endScaleY == 0.f || _endScaleZ == 0.f) return nullptr;
    return create(_duration, 1.f / _endScaleX, 1.f / _endScaleY, 1.f / _endScaleZ);
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors multiply the start scale. Example: a start of 2 with a factor of 1.5 gives a
    // delta of 1, ending at 3.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
    _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

// ---------------------------------------------------------------- visibility, opacity, colour

Blink* Blink::create(float duration, int blinks) {
    auto* a = new Blink();
    return action_created(a, a->initWithDuration(duration, blinks), "Blink");
}
bool Blink::initWithDuration(float duration, int blinks) {
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}
Blink* Blink::clone() const { return create(_duration, _times); }
// A blink looks the same backwards, so the reverse is a copy.
Blink* Blink::reverse() const { return clone(); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalState = target->isVisible();
}
// Restores the visibility captured at start, whatever phase the blink was in.
void Blink::stop() {
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}
void Blink::update(float time) {
    // A zero or negative blink count does nothing, which also avoids dividing by zero.
    if (!_target || _times <= 0 || isDone()) return;
    // Example: 4 blinks give slices of 0.25. At a time of 0.1, m is 0.1, under 0.125, so the node
    // is hidden; at 0.2 it is shown. Each slice is hidden in its first half and shown in its
    // second.
    float slice = 1.f / float(_times);
    float m = std::fmod(time, slice);
    _target->setVisible(m > slice / 2.f);
}

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    auto* a = new FadeTo();
    return action_created(a, a->initWithDuration(duration, opacity), "FadeTo");
}
bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}
FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }
FadeTo* FadeTo::reverse() const { return nullptr; }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start opacity is read when the action starts, so a reused FadeTo fades from wherever the
    // node is at that moment.
    if (target) _fromOpacity = target->getOpacity();
}
void FadeTo::update(float time) {
    // Interpolates in float, and to_byte then clamps and truncates.
    if (_target) _target->setOpacity(to_byte(float(_fromOpacity) + (float(_toOpacity) - float(_fromOpacity)) * time));
}

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    return action_created(a, a->initWithDuration(d, 255), "FadeIn");
}
FadeIn::~FadeIn() {
    if (_reverseAction) _reverseAction->release();
}
// Retains the new link before releasing the old one; setting the action already held returns
// early.
void FadeIn::setReverseAction(FadeTo* ac) {
    if (ac == _reverseAction) return;
    if (ac) ac->retain();
    if (_reverseAction) _reverseAction->release();
    _reverseAction = ac;
}
FadeIn* FadeIn::clone() const {
    FadeIn* a = create(_duration);
    if (a) a->setReverseAction(_reverseAction);
    return a;
}
FadeTo* FadeIn::reverse() const {
    FadeOut* a = FadeOut::create(_duration);
    // The new FadeOut holds this FadeIn, but this FadeIn does not hold the FadeOut, so the two
    // never retain each other. const_cast is needed because reverse is const while
    // setReverseAction takes a non-const pointer.
    if (a) a->setReverseAction(const_cast<FadeIn*>(this));
    return a;
}
void FadeIn::startWithTarget(Node* target) {
    // Back to where the fade that this one undoes began.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : GLubyte(255);
    FadeTo::startWithTarget(target);
}

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    return action_created(a, a->initWithDuration(d, 0), "FadeOut");
}
FadeOut::~FadeOut() {
    if (_reverseAction) _reverseAction->release();
}
void FadeOut::setReverseAction(FadeTo* ac) {
    if (ac == _reverseAction) return;
    if (ac) ac->retain();
    if (_reverseAction) _reverseAction->release();
    _reverseAction = ac;
}
FadeOut* FadeOut::clone() const {
    FadeOut* a = create(_duration);
    if (a) a->setReverseAction(_reverseAction);
    return a;
}
FadeTo* FadeOut::reverse() const {
    FadeIn* a = FadeIn::create(_duration);
    if (a) a->setReverseAction(const_cast<FadeOut*>(this));
    return a;
}
void FadeOut::startWithTarget(Node* target) {
    // Example: reversing a FadeIn that started at 80 gives a FadeOut that fades back to 80 rather
    // than to 0.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : GLubyte(0);
    FadeTo::startWithTarget(target);
}

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    auto* a = new TintTo();
    return action_created(a, a->initWithDuration(duration, red, green, blue), "TintTo");
}
bool TintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}
TintTo* TintTo::clone() const { return create(_duration, _to.r, _to.g, _to.b); }
TintTo* TintTo::reverse() const { return nullptr; }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}
void TintTo::update(float time) {
    if (!_target) return;
    // Mixes each colour component linearly and clamps it through to_byte.
    auto mix = [time](GLubyte a, GLubyte b) { return to_byte(float(a) + (float(b) - float(a)) * time); };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    auto* a = new TintBy();
    return action_created(a, a->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue), "TintBy");
}
bool TintBy::initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}
TintBy* TintBy::clone() const { return create(_duration, _deltaR, _deltaG, _deltaB); }
// The short cast keeps each negated delta a short after integer promotion.
TintBy* TintBy::reverse() const { return create(_duration, short(-_deltaR), short(-_deltaG), short(-_deltaB)); }
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    Color3B c = target->getColor();
    _fromR = c.r;
    _fromG = c.g;
    _fromB = c.b;
}
// Example: red 200 with a delta of 100 gives 250 at a time of 0.5 and is clamped to 255 at a time
// of 1.
void TintBy::update(float time) {
    if (!_target) return;
    // Components stay within 0 to 255.
    _target->setColor(
        Color3B(to_byte(_fromR + _deltaR * time), to_byte(_fromG + _deltaG * time), to_byte(_fromB + _deltaB * time)));
}

// ---------------------------------------------------------------- progress

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    return action_created(a, a->initWithDuration(duration, percent), "ProgressTo");
}
bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}
ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }
ProgressTo* ProgressTo::reverse() const { return nullptr; }
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The move starts at the timer's percentage (at the action's own for
    // another node); a full timer starts again from empty.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) _current = timer->getPercentage();
    _from = _current >= 100.f ? 0.f : _current;
}
void ProgressTo::update(float time) {
    // _current is updated whatever the target, so the action keeps the point where it stopped.
    _current = _from + (_to - _from) * time;
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target.get())) timer->setPercentage(_current);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    return action_created(a, a->initWithDuration(duration, fromPercentage, toPercentage), "ProgressFromTo");
}
bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    // _current starts at from. There is no startWithTarget of its own, so each run begins at
    // fromPercentage.
    _from = _current = fromPercentage;
    _to = toPercentage;
    return true;
}
ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }
// The reverse swaps the two percentages.
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }
void ProgressFromTo::update(float time) {
    _current = _from + (_to - _from) * time;
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target.get())) timer->setPercentage(_current);
}

// ---------------------------------------------------------------- tween

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    auto* a = new ActionTween();
    return action_created(a, a->initWithDuration(duration, key, from, to), "ActionTween");
}
bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    ActionInterval::initWithDuration(duration);
    _key = key;
    _from = from;
    _to = to;
    return true;
}
ActionTween* ActionTween::clone() const { return create(_duration, _key, _from, _to); }
// The reverse swaps from and to and keeps the key.
ActionTween* ActionTween::reverse() const { return create(_duration, _key, _to, _from); }
void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
}
void ActionTween::update(float dt) {
    // Only targets that are ActionTweenDelegates receive the value; for other targets update does
    // nothing. dt is the fraction of the action done: 0 gives _to − _delta, which equals _from,
    // and 1 gives _to.
    if (auto* delegate = dynamic_cast<ActionTweenDelegate*>(_target.get()))
        delegate->updateTweenAction(_to - _delta * (1.f - dt), _key);
}

}  // namespace cc
