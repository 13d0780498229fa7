// Gathers the textured triangles of consecutive skeleton attachments that share
// one texture and one blend function, so that they go to the GPU in one draw.
// Building the arrays needs no GL; a flush hands them to `submitPolygonBatch`,
// the one place that talks to GL.
#pragma once
#include <cstdint>
#include <functional>

#include "base/Ref.h"
#include "base/Types.h"

namespace cc {
class Texture2D;
}

namespace skeleton {

// One vertex record: position, colour, texture coordinates (20 bytes).
struct BatchVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(BatchVertex) == 20, "batch vertices are 20-byte records");

class PolygonBatch : public cc::Ref {
public:
    // 16-bit indices address at most this many vertices in one draw.
    static constexpr int kMaxVertices = 65535;

    // Autoreleased; none for a capacity outside 1..kMaxVertices.
    static PolygonBatch* createWithCapacity(int capacity);

    // Appends an attachment's triangles. Flushes first when the texture differs
    // or the arrays have no room left; grows (up to kMaxVertices) for an
    // attachment bigger than the whole batch, and skips, with one log line per
    // batch, one that not even that would hold or whose indices are out of range.
    void add(cc::Texture2D* texture, const float* vertices, const float* uvs, int verticesCount, const int* triangles,
             int trianglesCount, const cc::Color4B& color);
    // Submits the gathered triangles (when there are any) and empties the batch.
    void flush();

    // The blend function the next flush draws with.
    void setBlendFunc(const cc::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const cc::BlendFunc& getBlendFunc() const { return _blendFunc; }

    int getCapacity() const { return _capacity; }
    int getVerticesCount() const { return _verticesCount; }
    int getTrianglesCount() const { return _trianglesCount; }
    const BatchVertex* getVertices() const { return _vertices; }
    const GLushort* getTriangles() const { return _triangles; }
    cc::Texture2D* getTexture() const { return _texture; }

    // Draws submitted by this batch and the vertices they held.
    unsigned long getDrawnBatches() const { return _drawnBatches; }
    unsigned long getDrawnVertices() const { return _drawnVertices; }

    // Called with the batch at every submission, before it is emptied (tools
    // and tests read the arrays there).
    using FlushObserver = std::function<void(const PolygonBatch&)>;
    void setFlushObserver(const FlushObserver& observer) { _observer = observer; }

protected:
    PolygonBatch() = default;
    ~PolygonBatch() override;
    bool initWithCapacity(int capacity);
    bool grow(int vertices);

    int _capacity = 0;
    BatchVertex* _vertices = nullptr;
    int _verticesCount = 0;
    GLushort* _triangles = nullptr;  // 3 x capacity
    int _trianglesCount = 0;
    cc::Texture2D* _texture = nullptr;  // not retained
    cc::BlendFunc _blendFunc = cc::BlendFunc::ALPHA_PREMULTIPLIED;
    unsigned long _drawnBatches = 0;
    unsigned long _drawnVertices = 0;
    bool _reportedSkip = false;
    FlushObserver _observer;
};

// True when a GL context is current, so that drawing can reach the GPU.
bool glContextCurrent();

// Draws the batch's triangles with its texture and blend function when a GL
// context is current; without one it draws nothing.
void submitPolygonBatch(const PolygonBatch& batch);

}  // namespace skeleton
