// Collision shapes. A shape is made on its own and joins a body with
// PhysicsBody::addShape; its points are in the body's space. Each shape keeps
// its material (density, restitution, friction), its mass and moment (mass =
// density x area), its tag, group and bit masks. Edge shapes are hollow
// outlines made of segments: they have no area, mass or moment.
#pragma once
#include <vector>

#include "base/Ref.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "physics/PhysicsTypes.h"

struct cpShape;

namespace cc {

class PhysicsBody;

class PhysicsShape : public Ref {
public:
    enum class Type { UNKNOWN, CIRCLE, BOX, POLYGEN, EDGESEGMENT, EDGEBOX, EDGEPOLYGEN, EDGECHAIN };

    PhysicsBody* getBody() const { return _body; }
    Type getType() const { return _type; }
    float getArea() const { return _area; }
    float getMoment() const { return _moment; }
    // NaN and negative values are refused; PHYSICS_INFINITY is accepted.
    void setMoment(float moment);
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    float getMass() const { return _mass; }
    // NaN and negative values are refused; the density follows (mass / area).
    void setMass(float mass);
    float getDensity() const { return _material.density; }
    // NaN and negative values are refused; the mass and moment follow.
    void setDensity(float density);
    float getRestitution() const { return _material.restitution; }
    void setRestitution(float restitution);
    float getFriction() const { return _material.friction; }
    void setFriction(float friction);
    const PhysicsMaterial& getMaterial() const { return _material; }
    void setMaterial(const PhysicsMaterial& material);

    // The moment of this shape's mass about the body's centre.
    virtual float calculateDefaultMoment() { return 0.f; }
    virtual Vec2 getOffset() { return Vec2::ZERO; }
    virtual Vec2 getCenter() { return getOffset(); }
    // A point in world space; false when the shape is not in a body.
    bool containsPoint(const Vec2& point) const;

    // Moves the points so that their centroid lands on center; null or a
    // count below 1 does nothing.
    static void recenterPoints(Vec2* points, int count, const Vec2& center = Vec2::ZERO);
    // The centroid of a polygon; (0, 0) for null or fewer than 3 points.
    static Vec2 getPolyonCenter(const Vec2* points, int count);

    void setCategoryBitmask(int bitmask) { _categoryBitmask = bitmask; }
    int getCategoryBitmask() const { return _categoryBitmask; }
    void setContactTestBitmask(int bitmask) { _contactTestBitmask = bitmask; }
    int getContactTestBitmask() const { return _contactTestBitmask; }
    void setCollisionBitmask(int bitmask) { _collisionBitmask = bitmask; }
    int getCollisionBitmask() const { return _collisionBitmask; }
    // Shapes of one non-zero group always collide (positive) or never (negative).
    void setGroup(int group) { _group = group; }
    int getGroup() const { return _group; }

    // The engine's own: the solver shapes that make this shape.
    const std::vector<cpShape*>& cpShapes() const { return _cpShapes; }
    void attachTo(PhysicsBody* body);
    static PhysicsShape* fromCp(const cpShape* shape);

protected:
    PhysicsShape() = default;
    ~PhysicsShape() override;
    bool init(Type type, const PhysicsMaterial& material);
    void addCpShape(cpShape* shape);
    void applyMaterial();
    void updateMassFromDensity();
    // Segments along the points (closing the outline when closed); false for too few.
    bool initEdges(Type type, const Vec2* points, int count, const PhysicsMaterial& material, float border, bool closed,
                   std::vector<Vec2>& kept);

    Type _type = Type::UNKNOWN;
    PhysicsBody* _body = nullptr;  // not retained: the body owns its shapes
    std::vector<cpShape*> _cpShapes;
    PhysicsMaterial _material;
    float _area = 0.f;
    float _mass = 0.f;
    float _moment = 0.f;
    int _tag = 0;
    int _categoryBitmask = -1;
    int _contactTestBitmask = 0;
    int _collisionBitmask = -1;
    int _group = 0;
};

class PhysicsShapeCircle : public PhysicsShape {
public:
    // A radius that is not above 0 is refused (null).
    static PhysicsShapeCircle* create(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                      const Vec2& offset = Vec2::ZERO);
    static float calculateArea(float radius);
    static float calculateMoment(float mass, float radius, const Vec2& offset = Vec2::ZERO);
    float calculateDefaultMoment() override;
    float getRadius() const { return _radius; }
    Vec2 getOffset() override { return _offset; }

protected:
    float _radius = 0.f;
    Vec2 _offset;
};

class PhysicsShapePolygon : public PhysicsShape {
public:
    // The convex hull of the points; fewer than 3 points, or points that
    // enclose no area, are refused (null).
    static PhysicsShapePolygon* create(const Vec2* points, int count,
                                       const PhysicsMaterial& material = PhysicsMaterial(),
                                       const Vec2& offset = Vec2::ZERO);
    // Absolute area of the polygon; 0 for null or fewer than 3 points.
    static float calculateArea(const Vec2* points, int count);
    static float calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset = Vec2::ZERO);
    float calculateDefaultMoment() override;
    // (0, 0) for an index out of range.
    Vec2 getPoint(int i) const;
    // Writes getPointsCount() points; null is refused.
    void getPoints(Vec2* outPoints) const;
    int getPointsCount() const { return int(_points.size()); }
    Vec2 getCenter() override;

protected:
    bool initPoints(Type type, const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset);
    std::vector<Vec2> _points;  // counter-clockwise, in the body's space
};

class PhysicsShapeBox : public PhysicsShapePolygon {
public:
    // Sizes that are not above 0 are refused (null).
    static PhysicsShapeBox* create(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                   const Vec2& offset = Vec2::ZERO);
    Size getSize() const { return _size; }
    Vec2 getOffset() override { return _offset; }

protected:
    Size _size;
    Vec2 _offset;
};

// The edge shapes: segments with the border as their thickness (radius).
class PhysicsShapeEdgeSegment : public PhysicsShape {
public:
    static PhysicsShapeEdgeSegment* create(const Vec2& a, const Vec2& b,
                                           const PhysicsMaterial& material = PhysicsMaterial(), float border = 1.f);
    Vec2 getPointA() const { return _a; }
    Vec2 getPointB() const { return _b; }
    Vec2 getCenter() override { return (_a + _b) * 0.5f; }

protected:
    Vec2 _a, _b;
};

class PhysicsShapeEdgePolygon : public PhysicsShape {
public:
    // A closed outline; fewer than 3 points are refused (null).
    static PhysicsShapeEdgePolygon* create(const Vec2* points, int count,
                                           const PhysicsMaterial& material = PhysicsMaterial(), float border = 1.f);
    Vec2 getCenter() override;
    void getPoints(Vec2* outPoints) const;
    int getPointsCount() const { return int(_points.size()); }

protected:
    std::vector<Vec2> _points;
};

class PhysicsShapeEdgeBox : public PhysicsShapeEdgePolygon {
public:
    // Sizes that are not above 0 are refused (null).
    static PhysicsShapeEdgeBox* create(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                       float border = 0.f, const Vec2& offset = Vec2::ZERO);
    Vec2 getOffset() override { return _offset; }

protected:
    Vec2 _offset;
};

class PhysicsShapeEdgeChain : public PhysicsShape {
public:
    // An open chain; fewer than 2 points are refused (null).
    static PhysicsShapeEdgeChain* create(const Vec2* points, int count,
                                         const PhysicsMaterial& material = PhysicsMaterial(), float border = 1.f);
    Vec2 getCenter() override;
    void getPoints(Vec2* outPoints) const;
    int getPointsCount() const { return int(_points.size()); }

protected:
    std::vector<Vec2> _points;
};

}  // namespace cc
