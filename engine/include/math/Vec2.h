/*
 * A 2D float vector for points, offsets and directions, with operators, in-place methods that
 * reuse those operators, and helpers for length, dot and cross products, angles, rotation,
 * interpolation and normalizing; Point is another name for it.
 */
#pragma once
#include <cmath>

namespace cc {

class Vec2 {
public:
    float x = 0.f, y = 0.f;
    Vec2() = default;
    Vec2(float ax, float ay) : x(ax), y(ay) {}
    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    // Orders by x, then by y, so Vec2 can key ordered containers; it is not a geometric
    // comparison.
    bool operator<(const Vec2& o) const { return x < o.x || (x == o.x && y < o.y); }
    bool equals(const Vec2& o) const { return *this == o; }
    // Each component is checked on its own, edges included: (1, 1) and (1.05, 0.95) are equal
    // within 0.1.
    bool fuzzyEquals(const Vec2& o, float variance) const {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }
    bool isZero() const { return x == 0.f && y == 0.f; }
    void set(float ax, float ay) {
        x = ax;
        y = ay;
    }
    void setZero() { x = y = 0.f; }
    void add(const Vec2& o) { *this += o; }
    void subtract(const Vec2& o) { *this -= o; }
    void scale(float s) { *this *= s; }
    void negate() {
        x = -x;
        y = -y;
    }
    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so distances can be compared more cheaply.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The z of the 3D cross product: positive when o lies counterclockwise of this, as UNIT_X
    // cross UNIT_Y gives 1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Radians from the positive x axis, from -pi to pi.
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle from this vector to the other, in radians.
    float getAngle(const Vec2& o) const { return std::atan2(cross(o), dot(o)); }
    // Turns 90 degrees counterclockwise, (1, 0) to (0, 1); getRPerp turns clockwise.
    Vec2 getPerp() const { return Vec2(-y, x); }
    Vec2 getRPerp() const { return Vec2(y, -x); }
    Vec2 getMidpoint(const Vec2& o) const { return Vec2((x + o.x) * 0.5f, (y + o.y) * 0.5f); }
    // Alpha 0 gives this and 1 gives to; alpha is not clamped, so values outside 0 to 1
    // extrapolate.
    Vec2 lerp(const Vec2& to, float alpha) const { return *this * (1.f - alpha) + to * alpha; }
    // Turns counterclockwise by angle radians around pivot: (2, 0) around (1, 0) by pi/2 gives
    // about (1, 1).
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const {
        Vec2 d = *this - pivot;
        float c = std::cos(angle), s = std::sin(angle);
        return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    void normalize() { *this = getNormalized(); }
    Vec2 getNormalized() const {
        float l = length();
        // A zero-length vector comes back unchanged instead of being divided by zero.
        return l > 0.f ? Vec2(x / l, y / l) : *this;
    }
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the scalar come first, as in 2.f * v.
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

}  // namespace cc
