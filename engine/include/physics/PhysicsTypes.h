// Plain records of the physics world: the infinity value, a shape material,
// the points of a contact and the result of a ray cast.
#pragma once
#include <cfloat>

#include "math/Vec2.h"

namespace cc {

// The mass, moment or velocity limit that stands for "without limit".
const float PHYSICS_INFINITY = FLT_MAX;

class PhysicsShape;

struct PhysicsMaterial {
    float density = 0.f;
    float restitution = 0.5f;
    float friction = 0.5f;
    PhysicsMaterial() = default;
    PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
        : density(aDensity), restitution(aRestitution), friction(aFriction) {}
};

struct PhysicsContactInfo {
    static const int POINT_MAX = 4;
    Vec2 points[POINT_MAX];
    int count = 0;  // the points in use
    Vec2 normal;
};

struct PhysicsRayCastInfo {
    PhysicsShape* shape = nullptr;
    Vec2 start;
    Vec2 end;
    Vec2 contact;
    Vec2 normal;
    float fraction = 0.f;
    void* data = nullptr;
};

}  // namespace cc

using cc::PhysicsContactInfo;
