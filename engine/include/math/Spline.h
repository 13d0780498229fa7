// Cardinal splines, for the spline actions and drawings.
#pragma once
#include "math/Vec2.h"

namespace cc {

// The point at t (0 to 1) between p1 and p2 of a cardinal spline through p0 to p3.
Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

}  // namespace cc
