// The director, dispatcher and listener bindings driven from Lua against the
// engine, with engine listeners that hand their events to Lua functions, and
// input injected through the test host module.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Acceleration.h"
#include "base/Scheduler.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "platform/GLView.h"
#include "platform/IMEDispatcher.h"

#include "host/testhost_module.h"
#include "tests/support/launched.h"

namespace {

// Each test registers C++ engine listeners that append what they saw to calls. When the script
// defines a global on_event, these listeners also call it with the listener's name and the event.
// Tests drive the dispatcher from Lua and compare take() with the expected names, in order. SetUp
// loads the testhost module into the global testhost, whose touch, key, accelerate and text
// functions inject input. It also gives the director a view if it has none, and a fixed frame step
// of 1/60 s. A Lua error raised inside on_event is not passed on: callLua records it in calls as
// an "error: ..." entry, so a failing handler shows up as an extra entry in the compared list.
struct DispatchTest : test_support::Launched {
    std::vector<std::string> calls;  // what the engine listeners saw, in order

    void SetUp() override {
        Launched::SetUp();
        lua_pushcfunction(L, luaopen_testhost);
        lua_call(L, 0, 1);
        lua_setglobal(L, "testhost");
        cc::Director* director = cc::Director::getInstance();
        if (!director->getOpenGLView()) director->setOpenGLView(cc::GLViewImpl::create("test"));
        director->setFixedDeltaTime(1.f / 60);
    }

    // Calls the Lua global fn(name, object) and returns its result as a boolean.
    template <class T>
    bool callLua(const char* fn, const std::string& name, T* object, const char* luaType) {
        // A missing or non-function global is not an error. The listener has already recorded its
        // name, and the result is false.
        lua_getglobal(L, fn);
        if (!lua_isfunction(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
        // The arguments are the listener's name first, then the object pushed under the Lua type
        // name luaType.
        lua_pushstring(L, name.c_str());
        luaconv_push_object<T>(L, luaType, object);
        // This is a protected call with one result. On failure the message is the only thing left
        // on the stack; it is recorded and popped, so the stack is balanced on every path.
        if (lua_pcall(L, 2, 1, 0) != 0) {
            calls.push_back(std::string("error: ") + lua_tostring(L, -1));
            lua_pop(L, 1);
            return false;
        }
        // Only truthiness counts: nil and false give false, and any other value gives true.
        bool result = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return result;
    }

    // A custom listener of "ping" that records its name and calls the Lua on_event.
    cc::EventListenerCustom* customListener(const std::string& name) {
        // Every listener made here listens to the same event name, ping; the name argument only
        // labels what it records.
        return cc::EventListenerCustom::create("ping", [this, name](cc::EventCustom* e) {
            calls.push_back(name);
            callLua<cc::Event>("on_event", name, e, "cc.Event");
        });
    }

    // A one-by-one touch listener that records every phase with the GL location.
    cc::EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims) {
        auto* l = cc::EventListenerTouchOneByOne::create();
        auto record = [this, name](const char* phase, cc::Touch* t, cc::Event* e) {
            // The location is in GL coordinates, and the recorded x and y are truncated to int, so
            // 100.7 records as 100.
            cc::Vec2 p = t->getLocation();
            calls.push_back(name + " " + phase + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
            callLua<cc::Event>("on_event", name, e, "cc.Event");
        };
        l->onTouchBegan = [record, claims](cc::Touch* t, cc::Event* e) {
            record("began", t, e);
            // What began returns decides whether this listener receives moved and ended for that
            // touch.
            return claims;
        };
        l->onTouchMoved = [record](cc::Touch* t, cc::Event* e) { record("moved", t, e); };
        l->onTouchEnded = [record](cc::Touch* t, cc::Event* e) { record("ended", t, e); };
        return l;
    }

    // Returns what was recorded since the last take and leaves calls empty, so each step compares
    // only its own entries.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST_F(DispatchTest, FixedPrioritiesOrderAndStopTheDelivery) {
    give("la", customListener("a"), "cc.EventListenerCustom");
    give("lb", customListener("b"), "cc.EventListenerCustom");
    give("lc", customListener("c"), "cc.EventListenerCustom");
    ASSERT_EQ(run("d = cc.Director:getInstance():getEventDispatcher()\n"
                  "d:addEventListenerWithFixedPriority(la, 5)\n"
                  "d:addEventListenerWithFixedPriority(lb, -3)\n"
                  "d:addEventListenerWithFixedPriority(lc, 2)\n"
                  "ping = cc.EventCustom:new('ping')\n"
                  "function on_event(name, e) seen = e; assert(e:getEventName() == 'ping') end"),
              "");
    // Each step runs its code and then dispatches ping once, and expected lists the listeners that
    // ran, in order. Lower fixed priorities run first: with -3, 2 and 5, the first step gives b,
    // c, a, and moving la to -10 puts a ahead of both.
    const struct {
        const char* code;
        Calls expected;
    } steps[] = {
        {"", {"b", "c", "a"}},
        {"d:setPriority(la, -10)", {"a", "b", "c"}},
        {"d:setPriority(la, 0)", {"a", "b", "c"}},  // 0 is refused for fixed listeners
        {"la:setEnabled(false); assert(not la:isEnabled())", {"b", "c"}},
        {"function on_event(name, e) if name == 'b' then e:stopPropagation() end end", {"b"}},
        {"on_event = nil; d:removeEventListener(lb)", {"c"}},
        {"d:setEnabled(false); assert(not d:isEnabled())", {}},
        {"d:setEnabled(true); d:removeCustomEventListeners('ping')", {}},
    };
    // ASSERT stops at the first step whose Lua fails, because every later step relies on the
    // listeners and priorities the earlier ones left.
    for (const auto& step : steps) {
        ASSERT_EQ(run(std::string(step.code) + "\nd:dispatchEvent(ping)"), "") << step.code;
        EXPECT_EQ(take(), step.expected) << step.code;
    }
    // seen was last set by the first on_event, during the step that disabled la, before the
    // stopPropagation handler replaced it.
    EXPECT_EQ(run("assert(seen == ping, 'the handler gets the dispatched event itself')"), "");
}

TEST_F(DispatchTest, CustomListenersOfTheBindingHaveEmptyCallbacks) {
    // A listener made this way from Lua never calls the function it was given: called stays false
    // after a matching dispatch. Dispatching nil raises no error either.
    ASSERT_EQ(run("d = cc.Director:getInstance():getEventDispatcher()\n"
                  "called = false\n"
                  "l = d:addCustomEventListener('boom', function() called = true end)\n"
                  "assert(getmetatable(l) == debug.getregistry()['cc.EventListenerCustom'])\n"
                  "c = l:clone()\n"
                  "assert(getmetatable(c) == debug.getregistry()['cc.EventListenerCustom'])\n"
                  "assert(c ~= l and l:checkAvailable())\n"
                  "d:dispatchEvent(cc.EventCustom:new('boom'))\n"
                  "assert(not called)\n"
                  "d:dispatchEvent(nil)"),
              "");
    cc::EventDispatcher* dispatcher = cc::Director::getInstance()->getEventDispatcher();
    // Exactly one listener remains for boom, because the clone c was never added to the
    // dispatcher.
    EXPECT_EQ(dispatcher->getListenerCount("boom"), 1u);
    EXPECT_EQ(run("d:removeCustomEventListeners('boom')"), "");
    EXPECT_EQ(dispatcher->getListenerCount("boom"), 0u);
}

TEST_F(DispatchTest, InjectedTouchesReachSceneGraphListenersTopmostFirst) {
    cc::Director* director = cc::Director::getInstance();
    cc::Scene* scene = cc::Scene::create();
    cc::Node* low = cc::Node::create();
    cc::Node* high = cc::Node::create();
    scene->addChild(low, 0);
    scene->addChild(high, 1);
    // One frame makes scene the running scene before any listener is bound to its nodes.
    director->runWithScene(scene);
    director->mainLoop();
    give("low", low, "cc.Node");
    give("high", high, "cc.Node");
    give("l_low", touchListener("low", true), "cc.EventListenerTouchOneByOne");
    give("l_high", touchListener("high", true), "cc.EventListenerTouchOneByOne");
    ASSERT_EQ(run("d = cc.Director:getInstance():getEventDispatcher()\n"
                  "d:addEventListenerWithSceneGraphPriority(l_low, low)\n"
                  "d:addEventListenerWithSceneGraphPriority(l_high, high)\n"
                  "l_high:setSwallowTouches(true)\n"
                  "assert(l_high:isSwallowTouches() and not l_low:isSwallowTouches())\n"
                  "targets = {}\n"
                  "function on_event(name, e)\n"
                  "  targets[#targets + 1] = e:getCurrentTarget() == _G[name]\n"
                  "  assert(e:getType() == 0)\n"
                  "end"),
              "");

    // Frame pixels on a 960 x 640 view: y flips in GL coordinates.
    const struct {
        const char* code;
        Calls expected;
    } steps[] = {
        {"testhost.touch('began', 7, 100, 40)", {"high began 100,600"}},
        {"testhost.touch('moved', 7, 110, 50)", {"high moved 110,590"}},
        {"testhost.touch('ended', 7, 110, 50)", {"high ended 110,590"}},
        {"testhost.touch('moved', 7, 1, 1)", {}},  // no longer down
        {"l_high:setSwallowTouches(false); testhost.touch('began', 1, 5, 5)", {"high began 5,635", "low began 5,635"}},
        {"testhost.touch('ended', 1, 5, 5)", {"high ended 5,635", "low ended 5,635"}},
        {"d:pauseEventListenersForTarget(high); testhost.touch('began', 2, 0, 0)", {"low began 0,640"}},
        {"testhost.touch('ended', 2, 0, 0); d:resumeEventListenersForTarget(high)", {"low ended 0,640"}},
        {"d:removeEventListenersForTarget(high)", {}},
    };
    // With scene graph priority, high (z 1) hears a touch before low. While high swallows a touch
    // it has claimed, low never gets it; with swallowing off, both get it, high first. A touch at
    // frame pixel 100,40 records as 100,600.
    for (const auto& step : steps) {
        ASSERT_EQ(run(step.code), "") << step.code;
        EXPECT_EQ(take(), step.expected) << step.code;
    }
    // testhost.touch raises a Lua error for a phase it does not know and for a coordinate that is
    // not a number, and run returns that message.
    EXPECT_NE(run("testhost.touch('pressed', 1, 1, 1)"), "") << "an unknown phase is an error";
    EXPECT_NE(run("testhost.touch('began', 1, 'x', 1)"), "");
    // Several touches in one call, each given as {id, x, y}. Only low hears them, because the last
    // step removed high's listeners.
    EXPECT_EQ(run("testhost.touch('began', {3, 10, 10}, {4, 20, 20})"), "");
    EXPECT_EQ(take(), (Calls{"low began 10,630", "low began 20,620"}));
    // No listener here sets onTouchCancelled, so a cancel records nothing and calls no on_event.
    EXPECT_EQ(run("testhost.touch('cancelled', {3, 10, 10}, {4, 20, 20})"), "");
    // The 11 targets are three from the swallowed touch, four from the shared touch, two while
    // high was paused, and two from the double began. Each target must have been the node its
    // listener was bound to.
    EXPECT_EQ(run("for i, hit in ipairs(targets) do assert(hit, 'target ' .. i) end assert(#targets == 11)"), "");
}

TEST_F(DispatchTest, InjectedKeysAccelerationAndText) {
    auto* keys = cc::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cc::EventKeyboard::KeyCode k, cc::Event*) {
        calls.push_back("down " + std::to_string(int(k)));
    };
    keys->onKeyReleased = [this](cc::EventKeyboard::KeyCode k, cc::Event*) {
        calls.push_back("up " + std::to_string(int(k)));
    };
    auto* acc = cc::EventListenerAcceleration::create([this](cc::Acceleration* a, cc::Event*) {
        calls.push_back("acc " + std::to_string(a->x) + " " + std::to_string(a->y) + " " + std::to_string(a->z));
    });
    give("keys", keys, "cc.EventListenerKeyboard");
    give("acc", acc, "cc.EventListenerAcceleration");
    ASSERT_EQ(run("d = cc.Director:getInstance():getEventDispatcher()\n"
                  "d:addEventListenerWithFixedPriority(keys, 1)\n"
                  "d:addEventListenerWithFixedPriority(acc, 1)"),
              "");
    // A key with only a code injects a press and then a release.
    EXPECT_EQ(run("testhost.key(124)"), "");
    EXPECT_EQ(take(), (Calls{"down 124", "up 124"}));
    // With a second argument, true injects only the press and false only the release.
    EXPECT_EQ(run("testhost.key(6, true) testhost.key(6, false)"), "");
    EXPECT_EQ(take(), (Calls{"down 6", "up 6"}));
    EXPECT_EQ(run("testhost.accelerate(0.5, -1, 2)"), "");
    // std::to_string prints a float with six decimals, hence 0.500000.
    EXPECT_EQ(take(), (Calls{"acc 0.500000 -1.000000 2.000000"}));
    // After this, key 7 reaches nobody. The acceleration listener has another type and stays
    // registered, but nothing is accelerated.
    EXPECT_EQ(run("d:removeEventListenersForType(3) testhost.key(7)"), "");  // KEYBOARD listeners
    EXPECT_EQ(take(), Calls{});

    struct Field : cc::IMEDelegate {
        std::string text;
        bool canAttachWithIME() override { return true; }
        bool canDetachWithIME() override { return true; }
        void insertText(const char* t, size_t n) override { text.append(t, n); }
        void deleteBackward() override {
            if (!text.empty()) text.pop_back();
        }
    } field;
    // With no delegate attached to the IME, text returns false and inserts nothing.
    EXPECT_EQ(run("assert(testhost.text('lost') == false)"), "") << "nothing attached";
    ASSERT_TRUE(field.attachWithIME());
    // '\\b' in the C++ source becomes a backspace in the Lua string, and testhost.text turns it
    // into deleteBackward: a, b, delete, c leaves ac.
    EXPECT_EQ(run("assert(testhost.text('ab\\bc') == true)"), "");
    EXPECT_EQ(field.text, "ac");
    EXPECT_TRUE(field.detachWithIME());
}

TEST_F(DispatchTest, FramesDoNotNestAndTheTimeScaleApplies) {
    cc::Director* director = cc::Director::getInstance();
    cc::Scheduler* scheduler = director->getScheduler();
    std::vector<float> dts;
    std::vector<unsigned> framesSeen;
    int target = 0;
    // The probe runs every frame (interval 0, not paused). From inside its tick it asks Lua for
    // another frame and a draw, and framesSeen records how far the frame count moved during that.
    scheduler->schedule(
        [&](float dt) {
            dts.push_back(dt);
            unsigned before = director->getTotalFrames();
            EXPECT_EQ(run("local d = cc.Director:getInstance(); d:mainLoop(); d:drawScene()"), "");
            framesSeen.push_back(director->getTotalFrames() - before);
        },
        &target, 0.f, false, "probe");
    ASSERT_EQ(run("cc.Director:getInstance():getScheduler():setTimeScale(3)"), "");
    director->setFixedDeltaTime(0.125f);
    unsigned start = director->getTotalFrames();
    director->mainLoop();
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames() - start, 2u);
    // Both nested calls return without running a frame, so only the two outer mainLoop calls
    // count.
    EXPECT_EQ(framesSeen, (std::vector<unsigned>{0, 0}));
    // Each tick gets the fixed step times the time scale: 0.125 * 3 = 0.375, which a float holds
    // exactly.
    EXPECT_EQ(dts, (std::vector<float>{0.375f, 0.375f}));
    // The scheduler belongs to the director, so the probe is removed and the scale is set back to
    // 1 for the tests that follow.
    scheduler->unschedule("probe", &target);
    scheduler->setTimeScale(1);
}

}  // namespace
