/*
 * A four-component float vector with component-wise addition, subtraction and scaling, and exact
 * per-component equality; length is the square root of its dot product with itself, so (1, 1, 1,
 * 1) has length 2.
 */
#pragma once
#include <cmath>

namespace cc {

class Vec4 {
public:
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
    Vec4() = default;
    Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    Vec4 operator+(const Vec4& o) const { return Vec4(x + o.x, y + o.y, z + o.z, w + o.w); }
    Vec4 operator-(const Vec4& o) const { return Vec4(x - o.x, y - o.y, z - o.z, w - o.w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vec4& o) const { return !(*this == o); }
    void set(float ax, float ay, float az, float aw) {
        x = ax;
        y = ay;
        z = az;
        w = aw;
    }
    // All four components count, w included, unlike a three-component dot product.
    float dot(const Vec4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    float length() const { return std::sqrt(dot(*this)); }
    static const Vec4 ZERO;
    static const Vec4 ONE;
};

}  // namespace cc
