// The visiting camera across scenes drawn inside scenes, each with a camera
// of its own: what draw-time code reads while the frame's commands run, and
// what is left once the frame is drawn, also when a draw handler removes the
// middle scene (its cameras go with it) while the innermost one draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "2d/Camera.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "renderer/GLContext.h"
#include "renderer/Renderer.h"

using namespace cc;

// Named: the folder's sources are compiled together.
namespace visiting_camera {

// Runs its function when its command runs, as a script's draw handler does.
class DrawHandler : public Node {
public:
    static DrawHandler* create(std::function<void()> func) {
        auto* node = new DrawHandler();
        node->init();
        node->_func = std::move(func);
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(_globalZOrder, transform, flags);
        _command.func = [this] { _func(); };
        renderer->addCommand(&_command);
    }

private:
    std::function<void()> _func;
    CustomCommand _command;
};

Camera* ownCamera(Scene* scene) {
    Camera* camera = Camera::createOrthographic(100, 100, -1024, 1024);
    camera->setCameraFlag(CameraFlag::USER1);
    scene->addChild(camera);
    return camera;
}

TEST(VisitingCamera, NestedScenesNeverLeaveAGoneOrStaleCamera) {
    ASSERT_TRUE(GLContext::createHeadless(100, 100));
    Director* director = Director::getInstance();
    director->setWinSize(Size(100, 100));
    struct Case {
        bool outerHasOwnCamera;  // else the outer scene draws through its default camera alone
        bool removeMiddle;       // the inner scene's draw handler removes the middle scene
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("outer camera " + std::to_string(c.outerHasOwnCamera) + ", remove " +
                     std::to_string(c.removeMiddle));
        Scene* outer = Scene::create();
        if (c.outerHasOwnCamera) ownCamera(outer);
        Scene* middle = Scene::create();
        ownCamera(middle);
        outer->addChild(middle);
        Scene* inner = Scene::create();
        ownCamera(inner);
        middle->addChild(inner);
        inner->retain();  // as a script keeps it

        // The camera each handler reads; reading its flag touches it.
        std::vector<const Camera*> seenInner, seenAfter;
        auto read = [](std::vector<const Camera*>* seen) {
            const Camera* camera = Camera::getVisitingCamera();
            seen->push_back(camera);
            if (camera) {
                EXPECT_GE(int(camera->getCameraFlag()), 1);
            }
        };
        inner->addChild(DrawHandler::create([&] {
            read(&seenInner);
            if (c.removeMiddle && middle->getParent()) outer->removeChild(middle);
        }));
        // Drawn after the middle scene, in the outer scene's default pass.
        outer->addChild(DrawHandler::create([&] { read(&seenAfter); }), 1);

        // The cases share the process with other tests: a scene may run already.
        if (director->getRunningScene() || director->getSceneCount() > 0)
            director->replaceScene(outer);
        else
            director->runWithScene(outer);
        // Only the tree holds the nodes and cameras now (a scene makes its
        // default camera when first asked): a removed scene goes at once.
        for (Scene* scene : {outer, middle, inner}) scene->getDefaultCamera();
        PoolManager::getInstance()->getCurrentPool()->clear();
        director->drawScene();
        EXPECT_EQ(Camera::getVisitingCamera(), nullptr) << "outside drawing";
        // A scene with a camera of its own visits its tree in each of its two
        // passes: the handler draws in each, unless the first removed the middle.
        const size_t perFrame = c.outerHasOwnCamera ? 4u : 2u;
        ASSERT_EQ(seenInner.size(), c.removeMiddle ? 1u : perFrame);
        for (const Camera* seen : seenInner) EXPECT_EQ(seen, inner->getDefaultCamera());
        ASSERT_EQ(seenAfter.size(), 1u);
        // Back in the outer scene: its default camera's pass, or no pass at all.
        EXPECT_EQ(seenAfter[0], c.outerHasOwnCamera ? outer->getDefaultCamera() : nullptr);

        director->drawScene();
        EXPECT_EQ(Camera::getVisitingCamera(), nullptr) << "outside drawing, the next frame";
        EXPECT_EQ(seenAfter.size(), 2u);
        EXPECT_EQ(seenInner.size(), c.removeMiddle ? 1u : 2 * perFrame);
        inner->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The handlers hold this test's locals: an empty scene takes their place
    // before a later test draws.
    Scene* empty = Scene::create();
    director->replaceScene(empty);
    director->drawScene();
    EXPECT_EQ(director->getRunningScene(), empty);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace visiting_camera
