// The hand-made two-region skeleton "pair" on a 16x16 page, and a recorder of
// the batches a renderer submits.
#pragma once
#include <string>
#include <vector>

#include "base/Types.h"

#include "skeleton/PolygonBatch.h"

#include "support.h"

namespace cc {
class Texture2D;
}

namespace nodetest {

struct Pair {
    sktest::TempDir dir;
    Pair();
    ~Pair();
    std::string json() const { return dir.file("pair.json"); }
    std::string atlas() const { return dir.file("pair.atlas"); }
};

struct Flushed {
    cc::Texture2D* texture;
    int vertices;
    int indices;
    cc::BlendFunc blend;
    std::vector<skeleton::BatchVertex> data;
    std::vector<unsigned short> triangles;
};

// Records every flush of the batch.
struct BatchRecorder {
    std::vector<Flushed> flushes;
    explicit BatchRecorder(skeleton::PolygonBatch* batch);
};

// Drains the autorelease pool.
void drain();

}  // namespace nodetest
