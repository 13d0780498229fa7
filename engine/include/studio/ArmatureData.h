// The data model of armature files: the setup pose of armatures and bones, what
// bones display, and the movements that animate them frame by frame. The
// armature reader fills these records; scripts may also build them by hand.
#pragma once
#include <string>
#include <vector>

#include "base/Map.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Vec2.h"

namespace studio {

// Kinds of display a bone can show.
enum DisplayType : int { CS_DISPLAY_SPRITE = 0, CS_DISPLAY_ARMATURE = 1, CS_DISPLAY_PARTICLE = 2, CS_DISPLAY_MAX };

// Transform and colour of a bone, as set up or at one key frame. Rotation is
// in degrees (skewX and skewY rotate the x and y axes).
class BaseData : public cc::Ref {
public:
    static BaseData* create();
    BaseData() = default;

    // Copies the transform and colour of another record; null is refused.
    virtual void copy(const BaseData* other);
    virtual void setColor(const cc::Color4B& color);
    virtual cc::Color4B getColor();

    float x = 0.f, y = 0.f;
    int zOrder = 0;
    float skewX = 0.f, skewY = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float tweenRotate = 0.f;
    bool isUseColorInfo = false;
    int a = 255, r = 255, g = 255, b = 255;
};

// One key frame of a bone's movement.
class FrameData : public BaseData {
public:
    static FrameData* create();
    FrameData() = default;
    // Copies the base part, and the frame part too when the source is a frame.
    void copy(const BaseData* other) override;

    int frameID = 0;
    int duration = 1;
    bool isTween = true;
    int displayIndex = 0;
    // Frame event fired when the frame is entered; empty for none.
    std::string strEvent;
    // A movement the bone's child armature plays from this frame.
    std::string strMovement;
    std::string strSound;
    std::string strSoundEffect;
};

class DisplayData : public cc::Ref {
public:
    static DisplayData* create();
    // The texture name of a display name: its file part without the extension.
    static const std::string changeDisplayToTexture(const std::string& displayName);
    DisplayData() = default;
    // Copies the display name; null is refused.
    virtual void copy(DisplayData* other);

    DisplayType displayType = CS_DISPLAY_MAX;
    std::string displayName;
};

// A sprite display: a sprite frame name (or an image file) and its placement.
class SpriteDisplayData : public DisplayData {
public:
    static SpriteDisplayData* create();
    SpriteDisplayData() { displayType = CS_DISPLAY_SPRITE; }
    void copy(DisplayData* other) override;
    BaseData skinData;
};

// A child armature shown by a bone, named by its armature data.
class ArmatureDisplayData : public DisplayData {
public:
    static ArmatureDisplayData* create();
    ArmatureDisplayData() { displayType = CS_DISPLAY_ARMATURE; }
};

// A particle system shown by a bone, named by its property-list file.
class ParticleDisplayData : public DisplayData {
public:
    static ParticleDisplayData* create();
    ParticleDisplayData() { displayType = CS_DISPLAY_PARTICLE; }
};

class BoneData : public BaseData {
public:
    static BoneData* create();
    BoneData() = default;
    virtual bool init();
    // A null display is refused.
    void addDisplayData(DisplayData* displayData);
    // Null for an index out of range.
    DisplayData* getDisplayData(int index);

    std::string name;
    std::string parentName;
    cc::Vector<DisplayData*> displayDataList;
};

class ArmatureData : public cc::Ref {
public:
    static ArmatureData* create();
    ArmatureData() = default;
    virtual bool init();
    // A null bone or one without a name is refused; a bone of the same name is replaced.
    void addBoneData(BoneData* boneData);
    BoneData* getBoneData(const std::string& boneName);

    std::string name;
    cc::Map<std::string, BoneData*> boneDataDic;
    // Bone names in the order they were added (parents come first in files).
    std::vector<std::string> boneOrder;
    float dataVersion = 0.1f;
};

// The key frames of one bone in one movement, in frame order.
class MovementBoneData : public cc::Ref {
public:
    static MovementBoneData* create();
    MovementBoneData() = default;
    virtual bool init();
    // A null frame is refused.
    void addFrameData(FrameData* frameData);
    // Null for an index out of range.
    FrameData* getFrameData(int index);

    float delay = 0.f;
    float scale = 1.f;
    int duration = 0;
    std::string name;
    cc::Vector<FrameData*> frameList;
};

// One named movement of an animation: its length in frames and its bones.
class MovementData : public cc::Ref {
public:
    static MovementData* create();
    MovementData() = default;
    // A null record or one without a name is refused.
    void addMovementBoneData(MovementBoneData* movBoneData);
    MovementBoneData* getMovementBoneData(const std::string& boneName);

    std::string name;
    int duration = 0;
    float scale = 1.f;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    cc::Map<std::string, MovementBoneData*> movBoneDataDic;
};

// The movements of one armature.
class AnimationData : public cc::Ref {
public:
    static AnimationData* create();
    AnimationData() = default;
    // A null movement or one without a name is refused; a movement of the same name is replaced.
    void addMovement(MovementData* movData);
    MovementData* getMovement(const std::string& movementName);
    ssize_t getMovementCount();

    std::string name;
    cc::Map<std::string, MovementData*> movementDataDic;
    // Movement names in the order they were added (movement indexes follow it).
    std::vector<std::string> movementNames;
};

// The outline of a texture, in texture coordinates.
class ContourData : public cc::Ref {
public:
    static ContourData* create();
    ContourData() = default;
    virtual bool init();
    virtual void addVertex(cc::Vec2& vertex);
    std::vector<cc::Vec2> vertexList;
};

// Size and pivot of a texture that displays use.
class TextureData : public cc::Ref {
public:
    static TextureData* create();
    TextureData() = default;
    virtual bool init();
    // A null contour is refused.
    void addContourData(ContourData* contourData);
    // Null for an index out of range.
    ContourData* getContourData(int index);

    float height = 0.f, width = 0.f;
    float pivotX = 0.5f, pivotY = 0.5f;
    std::string name;
    cc::Vector<ContourData*> contourDataList;
};

}  // namespace studio
