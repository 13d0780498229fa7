// Joints between two bodies. A joint is made by its class's construct (two
// different, non-null bodies) and acts once a world holds it
// (PhysicsWorld::addJoint, which wants both bodies in that world). Joints are
// not reference counted: the world deletes the joints it removes with
// destroy, PhysicsJoint::destroy deletes any joint, and a joint whose body
// goes is deleted with it when a world held it, or left broken (no bodies)
// otherwise. Anchors are points in their body's space unless said otherwise.
#pragma once
#include <vector>

#include "math/Vec2.h"

struct cpConstraint;

namespace cc {

class PhysicsBody;
class PhysicsWorld;

class PhysicsJoint {
public:
    PhysicsBody* getBodyA() const { return _bodyA; }
    PhysicsBody* getBodyB() const { return _bodyB; }
    PhysicsWorld* getWorld() const { return _world; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    bool isEnabled() const { return _enabled; }
    void setEnable(bool enable);
    bool isCollisionEnabled() const { return _collisionEnable; }
    void setCollisionEnable(bool enable);
    // The world's removal without destroying the joint.
    void removeFormWorld();
    // Removes the joint from its world and deletes it; null is refused.
    static void destroy(PhysicsJoint* joint);
    // The largest force the joint may apply (PHYSICS_INFINITY: no limit); NaN and negatives are refused.
    void setMaxForce(float force);
    float getMaxForce() const { return _maxForce; }

    // --- the engine's own
    const std::vector<cpConstraint*>& cpConstraints() const { return _constraints; }
    void setWorld(PhysicsWorld* world) { _world = world; }
    // A body is going: the joint lets go of both bodies and its constraints.
    void breakOff();

protected:
    PhysicsJoint() = default;
    virtual ~PhysicsJoint();
    bool init(PhysicsBody* a, PhysicsBody* b);
    void addConstraint(cpConstraint* constraint);
    friend class PhysicsWorld;

    PhysicsBody* _bodyA = nullptr;
    PhysicsBody* _bodyB = nullptr;
    PhysicsWorld* _world = nullptr;
    std::vector<cpConstraint*> _constraints;
    int _tag = 0;
    bool _enabled = true;
    bool _collisionEnable = true;
    float _maxForce;
};

// Holds the bodies together at a world point: no relative motion or turn.
class PhysicsJointFixed : public PhysicsJoint {
public:
    static PhysicsJointFixed* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr);
};

// Keeps the distance between two anchors between min and max.
class PhysicsJointLimit : public PhysicsJoint {
public:
    // min 0, max the anchors' present distance
    static PhysicsJointLimit* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2);
    static PhysicsJointLimit* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2,
                                        float min, float max);
    Vec2 getAnchr1() const;
    void setAnchr1(const Vec2& anchr);
    Vec2 getAnchr2() const;
    void setAnchr2(const Vec2& anchr);
    float getMin() const;
    void setMin(float min);
    float getMax() const;
    void setMax(float max);
};

// Lets the bodies turn about a shared world point.
class PhysicsJointPin : public PhysicsJoint {
public:
    static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr);
};

// Keeps two anchors at their present distance.
class PhysicsJointDistance : public PhysicsJoint {
public:
    static PhysicsJointDistance* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2);
    float getDistance() const;
    void setDistance(float distance);
};

// A damped spring between two anchors, at rest at their present distance.
// Stiffness and damping that are NaN, infinite or negative are refused (one
// log line); any other value is taken, however stiff: a body the step cannot
// follow is stopped (PhysicsBody::velocityStep).
class PhysicsJointSpring : public PhysicsJoint {
public:
    static PhysicsJointSpring* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2,
                                         float stiffness, float damping);
    Vec2 getAnchr1() const;
    void setAnchr1(const Vec2& anchr);
    Vec2 getAnchr2() const;
    void setAnchr2(const Vec2& anchr);
    float getRestLength() const;
    void setRestLength(float restLength);
    float getStiffness() const;
    void setStiffness(float stiffness);
    float getDamping() const;
    void setDamping(float damping);
};

// Body b's anchor slides along the groove from grooveA to grooveB of body a.
class PhysicsJointGroove : public PhysicsJoint {
public:
    static PhysicsJointGroove* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA, const Vec2& grooveB,
                                         const Vec2& anchr2);
    Vec2 getGrooveA() const;
    void setGrooveA(const Vec2& groove);
    Vec2 getGrooveB() const;
    void setGrooveB(const Vec2& groove);
    Vec2 getAnchr2() const;
    void setAnchr2(const Vec2& anchr);
};

// A damped spring on the angle between the bodies (radians), at rest at the
// present angle. Stiffness and damping as PhysicsJointSpring's.
class PhysicsJointRotarySpring : public PhysicsJoint {
public:
    static PhysicsJointRotarySpring* construct(PhysicsBody* a, PhysicsBody* b, float stiffness, float damping);
    float getRestAngle() const;
    void setRestAngle(float restAngle);
    float getStiffness() const;
    void setStiffness(float stiffness);
    float getDamping() const;
    void setDamping(float damping);
};

// Keeps the angle between the bodies (radians) between min and max.
class PhysicsJointRotaryLimit : public PhysicsJoint {
public:
    static PhysicsJointRotaryLimit* construct(PhysicsBody* a, PhysicsBody* b, float min, float max);
    // min and max 0: the bodies keep their present relative angle
    static PhysicsJointRotaryLimit* construct(PhysicsBody* a, PhysicsBody* b);
    float getMin() const;
    void setMin(float min);
    float getMax() const;
    void setMax(float max);
};

// Lets body b turn one way only, in steps of ratchet radians (0 is refused).
class PhysicsJointRatchet : public PhysicsJoint {
public:
    static PhysicsJointRatchet* construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratchet);
    float getAngle() const;
    void setAngle(float angle);
    float getPhase() const;
    void setPhase(float phase);
    float getRatchet() const;
    void setRatchet(float ratchet);
};

// Keeps the bodies' angular velocities in a ratio (0 is refused).
class PhysicsJointGear : public PhysicsJoint {
public:
    static PhysicsJointGear* construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratio);
    float getPhase() const;
    void setPhase(float phase);
    float getRatio() const;
    void setRatio(float ratio);
};

// Keeps body a turning rate radians per second faster than body b.
class PhysicsJointMotor : public PhysicsJoint {
public:
    static PhysicsJointMotor* construct(PhysicsBody* a, PhysicsBody* b, float rate);
    float getRate() const;
    void setRate(float rate);
};

}  // namespace cc
