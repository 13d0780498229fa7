// Skeletons drawn in the headless GL context: the renderer node queues its
// command in the scene's visit, and its attachments and debug shapes show in
// the pixels of a render texture. The fixture "patch" is one 8x8 region over
// an 8x8 page of one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "2d/RenderTexture.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

#include "skeleton/PolygonBatch.h"
#include "skeleton/SkeletonRenderer.h"

#include "fixture.h"

using skeleton::SkeletonRenderer;

namespace {

const unsigned char kPage[4] = {200, 40, 90, 255};

struct Patch {
    sktest::TempDir dir;
    Patch() {
        std::vector<unsigned char> rgba(8 * 8 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = kPage[i % 4];
        cc::Image* image = new cc::Image();
        EXPECT_TRUE(image->initWithRGBAData(rgba.data(), 8, 8));
        EXPECT_TRUE(image->saveToFile(dir.file("patch.png"), false));
        image->release();
        dir.write("patch.atlas", sktest::fixtureText("patch.atlas"));
        dir.write("patch.json", sktest::fixtureText("patch.json"));
    }
    ~Patch() {
        nodetest::drain();
        cc::TextureCache::getInstance()->removeUnusedTextures();
    }
};

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> data;
    // The colour at (x, y) of the texture, y up.
    std::vector<int> at(int x, int y) const {
        const unsigned char* p = &data[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Pixels drawInto(cc::RenderTexture* rt, cc::Node* node) {
    rt->beginWithClear(0, 0, 0, 0);
    node->visit();
    rt->end();
    Pixels p;
    cc::Image* image = rt->newImage(true);
    EXPECT_NE(image, nullptr);
    if (!image) return p;
    p.w = image->getWidth();
    p.h = image->getHeight();
    p.data.assign(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return p;
}

class SkeletonDrawing : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cc::GLContext::createHeadless(64, 64)); }
};

TEST_F(SkeletonDrawing, ARegionShowsItsPageColourAtTheNodesPosition) {
    Patch patch;
    auto* node = SkeletonRenderer::createWithFile(patch.dir.file("patch.json"), patch.dir.file("patch.atlas"));
    ASSERT_NE(node->getSkeleton(), nullptr);
    node->setPosition(16, 16);
    auto* rt = cc::RenderTexture::create(32, 32);
    ASSERT_NE(rt, nullptr);
    const unsigned long before = node->getBatch()->getDrawnBatches();
    Pixels p = drawInto(rt, node);
    EXPECT_EQ(node->getBatch()->getDrawnBatches(), before + 1);
    // The region is centred on the bone: it covers 12 to 19 on both axes.
    for (auto xy : {std::make_pair(12, 12), std::make_pair(16, 16), std::make_pair(19, 19)})
        EXPECT_EQ(p.at(xy.first, xy.second), (std::vector<int>{200, 40, 90, 255})) << xy.first << "," << xy.second;
    for (auto xy : {std::make_pair(11, 16), std::make_pair(20, 16), std::make_pair(16, 20), std::make_pair(2, 2)})
        EXPECT_EQ(p.at(xy.first, xy.second), (std::vector<int>{0, 0, 0, 0})) << xy.first << "," << xy.second;

    // Tinted and half transparent: premultiplied colours over the page's texels.
    node->setColor(cc::Color3B(255, 0, 255));
    node->setOpacity(128);
    p = drawInto(rt, node);
    std::vector<int> tinted = p.at(16, 16);
    EXPECT_NEAR(tinted[0], 200 * 128 / 255, 2);
    EXPECT_EQ(tinted[1], 0);
    EXPECT_NEAR(tinted[2], 90 * 128 / 255, 2);
    EXPECT_NEAR(tinted[3], 128, 2);
}

TEST_F(SkeletonDrawing, DebugBonesAndSlotsDrawOverTheAttachments) {
    Patch patch;
    auto* node = SkeletonRenderer::createWithFile(patch.dir.file("patch.json"), patch.dir.file("patch.atlas"));
    ASSERT_NE(node->getSkeleton(), nullptr);
    node->setPosition(16, 16);
    node->setDebugBonesEnabled(true);
    auto* rt = cc::RenderTexture::create(32, 32);
    Pixels p = drawInto(rt, node);
    // The bone line runs right from the origin for its length of 10, in red,
    // two pixels wide; the root's point is blue.
    auto red = [&](int x) {
        std::vector<int> a = p.at(x, 15), b = p.at(x, 16);
        return (a[0] == 255 && a[1] == 0 && a[2] == 0) || (b[0] == 255 && b[1] == 0 && b[2] == 0);
    };
    EXPECT_TRUE(red(22));
    EXPECT_TRUE(red(24));
    EXPECT_FALSE(red(29));
    EXPECT_EQ(p.at(16, 16), (std::vector<int>{0, 0, 255, 255}));

    // The slot outline: blue on the region's edge, the inside keeps the page.
    node->setDebugBonesEnabled(false);
    node->setDebugSlotsEnabled(true);
    p = drawInto(rt, node);
    EXPECT_TRUE(p.at(11, 16) == (std::vector<int>{0, 0, 255, 255}) ||
                p.at(12, 16) == (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(p.at(16, 16), (std::vector<int>{200, 40, 90, 255}));
}

}  // namespace
