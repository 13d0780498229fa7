// A rigid body. It is attached to a node (Node::setPhysicsBody) and joins the
// world of the node's scene; after each step the node follows it, and a node
// moved by a script or an action moves its body before the next step.
//
// Mass and moment: a body starts with mass 1 and moment 200 (the defaults);
// shapes added with their mass add it, and the first shape replaces the
// default. Masses and moments that are NaN, zero or negative are refused;
// a total that would fall to 0 or below returns to the default. A body that is
// not dynamic (the edge bodies) is moved only by its node.
//
// Rotation is in degrees, clockwise, as a node's is.
#pragma once
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsTypes.h"

struct cpBody;

namespace cc {

class Node;
class PhysicsJoint;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    static const float MASS_DEFAULT;
    static const float MOMENT_DEFAULT;

    static PhysicsBody* create();
    static PhysicsBody* create(float mass);
    static PhysicsBody* create(float mass, float moment);
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(0.1f, 0.5f, 0.5f),
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(0.1f, 0.5f, 0.5f),
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createPolygon(const Vec2* points, int count,
                                      const PhysicsMaterial& material = PhysicsMaterial(0.1f, 0.5f, 0.5f),
                                      const Vec2& offset = Vec2::ZERO);
    // The edge bodies are not dynamic.
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                          const PhysicsMaterial& material = PhysicsMaterial(0.1f, 0.5f, 0.5f),
                                          float border = 1.f);
    static PhysicsBody* createEdgeBox(const Size& size,
                                      const PhysicsMaterial& material = PhysicsMaterial(0.1f, 0.5f, 0.5f),
                                      float border = 1.f, const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgePolygon(const Vec2* points, int count,
                                          const PhysicsMaterial& material = PhysicsMaterial(0.1f, 0.5f, 0.5f),
                                          float border = 1.f);
    static PhysicsBody* createEdgeChain(const Vec2* points, int count,
                                        const PhysicsMaterial& material = PhysicsMaterial(0.1f, 0.5f, 0.5f),
                                        float border = 1.f);

    // --- shapes. A shape that belongs to another body is refused (null).
    virtual PhysicsShape* addShape(PhysicsShape* shape, bool addMassAndMoment = true);
    void removeShape(PhysicsShape* shape, bool reduceMassAndMoment = true);
    void removeShape(int tag, bool reduceMassAndMoment = true);
    void removeAllShapes(bool reduceMassAndMoment = true);
    const Vector<PhysicsShape*>& getShapes() const { return _shapes; }
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.at(0); }
    PhysicsShape* getShape(int tag) const;

    // --- forces (world space). A force stays until resetForces; an impulse
    // changes the velocity at once. The offset is a point in the body's space.
    void applyForce(const Vec2& force);
    void applyForce(const Vec2& force, const Vec2& offset);
    void resetForces();
    void applyImpulse(const Vec2& impulse);
    void applyImpulse(const Vec2& impulse, const Vec2& offset);
    void applyTorque(float torque);

    // --- motion
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    void setAngularVelocity(float velocity);
    float getAngularVelocity() const;
    void setVelocityLimit(float limit);
    float getVelocityLimit() const { return _velocityLimit; }
    void setAngularVelocityLimit(float limit);
    float getAngularVelocityLimit() const { return _angularVelocityLimit; }
    Vec2 getVelocityAtLocalPoint(const Vec2& point) const;
    Vec2 getVelocityAtWorldPoint(const Vec2& point) const;
    // Damping: the part of the velocity lost per second (0 keeps all of it).
    void setLinearDamping(float damping);
    float getLinearDamping() const { return _linearDamping; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return _angularDamping; }
    void setGravityEnable(bool enable) { _gravityEnabled = enable; }
    bool isGravityEnabled() const { return _gravityEnabled; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }
    // Sleeping bodies are skipped by the solver until something touches them.
    void setResting(bool rest);
    bool isResting() const;

    // --- position (world space) and offsets from the node
    Vec2 getPosition() const;
    // Degrees, clockwise.
    float getRotation() const;
    void setPositionOffset(const Vec2& offset);
    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setRotationOffset(float rotation);
    float getRotationOffset() const { return _rotationOffset; }
    Vec2 world2Local(const Vec2& point) const;
    Vec2 local2World(const Vec2& point) const;

    // --- mass
    void setMass(float mass);
    float getMass() const { return _mass; }
    void addMass(float mass);
    void setMoment(float moment);
    float getMoment() const { return _moment; }
    void addMoment(float moment);

    // --- state
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    // A disabled body stays in its world but takes no part in the simulation.
    void setEnable(bool enable);
    bool isEnabled() const { return _enabled; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // --- filtering: the setters apply to every shape; the getters read the
    // first shape (the body's own value when it has none).
    void setCategoryBitmask(int bitmask);
    int getCategoryBitmask() const;
    void setContactTestBitmask(int bitmask);
    int getContactTestBitmask() const;
    void setCollisionBitmask(int bitmask);
    int getCollisionBitmask() const;
    void setGroup(int group);
    int getGroup() const;

    // Null from the moment the node starts to be destroyed (its last
    // reference gone): a contact reported meanwhile never reaches it.
    Node* getNode() const;
    PhysicsWorld* getWorld() const { return _world; }
    const std::vector<PhysicsJoint*>& getJoints() const { return _joints; }
    void removeFromWorld();

    // --- the engine's own
    cpBody* cpBodyPtr() const { return _cpBody; }
    void setNode(Node* node);
    // The node the body is set on, even while that node is being destroyed.
    Node* getOwner() const { return _node; }
    void setWorld(PhysicsWorld* world) { _world = world; }
    void addJointRecord(PhysicsJoint* joint);
    void removeJointRecord(PhysicsJoint* joint);
    // Body <-> node, in world space.
    void syncFromNode();
    void syncToNode();
    // The solver's steps for this body. Each checks what it is handed and what
    // it makes: a body whose motion leaves the range of the engine's numbers
    // (a spring too stiff for the step, a mass too small for its force) is
    // stopped, with one log line the first time, where the solver would stop
    // the process.
    void velocityStep(float gx, float gy, float damping, float dt);
    void positionStep(float dt);
    // After a step: the solver's joints and contacts may have left the body
    // a velocity past that range, which a script would read as infinite.
    void stopIfOutOfRange();
    // Wakes a resting body (and the bodies resting with it) before the solver
    // changes it: its kind, its shapes, its place in the world.
    void wake();
    // Whether the body rests while its world steps (or runs a query's or a
    // contact's callback). The solver cannot wake a body then: the records of
    // its contacts would be threaded twice, and the next step would never
    // end. Every setter of the solver's body, shapes and joints wakes their
    // bodies, so a change made then runs inside a RestHidden and the body
    // wakes right after the step.
    bool wakeMustWait() const;
    // Hides the rest of up to two bodies from the solver while it lives, so
    // that a setter makes its change without waking them, and has each woken
    // right after the step.
    class RestHidden {
    public:
        explicit RestHidden(const PhysicsBody* a, const PhysicsBody* b = nullptr);
        ~RestHidden();
        RestHidden(const RestHidden&) = delete;
        RestHidden& operator=(const RestHidden&) = delete;

    private:
        void hide(int i, const PhysicsBody* body);
        cpBody* _bodies[2] = {nullptr, nullptr};
        cpBody* _roots[2] = {nullptr, nullptr};
    };

protected:
    PhysicsBody();
    ~PhysicsBody() override;
    bool init();
    void applyMassAndMoment();
    void doAddShape(PhysicsShape* shape, bool addMassAndMoment);
    void doRemoveShape(PhysicsShape* shape, bool reduceMassAndMoment);
    void applyType();
    // Zeroes the velocities, the biases the solver keeps and the forces.
    void stop();
    // Wakes the body now, or right after the step when it must wait.
    void activate();
    // Whether the solver's values of the body are all finite, as the solver's
    // setters check: inside a step a joint or contact may have left them NaN
    // until the step ends and the body is stopped. The second form says, in
    // one line naming the call, that the call is refused.
    bool motionFinite() const;
    bool motionFinite(const char* what) const;
    // Runs the change now, or after the step when the world is stepping.
    template <typename Fn>
    void whenUnlocked(Fn fn);

    cpBody* _cpBody = nullptr;
    Node* _node = nullptr;           // not retained: the node owns the body
    PhysicsWorld* _world = nullptr;  // not retained
    Vector<PhysicsShape*> _shapes;
    std::vector<PhysicsJoint*> _joints;
    float _mass = MASS_DEFAULT;
    float _moment = MOMENT_DEFAULT;
    bool _massDefault = true;
    bool _momentDefault = true;
    bool _dynamic = true;
    bool _enabled = true;
    bool _rotationEnabled = true;
    bool _gravityEnabled = true;
    bool _stopReported = false;
    float _linearDamping = 0.f;
    float _angularDamping = 0.f;
    float _velocityLimit = PHYSICS_INFINITY;
    float _angularVelocityLimit = PHYSICS_INFINITY;
    Vec2 _force;
    float _torque = 0.f;
    Vec2 _positionOffset;
    float _rotationOffset = 0.f;
    int _tag = 0;
    int _categoryBitmask = -1;
    int _contactTestBitmask = 0;
    int _collisionBitmask = -1;
    int _group = 0;
    // The node's place and turn in the scene when the body and the node were
    // last synced, to see whether the node or an ancestor has moved since.
    Vec2 _syncedPosition;
    float _syncedRotation = 0.f;
    bool _synced = false;
};

}  // namespace cc
