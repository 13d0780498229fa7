// Contacts between two shapes and the listeners that hear of them. The world
// makes one contact when two shapes start touching and dispatches it through
// the scene's event dispatcher under the event name
// PHYSICSCONTACT_EVENT_NAME with the event code BEGIN, then PRESOLVE and
// POSTSOLVE every step they touch, and SEPARATE when they part (also when one
// of them leaves the world); the contact goes after SEPARATE.
// A contact is heard only when the category bit mask of each shape meets the
// contact-test bit mask of the other. A begin or pre-solve callback that
// returns false makes the pair pass through (begin: until they separate;
// pre-solve: for this step); with several listeners, any false wins.
#pragma once
#include <functional>

#include "events/Event.h"
#include "events/EventListener.h"
#include "math/Vec2.h"
#include "physics/PhysicsTypes.h"

struct cpArbiter;

namespace cc {

class PhysicsBody;
class PhysicsShape;
class PhysicsWorld;

extern const char* PHYSICSCONTACT_EVENT_NAME;

class PhysicsContact : public EventCustom {
public:
    enum class EventCode { NONE, BEGIN, PRESOLVE, POSTSOLVE, SEPARATE };

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    // The points and normal (from A to B) of this step; null once separated.
    const PhysicsContactInfo* getContactData() const { return _hasData ? &_data : nullptr; }
    // Those of the step before; null until there was one.
    const PhysicsContactInfo* getPreContactData() const { return _hasPreData ? &_preData : nullptr; }
    EventCode getEventCode() const { return _eventCode; }
    void* getData() const { return _userData; }
    void setData(void* data) { _userData = data; }

    // --- the engine's own
    static PhysicsContact* construct(PhysicsShape* a, PhysicsShape* b);
    void setEventCode(EventCode code) { _eventCode = code; }
    void generateContactData(cpArbiter* arbiter);
    void clearContactData() { _hasData = false; }
    bool isNotificationEnabled() const { return _notificationEnable; }
    void setNotificationEnable(bool enable) { _notificationEnable = enable; }
    // The listeners' answer for the current code (all must agree).
    bool takeResult() {
        bool r = _result;
        _result = true;
        return r;
    }
    void refuse() { _result = false; }
    PhysicsWorld* getWorld() const { return _world; }
    void setWorld(PhysicsWorld* world) { _world = world; }
    // The solve record of the pre- or post-solve being dispatched.
    void* getSolveRecord() const { return _solve; }
    void setSolveRecord(void* solve) { _solve = solve; }

protected:
    PhysicsContact();
    ~PhysicsContact() override;

    PhysicsShape* _shapeA = nullptr;  // retained
    PhysicsShape* _shapeB = nullptr;  // retained
    PhysicsWorld* _world = nullptr;
    EventCode _eventCode = EventCode::NONE;
    PhysicsContactInfo _data, _preData;
    bool _hasData = false, _hasPreData = false;
    bool _notificationEnable = true;
    bool _result = true;
    void* _userData = nullptr;
    void* _solve = nullptr;
};

// The solver's record of a touching pair before it solves them: valid only
// during the pre-solve callback that receives it.
class PhysicsContactPreSolve {
public:
    explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}
    virtual ~PhysicsContactPreSolve() = default;
    float getRestitution() const;
    float getFriction() const;
    Vec2 getSurfaceVelocity() const;
    void setRestitution(float restitution);
    void setFriction(float friction);
    void setSurfaceVelocity(const Vec2& velocity);
    // The pair passes through each other until they separate.
    void ignore();

private:
    cpArbiter* _arbiter;
};

// The same after solving: valid only during the post-solve callback.
class PhysicsContactPostSolve {
public:
    explicit PhysicsContactPostSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}
    virtual ~PhysicsContactPostSolve() = default;
    float getRestitution() const;
    float getFriction() const;
    Vec2 getSurfaceVelocity() const;

private:
    cpArbiter* _arbiter;
};

class EventListenerPhysicsContact : public EventListenerCustom {
public:
    static EventListenerPhysicsContact* create();
    bool checkAvailable() override;
    EventListenerPhysicsContact* clone() override;
    // Whether this listener wants the contact of these two shapes (all do).
    virtual bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB);

    std::function<bool(PhysicsContact& contact)> onContactBegin;
    std::function<bool(PhysicsContact& contact, PhysicsContactPreSolve& solve)> onContactPreSolve;
    std::function<void(PhysicsContact& contact, const PhysicsContactPostSolve& solve)> onContactPostSolve;
    std::function<void(PhysicsContact& contact)> onContactSeparate;

protected:
    EventListenerPhysicsContact() = default;
    bool init();
    void onEvent(EventCustom* event);
    void copyCallbacks(const EventListenerPhysicsContact& other);
};

// Only contacts between these two bodies (in either order).
class EventListenerPhysicsContactWithBodies : public EventListenerPhysicsContact {
public:
    static EventListenerPhysicsContactWithBodies* create(PhysicsBody* bodyA, PhysicsBody* bodyB);
    bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) override;
    EventListenerPhysicsContactWithBodies* clone() override;

protected:
    ~EventListenerPhysicsContactWithBodies() override;
    PhysicsBody* _a = nullptr;  // retained
    PhysicsBody* _b = nullptr;  // retained
};

// Only contacts between these two shapes (in either order).
class EventListenerPhysicsContactWithShapes : public EventListenerPhysicsContact {
public:
    static EventListenerPhysicsContactWithShapes* create(PhysicsShape* shapeA, PhysicsShape* shapeB);
    bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) override;
    EventListenerPhysicsContactWithShapes* clone() override;

protected:
    ~EventListenerPhysicsContactWithShapes() override;
    PhysicsShape* _a = nullptr;  // retained
    PhysicsShape* _b = nullptr;  // retained
};

// Only contacts where one of the shapes is in the group.
class EventListenerPhysicsContactWithGroup : public EventListenerPhysicsContact {
public:
    static EventListenerPhysicsContactWithGroup* create(int group);
    bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) override;
    EventListenerPhysicsContactWithGroup* clone() override;

protected:
    int _group = 0;
};

}  // namespace cc
