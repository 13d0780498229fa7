// A ray: an origin and a unit direction (+z by default).
#pragma once
#include "3d/AABB.h"
#include "3d/OBB.h"

namespace cc {

class Ray {
public:
    Ray();
    // A zero direction is kept as +z.
    Ray(const Vec3& origin, const Vec3& direction);
    // Whether the ray meets the box in front of its origin; the distance to
    // the first point goes to distance when it is not null.
    bool intersects(const AABB& aabb, float* distance = nullptr) const;
    bool intersects(const OBB& obb, float* distance = nullptr) const;
    void set(const Vec3& origin, const Vec3& direction);
    void transform(const Mat4& matrix);

    Vec3 _origin;
    Vec3 _direction;
};

}  // namespace cc
