/*
 * Checks the engine's math types against hand-worked results: Mat4 inversion, point and vector
 * transforms, decomposition, quaternion rotation, 2D affine transforms and their round trip
 * through Mat4, Rect queries and an orthographic projection. The last test holds
 * Mat4::multiplyAffine2D to the exact floats of the full product, signs of zeros included, and
 * checks which matrices isAffine2D refuses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/MathBase.h"

using namespace cc;

namespace {
// Compares all 16 entries within an absolute tolerance and names the failing index, since products
// after inversion differ from exact values by rounding.
void expectMatNear(const Mat4& a, const Mat4& b, float eps = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}
}  // namespace

TEST(EngineMath, InverseOfComposedTransformGivesIdentity) {
    Mat4 t, r, s;
    Mat4::createTranslation(10, -4, 2, &t);
    Mat4::createRotationZ(0.7f, &r);
    Mat4::createScale(2, 3, 0.5f, &s);
    Mat4 m = t * r * s;
    // Both orders are checked, as float rounding can leave one product near identity and not the
    // other.
    expectMatNear(m * m.getInversed(), Mat4::IDENTITY);
    expectMatNear(m.getInversed() * m, Mat4::IDENTITY);
}

TEST(EngineMath, SingularMatrixIsLeftUnchanged) {
    Mat4 z = Mat4::ZERO;
    // Besides reporting failure, a singular matrix must keep its entries, which the next line
    // checks against ZERO.
    EXPECT_FALSE(z.inverse());
    EXPECT_EQ(z, Mat4::ZERO);
}

TEST(EngineMath, TransformPointAppliesTranslationVectorDoesNot) {
    Mat4 t;
    Mat4::createTranslation(5, 6, 7, &t);
    Vec3 p(1, 1, 1), v(1, 1, 1);
    // The point gains the translation, (1+5, 1+6, 1+7) = (6, 7, 8), while the vector ignores it.
    t.transformPoint(&p);
    t.transformVector(&v);
    EXPECT_EQ(p, Vec3(6, 7, 8));
    EXPECT_EQ(v, Vec3(1, 1, 1));
}

TEST(EngineMath, DecomposeRecoversScaleRotationTranslation) {
    Quaternion q(Vec3(0, 0, 1), 0.5f);
    Mat4 r, s, t;
    Mat4::createRotation(q, &r);
    Mat4::createScale(2, 3, 4, &s);
    Mat4::createTranslation(1, 2, 3, &t);
    // Scale applies first, then rotation, then translation, and decompose must split this product
    // back into those three parts.
    Mat4 m = t * r * s;
    Vec3 scale, trans;
    Quaternion rot;
    ASSERT_TRUE(m.decompose(&scale, &rot, &trans));
    EXPECT_NEAR(scale.x, 2, 1e-4);
    EXPECT_NEAR(scale.y, 3, 1e-4);
    EXPECT_NEAR(scale.z, 4, 1e-4);
    // Compared exactly: the translation column of t * r * s is t's own, so no rounding enters it.
    EXPECT_EQ(trans, Vec3(1, 2, 3));
    EXPECT_NEAR(rot.z, q.z, 1e-4);
    EXPECT_NEAR(rot.w, q.w, 1e-4);
}

TEST(EngineMath, QuaternionRotatesVector) {
    Quaternion q(Vec3(0, 0, 1), kPi / 2);
    // A quarter turn about z takes (1, 0, 0) to (cos 90°, sin 90°, 0) = (0, 1, 0).
    Vec3 v = q * Vec3(1, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 1, 1e-5);
    Vec3 axis;
    EXPECT_NEAR(q.toAxisAngle(&axis), kPi / 2, 1e-5);
    EXPECT_NEAR(axis.z, 1, 1e-5);
}

TEST(EngineMath, AffineConcatInvertAndMatrixRoundTrip) {
    AffineTransform a = AffineTransformRotate(AffineTransformTranslate(AffineTransform::IDENTITY, 3, 4), 0.3f);
    AffineTransform b = AffineTransformScale(AffineTransform::IDENTITY, 2, 5);
    AffineTransform ab = AffineTransformConcat(a, b);
    Vec2 p(1.5f, -2);
    // Concatenating a then b must act like applying a and then b step by step.
    Vec2 viaConcat = PointApplyAffineTransform(p, ab);
    Vec2 stepwise = PointApplyAffineTransform(PointApplyAffineTransform(p, a), b);
    EXPECT_NEAR(viaConcat.x, stepwise.x, 1e-4);
    EXPECT_NEAR(viaConcat.y, stepwise.y, 1e-4);
    Vec2 back = PointApplyAffineTransform(viaConcat, AffineTransformInvert(ab));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    // Going through Mat4 and back must give a transform that compares equal.
    AffineTransform round = Mat4ToAffine(AffineToMat4(ab));
    EXPECT_TRUE(AffineTransformEqualToTransform(round, ab));
}

TEST(EngineMath, RectBoundsContainsIntersectsAndUnion) {
    Rect r(0, 0, 10, 20);
    // The far corner (10, 20) counts as inside, while x = 10.01 lies just past the right edge.
    EXPECT_TRUE(r.containsPoint(Vec2(10, 20)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    // Overlap is only the square from (9, 19) to (10, 20).
    EXPECT_TRUE(r.intersectsRect(Rect(9, 19, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
    // The union runs from x = -5 to 10 and from y = 0 to 5 + 30 = 35, so it is 15 by 35.
    EXPECT_EQ(r.unionWithRect(Rect(-5, 5, 2, 30)), Rect(-5, 0, 15, 35));
    // A quarter turn of a 2 by 1 rect swaps its bounding size to 1 by 2.
    Rect rotated = RectApplyAffineTransform(Rect(0, 0, 2, 1),
                                            AffineTransformRotate(AffineTransform::IDENTITY, kPi / 2));
    EXPECT_NEAR(rotated.size.width, 1, 1e-5);
    EXPECT_NEAR(rotated.size.height, 2, 1e-5);
}

TEST(EngineMath, OrthographicMapsCornersToClipSpace) {
    Mat4 o;
    // x from 0 to 960 and y from 0 to 640 map onto -1 to 1, so the top-right corner lands at (1,
    // 1).
    Mat4::createOrthographicOffCenter(0, 960, 0, 640, -1024, 1024, &o);
    Vec3 c(960, 640, 0);
    o.transformPoint(&c);
    EXPECT_NEAR(c.x, 1, 1e-5);
    EXPECT_NEAR(c.y, 1, 1e-5);
}

// The affine product of a matrix and a plane transform is the full product,
// float for float (the sign of zeros included), for parents of every kind.
TEST(EngineMath, AffineProductGivesTheFullProductsFloats) {
    Mat4 perspective, view, turnX, camera;
    Mat4::createPerspective(60.f, 1.5f, 1.f, 1000.f, &perspective);
    Mat4::createLookAt(Vec3(150.5f, 110.25f, 260.f), Vec3(160.f, 120.f, 0.f), Vec3(0.f, 1.f, 0.f), &view);
    Mat4::createRotationX(0.7f, &turnX);
    camera = perspective * view;
    Mat4 negativeZeros;
    // All-negative-zero entries make any wrong sign of a zero product visible.
    for (float& v : negativeZeros.m) v = -0.f;
    negativeZeros.m[0] = -1.f;
    negativeZeros.m[5] = -1.f;
    const Mat4 parents[] = {Mat4::IDENTITY, camera, view * turnX, negativeZeros};
    // Children as nodes make them: turned, scaled, skewed and moved in the plane.
    struct Child {
        float turn, scaleX, scaleY, skew, x, y;
    };
    // The -0 turn and translation, negative scale, tiny offset and extreme scales of 1e30 and
    // 1e-30 test signed zeros and overflow or underflow on both paths.
    const Child children[] = {
        {0.f, 1.f, 1.f, 0.f, 100.37f, 13.1f},    {-0.f, 1.f, 1.f, 0.f, 0.f, -0.f},
        {33.9f, 0.713f, 1.3f, 0.f, 7.5f, 9.25f}, {180.f, -2.f, 0.5f, 0.f, -3.f, 1e-7f},
        {12.f, 1.1f, 0.9f, 0.166f, 0.1f, 0.2f},  {90.f, 1e30f, 1e-30f, 0.f, 5.f, 6.f},
    };
    for (const Mat4& parent : parents)
        for (const Child& c : children) {
            Mat4 child;
            // Degrees become radians, negated; a turn of 90 gives r = -π/2.
            float r = -c.turn * 3.14159265f / 180.f;
            child.m[0] = std::cos(r) * c.scaleX;
            // Skew goes into m[1] only, added after the scaled sine.
            child.m[1] = std::sin(r) * c.scaleX + c.skew;
            child.m[4] = -std::sin(r) * c.scaleY;
            child.m[5] = std::cos(r) * c.scaleY;
            child.m[12] = c.x;
            child.m[13] = c.y;
            ASSERT_TRUE(child.isAffine2D());
            Mat4 affine;
            Mat4::multiplyAffine2D(parent, child, &affine);
            Mat4 full = parent * child;
            for (int i = 0; i < 16; ++i) {
                // Checked apart from the value because EXPECT_EQ counts -0 and +0 as equal.
                EXPECT_EQ(std::signbit(full.m[i]), std::signbit(affine.m[i])) << "entry " << i << ", turn " << c.turn;
                EXPECT_EQ(full.m[i], affine.m[i]) << "entry " << i << ", turn " << c.turn;
            }
        }
    // What is not a plane transform.
    Mat4 deep = Mat4::IDENTITY;
    deep.m[14] = 1.f;
    Mat4 scaledZ = Mat4::IDENTITY;
    scaledZ.m[10] = 2.f;
    // A z offset, a z scale, a turn about x and a projection each leave the plane, so none counts
    // as a plane transform.
    for (const Mat4& m : {deep, scaledZ, turnX, camera}) EXPECT_FALSE(m.isAffine2D());
}
