#pragma once
#include <memory>
#include <vector>

#include "2d/Camera.h"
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

    // Draws through its cameras, one pass each: the scene's default camera
    // (flag DEFAULT, the director's projection) first, then the visible
    // cameras of its tree (below it, not inside nested scenes) by their flag,
    // those of one flag in child order. A pass draws only the nodes whose
    // camera mask has the camera's flag, with the camera's view and
    // projection; the depth buffer is cleared before each pass after the
    // first. Camera::getVisitingCamera is the pass's camera meanwhile.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    // The camera of the first pass: Camera::create() when first asked for;
    // not a child of the scene.
    Camera* getDefaultCamera();
    // The cameras of the last draw, in drawing order.
    std::vector<Camera*> getCameras() const;
    // The lights of its tree (below it, not inside nested scenes) found at
    // its last draw, in child order, in the space its nodes are drawn in.
    const std::vector<LightSource>& getLights() const { return _lights; }

protected:
    Scene();
    ~Scene() override;
    PhysicsWorld* _physicsWorld = nullptr;

private:
    struct CameraPass;
    Camera* _defaultCamera = nullptr;
    std::vector<Camera*> _drawnCameras;  // retained until the next draw
    std::vector<std::unique_ptr<CameraPass>> _passes;
    std::vector<LightSource> _lights;
};

}  // namespace cc
