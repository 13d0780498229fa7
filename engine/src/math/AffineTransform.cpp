/*
 * 2D affine transforms held as a, b, c, d, tx, ty, mapping (x, y) to (a·x + c·y + tx, b·x + d·y +
 * ty). Builders and combinators return new transforms by value. The Mat4 conversions place the six
 * values in a column-major 4×4 array at elements 0, 1, 4, 5, 12 and 13, with the rest set as in an
 * identity.
 */
#include "math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cc {

const AffineTransform AffineTransform::IDENTITY = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}

AffineTransform AffineTransformMakeIdentity() { return AffineTransform::IDENTITY; }

Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

// Gives the bounding box of the four mapped corners, so a rotation yields the box around the
// turned rectangle. Example: a 2 × 1 rectangle given a quarter turn spans width 1 and height 2.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    Vec2 p[4] = {PointApplyAffineTransform(Vec2(r.getMinX(), r.getMinY()), t),
                 PointApplyAffineTransform(Vec2(r.getMaxX(), r.getMinY()), t),
                 PointApplyAffineTransform(Vec2(r.getMinX(), r.getMaxY()), t),
                 PointApplyAffineTransform(Vec2(r.getMaxX(), r.getMaxY()), t)};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect RectApplyTransform(const Rect& r, const Mat4& m) { return RectApplyAffineTransform(r, Mat4ToAffine(m)); }
Vec2 PointApplyTransform(const Vec2& p, const Mat4& m) { return m.transformPoint2(p); }

// The translation is applied before t: the result maps p to t(p + (tx, ty)), so the offset is in
// t's local axes.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return AffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

// The rotation, by angle in radians, is likewise applied to points before t.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    return AffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty);
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return AffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

// Maps p to t2(t1(p)), so t1 is applied first.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                               t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                               t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    if (det == 0.f) return t;  // not invertible: left as it is
    float inv = 1.f / det;
    return AffineTransformMake(inv * t.d, -inv * t.b, -inv * t.c, inv * t.a, inv * (t.c * t.ty - t.d * t.tx),
                               inv * (t.b * t.tx - t.a * t.ty));
}

// Writes all 16 entries, so m need not be initialised.
void CGAffineToGL(const AffineTransform& t, float* m) {
    if (!m) return;
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.f;
    m[10] = m[15] = 1.f;
    m[0] = t.a;
    m[4] = t.c;
    m[12] = t.tx;
    m[1] = t.b;
    m[5] = t.d;
    m[13] = t.ty;
}

// Reads only the six affine entries; the rest of m is ignored.
void GLToCGAffine(const float* m, AffineTransform* t) {
    if (!m || !t) return;
    t->a = m[0];
    t->c = m[4];
    t->tx = m[12];
    t->b = m[1];
    t->d = m[5];
    t->ty = m[13];
}

Mat4 AffineToMat4(const AffineTransform& t) {
    Mat4 m;
    CGAffineToGL(t, m.m);
    return m;
}

AffineTransform Mat4ToAffine(const Mat4& m) {
    AffineTransform t;
    GLToCGAffine(m.m, &t);
    return t;
}

}  // namespace cc
