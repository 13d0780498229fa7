// An oriented box: a centre, three unit axes and the half extents along them.
#pragma once
#include "3d/AABB.h"

namespace cc {

class OBB {
public:
    // All zero.
    OBB();
    explicit OBB(const AABB& aabb);
    // The box that fits the points along their principal axes; null or a
    // count below 1 gives the zero box.
    OBB(const Vec3* verts, int num);
    bool containPoint(const Vec3& point) const;
    void set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents);
    void reset();
    // Writes the 8 corners in the order of AABB::getCorners. Null is refused.
    void getCorners(Vec3* verts) const;
    // Separating-axis test.
    bool intersects(const OBB& box) const;
    void transform(const Mat4& mat);

    Vec3 _center;
    Vec3 _xAxis;
    Vec3 _yAxis;
    Vec3 _zAxis;
    Vec3 _extents;

protected:
    void computeExtAxis();
    Vec3 _extentX, _extentY, _extentZ;
};

}  // namespace cc
