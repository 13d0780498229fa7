// Contacts, their solve records and the contact listeners.
#include "physics/PhysicsContact.h"

#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"

#include "PhysicsHelper.h"

namespace cc {

using physics::cpv;
using physics::vec;

// Event name shared by every PhysicsContact and by each listener's init, so a listener's onEvent
// only receives events posted under this name.
const char* PHYSICSCONTACT_EVENT_NAME = "PhysicsContactEvent";

PhysicsContact::PhysicsContact() : EventCustom(PHYSICSCONTACT_EVENT_NAME) {}

// Releases the two shapes that construct retained; a contact built by the default constructor
// alone has null shapes and releases nothing.
PhysicsContact::~PhysicsContact() {
    if (_shapeA) _shapeA->release();
    if (_shapeB) _shapeB->release();
}

// Returns null unless both shapes are given. The contact comes from plain new, not autorelease, so
// the caller owns it, while it holds a retain on each shape until it is destroyed.
PhysicsContact* PhysicsContact::construct(PhysicsShape* a, PhysicsShape* b) {
    if (!a || !b) return nullptr;
    auto* c = new PhysicsContact();
    c->_shapeA = a;
    c->_shapeB = b;
    a->retain();
    b->retain();
    return c;
}

// A null arbiter leaves both the current and the previous data untouched.
void PhysicsContact::generateContactData(cpArbiter* arbiter) {
    if (!arbiter) return;
    // The first call has nothing to move aside; each later call copies the current data into
    // _preData before overwriting it, so the two hold the last two snapshots.
    if (_hasData) {
        _preData = _data;
        _hasPreData = true;
    }
    cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
    // Clamps to the fixed points array: if the solver reports more points than POINT_MAX, only the
    // first POINT_MAX are copied and count says so.
    _data.count = set.count < PhysicsContactInfo::POINT_MAX ? set.count : PhysicsContactInfo::POINT_MAX;
    // Only each point's pointA, the point on the first shape's surface, is kept.
    for (int i = 0; i < _data.count; ++i) _data.points[i] = vec(set.points[i].pointA);
    _data.normal = vec(set.normal);
    _hasData = true;
}

// --- solve records

float PhysicsContactPreSolve::getRestitution() const { return float(cpArbiterGetRestitution(_arbiter)); }
float PhysicsContactPreSolve::getFriction() const { return float(cpArbiterGetFriction(_arbiter)); }
Vec2 PhysicsContactPreSolve::getSurfaceVelocity() const { return vec(cpArbiterGetSurfaceVelocity(_arbiter)); }
// The setters change the arbiter only for finite input; NaN or infinity is dropped without a log
// and the arbiter keeps its value.
void PhysicsContactPreSolve::setRestitution(float restitution) {
    if (physics::finite(restitution)) cpArbiterSetRestitution(_arbiter, restitution);
}
void PhysicsContactPreSolve::setFriction(float friction) {
    if (physics::finite(friction)) cpArbiterSetFriction(_arbiter, friction);
}
void PhysicsContactPreSolve::setSurfaceVelocity(const Vec2& velocity) {
    if (physics::finite(velocity)) cpArbiterSetSurfaceVelocity(_arbiter, cpv(velocity));
}
// Asks the solver to skip this pair's collision response until the shapes separate.
void PhysicsContactPreSolve::ignore() { cpArbiterIgnore(_arbiter); }

// The post-solve record only reads the arbiter; by then the values have been applied for this
// step.
float PhysicsContactPostSolve::getRestitution() const { return float(cpArbiterGetRestitution(_arbiter)); }
float PhysicsContactPostSolve::getFriction() const { return float(cpArbiterGetFriction(_arbiter)); }
Vec2 PhysicsContactPostSolve::getSurfaceVelocity() const { return vec(cpArbiterGetSurfaceVelocity(_arbiter)); }

// --- listeners

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    // init's result is not checked; the listener is autoreleased, so a caller that keeps it must
    // retain it.
    auto* l = new EventListenerPhysicsContact();
    l->init();
    l->autorelease();
    return l;
}

bool EventListenerPhysicsContact::init() {
    // The lambda captures this, so the registration is valid only while the listener lives;
    // onEvent guards the callback span with its own retain.
    return EventListenerCustom::init(PHYSICSCONTACT_EVENT_NAME, [this](EventCustom* event) { onEvent(event); });
}

// Reports the listener usable even when none of the four callbacks is set.
bool EventListenerPhysicsContact::checkAvailable() { return true; }

// The base filter takes every pair; the subclasses narrow it by bodies, shapes or group.
bool EventListenerPhysicsContact::hitTest(PhysicsShape*, PhysicsShape*) { return true; }

void EventListenerPhysicsContact::copyCallbacks(const EventListenerPhysicsContact& other) {
    onContactBegin = other.onContactBegin;
    onContactPreSolve = other.onContactPreSolve;
    onContactPostSolve = other.onContactPostSolve;
    onContactSeparate = other.onContactSeparate;
}

// The copy has the same four callbacks but is a fresh, autoreleased listener.
EventListenerPhysicsContact* EventListenerPhysicsContact::clone() {
    auto* l = create();
    l->copyCallbacks(*this);
    return l;
}

void EventListenerPhysicsContact::onEvent(EventCustom* event) {
    // Events of any other type are dropped, as are pairs the filter rejects.
    auto* contact = dynamic_cast<PhysicsContact*>(event);
    if (!contact || !hitTest(contact->getShapeA(), contact->getShapeB())) return;
    // The callbacks may remove this listener: keep it until they return.
    retain();
    switch (contact->getEventCode()) {
        case PhysicsContact::EventCode::BEGIN:
            // A begin or pre-solve callback that returns false makes the contact refused; a
            // missing callback leaves it accepted.
            if (onContactBegin && !onContactBegin(*contact)) contact->refuse();
            break;
        case PhysicsContact::EventCode::PRESOLVE:
            // With no solve record the pre-solve callback is skipped entirely, so the contact is
            // not refused either.
            if (onContactPreSolve && contact->getSolveRecord() &&
                !onContactPreSolve(*contact, *static_cast<PhysicsContactPreSolve*>(contact->getSolveRecord())))
                contact->refuse();
            break;
        case PhysicsContact::EventCode::POSTSOLVE:
            // The post-solve and separate callbacks return nothing, so they can never refuse.
            if (onContactPostSolve && contact->getSolveRecord())
                onContactPostSolve(*contact, *static_cast<PhysicsContactPostSolve*>(contact->getSolveRecord()));
            break;
        case PhysicsContact::EventCode::SEPARATE:
            if (onContactSeparate) onContactSeparate(*contact);
            break;
        default: break;
    }
    release();
}

// Either body may be null. Non-null bodies are retained here and released in the destructor.
EventListenerPhysicsContactWithBodies* EventListenerPhysicsContactWithBodies::create(PhysicsBody* bodyA,
                                                                                     PhysicsBody* bodyB) {
    auto* l = new EventListenerPhysicsContactWithBodies();
    l->init();
    l->_a = bodyA;
    l->_b = bodyB;
    if (bodyA) bodyA->retain();
    if (bodyB) bodyB->retain();
    l->autorelease();
    return l;
}

EventListenerPhysicsContactWithBodies::~EventListenerPhysicsContactWithBodies() {
    if (_a) _a->release();
    if (_b) _b->release();
}

// The match ignores order: a listener made for (X, Y) also fires for a contact whose shapes belong
// to Y and X.
bool EventListenerPhysicsContactWithBodies::hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) {
    if (!shapeA || !shapeB) return false;
    PhysicsBody* a = shapeA->getBody();
    PhysicsBody* b = shapeB->getBody();
    return (a == _a && b == _b) || (a == _b && b == _a);
}

EventListenerPhysicsContactWithBodies* EventListenerPhysicsContactWithBodies::clone() {
    // create retains both bodies again for the copy, so each listener owns its own references.
    auto* l = create(_a, _b);
    l->copyCallbacks(*this);
    return l;
}

// Same ownership as the bodies variant: each non-null shape is retained until the destructor.
EventListenerPhysicsContactWithShapes* EventListenerPhysicsContactWithShapes::create(PhysicsShape* shapeA,
                                                                                     PhysicsShape* shapeB) {
    auto* l = new EventListenerPhysicsContactWithShapes();
    l->init();
    l->_a = shapeA;
    l->_b = shapeB;
    if (shapeA) shapeA->retain();
    if (shapeB) shapeB->retain();
    l->autorelease();
    return l;
}

EventListenerPhysicsContactWithShapes::~EventListenerPhysicsContactWithShapes() {
    if (_a) _a->release();
    if (_b) _b->release();
}

bool EventListenerPhysicsContactWithShapes::hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) {
    if (!shapeA || !shapeB) return false;
    // Compares the shapes themselves, in either order, with no look at their bodies.
    return (shapeA == _a && shapeB == _b) || (shapeA == _b && shapeB == _a);
}

EventListenerPhysicsContactWithShapes* EventListenerPhysicsContactWithShapes::clone() {
    auto* l = create(_a, _b);
    l->copyCallbacks(*this);
    return l;
}

// The group is stored as a plain number; nothing is retained.
EventListenerPhysicsContactWithGroup* EventListenerPhysicsContactWithGroup::create(int group) {
    auto* l = new EventListenerPhysicsContactWithGroup();
    l->init();
    l->_group = group;
    l->autorelease();
    return l;
}

bool EventListenerPhysicsContactWithGroup::hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) {
    if (!shapeA || !shapeB) return false;
    // Fires when either shape carries the group; both need not share it.
    return shapeA->getGroup() == _group || shapeB->getGroup() == _group;
}

EventListenerPhysicsContactWithGroup* EventListenerPhysicsContactWithGroup::clone() {
    auto* l = create(_group);
    l->copyCallbacks(*this);
    return l;
}

}  // namespace cc
