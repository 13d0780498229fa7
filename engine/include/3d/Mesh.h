// One mesh of a 3D sprite: its triangles (positions, normals, texture
// coordinates, indices), its bounding box, texture, blend function and
// visibility.
#pragma once
#include <string>
#include <vector>

#include "3d/AABB.h"
#include "3d/MeshTypes.h"
#include "base/Ref.h"
#include "base/Types.h"

namespace cc {

class Texture2D;

class Mesh : public Ref {
public:
    // 8 floats per vertex: position, normal, texture coordinate.
    static const int FLOATS_PER_VERTEX = 8;
    static Mesh* create(const std::string& name, const std::vector<float>& vertices,
                        const std::vector<unsigned int>& indices);

    const std::string& getName() const { return _name; }
    // Null clears the texture.
    void setTexture(Texture2D* texture);
    // A file that cannot be read is refused (the texture stays).
    void setTexture(const std::string& texPath);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

    const std::vector<float>& getVertices() const { return _vertices; }
    const std::vector<unsigned int>& getIndices() const { return _indices; }
    ssize_t getVertexCount() const { return ssize_t(_vertices.size() / FLOATS_PER_VERTEX); }
    // The attributes of one vertex, in order.
    std::vector<MeshAttributeInfo> getAttributes() const;
    const AABB& getAABB() const { return _aabb; }
    // True when every vertex has a normal (a zero normal is none): only
    // such a mesh is lit.
    bool hasNormals() const { return _hasNormals; }

protected:
    Mesh() = default;
    ~Mesh() override;

    std::string _name;
    std::vector<float> _vertices;
    std::vector<unsigned int> _indices;
    AABB _aabb;
    Texture2D* _texture = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _visible = true;
    bool _hasNormals = false;
};

}  // namespace cc
