// A 4x4 float matrix in column-major order: m[12], m[13], m[14] hold the translation.
#pragma once
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cc {

class Quaternion;

class Mat4 {
public:
    float m[16];

    // The identity. Inline, so that a matrix filled right after it is made
    // costs no stores of its own.
    constexpr Mat4() : m{1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f} {}
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
         float m33, float m34, float m41, float m42, float m43, float m44);
    explicit Mat4(const float* column_major);

    void set(const float* column_major);
    void setIdentity();
    void setZero();
    bool isIdentity() const;

    static void createTranslation(float x, float y, float z, Mat4* dst);
    static void createTranslation(const Vec3& t, Mat4* dst) { createTranslation(t.x, t.y, t.z, dst); }
    static void createScale(float x, float y, float z, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createRotation(const Quaternion& q, Mat4* dst);
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                            Mat4* dst);
    static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);

    float determinant() const;
    // False (and the matrix unchanged) when it cannot be inverted.
    bool inverse();
    Mat4 getInversed() const;
    void transpose();
    Mat4 getTransposed() const;

    void multiply(const Mat4& o) { *this = *this * o; }
    static void multiply(const Mat4& a, const Mat4& b, Mat4* dst);
    Mat4 operator*(const Mat4& o) const;
    Mat4& operator*=(const Mat4& o) {
        *this = *this * o;
        return *this;
    }
    // True when the matrix keeps the plane z = 0 and w as they are: the
    // transform of a node that turns, scales, skews and moves in x and y only.
    bool isAffine2D() const {
        return m[2] == 0.f && m[3] == 0.f && m[6] == 0.f && m[7] == 0.f && m[8] == 0.f && m[9] == 0.f && m[10] == 1.f &&
               m[11] == 0.f && m[14] == 0.f && m[15] == 1.f;
    }
    // *dst = a * b for a b that isAffine2D, without the terms of b's zeros and
    // ones: each sum starts from 0 and adds the other terms in the order
    // operator* adds them, so that the floats are the same for finite
    // matrices (a sum started from +0 is never -0, so the terms left out,
    // all zeros, change none). dst is neither a nor b.
    static void multiplyAffine2D(const Mat4& a, const Mat4& b, Mat4* dst) {
        const float* x = a.m;
        const float* y = b.m;
        float* r = dst->m;
        for (int row = 0; row < 4; ++row) {
            r[row] = (0.f + x[row] * y[0]) + x[4 + row] * y[1];
            r[4 + row] = (0.f + x[row] * y[4]) + x[4 + row] * y[5];
            r[8 + row] = 0.f + x[8 + row];
            r[12 + row] = ((0.f + x[row] * y[12]) + x[4 + row] * y[13]) + x[12 + row];
        }
    }
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotateZ(float angle);

    // Point: w = 1; vector: w = 0.
    void transformPoint(Vec3* point) const;
    void transformPoint(const Vec3& point, Vec3* dst) const;
    void transformVector(Vec3* vector) const;
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const;
    void transformVector(const Vec4& vector, Vec4* dst) const;
    Vec2 transformPoint2(const Vec2& p) const;

    // Splits into scale, rotation and translation; any output may be null.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    void getTranslation(Vec3* dst) const;

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;
};

}  // namespace cc
