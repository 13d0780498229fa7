// Billboards drawn by the director in the headless GL context: each mode
// through the default camera and through a perspective camera of its own,
// with that camera beside the billboard or inside it; read back by pixels.
#include "3d/BillBoard.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "2d/Camera.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/Texture2D.h"

#include "engine/3d/director_frames.h"

using namespace cc;

namespace {

// The red pixels of the frame just drawn: their count and bounds.
struct Ink {
    int count = 0, left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

enum class Colour { RED, GREEN };

Ink inkInFrame(Colour colour) {
    int w = GLContext::width(), h = GLContext::height();
    std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, GLContext::defaultFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const bool red = p[0] >= 200 && p[1] <= 60 && p[2] <= 60;
            const bool green = p[1] >= 200 && p[0] <= 60 && p[2] <= 60;
            if (colour == Colour::RED ? !red : !green) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y);
            ink.top = std::max(ink.top, y);
        }
    return ink;
}

Ink redInFrame() { return inkInFrame(Colour::RED); }

// 8 x 8 texels: red, or red on the left half and green on the right.
Texture2D* redTexture(bool greenRight = false) {
    std::vector<unsigned char> rgba(8 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const bool right = (i / 4) % 8 >= 4;
        rgba[i] = greenRight && right ? 0 : 255;
        rgba[i + 1] = greenRight && right ? 255 : 0;
        rgba[i + 3] = 255;
    }
    Image* image = new Image();
    image->initWithRGBAData(rgba.data(), 8, 8);
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithImage(image));
    image->release();
    texture->setAliasTexParameters();
    texture->autorelease();
    return texture;
}

enum class Eye {
    DEFAULT,              // the scene's default camera alone
    DEFAULT_USER_INSIDE,  // the default camera draws it; a user camera sits inside it
    USER_BESIDE,          // a user camera 200 to its right, looking at it
    USER_INSIDE,          // a user camera inside it, 200 right and 200 in front of its middle
};

}  // namespace

// A billboard of 32 x 32 points at the middle of a 100 x 100 frame faces the
// camera that draws it, in either mode: seen head-on it is a square about the
// frame's middle. A camera inside it takes its place from its plain transform.
TEST(BillBoardDrawing, EachModeFacesEachCameraAndTheFrameIsDrawn) {
    ASSERT_TRUE(director_frames::start(100));
    Texture2D* texture = redTexture();
    struct Case {
        BillBoard::Mode mode;
        Eye eye;
        int side;  // the square's side in pixels
    };
    const Case cases[] = {
        {BillBoard::Mode::VIEW_POINT_ORIENTED, Eye::DEFAULT, 32},
        {BillBoard::Mode::VIEW_PLANE_ORIENTED, Eye::DEFAULT, 32},
        {BillBoard::Mode::VIEW_POINT_ORIENTED, Eye::DEFAULT_USER_INSIDE, 32},
        {BillBoard::Mode::VIEW_PLANE_ORIENTED, Eye::DEFAULT_USER_INSIDE, 32},
        // 32 points 200 away through a 60 degree view of 100 pixels: 14 pixels.
        {BillBoard::Mode::VIEW_POINT_ORIENTED, Eye::USER_BESIDE, 14},
        {BillBoard::Mode::VIEW_PLANE_ORIENTED, Eye::USER_BESIDE, 14},
        // 283 away: 10 pixels.
        {BillBoard::Mode::VIEW_POINT_ORIENTED, Eye::USER_INSIDE, 10},
        {BillBoard::Mode::VIEW_PLANE_ORIENTED, Eye::USER_INSIDE, 10},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + ", eye " + std::to_string(int(c.eye)));
        Scene* scene = Scene::create();
        BillBoard* board = BillBoard::createWithTexture(texture, c.mode);
        ASSERT_NE(board, nullptr);
        board->setScale(4.f);  // 8 x 8 texture points, anchored at the middle
        board->setPosition(50.f, 50.f);
        scene->addChild(board);
        if (c.eye != Eye::DEFAULT) {
            Camera* camera = Camera::createPerspective(60.f, 1.f, 1.f, 1000.f);
            camera->setCameraFlag(CameraFlag::USER1);
            if (c.eye == Eye::USER_BESIDE) {
                camera->setPosition3D(Vec3(250.f, 50.f, 0.f));
                camera->lookAt(Vec3(50.f, 50.f, 0.f));
                scene->addChild(camera);
            } else {
                // In the billboard's space (scaled by 4): its middle is (4, 4).
                camera->setPosition3D(Vec3(c.eye == Eye::USER_INSIDE ? 54.f : 4.f, 4.f, 50.f));
                camera->lookAt(Vec3(4.f, 4.f, 0.f));
                board->addChild(camera);
            }
            if (c.eye != Eye::DEFAULT_USER_INSIDE) board->setCameraMask(unsigned(CameraFlag::USER1));
        }
        director_frames::show(scene, &first);
        Ink ink = redInFrame();
        ASSERT_GT(ink.count, 0) << "the billboard is drawn";
        EXPECT_NEAR(ink.width(), c.side, 2) << "head-on: as wide as it is high";
        EXPECT_NEAR(ink.height(), c.side, 2);
        EXPECT_NEAR((ink.left + ink.right) / 2.f, 49.5f, 1.5f) << "about the middle";
        EXPECT_NEAR((ink.bottom + ink.top) / 2.f, 49.5f, 1.5f);
        EXPECT_GE(ink.count, (c.side - 2) * (c.side - 2));
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

// A billboard whose parent is turned still faces the camera head-on and is
// not mirrored, in either mode; its parent's scale still sizes it. The
// parent sits at the frame's middle; the billboard is at its origin.
TEST(BillBoardDrawing, FacesTheCameraWhateverItsParentsTurn) {
    ASSERT_TRUE(director_frames::start(100));
    Texture2D* texture = redTexture(true);
    struct Case {
        BillBoard::Mode mode;
        Vec3 turn;  // the parent's rotation in degrees about x, y, z
        float parentScale;
        bool ownCamera;  // a user camera 200 to the right instead of the default one
        int side;
    };
    const BillBoard::Mode point = BillBoard::Mode::VIEW_POINT_ORIENTED, plane = BillBoard::Mode::VIEW_PLANE_ORIENTED;
    const Case cases[] = {
        {point, Vec3(0, 90, 0), 1, false, 32},    {plane, Vec3(0, 90, 0), 1, false, 32},
        {point, Vec3(60, 0, 0), 1, false, 32},    {plane, Vec3(60, 0, 0), 1, false, 32},
        {point, Vec3(60, 90, 0), 1, false, 32},   {plane, Vec3(60, 90, 0), 1, false, 32},
        {point, Vec3(0, 90, 0), 0.5f, false, 16}, {plane, Vec3(60, 0, 0), 0.5f, false, 16},
        {point, Vec3(0, 90, 0), 1, true, 14},     {plane, Vec3(0, 90, 0), 1, true, 14},
        {point, Vec3(60, 0, 0), 1, true, 14},     {plane, Vec3(60, 90, 0), 1, true, 14},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + ", turn " + std::to_string(c.turn.x) + " " +
                     std::to_string(c.turn.y) + ", scale " + std::to_string(c.parentScale) + ", own camera " +
                     std::to_string(c.ownCamera));
        Scene* scene = Scene::create();
        Node* parent = Node::create();
        parent->setPosition(50.f, 50.f);
        parent->setRotation3D(c.turn);
        parent->setScale(c.parentScale);
        scene->addChild(parent);
        BillBoard* board = BillBoard::createWithTexture(texture, c.mode);
        ASSERT_NE(board, nullptr);
        board->setScale(4.f);
        parent->addChild(board);
        if (c.ownCamera) {
            Camera* camera = Camera::createPerspective(60.f, 1.f, 1.f, 1000.f);
            camera->setCameraFlag(CameraFlag::USER1);
            camera->setPosition3D(Vec3(250.f, 50.f, 0.f));
            camera->lookAt(Vec3(50.f, 50.f, 0.f));
            scene->addChild(camera);
            parent->setCameraMask(unsigned(CameraFlag::USER1));
        }
        director_frames::show(scene, &first);
        Ink red = inkInFrame(Colour::RED), green = inkInFrame(Colour::GREEN);
        ASSERT_GT(red.count, 0) << "the billboard is drawn";
        ASSERT_GT(green.count, 0);
        EXPECT_NEAR(red.left, 50 - c.side / 2, 2) << "head-on, not edge-on";
        EXPECT_NEAR(green.right, 49 + c.side / 2, 2);
        EXPECT_NEAR(red.height(), c.side, 2);
        EXPECT_NEAR(green.height(), c.side, 2);
        EXPECT_LT(red.right, green.left) << "red on the left: not mirrored";
        EXPECT_NEAR((red.bottom + red.top) / 2.f, 49.5f, 1.5f);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}
