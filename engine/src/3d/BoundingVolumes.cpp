// The bounding volumes: axis-aligned and oriented boxes and rays, with their
// tests against each other.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "3d/AABB.h"
#include "3d/OBB.h"
#include "3d/Ray.h"

namespace cc {

namespace {
// reset puts min at +kEmpty and max at -kEmpty, so a fresh box is empty (min above max) and the
// first merged point or box sets both bounds.
const float kEmpty = 99999.f;
}

// --- AABB

AABB::AABB() { reset(); }

AABB::AABB(const Vec3& min, const Vec3& max) { set(min, max); }

Vec3 AABB::getCenter() const { return (_min + _max) * 0.5f; }

// Fills 8 entries: 0 to 3 on the max-z face and 4 to 7 on the min-z face, in the same order as
// OBB::getCorners; a null dst is ignored.
void AABB::getCorners(Vec3* dst) const {
    if (!dst) return;
    dst[0].set(_min.x, _max.y, _max.z);
    dst[1].set(_min.x, _min.y, _max.z);
    dst[2].set(_max.x, _min.y, _max.z);
    dst[3].set(_max.x, _max.y, _max.z);
    dst[4].set(_max.x, _max.y, _min.z);
    dst[5].set(_max.x, _min.y, _min.z);
    dst[6].set(_min.x, _min.y, _min.z);
    dst[7].set(_min.x, _max.y, _min.z);
}

// Bounds are inclusive, so boxes that only touch on a face count as intersecting.
bool AABB::intersects(const AABB& aabb) const {
    return _min.x <= aabb._max.x && _max.x >= aabb._min.x && _min.y <= aabb._max.y && _max.y >= aabb._min.y &&
           _min.z <= aabb._max.z && _max.z >= aabb._min.z;
}

bool AABB::containPoint(const Vec3& p) const {
    return p.x >= _min.x && p.x <= _max.x && p.y >= _min.y && p.y <= _max.y && p.z >= _min.z && p.z <= _max.z;
}

// Merging into a reset box yields the other box, since each bound of the reset box loses the min
// or max.
void AABB::merge(const AABB& box) {
    _min.set(std::min(_min.x, box._min.x), std::min(_min.y, box._min.y), std::min(_min.z, box._min.z));
    _max.set(std::max(_max.x, box._max.x), std::max(_max.y, box._max.y), std::max(_max.z, box._max.z));
}

// There is no ordering check: a min above max on any axis makes isEmpty true.
void AABB::set(const Vec3& min, const Vec3& max) {
    _min = min;
    _max = max;
}

void AABB::reset() {
    _min.set(kEmpty, kEmpty, kEmpty);
    _max.set(-kEmpty, -kEmpty, -kEmpty);
}

bool AABB::isEmpty() const { return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z; }

// Widens the box to hold num points; a num of 0 or less, or a null array, changes nothing.
void AABB::updateMinMax(const Vec3* point, ptrdiff_t num) {
    if (!point) return;
    for (ptrdiff_t i = 0; i < num; ++i) {
        const Vec3& p = point[i];
        _min.set(std::min(_min.x, p.x), std::min(_min.y, p.y), std::min(_min.z, p.z));
        _max.set(std::max(_max.x, p.x), std::max(_max.y, p.y), std::max(_max.z, p.z));
    }
}

// The result bounds the 8 moved corners, so a rotated box grows: a cube of side 1 centred on the
// origin, turned 45° about z, spans about 1.41 in x and y. Empty boxes are left as they are, since
// their inverted corners would turn into a non-empty box.
void AABB::transform(const Mat4& mat) {
    if (isEmpty()) return;
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& c : corners) mat.transformPoint(&c);
    reset();
    updateMinMax(corners, 8);
}

// --- OBB

OBB::OBB() { reset(); }

// The axes are the world axes and the extents are half the box size, so the OBB covers the same
// volume.
OBB::OBB(const AABB& aabb) {
    reset();
    _center = aabb.getCenter();
    _xAxis = Vec3::UNIT_X;
    _yAxis = Vec3::UNIT_Y;
    _zAxis = Vec3::UNIT_Z;
    _extents = (aabb._max - aabb._min) * 0.5f;
    computeExtAxis();
}

namespace {

// Eigenvectors of a symmetric 3x3 matrix (columns of v), by Jacobi rotations.
void jacobi(float a[3][3], float v[3][3]) {
    // v starts as identity and gathers every rotation, so its columns end as eigenvectors;
    // iteration stops when the off-diagonal sum falls under 1e-9 or after 50 sweeps.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) v[i][j] = i == j ? 1.f : 0.f;
    for (int sweep = 0; sweep < 50; ++sweep) {
        float off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (off < 1e-9f) return;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-12f) continue;
                // t is the smaller root of t² + 2θt − 1 = 0, the tangent of the rotation angle
                // that makes a[p][q] zero after the updates below.
                float theta = (a[q][q] - a[p][p]) / (2.f * a[p][q]);
                float t = (theta >= 0 ? 1.f : -1.f) / (std::fabs(theta) + std::sqrt(theta * theta + 1.f));
                float c = 1.f / std::sqrt(t * t + 1.f), s = t * c;
                for (int k = 0; k < 3; ++k) {  // a = J^T a J
                    float akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    float apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    float vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
}

}  // namespace

// Principal-axis fit: the covariance's eigenvectors become the axes, and the box bounds the points
// projected on them. Null input or num < 1 leaves the reset box.
OBB::OBB(const Vec3* verts, int num) {
    reset();
    if (!verts || num < 1) return;
    Vec3 mean;
    for (int i = 0; i < num; ++i) mean += verts[i];
    mean = mean / float(num);
    float cov[3][3] = {};
    for (int i = 0; i < num; ++i) {
        float d[3] = {verts[i].x - mean.x, verts[i].y - mean.y, verts[i].z - mean.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) cov[r][c] += d[r] * d[c] / float(num);
    }
    float v[3][3];
    jacobi(cov, v);
    Vec3 axes[3];
    for (int c = 0; c < 3; ++c) axes[c] = Vec3(v[0][c], v[1][c], v[2][c]).getNormalized();
    // A right-handed frame.
    axes[2] = axes[0].cross(axes[1]).getNormalized();
    Vec3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int i = 0; i < num; ++i) {
        Vec3 p(verts[i].dot(axes[0]), verts[i].dot(axes[1]), verts[i].dot(axes[2]));
        lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    Vec3 mid = (lo + hi) * 0.5f;
    // mid is in axis coordinates; summing the axes scaled by it returns the centre to world space.
    _center = axes[0] * mid.x + axes[1] * mid.y + axes[2] * mid.z;
    _xAxis = axes[0];
    _yAxis = axes[1];
    _zAxis = axes[2];
    // Points (0,0,0) and (2,0,0) give identity axes, centre (1,0,0) and extents (1,0,0).
    _extents = (hi - lo) * 0.5f;
    computeExtAxis();
}

// Caches the half-size vectors that getCorners uses; each method here that changes the axes or
// extents calls it afterwards.
void OBB::computeExtAxis() {
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

// The point is inside when its offset from the centre, projected on each axis, is within that
// half-extent; the boundary counts as inside.
bool OBB::containPoint(const Vec3& point) const {
    Vec3 d = point - _center;
    return std::fabs(d.dot(_xAxis)) <= _extents.x && std::fabs(d.dot(_yAxis)) <= _extents.y &&
           std::fabs(d.dot(_zAxis)) <= _extents.z;
}

void OBB::set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents) {
    _center = center;
    _xAxis = xAxis;
    _yAxis = yAxis;
    _zAxis = zAxis;
    _extents = extents;
    computeExtAxis();
}

void OBB::reset() {
    _center = _xAxis = _yAxis = _zAxis = _extents = Vec3::ZERO;
    computeExtAxis();
}

void OBB::getCorners(Vec3* verts) const {
    if (!verts) return;
    verts[0] = _center - _extentX + _extentY + _extentZ;
    verts[1] = _center - _extentX - _extentY + _extentZ;
    verts[2] = _center + _extentX - _extentY + _extentZ;
    verts[3] = _center + _extentX + _extentY + _extentZ;
    verts[4] = _center + _extentX + _extentY - _extentZ;
    verts[5] = _center + _extentX - _extentY - _extentZ;
    verts[6] = _center - _extentX - _extentY - _extentZ;
    verts[7] = _center - _extentX + _extentY - _extentZ;
}

namespace {

// Projection of a box's corners on an axis: [min, max].
void project(const Vec3* corners, const Vec3& axis, float* lo, float* hi) {
    *lo = *hi = corners[0].dot(axis);
    for (int i = 1; i < 8; ++i) {
        float d = corners[i].dot(axis);
        *lo = std::min(*lo, d);
        *hi = std::max(*hi, d);
    }
}

}  // namespace

// Separating-axis test over 3 face axes per box plus the 9 edge cross products: any axis on which
// the two corner projections don't overlap proves the boxes apart, and touching projections count
// as overlap.
bool OBB::intersects(const OBB& box) const {
    Vec3 a[8], b[8];
    getCorners(a);
    box.getCorners(b);
    Vec3 axes[15] = {_xAxis, _yAxis, _zAxis, box._xAxis, box._yAxis, box._zAxis};
    int n = 6;
    const Vec3 mine[3] = {_xAxis, _yAxis, _zAxis};
    const Vec3 theirs[3] = {box._xAxis, box._yAxis, box._zAxis};
    for (const Vec3& m : mine)
        for (const Vec3& t : theirs) axes[n++] = m.cross(t);
    for (const Vec3& axis : axes) {
        if (axis.lengthSquared() < 1e-12f) continue;  // parallel edges: covered by the face axes
        float alo, ahi, blo, bhi;
        project(a, axis, &alo, &ahi);
        project(b, axis, &blo, &bhi);
        if (ahi < blo || bhi < alo) return false;
    }
    return true;
}

// The centre moves as a point and the axes as directions; each axis's new length is folded into
// its extent and the axis is renormalized. A uniform scale of 2 turns extent 1 into 2 with a unit
// axis, and a zero-length axis leaves extent 0.
void OBB::transform(const Mat4& mat) {
    mat.transformPoint(&_center);
    Vec3* axes[3] = {&_xAxis, &_yAxis, &_zAxis};
    float* ext[3] = {&_extents.x, &_extents.y, &_extents.z};
    for (int i = 0; i < 3; ++i) {
        mat.transformVector(axes[i]);
        float len = axes[i]->length();
        *ext[i] *= len;
        if (len > 0.f) *axes[i] = *axes[i] / len;
    }
    computeExtAxis();
}

// --- Ray

Ray::Ray() : _direction(0.f, 0.f, 1.f) {}

Ray::Ray(const Vec3& origin, const Vec3& direction) { set(origin, direction); }

// A zero direction falls back to +z; otherwise the direction is normalized, so the distance that
// slabs reports is a length along the ray.
void Ray::set(const Vec3& origin, const Vec3& direction) {
    _origin = origin;
    _direction = direction.isZero() ? Vec3(0.f, 0.f, 1.f) : direction.getNormalized();
}

namespace {

// Slab test of a ray (in the box's frame) against the box [lo, hi].
bool slabs(const float o[3], const float d[3], const float lo[3], const float hi[3], float* distance) {
    // Intersects the ray's parameter ranges between each pair of planes; on an axis the ray runs
    // parallel to, the origin must lie between the planes.
    float tmin = -FLT_MAX, tmax = FLT_MAX;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0.f) return false;  // behind the origin
    // An origin inside the box reports distance 0. Origin (0,0,-5) along +z against [-1,1]³ gives
    // a z range of 4 to 6, so the distance is 4.
    if (distance) *distance = tmin > 0.f ? tmin : 0.f;
    return true;
}

}  // namespace

// Empty boxes never hit; otherwise this is a slab test on the world axes.
bool Ray::intersects(const AABB& aabb, float* distance) const {
    if (aabb.isEmpty()) return false;
    float o[3] = {_origin.x, _origin.y, _origin.z}, d[3] = {_direction.x, _direction.y, _direction.z};
    float lo[3] = {aabb._min.x, aabb._min.y, aabb._min.z}, hi[3] = {aabb._max.x, aabb._max.y, aabb._max.z};
    return slabs(o, d, lo, hi, distance);
}

// The ray is moved into the box's frame by projecting it on the box's axes, where the box spans
// from -extents to extents.
bool Ray::intersects(const OBB& obb, float* distance) const {
    Vec3 rel = _origin - obb._center;
    float o[3] = {rel.dot(obb._xAxis), rel.dot(obb._yAxis), rel.dot(obb._zAxis)};
    float d[3] = {_direction.dot(obb._xAxis), _direction.dot(obb._yAxis), _direction.dot(obb._zAxis)};
    float hi[3] = {obb._extents.x, obb._extents.y, obb._extents.z};
    float lo[3] = {-hi[0], -hi[1], -hi[2]};
    return slabs(o, d, lo, hi, distance);
}

void Ray::transform(const Mat4& matrix) {
    matrix.transformPoint(&_origin);
    matrix.transformVector(&_direction);
    // Renormalized because the matrix may scale; a direction collapsed to zero falls back to +z.
    _direction = _direction.isZero() ? Vec3(0.f, 0.f, 1.f) : _direction.getNormalized();
}

}  // namespace cc
