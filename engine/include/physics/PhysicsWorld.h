// The physics world of a scene made with Scene::createWithPhysics. The scene
// owns it and steps it every frame (auto step): the frame's time, times the
// speed, is added up and spent in fixed substeps of 1/60 s divided by the
// substep count, once every update-rate frames; what is left over waits for
// the next frame. With auto step off, step(dt) advances exactly dt.
//
// Changes made while the world is busy (inside a step, a query or a contact
// callback) - adding or removing bodies, shapes and joints, changing a body's
// kind, the scene going - are queued and applied, in order, right after.
// Queries and ray casts collect their hits first and call back afterwards, so
// a callback may change the world; a callback that returns false stops them.
#pragma once
#include <functional>
#include <vector>

#include "base/Vector.h"
#include "math/Rect.h"
#include "math/Vec2.h"
#include "physics/PhysicsTypes.h"

struct cpSpace;
struct cpArbiter;

namespace cc {

class DrawNode;
class PhysicsBody;
class PhysicsContact;
class PhysicsJoint;
class PhysicsShape;
class PhysicsWorld;
class Scene;

using PhysicsRayCastCallbackFunc = std::function<bool(PhysicsWorld& world, const PhysicsRayCastInfo& info, void* data)>;
using PhysicsQueryRectCallbackFunc = std::function<bool(PhysicsWorld& world, PhysicsShape& shape, void* data)>;
using PhysicsQueryPointCallbackFunc = PhysicsQueryRectCallbackFunc;

// Draws the world's shapes, joints and contact points into a draw node of the
// scene, redrawn after every step (see setDebugDrawMask).
class PhysicsDebugDraw {
public:
    explicit PhysicsDebugDraw(PhysicsWorld& world);
    virtual ~PhysicsDebugDraw();
    void draw(int mask);
    DrawNode* getDrawNode() const { return _drawNode; }

private:
    PhysicsWorld& _world;
    DrawNode* _drawNode = nullptr;  // retained
};

class PhysicsWorld {
public:
    static constexpr int DEBUGDRAW_NONE = 0x00;
    static constexpr int DEBUGDRAW_SHAPE = 0x01;
    static constexpr int DEBUGDRAW_JOINT = 0x02;
    static constexpr int DEBUGDRAW_CONTACT = 0x04;
    static constexpr int DEBUGDRAW_ALL = DEBUGDRAW_SHAPE | DEBUGDRAW_JOINT | DEBUGDRAW_CONTACT;

    // The scene's own: made and deleted by it.
    static PhysicsWorld* construct(Scene& scene);
    virtual ~PhysicsWorld();

    // Joins a joint whose two bodies are in this world; others are refused.
    virtual void addJoint(PhysicsJoint* joint);
    virtual void removeJoint(PhysicsJoint* joint, bool destroy = true);
    virtual void removeAllJoints(bool destroy = true);
    // The body leaves with its joints (deleted); its node keeps it.
    virtual void removeBody(PhysicsBody* body);
    virtual void removeBody(int tag);
    virtual void removeAllBodies();
    // Adds a body (the scene does this for the bodies of its nodes).
    virtual void addBody(PhysicsBody* body);

    // Hits from point1 to point2, nearest first.
    void rayCast(const PhysicsRayCastCallbackFunc& func, const Vec2& point1, const Vec2& point2, void* data);
    // Shapes whose bounding box meets the rectangle.
    void queryRect(const PhysicsQueryRectCallbackFunc& func, const Rect& rect, void* data);
    // Shapes that contain the point.
    void queryPoint(const PhysicsQueryPointCallbackFunc& func, const Vec2& point, void* data);
    Vector<PhysicsShape*> getShapes(const Vec2& point) const;
    PhysicsShape* getShape(const Vec2& point) const;
    const Vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    const std::vector<PhysicsJoint*>& getAllJoints() const { return _joints; }
    PhysicsBody* getBody(int tag) const;
    Scene& getScene() const { return *_scene; }

    Vec2 getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity);
    // NaN and negative speeds are refused.
    void setSpeed(float speed);
    float getSpeed() const { return _speed; }
    // Steps once every rate frames; values below 1 are refused.
    void setUpdateRate(int rate);
    int getUpdateRate() const { return _updateRate; }
    // Values below 1 are refused.
    void setSubsteps(int steps);
    int getSubsteps() const { return _substeps; }
    void setDebugDrawMask(int mask);
    int getDebugDrawMask() const { return _debugDrawMask; }
    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    bool isAutoStep() const { return _autoStep; }
    // Advances the world by delta seconds (in substeps); refused with auto step
    // on. Neither this nor the automatic step runs while the world's scene
    // comes in or goes out through a running transition (input is off then, so
    // contacts would go unheard); a manual step then says so once.
    void step(float delta);
    // Whether the running scene is a transition that brings this world's scene
    // in or takes it out.
    bool isInTransition() const;

    // --- the engine's own
    // Called by the scene every frame.
    void update(float delta);
    bool isLocked() const;
    // Runs fn now, or after the world stops being busy.
    void whenUnlocked(const std::function<void()>& fn);
    cpSpace* cpSpacePtr() const { return _space; }
    // A joint going on its own: the world lets go of it.
    void forgetJoint(PhysicsJoint* joint);
    // Puts the joint's constraints in the solver or takes them out, as its
    // state and its bodies' say.
    void refreshJoint(PhysicsJoint* joint);
    // Adds or takes out a body's solver objects (for enable, kind and shape changes).
    void attachCp(PhysicsBody* body);
    void detachCp(PhysicsBody* body);
    void attachShapeCp(PhysicsShape* shape);
    void detachShapeCp(PhysicsShape* shape);
    // The contacts in progress (debug draw, tests).
    const std::vector<PhysicsContact*>& getContacts() const { return _contacts; }
    // How many solver steps have run.
    unsigned long getStepCount() const { return _stepCount; }

    // Collision callbacks of the solver.
    bool collisionBegin(cpArbiter* arbiter);
    bool collisionPreSolve(cpArbiter* arbiter);
    void collisionPostSolve(cpArbiter* arbiter);
    void collisionSeparate(cpArbiter* arbiter);

protected:
    explicit PhysicsWorld(Scene& scene);
    void simulate(float dt);
    // Puts the joint's constraints in the solver or takes them out, as its
    // state, its bodies and what the solver can solve say (the world unlocked).
    void placeInSolver(PhysicsJoint* joint);
    void flushPending();
    void dispatch(PhysicsContact* contact);
    void doRemoveJoint(PhysicsJoint* joint, bool destroy);
    void doRemoveBody(PhysicsBody* body);
    void syncBodiesFromNodes();
    void syncNodesFromBodies();

    Scene* _scene;
    cpSpace* _space = nullptr;
    Vector<PhysicsBody*> _bodies;
    std::vector<PhysicsJoint*> _joints;
    std::vector<PhysicsContact*> _contacts;  // each holds one reference
    std::vector<std::function<void()>> _pending;
    Vec2 _gravity{0.f, -98.f};
    float _speed = 1.f;
    int _updateRate = 1;
    int _updateRateCount = 0;
    float _updateTime = 0.f;
    float _accumulated = 0.f;
    int _substeps = 1;
    int _debugDrawMask = DEBUGDRAW_NONE;
    PhysicsDebugDraw* _debugDraw = nullptr;
    bool _autoStep = true;
    bool _transitionStepReported = false;
    int _busy = 0;
    bool _flushing = false;
    bool _destroying = false;
    unsigned long _stepCount = 0;
};

}  // namespace cc
