// A 3D sprite: meshes read from a Wavefront .obj file (one mesh per object or
// group, with the material's diffuse texture or the one given), drawn with
// the depth test. Its bounding box is that of its meshes in world space.
#pragma once
#include <string>

#include "2d/Node.h"
#include "3d/AABB.h"
#include "3d/Mesh.h"
#include "3d/Skeleton3D.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "renderer/Renderer.h"

namespace cc {

class Texture2D;

// A node that follows a bone of its sprite's skeleton.
class AttachNode : public Node {
public:
    // Null for a null bone.
    static AttachNode* create(Bone3D* attachBone);
    Bone3D* getBone() const { return _attachBone; }
    const Mat4& getNodeToParentTransform() const override;

protected:
    AttachNode() = default;
    ~AttachNode() override;
    Bone3D* _attachBone = nullptr;  // retained
    mutable Mat4 _boneTransform;
};

class Sprite3D : public Node {
public:
    // Null when the model cannot be read or holds no triangles.
    static Sprite3D* create(const std::string& modelPath);
    static Sprite3D* create(const std::string& modelPath, const std::string& texturePath);

    // For every mesh.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& texFile);
    Mesh* getMeshByIndex(int index) const;
    Mesh* getMeshByName(const std::string& name) const;
    // The first mesh.
    Mesh* getMesh() const { return getMeshByIndex(0); }
    ssize_t getMeshCount() const { return _meshes.size(); }
    // Null: an .obj model has no skeleton.
    Skeleton3D* getSkeleton() const { return _skeleton; }
    // The node that follows the bone; null without such a bone.
    AttachNode* getAttachNode(const std::string& boneName);
    void removeAttachNode(const std::string& boneName);
    void removeAllAttachNode();
    virtual void setBlendFunc(const BlendFunc& blendFunc);
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // The box of the meshes in world space; the reference stays valid for the
    // sprite's life.
    const AABB& getAABB() const;
    void setCullFaceEnabled(bool enable) { _cullFaceEnabled = enable; }
    bool isCullFaceEnabled() const { return _cullFaceEnabled; }
    // GL_FRONT, GL_BACK or GL_FRONT_AND_BACK; other values are refused.
    void setCullFace(GLenum cullFace);
    GLenum getCullFace() const { return _cullFace; }
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    unsigned int getLightMask() const { return _lightMask; }

    // Queues one custom command that draws the visible meshes with the 3D
    // program, the depth test and the cull face. The lights of the nearest
    // scene above the sprite (Scene::getLights) whose flag is in the light
    // mask shade each mesh that has normals (see docs/engine.md).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The directional, point and spot lights a draw takes, each kind; ambient
    // lights all add up.
    static const int MAX_LIGHTS_PER_KIND = 4;

protected:
    Sprite3D() = default;
    ~Sprite3D() override;
    bool initWithFile(const std::string& path);
    void onDraw(const Mat4& transform);
    // The lights of this draw, as the lit program takes them.
    struct Lighting {
        bool lit = false;  // a light of the scene (enabled or not) is in the mask
        float ambient[3] = {};
        float dirColor[3 * MAX_LIGHTS_PER_KIND] = {}, dirDirection[3 * MAX_LIGHTS_PER_KIND] = {};
        float pointColor[3 * MAX_LIGHTS_PER_KIND] = {}, pointPosition[3 * MAX_LIGHTS_PER_KIND] = {};
        float pointRangeInverse[MAX_LIGHTS_PER_KIND] = {};
        float spotColor[3 * MAX_LIGHTS_PER_KIND] = {}, spotPosition[3 * MAX_LIGHTS_PER_KIND] = {};
        float spotDirection[3 * MAX_LIGHTS_PER_KIND] = {}, spotRangeInverse[MAX_LIGHTS_PER_KIND] = {};
        float spotCosOuter[MAX_LIGHTS_PER_KIND] = {}, spotCosScale[MAX_LIGHTS_PER_KIND] = {};
    };
    void gatherLights();

    Vector<Mesh*> _meshes;
    Skeleton3D* _skeleton = nullptr;  // retained
    Map<std::string, AttachNode*> _attachments;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    mutable AABB _aabb;
    bool _cullFaceEnabled = true;
    GLenum _cullFace = 0x0405;  // GL_BACK
    unsigned int _lightMask = 0xffffffff;
    CustomCommand _command;
    Lighting _lighting;
    bool _lightsLeftOutReported = false;
};

}  // namespace cc
