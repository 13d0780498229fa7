/*
 * Defines a few Vec2 constants and the zero Size.
 */
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {
const Vec2 Vec2::ZERO(0.f, 0.f);
const Vec2 Vec2::ONE(1.f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Size Size::ZERO(0.f, 0.f);
}  // namespace cc
