// Angles, clamps and the math types in one include.
#pragma once
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cc {
// The angle conversions and clampf work in float, and the two macros below forward to the degree
// and radian functions.
constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float deg) { return deg * kPi / 180.f; }
inline float radiansToDegrees(float rad) { return rad * 180.f / kPi; }
// Expects lo <= hi; a NaN v fails both comparisons and comes back unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace cc

#define CC_DEGREES_TO_RADIANS(d) (::cc::degreesToRadians(d))
#define CC_RADIANS_TO_DEGREES(r) (::cc::radiansToDegrees(r))
