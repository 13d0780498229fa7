// Frame animations as scripts see them: creators with their defaults and
// messages, the cache with its property-list formats, and Animate showing the
// frames of an animation on a sprite over time.
#include "2d/Animation.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "actions/ActionIntervals.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "renderer/Texture2D.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/conversions/ObjectConversions.h"

#include "tests/support/launched.h"

// Declared here so the foreign-frame test can push the binding as a bare C function and call it
// without going through the cc.Animation table.
int lua_cc_Animation_createWithSpriteFrames(lua_State* L);

namespace {

// Three frames cut from one texture are retained by the fixture for the whole test. They are
// exposed to Lua both as the globals f1, f2 and f3 and as the array global three, in that order.
struct AnimationBindings : test_support::Launched {
    // Slot i is the same engine object as the Lua global f(i+1) and as three[i+1]. Each slot is
    // retained in SetUp and released in TearDown.
    cc::SpriteFrame* frames[3] = {};
    // The texture is autoreleased and is shared by the three frames and by the extra frame that
    // the Animate test cuts from it.
    cc::Texture2D* texture = nullptr;

    void SetUp() override {
        Launched::SetUp();
        const char* names[] = {"f1", "f2", "f3"};
        // Frames of one texture told apart by their rectangles.
        texture = new cc::Texture2D();
        texture->autorelease();
        // This table stays on the stack under each iteration's push. That is why lua_rawseti at -2
        // stores into it: the global just fetched sits on top and is popped by the store.
        lua_newtable(L);
        for (int i = 0; i < 3; ++i) {
            // The rectangles start at x = 0, 10 and 20, so the frames stay distinct even though
            // they share a texture.
            frames[i] = cc::SpriteFrame::createWithTexture(texture, cc::Rect(10.f * float(i), 0, 10, 10));
            frames[i]->retain();  // Lua does not own engine objects; the frames outlive frames of the loop
            give(names[i], frames[i], "cc.SpriteFrame");
            lua_getglobal(L, names[i]);
            lua_rawseti(L, -2, i + 1);
        }
        // Popping the finished table into the global three leaves the stack as SetUp found it.
        lua_setglobal(L, "three");
    }
    void TearDown() override {
        // Balances the retain in SetUp, one release per frame.
        for (cc::SpriteFrame* f : frames) f->release();
        Launched::TearDown();
    }
};

// An omitted delay reads back as 0 and omitted loops as 1. A create() with no arguments yields an
// empty animation.
TEST_F(AnimationBindings, CreatorsFillTheirDefaults) {
    // Each case holds a chunk that returns one animation, plus the delay per unit, loop count and
    // frame count it must report.
    struct Case {
        const char* code;
        float delay;
        unsigned loops;
        int frames;
    } cases[] = {
        {"return cc.Animation:createWithSpriteFrames(three)", 0.f, 1, 3},
        {"return cc.Animation:createWithSpriteFrames(three, 0.1)", 0.1f, 1, 3},
        {"return cc.Animation:createWithSpriteFrames(three, 0.1, 3)", 0.1f, 3, 3},
        {"return cc.Animation:create()", 0.f, 1, 0},
        {"local f = {cc.AnimationFrame:create(f1, 2, {}), cc.AnimationFrame:create(f2, 1, {})}\n"
         "return cc.Animation:create(f, 0.25)",
         0.25f, 1, 2},
        {"return cc.Animation:create({cc.AnimationFrame:create(f1, 2, {})}, 0.5, 4)", 0.5f, 4, 1},
    };
    // lua_settop(L, 0) at the end of each case clears the result, so index -1 always names the
    // current chunk's animation.
    for (const Case& c : cases) {
        // On failure luaL_dostring leaves the error message on top, and the assertion prints it.
        ASSERT_EQ(luaL_dostring(L, c.code), 0) << c.code << ": " << lua_tostring(L, -1);
        cc::Animation* a = nullptr;
        ASSERT_TRUE(luaconv_read_object<cc::Animation>(L, -1, "cc.Animation", &a) && a) << c.code;
        EXPECT_FLOAT_EQ(a->getDelayPerUnit(), c.delay) << c.code;
        EXPECT_EQ(a->getLoops(), c.loops) << c.code;
        EXPECT_EQ(a->getFrames().size(), c.frames) << c.code;
        lua_settop(L, 0);
    }
    // Three frames of 1 unit each at 0.1 s give a duration of 0.3 and 3 total units. The clone is
    // a distinct object with the same frames and loops. Replacing the frames with one frame drops
    // the total to 1.
    ASSERT_EQ(run("local a = cc.Animation:createWithSpriteFrames(three, 0.1)\n"
                  "local list = a:getFrames(); assert(#list == 3 and list[2]:getSpriteFrame() == f2)\n"
                  "assert(math.abs(a:getDuration() - 0.3) < 1e-6 and a:getTotalDelayUnits() == 3)\n"
                  "assert(#cc.Animation:create():getFrames() == 0)\n"
                  "local c = a:clone(); assert(c ~= a and #c:getFrames() == 3 and c:getLoops() == 1)\n"
                  "a:setFrames({list[3]}); assert(a:getTotalDelayUnits() == 1)"),
              "");
}

// Only the tail of each error is compared, and its whitespace must match exactly. The bindings end
// some messages with "\n " and others with " \n".
TEST_F(AnimationBindings, MessagesFollowEachShape) {
    // Exposes the shared cache as the global cache used by the addAnimations cases.
    give("cache", cc::AnimationCache::getInstance(), "cc.AnimationCache");
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"cc.Animation:createWithSpriteFrames()",
         "cc.Animation:createWithSpriteFrames has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.Animation:createWithSpriteFrames(5)",
         "invalid arguments in function 'lua_cc_Animation_createWithSpriteFrames'"},
        {"cc.Animation:create(three, 'slow')", "cc.Animation:create has wrong number of arguments: 2, was expecting 0"},
        {"cc.Animation:create(1)", "cc.Animation:create has wrong number of arguments: 1, was expecting 0"},
        {"cache:addAnimations()",
         "cc.AnimationCache:addAnimationsWithFile has wrong number of arguments: 0, was expecting 1 \n"},
        {"cache:addAnimations({})", "invalid arguments in function 'lua_cc_AnimationCache_addAnimationsWithFile'"},
        {"cc.AnimationCache:new(1)",
         "cc.AnimationCache:AnimationCache has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.AnimationFrame:create(f1, 1)",
         "cc.AnimationFrame:create has wrong number of arguments: 2, was expecting 3\n "},
        {"cc.Animate:create(f1)", "invalid arguments in function 'lua_cc_Animate_create'"},
    };
    // run returns the error text, or "" when the chunk succeeds.
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_TRUE(endsWith(err, c.message)) << c.code << " gave: " << err;
    }
}

// Index 1 normally holds the class table. A string is put there instead, and the result is still
// built from indexes 2 and 3.
TEST_F(AnimationBindings, CreateWithSpriteFramesCanBeCalledWithAForeignFrame) {
    // Index 1 holds whatever the caller had there; the arguments follow it.
    lua_settop(L, 0);
    // The stack was just cleared, so the function sits at index 1 and its three arguments follow
    // it.
    lua_pushcfunction(L, lua_cc_Animation_createWithSpriteFrames);
    lua_pushstring(L, "anything");
    lua_getglobal(L, "three");
    lua_pushnumber(L, 0.2);
    // Three arguments, one result, no message handler. On error the message is the single value
    // left on top.
    ASSERT_EQ(lua_pcall(L, 3, 1, 0), 0) << lua_tostring(L, -1);
    cc::Animation* a = nullptr;
    ASSERT_TRUE(luaconv_read_object<cc::Animation>(L, -1, "cc.Animation", &a) && a);
    EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 0.2f);
    EXPECT_EQ(a->getFrames().size(), 3);
}

// A frame created with an empty table reports an empty user info. The clone copies the user info,
// delay units and sprite frame set just before it.
TEST_F(AnimationBindings, FramesKeepTheirUserInformation) {
    ASSERT_EQ(run("local f = cc.AnimationFrame:create(f1, 2, {})\n"
                  "assert(next(f:getUserInfo()) == nil and f:getDelayUnits() == 2)\n"
                  "f:setUserInfo({event = 'hit', power = 3}); f:setDelayUnits(0.5); f:setSpriteFrame(f2)\n"
                  "local c = f:clone(); local info = c:getUserInfo()\n"
                  "assert(info.event == 'hit' and info.power == 3 and c:getDelayUnits() == 0.5)\n"
                  "assert(c:getSpriteFrame() == f2)"),
              "");
}

// The singleton is stable across calls, names map to animations until they are removed, and new()
// builds a separate cache that shares the class metatable.
TEST_F(AnimationBindings, TheCacheNamesAnimations) {
    ASSERT_EQ(run("local cache = cc.AnimationCache:getInstance()\n"
                  "assert(cache == cc.AnimationCache:getInstance() and cache:init())\n"
                  "assert(cache:getAnimation('walk') == nil)\n"
                  "local a = cc.Animation:createWithSpriteFrames(three, 0.1)\n"
                  "cache:addAnimation(a, 'walk'); assert(cache:getAnimation('walk') == a)\n"
                  "cache:removeAnimation('walk'); assert(cache:getAnimation('walk') == nil)\n"
                  "local own = cc.AnimationCache:new()\n"
                  "assert(own ~= cache and getmetatable(own) == getmetatable(cc.AnimationCache))"),
              "");
    cc::AnimationCache* shared = cc::AnimationCache::getInstance();
    // Hands Lua a userdata for the singleton before it is destroyed, so a Lua reference outlives
    // the engine object.
    give("shared", shared, "cc.AnimationCache");
    ASSERT_EQ(run("cc.AnimationCache:destroyInstance()"), "");
    // The userdata of the destroyed cache is cleared: a call on it is refused.
    std::string err = run("shared:getAnimation('walk')");
    // Any error counts; its text is not checked.
    EXPECT_FALSE(err.empty());
    // After destroyInstance, getInstance is expected to give a cache again.
    EXPECT_NE(cc::AnimationCache::getInstance(), nullptr);
}

// The first dictionary has no properties table and is read in the older layout: frame names plus
// delay. Names that are not in the frame cache are skipped, so old keeps 2 of its 3 frames and
// none, left with 0 frames, is not added. The format 2 layout reads per-frame tables, where
// notification becomes user info and delayUnits 2 + 1 give 3.
TEST_F(AnimationBindings, DictionariesOfBothFormatsFillTheCache) {
    // Registers the frames under the names the dictionaries use: run1.png is f1 and run2.png is
    // f2.
    cc::SpriteFrameCache::getInstance()->addSpriteFrame(frames[0], "run1.png");
    cc::SpriteFrameCache::getInstance()->addSpriteFrame(frames[1], "run2.png");
    ASSERT_EQ(run("local cache = cc.AnimationCache:getInstance()\n"
                  "cache:addAnimationsWithDictionary({animations = {\n"
                  "  old = {frames = {'run1.png', 'missing.png', 'run2.png'}, delay = 0.2},\n"
                  "  none = {frames = {'missing.png'}, delay = 0.2}}}, 'a.plist')\n"
                  "local old = cache:getAnimation('old')\n"
                  "assert(#old:getFrames() == 2 and math.abs(old:getDelayPerUnit() - 0.2) < 1e-6)\n"
                  "assert(cache:getAnimation('none') == nil)\n"
                  "cache:addAnimationsWithDictionary({properties = {format = 2}, animations = {\n"
                  "  new = {delayPerUnit = 0.5, loops = 3, restoreOriginalFrame = true, frames = {\n"
                  "    {spriteframe = 'run2.png', delayUnits = 2, notification = {step = 'left'}},\n"
                  "    {spriteframe = 'run1.png', delayUnits = 1}}}}}, 'b.plist')\n"
                  "local new = cache:getAnimation('new'); local list = new:getFrames()\n"
                  "assert(#list == 2 and list[1]:getSpriteFrame() == f2 and list[1]:getUserInfo().step == 'left')\n"
                  "assert(new:getLoops() == 3 and new:getRestoreOriginalFrame() and new:getTotalDelayUnits() == 3)"),
              "");
}

// Writes an older-format plist to a fresh temporary directory and loads it by path. Loading a path
// that does not exist must not raise a Lua error.
TEST_F(AnimationBindings, AddAnimationsReadsAPropertyListFile) {
    cc::SpriteFrameCache::getInstance()->addSpriteFrame(frames[2], "jump.png");
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
    char dir[] = "/tmp/animation_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/anims.plist";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The value 0.125 is exact in binary, which lets the Lua check compare the delay with ==. The
    // same frame listed twice gives two frames.
    std::fputs(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict>\n"
        "<key>animations</key><dict><key>jump</key><dict>\n"
        "<key>delay</key><real>0.125</real>\n"
        "<key>frames</key><array><string>jump.png</string><string>jump.png</string></array>\n"
        "</dict></dict></dict></plist>\n",
        f);
    std::fclose(f);
    lua_pushstring(L, path.c_str());
    lua_setglobal(L, "path");
    ASSERT_EQ(run("local cache = cc.AnimationCache:getInstance(); cache:addAnimations(path)\n"
                  "local jump = cache:getAnimation('jump')\n"
                  "assert(jump and #jump:getFrames() == 2 and jump:getDelayPerUnit() == 0.125)\n"
                  "cache:addAnimations('no/such.plist')"),
              "");
    // The file goes first because rmdir only removes an empty directory.
    std::remove(path.c_str());
    rmdir(dir);
}

// Drives the same animation two ways: by real director ticks on one sprite, and by direct update
// calls on a clone targeting a second sprite.
TEST_F(AnimationBindings, AnimateShowsEachFrameForItsShareOfTheLoop) {
    cc::Director* d = cc::Director::getInstance();
    cc::Scene* scene = cc::Scene::create();
    cc::Sprite* sprite = cc::Sprite::create();
    // Sits at x = 100, apart from all three animation frames, so a restored original can be told
    // from any of them.
    cc::SpriteFrame* original = cc::SpriteFrame::createWithTexture(texture, cc::Rect(100, 0, 10, 10));
    original->retain();
    sprite->setSpriteFrame(original);
    scene->addChild(sprite);
    d->runWithScene(scene);
    // Each mainLoop then advances exactly 0.1 s, so the tick counts below map to fixed times.
    d->setFixedDeltaTime(0.1f);
    d->mainLoop();
    // The sprite is exposed only after the first tick has run the scene.
    give("sprite", sprite, "cc.Sprite");
    // Units 1, 2, 1 at 0.1 s: f1 for [0, 0.1), f2 for [0.1, 0.3), f3 for [0.3, 0.4), twice.
    ASSERT_EQ(run("local list = {cc.AnimationFrame:create(f1, 1, {}), cc.AnimationFrame:create(f2, 2, {}),\n"
                  "              cc.AnimationFrame:create(f3, 1, {})}\n"
                  "local a = cc.Animation:create(list, 0.1, 2); a:setRestoreOriginalFrame(true)\n"
                  "action = cc.Animate:create(a); assert(action:getAnimation() == a)\n"
                  "assert(math.abs(action:getDuration() - 0.8) < 1e-6)\n"
                  "sprite:runAction(action)"),
              "");
    lua_getglobal(L, "action");
    cc::Animate* animate = nullptr;
    ASSERT_TRUE(luaconv_read_object<cc::Animate>(L, -1, "cc.Animate", &animate) && animate);
    lua_settop(L, 0);
    // The same timing driven by hand: a copy started on a second sprite.
    cc::Animate* copy = animate->clone();
    cc::Sprite* other = cc::Sprite::create();
    other->setSpriteFrame(original);
    copy->startWithTarget(other);
    // update takes a fraction of the whole 0.8 s. For example, t = 0.55 is 0.44 s, or 0.04 s into
    // the second loop, which shows f1. t = 0.7 is 0.56 s, 0.16 s into the loop, which shows f2. t
    // = 1 ends on f3.
    struct Point {
        float t;
        cc::SpriteFrame* shown;
    } points[] = {
        {0.f, frames[0]},   {0.1f, frames[0]}, {0.2f, frames[1]}, {0.4f, frames[2]},
        {0.55f, frames[0]}, {0.7f, frames[1]}, {0.9f, frames[2]}, {1.f, frames[2]},
    };
    for (const Point& p : points) {
        copy->update(p.t);
        EXPECT_TRUE(other->isFrameDisplayed(p.shown)) << "t = " << p.t;
    }
    // Stopping brings back the frame the target had at start, since restoreOriginalFrame was set
    // before the clone was taken.
    copy->stop();
    EXPECT_TRUE(other->isFrameDisplayed(original));
    // The running one: it shows its frames and, done, the original frame again.
    d->mainLoop();
    d->mainLoop();
    // After two more 0.1 s ticks the action is early in its first loop, and either of the first
    // two frames is accepted.
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]) || sprite->isFrameDisplayed(frames[1]));
    // Twelve more ticks add 1.2 s, well past the 0.8 s duration. The action is expected to have
    // finished, been removed, and restored the original frame.
    for (int i = 0; i < 12; ++i) d->mainLoop();
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    // Balances the retain taken when the original frame was made.
    original->release();
}

// create(nil) gives nil, setAnimation(nil) keeps the current animation, and a non-nil setAnimation
// replaces it.
TEST_F(AnimationBindings, AnimateRefusesANullAnimationAndLeavesOtherTargetsAlone) {
    ASSERT_EQ(run("assert(cc.Animate:create(nil) == nil)\n"
                  "local a = cc.Animate:create(cc.Animation:createWithSpriteFrames(three, 0.1))\n"
                  "local before = a:getAnimation(); a:setAnimation(nil); assert(a:getAnimation() == before)\n"
                  "local b = cc.Animation:createWithSpriteFrames({f1}, 0.1); a:setAnimation(b)\n"
                  "assert(a:getAnimation() == b)\n"
                  "action = a"),
              "");
    lua_getglobal(L, "action");
    cc::Animate* animate = nullptr;
    ASSERT_TRUE(luaconv_read_object<cc::Animate>(L, -1, "cc.Animate", &animate) && animate);
    lua_settop(L, 0);
    // After the animation changed, the frames follow the new one (one frame).
    cc::Sprite* sprite = cc::Sprite::create();
    // The new animation has a single frame, so at any point in its time, 0.9 here, it shows f1,
    // which is frames[0].
    animate->startWithTarget(sprite);
    animate->update(0.9f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    animate->stop();
    cc::Node* node = cc::Node::create();
    animate->startWithTarget(node);
    animate->update(0.5f);  // a node that is not a sprite: nothing to show, nothing happens
    animate->stop();
    // An animation without delay units plays all its frames at once.
    cc::Animate* instant = cc::Animate::create(cc::Animation::create());
    ASSERT_NE(instant, nullptr);
    // With no frames the total delay units are 0, so the duration is 0 whatever the delay per
    // unit.
    EXPECT_FLOAT_EQ(instant->getDuration(), 0.f);
}

}  // namespace
