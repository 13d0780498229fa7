// A sprite that turns to face the camera it is drawn through: towards the
// camera's position (VIEW_POINT_ORIENTED) or parallel to its view plane
// (VIEW_PLANE_ORIENTED). Outside a camera's drawing it keeps its own turn.
#pragma once
#include "2d/Sprite.h"

namespace cc {

class Camera;

class BillBoard : public Sprite {
public:
    enum class Mode { VIEW_POINT_ORIENTED = 0, VIEW_PLANE_ORIENTED = 1 };
    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);
    // Null when the file cannot be read.
    static BillBoard* create(const std::string& filename, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, const Rect& rect, Mode mode = Mode::VIEW_POINT_ORIENTED);
    // Null for a null texture.
    static BillBoard* createWithTexture(Texture2D* texture, Mode mode = Mode::VIEW_POINT_ORIENTED);
    void setMode(Mode mode) { _mode = mode; }
    Mode getMode() const { return _mode; }
    // The rotation that turns the sprite's front (+z) to the camera; the
    // identity for a null camera or one at the sprite's place.
    Mat4 calculateBillboardRotation(const Camera* camera) const;
    // With a camera drawing, the node's transform turned to face it.
    const Mat4& getNodeToParentTransform() const override;

protected:
    BillBoard() = default;
    Mode _mode = Mode::VIEW_POINT_ORIENTED;
    mutable Mat4 _facing;
};

}  // namespace cc
