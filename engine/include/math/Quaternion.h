/*
 * A quaternion with x, y, z as the vector part and w as the scalar part; the default one is the
 * identity (0, 0, 0, 1), and it has a product both with another quaternion and with a Vec3.
 */
#pragma once
#include "math/Vec3.h"

namespace cc {

class Mat4;

class Quaternion {
public:
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    Quaternion() = default;
    Quaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    // The members take their defaults first, then createFromAxisAngle writes its result into this
    // object.
    Quaternion(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }

    static Quaternion identity() { return Quaternion(); }
    static Quaternion zero() { return Quaternion(0, 0, 0, 0); }
    bool isIdentity() const { return x == 0.f && y == 0.f && z == 0.f && w == 1.f; }
    bool isZero() const { return x == 0.f && y == 0.f && z == 0.f && w == 0.f; }
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
    // Returns the angle in radians and stores the unit axis.
    float toAxisAngle(Vec3* axis) const;
    // Negates only the vector part; for a unit quaternion this is also its inverse.
    void conjugate() {
        x = -x;
        y = -y;
        z = -z;
    }
    Quaternion getConjugated() const { return Quaternion(-x, -y, -z, w); }
    bool inverse();
    Quaternion getInversed() const {
        // Works on a copy, so this quaternion stays as it is.
        Quaternion q(*this);
        q.inverse();
        return q;
    }
    void normalize();
    Quaternion getNormalized() const {
        Quaternion q(*this);
        q.normalize();
        return q;
    }
    void multiply(const Quaternion& q) { *this = *this * q; }
    Quaternion operator*(const Quaternion& q) const;
    Vec3 operator*(const Vec3& v) const;
    // Compares components exactly, so a unit quaternion and its negation, which stand for the same
    // rotation, compare unequal.
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }
    static void lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst);
    static void slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst);
};

}  // namespace cc
