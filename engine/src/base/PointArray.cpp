/*
 * A growable list of Vec2 control points with index-checked editing: out-of-range inserts,
 * replaces and removes are logged and ignored, while reads clamp the index. create, reverse and
 * clone return new autoreleased arrays.
 */
#include "base/PointArray.h"

#include <algorithm>

#include "base/Log.h"

namespace cc {

PointArray* PointArray::create(ssize_t capacity) {
    auto* a = new PointArray();
    // The reservation is only a hint: requests of 2^20 or more, or non-positive ones, reserve
    // nothing but still give a working array.
    if (capacity > 0 && capacity < 1 << 20) a->_points.reserve(size_t(capacity));
    a->autorelease();
    return a;
}

void PointArray::addControlPoint(const Vec2& controlPoint) { _points.push_back(controlPoint); }

void PointArray::insertControlPoint(const Vec2& controlPoint, ssize_t index) {
    // index may equal count, which appends.
    if (index < 0 || index > count()) {
        log("PointArray::insertControlPoint: refused, index out of range");
        return;
    }
    _points.insert(_points.begin() + index, controlPoint);
}

void PointArray::replaceControlPoint(const Vec2& controlPoint, ssize_t index) {
    if (index < 0 || index >= count()) {
        log("PointArray::replaceControlPoint: refused, index out of range");
        return;
    }
    _points[size_t(index)] = controlPoint;
}

void PointArray::removeControlPointAtIndex(ssize_t index) {
    if (index < 0 || index >= count()) {
        log("PointArray::removeControlPointAtIndex: refused, index out of range");
        return;
    }
    _points.erase(_points.begin() + index);
}

Vec2 PointArray::getControlPointAtIndex(ssize_t index) const {
    if (_points.empty()) return Vec2::ZERO;
    // Example: with 3 points, index 7 reads point 2 and index -1 reads point 0.
    index = std::max<ssize_t>(0, std::min<ssize_t>(count() - 1, index));
    return _points[size_t(index)];
}

PointArray* PointArray::reverse() const {
    PointArray* r = create(count());
    r->_points.assign(_points.rbegin(), _points.rend());
    return r;
}

void PointArray::reverseInline() { std::reverse(_points.begin(), _points.end()); }

PointArray* PointArray::clone() const {
    PointArray* c = create(count());
    c->_points = _points;
    return c;
}

}  // namespace cc
