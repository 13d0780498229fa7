// A list of control points, the path of the spline actions and drawings.
#pragma once
#include <sys/types.h>

#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Vec2.h"

namespace cc {

// A list of control points.
class PointArray : public Ref, public Clonable {
public:
    static PointArray* create(ssize_t capacity);
    void addControlPoint(const Vec2& controlPoint);
    // Indexes out of range are refused.
    void insertControlPoint(const Vec2& controlPoint, ssize_t index);
    void replaceControlPoint(const Vec2& controlPoint, ssize_t index);
    void removeControlPointAtIndex(ssize_t index);
    // Clamped to the list; Vec2::ZERO for an empty list.
    Vec2 getControlPointAtIndex(ssize_t index) const;
    ssize_t count() const { return ssize_t(_points.size()); }
    PointArray* reverse() const;
    void reverseInline();
    PointArray* clone() const override;
    const std::vector<Vec2>& getControlPoints() const { return _points; }

protected:
    PointArray() = default;
    std::vector<Vec2> _points;
};

}  // namespace cc
