// The engine node that owns one posed skeleton and draws its attachments as
// textured triangles through a polygon batch. It loads the skeleton from a
// skeleton file and an atlas, or takes setup data it is given.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Protocols.h"
#include "math/Vec2.h"
#include "renderer/Renderer.h"

namespace cc {
class Texture2D;
}

namespace skeleton {

struct Atlas;
struct Attachment;
struct Bone;
struct RegionAttachment;
struct MeshAttachment;
struct SkinnedMeshAttachment;
struct Skeleton;
struct SkeletonData;
struct Slot;
class PolygonBatch;

// What the debug drawing of one frame shows, in node space: slot outlines
// (blue, width 1), bone lines (red, width 2) and bone points (size 4; the root
// blue, the others green).
struct SkeletonDebugDrawing {
    struct Polygon {
        cc::Vec2 points[4];
        cc::Color4B color;
        float lineWidth;
    };
    struct Line {
        cc::Vec2 from, to;
        cc::Color4B color;
        float lineWidth;
    };
    struct Point {
        cc::Vec2 position;
        cc::Color4B color;
        float pointSize;
    };
    std::vector<Polygon> polygons;
    std::vector<Line> lines;
    std::vector<Point> points;
    void clear() {
        polygons.clear();
        lines.clear();
        points.clear();
    }
};

// Draws the debug shapes with the given model-view transform when a GL
// context is current; without one it draws nothing.
void submitSkeletonDebugDrawing(const SkeletonDebugDrawing& drawing, const cc::Mat4& transform);

class SkeletonRenderer : public cc::Node, public cc::BlendProtocol {
public:
    static constexpr int kBatchCapacity = 2000;
    static constexpr int kWorldVerticesFloats = 1000;

    static SkeletonRenderer* createWithData(SkeletonData* skeletonData, bool ownsSkeletonData = false);
    static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, Atlas* atlas, float scale = 1);
    static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                            float scale = 1);

    SkeletonRenderer();
    SkeletonRenderer(SkeletonData* skeletonData, bool ownsSkeletonData = false);
    SkeletonRenderer(const std::string& skeletonDataFile, Atlas* atlas, float scale = 1);
    SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
    // Reads the skeleton through the ball-name path with the twelve names, in
    // the order of the ball slots.
    SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale,
                     const std::string& ball0, const std::string& ball31, const std::string& ball4,
                     const std::string& ball51, const std::string& ball21, const std::string& ball81,
                     const std::string& ball11, const std::string& ball32, const std::string& ball52,
                     const std::string& ball82, const std::string& ball22, const std::string& ball12);
    ~SkeletonRenderer() override;

    // --- cc::Node
    // Queues one custom command that runs renderSkeleton where the renderer
    // reaches it.
    void draw(cc::Renderer* renderer, const cc::Mat4& transform, uint32_t flags) override;
    // Over the slot order; the zero rectangle at the node's position when no
    // attachment has vertices.
    cc::Rect getBoundingBox() const override;
    void update(float delta) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override;

    // Gathers the triangles of every slot in draw order and flushes them.
    virtual void renderSkeleton(const cc::Mat4& transform, uint32_t flags);
    // The page texture of the attachment's atlas region; none when the region
    // or its page has no texture (such attachments are not drawn).
    virtual cc::Texture2D* attachmentTexture(SkinnedMeshAttachment* attachment) const;
    virtual cc::Texture2D* attachmentTexture(MeshAttachment* attachment) const;
    virtual cc::Texture2D* attachmentTexture(RegionAttachment* attachment) const;

    // --- cc::BlendProtocol
    void setBlendFunc(const cc::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const cc::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // The setup-pose operations also recompute the world transforms, so that a
    // renderer that no animation drives shows its bones where the pose puts them.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();
    bool setSkin(const std::string& skinName);
    bool setSkin(const char* skinName);
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    bool setAttachment(const std::string& slotName, const char* attachmentName);
    Bone* findBone(const std::string& boneName) const;
    Slot* findSlot(const std::string& slotName) const;
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;

    // None when the skeleton could not be loaded.
    Skeleton* getSkeleton() const { return _skeleton; }
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }
    void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }
    bool getDebugSlotsEnabled() const { return _debugSlots; }
    void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
    bool getDebugBonesEnabled() const { return _debugBones; }

    PolygonBatch* getBatch() const { return _batch; }
    // The debug shapes of the last render.
    const SkeletonDebugDrawing& getDebugDrawing() const { return _debugDrawing; }
    // Floats the world-vertex buffer holds now (it grows to the largest attachment).
    int getWorldVerticesCapacity() const { return _worldVerticesCapacity; }

protected:
    void initRenderer();
    void adoptSkeletonData(SkeletonData* skeletonData, bool ownsSkeletonData);
    void loadFromFile(const std::string& skeletonDataFile, Atlas* atlas, float scale, const char* const* balls);
    // The buffer with room for at least `floats` floats; none when it cannot grow.
    float* worldVertices(int floats) const;
    // The attachment's world vertices into the buffer; their float count, or 0.
    int computeWorldVertices(const Slot* slot, float** out) const;
    void buildDebugDrawing();
    // The slots' and bones' outlines, drawn after the skeleton when asked.
    void renderDebugDrawing(const cc::Mat4& transform);

    bool _ownsSkeletonData = false;
    Atlas* _atlas = nullptr;
    cc::CustomCommand _drawCommand;
    cc::BlendFunc _blendFunc = cc::BlendFunc::ALPHA_PREMULTIPLIED;
    PolygonBatch* _batch = nullptr;
    mutable float* _worldVertices = nullptr;
    mutable int _worldVerticesCapacity = 0;
    bool _premultipliedAlpha = true;
    Skeleton* _skeleton = nullptr;
    float _timeScale = 1;
    bool _debugSlots = false;
    bool _debugBones = false;
    SkeletonDebugDrawing _debugDrawing;
};

}  // namespace skeleton
