// Rigid bodies on the solver's bodies: mass bookkeeping, forces that last
// until reset, damping and limits applied in the velocity step, and the
// link with the node that shows the body.
#include "physics/PhysicsBody.h"

#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/Node.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsWorld.h"

#include "PhysicsHelper.h"

namespace cc {

using physics::cpv;
using physics::vec;

const float PhysicsBody::MASS_DEFAULT = 1.f;
const float PhysicsBody::MOMENT_DEFAULT = 200.f;

namespace {

void velocityFunc(cpBody* b, cpVect gravity, cpFloat damping, cpFloat dt) {
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(b));
    if (body)
        body->velocityStep(float(gravity.x), float(gravity.y), float(damping), float(dt));
    else
        cpBodyUpdateVelocity(b, gravity, damping, dt);
}

void positionFunc(cpBody* b, cpFloat dt) {
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(b));
    if (body)
        body->positionStep(float(dt));
    else
        cpBodyUpdatePosition(b, dt);
}

// Within the range of the engine's floats (NaN is not).
bool inRange(double v) { return std::fabs(v) <= double(FLT_MAX); }
bool inRange(const cpVect& v) { return inRange(v.x) && inRange(v.y); }

}  // namespace

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
    // A world retains its bodies, so a body that goes is in none; its
    // joints that no world holds are left without bodies.
    std::vector<PhysicsJoint*> joints = _joints;
    for (PhysicsJoint* j : joints) j->breakOff();
    for (PhysicsShape* s : _shapes) s->attachTo(nullptr);
    _shapes.clear();
    if (_cpBody) {
        if (cpSpace* space = cpBodyGetSpace(_cpBody)) {
            wake();
            cpSpaceRemoveBody(space, _cpBody);
        }
        cpBodyFree(_cpBody);
    }
}

bool PhysicsBody::init() {
    _cpBody = cpBodyNew(MASS_DEFAULT, MOMENT_DEFAULT);
    cpBodySetUserData(_cpBody, this);
    cpBodySetVelocityUpdateFunc(_cpBody, velocityFunc);
    cpBodySetPositionUpdateFunc(_cpBody, positionFunc);
    return true;
}

PhysicsBody* PhysicsBody::create() {
    auto* b = new PhysicsBody();
    b->init();
    b->autorelease();
    return b;
}

PhysicsBody* PhysicsBody::create(float mass) {
    PhysicsBody* b = create();
    b->setMass(mass);
    return b;
}

PhysicsBody* PhysicsBody::create(float mass, float moment) {
    PhysicsBody* b = create();
    b->setMass(mass);
    b->setMoment(moment);
    return b;
}

namespace {

PhysicsBody* withShape(PhysicsShape* shape, bool dynamic) {
    if (!shape) return nullptr;
    PhysicsBody* b = PhysicsBody::create();
    b->addShape(shape);
    if (!dynamic) b->setDynamic(false);
    return b;
}

}  // namespace

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    return withShape(PhysicsShapeCircle::create(radius, material, offset), true);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    return withShape(PhysicsShapeBox::create(size, material, offset), true);
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    return withShape(PhysicsShapePolygon::create(points, count, material, offset), true);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                            float border) {
    return withShape(PhysicsShapeEdgeSegment::create(a, b, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    return withShape(PhysicsShapeEdgeBox::create(size, material, border, offset), false);
}

PhysicsBody* PhysicsBody::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                            float border) {
    return withShape(PhysicsShapeEdgePolygon::create(points, count, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count, const PhysicsMaterial& material,
                                          float border) {
    return withShape(PhysicsShapeEdgeChain::create(points, count, material, border), false);
}

template <typename Fn>
void PhysicsBody::whenUnlocked(Fn fn) {
    if (_world) {
        retain();
        PhysicsBody* self = this;
        _world->whenUnlocked([self, fn]() {
            fn();
            self->release();
        });
    } else {
        fn();
    }
}

// --- shapes

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
    if (!shape) return nullptr;
    if (shape->getBody() == this) return shape;
    if (shape->getBody()) {
        log("PhysicsBody::addShape: refused, the shape belongs to another body");
        return nullptr;
    }
    // Claimed at once so that no other body takes it before the change runs.
    _shapes.pushBack(shape);
    shape->attachTo(this);
    shape->retain();
    whenUnlocked([this, shape, addMassAndMoment]() {
        doAddShape(shape, addMassAndMoment);
        shape->release();
    });
    return shape;
}

void PhysicsBody::doAddShape(PhysicsShape* shape, bool addMassAndMoment) {
    if (shape->getBody() != this || !_shapes.contains(shape)) return;
    shape->attachTo(this);
    if (addMassAndMoment) {
        addMass(shape->getMass());
        addMoment(shape->getMoment());
    }
    if (_world && _enabled && cpBodyGetSpace(_cpBody)) {
        wake();
        _world->attachShapeCp(shape);
    }
}

void PhysicsBody::removeShape(PhysicsShape* shape, bool reduceMassAndMoment) {
    if (!shape || shape->getBody() != this) return;
    shape->retain();
    whenUnlocked([this, shape, reduceMassAndMoment]() {
        doRemoveShape(shape, reduceMassAndMoment);
        shape->release();
    });
}

void PhysicsBody::doRemoveShape(PhysicsShape* shape, bool reduceMassAndMoment) {
    if (shape->getBody() != this) return;
    wake();
    if (_world) _world->detachShapeCp(shape);
    if (reduceMassAndMoment) {
        addMass(-shape->getMass());
        addMoment(-shape->getMoment());
    }
    shape->attachTo(nullptr);
    _shapes.eraseObject(shape);
}

void PhysicsBody::removeShape(int tag, bool reduceMassAndMoment) { removeShape(getShape(tag), reduceMassAndMoment); }

void PhysicsBody::removeAllShapes(bool reduceMassAndMoment) {
    // Taking a shape out runs the separate handlers of its contacts at once;
    // a handler that removes this body's node frees the body, and its
    // shapes, once it has left the world. The body and the copy are held
    // until the walk ends, and a shape that left meanwhile is passed over.
    retain();
    {
        const Vector<PhysicsShape*> all = _shapes;
        for (PhysicsShape* s : all)
            if (s->getBody() == this) removeShape(s, reduceMassAndMoment);
    }
    release();
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    for (PhysicsShape* s : _shapes)
        if (s->getTag() == tag) return s;
    return nullptr;
}

// --- forces

void PhysicsBody::applyForce(const Vec2& force) { applyForce(force, Vec2::ZERO); }

void PhysicsBody::applyForce(const Vec2& force, const Vec2& offset) {
    if (!physics::finite(force) || !physics::finite(offset)) return;
    Vec2 total = _force + force;
    float torque = _torque + (offset.x * force.y - offset.y * force.x);
    if (!physics::finite(total) || !physics::finite(torque)) return;  // would overflow
    _force = total;
    _torque = torque;
    activate();
}

void PhysicsBody::resetForces() {
    _force = Vec2::ZERO;
    _torque = 0.f;
}

void PhysicsBody::applyImpulse(const Vec2& impulse) { applyImpulse(impulse, Vec2::ZERO); }

void PhysicsBody::applyImpulse(const Vec2& impulse, const Vec2& offset) {
    if (!_dynamic || !physics::finite(impulse) || !physics::finite(offset)) return;
    cpVect p = cpBodyGetPosition(_cpBody);
    {
        RestHidden hidden(this);
        cpBodyApplyImpulseAtWorldPoint(_cpBody, cpv(impulse), cpvadd(p, cpv(offset)));
    }
    stopIfOutOfRange();  // a mass or moment too small for the impulse
}

void PhysicsBody::applyTorque(float torque) {
    if (!physics::finite(torque) || !physics::finite(_torque + torque)) return;
    _torque += torque;
    activate();
}

// The solver checks every body it steps and stops the process on a velocity,
// force or place that is not finite. Everything a body is handed here is
// within the range of floats, and so is everything it is left with: the
// solver's sums of such values (over masses and moments of at least the
// smallest float) stay finite in its doubles, and a body whose motion would
// leave that range is stopped instead.
void PhysicsBody::velocityStep(float gx, float gy, float damping, float dt) {
    cpBody* b = _cpBody;
    if (!inRange(b->v) || !inRange(b->w) || !inRange(b->f) || !inRange(b->t)) stop();
    cpVect g = _gravityEnabled ? cpVect{gx, gy} : cpvzero;
    cpBodySetForce(b, cpvadd(cpBodyGetForce(b), cpv(_force)));
    cpBodySetTorque(b, cpBodyGetTorque(b) + _torque);
    cpBodyUpdateVelocity(b, g, damping, dt);
    cpVect v = cpBodyGetVelocity(b);
    double w = cpBodyGetAngularVelocity(b);
    if (_linearDamping > 0.f) v = cpvmult(v, std::max(0.0, 1.0 - double(dt) * _linearDamping));
    if (_angularDamping > 0.f) w *= std::max(0.0, 1.0 - double(dt) * _angularDamping);
    if (_velocityLimit < PHYSICS_INFINITY) v = cpvclamp(v, _velocityLimit);
    if (_angularVelocityLimit < PHYSICS_INFINITY)
        w = std::max(-double(_angularVelocityLimit), std::min(double(_angularVelocityLimit), w));
    if (!inRange(v) || !inRange(w)) {
        stop();
        return;
    }
    cpBodySetVelocity(b, v);
    cpBodySetAngularVelocity(b, w);
}

// The solver's joints and contacts leave the body the velocities it moves
// with (and biases that push overlapping shapes apart): a body they would
// move out of range stays where it is, stopped.
void PhysicsBody::positionStep(float dt) {
    cpBody* b = _cpBody;
    if (!_dynamic) {
        // Moved by its node alone: neither a velocity set on it nor a bias
        // the solver left it from when it was dynamic carries it away from
        // its node, which would not follow.
        b->v_bias = cpvzero;
        b->w_bias = 0.0;
        return;
    }
    cpVect v = cpvadd(b->v, b->v_bias);
    double w = b->w + b->w_bias;
    bool moves = inRange(b->v) && inRange(b->v_bias) && inRange(b->w) && inRange(b->w_bias) && inRange(v) &&
                 inRange(w) && inRange(cpvadd(b->p, cpvmult(v, dt))) && inRange(physics::toDegrees(b->a + w * dt));
    if (!moves) stop();
    cpBodyUpdatePosition(b, dt);
}

void PhysicsBody::stopIfOutOfRange() {
    cpBody* b = _cpBody;
    if (!inRange(b->v) || !inRange(b->w)) stop();
}

void PhysicsBody::stop() {
    // Written in place: the solver's setters check the whole body, whose
    // other fields may still be out of range.
    cpBody* b = _cpBody;
    b->v = b->v_bias = b->f = cpvzero;
    b->w = b->w_bias = b->t = 0.0;
    _force = Vec2::ZERO;
    _torque = 0.f;
    if (!_stopReported)
        log("PhysicsBody: a body whose motion left the range of finite numbers is stopped (tag %d)", _tag);
    _stopReported = true;
}

// --- motion

bool PhysicsBody::motionFinite() const {
    const cpBody* b = _cpBody;
    auto ok = [](double v) { return std::isfinite(v); };
    return ok(b->p.x) && ok(b->p.y) && ok(b->v.x) && ok(b->v.y) && ok(b->f.x) && ok(b->f.y) && ok(b->a) && ok(b->w) &&
           ok(b->t);
}

bool PhysicsBody::motionFinite(const char* what) const {
    if (motionFinite()) return true;
    log("%s: refused, the body's motion is no longer finite inside this step (tag %d); it is stopped after the step",
        what, _tag);
    return false;
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!physics::finite(velocity) || !motionFinite("PhysicsBody::setVelocity")) return;
    RestHidden hidden(this);
    cpBodySetVelocity(_cpBody, cpv(velocity));
}

Vec2 PhysicsBody::getVelocity() const { return vec(cpBodyGetVelocity(_cpBody)); }

void PhysicsBody::setAngularVelocity(float velocity) {
    if (!physics::finite(velocity) || !motionFinite("PhysicsBody::setAngularVelocity")) return;
    RestHidden hidden(this);
    cpBodySetAngularVelocity(_cpBody, velocity);
}

float PhysicsBody::getAngularVelocity() const { return float(cpBodyGetAngularVelocity(_cpBody)); }

void PhysicsBody::setVelocityLimit(float limit) {
    if (std::isnan(limit) || limit < 0.f) return;
    _velocityLimit = std::min(limit, PHYSICS_INFINITY);
}

void PhysicsBody::setAngularVelocityLimit(float limit) {
    if (std::isnan(limit) || limit < 0.f) return;
    _angularVelocityLimit = std::min(limit, PHYSICS_INFINITY);
}

Vec2 PhysicsBody::getVelocityAtLocalPoint(const Vec2& point) const {
    return vec(cpBodyGetVelocityAtLocalPoint(_cpBody, cpv(point)));
}

Vec2 PhysicsBody::getVelocityAtWorldPoint(const Vec2& point) const {
    return vec(cpBodyGetVelocityAtWorldPoint(_cpBody, cpv(point)));
}

void PhysicsBody::setLinearDamping(float damping) {
    if (physics::finite(damping) && damping >= 0.f) _linearDamping = damping;
}

void PhysicsBody::setAngularDamping(float damping) {
    if (physics::finite(damping) && damping >= 0.f) _angularDamping = damping;
}

void PhysicsBody::setRotationEnable(bool enable) {
    _rotationEnabled = enable;
    applyMassAndMoment();
}

namespace {

bool dynamicInSolver(cpBody* b) { return cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC && cpBodyGetSpace(b); }

// The bodies that must sleep with a body: the dynamic bodies it touches or is
// joined to, and theirs in turn. The solver keeps the bodies of a contact or a
// joint either all asleep or all awake; one of them asleep beside an awake
// one corrupts its records. A body that is not dynamic (the solver's
// kinematic bodies, which never sleep) in the group is returned as the
// blocker: it would wake the others at every step.
struct RestGroup {
    std::vector<cpBody*> bodies;
    cpBody* blocker = nullptr;

    void add(cpBody* b) {
        if (b == nullptr || std::find(bodies.begin(), bodies.end(), b) != bodies.end()) return;
        if (cpBodyGetType(b) == CP_BODY_TYPE_KINEMATIC) {
            if (!blocker) blocker = b;
            return;
        }
        if (cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC) bodies.push_back(b);
    }
    void collect(cpBody* start) {
        bodies.clear();
        blocker = nullptr;
        bodies.push_back(start);
        for (size_t i = 0; i < bodies.size(); ++i) {
            cpBody* b = bodies[i];
            cpBodyEachArbiter(
                b,
                [](cpBody* self, cpArbiter* arb, void* group) {
                    CP_ARBITER_GET_BODIES(arb, x, y);
                    static_cast<RestGroup*>(group)->add(x == self ? y : x);
                },
                this);
            cpBodyEachConstraint(
                b,
                [](cpBody* self, cpConstraint* c, void* group) {
                    cpBody* x = cpConstraintGetBodyA(c);
                    static_cast<RestGroup*>(group)->add(x == self ? cpConstraintGetBodyB(c) : x);
                },
                this);
        }
    }
    // Wakes the sleeping members (with their own groups, which may reach
    // further): whether any was asleep.
    bool wakeSleepers() {
        bool woke = false;
        for (cpBody* b : bodies) {
            if (cpBodyIsSleeping(b)) {
                cpBodyActivate(b);
                woke = true;
            }
        }
        return woke;
    }
};

}  // namespace

void PhysicsBody::wake() {
    if (dynamicInSolver(_cpBody) && cpBodyIsSleeping(_cpBody)) cpBodyActivate(_cpBody);
}

bool PhysicsBody::wakeMustWait() const {
    cpSpace* space = cpBodyGetSpace(_cpBody);
    return _world && space && cpSpaceIsLocked(space) && cpBodyIsSleeping(_cpBody);
}

PhysicsBody::RestHidden::RestHidden(const PhysicsBody* a, const PhysicsBody* b) {
    hide(0, a);
    hide(1, b);
}

void PhysicsBody::RestHidden::hide(int i, const PhysicsBody* body) {
    if (!body || !body->wakeMustWait()) return;
    // The solver tells a resting body by its group's root: without one, its
    // setters take the body for awake and leave its group as it is.
    cpBody* b = body->_cpBody;
    _bodies[i] = b;
    _roots[i] = b->sleeping.root;
    b->sleeping.root = nullptr;
    PhysicsBody* held = const_cast<PhysicsBody*>(body);
    held->whenUnlocked([held]() { held->wake(); });
}

PhysicsBody::RestHidden::~RestHidden() {
    for (int i = 1; i >= 0; --i)
        if (_bodies[i]) _bodies[i]->sleeping.root = _roots[i];
}

void PhysicsBody::activate() {
    if (wakeMustWait())
        whenUnlocked([this]() { wake(); });
    else
        cpBodyActivate(_cpBody);
}

void PhysicsBody::setResting(bool rest) {
    whenUnlocked([this, rest]() {
        if (!rest) {
            wake();
            return;
        }
        if (!_dynamic || !dynamicInSolver(_cpBody)) {
            log("PhysicsBody::setResting: refused, the body is %s (tag %d)",
                _dynamic ? "in no world's simulation" : "not dynamic", _tag);
            return;
        }
        if (cpBodyIsSleeping(_cpBody)) return;
        // Members already resting are woken (the solver cannot merge two
        // groups) and the group is gathered again; each round wakes a group,
        // so it settles within as many rounds as the world has bodies.
        RestGroup group;
        const size_t limit = _world ? _world->getAllBodies().size() : 1;
        size_t rounds = 0;
        bool settled = false;
        while (!settled && rounds++ <= limit) {
            group.collect(_cpBody);
            settled = group.blocker || !group.wakeSleepers();
        }
        if (!settled) {
            log("PhysicsBody::setResting: refused, the bodies it touches did not wake (tag %d)", _tag);
            return;
        }
        if (group.blocker) {
            auto* other = static_cast<PhysicsBody*>(cpBodyGetUserData(group.blocker));
            log("PhysicsBody::setResting: refused, the body touches or is joined to a body that is not dynamic "
                "(tag %d), which keeps it awake",
                other ? other->getTag() : 0);
            return;
        }
        cpBody* root = group.bodies.front();
        cpBodySleep(root);
        for (size_t i = 1; i < group.bodies.size(); ++i) cpBodySleepWithGroup(group.bodies[i], root);
    });
}

bool PhysicsBody::isResting() const { return cpBodyGetSpace(_cpBody) && cpBodyIsSleeping(_cpBody); }

// --- position

Vec2 PhysicsBody::getPosition() const {
    const_cast<PhysicsBody*>(this)->syncFromNode();
    return vec(cpBodyGetPosition(_cpBody));
}

float PhysicsBody::getRotation() const {
    const_cast<PhysicsBody*>(this)->syncFromNode();
    return -physics::toDegrees(cpBodyGetAngle(_cpBody));
}

void PhysicsBody::setPositionOffset(const Vec2& offset) {
    if (!physics::finite(offset)) return;
    _positionOffset = offset;
    _synced = false;
}

void PhysicsBody::setRotationOffset(float rotation) {
    if (!physics::finite(rotation)) return;
    _rotationOffset = rotation;
    _synced = false;
}

Vec2 PhysicsBody::world2Local(const Vec2& point) const { return vec(cpBodyWorldToLocal(_cpBody, cpv(point))); }
Vec2 PhysicsBody::local2World(const Vec2& point) const { return vec(cpBodyLocalToWorld(_cpBody, cpv(point))); }

namespace {

// Equal, or both NaN: a node left at NaN is no new change at every step.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The node's rotation in the scene: its own and its ancestors' (clockwise degrees).
float worldRotation(const Node* node) {
    float r = 0.f;
    for (const Node* n = node; n; n = n->getParent()) r += n->getRotation();
    return r;
}

Vec2 worldPosition(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Whether a node placed at local under the parent stands at world, within
// the rounding of the parent's transform and its inverse; back is where it
// stands.
bool reaches(const Node& parent, const Vec2& local, const Vec2& world, Vec2& back) {
    back = parent.convertToWorldSpace(local);
    float tolerance = 1e-4f * std::max({1.f, std::fabs(world.x), std::fabs(world.y)});
    // Axis by axis: a squared distance of such numbers overflows a float.
    return std::fabs(back.x - world.x) <= tolerance && std::fabs(back.y - world.y) <= tolerance;
}

}  // namespace

// The body follows its node's place and turn in the scene, whatever moved
// them: the node itself or any of its ancestors. What was last synced is
// that world place and turn, so a parent's move is seen too, and the node's
// own write-back (syncToNode) is recorded as it then reads, not as a change.
// Scale reaches the body only through the place: a scaled ancestor moves its
// node, and the body with it, while the body's shapes keep their size.
void PhysicsBody::syncFromNode() {
    if (!_node) return;
    Vec2 world = worldPosition(_node);
    float turn = worldRotation(_node);
    if (_synced && same(world.x, _syncedPosition.x) && same(world.y, _syncedPosition.y) && same(turn, _syncedRotation))
        return;
    Vec2 p = world + _positionOffset;
    float r = turn + _rotationOffset;
    // Inside a step a joint may have left the body's motion NaN, which the
    // solver's setters stop the process on: the body follows once it has been
    // stopped, after the step.
    if (!motionFinite()) return;
    // A resting body cannot be woken while the world steps: it follows after.
    if (wakeMustWait()) return;
    // A node placed at NaN or infinity keeps its body where it was, and one
    // turned so keeps the body's angle.
    if (physics::finite(p)) cpBodySetPosition(_cpBody, cpv(p));
    if (physics::finite(r)) cpBodySetAngle(_cpBody, -physics::toRadians(r));
    cpSpace* space = cpBodyGetSpace(_cpBody);
    if (space && !cpSpaceIsLocked(space)) cpSpaceReindexShapesForBody(space, _cpBody);
    _syncedPosition = world;
    _syncedRotation = turn;
    _synced = true;
}

void PhysicsBody::syncToNode() {
    // A resting body has not moved: its node keeps what a handler did to it
    // meanwhile, and the body follows before the next step.
    if (!_node || !_dynamic || cpBodyIsSleeping(_cpBody)) return;
    Vec2 p = vec(cpBodyGetPosition(_cpBody)) - _positionOffset;
    Node* parent = _node->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(p) : p;
    float r = -physics::toDegrees(cpBodyGetAngle(_cpBody)) - _rotationOffset;
    if (parent) r -= worldRotation(parent);
    Vec2 placed = local;  // where the node stands in the scene once placed
    if (!physics::finite(local) || !physics::finite(r) || (parent && !reaches(*parent, local, p, placed))) {
        // A place the node cannot take (its parent's transform or the offsets
        // carry it out of range, or a parent scaled to 0 along an axis keeps
        // it on a line): the node stays, the body is stopped and put back
        // where the node is before the next step.
        stop();
        _synced = false;
        return;
    }
    _node->setPosition(local);
    if (_rotationEnabled) _node->setRotation(r);
    _syncedPosition = placed;  // as worldPosition reads it
    _syncedRotation = worldRotation(_node);
    _synced = true;
}

// --- mass

void PhysicsBody::applyMassAndMoment() {
    if (!_dynamic) return;
    // Inside a step (a contact callback) the solver has already placed the
    // body's joints for the mass and moment it had: the new ones reach it
    // right after the step, and the joints are placed again before the next.
    cpSpace* space = cpBodyGetSpace(_cpBody);
    if (space && cpSpaceIsLocked(space) && _world) {
        whenUnlocked([this]() { applyMassAndMoment(); });
        return;
    }
    cpBodySetMass(_cpBody, _mass);
    cpBodySetMoment(_cpBody, _rotationEnabled ? physics::cpInf(_moment) : INFINITY);
}

void PhysicsBody::setMass(float mass) {
    if (std::isnan(mass) || mass <= 0.f) {
        log("PhysicsBody::setMass: refused, %f", mass);
        return;
    }
    _mass = std::min(mass, PHYSICS_INFINITY);
    _massDefault = false;
    applyMassAndMoment();
}

void PhysicsBody::addMass(float mass) {
    if (std::isnan(mass)) return;
    double total = double(_massDefault ? 0.f : _mass) + mass;
    if (mass == 0.f) return;
    if (total <= 0.0) {
        _mass = MASS_DEFAULT;
        _massDefault = true;
    } else {
        _mass = physics::clampInf(total);
        _massDefault = false;
    }
    applyMassAndMoment();
}

void PhysicsBody::setMoment(float moment) {
    if (std::isnan(moment) || moment <= 0.f) {
        log("PhysicsBody::setMoment: refused, %f", moment);
        return;
    }
    _moment = std::min(moment, PHYSICS_INFINITY);
    _momentDefault = false;
    applyMassAndMoment();
}

void PhysicsBody::addMoment(float moment) {
    if (std::isnan(moment) || moment == 0.f) return;
    double total = double(_momentDefault ? 0.f : _moment) + moment;
    if (total <= 0.0) {
        _moment = MOMENT_DEFAULT;
        _momentDefault = true;
    } else {
        _moment = physics::clampInf(total);
        _momentDefault = false;
    }
    applyMassAndMoment();
}

// --- state

void PhysicsBody::applyType() {
    cpBodySetType(_cpBody, _dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_KINEMATIC);
    if (!_dynamic) {
        cpBodySetVelocity(_cpBody, cpvzero);
        cpBodySetAngularVelocity(_cpBody, 0.0);
    }
    applyMassAndMoment();
}

void PhysicsBody::setDynamic(bool dynamic) {
    whenUnlocked([this, dynamic]() {
        if (_dynamic == dynamic) return;
        wake();  // the solver keeps no record of a sleeping body that is not dynamic
        _dynamic = dynamic;
        applyType();
    });
}

void PhysicsBody::setEnable(bool enable) {
    whenUnlocked([this, enable]() {
        if (_enabled == enable) return;
        _enabled = enable;
        if (!_world) return;
        if (enable)
            _world->attachCp(this);
        else
            _world->detachCp(this);
    });
}

void PhysicsBody::setCategoryBitmask(int bitmask) {
    _categoryBitmask = bitmask;
    for (PhysicsShape* s : _shapes) s->setCategoryBitmask(bitmask);
}

int PhysicsBody::getCategoryBitmask() const {
    return _shapes.empty() ? _categoryBitmask : _shapes.at(0)->getCategoryBitmask();
}

void PhysicsBody::setContactTestBitmask(int bitmask) {
    _contactTestBitmask = bitmask;
    for (PhysicsShape* s : _shapes) s->setContactTestBitmask(bitmask);
}

int PhysicsBody::getContactTestBitmask() const {
    return _shapes.empty() ? _contactTestBitmask : _shapes.at(0)->getContactTestBitmask();
}

void PhysicsBody::setCollisionBitmask(int bitmask) {
    _collisionBitmask = bitmask;
    for (PhysicsShape* s : _shapes) s->setCollisionBitmask(bitmask);
}

int PhysicsBody::getCollisionBitmask() const {
    return _shapes.empty() ? _collisionBitmask : _shapes.at(0)->getCollisionBitmask();
}

void PhysicsBody::setGroup(int group) {
    _group = group;
    for (PhysicsShape* s : _shapes) s->setGroup(group);
}

int PhysicsBody::getGroup() const { return _shapes.empty() ? _group : _shapes.at(0)->getGroup(); }

void PhysicsBody::removeFromWorld() {
    if (_world) _world->removeBody(this);
}

Node* PhysicsBody::getNode() const { return _node && _node->getReferenceCount() > 0 ? _node : nullptr; }

void PhysicsBody::setNode(Node* node) {
    _node = node;
    _synced = false;
}

void PhysicsBody::addJointRecord(PhysicsJoint* joint) {
    if (joint && std::find(_joints.begin(), _joints.end(), joint) == _joints.end()) _joints.push_back(joint);
}

void PhysicsBody::removeJointRecord(PhysicsJoint* joint) {
    _joints.erase(std::remove(_joints.begin(), _joints.end(), joint), _joints.end());
}

}  // namespace cc
