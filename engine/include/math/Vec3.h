/*
 * A three-component float vector with value semantics. The binary operators return a new vector,
 * while the compound operators change this one in place and return it for chaining. Length,
 * distance, normalization and the dot and cross products are all built on the component
 * arithmetic. Equality compares each component exactly, so values that differ only by rounding
 * compare unequal.
 */
#pragma once
#include <cmath>

namespace cc {

class Vec3 {
public:
    float x = 0.f, y = 0.f, z = 0.f;
    Vec3() = default;
    Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
    Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
    void set(float ax, float ay, float az) {
        x = ax;
        y = ay;
        z = az;
    }
    bool isZero() const { return x == 0.f && y == 0.f && z == 0.f; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Skips the square root, so comparing lengths this way is cheaper than comparing length()
    // results.
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const Vec3& o) const { return (*this - o).length(); }
    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed: UNIT_X.cross(UNIT_Y) gives (0·0−0·1, 0·0−1·0, 1·1−0·0) = (0, 0, 1); swapping
    // the operands flips the sign.
    Vec3 cross(const Vec3& o) const { return Vec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    static void cross(const Vec3& a, const Vec3& b, Vec3* dst) {
        // A null dst leaves nothing written.
        if (dst) *dst = a.cross(b);
    }
    void normalize() { *this = getNormalized(); }
    Vec3 getNormalized() const {
        float l = length();
        // A zero-length vector comes back unchanged instead of being divided by 0; (3, 0, 4) has
        // length 5 and becomes (0.6, 0, 0.8).
        return l > 0.f ? *this / l : *this;
    }
    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

}  // namespace cc
