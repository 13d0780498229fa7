// The renderer node: batching by texture and blend, vertex colours, bounding
// boxes, world transforms, the growing buffers and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "base/Log.h"
#include "director/Director.h"
#include "renderer/Texture2D.h"

#include "skeleton/Atlas.h"
#include "skeleton/Bone.h"
#include "skeleton/IkConstraint.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonRenderer.h"
#include "skeleton/Slot.h"
#include "skeleton/skeleton-engine.h"

#include "fixture.h"

using namespace nodetest;
using skeleton::SkeletonRenderer;

namespace {

// Counts the log lines that contain the text anywhere, so a prefix also matches longer lines.
int logLinesContaining(const std::string& text) {
    int n = 0;
    for (const std::string& line : cc::LogSink::getInstance()->lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// Compares each part of the rectangle within 0.001 to absorb float error.
void expectRect(const cc::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

}  // namespace

TEST(SkeletonRendererBatching, RegionsOfOnePageShareOneDrawAndAdditiveSlotsSplitIt) {
    Pair pair;
    auto* node = SkeletonRenderer::createWithFile(pair.json(), pair.atlas());
    ASSERT_NE(node->getSkeleton(), nullptr);
    BatchRecorder recorder(node->getBatch());

    // Emptying the glow slot leaves two regions on one page.
    ASSERT_TRUE(node->setAttachment("glow", nullptr));
    node->renderSkeleton(cc::Mat4::IDENTITY, 0);
    ASSERT_EQ(recorder.flushes.size(), 1u);
    EXPECT_EQ(recorder.flushes[0].vertices, 8);
    EXPECT_EQ(recorder.flushes[0].indices, 12);
    // The two quads make 8 vertices and 12 indices; the second quad's indices are offset by 4.
    EXPECT_EQ(recorder.flushes[0].triangles, (std::vector<unsigned short>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(recorder.flushes[0].blend, cc::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_NE(recorder.flushes[0].texture, nullptr);

    recorder.flushes.clear();
    ASSERT_TRUE(node->setAttachment("glow", "b"));
    // With a straight-alpha blend on the node, the additive glow slot draws with GL_ONE as
    // destination, which splits the one draw into three: left, glow, right.
    node->setBlendFunc(cc::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    node->renderSkeleton(cc::Mat4::IDENTITY, 0);
    ASSERT_EQ(recorder.flushes.size(), 3u);
    const GLenum expectedDst[3] = {GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.flushes[i].vertices, 4) << i;
        EXPECT_EQ(recorder.flushes[i].blend.src, GLenum(GL_SRC_ALPHA)) << i;
        EXPECT_EQ(recorder.flushes[i].blend.dst, expectedDst[i]) << i;
    }
    // The totals include the first render: 1 + 3 = 4 batches and 8 + 12 = 20 vertices.
    EXPECT_EQ(node->getBatch()->getDrawnBatches(), 4u);
    EXPECT_EQ(node->getBatch()->getDrawnVertices(), 20u);
}

TEST(SkeletonRendererBatching, VertexColoursFollowThePremultipliedFlag) {
    struct Case {
        bool premultiplied;
        GLubyte opacity;
        cc::Color3B color;
        cc::Color4B expected;
    };
    // The left region's alpha is 0.5, and 255 × 0.5 gives 127. Premultiplying multiplies RGB by
    // that alpha. Opacity 102 is 0.4, so alpha is 255 × 0.5 × 0.4 = 51, and premultiplied blue is
    // 51 × 0.2 = 10.2, giving 10.
    const Case cases[] = {
        {false, 255, cc::Color3B::WHITE, cc::Color4B(255, 255, 255, 127)},
        {true, 255, cc::Color3B::WHITE, cc::Color4B(127, 127, 127, 127)},
        // The node's colour and opacity multiply in.
        {false, 102, cc::Color3B(255, 0, 51), cc::Color4B(255, 0, 51, 51)},
        {true, 102, cc::Color3B(255, 0, 51), cc::Color4B(51, 0, 10, 51)},
    };
    Pair pair;
    for (const Case& c : cases) {
        auto* node = SkeletonRenderer::createWithFile(pair.json(), pair.atlas());
        node->setAttachment("glow", nullptr);
        node->setAttachment("right", nullptr);
        // Only the left region stays, with alpha 0.5, so alpha shows in the vertex colours.
        static_cast<skeleton::RegionAttachment*>(node->findSlot("left")->attachment)->a = 0.5f;
        node->setOpacityModifyRGB(c.premultiplied);
        EXPECT_EQ(node->isOpacityModifyRGB(), c.premultiplied);
        node->setOpacity(c.opacity);
        node->setColor(c.color);
        BatchRecorder recorder(node->getBatch());
        node->renderSkeleton(cc::Mat4::IDENTITY, 0);
        ASSERT_EQ(recorder.flushes.size(), 1u);
        for (const skeleton::BatchVertex& v : recorder.flushes[0].data) {
            EXPECT_EQ(cc::Color4B(v.r, v.g, v.b, v.a), c.expected)
                << "premultiplied " << c.premultiplied << " opacity " << int(c.opacity) << " got " << int(v.r) << ","
                << int(v.g) << "," << int(v.b) << "," << int(v.a);
        }
    }
}

TEST(SkeletonRendererBatching, RegionsOfAPageWithoutTextureDrawNothing) {
    Pair pair;
    skeleton::Atlas* atlas = skeleton::createAtlasFromFile(pair.atlas().c_str(), nullptr);
    ASSERT_NE(atlas, nullptr);
    // Disposing the first page's texture leaves its regions with nothing to draw.
    skeleton::disposePageTexture(atlas->pages);
    {
        auto* node = SkeletonRenderer::createWithFile(pair.json(), atlas);
        ASSERT_NE(node->getSkeleton(), nullptr);
        BatchRecorder recorder(node->getBatch());
        node->renderSkeleton(cc::Mat4::IDENTITY, 0);
        EXPECT_TRUE(recorder.flushes.empty());
        drain();
    }
    // The atlas belongs to the caller and is disposed of only after drain has released the node.
    skeleton::disposeAtlas(atlas);
}

TEST(SkeletonRendererBox, FollowsIkSkinScaleAndPosition) {
    Pair pair;
    auto* node = skeleton::SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    node->setPosition(100, 50);
    // Setup pose: the arm points along x.
    expectRect(node->getBoundingBox(), 100 - 24, 50 - 4, 42, 8);

    // The IK turns the arm up toward its target.
    ASSERT_NE(node->setAnimation(0, "reach", false), nullptr);
    // update(0) applies the reach pose without advancing time.
    node->update(0);
    EXPECT_NEAR(node->findBone("arm")->worldRotation, 90, 1e-3f);
    // With the arm pointing up, the width shrinks from 42 to 38 and the height grows from 8 to 12.
    expectRect(node->getBoundingBox(), 100 - 24, 50 - 4, 38, 12);

    node->clearTracks();
    node->setToSetupPose();
    ASSERT_TRUE(node->setSkin("big"));
    // The big skin grows the box by 4 on every side.
    expectRect(node->getBoundingBox(), 100 - 28, 50 - 8, 46, 16);
    EXPECT_FALSE(node->setSkin("no such skin"));

    node->setScale(2, 0.5f);
    // The big-skin box scales about the node's position: the x offset of 28 and width of 46 double
    // to 56 and 92, and the y offset of 8 and height of 16 halve to 4 and 8.
    expectRect(node->getBoundingBox(), 100 - 56, 50 - 4, 92, 8);
}

TEST(SkeletonRendererBox, BoxLeftOfAndBelowTheOriginEndsAtTheAttachments) {
    Pair pair;
    auto* node = SkeletonRenderer::createWithFile(pair.json(), pair.atlas());
    node->setAttachment("glow", nullptr);
    node->setAttachment("right", nullptr);
    node->getSkeleton()->x = 0;
    // The root's new y takes effect only after updateWorldTransform recomputes the bones.
    node->findBone("root")->y = -10;
    node->updateWorldTransform();
    node->setPosition(5, 5);
    // Only the left region remains, 8×8 at −24 and −14 from the position, so the box ends left of
    // and below the origin instead of stretching to include it.
    expectRect(node->getBoundingBox(), 5 - 24, 5 - 14, 8, 8);
    EXPECT_LT(node->getBoundingBox().getMaxX(), 5.f);
}

TEST(SkeletonRendererBox, NoVerticesGiveTheZeroRectangleAtThePosition) {
    Pair pair;
    auto* node = SkeletonRenderer::createWithFile(pair.json(), pair.atlas());
    for (const char* slot : {"left", "glow", "right"}) node->setAttachment(slot, nullptr);
    node->setPosition(7, -3);
    expectRect(node->getBoundingBox(), 7, -3, 0, 0);

    // A renderer with no skeleton; every call below must cope with that without drawing or finding
    // anything.
    auto* empty = new SkeletonRenderer();
    empty->autorelease();
    empty->setPosition(1, 2);
    expectRect(empty->getBoundingBox(), 1, 2, 0, 0);
    empty->renderSkeleton(cc::Mat4::IDENTITY, 0);
    EXPECT_FALSE(empty->setSkin("big"));
    EXPECT_EQ(empty->findBone("root"), nullptr);
}

TEST(SkeletonRendererPose, APlainRendererShowsItsBonesWhereTheSetupPosePutsThem) {
    Pair pair;
    auto* node = SkeletonRenderer::createWithFile(pair.json(), pair.atlas());
    skeleton::Bone* arm = node->findBone("arm");
    // The setup pose places the arm at x 10 with no rotation.
    EXPECT_FLOAT_EQ(arm->worldX, 10);
    EXPECT_FLOAT_EQ(arm->m00, 1);
    arm->rotation = 90;
    // Resetting the bones to the setup pose undoes the rotation of 90 just set, so m00 returns to
    // 1.
    node->setBonesToSetupPose();
    EXPECT_NEAR(arm->m00, 1, 1e-6f);
    EXPECT_NEAR(arm->m10, 0, 1e-6f);
}

TEST(SkeletonRendererPose, UnreadableFilesGiveAnEmptyNodeAndALogLine) {
    Pair pair;
    cc::LogSink::getInstance()->clear();
    // Each failure logs one line and leaves a node with no skeleton.
    auto* noAtlas = SkeletonRenderer::createWithFile(pair.json(), pair.dir.file("missing.atlas"));
    auto* noJson = skeleton::SkeletonAnimation::createWithFile(pair.dir.file("missing.json"), pair.atlas());
    EXPECT_EQ(noAtlas->getSkeleton(), nullptr);
    EXPECT_EQ(noJson->getSkeleton(), nullptr);
    EXPECT_EQ(logLinesContaining("Skeleton: cannot load the atlas"), 1);
    EXPECT_EQ(logLinesContaining("Skeleton: cannot read"), 1);
    // On such a node the calls return null or false and do nothing.
    EXPECT_EQ(noJson->setAnimation(0, "walk", true), nullptr);
    noJson->update(0.1f);
    noJson->renderSkeleton(cc::Mat4::IDENTITY, 0);
    EXPECT_FALSE(noAtlas->setAttachment("left", "a"));
}

// What the reader left out reaches the log once per read, with the file's
// name: an animation it discarded (bone flips are not read), a file of a
// layout it does not read, and files that are no JSON, whose line stops at
// the text's first line end and writes control bytes and bytes that are no
// UTF-8 as \xNN (a PNG's header; a tab and a lone continuation byte beside
// well-formed two- and three-byte letters). A file read whole logs nothing.
TEST(SkeletonRendererPose, WhatTheReaderLeavesOutIsLoggedOnceWithTheFile) {
    Pair pair;
    std::string text = sktest::fixtureText("pair.json");
    // Inserts a flip animation ahead of walk; its flipX timeline is not read, so that animation is
    // left out and logged.
    const std::string walk = R"("walk": {)";
    ASSERT_NE(text.find(walk), std::string::npos);
    std::string flips = text;
    flips.replace(flips.find(walk), walk.size(),
                  R"("flip": { "bones": { "arm": { "flipX": [ { "time": 0, "x": true } ] } } }, )" + walk);
    pair.dir.write("flips.json", flips);
    // The pair's first slot in the layout of later tools.
    const std::string later = R"({
"skeleton": { "hash": "later", "version": "3.8.99", "width": 8, "height": 8 },
"bones": [ { "name": "root" } ],
"slots": [ { "name": "left", "bone": "root", "attachment": "a" } ],
"skins": [ { "name": "default", "attachments": { "left": { "a": { "width": 8, "height": 8 } } } } ],
"animations": { "walk": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 } ] } } } }
})";
    pair.dir.write("later.json", later);
    pair.dir.write("image.json", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    pair.dir.write("text.json", "{\"bones\": [1 2\tx \xc3\xa9\xe2\x82\xac\x80\x7f]}\n\"next line\"");
    // The shared prefix for image.json; that case's line adds the escaped start of the file.
    const std::string invalid = "Skeleton: cannot read " + pair.dir.file("image.json") + ": Invalid skeleton JSON: ";

    struct Case {
        std::string file;
        bool loads;
        std::string line;  // empty: no line
    };
    const Case cases[] = {
        {pair.json(), true, ""},
        {pair.dir.file("flips.json"), true,
         "Skeleton: " + pair.dir.file("flips.json") +
             ": an animation was left out: Invalid timeline type for a bone: flipX"},
        {pair.dir.file("later.json"), false,
         "Skeleton: cannot read " + pair.dir.file("later.json") +
             ": Unsupported skeleton layout: skins is not an object keyed by skin name, as the 2.1 layout this "
             "runtime reads has it; the file gives version 3.8.99"},
        {pair.dir.file("image.json"), false, invalid + "\\x89PNG"},
        {pair.dir.file("text.json"), false,
         "Skeleton: cannot read " + pair.dir.file("text.json") +
             ": Invalid skeleton JSON: 2\\x09x \xc3\xa9\xe2\x82\xac\\x80\\x7f]}"},
    };
    for (const Case& c : cases) {
        cc::LogSink::getInstance()->clear();
        auto* node = skeleton::SkeletonAnimation::createWithFile(c.file, pair.atlas());
        EXPECT_EQ(node->getSkeleton() != nullptr, c.loads) << c.file;
        // Exactly one Skeleton line when a line is expected, none otherwise.
        EXPECT_EQ(logLinesContaining("Skeleton:"), c.line.empty() ? 0 : 1) << c.file;
        if (!c.line.empty()) {
            const auto& lines = cc::LogSink::getInstance()->lines();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1) << c.file;
        }
        if (c.loads) {
            EXPECT_NE(node->setAnimation(0, "walk", true), nullptr) << c.file;
            // The flip animation was left out, so setting it fails even when the file loads.
            EXPECT_EQ(node->setAnimation(0, "flip", true), nullptr) << c.file;
        }
    }
}

TEST(SkeletonRendererDebug, SlotsAndBonesGiveOutlinesLinesAndPoints) {
    Pair pair;
    auto* node = SkeletonRenderer::createWithFile(pair.json(), pair.atlas());
    node->renderSkeleton(cc::Mat4::IDENTITY, 0);
    // Without the debug flags no debug drawing is collected.
    EXPECT_TRUE(node->getDebugDrawing().lines.empty());

    node->setDebugSlotsEnabled(true);
    node->setDebugBonesEnabled(true);
    // Rendering with debug on must leave the modelview stack at the same depth, so its pushes and
    // pops pair up.
    size_t depth = cc::Director::getInstance()->getMatrixStackDepth(cc::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    node->renderSkeleton(cc::Mat4::IDENTITY, 0);
    EXPECT_EQ(cc::Director::getInstance()->getMatrixStackDepth(cc::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), depth);
    const skeleton::SkeletonDebugDrawing& d = node->getDebugDrawing();
    // Three slots give three blue outline polygons; the left one starts at x −24.
    ASSERT_EQ(d.polygons.size(), 3u);
    EXPECT_EQ(d.polygons[0].color, cc::Color4B(0, 0, 255, 255));
    EXPECT_FLOAT_EQ(d.polygons[0].points[0].x, -24);
    ASSERT_EQ(d.lines.size(), 3u);
    EXPECT_EQ(d.lines[1].color, cc::Color4B(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(d.lines[1].to.x, 30);  // the arm: 20 long from x 10
    ASSERT_EQ(d.points.size(), 3u);
    // One point per bone: the root's is blue, the other two are green.
    EXPECT_EQ(d.points[0].color, cc::Color4B(0, 0, 255, 255));
    EXPECT_EQ(d.points[1].color, cc::Color4B(0, 255, 0, 255));
    EXPECT_EQ(d.points[2].color, cc::Color4B(0, 255, 0, 255));
}

// A mesh of 2500 vertices: more than the world-vertex buffer (500) and the
// batch (2000) hold at first.
TEST(SkeletonRendererBuffers, ALargeMeshGrowsBothBuffers) {
    Pair pair;
    const int n = 2500;
    std::ostringstream uvs, vertices, triangles;
    for (int i = 0; i < n; ++i) {
        // Builds a strip of 2500 vertices with x from 0 to 2499 and y alternating 0 and 1, so the
        // box is 2499 by 1.
        uvs << (i ? "," : "") << (i % 2) << "," << (i % 3 ? 1 : 0);
        vertices << (i ? "," : "") << i << "," << (i % 2);
        if (i + 2 < n) triangles << (i ? "," : "") << i << "," << i + 1 << "," << i + 2;
    }
    std::ostringstream json;
    json << "{\"bones\":[{\"name\":\"root\"}],\"slots\":[{\"name\":\"m\",\"bone\":\"root\",\"attachment\":\"m\"}],"
         << "\"skins\":{\"default\":{\"m\":{\"m\":{\"type\":\"mesh\",\"path\":\"a\",\"uvs\":[" << uvs.str()
         << "],\"vertices\":[" << vertices.str() << "],\"triangles\":[" << triangles.str() << "],\"hull\":4}}}}}";
    pair.dir.write("mesh.json", json.str());

    auto* node = SkeletonRenderer::createWithFile(pair.dir.file("mesh.json"), pair.atlas());
    ASSERT_NE(node->getSkeleton(), nullptr);
    expectRect(node->getBoundingBox(), 0, 0, n - 1, 1);
    // Before any render, the world-vertex buffer is expected to hold 2 floats for each of the 2500
    // vertices.
    EXPECT_GE(node->getWorldVerticesCapacity(), 2 * n);
    BatchRecorder recorder(node->getBatch());
    node->renderSkeleton(cc::Mat4::IDENTITY, 0);
    ASSERT_EQ(recorder.flushes.size(), 1u);
    EXPECT_EQ(recorder.flushes[0].vertices, n);
    // n − 2 triangles of 3 indices each: 7494.
    EXPECT_EQ(recorder.flushes[0].indices, 3 * (n - 2));
    EXPECT_EQ(recorder.flushes[0].triangles.back(), n - 1);
    // The last vertex keeps x = 2499 through both grown buffers.
    EXPECT_FLOAT_EQ(recorder.flushes[0].data.back().x, float(n - 1));
}
