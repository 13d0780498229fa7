// An axis-aligned box, the bounding volume of meshes. An empty box has its
// minimum above its maximum (the reset state); updateMinMax grows it.
#pragma once
#include <cstddef>

#include "math/Mat4.h"
#include "math/Vec3.h"

namespace cc {

class AABB {
public:
    AABB();
    AABB(const Vec3& min, const Vec3& max);
    Vec3 getCenter() const;
    // Writes the 8 corners: front face (z = max) counter-clockwise from the
    // left top, then back face (z = min) from the right top. Null is refused.
    void getCorners(Vec3* dst) const;
    bool intersects(const AABB& aabb) const;
    bool containPoint(const Vec3& point) const;
    void merge(const AABB& box);
    void set(const Vec3& min, const Vec3& max);
    void reset();
    bool isEmpty() const;
    // Grows the box to hold the points; null or a count below 1 does nothing.
    void updateMinMax(const Vec3* point, ptrdiff_t num);
    // The box that holds this box's corners moved by the matrix.
    void transform(const Mat4& mat);

    Vec3 _min;
    Vec3 _max;
};

}  // namespace cc
