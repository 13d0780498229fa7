// The armature data records: creation, copying and indexed lookups that refuse
// out-of-range indexes.
#include "studio/ArmatureData.h"

namespace studio {

namespace {
// Allocates with new and hands the object to the autorelease pool before returning it. A caller
// that keeps the object past the current pool drain has to retain it.
template <class T>
T* make() {
    auto* object = new T();
    object->autorelease();
    return object;
}
}  // namespace

BaseData* BaseData::create() { return make<BaseData>(); }

// A null source leaves this record unchanged. Otherwise the pose, z order, tween rotation and
// colour fields are copied field by field.
void BaseData::copy(const BaseData* other) {
    if (!other) return;
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotate = other->tweenRotate;
    isUseColorInfo = other->isUseColorInfo;
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

void BaseData::setColor(const cc::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

// Each stored channel is converted to GLubyte to build the colour, in r, g, b, a order.
cc::Color4B BaseData::getColor() { return cc::Color4B(GLubyte(r), GLubyte(g), GLubyte(b), GLubyte(a)); }

FrameData* FrameData::create() { return make<FrameData>(); }

// The base fields are copied for any BaseData source. The frame-only fields are copied only when
// the source really is a FrameData, so copying from a plain BaseData leaves this frame's ID,
// duration, display index and strings as they were.
void FrameData::copy(const BaseData* other) {
    BaseData::copy(other);
    auto* frame = dynamic_cast<const FrameData*>(other);
    if (!frame) return;
    frameID = frame->frameID;
    duration = frame->duration;
    isTween = frame->isTween;
    displayIndex = frame->displayIndex;
    strEvent = frame->strEvent;
    strMovement = frame->strMovement;
    strSound = frame->strSound;
    strSoundEffect = frame->strSoundEffect;
}

DisplayData* DisplayData::create() { return make<DisplayData>(); }

// Strips the directory first and then the last extension. So "images/arm.png" gives "arm" and
// "a.b.png" gives "a.b", while "v1.0/arm" gives "arm", because a dot inside the directory is gone
// before the dot search. A name with neither a slash nor a dot comes back unchanged.
const std::string DisplayData::changeDisplayToTexture(const std::string& displayName) {
    std::string name = displayName;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

void DisplayData::copy(DisplayData* other) {
    if (other) displayName = other->displayName;
}

SpriteDisplayData* SpriteDisplayData::create() { return make<SpriteDisplayData>(); }

// skinData is copied only when the source is a SpriteDisplayData; otherwise only the display name
// is copied.
void SpriteDisplayData::copy(DisplayData* other) {
    DisplayData::copy(other);
    if (auto* sprite = dynamic_cast<SpriteDisplayData*>(other)) skinData.copy(&sprite->skinData);
}

ArmatureDisplayData* ArmatureDisplayData::create() { return make<ArmatureDisplayData>(); }
ParticleDisplayData* ParticleDisplayData::create() { return make<ParticleDisplayData>(); }

BoneData* BoneData::create() { return make<BoneData>(); }
bool BoneData::init() { return true; }
// A null display is skipped, so getDisplayData indexes count only the non-null displays that were
// added.
void BoneData::addDisplayData(DisplayData* displayData) {
    if (displayData) displayDataList.pushBack(displayData);
}
DisplayData* BoneData::getDisplayData(int index) { return displayDataList.at(index); }

ArmatureData* ArmatureData::create() { return make<ArmatureData>(); }
bool ArmatureData::init() { return true; }
// boneOrder gets a name only the first time it is seen, so it keeps first-add order. Re-adding a
// name replaces the dictionary entry but keeps its place: adding A, B, then a new A gives order
// [A, B] with A mapped to the new record.
void ArmatureData::addBoneData(BoneData* boneData) {
    if (!boneData) return;
    if (!boneDataDic.contains(boneData->name)) boneOrder.push_back(boneData->name);
    boneDataDic.insert(boneData->name, boneData);
}
// readArmature checks this for null to test whether a bone name is already known.
BoneData* ArmatureData::getBoneData(const std::string& boneName) { return boneDataDic.at(boneName); }

MovementBoneData* MovementBoneData::create() { return make<MovementBoneData>(); }
bool MovementBoneData::init() { return true; }
void MovementBoneData::addFrameData(FrameData* frameData) {
    if (frameData) frameList.pushBack(frameData);
}
FrameData* MovementBoneData::getFrameData(int index) { return frameList.at(index); }

MovementData* MovementData::create() { return make<MovementData>(); }
void MovementData::addMovementBoneData(MovementBoneData* movBoneData) {
    if (movBoneData) movBoneDataDic.insert(movBoneData->name, movBoneData);
}
MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) { return movBoneDataDic.at(boneName); }

AnimationData* AnimationData::create() { return make<AnimationData>(); }
// movementNames keeps first-add order and never repeats a name, while a repeated name replaces the
// stored movement.
void AnimationData::addMovement(MovementData* movData) {
    if (!movData) return;
    if (!movementDataDic.contains(movData->name)) movementNames.push_back(movData->name);
    movementDataDic.insert(movData->name, movData);
}
MovementData* AnimationData::getMovement(const std::string& movementName) { return movementDataDic.at(movementName); }
// Counts dictionary entries, so a movement added twice under one name counts once.
ssize_t AnimationData::getMovementCount() { return movementDataDic.size(); }

ContourData* ContourData::create() { return make<ContourData>(); }
bool ContourData::init() { return true; }
// Vertices are kept in the order they are added.
void ContourData::addVertex(cc::Vec2& vertex) { vertexList.push_back(vertex); }

TextureData* TextureData::create() { return make<TextureData>(); }
bool TextureData::init() { return true; }
void TextureData::addContourData(ContourData* contourData) {
    if (contourData) contourDataList.pushBack(contourData);
}
ContourData* TextureData::getContourData(int index) { return contourDataList.at(index); }

}  // namespace studio
