// Module "cc": the bindings of the frame animations, their frames, the
// animation cache and the Animate action.
#include "2d/Animation.h"
#include "2d/Sprite.h"
#include "actions/ActionIntervals.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "renderer/Texture2D.h"
#include "script_runtime/binding/Binding.h"

// Declares lua_cc_<Name>_<symbol>, named "<Lua class>:<message>" in its
// messages, and the maker of its class-table line under the Lua name given.
#define ANIM_BINDING_NAMED(Cls, Name, symbol, message, K, ...)                \
    LUA_BINDING(lua_cc_##Name##_##symbol, Cls, message, K, __VA_ARGS__)       \
    static ::binding::Method line_##Name##_##symbol(const char* luaName) {    \
        return LUA_METHOD(luaName, lua_cc_##Name##_##symbol, Cls, K, __VA_ARGS__); \
    }
// With the message equal to the symbol suffix, each binding's messages name the engine method it
// wraps. For example, ANIM_BINDING(Animation, Animation, getLoops, Member, ...) defines
// lua_cc_Animation_getLoops, whose messages read "Animation:getLoops", and the line maker
// line_Animation_getLoops. ANIM_BINDING_NAMED is used directly only where the symbol suffix and
// the message differ, as for the AnimationCache constructor, whose symbol is constructor and whose
// message is AnimationCache.
#define ANIM_BINDING(Cls, Name, method, K, ...) ANIM_BINDING_NAMED(Cls, Name, method, method, K, __VA_ARGS__)
// The Lua name is the stringized method, so ANIM_LINE(Animation, clone) calls
// line_Animation_clone("clone"). An entry whose Lua name must differ from its symbol calls its
// line maker with its own string instead, as the AnimationCache registration does for "new" and
// "addAnimations". Naming a method here with no matching ANIM_BINDING above fails to compile,
// because that line maker is never defined.
#define ANIM_LINE(Name, method) line_##Name##_##method(#method)

using binding::F;
using binding::sig;
using cc::Animation;
using cc::AnimationCache;
using cc::AnimationFrame;
using cc::Animate;
using cc::SpriteFrame;

// ---------------------------------------------------------------- cc.Animation

namespace {
// Gives create its two-argument form. The frames and delay come from Lua, and the loop count is
// fixed at 1 in the call to the engine's three-argument create.
Animation* createOneLoop(const cc::Vector<AnimationFrame*>& frames, float delayPerUnit) {
    return Animation::create(frames, delayPerUnit, 1);
}
// Fills in both trailing arguments of the engine call, a delay of 0 and a loop count of 1. A Lua
// call with only the frame list therefore still reaches the three-argument createWithSpriteFrames.
Animation* fromSpriteFrames1(const cc::Vector<SpriteFrame*>& frames) {
    return Animation::createWithSpriteFrames(frames, 0.f, 1);
}
// Passes the Lua delay through and fixes the loop count at 1. The third form of the
// createWithSpriteFrames binding is the engine method itself, which takes the loop count from Lua
// as well.
Animation* fromSpriteFrames2(const cc::Vector<SpriteFrame*>& frames, float delay) {
    return Animation::createWithSpriteFrames(frames, delay, 1);
}
}  // namespace

// Each line here defines one binding function and its line maker; Member entries wrap instance
// methods named by plain F<&...>. In the create binding below, sig<...> is needed on the engine
// forms because Animation::create is overloaded, and taking its address needs the exact signature.
// The three create forms are frames and delay (through createOneLoop), frames with delay and
// loops, and no arguments.
ANIM_BINDING(Animation, Animation, getLoops, Member, F<&Animation::getLoops>)
ANIM_BINDING(Animation, Animation, addSpriteFrame, Member, F<&Animation::addSpriteFrame>)
ANIM_BINDING(Animation, Animation, setRestoreOriginalFrame, Member, F<&Animation::setRestoreOriginalFrame>)
ANIM_BINDING(Animation, Animation, clone, Member, F<&Animation::clone>)
ANIM_BINDING(Animation, Animation, getDuration, Member, F<&Animation::getDuration>)
ANIM_BINDING(Animation, Animation, setFrames, Member, F<&Animation::setFrames>)
ANIM_BINDING(Animation, Animation, getFrames, Member, F<&Animation::getFrames>)
ANIM_BINDING(Animation, Animation, setLoops, Member, F<&Animation::setLoops>)
ANIM_BINDING(Animation, Animation, setDelayPerUnit, Member, F<&Animation::setDelayPerUnit>)
ANIM_BINDING(Animation, Animation, addSpriteFrameWithFile, Member, F<&Animation::addSpriteFrameWithFile>)
ANIM_BINDING(Animation, Animation, getTotalDelayUnits, Member, F<&Animation::getTotalDelayUnits>)
ANIM_BINDING(Animation, Animation, getDelayPerUnit, Member, F<&Animation::getDelayPerUnit>)
ANIM_BINDING(Animation, Animation, getRestoreOriginalFrame, Member, F<&Animation::getRestoreOriginalFrame>)
ANIM_BINDING(Animation, Animation, addSpriteFrameWithTexture, Member, F<&Animation::addSpriteFrameWithTexture>)
ANIM_BINDING(Animation, Animation, create, StaticOverloaded, F<&createOneLoop>,
             F<sig<Animation*(const cc::Vector<AnimationFrame*>&, float, unsigned int)>(&Animation::create)>,
             F<sig<Animation*()>(&Animation::create)>)
// Also called directly by the deprecated global API, with its own call frame.
ANIM_BINDING(Animation, Animation, createWithSpriteFrames, Static, F<&fromSpriteFrames1>, F<&fromSpriteFrames2>,
             F<&Animation::createWithSpriteFrames>)

int lua_cc_Animation_register(lua_State* L) {
    // Builds the class table named "Animation", with "cc.Ref" given as its base name. Only the
    // sixteen entries listed here get Lua names, each the same as the engine method it binds, and
    // every binding declared above appears exactly once. Adding a method means adding both its
    // ANIM_BINDING line above and its ANIM_LINE here.
    return binding::register_class<Animation>(
        L, "Animation", "cc.Ref",
        {ANIM_LINE(Animation, getLoops), ANIM_LINE(Animation, addSpriteFrame),
         ANIM_LINE(Animation, setRestoreOriginalFrame), ANIM_LINE(Animation, clone),
         ANIM_LINE(Animation, getDuration), ANIM_LINE(Animation, setFrames), ANIM_LINE(Animation, getFrames),
         ANIM_LINE(Animation, setLoops), ANIM_LINE(Animation, setDelayPerUnit),
         ANIM_LINE(Animation, addSpriteFrameWithFile), ANIM_LINE(Animation, getTotalDelayUnits),
         ANIM_LINE(Animation, getDelayPerUnit), ANIM_LINE(Animation, getRestoreOriginalFrame),
         ANIM_LINE(Animation, addSpriteFrameWithTexture), ANIM_LINE(Animation, create),
         ANIM_LINE(Animation, createWithSpriteFrames)});
}

// ---------------------------------------------------------------- cc.AnimationFrame

ANIM_BINDING(AnimationFrame, AnimationFrame, setSpriteFrame, Member, F<&AnimationFrame::setSpriteFrame>)
ANIM_BINDING(AnimationFrame, AnimationFrame, getUserInfo, Member, F<&AnimationFrame::getUserInfo>)
ANIM_BINDING(AnimationFrame, AnimationFrame, setDelayUnits, Member, F<&AnimationFrame::setDelayUnits>)
ANIM_BINDING(AnimationFrame, AnimationFrame, clone, Member, F<&AnimationFrame::clone>)
ANIM_BINDING(AnimationFrame, AnimationFrame, getSpriteFrame, Member, F<&AnimationFrame::getSpriteFrame>)
ANIM_BINDING(AnimationFrame, AnimationFrame, getDelayUnits, Member, F<&AnimationFrame::getDelayUnits>)
ANIM_BINDING(AnimationFrame, AnimationFrame, setUserInfo, Member, F<&AnimationFrame::setUserInfo>)
ANIM_BINDING(AnimationFrame, AnimationFrame, create, Static,
             F<sig<AnimationFrame*(SpriteFrame*, float, const cc::ValueMap&)>(&AnimationFrame::create)>)

int lua_cc_AnimationFrame_register(lua_State* L) {
    // Eight entries, each named after the engine method it binds. No constructor binding is
    // declared for AnimationFrame, so this table gets no "new" entry. The creator listed is
    // create, whose single form takes a sprite frame, a float and a ValueMap, selected by sig.
    return binding::register_class<AnimationFrame>(
        L, "AnimationFrame", "cc.Ref",
        {ANIM_LINE(AnimationFrame, setSpriteFrame), ANIM_LINE(AnimationFrame, getUserInfo),
         ANIM_LINE(AnimationFrame, setDelayUnits), ANIM_LINE(AnimationFrame, clone),
         ANIM_LINE(AnimationFrame, getSpriteFrame), ANIM_LINE(AnimationFrame, getDelayUnits),
         ANIM_LINE(AnimationFrame, setUserInfo), ANIM_LINE(AnimationFrame, create)});
}

// ---------------------------------------------------------------- cc.AnimationCache

ANIM_BINDING(AnimationCache, AnimationCache, getAnimation, Member, F<&AnimationCache::getAnimation>)
ANIM_BINDING(AnimationCache, AnimationCache, addAnimation, Member, F<&AnimationCache::addAnimation>)
ANIM_BINDING(AnimationCache, AnimationCache, init, Member, F<&AnimationCache::init>)
ANIM_BINDING(AnimationCache, AnimationCache, addAnimationsWithDictionary, Member,
             F<&AnimationCache::addAnimationsWithDictionary>)
ANIM_BINDING(AnimationCache, AnimationCache, removeAnimation, Member, F<&AnimationCache::removeAnimation>)
// Entered as "addAnimations"; it binds, and its messages name, addAnimationsWithFile.
ANIM_BINDING(AnimationCache, AnimationCache, addAnimationsWithFile, Member, F<&AnimationCache::addAnimationsWithFile>)
ANIM_BINDING(AnimationCache, AnimationCache, destroyInstance, Static, F<&AnimationCache::destroyInstance>)
ANIM_BINDING(AnimationCache, AnimationCache, getInstance, Static, F<&AnimationCache::getInstance>)
ANIM_BINDING_NAMED(AnimationCache, AnimationCache, constructor, AnimationCache, Constructor,
                   binding::Ctor<AnimationCache>)

int lua_cc_AnimationCache_register(lua_State* L) {
    // The constructor binding and addAnimationsWithFile are the two entries whose Lua names differ
    // from their symbols. The first appears as "new", with "AnimationCache" as its message name.
    // The second appears as "addAnimations", so no entry named addAnimationsWithFile is made here.
    // getInstance and destroyInstance are bound with the Static kind; the other six entries use
    // Member or Constructor.
    return binding::register_class<AnimationCache>(
        L, "AnimationCache", "cc.Ref",
        {line_AnimationCache_constructor("new"), ANIM_LINE(AnimationCache, getAnimation),
         ANIM_LINE(AnimationCache, addAnimation), ANIM_LINE(AnimationCache, init),
         line_AnimationCache_addAnimationsWithFile("addAnimations"),
         ANIM_LINE(AnimationCache, addAnimationsWithDictionary), ANIM_LINE(AnimationCache, removeAnimation),
         ANIM_LINE(AnimationCache, destroyInstance), ANIM_LINE(AnimationCache, getInstance)});
}

// ---------------------------------------------------------------- cc.Animate

ANIM_BINDING(Animate, Animate, getAnimation, Member, F<&Animate::getAnimation>)
ANIM_BINDING(Animate, Animate, setAnimation, Member, F<&Animate::setAnimation>)
ANIM_BINDING(Animate, Animate, create, Static, F<&Animate::create>)

int lua_cc_Animate_register(lua_State* L) {
    // Animate names "cc.ActionInterval" as its base rather than "cc.Ref" and lists three entries:
    // the animation getter and setter, and a single-form create that wraps Animate::create without
    // sig.
    return binding::register_class<Animate>(
        L, "Animate", "cc.ActionInterval",
        {ANIM_LINE(Animate, getAnimation), ANIM_LINE(Animate, setAnimation), ANIM_LINE(Animate, create)});
}
