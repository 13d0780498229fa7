// Spline paths and the camera actions.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/Node.h"
#include "actions/ActionCreate.h"
#include "actions/ActionIntervals.h"
#include "base/Services.h"

namespace cc {

// ---------------------------------------------------------------- CardinalSplineTo

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    auto* a = new CardinalSplineTo();
    return action_created(a, a->initWithDuration(duration, points, tension), "CardinalSplineTo");
}

CardinalSplineTo::~CardinalSplineTo() {
    if (_points) _points->release();
}

// Refuses a null array and returns false. The new array is retained before the old one is
// released, so passing the array already held does not free it.
bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    if (!points) {
        log("CardinalSplineTo::initWithDuration: refused, null points");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    points->retain();
    if (_points) _points->release();
    _points = points;
    _tension = tension;
    return true;
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    // The copy gets a cloned point array; with no points the result is null.
    return _points ? create(_duration, _points->clone(), _tension) : nullptr;
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    return _points ? create(_duration, _points->reverse(), _tension) : nullptr;
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ssize_t n = _points ? _points->count() : 0;
    // One segment per pair of points; fewer than two points make no segment.
    _deltaT = n > 1 ? 1.f / float(n - 1) : 0.f;
    // Recording the current position means the first update sees no outside movement.
    if (target) _previousPosition = target->getPosition();
    _accumulatedDiff = Vec2::ZERO;
}

void CardinalSplineTo::update(float time) {
    if (!_target || !_points || _points->count() == 0) return;
    ssize_t p;
    float lt;
    if (!(time > 0.f)) time = 0.f;  // negative or not a number
    // At or past the end, or with fewer than two points, the last point is used with local time 1.
    if (time >= 1.f || _deltaT <= 0.f) {
        p = _points->count() - 1;
        lt = 1.f;
    } else {
        // Example: with a _deltaT of 0.25 and a time of 0.6, p is 2 and lt is (0.6 − 0.5) / 0.25 =
        // 0.4, which is 40% of the way along the segment that starts at point 2.
        p = ssize_t(time / _deltaT);
        lt = (time - _deltaT * float(p)) / _deltaT;
    }
    // The spline position at lt comes from the four control points p − 1 to p + 2 together with
    // the tension.
    Vec2 next = ccCardinalSplineAt(_points->getControlPointAtIndex(p - 1), _points->getControlPointAtIndex(p),
                                   _points->getControlPointAtIndex(p + 1), _points->getControlPointAtIndex(p + 2),
                                   _tension, lt);
    // Whatever else moved the node keeps adding up.
    Vec2 diff = _target->getPosition() - _previousPosition;
    // Example: the spline placed the node at (10, 0) and something else set it to (10, 4). The 4
    // in y is added now and stays added on every later update.
    if (diff.x != 0.f || diff.y != 0.f) _accumulatedDiff += diff;
    next += _accumulatedDiff;
    updatePosition(next);
}

// This is the hook where subclasses place the node. _previousPosition must be the position
// actually set, or the next update would count the gap as outside movement.
void CardinalSplineTo::updatePosition(Vec2& newPos) {
    if (_target) _target->setPosition(newPos);
    _previousPosition = newPos;
}

// ---------------------------------------------------------------- CardinalSplineBy

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    auto* a = new CardinalSplineBy();
    return action_created(a, a->initWithDuration(duration, points, tension), "CardinalSplineBy");
}

void CardinalSplineBy::startWithTarget(Node* target) {
    // The points of a By path are offsets from the node's position at start.
    CardinalSplineTo::startWithTarget(target);
    if (target) _startPosition = target->getPosition();
}

void CardinalSplineBy::updatePosition(Vec2& newPos) {
    // The absolute position is stored, since that is what the base update compares against the
    // node's position.
    Vec2 p = newPos + _startPosition;
    if (_target) _target->setPosition(p);
    _previousPosition = p;
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    return _points ? create(_duration, _points->clone(), _tension) : nullptr;
}

// The relative path walked backwards: from the origin to minus the last point.
static PointArray* reversed_relative(const PointArray* points) {
    // Example: points (0, 0), (10, 0) and (10, 5) give (0, 0), (0, −5) and (−10, −5), which walks
    // the path backwards from where the node ends. An empty array gives an empty array.
    PointArray* r = PointArray::create(points->count());
    if (points->count() == 0) return r;
    Vec2 last = points->getControlPointAtIndex(points->count() - 1);
    for (ssize_t i = points->count() - 1; i >= 0; --i) r->addControlPoint(points->getControlPointAtIndex(i) - last);
    return r;
}

CardinalSplineBy* CardinalSplineBy::reverse() const {
    // Offsets need this relative reversal. Reversing the order of the points alone would make the
    // path start at the last offset.
    return _points ? create(_duration, reversed_relative(_points), _tension) : nullptr;
}

// ---------------------------------------------------------------- Catmull-Rom

CatmullRomTo* CatmullRomTo::create(float dt, PointArray* points) {
    auto* a = new CatmullRomTo();
    return action_created(a, a->initWithDuration(dt, points), "CatmullRomTo");
}
bool CatmullRomTo::initWithDuration(float dt, PointArray* points) {
    // This is the cardinal spline with a fixed tension of 0.5.
    return CardinalSplineTo::initWithDuration(dt, points, 0.5f);
}
CatmullRomTo* CatmullRomTo::clone() const { return _points ? create(_duration, _points->clone()) : nullptr; }
CatmullRomTo* CatmullRomTo::reverse() const { return _points ? create(_duration, _points->reverse()) : nullptr; }

CatmullRomBy* CatmullRomBy::create(float dt, PointArray* points) {
    auto* a = new CatmullRomBy();
    return action_created(a, a->initWithDuration(dt, points), "CatmullRomBy");
}
bool CatmullRomBy::initWithDuration(float dt, PointArray* points) {
    return CardinalSplineTo::initWithDuration(dt, points, 0.5f);
}
CatmullRomBy* CatmullRomBy::clone() const { return _points ? create(_duration, _points->clone()) : nullptr; }
CatmullRomBy* CatmullRomBy::reverse() const {
    // The points are offsets, so the reversal is the same as in CardinalSplineBy.
    return _points ? create(_duration, reversed_relative(_points)) : nullptr;
}

// ---------------------------------------------------------------- ActionCamera

ActionCamera::ActionCamera() : _center(0.f, 0.f, 0.f), _eye(0.f, 0.f, FLT_EPSILON), _up(0.f, 1.f, 0.f) {}

// Each setter rebuilds the target's transform at once. Before the action has a target, this does
// nothing.
void ActionCamera::setEye(const Vec3& eye) {
    _eye = eye;
    updateTransform();
}
void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }
void ActionCamera::setCenter(const Vec3& center) {
    _center = center;
    updateTransform();
}
void ActionCamera::setUp(const Vec3& up) {
    _up = up;
    updateTransform();
}

void ActionCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    updateTransform();
}

void ActionCamera::updateTransform() {
    if (!_target) return;
    // Only the direction of the view turns the target: the eye's distance
    // would move it along the depth axis, which the 2D scene has no use for.
    Vec3 d = _eye - _center;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float upLen = std::sqrt(_up.x * _up.x + _up.y * _up.y + _up.z * _up.z);
    // A zero, NaN or infinite length leaves the target's transform as it was.
    if (!(len > 0.f) || !(upLen > 0.f) || !std::isfinite(len) || !std::isfinite(upLen)) return;
    Vec3 eye(d.x / len, d.y / len, d.z / len);
    // An up vector along the view gives no orientation: any other up serves,
    // since the view then sees the target edge-on whatever its roll.
    Vec3 up = _up;
    // side is the cross product of up and the view direction; it is near zero when up is parallel
    // to the view.
    Vec3 side(up.y * eye.z - up.z * eye.y, up.z * eye.x - up.x * eye.z, up.x * eye.y - up.y * eye.x);
    // The threshold scales with the length of up, so the test does not depend on that length. The
    // fallback up is z, unless the view itself lies mostly along z (|eye.z| ≥ 0.9), in which case
    // it is x.
    if (side.x * side.x + side.y * side.y + side.z * side.z < 1e-10f * upLen * upLen)
        up = std::fabs(eye.z) < 0.9f ? Vec3(0.f, 0.f, 1.f) : Vec3(1.f, 0.f, 0.f);
    Mat4 look;
    Mat4::createLookAt(eye, Vec3(0.f, 0.f, 0.f), up, &look);
    look.m[12] = look.m[13] = look.m[14] = 0.f;
    Vec2 anchor = _target->getAnchorPointInPoints();
    Mat4 to, back;
    Mat4::createTranslation(anchor.x, anchor.y, 0.f, &to);
    Mat4::createTranslation(-anchor.x, -anchor.y, 0.f, &back);
    // Moving the anchor to the origin, rotating and moving back makes the target turn about its
    // anchor point.
    Mat4 mv = to * look * back;
    _target->setAdditionalTransform(&mv);
}

// Copies the fields directly, and the copy is returned autoreleased; the copy has no target, so
// there is no transform to update yet.
ActionCamera* ActionCamera::clone() const {
    auto* a = new ActionCamera();
    a->initWithDuration(_duration);
    a->_center = _center;
    a->_eye = _eye;
    a->_up = _up;
    a->autorelease();
    return a;
}

// The qualified call builds a plain ActionCamera with the same eye, center and up.
ActionCamera* ActionCamera::reverse() const { return ActionCamera::clone(); }

// ---------------------------------------------------------------- OrbitCamera

namespace {
constexpr float kHalfTurn = 3.14159265358979323846f;
float radians(float degrees) { return degrees * kHalfTurn / 180.f; }
float degrees(float radians) { return radians * 180.f / kHalfTurn; }
// The eye distance of one radius unit; 1 while the window has no size.
float eye_unit() {
    float z = Services::getZEye();
    return z > 0.f ? z : 1.f;
}
}  // namespace

OrbitCamera* OrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    auto* a = new OrbitCamera();
    return action_created(a, a->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX),
                          "OrbitCamera");
}

bool OrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    ActionInterval::initWithDuration(t);
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    _radDeltaZ = radians(deltaAngleZ);
    _radDeltaX = radians(deltaAngleX);
    return true;
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const {
    // The reverse starts where this action ends and runs every delta backwards. Example: a radius
    // of 1 with a delta of 2 reverses to a radius of 3 with a delta of −2.
    return create(_duration, _radius + _deltaRadius, -_deltaRadius, _angleZ + _deltaAngleZ, -_deltaAngleZ,
                  _angleX + _deltaAngleX, -_deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    // The base start applies the current eye first; sphericalRadius then reads _eye and _center.
    ActionCamera::startWithTarget(target);
    float r, zenith, azimuth;
    sphericalRadius(&r, &zenith, &azimuth);
    // NaN arguments take the camera's current coordinates.
    if (std::isnan(_radius)) _radius = r;
    if (std::isnan(_angleZ)) _angleZ = degrees(zenith);
    if (std::isnan(_angleX)) _angleX = degrees(azimuth);
    // The resolved angles are stored back into the fields, so clone and reverse after start use
    // them instead of NaN.
    _radZ = radians(_angleZ);
    _radX = radians(_angleX);
}

void OrbitCamera::update(float time) {
    // The radius is measured in units of eye_unit. Example: a radius of 1, a deltaRadius of 1, a
    // time of 0.5 and an eye unit of 100 give 150.
    float r = (_radius + _deltaRadius * time) * eye_unit();
    float za = _radZ + _radDeltaZ * time;
    float xa = _radX + _radDeltaX * time;
    // Converts spherical to Cartesian coordinates about the center: za is measured from +z, and xa
    // in the xy plane from +x.
    setEye(std::sin(za) * std::cos(xa) * r + _center.x, std::sin(za) * std::sin(xa) * r + _center.y,
           std::cos(za) * r + _center.z);
}

// Inverts the conversion done in update, returning the radius and the two angles in radians.
void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    Vec3 d = _eye - _center;
    float r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float s = std::sqrt(d.x * d.x + d.y * d.y);
    // The epsilon replaces a zero length so that the divisions below stay finite.
    if (s == 0.f) s = FLT_EPSILON;
    if (r == 0.f) r = FLT_EPSILON;
    // The clamps stop rounding from pushing the ratio outside the domain of acos and asin.
    if (zenith) *zenith = std::acos(std::max(-1.f, std::min(1.f, d.z / r)));
    float a = std::asin(std::max(-1.f, std::min(1.f, d.y / s)));
    // asin only covers −90° to 90°, so for negative x the angle is mirrored. Example: d = (−1, 0,
    // 0) gives a = 0 and an azimuth of a half turn.
    if (azimuth) *azimuth = d.x < 0.f ? kHalfTurn - a : a;
    // Dividing by eye_unit matches the scaling that update applies.
    if (newRadius) *newRadius = r / eye_unit();
}

}  // namespace cc
