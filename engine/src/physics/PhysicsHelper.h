// Conversions between the engine's values and the solver's, and the checks
// that keep the solver's hard assertions from ever firing.
#pragma once
#include <chipmunk/chipmunk.h>

#include <cmath>

#include "base/Log.h"
#include "math/Vec2.h"
#include "physics/PhysicsTypes.h"

namespace cc {
namespace physics {

inline cpVect cpv(const Vec2& v) { return cpVect{cpFloat(v.x), cpFloat(v.y)}; }
inline Vec2 vec(const cpVect& v) { return Vec2(float(v.x), float(v.y)); }
inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// PHYSICS_INFINITY as the solver's infinity.
inline cpFloat cpInf(float v) { return v >= PHYSICS_INFINITY ? INFINITY : cpFloat(v); }
inline float clampInf(double v) { return v >= double(PHYSICS_INFINITY) ? PHYSICS_INFINITY : float(v); }
const float kPi = 3.14159265358979f;
inline float toDegrees(double r) { return float(r * 180.0 / 3.14159265358979323846); }
inline double toRadians(float d) { return double(d) * 3.14159265358979323846 / 180.0; }

}  // namespace physics
}  // namespace cc
