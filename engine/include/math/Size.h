/*
 * A width and height pair with component-wise sums, differences and float scaling that converts to
 * and from Vec2.
 */
#pragma once
#include "math/Vec2.h"

namespace cc {

class Size {
public:
    float width = 0.f, height = 0.f;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    // Explicit, so a Vec2 never becomes a Size by accident, while the conversion to Vec2 below is
    // implicit.
    explicit Size(const Vec2& p) : width(p.x), height(p.y) {}
    operator Vec2() const { return Vec2(width, height); }
    // Compares both fields exactly, with no tolerance.
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
    Size operator+(const Size& o) const { return Size(width + o.width, height + o.height); }
    Size operator-(const Size& o) const { return Size(width - o.width, height - o.height); }
    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    static const Size ZERO;
};

}  // namespace cc
