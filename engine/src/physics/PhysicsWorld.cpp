// The world: the solver's space, fixed substeps, the collision callbacks that
// become contact events, queries, and the queue of changes made while busy.
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "2d/DrawNode.h"
#include "2d/Scene.h"
#include "2d/Transition.h"
#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/PlainObjects.h"
#include "base/Services.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsShape.h"

#include "PhysicsHelper.h"

namespace cc {

using physics::cpv;
using physics::vec;

namespace {

const double kBaseStep = 1.0 / 60.0;
// At most this many substeps per frame: a long frame is not caught up in full.
const int kMaxStepsPerFrame = 8;
// The longest substep a manual step may take, in seconds. Bodies sleep only
// when asked, so the solver's sleep threshold is 1e30 s: a substep that
// reached it would put every body to sleep at once. This bound keeps the sum
// of any number of substeps a game could run far below it.
const double kMaxSubstep = 1e6;
// Queued changes that make more changes settle within this many rounds.
const int kMaxFlushRounds = 64;

cpBool beginFunc(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    return static_cast<PhysicsWorld*>(data)->collisionBegin(arb);
}
cpBool preSolveFunc(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    return static_cast<PhysicsWorld*>(data)->collisionPreSolve(arb);
}
void postSolveFunc(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    static_cast<PhysicsWorld*>(data)->collisionPostSolve(arb);
}
void separateFunc(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    static_cast<PhysicsWorld*>(data)->collisionSeparate(arb);
}

// Holds a reference for as long as it lives (and in every copy).
struct Held {
    Ref* ref;
    explicit Held(Ref* r) : ref(r) {
        if (ref) ref->retain();
    }
    Held(const Held& o) : ref(o.ref) {
        if (ref) ref->retain();
    }
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (ref) ref->release();
    }
};

// Marks the world busy while the solver or a callback runs; the last one
// out applies what was queued.
struct Busy {
    explicit Busy(int& counter) : n(counter) { ++n; }
    ~Busy() { --n; }
    int& n;
};

}  // namespace

PhysicsWorld* PhysicsWorld::construct(Scene& scene) { return new PhysicsWorld(scene); }

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(&scene) {
    _space = cpSpaceNew();
    cpSpaceSetGravity(_space, cpv(_gravity));
    // Bodies sleep only when asked (setResting), never by themselves.
    cpSpaceSetSleepTimeThreshold(_space, 1e30);
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = beginFunc;
    handler->preSolveFunc = preSolveFunc;
    handler->postSolveFunc = postSolveFunc;
    handler->separateFunc = separateFunc;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    _destroying = true;
    _pending.clear();
    notifyPlainObjectGone(this);
    std::vector<PhysicsJoint*> joints = _joints;
    for (PhysicsJoint* j : joints) {
        j->setWorld(nullptr);
        delete j;
    }
    _joints.clear();
    for (PhysicsBody* b : _bodies) {
        detachCp(b);
        b->setWorld(nullptr);
    }
    _bodies.clear();
    for (PhysicsContact* c : _contacts) c->release();
    _contacts.clear();
    if (_debugDraw) delete _debugDraw;
    cpSpaceFree(_space);
}

bool PhysicsWorld::isLocked() const { return _busy > 0 || cpSpaceIsLocked(_space); }

void PhysicsWorld::whenUnlocked(const std::function<void()>& fn) {
    if (_destroying) return;
    if (isLocked()) {
        _pending.push_back(fn);
        return;
    }
    {
        Busy busy(_busy);
        fn();
    }
    flushPending();
}

void PhysicsWorld::flushPending() {
    if (_flushing || _busy > 0 || _destroying) return;
    _flushing = true;
    for (int round = 0; round < kMaxFlushRounds && !_pending.empty(); ++round) {
        std::vector<std::function<void()>> now;
        now.swap(_pending);
        for (auto& fn : now) {
            Busy busy(_busy);
            fn();
        }
    }
    if (!_pending.empty()) {
        log("PhysicsWorld: %d queued changes dropped (they kept making more)", int(_pending.size()));
        _pending.clear();
    }
    _flushing = false;
}

// --- solver objects

void PhysicsWorld::attachCp(PhysicsBody* body) {
    cpBody* b = body->cpBodyPtr();
    if (!cpBodyGetSpace(b)) {
        body->syncFromNode();
        cpSpaceAddBody(_space, b);
    }
    for (PhysicsShape* s : body->getShapes()) attachShapeCp(s);
    for (PhysicsJoint* j : body->getJoints()) refreshJoint(j);
}

void PhysicsWorld::detachCp(PhysicsBody* body) {
    // Taking a shape out runs the separate handlers of its contacts at once,
    // and they may add shapes to the body or join it to others (claimed at
    // once, applied when the world is free): walk copies of the lists. A
    // resting body wakes first, with the bodies resting with it.
    body->wake();
    const std::vector<PhysicsJoint*> joints = body->getJoints();
    for (PhysicsJoint* j : joints) {
        for (cpConstraint* c : j->cpConstraints())
            if (cpConstraintGetSpace(c) == _space) cpSpaceRemoveConstraint(_space, c);
    }
    const Vector<PhysicsShape*> shapes = body->getShapes();
    for (PhysicsShape* s : shapes) detachShapeCp(s);
    cpBody* b = body->cpBodyPtr();
    if (cpBodyGetSpace(b) == _space) cpSpaceRemoveBody(_space, b);
}

void PhysicsWorld::attachShapeCp(PhysicsShape* shape) {
    PhysicsBody* body = shape->getBody();
    if (!body || cpBodyGetSpace(body->cpBodyPtr()) != _space) return;
    for (cpShape* s : shape->cpShapes())
        if (!cpShapeGetSpace(s)) cpSpaceAddShape(_space, s);
}

void PhysicsWorld::detachShapeCp(PhysicsShape* shape) {
    for (cpShape* s : shape->cpShapes())
        if (cpShapeGetSpace(s) == _space) cpSpaceRemoveShape(_space, s);
}

namespace {

// What the solver takes a body to resist a push and a turn with: the inverses
// of its mass and moment, none for a body that is not dynamic or whose mass
// or moment is infinite.
void inverses(const cpBody* b, double& mass, double& moment) {
    mass = moment = 0.0;
    if (cpBodyGetType(const_cast<cpBody*>(b)) != CP_BODY_TYPE_DYNAMIC) return;
    double m = cpBodyGetMass(b), i = cpBodyGetMoment(b);
    if (m > 0.0 && std::isfinite(m)) mass = 1.0 / m;
    if (i > 0.0 && std::isfinite(i)) moment = 1.0 / i;
}

bool turnsOnly(const cpConstraint* c) {
    return cpConstraintIsDampedRotarySpring(c) || cpConstraintIsGearJoint(c) || cpConstraintIsRotaryLimitJoint(c) ||
           cpConstraintIsRatchetJoint(c) || cpConstraintIsSimpleMotor(c);
}

// The solver stops the process on a constraint it cannot solve: a turning one
// whose two bodies can neither of them turn (a spring between a static body
// and one whose rotation is off), or any other whose two bodies can neither
// of them move.
//
// A pivot or groove joint holds a point of each body together: the solver
// inverts a 2 x 2 matrix of the inverse masses plus the inverse moments
// times the anchors' squared distances from the bodies' centres, and stops
// the process when its determinant comes out 0. That happens, by rounding,
// when the bodies' inverse masses are lost beside the rest (a body of mass
// PHYSICS_INFINITY that can turn, pinned off its centre): such a body cannot
// move either, as far as the solver can tell.
double squaredDistance(cpVect point, const cpBody* b) {
    cpVect d = cpvsub(point, cpBodyGetCenterOfGravity(b));
    return cpvdot(d, d);
}

bool solvable(const cpConstraint* c) {
    const cpBody* a = cpConstraintGetBodyA(c);
    const cpBody* b = cpConstraintGetBodyB(c);
    double massA, momentA, massB, momentB;
    inverses(a, massA, momentA);
    inverses(b, massB, momentB);
    if (turnsOnly(c)) return momentA + momentB > 0.0;
    double mass = massA + massB;
    if (!(mass > 0.0)) return false;
    double ra = 0.0, rb = 0.0;  // the anchors' largest squared distances from the centres
    if (cpConstraintIsPivotJoint(c)) {
        ra = squaredDistance(cpPivotJointGetAnchorA(c), a);
        rb = squaredDistance(cpPivotJointGetAnchorB(c), b);
    } else if (cpConstraintIsGrooveJoint(c)) {
        ra = std::max(squaredDistance(cpGrooveJointGetGrooveA(c), a), squaredDistance(cpGrooveJointGetGrooveB(c), a));
        rb = squaredDistance(cpGrooveJointGetAnchorB(c), b);
    } else {
        return true;  // the others divide by sums that the inverse masses keep above 0
    }
    // The determinant is at least mass x turning, against a rounding error of
    // a few parts in 1e16 of turning squared.
    double turning = momentA * ra + momentB * rb;
    return mass > 1e-12 * turning;
}

}  // namespace

void PhysicsWorld::refreshJoint(PhysicsJoint* joint) {
    if (!joint) return;
    whenUnlocked([this, joint]() {
        // A joint removed meanwhile has already left the solver.
        if (std::find(_joints.begin(), _joints.end(), joint) == _joints.end()) return;
        placeInSolver(joint);
    });
}

void PhysicsWorld::placeInSolver(PhysicsJoint* joint) {
    bool wanted = joint->getWorld() == this && joint->isEnabled() && joint->getBodyA() && joint->getBodyB() &&
                  cpBodyGetSpace(joint->getBodyA()->cpBodyPtr()) == _space &&
                  cpBodyGetSpace(joint->getBodyB()->cpBodyPtr()) == _space;
    for (cpConstraint* c : joint->cpConstraints()) {
        bool in = cpConstraintGetSpace(c) == _space;
        bool placed = wanted && solvable(c);
        if (placed && !in) cpSpaceAddConstraint(_space, c);
        if (!placed && in) {
            if (wanted)
                log("PhysicsWorld: a joint waits out of the solver while neither of its bodies can %s",
                    turnsOnly(c) ? "turn" : "move");
            cpSpaceRemoveConstraint(_space, c);
        }
    }
}

// --- bodies

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    if (body->getWorld() && body->getWorld() != this) {
        log("PhysicsWorld::addBody: refused, the body is in another world");
        return;
    }
    if (body->getWorld() == this) return;
    // Claimed at once; the solver learns of it when the world is free.
    _bodies.pushBack(body);
    body->setWorld(this);
    Held held(body);
    whenUnlocked([this, held]() {
        auto* b = static_cast<PhysicsBody*>(held.ref);
        if (b->getWorld() == this && b->isEnabled()) attachCp(b);
    });
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->getWorld() != this) return;
    Held held(body);
    whenUnlocked([this, held]() { doRemoveBody(static_cast<PhysicsBody*>(held.ref)); });
}

void PhysicsWorld::doRemoveBody(PhysicsBody* body) {
    if (body->getWorld() != this || !_bodies.contains(body)) return;
    std::vector<PhysicsJoint*> joints = body->getJoints();
    for (PhysicsJoint* j : joints)
        if (j->getWorld() == this) doRemoveJoint(j, true);
    detachCp(body);
    // The separate handlers that detaching ran may have joined the body to
    // another while it was still in this world: those joints go with it too.
    joints = body->getJoints();
    for (PhysicsJoint* j : joints)
        if (j->getWorld() == this) doRemoveJoint(j, true);
    body->setWorld(nullptr);
    _bodies.eraseObject(body);
}

void PhysicsWorld::removeBody(int tag) {
    for (PhysicsBody* b : _bodies) {
        if (b->getTag() == tag) {
            removeBody(b);
            return;
        }
    }
}

void PhysicsWorld::removeAllBodies() {
    // Taking a body out runs the separate handlers of its contacts at once; a
    // handler that removes another body's node frees that body once it has
    // left. The copy holds every body until its turn, and one that left
    // meanwhile is passed over.
    const Vector<PhysicsBody*> all = _bodies;
    for (PhysicsBody* b : all)
        if (b->getWorld() == this) removeBody(b);
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (PhysicsBody* b : _bodies)
        if (b->getTag() == tag) return b;
    return nullptr;
}

// --- joints

void PhysicsWorld::addJoint(PhysicsJoint* joint) {
    if (!joint) return;
    PhysicsBody* a = joint->getBodyA();
    PhysicsBody* b = joint->getBodyB();
    if (!a || !b || a->getWorld() != this || b->getWorld() != this) {
        log("PhysicsWorld::addJoint: refused, both bodies must be in this world");
        return;
    }
    if (joint->getWorld() == this) return;
    if (joint->getWorld()) joint->getWorld()->removeJoint(joint, false);
    _joints.push_back(joint);
    joint->setWorld(this);
    refreshJoint(joint);
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint, bool destroy) {
    if (!joint || joint->getWorld() != this) return;
    whenUnlocked([this, joint, destroy]() { doRemoveJoint(joint, destroy); });
}

void PhysicsWorld::doRemoveJoint(PhysicsJoint* joint, bool destroy) {
    auto it = std::find(_joints.begin(), _joints.end(), joint);
    if (it == _joints.end()) return;
    _joints.erase(it);
    for (cpConstraint* c : joint->cpConstraints())
        if (cpConstraintGetSpace(c) == _space) cpSpaceRemoveConstraint(_space, c);
    joint->setWorld(nullptr);
    if (destroy) delete joint;
}

void PhysicsWorld::forgetJoint(PhysicsJoint* joint) {
    auto it = std::find(_joints.begin(), _joints.end(), joint);
    if (it == _joints.end()) return;
    _joints.erase(it);
    for (cpConstraint* c : joint->cpConstraints())
        if (cpConstraintGetSpace(c) == _space && !cpSpaceIsLocked(_space)) cpSpaceRemoveConstraint(_space, c);
}

void PhysicsWorld::removeAllJoints(bool destroy) {
    // Joints are not reference counted: a joint gone from the world since the
    // copy was made is passed over without being touched.
    const std::vector<PhysicsJoint*> all = _joints;
    for (PhysicsJoint* j : all)
        if (std::find(_joints.begin(), _joints.end(), j) != _joints.end()) removeJoint(j, destroy);
}

// --- settings

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!physics::finite(gravity)) return;
    _gravity = gravity;
    cpSpaceSetGravity(_space, cpv(gravity));
    // Resting bodies would otherwise not feel the change.
    whenUnlocked([this]() {
        for (PhysicsBody* b : _bodies)
            if (b->isDynamic() && cpBodyGetSpace(b->cpBodyPtr())) cpBodyActivate(b->cpBodyPtr());
    });
}

void PhysicsWorld::setSpeed(float speed) {
    if (std::isnan(speed) || speed < 0.f || !std::isfinite(speed)) return;
    _speed = speed;
}

void PhysicsWorld::setUpdateRate(int rate) {
    if (rate >= 1) _updateRate = rate;
}

void PhysicsWorld::setSubsteps(int steps) {
    if (steps >= 1) _substeps = steps;
}

void PhysicsWorld::setDebugDrawMask(int mask) {
    _debugDrawMask = mask & DEBUGDRAW_ALL;
    if (_debugDrawMask != DEBUGDRAW_NONE && !_debugDraw) _debugDraw = new PhysicsDebugDraw(*this);
    if (_debugDraw) _debugDraw->draw(_debugDrawMask);
}

// --- stepping

void PhysicsWorld::update(float delta) {
    if (!_autoStep || _destroying || isLocked() || !(delta > 0.f) || !std::isfinite(delta)) return;
    if (isInTransition()) return;  // no time passes for it until the transition ends
    Held scene(_scene);            // a callback may let the scene go: it goes after the step
    _updateTime += delta * _speed;
    if (++_updateRateCount < _updateRate) return;
    _updateRateCount = 0;
    _accumulated += _updateTime;
    _updateTime = 0.f;
    double h = kBaseStep / _substeps;
    int steps = 0;
    while (_accumulated + 1e-7 >= h && steps < kMaxStepsPerFrame * _substeps) {
        simulate(float(h));
        _accumulated -= h;
        ++steps;
        if (_destroying) return;
    }
    if (_accumulated > h) _accumulated = 0.f;  // dropped: the frame was too long
    if (_accumulated < 0.f) _accumulated = 0.f;
}

void PhysicsWorld::step(float delta) {
    if (_autoStep) {
        log("PhysicsWorld::step: refused, auto step is on");
        return;
    }
    if (isLocked() || !(delta > 0.f) || !std::isfinite(delta)) return;
    if (isInTransition()) {
        if (!_transitionStepReported)
            log("PhysicsWorld::step: skipped while its scene is in a transition (input is off)");
        _transitionStepReported = true;
        return;
    }
    _transitionStepReported = false;
    Held scene(_scene);
    // The substep is checked as made: the time and the speed are each finite,
    // their product need not be, and the solver stops the process on a body
    // moved by an infinite one.
    double h = double(delta) * double(_speed) / _substeps;
    if (!(h > 0.0)) return;  // speed 0: no time passes
    if (!std::isfinite(h) || h > kMaxSubstep) {
        log("PhysicsWorld::step: refused, a substep of %g s (%g s x speed %g / %d substeps) is past %g s", h,
            double(delta), double(_speed), _substeps, kMaxSubstep);
        return;
    }
    for (int i = 0; i < _substeps && !_destroying; ++i) simulate(float(h));
}

bool PhysicsWorld::isInTransition() const {
    auto* transition = dynamic_cast<TransitionScene*>(Services::getLoop()->getRunningScene());
    return transition && (transition->getInScene() == _scene || transition->getOutScene() == _scene);
}

void PhysicsWorld::simulate(float dt) {
    syncBodiesFromNodes();
    // A body's kind, mass or moment may have changed since its joints were
    // placed: each joint is placed again as the solver can solve it now.
    for (PhysicsJoint* joint : _joints) placeInSolver(joint);
    {
        Busy busy(_busy);
        cpSpaceStep(_space, dt);
        ++_stepCount;
    }
    syncNodesFromBodies();
    flushPending();
    if (_debugDraw) _debugDraw->draw(_debugDrawMask);
}

void PhysicsWorld::syncBodiesFromNodes() {
    for (PhysicsBody* b : _bodies) b->syncFromNode();
}

void PhysicsWorld::syncNodesFromBodies() {
    for (PhysicsBody* b : _bodies) {
        if (cpBodyGetSpace(b->cpBodyPtr()) != _space) continue;
        b->stopIfOutOfRange();
        b->syncToNode();
    }
}

// --- contacts

void PhysicsWorld::dispatch(PhysicsContact* contact) {
    if (_destroying) return;
    EventDispatcher* dispatcher = _scene->getEventDispatcher();
    if (!dispatcher) return;
    Held hold(contact);
    Busy busy(_busy);
    dispatcher->dispatchEvent(contact);
}

bool PhysicsWorld::collisionBegin(cpArbiter* arbiter) {
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    PhysicsShape* sa = PhysicsShape::fromCp(a);
    PhysicsShape* sb = PhysicsShape::fromCp(b);
    if (!sa || !sb) return cpTrue;
    PhysicsContact* contact = PhysicsContact::construct(sa, sb);
    contact->setWorld(this);
    cpArbiterSetUserData(arbiter, contact);
    _contacts.push_back(contact);

    bool notify = (sa->getCategoryBitmask() & sb->getContactTestBitmask()) != 0 &&
                  (sb->getCategoryBitmask() & sa->getContactTestBitmask()) != 0;
    contact->setNotificationEnable(notify);
    bool collide;
    if (sa->getGroup() != 0 && sa->getGroup() == sb->getGroup())
        collide = sa->getGroup() > 0;
    else
        collide = (sa->getCategoryBitmask() & sb->getCollisionBitmask()) != 0 &&
                  (sb->getCategoryBitmask() & sa->getCollisionBitmask()) != 0;
    if (notify) {
        contact->setEventCode(PhysicsContact::EventCode::BEGIN);
        contact->generateContactData(arbiter);
        dispatch(contact);
        if (!contact->takeResult()) collide = false;
    }
    return collide ? cpTrue : cpFalse;
}

bool PhysicsWorld::collisionPreSolve(cpArbiter* arbiter) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact || !contact->isNotificationEnabled()) return cpTrue;
    contact->setEventCode(PhysicsContact::EventCode::PRESOLVE);
    contact->generateContactData(arbiter);
    PhysicsContactPreSolve solve(arbiter);
    contact->setSolveRecord(&solve);
    dispatch(contact);
    contact->setSolveRecord(nullptr);
    return contact->takeResult() ? cpTrue : cpFalse;
}

void PhysicsWorld::collisionPostSolve(cpArbiter* arbiter) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact || !contact->isNotificationEnabled()) return;
    contact->setEventCode(PhysicsContact::EventCode::POSTSOLVE);
    PhysicsContactPostSolve solve(arbiter);
    contact->setSolveRecord(&solve);
    dispatch(contact);
    contact->setSolveRecord(nullptr);
}

void PhysicsWorld::collisionSeparate(cpArbiter* arbiter) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact) return;
    cpArbiterSetUserData(arbiter, nullptr);
    if (contact->isNotificationEnabled() && !_destroying) {
        contact->setEventCode(PhysicsContact::EventCode::SEPARATE);
        dispatch(contact);
    }
    auto it = std::find(_contacts.begin(), _contacts.end(), contact);
    if (it != _contacts.end()) _contacts.erase(it);
    contact->release();
    if (!cpSpaceIsLocked(_space)) flushPending();
}

// --- queries

void PhysicsWorld::rayCast(const PhysicsRayCastCallbackFunc& func, const Vec2& point1, const Vec2& point2, void* data) {
    if (!func || !physics::finite(point1) || !physics::finite(point2) || point1 == point2) return;
    Held scene(_scene);
    if (!isLocked()) syncBodiesFromNodes();
    struct Hit {
        PhysicsShape* shape;
        cpVect point, normal;
        cpFloat alpha;
    };
    std::vector<Hit> hits;
    cpSpaceSegmentQuery(
        _space, cpv(point1), cpv(point2), 0.0, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, cpVect point, cpVect normal, cpFloat alpha, void* out) {
            if (PhysicsShape* s = PhysicsShape::fromCp(shape))
                static_cast<std::vector<Hit>*>(out)->push_back(Hit{s, point, normal, alpha});
        },
        &hits);
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.alpha < y.alpha; });
    std::vector<Held> held;
    held.reserve(hits.size());
    for (const Hit& h : hits) held.emplace_back(h.shape);
    for (const Hit& h : hits) {
        PhysicsRayCastInfo info;
        info.shape = h.shape;
        info.start = point1;
        info.end = point2;
        info.contact = vec(h.point);
        info.normal = vec(h.normal);
        info.fraction = float(h.alpha);
        info.data = data;
        if (!func(*this, info, data)) break;
        if (_destroying) break;
    }
}

namespace {

// Each shape once, in the order found.
void collectShape(cpShape* shape, std::vector<PhysicsShape*>* out) {
    PhysicsShape* s = PhysicsShape::fromCp(shape);
    if (s && std::find(out->begin(), out->end(), s) == out->end()) out->push_back(s);
}

}  // namespace

void PhysicsWorld::queryRect(const PhysicsQueryRectCallbackFunc& func, const Rect& rect, void* data) {
    if (!func || !physics::finite(rect.origin) || !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height))
        return;
    Held scene(_scene);
    if (!isLocked()) syncBodiesFromNodes();
    std::vector<PhysicsShape*> found;
    cpBB bb = cpBBNew(rect.getMinX(), rect.getMinY(), rect.getMaxX(), rect.getMaxY());
    cpSpaceBBQuery(
        _space, bb, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, void* out) { collectShape(shape, static_cast<std::vector<PhysicsShape*>*>(out)); }, &found);
    std::vector<Held> held;
    held.reserve(found.size());
    for (PhysicsShape* s : found) held.emplace_back(s);
    for (PhysicsShape* s : found) {
        if (!func(*this, *s, data)) break;
        if (_destroying) break;
    }
}

void PhysicsWorld::queryPoint(const PhysicsQueryPointCallbackFunc& func, const Vec2& point, void* data) {
    if (!func || !physics::finite(point)) return;
    Held scene(_scene);
    if (!isLocked()) syncBodiesFromNodes();
    std::vector<PhysicsShape*> found;
    cpSpacePointQuery(
        _space, cpv(point), 0.0, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, cpVect, cpFloat, cpVect, void* out) {
            collectShape(shape, static_cast<std::vector<PhysicsShape*>*>(out));
        },
        &found);
    std::vector<Held> held;
    held.reserve(found.size());
    for (PhysicsShape* s : found) held.emplace_back(s);
    for (PhysicsShape* s : found) {
        if (!func(*this, *s, data)) break;
        if (_destroying) break;
    }
}

Vector<PhysicsShape*> PhysicsWorld::getShapes(const Vec2& point) const {
    Vector<PhysicsShape*> result;
    const_cast<PhysicsWorld*>(this)->queryPoint(
        [&result](PhysicsWorld&, PhysicsShape& shape, void*) {
            result.pushBack(&shape);
            return true;
        },
        point, nullptr);
    return result;
}

PhysicsShape* PhysicsWorld::getShape(const Vec2& point) const {
    PhysicsShape* first = nullptr;
    const_cast<PhysicsWorld*>(this)->queryPoint(
        [&first](PhysicsWorld&, PhysicsShape& shape, void*) {
            first = &shape;
            return false;
        },
        point, nullptr);
    return first;
}

// --- debug draw

PhysicsDebugDraw::PhysicsDebugDraw(PhysicsWorld& world) : _world(world) {
    _drawNode = DrawNode::create();
    _drawNode->retain();
    _world.getScene().addChild(_drawNode, 0x7fffffff);
}

PhysicsDebugDraw::~PhysicsDebugDraw() {
    // The world dies with its scene: a parent in its destructor frees its
    // children itself, and detaching from it would free it a second time.
    Node* parent = _drawNode->getParent();
    if (parent && parent->getReferenceCount() > 0) parent->removeChild(_drawNode, true);
    _drawNode->release();
}

void PhysicsDebugDraw::draw(int mask) {
    _drawNode->clear();
    if (mask & PhysicsWorld::DEBUGDRAW_SHAPE) {
        const Color4F fill(1.f, 0.f, 0.f, 0.25f), line(1.f, 0.f, 0.f, 1.f);
        for (PhysicsBody* body : _world.getAllBodies()) {
            if (!body->isEnabled()) continue;
            for (PhysicsShape* shape : body->getShapes()) {
                for (cpShape* s : shape->cpShapes()) {
                    cpBody* b = body->cpBodyPtr();
                    switch (shape->getType()) {
                        case PhysicsShape::Type::CIRCLE: {
                            auto* circle = static_cast<PhysicsShapeCircle*>(shape);
                            Vec2 c = vec(cpBodyLocalToWorld(b, cpCircleShapeGetOffset(s)));
                            _drawNode->drawSolidCircle(c, circle->getRadius(), float(-cpBodyGetAngle(b)), 24, fill);
                            _drawNode->drawCircle(c, circle->getRadius(), float(-cpBodyGetAngle(b)), 24, true, line);
                            break;
                        }
                        case PhysicsShape::Type::POLYGEN:
                        case PhysicsShape::Type::BOX: {
                            std::vector<Vec2> v;
                            for (int i = 0; i < cpPolyShapeGetCount(s); ++i)
                                v.push_back(vec(cpBodyLocalToWorld(b, cpPolyShapeGetVert(s, i))));
                            _drawNode->drawPolygon(v.data(), int(v.size()), fill, 1.f, line);
                            break;
                        }
                        default: {
                            Vec2 a = vec(cpBodyLocalToWorld(b, cpSegmentShapeGetA(s)));
                            Vec2 z = vec(cpBodyLocalToWorld(b, cpSegmentShapeGetB(s)));
                            float r = float(cpSegmentShapeGetRadius(s));
                            _drawNode->drawSegment(a, z, r > 1.f ? r : 1.f, line);
                            break;
                        }
                    }
                }
            }
        }
    }
    if (mask & PhysicsWorld::DEBUGDRAW_JOINT) {
        const Color4F color(0.f, 0.f, 1.f, 1.f);
        for (PhysicsJoint* j : _world.getAllJoints()) {
            if (!j->getBodyA() || !j->getBodyB()) continue;
            _drawNode->drawSegment(j->getBodyA()->getPosition(), j->getBodyB()->getPosition(), 1.f, color);
        }
    }
    if (mask & PhysicsWorld::DEBUGDRAW_CONTACT) {
        const Color4F color(0.f, 1.f, 0.f, 1.f);
        for (PhysicsContact* c : _world.getContacts()) {
            const PhysicsContactInfo* d = c->getContactData();
            if (!d) continue;
            for (int i = 0; i < d->count; ++i) _drawNode->drawDot(d->points[i], 2.f, color);
        }
    }
}

}  // namespace cc
