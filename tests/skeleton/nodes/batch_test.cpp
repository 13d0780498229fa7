// The polygon batch on its own: room checks, growth and refusals.
#include <gtest/gtest.h>

#include <vector>

#include "base/Log.h"
#include "renderer/Texture2D.h"

#include "fixture.h"

using skeleton::PolygonBatch;

namespace {

// A unit square as four x,y vertex pairs, its uvs and two triangles; its 8 floats make 4 vertices.
struct Quad {
    float vertices[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    float uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    int triangles[6] = {0, 1, 2, 2, 3, 0};
};

// Counts the log lines about skipped attachments, found by the phrase cannot be drawn.
int skipLines() {
    int n = 0;
    for (const std::string& line : cc::LogSink::getInstance()->lines())
        if (line.find("cannot be drawn") != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(PolygonBatch, FlushesBeforeATextureChangeOrWhenFull) {
    auto* first = new cc::Texture2D();
    auto* second = new cc::Texture2D();
    struct Case {
        int capacity;
        std::vector<cc::Texture2D*> textures;  // one quad each
        std::vector<int> flushedVertices;
    };
    // Each quad adds 4 vertices. Capacity 10 holds two quads (8), so a third flushes those 8 first
    // and leaves 4. Capacity 4 holds one quad exactly, and the next quad flushes it.
    const std::vector<Case> cases = {
        {10, {first, first}, {8}},
        {10, {first, first, first}, {8, 4}},      // 12 vertices do not fit in 10
        {10, {first, second, first}, {4, 4, 4}},  // a texture change flushes
        {4, {first, first}, {4, 4}},              // exactly full, then one more
    };
    Quad q;
    for (const Case& c : cases) {
        PolygonBatch* batch = PolygonBatch::createWithCapacity(c.capacity);
        nodetest::BatchRecorder recorder(batch);
        // add takes the float count, not the vertex count: 8 floats are 4 vertices.
        for (cc::Texture2D* t : c.textures) batch->add(t, q.vertices, q.uvs, 8, q.triangles, 6, cc::Color4B::WHITE);
        batch->flush();
        std::vector<int> got;
        for (const auto& f : recorder.flushes) got.push_back(f.vertices);
        EXPECT_EQ(got, c.flushedVertices) << "capacity " << c.capacity;
        // In these cases flushing never changes the capacity.
        EXPECT_EQ(batch->getCapacity(), c.capacity);
        batch->flush();  // empty: nothing more
        EXPECT_EQ(recorder.flushes.size(), c.flushedVertices.size());
    }
    nodetest::drain();
    first->release();
    second->release();
}

TEST(PolygonBatch, GrowsForAnAttachmentLargerThanItselfAndSkipsWhatCannotBeIndexed) {
    auto* texture = new cc::Texture2D();
    PolygonBatch* batch = PolygonBatch::createWithCapacity(4);
    nodetest::BatchRecorder recorder(batch);
    Quad q;
    batch->add(texture, q.vertices, q.uvs, 8, q.triangles, 6, cc::Color4B::WHITE);

    const int big = 10;  // 10 vertices, 24 indices: more than 4 vertices and 12 indices
    std::vector<float> vertices(2 * big, 1.f), uvs(2 * big, 0.f);
    std::vector<int> triangles;
    // A strip of big − 2 = 8 triangles, 24 indices, each over three neighbouring vertices.
    for (int i = 0; i + 2 < big; ++i) triangles.insert(triangles.end(), {i, i + 1, i + 2});
    batch->add(texture, vertices.data(), uvs.data(), 2 * big, triangles.data(), int(triangles.size()),
               cc::Color4B::RED);
    batch->flush();
    // The quad is flushed first, then the grown batch holds all of the big attachment in one
    // flush.
    ASSERT_EQ(recorder.flushes.size(), 2u);
    EXPECT_EQ(recorder.flushes[0].vertices, 4);
    EXPECT_EQ(recorder.flushes[1].vertices, big);
    EXPECT_EQ(recorder.flushes[1].indices, int(triangles.size()));
    EXPECT_GE(batch->getCapacity(), big);

    cc::LogSink::getInstance()->clear();
    recorder.flushes.clear();
    // One vertex over the limit, so it cannot fit even after growth.
    const int huge = PolygonBatch::kMaxVertices + 1;
    std::vector<float> hugeVertices(2 * huge, 0.f), hugeUvs(2 * huge, 0.f);
    batch->add(texture, hugeVertices.data(), hugeUvs.data(), 2 * huge, q.triangles, 6, cc::Color4B::WHITE);
    batch->add(texture, hugeVertices.data(), hugeUvs.data(), 2 * huge, q.triangles, 6, cc::Color4B::WHITE);
    const int outOfRange[3] = {0, 1, 4};  // a quad has vertices 0..3
    // Index 4 names a vertex the quad does not have.
    batch->add(texture, q.vertices, q.uvs, 8, outOfRange, 3, cc::Color4B::WHITE);
    batch->add(nullptr, q.vertices, q.uvs, 8, q.triangles, 6, cc::Color4B::WHITE);
    batch->flush();
    EXPECT_TRUE(recorder.flushes.empty());
    // Of the four refused adds, only one leaves a cannot-be-drawn line in the log.
    EXPECT_EQ(skipLines(), 1);
    // Refusing the huge attachment does not grow the batch past the limit.
    EXPECT_LE(batch->getCapacity(), PolygonBatch::kMaxVertices);

    // A capacity of zero, or one over the limit, gives no batch.
    EXPECT_EQ(PolygonBatch::createWithCapacity(0), nullptr);
    EXPECT_EQ(PolygonBatch::createWithCapacity(PolygonBatch::kMaxVertices + 1), nullptr);
    nodetest::drain();
    texture->release();
}
