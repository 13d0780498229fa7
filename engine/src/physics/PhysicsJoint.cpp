// Joints on the solver's constraints. Each joint keeps its bodies' records
// of it, so a body can list its joints and a body that goes can free them.
#include "physics/PhysicsJoint.h"

#include <cmath>

#include "base/PlainObjects.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

#include "PhysicsHelper.h"

namespace cc {

using physics::cpv;
using physics::vec;

namespace {

// The solver's joint setters wake the joint's bodies: a change made while a
// resting body's world steps is made with their rest hidden (see
// PhysicsBody::RestHidden), and they wake right after the step.
struct RestHidden : PhysicsBody::RestHidden {
    // Hides the rest of both of the joint's bodies for the scope of one setter call.
    explicit RestHidden(const PhysicsJoint* j) : PhysicsBody::RestHidden(j->getBodyA(), j->getBodyB()) {}
};

}  // namespace

// Announces the joint as gone first, then detaches it from its world, its constraints and both
// bodies.
PhysicsJoint::~PhysicsJoint() {
    notifyPlainObjectGone(this);
    breakOff();
}

bool PhysicsJoint::init(PhysicsBody* a, PhysicsBody* b) {
    // Null bodies, or a joint from a body to itself, are refused with one log line; MAKE_JOINT
    // then deletes the half-built joint.
    if (!a || !b || a == b) {
        log("PhysicsJoint::construct: refused, two different bodies are needed");
        return false;
    }
    _bodyA = a;
    _bodyB = b;
    // The maximum force starts unbounded; setMaxForce maps this value to the solver's infinity.
    _maxForce = PHYSICS_INFINITY;
    // Each body records the joint, so the body can list it and a body that goes can free it.
    a->addJointRecord(this);
    b->addJointRecord(this);
    return true;
}

void PhysicsJoint::addConstraint(cpConstraint* constraint) {
    // The user data points back to the joint so that code holding only the solver's constraint can
    // find it.
    cpConstraintSetUserData(constraint, this);
    RestHidden hidden(this);
    // A constraint added late still gets the present collision flag, so every constraint of the
    // joint agrees with setCollisionEnable.
    cpConstraintSetCollideBodies(constraint, _collisionEnable);
    _constraints.push_back(constraint);
}

void PhysicsJoint::breakOff() {
    // _world is cleared before forgetJoint is called, so a second breakOff reached from there
    // skips this step.
    if (_world) {
        PhysicsWorld* w = _world;
        _world = nullptr;
        w->forgetJoint(this);
    }
    for (cpConstraint* c : _constraints) {
        // A constraint still in a space is removed from it before being freed.
        if (cpSpace* space = cpConstraintGetSpace(c)) cpSpaceRemoveConstraint(space, c);
        cpConstraintFree(c);
    }
    _constraints.clear();
    if (_bodyA) _bodyA->removeJointRecord(this);
    if (_bodyB) _bodyB->removeJointRecord(this);
    // With the bodies and constraints cleared, a second call, such as the destructor's after an
    // earlier breakOff, finds nothing left to undo.
    _bodyA = _bodyB = nullptr;
}

void PhysicsJoint::setEnable(bool enable) {
    // Repeating the present state is a no-op, so the world is not asked to refresh.
    if (_enabled == enable) return;
    _enabled = enable;
    if (_world) _world->refreshJoint(this);
}

void PhysicsJoint::setCollisionEnable(bool enable) {
    // Stored even with no constraints yet, because addConstraint applies it to each constraint
    // added afterwards.
    _collisionEnable = enable;
    RestHidden hidden(this);
    for (cpConstraint* c : _constraints) cpConstraintSetCollideBodies(c, enable);
}

void PhysicsJoint::removeFormWorld() {
    // Does nothing for a joint in no world; removeJoint receives false here where destroy passes
    // true.
    if (_world) _world->removeJoint(this, false);
}

// Null is ignored; a joint in a world is handed to the world with true, otherwise it is deleted
// here directly.
void PhysicsJoint::destroy(PhysicsJoint* joint) {
    if (!joint) return;
    if (joint->_world)
        joint->_world->removeJoint(joint, true);
    else
        delete joint;
}

void PhysicsJoint::setMaxForce(float force) {
    // NaN and negative forces are dropped; infinity passes, and any value at or above
    // PHYSICS_INFINITY reaches the solver as its true infinity.
    if (std::isnan(force) || force < 0.f) return;
    _maxForce = force;
    RestHidden hidden(this);
    for (cpConstraint* c : _constraints) cpConstraintSetMaxForce(c, physics::cpInf(force));
}

namespace {

// Valid only after a successful init, since they dereference both bodies without a check.
cpBody* A(PhysicsJoint* j) { return j->getBodyA()->cpBodyPtr(); }
cpBody* B(PhysicsJoint* j) { return j->getBodyB()->cpBodyPtr(); }
// Null when the joint holds no constraint, as after breakOff; the getters below then return zero
// values and the setters do nothing.
cpConstraint* first(const PhysicsJoint* j) { return j->cpConstraints().empty() ? nullptr : j->cpConstraints()[0]; }

// The bodies' present places, from their nodes.
void syncBodies(PhysicsBody* a, PhysicsBody* b) {
    // The positions returned are discarded; only the call on each non-null body matters.
    if (a) a->getPosition();
    if (b) b->getPosition();
}

bool finite2(const Vec2& a, const Vec2& b) { return physics::finite(a) && physics::finite(b); }

// A spring's stiffness and damping: finite and not negative (a negative one
// feeds the motion, and the step grows it without end), said once when not.
bool springValue(const char* what, float v) {
    // Zero passes and gives a slack spring or no damping; -1 or NaN is logged and refused.
    if (physics::finite(v) && v >= 0.f) return true;
    log("%s: refused, %f", what, v);
    return false;
}

// A groove's two ends: two points. One point gives the groove no direction,
// and the solver's impulses along it come out NaN.
bool grooveLength(const char* what, const Vec2& a, const Vec2& b) {
    // Exact comparison: ends a tiny distance apart pass, and only identical points are refused.
    if (a != b) return true;
    log("%s: refused, the groove's ends are one point (%g, %g)", what, double(a.x), double(a.y));
    return false;
}

}  // namespace

// Makes the joint j of class T between bodies a and b, or returns null.
#define MAKE_JOINT(T)     \
    auto* j = new T();    \
    if (!j->init(a, b)) { \
        delete j;         \
        return nullptr;   \
    }

PhysicsJointFixed* PhysicsJointFixed::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr) {
    // Anchors are checked before any body is touched, so a non-finite anchor returns null with no
    // log.
    if (!physics::finite(anchr)) return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointFixed)
    j->addConstraint(cpPivotJointNew(A(j), B(j), cpv(anchr)));
    // The gear with phase 0 and ratio 1 keeps the bodies' relative rotation fixed, while the pivot
    // pins them at the anchor.
    j->addConstraint(cpGearJointNew(A(j), B(j), 0.0, 1.0));
    return j;
}

PhysicsJointLimit* PhysicsJointLimit::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                                const Vec2& anchr2) {
    // With a null body or a non-finite anchor no distance can be measured, so the full overload is
    // left to refuse the call.
    if (!a || !b || !finite2(anchr1, anchr2)) return construct(a, b, anchr1, anchr2, 0.f, 0.f);
    syncBodies(a, b);
    // The upper limit is the present world distance between the anchors, so the joint starts taut:
    // anchors at (0, 0) and (3, 4) give max 5 and min 0.
    float max = a->local2World(anchr1).distance(b->local2World(anchr2));
    return construct(a, b, anchr1, anchr2, 0.f, max);
}

PhysicsJointLimit* PhysicsJointLimit::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2,
                                                float min, float max) {
    // min and max are checked only for being finite, not for order.
    if (!finite2(anchr1, anchr2) || !physics::finite(min) || !physics::finite(max)) return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointLimit)
    j->addConstraint(cpSlideJointNew(A(j), B(j), cpv(anchr1), cpv(anchr2), min, max));
    return j;
}

// The anchors are in each body's own space, as given to construct.
Vec2 PhysicsJointLimit::getAnchr1() const { return first(this) ? vec(cpSlideJointGetAnchorA(first(this))) : Vec2(); }
void PhysicsJointLimit::setAnchr1(const Vec2& anchr) {
    if (first(this) && physics::finite(anchr)) {
        RestHidden hidden(this);
        cpSlideJointSetAnchorA(first(this), cpv(anchr));
    }
}
Vec2 PhysicsJointLimit::getAnchr2() const { return first(this) ? vec(cpSlideJointGetAnchorB(first(this))) : Vec2(); }
void PhysicsJointLimit::setAnchr2(const Vec2& anchr) {
    if (first(this) && physics::finite(anchr)) {
        RestHidden hidden(this);
        cpSlideJointSetAnchorB(first(this), cpv(anchr));
    }
}
float PhysicsJointLimit::getMin() const { return first(this) ? float(cpSlideJointGetMin(first(this))) : 0.f; }
void PhysicsJointLimit::setMin(float min) {
    if (first(this) && physics::finite(min)) {
        RestHidden hidden(this);
        cpSlideJointSetMin(first(this), min);
    }
}
float PhysicsJointLimit::getMax() const { return first(this) ? float(cpSlideJointGetMax(first(this))) : 0.f; }
void PhysicsJointLimit::setMax(float max) {
    if (first(this) && physics::finite(max)) {
        RestHidden hidden(this);
        cpSlideJointSetMax(first(this), max);
    }
}

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr) {
    if (!physics::finite(anchr)) return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointPin)
    j->addConstraint(cpPivotJointNew(A(j), B(j), cpv(anchr)));
    return j;
}

// cpPinJointNew measures the distance between the anchors from the bodies' places at this moment,
// which is why syncBodies runs first.
PhysicsJointDistance* PhysicsJointDistance::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                                      const Vec2& anchr2) {
    if (!finite2(anchr1, anchr2)) return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointDistance)
    j->addConstraint(cpPinJointNew(A(j), B(j), cpv(anchr1), cpv(anchr2)));
    return j;
}

float PhysicsJointDistance::getDistance() const { return first(this) ? float(cpPinJointGetDist(first(this))) : 0.f; }
void PhysicsJointDistance::setDistance(float distance) {
    // Negative and non-finite distances are ignored, as is a joint with no constraint.
    if (first(this) && physics::finite(distance) && distance >= 0.f) {
        RestHidden hidden(this);
        cpPinJointSetDist(first(this), distance);
    }
}

PhysicsJointSpring* PhysicsJointSpring::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                                  const Vec2& anchr2, float stiffness, float damping) {
    // Stiffness and damping are checked, and logged when bad, before anything is built.
    if (!finite2(anchr1, anchr2) || !springValue("PhysicsJointSpring::construct: stiffness", stiffness) ||
        !springValue("PhysicsJointSpring::construct: damping", damping))
        return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointSpring)
    float rest = a->local2World(anchr1).distance(b->local2World(anchr2));
    j->addConstraint(cpDampedSpringNew(A(j), B(j), cpv(anchr1), cpv(anchr2), rest, stiffness, damping));
    return j;
}

Vec2 PhysicsJointSpring::getAnchr1() const { return first(this) ? vec(cpDampedSpringGetAnchorA(first(this))) : Vec2(); }
void PhysicsJointSpring::setAnchr1(const Vec2& anchr) {
    if (first(this) && physics::finite(anchr)) {
        RestHidden hidden(this);
        cpDampedSpringSetAnchorA(first(this), cpv(anchr));
    }
}
Vec2 PhysicsJointSpring::getAnchr2() const { return first(this) ? vec(cpDampedSpringGetAnchorB(first(this))) : Vec2(); }
void PhysicsJointSpring::setAnchr2(const Vec2& anchr) {
    if (first(this) && physics::finite(anchr)) {
        RestHidden hidden(this);
        cpDampedSpringSetAnchorB(first(this), cpv(anchr));
    }
}
float PhysicsJointSpring::getRestLength() const {
    return first(this) ? float(cpDampedSpringGetRestLength(first(this))) : 0.f;
}
void PhysicsJointSpring::setRestLength(float restLength) {
    if (first(this) && physics::finite(restLength)) {
        RestHidden hidden(this);
        cpDampedSpringSetRestLength(first(this), restLength);
    }
}
float PhysicsJointSpring::getStiffness() const {
    return first(this) ? float(cpDampedSpringGetStiffness(first(this))) : 0.f;
}
void PhysicsJointSpring::setStiffness(float stiffness) {
    if (first(this) && springValue("PhysicsJointSpring::setStiffness", stiffness)) {
        RestHidden hidden(this);
        cpDampedSpringSetStiffness(first(this), stiffness);
    }
}
float PhysicsJointSpring::getDamping() const {
    return first(this) ? float(cpDampedSpringGetDamping(first(this))) : 0.f;
}
void PhysicsJointSpring::setDamping(float damping) {
    if (first(this) && springValue("PhysicsJointSpring::setDamping", damping)) {
        RestHidden hidden(this);
        cpDampedSpringSetDamping(first(this), damping);
    }
}

PhysicsJointGroove* PhysicsJointGroove::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA,
                                                  const Vec2& grooveB, const Vec2& anchr2) {
    // All checks run before MAKE_JOINT, so a refused groove never registers with the bodies.
    if (!finite2(grooveA, grooveB) || !physics::finite(anchr2)) return nullptr;
    if (!grooveLength("PhysicsJointGroove::construct", grooveA, grooveB)) return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointGroove)
    j->addConstraint(cpGrooveJointNew(A(j), B(j), cpv(grooveA), cpv(grooveB), cpv(anchr2)));
    return j;
}

Vec2 PhysicsJointGroove::getGrooveA() const { return first(this) ? vec(cpGrooveJointGetGrooveA(first(this))) : Vec2(); }
void PhysicsJointGroove::setGrooveA(const Vec2& groove) {
    // The new end is tested against the present other end, so a groove can never be made into a
    // single point.
    if (first(this) && physics::finite(groove) &&
        grooveLength("PhysicsJointGroove::setGrooveA", groove, vec(cpGrooveJointGetGrooveB(first(this))))) {
        RestHidden hidden(this);
        cpGrooveJointSetGrooveA(first(this), cpv(groove));
    }
}
Vec2 PhysicsJointGroove::getGrooveB() const { return first(this) ? vec(cpGrooveJointGetGrooveB(first(this))) : Vec2(); }
void PhysicsJointGroove::setGrooveB(const Vec2& groove) {
    if (first(this) && physics::finite(groove) &&
        grooveLength("PhysicsJointGroove::setGrooveB", vec(cpGrooveJointGetGrooveA(first(this))), groove)) {
        RestHidden hidden(this);
        cpGrooveJointSetGrooveB(first(this), cpv(groove));
    }
}
Vec2 PhysicsJointGroove::getAnchr2() const { return first(this) ? vec(cpGrooveJointGetAnchorB(first(this))) : Vec2(); }
void PhysicsJointGroove::setAnchr2(const Vec2& anchr) {
    if (first(this) && physics::finite(anchr)) {
        RestHidden hidden(this);
        cpGrooveJointSetAnchorB(first(this), cpv(anchr));
    }
}

PhysicsJointRotarySpring* PhysicsJointRotarySpring::construct(PhysicsBody* a, PhysicsBody* b, float stiffness,
                                                              float damping) {
    if (!springValue("PhysicsJointRotarySpring::construct: stiffness", stiffness) ||
        !springValue("PhysicsJointRotarySpring::construct: damping", damping))
        return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointRotarySpring)
    double rest = cpBodyGetAngle(B(j)) - cpBodyGetAngle(A(j));
    j->addConstraint(cpDampedRotarySpringNew(A(j), B(j), rest, stiffness, damping));
    return j;
}

float PhysicsJointRotarySpring::getRestAngle() const {
    return first(this) ? float(cpDampedRotarySpringGetRestAngle(first(this))) : 0.f;
}
void PhysicsJointRotarySpring::setRestAngle(float restAngle) {
    if (first(this) && physics::finite(restAngle)) {
        RestHidden hidden(this);
        cpDampedRotarySpringSetRestAngle(first(this), restAngle);
    }
}
float PhysicsJointRotarySpring::getStiffness() const {
    return first(this) ? float(cpDampedRotarySpringGetStiffness(first(this))) : 0.f;
}
void PhysicsJointRotarySpring::setStiffness(float stiffness) {
    if (first(this) && springValue("PhysicsJointRotarySpring::setStiffness", stiffness)) {
        RestHidden hidden(this);
        cpDampedRotarySpringSetStiffness(first(this), stiffness);
    }
}
float PhysicsJointRotarySpring::getDamping() const {
    return first(this) ? float(cpDampedRotarySpringGetDamping(first(this))) : 0.f;
}
void PhysicsJointRotarySpring::setDamping(float damping) {
    if (first(this) && springValue("PhysicsJointRotarySpring::setDamping", damping)) {
        RestHidden hidden(this);
        cpDampedRotarySpringSetDamping(first(this), damping);
    }
}

PhysicsJointRotaryLimit* PhysicsJointRotaryLimit::construct(PhysicsBody* a, PhysicsBody* b, float min, float max) {
    // min and max are in radians and are checked only for being finite.
    if (!physics::finite(min) || !physics::finite(max)) return nullptr;
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointRotaryLimit)
    j->addConstraint(cpRotaryLimitJointNew(A(j), B(j), min, max));
    return j;
}

// With both limits 0 the angle of B minus the angle of A is held at zero.
PhysicsJointRotaryLimit* PhysicsJointRotaryLimit::construct(PhysicsBody* a, PhysicsBody* b) {
    return construct(a, b, 0.f, 0.f);
}

float PhysicsJointRotaryLimit::getMin() const {
    return first(this) ? float(cpRotaryLimitJointGetMin(first(this))) : 0.f;
}
void PhysicsJointRotaryLimit::setMin(float min) {
    if (first(this) && physics::finite(min)) {
        RestHidden hidden(this);
        cpRotaryLimitJointSetMin(first(this), min);
    }
}
float PhysicsJointRotaryLimit::getMax() const {
    return first(this) ? float(cpRotaryLimitJointGetMax(first(this))) : 0.f;
}
void PhysicsJointRotaryLimit::setMax(float max) {
    if (first(this) && physics::finite(max)) {
        RestHidden hidden(this);
        cpRotaryLimitJointSetMax(first(this), max);
    }
}

PhysicsJointRatchet* PhysicsJointRatchet::construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratchet) {
    // The solver divides by the ratchet's step: 0 makes its angle NaN for good.
    if (!physics::finite(phase) || !physics::finite(ratchet) || ratchet == 0.f) {
        log("PhysicsJointRatchet::construct: refused, ratchet %f", ratchet);
        return nullptr;
    }
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointRatchet)
    j->addConstraint(cpRatchetJointNew(A(j), B(j), phase, ratchet));
    return j;
}

float PhysicsJointRatchet::getAngle() const { return first(this) ? float(cpRatchetJointGetAngle(first(this))) : 0.f; }
void PhysicsJointRatchet::setAngle(float angle) {
    if (first(this) && physics::finite(angle)) {
        RestHidden hidden(this);
        cpRatchetJointSetAngle(first(this), angle);
    }
}
float PhysicsJointRatchet::getPhase() const { return first(this) ? float(cpRatchetJointGetPhase(first(this))) : 0.f; }
void PhysicsJointRatchet::setPhase(float phase) {
    if (first(this) && physics::finite(phase)) {
        RestHidden hidden(this);
        cpRatchetJointSetPhase(first(this), phase);
    }
}
float PhysicsJointRatchet::getRatchet() const {
    return first(this) ? float(cpRatchetJointGetRatchet(first(this))) : 0.f;
}
void PhysicsJointRatchet::setRatchet(float ratchet) {
    // A zero ratchet step is dropped here as in construct, but without a log line.
    if (first(this) && physics::finite(ratchet) && ratchet != 0.f) {
        RestHidden hidden(this);
        cpRatchetJointSetRatchet(first(this), ratchet);
    }
}

PhysicsJointGear* PhysicsJointGear::construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratio) {
    // A zero ratio is refused with a log line, like the ratchet's zero step.
    if (!physics::finite(phase) || !physics::finite(ratio) || ratio == 0.f) {
        log("PhysicsJointGear::construct: refused, ratio %f", ratio);
        return nullptr;
    }
    syncBodies(a, b);
    MAKE_JOINT(PhysicsJointGear)
    j->addConstraint(cpGearJointNew(A(j), B(j), phase, ratio));
    return j;
}

float PhysicsJointGear::getPhase() const { return first(this) ? float(cpGearJointGetPhase(first(this))) : 0.f; }
void PhysicsJointGear::setPhase(float phase) {
    if (first(this) && physics::finite(phase)) {
        RestHidden hidden(this);
        cpGearJointSetPhase(first(this), phase);
    }
}
float PhysicsJointGear::getRatio() const { return first(this) ? float(cpGearJointGetRatio(first(this))) : 0.f; }
void PhysicsJointGear::setRatio(float ratio) {
    // Zero and non-finite ratios are dropped silently.
    if (first(this) && physics::finite(ratio) && ratio != 0.f) {
        RestHidden hidden(this);
        cpGearJointSetRatio(first(this), ratio);
    }
}

PhysicsJointMotor* PhysicsJointMotor::construct(PhysicsBody* a, PhysicsBody* b, float rate) {
    // Only the rate is checked; the motor needs no anchors, so no positions are read.
    if (!physics::finite(rate)) return nullptr;
    MAKE_JOINT(PhysicsJointMotor)
    j->addConstraint(cpSimpleMotorNew(A(j), B(j), rate));
    return j;
}

float PhysicsJointMotor::getRate() const { return first(this) ? float(cpSimpleMotorGetRate(first(this))) : 0.f; }
void PhysicsJointMotor::setRate(float rate) {
    // The rate is a relative angular speed; a non-finite one is dropped.
    if (first(this) && physics::finite(rate)) {
        RestHidden hidden(this);
        cpSimpleMotorSetRate(first(this), rate);
    }
}

}  // namespace cc
