// Module "cc": the bindings of the frame animations, their frames, the
// animation cache and the Animate action.
#include "2d/Animation.h"
#include "2d/Sprite.h"
#include "actions/ActionIntervals.h"
#include "renderer/Texture2D.h"

#include "bindings/cc/lua_cc_module.h"

using cc::Animate;
using cc::Animation;
using cc::AnimationCache;
using cc::AnimationFrame;
using cc::SpriteFrame;

// ---------------------------------------------------------------- cc.Animation

namespace {
// In the two-argument form of create, the loop count is fixed at 1, so create(frames, 0.1) builds
// the same animation as create(frames, 0.1, 1). It is listed first, ahead of the engine's
// three-argument create and its empty one.
Animation* createOneLoop(const cc::Vector<AnimationFrame*>& frames, float delayPerUnit) {
    // Fixing loops at 1 here lets a script leave out the third argument, which the engine's
    // create, in the signature listed below, requires.
    return Animation::create(frames, delayPerUnit, 1);
}
// With only frames, the delay per unit is 0 and loops is 1, so fromSpriteFrames1(frames) calls
// createWithSpriteFrames(frames, 0, 1).
Animation* fromSpriteFrames1(const cc::Vector<SpriteFrame*>& frames) {
    return Animation::createWithSpriteFrames(frames, 0.f, 1);
}
// With a delay but no loop count, fromSpriteFrames2(frames, 0.2) calls
// createWithSpriteFrames(frames, 0.2, 1). The engine's own three-argument function, listed last in
// the binding, takes the loop count from Lua.
Animation* fromSpriteFrames2(const cc::Vector<SpriteFrame*>& frames, float delay) {
    // Loops stays 1 in all three short forms, so only the full forms can set another count at
    // creation. Otherwise the bound setLoops changes it afterwards.
    return Animation::createWithSpriteFrames(frames, delay, 1);
}
}  // namespace

// Also called directly by the deprecated global API, with its own call frame.

BIND(Animation, getLoops, Member, F<&Animation::getLoops>)
BIND(Animation, addSpriteFrame, Member, F<&Animation::addSpriteFrame>)
BIND(Animation, setRestoreOriginalFrame, Member, F<&Animation::setRestoreOriginalFrame>)
BIND(Animation, clone, Member, F<&Animation::clone>)
BIND(Animation, getDuration, Member, F<&Animation::getDuration>)
BIND(Animation, setFrames, Member, F<&Animation::setFrames>)
BIND(Animation, getFrames, Member, F<&Animation::getFrames>)
BIND(Animation, setLoops, Member, F<&Animation::setLoops>)
BIND(Animation, setDelayPerUnit, Member, F<&Animation::setDelayPerUnit>)
BIND(Animation, addSpriteFrameWithFile, Member, F<&Animation::addSpriteFrameWithFile>)
BIND(Animation, getTotalDelayUnits, Member, F<&Animation::getTotalDelayUnits>)
BIND(Animation, getDelayPerUnit, Member, F<&Animation::getDelayPerUnit>)
BIND(Animation, getRestoreOriginalFrame, Member, F<&Animation::getRestoreOriginalFrame>)
BIND(Animation, addSpriteFrameWithTexture, Member, F<&Animation::addSpriteFrameWithTexture>)
BIND(Animation, create, StaticOverloaded, F<&createOneLoop>,
     F<sig<Animation*(const cc::Vector<AnimationFrame*>&, float, unsigned int)>(&Animation::create)>,
     F<sig<Animation*()>(&Animation::create)>)
BIND(Animation, createWithSpriteFrames, Static, F<&fromSpriteFrames1>, F<&fromSpriteFrames2>,
     F<&Animation::createWithSpriteFrames>)

// ---------------------------------------------------------------- cc.AnimationFrame

BIND(AnimationFrame, setSpriteFrame, Member, F<&AnimationFrame::setSpriteFrame>)
BIND(AnimationFrame, getUserInfo, Member, F<&AnimationFrame::getUserInfo>)
BIND(AnimationFrame, setDelayUnits, Member, F<&AnimationFrame::setDelayUnits>)
BIND(AnimationFrame, clone, Member, F<&AnimationFrame::clone>)
BIND(AnimationFrame, getSpriteFrame, Member, F<&AnimationFrame::getSpriteFrame>)
BIND(AnimationFrame, getDelayUnits, Member, F<&AnimationFrame::getDelayUnits>)
BIND(AnimationFrame, setUserInfo, Member, F<&AnimationFrame::setUserInfo>)
BIND(AnimationFrame, create, Static,
     F<sig<AnimationFrame*(SpriteFrame*, float, const cc::ValueMap&)>(&AnimationFrame::create)>)

// ---------------------------------------------------------------- cc.AnimationCache

// Entered as "addAnimations"; it binds, and its messages name, addAnimationsWithFile.

BIND_NEW(AnimationCache, New<>)
BIND(AnimationCache, getAnimation, Member, F<&AnimationCache::getAnimation>)
BIND(AnimationCache, addAnimation, Member, F<&AnimationCache::addAnimation>)
BIND(AnimationCache, init, Member, F<&AnimationCache::init>)
BIND_AS(AnimationCache, addAnimationsWithFile, "addAnimations", Member, F<&AnimationCache::addAnimationsWithFile>)
BIND(AnimationCache, addAnimationsWithDictionary, Member, F<&AnimationCache::addAnimationsWithDictionary>)
BIND(AnimationCache, removeAnimation, Member, F<&AnimationCache::removeAnimation>)
BIND(AnimationCache, destroyInstance, Static, F<&AnimationCache::destroyInstance>)
BIND(AnimationCache, getInstance, Static, F<&AnimationCache::getInstance>)

// ---------------------------------------------------------------- cc.Animate

BIND(Animate, getAnimation, Member, F<&Animate::getAnimation>)
BIND(Animate, setAnimation, Member, F<&Animate::setAnimation>)
BIND(Animate, create, Static, F<&Animate::create>)
