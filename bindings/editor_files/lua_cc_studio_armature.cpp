// Module "ccs": the armature node, its bones, the animation player, the data
// manager, the batch node, skins, tweens and display managers.
#include "studio/Armature.h"
#include "studio/ArmatureDataManager.h"

#include "bindings/editor_files/lua_cc_editor_values.h"
#include "bindings/editor_files/lua_cc_studio_module.h"

namespace {

using namespace studio;

// Shorter forms of engine calls with default arguments.
void play1(ArmatureAnimation* a, const std::string& name) { a->play(name, -1, -1); }
// Only the trailing argument is fixed at -1, and the caller's durationTo is kept. With play1 above
// and the engine's own play, this is one of three forms bound under ccs.ArmatureAnimation:play. A
// script call such as anim:play("walk", 10) therefore ends as a->play("walk", 10, -1), while
// anim:play("walk") goes through play1 and becomes a->play("walk", -1, -1).
void play2(ArmatureAnimation* a, const std::string& name, int durationTo) { a->play(name, durationTo, -1); }
// This is the index-based counterpart of play1: both trailing engine arguments become -1. A script
// call playWithIndex(2) reaches a->playWithIndex(2, -1, -1), and the index is passed on without
// any range check here.
void playWithIndex1(ArmatureAnimation* a, int index) { a->playWithIndex(index, -1, -1); }
// The script's durationTo is kept and only the last argument is filled with -1. For index 2 and
// durationTo 5 the engine sees playWithIndex(2, 5, -1). Passing all three values from the script
// selects the engine's own playWithIndex, listed as the third form.
void playWithIndex2(ArmatureAnimation* a, int index, int durationTo) { a->playWithIndex(index, durationTo, -1); }
// Unlike the play and playWithIndex wrappers, the last engine argument here is the boolean true
// rather than -1; only durationTo takes -1. The indexes vector reaches the engine call by const
// reference.
void playWithIndexes1(ArmatureAnimation* a, const std::vector<int>& indexes) { a->playWithIndexes(indexes, -1, true); }
// This is the second form of playWithIndexes: durationTo comes from the script, and the trailing
// flag stays fixed at true. Indexes {0, 1} with durationTo 8 therefore reach playWithIndexes({0,
// 1}, 8, true).
void playWithIndexes2(ArmatureAnimation* a, const std::vector<int>& indexes, int durationTo) {
    // A script that needs the trailing flag to be false must pass all three arguments, which
    // matches the engine's playWithIndexes, bound as the third form.
    a->playWithIndexes(indexes, durationTo, true);
}
// These are the same defaults as playWithIndexes1, applied to movement names instead of indexes. A
// script list {"run", "jump"} becomes playWithNames({"run", "jump"}, -1, true).
void playWithNames1(ArmatureAnimation* a, const std::vector<std::string>& names) { a->playWithNames(names, -1, true); }
// The caller supplies durationTo, and the true flag stays fixed, matching playWithIndexes2
// argument for argument.
void playWithNames2(ArmatureAnimation* a, const std::vector<std::string>& names, int durationTo) {
    // The engine's own playWithNames is bound as the third form for callers that want to give the
    // flag themselves.
    a->playWithNames(names, durationTo, true);
}

// Each of the four add*2 wrappers lets a script call a manager add method with two arguments. Each
// appends an empty string as the engine's third argument, and the full engine signature stays
// bound as the alternative form of the same Lua method.
void addAnimationData2(ArmatureDataManager* m, const std::string& id, AnimationData* data) {
    // The id and data pointer are handed on exactly as the binding converted them; no check on
    // either happens in this wrapper.
    m->addAnimationData(id, data, "");
}
// This is the two-argument form of addArmatureData: id and armature data come from the script, and
// "" fills the third parameter.
void addArmatureData2(ArmatureDataManager* m, const std::string& id, ArmatureData* data) {
    // Whatever the engine does with the data pointer, this wrapper keeps no reference to it and
    // returns nothing to the script.
    m->addArmatureData(id, data, "");
}
// This is the two-argument form of addTextureData, built like the animation and armature wrappers
// above, with "" as the third parameter.
void addTextureData2(ArmatureDataManager* m, const std::string& id, TextureData* data) {
    // A script that needs a non-empty third argument calls with three values, which reaches the
    // engine's addTextureData directly.
    m->addTextureData(id, data, "");
}
// Unlike the other three add wrappers, both script arguments here are strings: the plist path
// first, then the image path, with "" appended as the engine's third argument.
void addSpriteFrameFromFile2(ArmatureDataManager* m, const std::string& plist, const std::string& image) {
    // The argument order is kept exactly: plist, image, then the filled-in "". Swapping the two
    // script arguments would hand the engine the paths the wrong way round.
    m->addSpriteFrameFromFile(plist, image, "");
}

// The engine takes the point by reference.
bool containPointAt(DisplayManager* d, const cc::Vec2& point) {
    // The bound value arrives as a const reference, so copying it into a local gives the engine a
    // modifiable lvalue. Any write the engine makes through its reference lands in p and is
    // discarded, leaving the script's point unchanged.
    cc::Vec2 p = point;
    // The engine's boolean is returned as is. This wrapper is the second form of containPoint,
    // next to the engine's (float, float) overload, so a script may pass either a point or two
    // coordinates.
    return d->containPoint(p);
}

}  // namespace

// ---------------------------------------------------------------- ccs.Armature

BIND_NEW(Armature, New<>)
BIND(Armature, getBone, Member, F<&Armature::getBone>)
BIND(Armature, changeBoneParent, Member, F<&Armature::changeBoneParent>)
BIND(Armature, setAnimation, Member, F<&Armature::setAnimation>)
BIND(Armature, getBoneAtPoint, Member, F<&Armature::getBoneAtPoint>)
BIND(Armature, getArmatureTransformDirty, Member, F<&Armature::getArmatureTransformDirty>)
BIND(Armature, setVersion, Member, F<&Armature::setVersion>)
BIND(Armature, updateOffsetPoint, Member, F<&Armature::updateOffsetPoint>)
BIND(Armature, getParentBone, Member, F<&Armature::getParentBone>)
BIND(Armature, removeBone, Member, F<&Armature::removeBone>)
BIND(Armature, getBatchNode, Member, F<&Armature::getBatchNode>)
BIND(Armature, init, MemberOverloaded, F<sig<bool(const std::string&)>(&Armature::init)>,
     F<sig<bool()>(&Armature::init)>, F<sig<bool(const std::string&, Bone*)>(&Armature::init)>)
BIND(Armature, setParentBone, Member, F<&Armature::setParentBone>)
BIND(Armature, setBatchNode, Member, F<&Armature::setBatchNode>)
BIND(Armature, setArmatureData, Member, F<&Armature::setArmatureData>)
BIND(Armature, addBone, Member, F<&Armature::addBone>)
BIND(Armature, getArmatureData, Member, F<&Armature::getArmatureData>)
BIND(Armature, getVersion, Member, F<&Armature::getVersion>)
BIND(Armature, getAnimation, Member, F<&Armature::getAnimation>)
BIND(Armature, getOffsetPoints, Member, F<&Armature::getOffsetPoints>)
BIND(Armature, getBoneDic, Member, F<&Armature::getBoneDic>)
BIND(Armature, create, StaticOverloaded, F<sig<Armature*(const std::string&)>(&Armature::create)>,
     F<sig<Armature*()>(&Armature::create)>, F<sig<Armature*(const std::string&, Bone*)>(&Armature::create)>)

// ---------------------------------------------------------------- ccs.ArmatureAnimation

BIND_NEW(ArmatureAnimation, New<>)
BIND(ArmatureAnimation, getSpeedScale, Member, F<&ArmatureAnimation::getSpeedScale>)
BIND(ArmatureAnimation, pause, Member, F<&ArmatureAnimation::pause>)
BIND(ArmatureAnimation, setSpeedScale, Member, F<&ArmatureAnimation::setSpeedScale>)
BIND(ArmatureAnimation, init, Member, F<&ArmatureAnimation::init>)
BIND(ArmatureAnimation, playWithIndexes, Member, F<&playWithIndexes1>, F<&playWithIndexes2>,
     F<&ArmatureAnimation::playWithIndexes>)
BIND(ArmatureAnimation, play, Member, F<&play1>, F<&play2>, F<&ArmatureAnimation::play>)
BIND(ArmatureAnimation, gotoAndPause, Member, F<&ArmatureAnimation::gotoAndPause>)
BIND(ArmatureAnimation, resume, Member, F<&ArmatureAnimation::resume>)
BIND(ArmatureAnimation, stop, Member, F<&ArmatureAnimation::stop>)
BIND(ArmatureAnimation, update, Member, F<&ArmatureAnimation::update>)
BIND(ArmatureAnimation, getAnimationData, Member, F<&ArmatureAnimation::getAnimationData>)
BIND(ArmatureAnimation, playWithIndex, Member, F<&playWithIndex1>, F<&playWithIndex2>,
     F<&ArmatureAnimation::playWithIndex>)
BIND(ArmatureAnimation, getCurrentMovementID, Member, F<&ArmatureAnimation::getCurrentMovementID>)
BIND(ArmatureAnimation, setAnimationData, Member, F<&ArmatureAnimation::setAnimationData>)
BIND(ArmatureAnimation, gotoAndPlay, Member, F<&ArmatureAnimation::gotoAndPlay>)
BIND(ArmatureAnimation, playWithNames, Member, F<&playWithNames1>, F<&playWithNames2>,
     F<&ArmatureAnimation::playWithNames>)
BIND(ArmatureAnimation, getMovementCount, Member, F<&ArmatureAnimation::getMovementCount>)
BIND(ArmatureAnimation, create, Static, F<&ArmatureAnimation::create>)

// ---------------------------------------------------------------- ccs.ArmatureDataManager

BIND(ArmatureDataManager, getAnimationDatas, Member, F<&ArmatureDataManager::getAnimationDatas>)
BIND(ArmatureDataManager, removeAnimationData, Member, F<&ArmatureDataManager::removeAnimationData>)
BIND(ArmatureDataManager, addArmatureData, Member, F<&addArmatureData2>, F<&ArmatureDataManager::addArmatureData>)
BIND(
    ArmatureDataManager, addArmatureFileInfo, MemberOverloaded,
    F<sig<void(const std::string&, const std::string&, const std::string&)>(&ArmatureDataManager::addArmatureFileInfo)>,
    F<sig<void(const std::string&)>(&ArmatureDataManager::addArmatureFileInfo)>)
BIND(ArmatureDataManager, removeArmatureFileInfo, Member, F<&ArmatureDataManager::removeArmatureFileInfo>)
BIND(ArmatureDataManager, getTextureDatas, Member, F<&ArmatureDataManager::getTextureDatas>)
BIND(ArmatureDataManager, getTextureData, Member, F<&ArmatureDataManager::getTextureData>)
BIND(ArmatureDataManager, getArmatureData, Member, F<&ArmatureDataManager::getArmatureData>)
BIND(ArmatureDataManager, getAnimationData, Member, F<&ArmatureDataManager::getAnimationData>)
BIND(ArmatureDataManager, addAnimationData, Member, F<&addAnimationData2>, F<&ArmatureDataManager::addAnimationData>)
BIND(ArmatureDataManager, init, Member, F<&ArmatureDataManager::init>)
BIND(ArmatureDataManager, removeArmatureData, Member, F<&ArmatureDataManager::removeArmatureData>)
BIND(ArmatureDataManager, getArmatureDatas, Member, F<&ArmatureDataManager::getArmatureDatas>)
BIND(ArmatureDataManager, removeTextureData, Member, F<&ArmatureDataManager::removeTextureData>)
BIND(ArmatureDataManager, addTextureData, Member, F<&addTextureData2>, F<&ArmatureDataManager::addTextureData>)
BIND(ArmatureDataManager, isAutoLoadSpriteFile, Member, F<&ArmatureDataManager::isAutoLoadSpriteFile>)
BIND(ArmatureDataManager, addSpriteFrameFromFile, Member, F<&addSpriteFrameFromFile2>,
     F<&ArmatureDataManager::addSpriteFrameFromFile>)
BIND(ArmatureDataManager, destroyInstance, Static, F<&ArmatureDataManager::destroyInstance>)
BIND(ArmatureDataManager, getInstance, Static, F<&ArmatureDataManager::getInstance>)

// ---------------------------------------------------------------- ccs.Bone

BIND_NEW(Bone, New<>)
BIND(Bone, isTransformDirty, Member, F<&Bone::isTransformDirty>)
BIND(Bone, isIgnoreMovementBoneData, Member, F<&Bone::isIgnoreMovementBoneData>)
BIND(Bone, updateZOrder, Member, F<&Bone::updateZOrder>)
BIND(Bone, getDisplayRenderNode, Member, F<&Bone::getDisplayRenderNode>)
BIND(Bone, isBlendDirty, Member, F<&Bone::isBlendDirty>)
BIND(Bone, addChildBone, Member, F<&Bone::addChildBone>)
BIND(Bone, getWorldInfo, Member, F<&Bone::getWorldInfo>)
BIND(Bone, getTween, Member, F<&Bone::getTween>)
BIND(Bone, getParentBone, Member, F<&Bone::getParentBone>)
BIND(Bone, updateColor, Member, F<&Bone::updateColor>)
BIND(Bone, setTransformDirty, Member, F<&Bone::setTransformDirty>)
BIND(Bone, getDisplayRenderNodeType, Member, F<&Bone::getDisplayRenderNodeType>)
BIND(Bone, removeDisplay, Member, F<&Bone::removeDisplay>)
BIND(Bone, setBoneData, Member, F<&Bone::setBoneData>)
BIND(Bone, init, MemberOverloaded, F<sig<bool(const std::string&)>(&Bone::init)>, F<sig<bool()>(&Bone::init)>)
BIND(Bone, setParentBone, Member, F<&Bone::setParentBone>)
BIND(Bone, addDisplay, MemberOverloaded, F<sig<void(cc::Node*, int)>(&Bone::addDisplay)>,
     F<sig<void(DisplayData*, int)>(&Bone::addDisplay)>)
BIND(Bone, removeFromParent, Member, F<&Bone::removeFromParent>)
BIND(Bone, getColliderDetector, Member, F<&Bone::getColliderDetector>)
BIND(Bone, getChildArmature, Member, F<&Bone::getChildArmature>)
BIND(Bone, getTweenData, Member, F<&Bone::getTweenData>)
BIND(Bone, changeDisplayWithIndex, Member, F<&Bone::changeDisplayWithIndex>)
BIND(Bone, changeDisplayWithName, Member, F<&Bone::changeDisplayWithName>)
BIND(Bone, setArmature, Member, F<&Bone::setArmature>)
BIND(Bone, setBlendDirty, Member, F<&Bone::setBlendDirty>)
BIND(Bone, removeChildBone, Member, F<&Bone::removeChildBone>)
BIND(Bone, setChildArmature, Member, F<&Bone::setChildArmature>)
BIND(Bone, getNodeToArmatureTransform, Member, F<&Bone::getNodeToArmatureTransform>)
BIND(Bone, getDisplayManager, Member, F<&Bone::getDisplayManager>)
BIND(Bone, getArmature, Member, F<&Bone::getArmature>)
BIND(Bone, getBoneData, Member, F<&Bone::getBoneData>)
BIND(Bone, create, StaticOverloaded, F<sig<Bone*(const std::string&)>(&Bone::create)>, F<sig<Bone*()>(&Bone::create)>)

// ---------------------------------------------------------------- ccs.BatchNode

BIND(BatchNode, init, Member, F<&BatchNode::init>)
BIND(BatchNode, create, Static, F<&BatchNode::create>)

// ---------------------------------------------------------------- ccs.Skin

BIND_NEW(Skin, New<>)
BIND(Skin, getBone, Member, F<&Skin::getBone>)
BIND(Skin, getNodeToWorldTransformAR, Member, F<&Skin::getNodeToWorldTransformAR>)
BIND(Skin, initWithFile, Member, F<&Skin::initWithFile>)
BIND(Skin, getDisplayName, Member, F<&Skin::getDisplayName>)
BIND(Skin, updateArmatureTransform, Member, F<&Skin::updateArmatureTransform>)
BIND(Skin, initWithSpriteFrameName, Member, F<&Skin::initWithSpriteFrameName>)
BIND(Skin, setBone, Member, F<&Skin::setBone>)
BIND(Skin, create, StaticOverloaded, F<sig<Skin*(const std::string&)>(&Skin::create)>, F<sig<Skin*()>(&Skin::create)>)
BIND(Skin, createWithSpriteFrameName, Static, F<&Skin::createWithSpriteFrameName>)

// ---------------------------------------------------------------- ccs.Tween

BIND_NEW(Tween, New<>)
BIND(Tween, getAnimation, Member, F<&Tween::getAnimation>)
BIND(Tween, gotoAndPause, Member, F<&Tween::gotoAndPause>)
BIND(Tween, play, Member, F<&Tween::play>)
BIND(Tween, gotoAndPlay, Member, F<&Tween::gotoAndPlay>)
BIND(Tween, init, Member, F<&Tween::init>)
BIND(Tween, setAnimation, Member, F<&Tween::setAnimation>)
BIND(Tween, create, Static, F<&Tween::create>)

// ---------------------------------------------------------------- ccs.DisplayManager

BIND_NEW(DisplayManager, New<>)
BIND(DisplayManager, getDisplayRenderNode, Member, F<&DisplayManager::getDisplayRenderNode>)
BIND(DisplayManager, getAnchorPointInPoints, Member, F<&DisplayManager::getAnchorPointInPoints>)
BIND(DisplayManager, getDisplayRenderNodeType, Member, F<&DisplayManager::getDisplayRenderNodeType>)
BIND(DisplayManager, removeDisplay, Member, F<&DisplayManager::removeDisplay>)
BIND(DisplayManager, setForceChangeDisplay, Member, F<&DisplayManager::setForceChangeDisplay>)
BIND(DisplayManager, init, Member, F<&DisplayManager::init>)
BIND(DisplayManager, getContentSize, Member, F<&DisplayManager::getContentSize>)
BIND(DisplayManager, getBoundingBox, Member, F<&DisplayManager::getBoundingBox>)
BIND(DisplayManager, addDisplay, MemberOverloaded, F<sig<void(cc::Node*, int)>(&DisplayManager::addDisplay)>,
     F<sig<void(DisplayData*, int)>(&DisplayManager::addDisplay)>)
BIND(DisplayManager, containPoint, MemberOverloaded, F<sig<bool(float, float)>(&DisplayManager::containPoint)>,
     F<&containPointAt>)
BIND(DisplayManager, changeDisplayWithIndex, Member, F<&DisplayManager::changeDisplayWithIndex>)
BIND(DisplayManager, changeDisplayWithName, Member, F<&DisplayManager::changeDisplayWithName>)
BIND(DisplayManager, isForceChangeDisplay, Member, F<&DisplayManager::isForceChangeDisplay>)
BIND(DisplayManager, getCurrentDisplayIndex, Member, F<&DisplayManager::getCurrentDisplayIndex>)
BIND(DisplayManager, getAnchorPoint, Member, F<&DisplayManager::getAnchorPoint>)
BIND(DisplayManager, getDecorativeDisplayList, Member, F<&DisplayManager::getDecorativeDisplayList>)
BIND(DisplayManager, isVisible, Member, F<&DisplayManager::isVisible>)
BIND(DisplayManager, setVisible, Member, F<&DisplayManager::setVisible>)
BIND(DisplayManager, create, Static, F<&DisplayManager::create>)
