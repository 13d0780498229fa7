// Module "ccs": editor timelines: the timeline action, its cache, timelines
// and their frames.
#include "2d/Node.h"
#include "studio/ActionTimeline.h"

#include "bindings/editor_files/lua_cc_studio_module.h"

namespace {
using namespace studio::timeline;
}  // namespace

// ---------------------------------------------------------------- ccs.ActionTimeline

BIND_NEW(ActionTimeline, New<>)
BIND(ActionTimeline, setFrameEventCallFunc, Member, F<&ActionTimeline::setFrameEventCallFunc>)
BIND(ActionTimeline, addTimeline, Member, F<&ActionTimeline::addTimeline>)
BIND(ActionTimeline, getCurrentFrame, Member, F<&ActionTimeline::getCurrentFrame>)
BIND(ActionTimeline, getStartFrame, Member, F<&ActionTimeline::getStartFrame>)
BIND(ActionTimeline, pause, Member, F<&ActionTimeline::pause>)
BIND(ActionTimeline, init, Member, F<&ActionTimeline::init>)
BIND(ActionTimeline, removeTimeline, Member, F<&ActionTimeline::removeTimeline>)
BIND(ActionTimeline, setLastFrameCallFunc, Member, F<&ActionTimeline::setLastFrameCallFunc>)
BIND(ActionTimeline, getTimelines, Member, F<&ActionTimeline::getTimelines>)
BIND(ActionTimeline, resume, Member, F<&ActionTimeline::resume>)
BIND(ActionTimeline, getTimeSpeed, Member, F<&ActionTimeline::getTimeSpeed>)
BIND(ActionTimeline, getDuration, Member, F<&ActionTimeline::getDuration>)
BIND(ActionTimeline, gotoFrameAndPause, Member, F<&ActionTimeline::gotoFrameAndPause>)
BIND(ActionTimeline, isPlaying, Member, F<&ActionTimeline::isPlaying>)
BIND(ActionTimeline, gotoFrameAndPlay, MemberOverloaded, F<sig<void(int, bool)>(&ActionTimeline::gotoFrameAndPlay)>,
     F<sig<void(int)>(&ActionTimeline::gotoFrameAndPlay)>,
     F<sig<void(int, int, bool)>(&ActionTimeline::gotoFrameAndPlay)>,
     F<sig<void(int, int, int, bool)>(&ActionTimeline::gotoFrameAndPlay)>)
BIND(ActionTimeline, clearFrameEventCallFunc, Member, F<&ActionTimeline::clearFrameEventCallFunc>)
BIND(ActionTimeline, getEndFrame, Member, F<&ActionTimeline::getEndFrame>)
BIND(ActionTimeline, setTimeSpeed, Member, F<&ActionTimeline::setTimeSpeed>)
BIND(ActionTimeline, clearLastFrameCallFunc, Member, F<&ActionTimeline::clearLastFrameCallFunc>)
BIND(ActionTimeline, setDuration, Member, F<&ActionTimeline::setDuration>)
BIND(ActionTimeline, setCurrentFrame, Member, F<&ActionTimeline::setCurrentFrame>)
BIND(ActionTimeline, create, Static, F<&ActionTimeline::create>)

// ---------------------------------------------------------------- ccs.ActionTimelineCache

BIND(ActionTimelineCache, createActionFromJson, Member, F<&ActionTimelineCache::createActionFromJson>)
BIND(ActionTimelineCache, createActionWithFlatBuffersFile, Member,
     F<&ActionTimelineCache::createActionWithFlatBuffersFile>)
BIND(ActionTimelineCache, loadAnimationActionWithFlatBuffersFile, Member,
     F<&ActionTimelineCache::loadAnimationActionWithFlatBuffersFile>)
BIND(ActionTimelineCache, purge, Member, F<&ActionTimelineCache::purge>)
BIND(ActionTimelineCache, init, Member, F<&ActionTimelineCache::init>)
BIND(ActionTimelineCache, loadAnimationActionWithFile, Member, F<&ActionTimelineCache::loadAnimationActionWithFile>)
BIND(ActionTimelineCache, loadAnimationActionWithContent, Member,
     F<&ActionTimelineCache::loadAnimationActionWithContent>)
BIND(ActionTimelineCache, removeAction, Member, F<&ActionTimelineCache::removeAction>)
BIND(ActionTimelineCache, createActionWithFlatBuffersForSimulator, Member,
     F<&ActionTimelineCache::createActionWithFlatBuffersForSimulator>)
BIND(ActionTimelineCache, destroyInstance, Static, F<&ActionTimelineCache::destroyInstance>)
BIND(ActionTimelineCache, createAction, Static, F<&ActionTimelineCache::createAction>)

// ---------------------------------------------------------------- ccs.ActionTimelineData

BIND(ActionTimelineData, setActionTag, Member, F<&ActionTimelineData::setActionTag>)
BIND(ActionTimelineData, getActionTag, Member, F<&ActionTimelineData::getActionTag>)
BIND(ActionTimelineData, create, Static, F<&ActionTimelineData::create>)

// ---------------------------------------------------------------- ccs.Timeline

BIND_NEW(Timeline, New<>)
BIND(Timeline, clone, Member, F<&Timeline::clone>)
BIND(Timeline, gotoFrame, Member, F<&Timeline::gotoFrame>)
BIND(Timeline, setNode, Member, F<&Timeline::setNode>)
BIND(Timeline, getActionTimeline, Member, F<&Timeline::getActionTimeline>)
BIND(Timeline, insertFrame, Member, F<&Timeline::insertFrame>)
BIND(Timeline, setActionTag, Member, F<&Timeline::setActionTag>)
BIND(Timeline, addFrame, Member, F<&Timeline::addFrame>)
BIND(Timeline, getFrames, Member, F<&Timeline::getFrames>)
BIND(Timeline, getActionTag, Member, F<&Timeline::getActionTag>)
BIND(Timeline, getNode, Member, F<&Timeline::getNode>)
BIND(Timeline, removeFrame, Member, F<&Timeline::removeFrame>)
BIND(Timeline, setActionTimeline, Member, F<&Timeline::setActionTimeline>)
BIND(Timeline, stepToFrame, Member, F<&Timeline::stepToFrame>)
BIND(Timeline, create, Static, F<&Timeline::create>)

// ---------------------------------------------------------------- ccs.Frame and its kinds

BIND(Frame, clone, Member, F<&Frame::clone>)
BIND(Frame, setNode, Member, F<&Frame::setNode>)
BIND(Frame, setTimeline, Member, F<&Frame::setTimeline>)
BIND(Frame, isEnterWhenPassed, Member, F<&Frame::isEnterWhenPassed>)
BIND(Frame, getFrameIndex, Member, F<&Frame::getFrameIndex>)
BIND(Frame, apply, Member, F<&Frame::apply>)
BIND(Frame, isTween, Member, F<&Frame::isTween>)
BIND(Frame, setFrameIndex, Member, F<&Frame::setFrameIndex>)
BIND(Frame, setTween, Member, F<&Frame::setTween>)
BIND(Frame, getTimeline, Member, F<&Frame::getTimeline>)
BIND(Frame, getNode, Member, F<&Frame::getNode>)

BIND_NEW(AnchorPointFrame, New<>)
BIND(AnchorPointFrame, setAnchorPoint, Member, F<&AnchorPointFrame::setAnchorPoint>)
BIND(AnchorPointFrame, getAnchorPoint, Member, F<&AnchorPointFrame::getAnchorPoint>)
BIND(AnchorPointFrame, create, Static, F<&AnchorPointFrame::create>)

BIND_NEW(ColorFrame, New<>)
BIND(ColorFrame, getAlpha, Member, F<&ColorFrame::getAlpha>)
BIND(ColorFrame, getColor, Member, F<&ColorFrame::getColor>)
BIND(ColorFrame, setAlpha, Member, F<&ColorFrame::setAlpha>)
BIND(ColorFrame, setColor, Member, F<&ColorFrame::setColor>)
BIND(ColorFrame, create, Static, F<&ColorFrame::create>)

BIND_NEW(EventFrame, New<>)
BIND(EventFrame, setEvent, Member, F<&EventFrame::setEvent>)
BIND(EventFrame, init, Member, F<&EventFrame::init>)
BIND(EventFrame, getEvent, Member, F<&EventFrame::getEvent>)
BIND(EventFrame, create, Static, F<&EventFrame::create>)

BIND_NEW(InnerActionFrame, New<>)
BIND(InnerActionFrame, getInnerActionType, Member, F<&InnerActionFrame::getInnerActionType>)
BIND(InnerActionFrame, setStartFrameIndex, Member, F<&InnerActionFrame::setStartFrameIndex>)
BIND(InnerActionFrame, setInnerActionType, Member, F<&InnerActionFrame::setInnerActionType>)
BIND(InnerActionFrame, getStartFrameIndex, Member, F<&InnerActionFrame::getStartFrameIndex>)
BIND(InnerActionFrame, create, Static, F<&InnerActionFrame::create>)

BIND_NEW(PositionFrame, New<>)
BIND(PositionFrame, getX, Member, F<&PositionFrame::getX>)
BIND(PositionFrame, getY, Member, F<&PositionFrame::getY>)
BIND(PositionFrame, setPosition, Member, F<&PositionFrame::setPosition>)
BIND(PositionFrame, setX, Member, F<&PositionFrame::setX>)
BIND(PositionFrame, setY, Member, F<&PositionFrame::setY>)
BIND(PositionFrame, getPosition, Member, F<&PositionFrame::getPosition>)
BIND(PositionFrame, create, Static, F<&PositionFrame::create>)

BIND_NEW(RotationFrame, New<>)
BIND(RotationFrame, setRotation, Member, F<&RotationFrame::setRotation>)
BIND(RotationFrame, getRotation, Member, F<&RotationFrame::getRotation>)
BIND(RotationFrame, create, Static, F<&RotationFrame::create>)

BIND_NEW(RotationSkewFrame, New<>)
BIND(RotationSkewFrame, create, Static, F<&RotationSkewFrame::create>)

BIND_NEW(ScaleFrame, New<>)
BIND(ScaleFrame, setScaleY, Member, F<&ScaleFrame::setScaleY>)
BIND(ScaleFrame, setScaleX, Member, F<&ScaleFrame::setScaleX>)
BIND(ScaleFrame, getScaleY, Member, F<&ScaleFrame::getScaleY>)
BIND(ScaleFrame, getScaleX, Member, F<&ScaleFrame::getScaleX>)
BIND(ScaleFrame, setScale, Member, F<&ScaleFrame::setScale>)
BIND(ScaleFrame, create, Static, F<&ScaleFrame::create>)

BIND_NEW(SkewFrame, New<>)
BIND(SkewFrame, getSkewY, Member, F<&SkewFrame::getSkewY>)
BIND(SkewFrame, setSkewX, Member, F<&SkewFrame::setSkewX>)
BIND(SkewFrame, setSkewY, Member, F<&SkewFrame::setSkewY>)
BIND(SkewFrame, getSkewX, Member, F<&SkewFrame::getSkewX>)
BIND(SkewFrame, create, Static, F<&SkewFrame::create>)

BIND_NEW(TextureFrame, New<>)
BIND(TextureFrame, getTextureName, Member, F<&TextureFrame::getTextureName>)
BIND(TextureFrame, setNode, Member, F<&TextureFrame::setNode>)
BIND(TextureFrame, setTextureName, Member, F<&TextureFrame::setTextureName>)
BIND(TextureFrame, create, Static, F<&TextureFrame::create>)

BIND_NEW(VisibleFrame, New<>)
BIND(VisibleFrame, isVisible, Member, F<&VisibleFrame::isVisible>)
BIND(VisibleFrame, setVisible, Member, F<&VisibleFrame::setVisible>)
BIND(VisibleFrame, create, Static, F<&VisibleFrame::create>)

BIND_NEW(ZOrderFrame, New<>)
BIND(ZOrderFrame, getZOrder, Member, F<&ZOrderFrame::getZOrder>)
BIND(ZOrderFrame, setZOrder, Member, F<&ZOrderFrame::setZOrder>)
BIND(ZOrderFrame, create, Static, F<&ZOrderFrame::create>)
