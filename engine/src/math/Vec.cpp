/*
 * Defines the fixed constant vectors, size and rect, and two Rect operations: testing whether a
 * circle touches the rect, and building the smallest rect that covers two rects.
 */
#include <algorithm>

#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cc {

const Vec2 Vec2::ZERO(0.f, 0.f);
const Vec2 Vec2::ONE(1.f, 1.f);
const Vec2 Vec2::UNIT_X(1.f, 0.f);
const Vec2 Vec2::UNIT_Y(0.f, 1.f);
// Anchors are fractions of width and height, from (0, 0) at bottom left to (1, 1) at top right.
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.f, 0.f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.f, 1.f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.f, 0.f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.f);

const Vec3 Vec3::ZERO(0.f, 0.f, 0.f);
const Vec3 Vec3::ONE(1.f, 1.f, 1.f);
const Vec3 Vec3::UNIT_X(1.f, 0.f, 0.f);
const Vec3 Vec3::UNIT_Y(0.f, 1.f, 0.f);
const Vec3 Vec3::UNIT_Z(0.f, 0.f, 1.f);

const Vec4 Vec4::ZERO(0.f, 0.f, 0.f, 0.f);
const Vec4 Vec4::ONE(1.f, 1.f, 1.f, 1.f);

const Size Size::ZERO(0.f, 0.f);
const Rect Rect::ZERO(0.f, 0.f, 0.f, 0.f);

bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    // Clamping the center into the rect gives the rect's closest point; for a rect spanning 0..10
    // and center (13, 5) that is (10, 5), so dx = 3 and a radius of 3 or more touches.
    float nx = std::max(getMinX(), std::min(center.x, getMaxX()));
    float ny = std::max(getMinY(), std::min(center.y, getMaxY()));
    float dx = center.x - nx, dy = center.y - ny;
    return dx * dx + dy * dy <= radius * radius;
}

// Mins and maxes of both rects are combined, so an empty rect at the origin still stretches the
// union to include (0, 0).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace cc
