/*
 * 4×4 float matrices stored column by column, with element (row, column) at m[column × 4 + row].
 * Alongside inversion, products and vector transforms there are factories for translation, scale,
 * rotation, projection and view matrices. A factory given a null output pointer, or a projection
 * given degenerate bounds, leaves the output untouched. Products compose right to left: a * b
 * applies b to a vector first, so translate, scale and rotateZ put the new step before the
 * existing transform.
 */
#include "math/Mat4.h"

#include <cmath>
#include <cstring>

#include "math/Quaternion.h"

namespace cc {

namespace {
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

const Mat4 Mat4::IDENTITY;
const Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

// Arguments in row order (mRC), stored by columns.
Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
           float m33, float m34, float m41, float m42, float m43, float m44) {
    m[0] = m11;
    m[1] = m21;
    m[2] = m31;
    m[3] = m41;
    m[4] = m12;
    m[5] = m22;
    m[6] = m32;
    m[7] = m42;
    m[8] = m13;
    m[9] = m23;
    m[10] = m33;
    m[11] = m43;
    m[12] = m14;
    m[13] = m24;
    m[14] = m34;
    m[15] = m44;
}

Mat4::Mat4(const float* column_major) { set(column_major); }

// A null pointer gives the identity instead of being read.
void Mat4::set(const float* column_major) {
    if (column_major)
        std::memcpy(m, column_major, sizeof m);
    else
        setIdentity();
}
void Mat4::setIdentity() { std::memcpy(m, kIdentity, sizeof m); }
void Mat4::setZero() { std::memset(m, 0, sizeof m); }
// The comparison is exact and bitwise: a matrix that is the identity only up to rounding, or that
// holds −0 entries, does not count.
bool Mat4::isIdentity() const { return std::memcmp(m, kIdentity, sizeof m) == 0; }

void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    if (!dst) return;
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}
void Mat4::createScale(float x, float y, float z, Mat4* dst) {
    if (!dst) return;
    dst->setIdentity();
    dst->m[0] = x;
    dst->m[5] = y;
    dst->m[10] = z;
}
// Angles in radians, with right-handed signs; Y and Z follow the same pattern.
void Mat4::createRotationX(float a, Mat4* dst) {
    if (!dst) return;
    dst->setIdentity();
    float c = std::cos(a), s = std::sin(a);
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}
void Mat4::createRotationY(float a, Mat4* dst) {
    if (!dst) return;
    dst->setIdentity();
    float c = std::cos(a), s = std::sin(a);
    dst->m[0] = c;
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}
void Mat4::createRotationZ(float a, Mat4* dst) {
    if (!dst) return;
    dst->setIdentity();
    float c = std::cos(a), s = std::sin(a);
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}
// The formula assumes q has unit length.
void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    if (!dst) return;
    float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    float* o = dst->m;
    o[0] = 1.f - yy - zz;
    o[1] = xy + wz;
    o[2] = xz - wy;
    o[3] = 0.f;
    o[4] = xy - wz;
    o[5] = 1.f - xx - zz;
    o[6] = yz + wx;
    o[7] = 0.f;
    o[8] = xz + wy;
    o[9] = yz - wx;
    o[10] = 1.f - xx - yy;
    o[11] = 0.f;
    o[12] = 0.f;
    o[13] = 0.f;
    o[14] = 0.f;
    o[15] = 1.f;
}
void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    Quaternion q;
    Quaternion::createFromAxisAngle(axis, angle, &q);
    createRotation(q, dst);
}

// OpenGL-style orthographic projection mapping l..r, b..t and n..f to −1..1. Equal bounds would
// divide by zero, so dst is left as it is.
void Mat4::createOrthographicOffCenter(float l, float r, float b, float t, float n, float f, Mat4* dst) {
    if (!dst || r == l || t == b || f == n) return;
    dst->setZero();
    dst->m[0] = 2.f / (r - l);
    dst->m[5] = 2.f / (t - b);
    dst->m[10] = 2.f / (n - f);
    dst->m[12] = (l + r) / (l - r);
    dst->m[13] = (t + b) / (b - t);
    dst->m[14] = (n + f) / (n - f);
    dst->m[15] = 1.f;
}

// fov is the full vertical angle in degrees. Example: 90 gives theta π/4, tangent 1 and factor 1,
// so y passes unscaled and x is divided by aspect.
void Mat4::createPerspective(float fov, float aspect, float n, float f, Mat4* dst) {
    if (!dst || aspect == 0.f || f == n) return;
    float theta = fov * 3.14159265358979323846f / 360.f;  // half the angle, in radians
    float divisor = std::tan(theta);
    if (divisor == 0.f) return;
    float factor = 1.f / divisor;
    dst->setZero();
    dst->m[0] = factor / aspect;
    dst->m[5] = factor;
    dst->m[10] = (f + n) / (n - f);
    // The −1 in row 4 puts −z into w for the perspective divide.
    dst->m[11] = -1.f;
    dst->m[14] = 2.f * f * n / (n - f);
}

// Builds a view matrix whose rows are the camera's axes, with z pointing from the target back to
// the eye. The last column moves the eye to the origin.
void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    if (!dst) return;
    Vec3 zaxis = (eye - target).getNormalized();
    Vec3 xaxis = up.cross(zaxis).getNormalized();
    Vec3 yaxis = zaxis.cross(xaxis).getNormalized();
    float* o = dst->m;
    o[0] = xaxis.x;
    o[1] = yaxis.x;
    o[2] = zaxis.x;
    o[3] = 0.f;
    o[4] = xaxis.y;
    o[5] = yaxis.y;
    o[6] = zaxis.y;
    o[7] = 0.f;
    o[8] = xaxis.z;
    o[9] = yaxis.z;
    o[10] = zaxis.z;
    o[11] = 0.f;
    o[12] = -xaxis.dot(eye);
    o[13] = -yaxis.dot(eye);
    o[14] = -zaxis.dot(eye);
    o[15] = 1.f;
}

// Laplace expansion by complementary 2×2 minors: a0..a5 come from columns 0 and 1, b0..b5 from
// columns 2 and 3.
float Mat4::determinant() const {
    float a0 = m[0] * m[5] - m[1] * m[4];
    float a1 = m[0] * m[6] - m[2] * m[4];
    float a2 = m[0] * m[7] - m[3] * m[4];
    float a3 = m[1] * m[6] - m[2] * m[5];
    float a4 = m[1] * m[7] - m[3] * m[5];
    float a5 = m[2] * m[7] - m[3] * m[6];
    float b0 = m[8] * m[13] - m[9] * m[12];
    float b1 = m[8] * m[14] - m[10] * m[12];
    float b2 = m[8] * m[15] - m[11] * m[12];
    float b3 = m[9] * m[14] - m[10] * m[13];
    float b4 = m[9] * m[15] - m[11] * m[13];
    float b5 = m[10] * m[15] - m[11] * m[14];
    return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
}

// Computes the adjugate from the same minors and divides it by the determinant. At |det| ≤ 2e-37
// it returns false and leaves the matrix unchanged.
bool Mat4::inverse() {
    float a0 = m[0] * m[5] - m[1] * m[4];
    float a1 = m[0] * m[6] - m[2] * m[4];
    float a2 = m[0] * m[7] - m[3] * m[4];
    float a3 = m[1] * m[6] - m[2] * m[5];
    float a4 = m[1] * m[7] - m[3] * m[5];
    float a5 = m[2] * m[7] - m[3] * m[6];
    float b0 = m[8] * m[13] - m[9] * m[12];
    float b1 = m[8] * m[14] - m[10] * m[12];
    float b2 = m[8] * m[15] - m[11] * m[12];
    float b3 = m[9] * m[14] - m[10] * m[13];
    float b4 = m[9] * m[15] - m[11] * m[13];
    float b5 = m[10] * m[15] - m[11] * m[14];
    float det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    if (std::fabs(det) <= 2e-37f) return false;
    Mat4 inv;
    float* o = inv.m;
    o[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
    o[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
    o[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
    o[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;
    o[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
    o[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
    o[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
    o[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;
    o[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
    o[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
    o[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
    o[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;
    o[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
    o[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
    o[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
    o[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;
    for (float& v : inv.m) v /= det;
    *this = inv;
    return true;
}

// A singular matrix comes back as an unchanged copy.
Mat4 Mat4::getInversed() const {
    Mat4 r(*this);
    r.inverse();
    return r;
}

void Mat4::transpose() { *this = getTransposed(); }
Mat4 Mat4::getTransposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

// Goes through a temporary, so dst may be a or b.
void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4* dst) {
    if (dst) *dst = a * b;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.f;
            // Row of this times column of o.
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

bool Mat4::operator==(const Mat4& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }

void Mat4::translate(float x, float y, float z) {
    Mat4 t;
    createTranslation(x, y, z, &t);
    *this = *this * t;
}
void Mat4::scale(float x, float y, float z) {
    Mat4 s;
    createScale(x, y, z, &s);
    *this = *this * s;
}
void Mat4::rotateZ(float angle) {
    Mat4 r;
    createRotationZ(angle, &r);
    *this = *this * r;
}

// w = 1 adds the translation and w = 0 leaves it out. The fourth row is not used, so there is no
// perspective divide.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    if (!dst) return;
    dst->x = x * m[0] + y * m[4] + z * m[8] + w * m[12];
    dst->y = x * m[1] + y * m[5] + z * m[9] + w * m[13];
    dst->z = x * m[2] + y * m[6] + z * m[10] + w * m[14];
}
void Mat4::transformPoint(Vec3* p) const {
    if (p) transformVector(p->x, p->y, p->z, 1.f, p);
}
void Mat4::transformPoint(const Vec3& p, Vec3* dst) const { transformVector(p.x, p.y, p.z, 1.f, dst); }
void Mat4::transformVector(Vec3* v) const {
    if (v) transformVector(v->x, v->y, v->z, 0.f, v);
}
void Mat4::transformVector(Vec4* v) const {
    if (v) transformVector(*v, v);
}
void Mat4::transformVector(const Vec4& v, Vec4* dst) const {
    if (!dst) return;
    Vec4 r(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
           v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14], v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
    *dst = r;
}
// The point is taken at z = 0 and w = 1.
Vec2 Mat4::transformPoint2(const Vec2& p) const {
    Vec3 r;
    transformVector(p.x, p.y, 0.f, 1.f, &r);
    return Vec2(r.x, r.y);
}

void Mat4::getTranslation(Vec3* dst) const {
    if (dst) dst->set(m[12], m[13], m[14]);
}

// Each scale is the length of a basis column, and the z scale turns negative when the determinant
// is. Translation is written before the near-zero scale check, so it is filled even when false
// returns. Example: columns (2,0,0), (0,3,0), (0,0,−1) give scale (2, 3, −1) and an identity
// rotation.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    if (translation) translation->set(m[12], m[13], m[14]);
    if (!scale && !rotation) return true;
    Vec3 xa(m[0], m[1], m[2]), ya(m[4], m[5], m[6]), za(m[8], m[9], m[10]);
    float sx = xa.length(), sy = ya.length(), sz = za.length();
    if (determinant() < 0) sz = -sz;
    if (scale) scale->set(sx, sy, sz);
    if (!rotation) return true;
    if (std::fabs(sx) < 1e-7f || std::fabs(sy) < 1e-7f || std::fabs(sz) < 1e-7f) return false;
    Mat4 r;
    r.m[0] = m[0] / sx;
    r.m[1] = m[1] / sx;
    r.m[2] = m[2] / sx;
    r.m[4] = m[4] / sy;
    r.m[5] = m[5] / sy;
    r.m[6] = m[6] / sy;
    r.m[8] = m[8] / sz;
    r.m[9] = m[9] / sz;
    r.m[10] = m[10] / sz;
    Quaternion::createFromRotationMatrix(r, rotation);
    return true;
}

}  // namespace cc
