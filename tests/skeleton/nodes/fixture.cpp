/*
 * Helpers for the node tests. Pair writes a 16x16 page and the pair atlas and JSON into a
 * temporary directory. On destruction it drains the autorelease pool before removing unused
 * textures, so the nodes release their textures first. BatchRecorder copies each flushed batch's
 * texture, counts, blend, vertices and indices.
 */
#include "fixture.h"

#include "base/AutoreleasePool.h"
#include "renderer/TextureCache.h"

namespace nodetest {

Pair::Pair() {
    sktest::writePng(dir.file("pair.png"), 16, 16);
    dir.write("pair.atlas", sktest::fixtureText("pair.atlas"));
    dir.write("pair.json", sktest::fixtureText("pair.json"));
}

Pair::~Pair() {
    drain();
    cc::TextureCache::getInstance()->removeUnusedTextures();
}

BatchRecorder::BatchRecorder(skeleton::PolygonBatch* batch) {
    batch->setFlushObserver([this](const skeleton::PolygonBatch& b) {
        Flushed f{b.getTexture(), b.getVerticesCount(), b.getTrianglesCount(), b.getBlendFunc(), {}, {}};
        f.data.assign(b.getVertices(), b.getVertices() + b.getVerticesCount());
        f.triangles.assign(b.getTriangles(), b.getTriangles() + b.getTrianglesCount());
        flushes.push_back(f);
    });
}

void drain() { cc::PoolManager::getInstance()->getCurrentPool()->clear(); }

}  // namespace nodetest
