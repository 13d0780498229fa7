#pragma once
#include "2d/Node.h"

namespace cc {

class PhysicsWorld;
class Renderer;

// The root of a screen: its content size is the visible size, anchor in the middle,
// the anchor ignored for position.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);
    // A scene with a physics world, stepped by the scene's update every frame.
    static Scene* createWithPhysics();
    virtual bool initWithPhysics();
    bool init() override;
    virtual bool initWithSize(const Size& size);
    std::string getDescription() const override;
    // Null for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    // Adds the bodies of the node and its descendants to the world.
    void addChildToPhysicsWorld(Node* child);
    void update(float delta) override;
    // Draws the scene (recorded); a null renderer is refused.
    virtual void render(Renderer* renderer);
    Scene* getScene() const override { return const_cast<Scene*>(this); }

protected:
    Scene();
    ~Scene() override;
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace cc
