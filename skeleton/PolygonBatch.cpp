/*
 * Implements the batching that PolygonBatch describes: add validates one attachment, flushes when
 * the texture changes or the arrays are full, then appends its vertices and its indices offset by
 * the vertices already held. flush passes the arrays to the optional observer and to
 * submitPolygonBatch, updates the draw counters and empties the batch while keeping its texture
 * and capacity. submitPolygonBatch draws from client memory with the batch's texture and blend
 * function. The arrays are reallocated only by grow, which runs just after a flush.
 */
#include "skeleton/PolygonBatch.h"

#include <GL/glew.h>

#include <cstring>

#include "base/Log.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

#include "skeleton/extension.h"

namespace skeleton {

PolygonBatch* PolygonBatch::createWithCapacity(int capacity) {
    auto* batch = new PolygonBatch();
    // A failed init releases the object at once, so the caller never holds a half-built batch.
    if (!batch->initWithCapacity(capacity)) {
        batch->release();
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool PolygonBatch::initWithCapacity(int capacity) {
    // The upper bound keeps every vertex index within 16 bits.
    if (capacity < 1 || capacity > kMaxVertices) return false;
    _vertices = SK_NEW_ARRAY(BatchVertex, capacity);
    _triangles = SK_NEW_ARRAY(GLushort, 3 * capacity);
    if (!_vertices || !_triangles) return false;
    _capacity = capacity;
    return true;
}

PolygonBatch::~PolygonBatch() {
    SK_FREE(_vertices);
    SK_FREE(_triangles);
}

// Only called on an empty batch: the arrays are replaced, not copied.
bool PolygonBatch::grow(int vertices) {
    // On a failed allocation the old arrays stay, so the batch keeps its previous capacity.
    if (vertices > kMaxVertices) return false;
    BatchVertex* newVertices = SK_NEW_ARRAY(BatchVertex, vertices);
    GLushort* newTriangles = SK_NEW_ARRAY(GLushort, 3 * vertices);
    if (!newVertices || !newTriangles) {
        SK_FREE(newVertices);
        SK_FREE(newTriangles);
        return false;
    }
    SK_FREE(_vertices);
    SK_FREE(_triangles);
    _vertices = newVertices;
    _triangles = newTriangles;
    _capacity = vertices;
    return true;
}

void PolygonBatch::add(cc::Texture2D* texture, const float* vertices, const float* uvs, int verticesCount,
                       const int* triangles, int trianglesCount, const cc::Color4B& color) {
    // Fewer than one vertex pair or no indices means nothing to draw.
    if (!texture || !vertices || !uvs || !triangles || verticesCount < 2 || trianglesCount < 1) return;
    const int count = verticesCount / 2;
    bool valid = true;
    // Every index must name one of this attachment's vertices; one bad index rejects the whole
    // attachment.
    for (int i = 0; i < trianglesCount && valid; ++i) valid = triangles[i] >= 0 && triangles[i] < count;
    // Room for the vertices and for the indices, as 3 indices per vertex slot.
    const int needed = count > (trianglesCount + 2) / 3 ? count : (trianglesCount + 2) / 3;
    if (!valid || needed > kMaxVertices) {
        if (!_reportedSkip) {
            cc::log("skeleton: an attachment of %d vertices and %d triangle indices cannot be drawn; skipped", count,
                    trianglesCount);
            _reportedSkip = true;
        }
        return;
    }
    // The texture is replaced only after the old triangles are flushed, since one draw binds one
    // texture.
    if (texture != _texture || _verticesCount + count > _capacity || _trianglesCount + trianglesCount > 3 * _capacity) {
        flush();
        _texture = texture;
    }
    // needed above the capacity means one of the room checks above failed, so the batch is empty
    // here as grow requires; example: capacity 10 and 31 indices give 33 / 3 = 11 > 10, and 31 >
    // 30 forced the flush. If grow fails the attachment is dropped without a log line.
    if (needed > _capacity && !grow(needed)) return;

    for (int i = 0; i < trianglesCount; ++i)
        _triangles[_trianglesCount + i] = static_cast<GLushort>(triangles[i] + _verticesCount);
    _trianglesCount += trianglesCount;
    for (int i = 0; i < count; ++i) {
        BatchVertex& v = _vertices[_verticesCount + i];
        v.x = vertices[2 * i];
        v.y = vertices[2 * i + 1];
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
        v.u = uvs[2 * i];
        v.v = uvs[2 * i + 1];
    }
    _verticesCount += count;
}

void PolygonBatch::flush() {
    if (_verticesCount == 0) return;
    // The observer runs before submission and before the counts are cleared, so it sees the arrays
    // as drawn.
    if (_observer) _observer(*this);
    submitPolygonBatch(*this);
    ++_drawnBatches;
    _drawnVertices += static_cast<unsigned long>(_verticesCount);
    _verticesCount = 0;
    _trianglesCount = 0;
}

bool glContextCurrent() { return cc::GLContext::available(); }

// Client-side arrays, drawn with whatever program the renderer node applied.
void submitPolygonBatch(const PolygonBatch& batch) {
    // Without a current context the batch is not drawn, but flush still counts it and empties it.
    if (!glContextCurrent()) return;
    cc::Texture2D* texture = batch.getTexture();
    const GLuint name = texture ? texture->getName() : 0;
    if (name == 0 || batch.getVerticesCount() == 0 || batch.getTrianglesCount() == 0) return;
    cc::GL::bindTexture2D(name);
    cc::GL::blendFunc(batch.getBlendFunc().src, batch.getBlendFunc().dst);
    // With no VAO and no buffers bound, the attribute pointers below are read as addresses in the
    // batch's memory.
    cc::GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    cc::GL::enableVertexAttribs(cc::GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    const BatchVertex* v = batch.getVertices();
    const GLsizei stride = sizeof(BatchVertex);
    glVertexAttribPointer(cc::GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride, &v->x);
    // Colour bytes are normalized, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(cc::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &v->r);
    glVertexAttribPointer(cc::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride, &v->u);
    // The triangle count is a count of indices, not of triangles, so it is passed as the element
    // count.
    glDrawElements(GL_TRIANGLES, batch.getTrianglesCount(), GL_UNSIGNED_SHORT, batch.getTriangles());
    // No attribute array may keep pointing into the batch's memory.
    cc::GL::releaseClientArrays(cc::GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    cc::Renderer* renderer = cc::Renderer::getInstance();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(batch.getVerticesCount());
}

}  // namespace skeleton
