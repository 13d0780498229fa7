/*
 * Builds, converts and combines rotation quaternions held as x, y, z with w as the scalar part.
 * Axis-angle pairs and the rotation part of a Mat4 become quaternions, and toAxisAngle turns one
 * back into an axis and angle. The products compose two rotations or rotate a Vec3, and lerp and
 * slerp blend two quaternions by t.
 */
#include "math/Quaternion.h"

#include <cmath>

#include "math/Mat4.h"

namespace cc {

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    if (!dst) return;
    Vec3 n = axis.getNormalized();
    // Half the angle goes in: an angle of pi gives s = 1 and w = cos(pi/2) = 0, a unit quaternion
    // for any nonzero axis.
    float half = angle * 0.5f, s = std::sin(half);
    dst->x = n.x * s;
    dst->y = n.y * s;
    dst->z = n.z * s;
    dst->w = std::cos(half);
}

void Quaternion::createFromRotationMatrix(const Mat4& mat, Quaternion* dst) {
    if (!dst) return;
    const float* m = mat.m;
    // Indices 0, 5 and 10 are the diagonal of the upper 3x3 block.
    float trace = m[0] + m[5] + m[10];
    // A positive trace makes w large enough to divide by; the identity has trace 3, so s = 0.5 / 2
    // = 0.25, w = 1 and x = y = z = 0.
    if (trace > 0.f) {
        float s = 0.5f / std::sqrt(trace + 1.f);
        dst->w = 0.25f / s;
        dst->x = (m[6] - m[9]) * s;
        dst->y = (m[8] - m[2]) * s;
        dst->z = (m[1] - m[4]) * s;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        float s = 2.f * std::sqrt(1.f + m[0] - m[5] - m[10]);
        dst->w = (m[6] - m[9]) / s;
        dst->x = 0.25f * s;
        dst->y = (m[4] + m[1]) / s;
        dst->z = (m[8] + m[2]) / s;
    } else if (m[5] > m[10]) {
        float s = 2.f * std::sqrt(1.f + m[5] - m[0] - m[10]);
        dst->w = (m[8] - m[2]) / s;
        dst->x = (m[4] + m[1]) / s;
        dst->y = 0.25f * s;
        dst->z = (m[9] + m[6]) / s;
    } else {
        float s = 2.f * std::sqrt(1.f + m[10] - m[0] - m[5]);
        dst->w = (m[1] - m[4]) / s;
        dst->x = (m[8] + m[2]) / s;
        dst->y = (m[9] + m[6]) / s;
        dst->z = 0.25f * s;
    }
}

float Quaternion::toAxisAngle(Vec3* axis) const {
    Quaternion q = getNormalized();
    // s is the sine of half the angle; near zero the axis is undefined, so unit X is reported
    // instead.
    float s = std::sqrt(1.f - q.w * q.w);
    if (axis) {
        if (s < 1e-6f)
            axis->set(1.f, 0.f, 0.f);
        else
            axis->set(q.x / s, q.y / s, q.z / s);
    }
    // The clamp keeps acos in range when rounding pushes w just past 1 or -1.
    return 2.f * std::acos(q.w < -1.f ? -1.f : (q.w > 1.f ? 1.f : q.w));
}

bool Quaternion::inverse() {
    // n is the squared norm, and the conjugate divided by it inverts a quaternion of any length;
    // (0, 0, 0, 2) becomes (0, 0, 0, 0.5).
    float n = x * x + y * y + z * z + w * w;
    // A zero quaternion has no inverse and is left unchanged.
    if (n == 0.f) return false;
    x = -x / n;
    y = -y / n;
    z = -z / n;
    w = w / n;
    return true;
}

void Quaternion::normalize() {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0.f) return;
    x /= n;
    y /= n;
    z /= n;
    w /= n;
}

Quaternion Quaternion::operator*(const Quaternion& q) const {
    return Quaternion(w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                      w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z);
}

Vec3 Quaternion::operator*(const Vec3& v) const {
    Vec3 qv(x, y, z);
    Vec3 uv = qv.cross(v), uuv = qv.cross(uv);
    // This is the expanded form v + 2w(u×v) + 2u×(u×v), which rotates v only when the quaternion
    // is unit length.
    return v + uv * (2.f * w) + uuv * 2.f;
}

void Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst) {
    if (!dst) return;
    // Componentwise blend: t = 0 gives a and t = 1 gives b, and the result is not renormalized.
    float s = 1.f - t;
    *dst = Quaternion(s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z, s * a.w + t * b.w);
}

void Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst) {
    if (!dst) return;
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quaternion e = b;
    // A negative dot means the negation of b, the same rotation, lies nearer, so the shorter arc
    // is taken.
    if (cosom < 0.f) {
        cosom = -cosom;
        e = Quaternion(-b.x, -b.y, -b.z, -b.w);
    }
    float s0, s1;
    // When the two nearly coincide, sin(om) nears zero, so plain linear weights are used instead.
    if (1.f - cosom > 1e-6f) {
        float om = std::acos(cosom), sinom = std::sin(om);
        s0 = std::sin((1.f - t) * om) / sinom;
        s1 = std::sin(t * om) / sinom;
    } else {
        s0 = 1.f - t;
        s1 = t;
    }
    *dst = Quaternion(s0 * a.x + s1 * e.x, s0 * a.y + s1 * e.y, s0 * a.z + s1 * e.z, s0 * a.w + s1 * e.w);
}

}  // namespace cc
