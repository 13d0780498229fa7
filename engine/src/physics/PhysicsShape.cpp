// The shapes: their geometry in the body's space, mass from density and area,
// and the solver shapes (circles, polygons, segments) that stand for them.
#include "physics/PhysicsShape.h"

#include <algorithm>

#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

#include "PhysicsHelper.h"

namespace cc {

using physics::cpv;
using physics::vec;

PhysicsShape::~PhysicsShape() {
    // Each solver shape still in a space is removed from it before it is freed.
    for (cpShape* s : _cpShapes) {
        if (cpSpace* space = cpShapeGetSpace(s)) cpSpaceRemoveShape(space, s);
        cpShapeFree(s);
    }
}

namespace {

// Density, restitution and friction must be finite and not negative: the solver
// aborts the process on a negative friction or restitution.
bool validCoefficient(float value) { return physics::finite(value) && value >= 0.f; }

// A bad field of a new shape's material keeps the default, with one log line.
float acceptField(float value, float fallback, const char* field) {
    // On a bad value the material default wins and the log names the field and both numbers.
    if (validCoefficient(value)) return value;
    log("PhysicsShape: refused %s %f, keeping %g", field, value, fallback);
    return fallback;
}

}  // namespace

// Each bad field falls back independently, so one bad friction does not discard a good density;
// the result is always true.
bool PhysicsShape::init(Type type, const PhysicsMaterial& material) {
    _type = type;
    const PhysicsMaterial defaults;
    _material.density = acceptField(material.density, defaults.density, "density");
    _material.restitution = acceptField(material.restitution, defaults.restitution, "restitution");
    _material.friction = acceptField(material.friction, defaults.friction, "friction");
    return true;
}

void PhysicsShape::addCpShape(cpShape* shape) {
    // The back-pointer lets fromCp recover this shape from any of its solver shapes.
    cpShapeSetUserData(shape, this);
    _cpShapes.push_back(shape);
}

PhysicsShape* PhysicsShape::fromCp(const cpShape* shape) {
    // A null solver shape yields null instead of reading user data.
    return shape ? static_cast<PhysicsShape*>(cpShapeGetUserData(shape)) : nullptr;
}

void PhysicsShape::attachTo(PhysicsBody* body) {
    _body = body;
    for (cpShape* s : _cpShapes) {
        // Solver shapes already in a space keep their body; only those outside one are moved, and
        // a null body detaches them.
        if (!cpShapeGetSpace(s)) cpShapeSetBody(s, body ? body->cpBodyPtr() : nullptr);
    }
}

void PhysicsShape::applyMaterial() {
    PhysicsBody::RestHidden hidden(_body);  // the solver's setters wake the body
    for (cpShape* s : _cpShapes) {
        // The material's restitution is the solver's elasticity.
        cpShapeSetElasticity(s, _material.restitution);
        cpShapeSetFriction(s, _material.friction);
    }
}

// mass = density x area; the moment follows the mass.
void PhysicsShape::updateMassFromDensity() {
    // Infinite density gives infinite mass; otherwise density times area, clamped to
    // PHYSICS_INFINITY: density 2 on area 50 gives mass 100.
    float mass = _material.density >= PHYSICS_INFINITY ? PHYSICS_INFINITY
                                                       : physics::clampInf(double(_material.density) * _area);
    float oldMass = _mass, oldMoment = _moment;
    _mass = mass;
    _moment = calculateDefaultMoment();
    if (_body) {
        // Only the differences go to the body, so its totals stay the sums over its shapes.
        _body->addMass(_mass - oldMass);
        _body->addMoment(_moment - oldMoment);
    }
}

void PhysicsShape::setMass(float mass) {
    // Non-finite and negative masses are logged and refused; zero is accepted.
    if (!physics::finite(mass) || mass < 0.f) {
        log("PhysicsShape::setMass: refused, %f", mass);
        return;
    }
    float oldMass = _mass, oldMoment = _moment;
    _mass = mass;
    // The density is derived back from the mass when the shape has area: mass 10 on area 4 gives
    // density 2.5. With zero area the density is left as it was.
    if (_area > 0.f) _material.density = mass >= PHYSICS_INFINITY ? PHYSICS_INFINITY : mass / _area;
    _moment = calculateDefaultMoment();
    if (_body) {
        _body->addMass(_mass - oldMass);
        _body->addMoment(_moment - oldMoment);
    }
}

// Overrides the moment only; a later setMass or setDensity recomputes the default moment and
// replaces it.
void PhysicsShape::setMoment(float moment) {
    if (!physics::finite(moment) || moment < 0.f) {
        log("PhysicsShape::setMoment: refused, %f", moment);
        return;
    }
    float old = _moment;
    _moment = moment;
    if (_body) _body->addMoment(_moment - old);
}

void PhysicsShape::setDensity(float density) {
    if (!physics::finite(density) || density < 0.f) {
        log("PhysicsShape::setDensity: refused, %f", density);
        return;
    }
    _material.density = density;
    updateMassFromDensity();
}

void PhysicsShape::setRestitution(float restitution) {
    if (!validCoefficient(restitution)) {
        log("PhysicsShape::setRestitution: refused, %f", restitution);
        return;
    }
    _material.restitution = restitution;
    applyMaterial();
}

void PhysicsShape::setFriction(float friction) {
    if (!validCoefficient(friction)) {
        log("PhysicsShape::setFriction: refused, %f", friction);
        return;
    }
    _material.friction = friction;
    applyMaterial();
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    // Each setter validates on its own, so a bad density is logged and skipped while restitution
    // and friction still apply.
    setDensity(material.density);
    setRestitution(material.restitution);
    setFriction(material.friction);
}

bool PhysicsShape::containsPoint(const Vec2& point) const {
    // A shape on no body has no place in the world and contains nothing.
    if (!_body) return false;
    for (cpShape* s : _cpShapes) {
        // Measure against the body's present place, not the solver's cache.
        cpShapeCacheBB(s);
        cpPointQueryInfo info;
        // A distance of zero or less means inside or on the edge; the first solver shape that
        // holds the point decides.
        if (cpShapePointQuery(s, cpv(point), &info) <= 0.0) return true;
    }
    return false;
}

void PhysicsShape::recenterPoints(Vec2* points, int count, const Vec2& center) {
    if (!points || count < 1) return;
    // Three or more points use the area centroid, fewer use the plain average: (0, 0) and (2, 0)
    // around center (0, 0) become (-1, 0) and (1, 0).
    Vec2 c = count >= 3 ? getPolyonCenter(points, count) : Vec2::ZERO;
    if (count < 3) {
        for (int i = 0; i < count; ++i) c = c + points[i];
        c = c / float(count);
    }
    // A polygon of zero area gets centroid zero, so its points are only shifted by center.
    for (int i = 0; i < count; ++i) points[i] = points[i] - c + center;
}

Vec2 PhysicsShape::getPolyonCenter(const Vec2* points, int count) {
    if (!points || count < 3) return Vec2::ZERO;
    std::vector<cpVect> v(static_cast<size_t>(count));
    std::transform(points, points + count, v.begin(), [](const Vec2& p) { return cpv(p); });
    // A zero-area polygon has no centroid, so the origin is returned instead of dividing by zero.
    if (cpAreaForPoly(count, v.data(), 0.0) == 0.0) return Vec2::ZERO;
    return vec(cpCentroidForPoly(count, v.data()));
}

// --- circle

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    // Zero, negative and non-finite radii are refused, as is a non-finite offset.
    if (!physics::finite(radius) || radius <= 0.f || !physics::finite(offset)) {
        log("PhysicsShapeCircle::create: refused, radius %f", radius);
        return nullptr;
    }
    auto* s = new PhysicsShapeCircle();
    s->init(Type::CIRCLE, material);
    s->_radius = radius;
    s->_offset = offset;
    s->addCpShape(cpCircleShapeNew(nullptr, radius, cpv(offset)));
    // The area is set before updateMassFromDensity, which multiplies it by the density.
    s->_area = calculateArea(radius);
    s->applyMaterial();
    s->updateMassFromDensity();
    s->autorelease();
    return s;
}

// The full disk's area: radius 2 gives about 12.57.
float PhysicsShapeCircle::calculateArea(float radius) { return float(cpAreaForCircle(0.0, radius)); }

float PhysicsShapeCircle::calculateMoment(float mass, float radius, const Vec2& offset) {
    // An infinite mass short-circuits to infinity instead of feeding the solver an infinite
    // product.
    if (mass >= PHYSICS_INFINITY) return PHYSICS_INFINITY;
    return physics::clampInf(cpMomentForCircle(mass, 0.0, radius, cpv(offset)));
}

float PhysicsShapeCircle::calculateDefaultMoment() { return calculateMoment(_mass, _radius, _offset); }

// --- polygon

namespace {

// The convex hull of the points (counter-clockwise); empty when it encloses no area.
std::vector<cpVect> hullOf(const Vec2* points, int count, const Vec2& offset) {
    // Returns empty for fewer than three points or any non-finite point, so callers need check
    // only for empty.
    std::vector<cpVect> in;
    if (!points || count < 3) return in;
    for (int i = 0; i < count; ++i) {
        if (!physics::finite(points[i])) return {};
        in.push_back(cpv(points[i] + offset));
    }
    std::vector<cpVect> out(in.size());
    // The hull drops interior and collinear points: a square with one point inside yields the four
    // corners.
    int n = cpConvexHull(int(in.size()), in.data(), out.data(), nullptr, 0.0);
    out.resize(size_t(n));
    // A hull of near-zero area, such as three points on one line, is treated as no polygon at all.
    if (n < 3 || cpAreaForPoly(n, out.data(), 0.0) <= 1e-9) return {};
    return out;
}

}  // namespace

// The stored points are the hull, offset already added, so their count and order can differ from
// the input.
bool PhysicsShapePolygon::initPoints(Type type, const Vec2* points, int count, const PhysicsMaterial& material,
                                     const Vec2& offset) {
    std::vector<cpVect> hull = hullOf(points, count, offset);
    if (hull.empty()) return false;
    init(type, material);
    for (const cpVect& v : hull) _points.push_back(vec(v));
    // The raw constructor gets the hull as is, with no corner rounding.
    addCpShape(cpPolyShapeNewRaw(nullptr, int(hull.size()), hull.data(), 0.0));
    _area = float(cpAreaForPoly(int(hull.size()), hull.data(), 0.0));
    applyMaterial();
    updateMassFromDensity();
    return true;
}

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                 const Vec2& offset) {
    auto* s = new PhysicsShapePolygon();
    // The shape is deleted, not autoreleased, on failure, since nothing else holds it yet.
    if (!physics::finite(offset) || !s->initPoints(Type::POLYGEN, points, count, material, offset)) {
        log("PhysicsShapePolygon::create: refused, %d points that enclose no area", count);
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// The area ignores the offset; moving a polygon does not change its area.
float PhysicsShapePolygon::calculateArea(const Vec2* points, int count) {
    std::vector<cpVect> hull = hullOf(points, count, Vec2::ZERO);
    return hull.empty() ? 0.f : float(cpAreaForPoly(int(hull.size()), hull.data(), 0.0));
}

float PhysicsShapePolygon::calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset) {
    if (mass >= PHYSICS_INFINITY) return PHYSICS_INFINITY;
    std::vector<cpVect> hull = hullOf(points, count, Vec2::ZERO);
    // A NaN mass or a polygon without area gives moment 0.
    if (hull.empty() || !physics::finite(mass)) return 0.f;
    return physics::clampInf(cpMomentForPoly(mass, int(hull.size()), hull.data(), cpv(offset), 0.0));
}

float PhysicsShapePolygon::calculateDefaultMoment() {
    // The stored points already include the offset, so none is passed again.
    return calculateMoment(_mass, _points.data(), int(_points.size()), Vec2::ZERO);
}

Vec2 PhysicsShapePolygon::getPoint(int i) const {
    // An out-of-range index gives the origin.
    if (i < 0 || i >= int(_points.size())) return Vec2::ZERO;
    return _points[size_t(i)];
}

void PhysicsShapePolygon::getPoints(Vec2* outPoints) const {
    if (!outPoints) return;
    // outPoints needs room for every stored hull point; nothing bounds the copy.
    std::copy(_points.begin(), _points.end(), outPoints);
}

Vec2 PhysicsShapePolygon::getCenter() { return getPolyonCenter(_points.data(), int(_points.size())); }

// --- box

PhysicsShapeBox* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    // Written as negated comparisons so that NaN sizes fail too.
    if (!(size.width > 0.f) || !(size.height > 0.f) || !std::isfinite(size.width) || !std::isfinite(size.height)) {
        log("PhysicsShapeBox::create: refused, size %f x %f", size.width, size.height);
        return nullptr;
    }
    float w = size.width / 2, h = size.height / 2;
    // Corners counter-clockwise around the origin; initPoints adds the offset.
    Vec2 corners[4] = {Vec2(-w, -h), Vec2(w, -h), Vec2(w, h), Vec2(-w, h)};
    auto* s = new PhysicsShapeBox();
    if (!physics::finite(offset) || !s->initPoints(Type::BOX, corners, 4, material, offset)) {
        delete s;
        return nullptr;
    }
    s->_size = size;
    s->_offset = offset;
    s->autorelease();
    return s;
}

// --- edges

bool PhysicsShape::initEdges(Type type, const Vec2* points, int count, const PhysicsMaterial& material, float border,
                             bool closed, std::vector<Vec2>& kept) {
    // A closed loop needs three points, an open chain two; a negative or non-finite border is
    // refused.
    int least = closed ? 3 : 2;
    if (!points || count < least || !physics::finite(border) || border < 0.f) return false;
    for (int i = 0; i < count; ++i)
        if (!physics::finite(points[i])) return false;
    init(type, material);
    kept.assign(points, points + count);
    // A closed loop joins the last point back to the first: four corners give four segments, while
    // an open chain of three points gives two.
    int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % count];
        addCpShape(cpSegmentShapeNew(nullptr, cpv(a), cpv(b), border));
    }
    // Edge shapes never call updateMassFromDensity, so no mass is given to their body here.
    applyMaterial();
    return true;
}

PhysicsShapeEdgeSegment* PhysicsShapeEdgeSegment::create(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                                         float border) {
    Vec2 points[2] = {a, b};
    auto* s = new PhysicsShapeEdgeSegment();
    // The segment keeps its two ends in _a and _b, so the copy filled here is discarded.
    std::vector<Vec2> kept;
    if (!s->initEdges(Type::EDGESEGMENT, points, 2, material, border, false, kept)) {
        log("PhysicsShapeEdgeSegment::create: refused");
        delete s;
        return nullptr;
    }
    s->_a = a;
    s->_b = b;
    s->autorelease();
    return s;
}

PhysicsShapeEdgePolygon* PhysicsShapeEdgePolygon::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                         float border) {
    auto* s = new PhysicsShapeEdgePolygon();
    if (!s->initEdges(Type::EDGEPOLYGEN, points, count, material, border, true, s->_points)) {
        log("PhysicsShapeEdgePolygon::create: refused, %d points", count);
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Vec2 PhysicsShapeEdgePolygon::getCenter() { return getPolyonCenter(_points.data(), int(_points.size())); }

void PhysicsShapeEdgePolygon::getPoints(Vec2* outPoints) const {
    if (outPoints) std::copy(_points.begin(), _points.end(), outPoints);
}

PhysicsShapeEdgeBox* PhysicsShapeEdgeBox::create(const Size& size, const PhysicsMaterial& material, float border,
                                                 const Vec2& offset) {
    if (!(size.width > 0.f) || !(size.height > 0.f) || !std::isfinite(size.width) || !std::isfinite(size.height) ||
        !physics::finite(offset)) {
        log("PhysicsShapeEdgeBox::create: refused, size %f x %f", size.width, size.height);
        return nullptr;
    }
    float w = size.width / 2, h = size.height / 2;
    // The offset is baked into the stored corners, where the solid box instead lets initPoints add
    // it.
    Vec2 corners[4] = {Vec2(-w, -h) + offset, Vec2(w, -h) + offset, Vec2(w, h) + offset, Vec2(-w, h) + offset};
    auto* s = new PhysicsShapeEdgeBox();
    if (!s->initEdges(Type::EDGEBOX, corners, 4, material, border, true, s->_points)) {
        delete s;
        return nullptr;
    }
    s->_offset = offset;
    s->autorelease();
    return s;
}

PhysicsShapeEdgeChain* PhysicsShapeEdgeChain::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                     float border) {
    auto* s = new PhysicsShapeEdgeChain();
    if (!s->initEdges(Type::EDGECHAIN, points, count, material, border, false, s->_points)) {
        log("PhysicsShapeEdgeChain::create: refused, %d points", count);
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// The plain average of the points, not an area centroid: (0, 0), (2, 0) and (4, 0) give (2, 0).
Vec2 PhysicsShapeEdgeChain::getCenter() {
    Vec2 c;
    if (_points.empty()) return c;
    for (const Vec2& p : _points) c = c + p;
    return c / float(_points.size());
}

void PhysicsShapeEdgeChain::getPoints(Vec2* outPoints) const {
    if (outPoints) std::copy(_points.begin(), _points.end(), outPoints);
}

}  // namespace cc
