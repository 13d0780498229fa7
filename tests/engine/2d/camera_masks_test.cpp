// Camera masks of the nodes that queue their own commands: batches, tile-map
// layers, clipping nodes and grid nodes. Each is drawn in a running scene with
// the default camera and a user camera (USER1) that looks 100 points further
// right, so what the default camera draws at x shows again at x - 100 when the
// user camera draws it too. The frame is read back from the headless context.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "2d/Camera.h"
#include "2d/ClippingNode.h"
#include "2d/Grid.h"
#include "2d/Layer.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "actions/ActionGrid.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/Texture2D.h"
#include "tilemap/TMX.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/RichText.h"
#include "ui/Text.h"

using namespace cc;

// Named: the folder's sources are compiled together.
namespace camera_masks {

constexpr int kW = 200, kH = 100;

struct RGB {
    int r, g, b;
};

// The frame's pixel at (x, y), y up.
RGB framePixel(const std::vector<unsigned char>& topFirst, int x, int y) {
    const unsigned char* p = &topFirst[(size_t(kH - 1 - y) * kW + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

std::string tempDir() {
    static std::string dir = [] {
        // Inside the writable path: the engine writes nowhere else.
        std::string d = FileUtils::getInstance()->getWritablePath() + "camera-masks-" + std::to_string(getpid()) + "/";
        FileUtils::getInstance()->createDirectory(d);
        return d;
    }();
    return dir;
}

// A 2 x 2 half-transparent green PNG: the one tile of the map, the widgets' image.
void writeGreenImage() {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {0, 255, 0, 128});
    Image* image = new Image();
    EXPECT_TRUE(image->initWithRGBAData(rgba.data(), 2, 2));
    EXPECT_TRUE(image->saveToFile(tempDir() + "green.png", false));
    image->release();
}

Texture2D* whiteTexture() {
    std::vector<unsigned char> rgba(16 * 16 * 4, 255);
    auto* texture = new Texture2D();
    texture->initWithData(rgba.data(), rgba.size(), Texture2D::PixelFormat::RGBA8888, 16, 16, Size(16, 16));
    texture->autorelease();
    return texture;
}

// Half-transparent green over (120, 40)..(140, 60): drawn once over black it
// shows green 128, drawn twice about 192.
LayerColor* greenSquare() {
    LayerColor* square = LayerColor::create(Color4B(0, 255, 0, 128), 20, 20);
    square->setPosition(120, 40);
    return square;
}

Node* spriteBatch() {
    Texture2D* texture = whiteTexture();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(120, 40);
    sprite->setScale(20.f / 16.f);
    sprite->setColor(Color3B(0, 255, 0));
    sprite->setOpacity(128);
    batch->addChild(sprite);
    return batch;
}

Node* tileMap() {
    writeGreenImage();
    std::string xml =
        "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\" "
        "tilewidth=\"2\" tileheight=\"2\"><tileset firstgid=\"1\" name=\"g\" tilewidth=\"2\" tileheight=\"2\">"
        "<image source=\"green.png\" width=\"2\" height=\"2\"/></tileset><layer name=\"ground\" width=\"1\" "
        "height=\"1\"><data encoding=\"csv\">1</data></layer></map>";
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml, tempDir());
    EXPECT_NE(map, nullptr);
    if (!map) return Node::create();
    map->setScale(10.f);
    map->setPosition(120, 40);
    return map;
}

// The square is wider than the stencil: its left part (100..120) is clipped away.
Node* clippingNode() {
    LayerColor* stencil = LayerColor::create(Color4B(255, 255, 255, 255), 20, 20);
    stencil->setPosition(120, 40);
    ClippingNode* clip = ClippingNode::create(stencil);
    LayerColor* square = LayerColor::create(Color4B(0, 255, 0, 128), 40, 20);
    square->setPosition(100, 40);
    clip->addChild(square);
    return clip;
}

// A grid node running a grid action that leaves the square where it is.
Node* gridNode(ActionInterval* action) {
    NodeGrid* grid = NodeGrid::create();
    grid->addChild(greenSquare());
    action->startWithTarget(grid);
    action->update(0.5f);
    EXPECT_NE(grid->getGrid(), nullptr);
    EXPECT_TRUE(grid->getGrid() && grid->getGrid()->isActive());
    return grid;
}

// A clipping layout over (120, 40)..(140, 60) of the same square as the
// clipping node's.
Node* clippingLayout(ui::Layout::ClippingType type) {
    ui::Layout* layout = ui::Layout::create();
    layout->setAnchorPoint(Vec2::ZERO);
    layout->setContentSize(Size(20, 20));
    layout->setPosition(Vec2(120, 40));
    layout->setClippingEnabled(true);
    layout->setClippingType(type);
    LayerColor* square = LayerColor::create(Color4B(0, 255, 0, 128), 40, 20);
    square->setPosition(-20, 0);
    layout->addChild(square);
    return layout;
}

// A widget showing the green image over (120, 40)..(140, 60).
Node* placed(ui::Widget* widget) {
    EXPECT_NE(widget, nullptr);
    if (!widget) return Node::create();
    widget->setAnchorPoint(Vec2::ZERO);
    widget->setScale(10.f);
    widget->setPosition(Vec2(120, 40));
    return widget;
}

class CameraMasks : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(kW, kH));
        FileUtils::getInstance()->addSearchPath(tempDir());
        Director* d = Director::getInstance();
        d->setOpenGLView(GLViewImpl::createWithRect("camera masks", Rect(0, 0, kW, kH)));
        d->setClearColor(Color4F(0, 0, 0, 1));
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Runs a scene of the node and a user camera, draws one frame and gives
    // its pixels.
    static std::vector<unsigned char> frameOf(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        Camera* user = Camera::createOrthographic(kW, kH, -1024, 1024);
        user->setCameraFlag(CameraFlag::USER1);
        user->setPosition(100, 0);
        scene->addChild(user);
        Director* d = Director::getInstance();
        if (!d->getRunningScene())
            d->runWithScene(scene);
        else
            d->replaceScene(scene);
        for (int i = 0; i < 2; ++i) d->mainLoop();
        EXPECT_EQ(d->getRunningScene(), scene);
        std::vector<unsigned char> rgba;
        EXPECT_TRUE(GLContext::readPixels(0, 0, kW, kH, &rgba));
        if (rgba.size() != size_t(kW * kH * 4)) rgba.assign(size_t(kW * kH * 4), 0);
        return rgba;
    }
};

// Each kind is drawn once by each camera its mask names and by no other:
// green 128 where a camera draws it, black where none does.
TEST_F(CameraMasks, EachKindIsDrawnOnceByEachCameraOfItsMask) {
    struct Kind {
        const char* name;
        std::function<Node*()> make;
    } kinds[] = {
        {"sprite batch", spriteBatch},
        {"tile map", tileMap},
        {"clipping node", clippingNode},
        {"grid node with Waves", [] { return gridNode(Waves::create(1.f, Size(10, 10), 1, 0.5f, true, true)); }},
        {"grid node with Lens3D", [] { return gridNode(Lens3D::create(1.f, Size(10, 10), Vec2(20, 90), 5.f)); }},
        {"stencil clipping layout", [] { return clippingLayout(ui::Layout::ClippingType::STENCIL); }},
        {"scissor clipping layout", [] { return clippingLayout(ui::Layout::ClippingType::SCISSOR); }},
        {"button",
         [] {
             writeGreenImage();
             return placed(ui::Button::create("green.png"));
         }},
        {"image view",
         [] {
             writeGreenImage();
             return placed(ui::ImageView::create("green.png"));
         }},
    };
    const unsigned kDefault = unsigned(CameraFlag::DEFAULT), kUser = unsigned(CameraFlag::USER1);
    for (const Kind& kind : kinds)
        for (unsigned mask : {kDefault, kUser, kDefault | kUser}) {
            Node* node = kind.make();
            node->setCameraMask((unsigned short)mask);
            std::vector<unsigned char> frame = frameOf(node);
            struct Place {
                const char* camera;
                int x;
                bool drawn;
            } places[] = {{"default camera", 130, (mask & kDefault) != 0}, {"user camera", 30, (mask & kUser) != 0}};
            for (const Place& place : places) {
                RGB got = framePixel(frame, place.x, 50);
                std::string what = std::string(kind.name) + ", mask " + std::to_string(mask) + ", " + place.camera;
                EXPECT_NEAR(got.g, place.drawn ? 128 : 0, 8) << what;
                EXPECT_EQ(got.r + got.b, 0) << what;
                // What the clipping node clips away is drawn by no camera.
                EXPECT_EQ(framePixel(frame, place.x - 15, 50).g, 0) << what << ", left of the square";
            }
        }
}

// Renderers a widget makes after its mask is set (for a new image or text,
// a background, at its first draw) are drawn by the cameras of its mask.
TEST_F(CameraMasks, RenderersMadeAfterTheMaskAreDrawnByItsCameras) {
    writeGreenImage();
    std::string font = tempDir() + "green.fnt";
    FILE* f = std::fopen(font.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "common lineHeight=2 base=2 scaleW=2 scaleH=2 pages=1\npage id=0 file=\"green.png\"\n"
        "char id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=2 page=0\n",
        f);
    std::fclose(f);
    struct Case {
        const char* name;
        std::function<ui::Widget*()> make;
        std::function<void(ui::Widget*)> afterMask;
    } cases[] = {
        {"button given its image", [] { return ui::Button::create(); },
         [](ui::Widget* w) { static_cast<ui::Button*>(w)->loadTextureNormal("green.png"); }},
        {"image view given its image", [] { return ui::ImageView::create(); },
         [](ui::Widget* w) { static_cast<ui::ImageView*>(w)->loadTexture("green.png"); }},
        {"layout given a background colour",
         [] {
             ui::Layout* layout = ui::Layout::create();
             layout->setContentSize(Size(2, 2));
             return layout;
         },
         [](ui::Widget* w) {
             auto* layout = static_cast<ui::Layout*>(w);
             layout->setBackGroundColor(Color3B(0, 255, 0));
             layout->setBackGroundColorOpacity(128);
             layout->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
         }},
        {"layout given a background image",
         [] {
             ui::Layout* layout = ui::Layout::create();
             layout->setContentSize(Size(2, 2));
             return layout;
         },
         [](ui::Widget* w) { static_cast<ui::Layout*>(w)->setBackGroundImage("green.png"); }},
        {"rich text formatted at its first draw",
         [] {
             ui::RichText* rich = ui::RichText::create();
             rich->pushBackElement(ui::RichElementImage::create(1, Color3B::WHITE, 255, "green.png"));
             return rich;
         },
         [](ui::Widget*) {}},
        {"text atlas given its char map", [] { return ui::TextAtlas::create(); },
         [](ui::Widget* w) { static_cast<ui::TextAtlas*>(w)->setProperty("0", "green.png", 2, 2, "0"); }},
        {"bitmap-font text given its font", [] { return ui::TextBMFont::create("A", ""); },
         [](ui::Widget* w) { static_cast<ui::TextBMFont*>(w)->setFntFile("green.fnt"); }},
    };
    for (const Case& c : cases) {
        ui::Widget* widget = c.make();
        ASSERT_NE(widget, nullptr) << c.name;
        widget->setCameraMask((unsigned short)CameraFlag::USER1);
        c.afterMask(widget);
        std::vector<unsigned char> frame = frameOf(placed(widget));
        EXPECT_EQ(framePixel(frame, 130, 50).g, 0) << c.name << ": not by the default camera";
        // Labels blend the half-transparent image as not premultiplied: green 64.
        EXPECT_GT(framePixel(frame, 30, 50).g, 48) << c.name << ": by the user camera";
    }
}

// A node drawn by both cameras whose children each name one: each child is
// drawn by its own camera only, the default one's at (120, 40), the user
// one's at (150, 40).
TEST_F(CameraMasks, ChildrenOfANodeOfBothCamerasAreDrawnByTheirOwn) {
    struct Kind {
        const char* name;
        std::function<Node*()> make;  // a node without children
    } kinds[] = {
        {"clipping node",
         [] {
             LayerColor* stencil = LayerColor::create(Color4B(255, 255, 255, 255), 60, 20);
             stencil->setPosition(115, 40);
             return ClippingNode::create(stencil);
         }},
        {"grid node", [] { return gridNode(Waves::create(1.f, Size(10, 10), 1, 0.5f, true, true)); }},
        {"stencil clipping layout",
         [] {
             ui::Layout* layout = ui::Layout::create();
             layout->setContentSize(Size(kW, kH));
             layout->setClippingEnabled(true);
             return layout;
         }},
    };
    const unsigned short kDefault = (unsigned short)CameraFlag::DEFAULT, kUser = (unsigned short)CameraFlag::USER1;
    for (const Kind& kind : kinds) {
        Node* node = kind.make();
        // The grid node's maker gave it a square: it is the default camera's child.
        LayerColor* ofDefault = node->getChildrenCount() > 0 ? static_cast<LayerColor*>(node->getChildren().at(0))
                                                             : greenSquare();
        if (!ofDefault->getParent()) node->addChild(ofDefault);
        LayerColor* ofUser = greenSquare();
        ofUser->setPosition(150, 40);
        node->addChild(ofUser);
        node->setCameraMask(kDefault | kUser);
        ofDefault->setCameraMask(kDefault);
        ofUser->setCameraMask(kUser);
        std::vector<unsigned char> frame = frameOf(node);
        struct Place {
            const char* what;
            int x;
            bool drawn;
        } places[] = {
            {"the default camera's child, by the default camera", 130, true},
            {"the default camera's child, by the user camera", 30, false},
            {"the user camera's child, by the default camera", 160, false},
            {"the user camera's child, by the user camera", 60, true},
        };
        for (const Place& place : places)
            EXPECT_NEAR(framePixel(frame, place.x, 50).g, place.drawn ? 128 : 0, 8) << kind.name << ": " << place.what;
    }
}

}  // namespace camera_masks
