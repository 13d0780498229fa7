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

    Mat4();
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
