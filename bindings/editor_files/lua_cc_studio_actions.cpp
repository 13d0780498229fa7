// Module "ccs": the UI actions of editor files, the UI-file and scene readers
// and the scene components.
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "studio/Components.h"
#include "studio/GUIReader.h"
#include "studio/SceneReader.h"
#include "studio/UIActions.h"
#include "ui/Widget.h"

#include "bindings/editor_files/lua_cc_editor_values.h"
#include "bindings/editor_files/lua_cc_studio_module.h"

namespace {

using namespace studio;

// The one-argument form of createNodeWithSceneFile. It is bound beside the engine member under the
// same Lua name, so a script can leave out the attach type. For example,
// reader:createNodeWithSceneFile("scene.json") runs the member with "scene.json" and EMPTY_NODE. A
// script that passes its own attach type goes to the member directly.
cc::Node* createNodeWithSceneFile1(SceneReader* r, const std::string& file) {
    // The node is returned just as the member gives it; nothing is checked or wrapped here.
    return r->createNodeWithSceneFile(file, SceneReader::AttachComponentType::EMPTY_NODE);
}

// The one-argument form of getBool: attr:getBool("visible") becomes getBool("visible", false).
// With two arguments the call goes to the member itself, which gets the script's own second value.
// The same pattern holds for the three helpers below, each paired in its binding with the full
// member.
bool getBool1(ComAttribute* c, const std::string& key) { return c->getBool(key, false); }
// The second value fixed by the short form is 0.f. For example, attr:getFloat("speed") runs
// getFloat("speed", 0.f).
float getFloat1(ComAttribute* c, const std::string& key) { return c->getFloat(key, 0.f); }
// The second value fixed by the short form is 0. For example, attr:getInt("hp") runs getInt("hp",
// 0), while attr:getInt("hp", 5) reaches the member with 5.
int getInt1(ComAttribute* c, const std::string& key) { return c->getInt(key, 0); }
// The second value fixed by the short form is the empty string. It is built as a std::string for
// the call, and the member's result is returned by value.
std::string getString1(ComAttribute* c, const std::string& key) { return c->getString(key, ""); }

}  // namespace

// ---------------------------------------------------------------- ccs.ActionManagerEx

BIND(ActionManagerEx, playActionByName, MemberOverloaded,
     F<sig<ActionObject*(const char*, const char*, cc::CallFunc*)>(&ActionManagerEx::playActionByName)>,
     F<sig<ActionObject*(const char*, const char*)>(&ActionManagerEx::playActionByName)>)
BIND(ActionManagerEx, getActionByName, Member, F<&ActionManagerEx::getActionByName>)
BIND(ActionManagerEx, releaseActions, Member, F<&ActionManagerEx::releaseActions>)
BIND(ActionManagerEx, destroyInstance, Static, F<&ActionManagerEx::destroyInstance>)
BIND(ActionManagerEx, getInstance, Static, F<&ActionManagerEx::getInstance>)

// ---------------------------------------------------------------- ccs.ActionObject

BIND_NEW(ActionObject, New<>)
BIND(ActionObject, setCurrentTime, Member, F<&ActionObject::setCurrentTime>)
BIND(ActionObject, pause, Member, F<&ActionObject::pause>)
BIND(ActionObject, setName, Member, F<&ActionObject::setName>)
BIND(ActionObject, setUnitTime, Member, F<&ActionObject::setUnitTime>)
BIND(ActionObject, getTotalTime, Member, F<&ActionObject::getTotalTime>)
BIND(ActionObject, getName, Member, F<&ActionObject::getName>)
BIND(ActionObject, stop, Member, F<&ActionObject::stop>)
BIND(ActionObject, play, MemberOverloaded, F<sig<void(cc::CallFunc*)>(&ActionObject::play)>,
     F<sig<void()>(&ActionObject::play)>)
BIND(ActionObject, getCurrentTime, Member, F<&ActionObject::getCurrentTime>)
BIND(ActionObject, removeActionNode, Member, F<&ActionObject::removeActionNode>)
BIND(ActionObject, getLoop, Member, F<&ActionObject::getLoop>)
BIND(ActionObject, addActionNode, Member, F<&ActionObject::addActionNode>)
BIND(ActionObject, getUnitTime, Member, F<&ActionObject::getUnitTime>)
BIND(ActionObject, isPlaying, Member, F<&ActionObject::isPlaying>)
BIND(ActionObject, updateToFrameByTime, Member, F<&ActionObject::updateToFrameByTime>)
BIND(ActionObject, setLoop, Member, F<&ActionObject::setLoop>)
BIND(ActionObject, simulationActionUpdate, Member, F<&ActionObject::simulationActionUpdate>)

// ---------------------------------------------------------------- ccs.ActionFrame and its kinds

BIND_NEW(ActionFrame, New<>)
BIND(ActionFrame, getAction, MemberOverloaded,
     F<sig<cc::ActionInterval*(float, ActionFrame*)>(&ActionFrame::getAction)>,
     F<sig<cc::ActionInterval*(float)>(&ActionFrame::getAction)>)
BIND(ActionFrame, getFrameType, Member, F<&ActionFrame::getFrameType>)
BIND(ActionFrame, setFrameTime, Member, F<&ActionFrame::setFrameTime>)
BIND(ActionFrame, setEasingType, Member, F<&ActionFrame::setEasingType>)
BIND(ActionFrame, getFrameTime, Member, F<&ActionFrame::getFrameTime>)
BIND(ActionFrame, getFrameIndex, Member, F<&ActionFrame::getFrameIndex>)
BIND(ActionFrame, setFrameType, Member, F<&ActionFrame::setFrameType>)
BIND(ActionFrame, setFrameIndex, Member, F<&ActionFrame::setFrameIndex>)
BIND(ActionFrame, setEasingParameter, Member, F<&ActionFrame::setEasingParameter>)
BIND(ActionFrame, getEasingType, Member, F<&ActionFrame::getEasingType>)

BIND_NEW(ActionFadeFrame, New<>)
BIND(ActionFadeFrame, getOpacity, Member, F<&ActionFadeFrame::getOpacity>)
BIND(ActionFadeFrame, getAction, Member, F<sig<cc::ActionInterval*(float)>(&ActionFadeFrame::getAction)>)
BIND(ActionFadeFrame, setOpacity, Member, F<&ActionFadeFrame::setOpacity>)

BIND_NEW(ActionMoveFrame, New<>)
BIND(ActionMoveFrame, setPosition, Member, F<&ActionMoveFrame::setPosition>)
BIND(ActionMoveFrame, getAction, Member, F<sig<cc::ActionInterval*(float)>(&ActionMoveFrame::getAction)>)
BIND(ActionMoveFrame, getPosition, Member, F<&ActionMoveFrame::getPosition>)

BIND_NEW(ActionRotationFrame, New<>)
BIND(ActionRotationFrame, setRotation, Member, F<&ActionRotationFrame::setRotation>)
BIND(ActionRotationFrame, getAction, MemberOverloaded,
     F<sig<cc::ActionInterval*(float, ActionFrame*)>(&ActionRotationFrame::getAction)>,
     F<sig<cc::ActionInterval*(float)>(&ActionRotationFrame::getAction)>)
BIND(ActionRotationFrame, getRotation, Member, F<&ActionRotationFrame::getRotation>)

BIND_NEW(ActionScaleFrame, New<>)
BIND(ActionScaleFrame, setScaleY, Member, F<&ActionScaleFrame::setScaleY>)
BIND(ActionScaleFrame, setScaleX, Member, F<&ActionScaleFrame::setScaleX>)
BIND(ActionScaleFrame, getScaleY, Member, F<&ActionScaleFrame::getScaleY>)
BIND(ActionScaleFrame, getScaleX, Member, F<&ActionScaleFrame::getScaleX>)
BIND(ActionScaleFrame, getAction, Member, F<sig<cc::ActionInterval*(float)>(&ActionScaleFrame::getAction)>)

BIND_NEW(ActionTintFrame, New<>)
BIND(ActionTintFrame, getColor, Member, F<&ActionTintFrame::getColor>)
BIND(ActionTintFrame, getAction, Member, F<sig<cc::ActionInterval*(float)>(&ActionTintFrame::getAction)>)
BIND(ActionTintFrame, setColor, Member, F<&ActionTintFrame::setColor>)

// ---------------------------------------------------------------- ccs.GUIReader

BIND(GUIReader, setFilePath, Member, F<&GUIReader::setFilePath>)
BIND(GUIReader, widgetFromJsonFile, Member, F<&GUIReader::widgetFromJsonFile>)
BIND(GUIReader, getFilePath, Member, F<&GUIReader::getFilePath>)
BIND(GUIReader, widgetFromBinaryFile, Member, F<&GUIReader::widgetFromBinaryFile>)
BIND(GUIReader, getVersionInteger, Member, F<&GUIReader::getVersionInteger>)
BIND(GUIReader, destroyInstance, Static, F<&GUIReader::destroyInstance>)
BIND(GUIReader, getInstance, Static, F<&GUIReader::getInstance>)

// ---------------------------------------------------------------- ccs.SceneReader

BIND(SceneReader, setTarget, Member, F<&SceneReader::setTarget>)
BIND(SceneReader, createNodeWithSceneFile, Member, F<&createNodeWithSceneFile1>,
     F<&SceneReader::createNodeWithSceneFile>)
BIND(SceneReader, getAttachComponentType, Member, F<&SceneReader::getAttachComponentType>)
BIND(SceneReader, getNodeByTag, Member, F<&SceneReader::getNodeByTag>)
BIND(SceneReader, destroyInstance, Static, F<&SceneReader::destroyInstance>)
BIND(SceneReader, sceneReaderVersion, Static, F<&SceneReader::sceneReaderVersion>)
BIND(SceneReader, getInstance, Static, F<&SceneReader::getInstance>)

// ---------------------------------------------------------------- ccs.ComAttribute

BIND(ComAttribute, getFloat, Member, F<&getFloat1>, F<&ComAttribute::getFloat>)
BIND(ComAttribute, getString, Member, F<&getString1>, F<&ComAttribute::getString>)
BIND(ComAttribute, setFloat, Member, F<&ComAttribute::setFloat>)
BIND(ComAttribute, setString, Member, F<&ComAttribute::setString>)
BIND(ComAttribute, getBool, Member, F<&getBool1>, F<&ComAttribute::getBool>)
BIND(ComAttribute, setInt, Member, F<&ComAttribute::setInt>)
BIND(ComAttribute, parse, Member, F<&ComAttribute::parse>)
BIND(ComAttribute, getInt, Member, F<&getInt1>, F<&ComAttribute::getInt>)
BIND(ComAttribute, setBool, Member, F<&ComAttribute::setBool>)
BIND(ComAttribute, create, Static, F<&ComAttribute::create>)
BIND(ComAttribute, createInstance, Static, F<&ComAttribute::createInstance>)

// ---------------------------------------------------------------- ccs.ComAudio

BIND(ComAudio, stopAllEffects, Member, F<&ComAudio::stopAllEffects>)
BIND(ComAudio, getEffectsVolume, Member, F<&ComAudio::getEffectsVolume>)
BIND(ComAudio, stopEffect, Member, F<&ComAudio::stopEffect>)
BIND(ComAudio, getBackgroundMusicVolume, Member, F<&ComAudio::getBackgroundMusicVolume>)
BIND(ComAudio, willPlayBackgroundMusic, Member, F<&ComAudio::willPlayBackgroundMusic>)
BIND(ComAudio, setBackgroundMusicVolume, Member, F<&ComAudio::setBackgroundMusicVolume>)
BIND(ComAudio, end, Member, F<&ComAudio::end>)
BIND(ComAudio, stopBackgroundMusic, MemberOverloaded, F<sig<void()>(&ComAudio::stopBackgroundMusic)>,
     F<sig<void(bool)>(&ComAudio::stopBackgroundMusic)>)
BIND(ComAudio, pauseBackgroundMusic, Member, F<&ComAudio::pauseBackgroundMusic>)
BIND(ComAudio, isBackgroundMusicPlaying, Member, F<&ComAudio::isBackgroundMusicPlaying>)
BIND(ComAudio, isLoop, Member, F<&ComAudio::isLoop>)
BIND(ComAudio, resumeAllEffects, Member, F<&ComAudio::resumeAllEffects>)
BIND(ComAudio, pauseAllEffects, Member, F<&ComAudio::pauseAllEffects>)
BIND(ComAudio, preloadBackgroundMusic, Member, F<&ComAudio::preloadBackgroundMusic>)
BIND(ComAudio, playBackgroundMusic, MemberOverloaded, F<sig<void(const char*)>(&ComAudio::playBackgroundMusic)>,
     F<sig<void(const char*, bool)>(&ComAudio::playBackgroundMusic)>, F<sig<void()>(&ComAudio::playBackgroundMusic)>)
BIND(ComAudio, playEffect, MemberOverloaded, F<sig<unsigned int(const char*)>(&ComAudio::playEffect)>,
     F<sig<unsigned int(const char*, bool)>(&ComAudio::playEffect)>, F<sig<unsigned int()>(&ComAudio::playEffect)>)
BIND(ComAudio, preloadEffect, Member, F<&ComAudio::preloadEffect>)
BIND(ComAudio, setLoop, Member, F<&ComAudio::setLoop>)
BIND(ComAudio, unloadEffect, Member, F<&ComAudio::unloadEffect>)
BIND(ComAudio, rewindBackgroundMusic, Member, F<&ComAudio::rewindBackgroundMusic>)
BIND(ComAudio, pauseEffect, Member, F<&ComAudio::pauseEffect>)
BIND(ComAudio, resumeBackgroundMusic, Member, F<&ComAudio::resumeBackgroundMusic>)
BIND(ComAudio, setFile, Member, F<&ComAudio::setFile>)
BIND(ComAudio, setEffectsVolume, Member, F<&ComAudio::setEffectsVolume>)
BIND(ComAudio, getFile, Member, F<&ComAudio::getFile>)
BIND(ComAudio, resumeEffect, Member, F<&ComAudio::resumeEffect>)
BIND(ComAudio, create, Static, F<&ComAudio::create>)
BIND(ComAudio, createInstance, Static, F<&ComAudio::createInstance>)

// ---------------------------------------------------------------- ccs.ComController

BIND_NEW(ComController, New<>)
BIND(ComController, create, Static, F<&ComController::create>)
BIND(ComController, createInstance, Static, F<&ComController::createInstance>)

// ---------------------------------------------------------------- ccs.ComRender

BIND(ComRender, setNode, Member, F<&ComRender::setNode>)
BIND(ComRender, getNode, Member, F<&ComRender::getNode>)
BIND(ComRender, create, StaticOverloaded, F<sig<ComRender*(cc::Node*, const char*)>(&ComRender::create)>,
     F<sig<ComRender*()>(&ComRender::create)>)
BIND(ComRender, createInstance, Static, F<&ComRender::createInstance>)
