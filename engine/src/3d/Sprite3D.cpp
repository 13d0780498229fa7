// 3D sprites read from Wavefront .obj files through the file utilities (so
// search paths and resource decryption apply), with their material library.
#include "3d/Sprite3D.h"

#include <tiny_obj_loader.h>

#include "base/Log.h"
#include "base/PlainObjects.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

// --- attach node

AttachNode* AttachNode::create(Bone3D* attachBone) {
    // With no bone there is no node. The node keeps a reference on its bone until it is destroyed.
    if (!attachBone) return nullptr;
    auto* n = new AttachNode();
    n->init();
    n->_attachBone = attachBone;
    attachBone->retain();
    n->autorelease();
    return n;
}

AttachNode::~AttachNode() {
    if (_attachBone) _attachBone->release();
}

const Mat4& AttachNode::getNodeToParentTransform() const {
    // The bone's current world matrix is applied on top of the node's own transform. The result is
    // recomputed on every call into a cached member so that a reference can be returned.
    _boneTransform = _attachBone->getWorldMat() * Node::getNodeToParentTransform();
    return _boneTransform;
}

// --- sprite

namespace {

std::string modelDirectoryOf(const std::string& path) {
    // Both separators count, and the result keeps its trailing one. For example, "models/a.obj"
    // gives "models/", and a bare "a.obj" gives "".
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The material library named in the model, read beside it (empty when none).
std::string materialText(const std::string& objText, const std::string& dir) {
    // Only an "mtllib" that begins a line counts. Occurrences further along a line are skipped.
    size_t at = objText.find("mtllib");
    while (at != std::string::npos && at > 0 && objText[at - 1] != '\n') at = objText.find("mtllib", at + 1);
    if (at == std::string::npos) return "";
    // The name runs from the first non-blank after the keyword to the line end, with trailing
    // blanks trimmed. For example, "mtllib  a.mtl \r\n" gives "a.mtl".
    size_t start = objText.find_first_not_of(" \t", at + 6);
    if (start == std::string::npos) return "";
    size_t end = objText.find_first_of("\r\n", start);
    std::string name = objText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (name.empty()) return "";
    return FileUtils::getInstance()->getStringFromFile(dir + name);
}

}  // namespace

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    auto* s = new Sprite3D();
    // A sprite that fails to load is deleted outright rather than autoreleased.
    if (!s->init() || !s->initWithFile(modelPath)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite3D* Sprite3D::create(const std::string& modelPath, const std::string& texturePath) {
    Sprite3D* s = create(modelPath);
    // A texture that fails to load still leaves the sprite usable.
    if (s) s->setTexture(texturePath);
    return s;
}

namespace {

// True when the element at index, of the given width, lies inside a flat array of count floats.
bool inRange(int index, size_t width, size_t count) { return index >= 0 && size_t(index) < count / width; }

}  // namespace

bool Sprite3D::initWithFile(const std::string& path) {
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        log("Sprite3D: cannot read '%s'", path.c_str());
        return false;
    }
    // The material library and its textures are looked up beside the model's full path, not the
    // path as given.
    std::string dir = modelDirectoryOf(FileUtils::getInstance()->fullPathForFilename(path));
    tinyobj::ObjReaderConfig config;
    // Faces with more than three corners are split into triangles, so every shape's indices come
    // in threes.
    config.triangulate = true;
    tinyobj::ObjReader reader;
    // When the model names no library, the material text is empty.
    if (!reader.ParseFromString(text, materialText(text, dir), config)) {
        log("Sprite3D: '%s' is not a model: %s", path.c_str(), reader.Error().c_str());
        return false;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const auto& materials = reader.GetMaterials();
    int index = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        std::vector<float> vertices;
        std::vector<unsigned int> indices;
        // Every face corner becomes its own vertex, with nothing shared between corners.
        for (const tinyobj::index_t& i : shape.mesh.indices) {
            // Indexes come from the file: the offsets are computed in size_t, never in int.
            if (!inRange(i.vertex_index, 3, attrib.vertices.size())) {
                log("Sprite3D: '%s' refers to a vertex it does not hold", path.c_str());
                return false;
            }
            float v[Mesh::FLOATS_PER_VERTEX] = {};
            size_t at = size_t(i.vertex_index) * 3;
            for (size_t k = 0; k < 3; ++k) v[k] = attrib.vertices[at + k];
            // A missing or out-of-range normal or texture coordinate stays zero. A zero normal
            // then makes Mesh::create mark the mesh as having no normals.
            if (inRange(i.normal_index, 3, attrib.normals.size()))
                for (size_t k = 0; k < 3; ++k) v[3 + k] = attrib.normals[size_t(i.normal_index) * 3 + k];
            if (inRange(i.texcoord_index, 2, attrib.texcoords.size()))
                for (size_t k = 0; k < 2; ++k) v[6 + k] = attrib.texcoords[size_t(i.texcoord_index) * 2 + k];
            // The new vertex's index is the count before it is appended, so indices run 0, 1, 2,
            // and so on.
            indices.push_back(unsigned(vertices.size() / Mesh::FLOATS_PER_VERTEX));
            vertices.insert(vertices.end(), v, v + Mesh::FLOATS_PER_VERTEX);
        }
        // A shape without faces is dropped and does not use up a generated name number.
        if (indices.empty()) continue;
        // index counts only kept meshes, so the second kept unnamed shape becomes "mesh1".
        std::string name = shape.name.empty() ? "mesh" + std::to_string(index) : shape.name;
        Mesh* mesh = Mesh::create(name, vertices, indices);
        // One failed mesh fails the whole load. Meshes already kept go away with the sprite.
        if (!mesh) return false;
        // Meshes take the sprite's current blend function, so a setBlendFunc made earlier still
        // applies to them.
        mesh->setBlendFunc(_blendFunc);
        // The material of the first face alone chooses the texture for the whole shape.
        if (!shape.mesh.material_ids.empty()) {
            int id = shape.mesh.material_ids[0];
            if (id >= 0 && size_t(id) < materials.size() && !materials[size_t(id)].diffuse_texname.empty()) {
                // Texture names are resolved in the model's directory, and one that does not load
                // leaves the mesh untextured.
                Texture2D* t = TextureCache::getInstance()->addImage(dir + materials[size_t(id)].diffuse_texname);
                if (t) mesh->setTexture(t);
            }
        }
        _meshes.pushBack(mesh);
        ++index;
    }
    if (_meshes.empty()) {
        log("Sprite3D: '%s' holds no triangles", path.c_str());
        return false;
    }
    return true;
}

Sprite3D::~Sprite3D() {
    // Scripts may hold the box that getAABB handed out.
    notifyPlainObjectGone(&_aabb);
    // The sprite holds a reference on its skeleton, which is dropped here.
    if (_skeleton) _skeleton->release();
}

void Sprite3D::setTexture(Texture2D* texture) {
    for (Mesh* m : _meshes) m->setTexture(texture);
}

void Sprite3D::setTexture(const std::string& texFile) {
    Texture2D* t = TextureCache::getInstance()->addImage(texFile);
    if (!t) {
        // A file that does not load has its line from the texture cache.
        if (texFile.empty()) log("Sprite3D::setTexture: refused, no file name");
        return;
    }
    setTexture(t);
}

Mesh* Sprite3D::getMeshByIndex(int index) const {
    return index >= 0 && index < _meshes.size() ? _meshes.at(index) : nullptr;
}

Mesh* Sprite3D::getMeshByName(const std::string& name) const {
    for (Mesh* m : _meshes)
        if (m->getName() == name) return m;
    return nullptr;
}

AttachNode* Sprite3D::getAttachNode(const std::string& boneName) {
    // An existing node for the bone name is returned as is. A new one needs a skeleton holding a
    // bone of that name.
    if (AttachNode* existing = _attachments.at(boneName)) return existing;
    Bone3D* bone = _skeleton ? _skeleton->getBoneByName(boneName) : nullptr;
    if (!bone) return nullptr;
    AttachNode* node = AttachNode::create(bone);
    // The node is both a child of the sprite and kept in the name map.
    addChild(node);
    _attachments.insert(boneName, node);
    return node;
}

void Sprite3D::removeAttachNode(const std::string& boneName) {
    AttachNode* node = _attachments.at(boneName);
    if (!node) return;
    // The extra reference keeps the node alive through both the map erase and removeChild.
    node->retain();
    _attachments.erase(boneName);
    removeChild(node);
    node->release();
}

void Sprite3D::removeAllAttachNode() {
    // Names are copied first because removeAttachNode erases from the map that would otherwise be
    // walked.
    std::vector<std::string> names;
    for (auto& kv : _attachments) names.push_back(kv.first);
    for (const std::string& n : names) removeAttachNode(n);
}

void Sprite3D::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    for (Mesh* m : _meshes) m->setBlendFunc(blendFunc);
}

// The box is rebuilt on every call from the meshes' boxes, then carried into world space by the
// node's current transform.
const AABB& Sprite3D::getAABB() const {
    _aabb.reset();
    for (Mesh* m : _meshes) _aabb.merge(m->getAABB());
    _aabb.transform(getNodeToWorldTransform());
    return _aabb;
}

void Sprite3D::setCullFace(GLenum cullFace) {
    // Anything but these three values is refused, and the previous cull face stays.
    if (cullFace != 0x0404 && cullFace != 0x0405 && cullFace != 0x0408) {  // FRONT, BACK, FRONT_AND_BACK
        log("Sprite3D::setCullFace: refused, 0x%x", cullFace);
        return;
    }
    _cullFace = cullFace;
}

}  // namespace cc
