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
    // Physics is not part of this engine build's core: the same as create.
    static Scene* createWithPhysics();
    bool init() override;
    virtual bool initWithSize(const Size& size);
    std::string getDescription() const override;
    PhysicsWorld* getPhysicsWorld() const { return nullptr; }
    // Draws the scene (recorded); a null renderer is refused.
    virtual void render(Renderer* renderer);
    Scene* getScene() const override { return const_cast<Scene*>(this); }

protected:
    Scene();
    ~Scene() override;
};

}  // namespace cc
