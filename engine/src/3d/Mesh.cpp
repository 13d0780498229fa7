// Meshes: triangle data, its bounding box and the drawing state.
#include "3d/Mesh.h"

#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

Mesh* Mesh::create(const std::string& name, const std::vector<float>& vertices,
                   const std::vector<unsigned int>& indices) {
    // A partial vertex or any index that names no vertex refuses the whole mesh. For example, 3
    // vertices accept indices 0 to 2, and an index of 3 returns null.
    if (vertices.size() % FLOATS_PER_VERTEX != 0) return nullptr;
    size_t count = vertices.size() / FLOATS_PER_VERTEX;
    for (unsigned int i : indices)
        if (i >= count) return nullptr;
    auto* m = new Mesh();
    m->_name = name;
    m->_vertices = vertices;
    m->_indices = indices;
    // This starts true only when there is at least one vertex. Any vertex whose normal (floats 3
    // to 5) is all zero clears it, so a single unset normal marks the whole mesh as having none.
    m->_hasNormals = count > 0;
    for (size_t v = 0; v < count; ++v) {
        const float* p = &vertices[v * FLOATS_PER_VERTEX];
        Vec3 point(p[0], p[1], p[2]);
        // The box grows one position (floats 0 to 2) at a time, so it spans every vertex,
        // including ones no index uses.
        m->_aabb.updateMinMax(&point, 1);
        if (p[3] == 0.f && p[4] == 0.f && p[5] == 0.f) m->_hasNormals = false;
    }
    m->autorelease();
    return m;
}

Mesh::~Mesh() {
    if (_texture) _texture->release();
}

void Mesh::setTexture(Texture2D* texture) {
    // The early return on the same texture and retaining before releasing keep the counts
    // balanced. A null texture just drops the current one.
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Mesh::setTexture(const std::string& texPath) {
    // On failure the mesh keeps whatever texture it already had.
    Texture2D* t = TextureCache::getInstance()->addImage(texPath);
    if (!t) {
        // A file that does not load has its line from the texture cache.
        if (texPath.empty()) log("Mesh::setTexture: refused, no file name");
        return;
    }
    setTexture(t);
}

std::vector<MeshAttributeInfo> Mesh::getAttributes() const {
    const GLenum kFloat = 0x1406;  // GL_FLOAT
    MeshAttributeInfo position{3, kFloat, 0, 12};
    MeshAttributeInfo normal{3, kFloat, 2, 12};
    MeshAttributeInfo uv{2, kFloat, 3, 8};
    return {position, normal, uv};
}

}  // namespace cc
