/*
 * Evaluates a cardinal spline segment that runs from p1 at t = 0 to p2 at t = 1, with p0 and p3
 * shaping its tangents.
 */
#include "math/Spline.h"

namespace cc {

Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    // The Hermite basis with tangents scaled by (1 - tension) / 2.
    float s = (1.f - tension) / 2.f;
    float b1 = s * (-t3 + 2.f * t2 - t);
    float b2 = s * (-t3 + t2) + (2.f * t3 - 3.f * t2 + 1.f);
    float b3 = s * (t3 - 2.f * t2 + t) + (-2.f * t3 + 3.f * t2);
    float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

}  // namespace cc
