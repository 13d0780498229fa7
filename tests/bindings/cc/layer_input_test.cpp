// The layer input dictionary and the listeners it holds, read from the engine
// side after Lua set them up; menu item taps reaching Lua.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "2d/Layer.h"
#include "2d/MenuItem.h"
#include "base/AutoreleasePool.h"
#include "deprecated/Boxes.h"
#include "deprecated/Dictionary.h"
#include "director/Director.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "platform/Device.h"

#include "bindings/cc/lua_cc_extend.h"

#include "tests/support/launched.h"

namespace {

struct LayerInput : test_support::Launched {
    cc::Layer* layer = nullptr;

    void SetUp() override {
        Launched::SetUp();
        // Installing the additions again only stores the same functions again.
        lua_cc_Node_extend(L);
        lua_cc_Layer_extend(L);
        lua_cc_MenuItem_extend(L);
        layer = cc::Layer::create();
        // Retained here so the layer outlives the autorelease pool; TearDown releases it unless a
        // test has already cleared `layer`.
        layer->retain();
        give("layer", layer, "cc.Layer");
        // `f` is the handler passed to the registration calls; none of the tests here ever call
        // it.
        ASSERT_EQ("", run("f = function() return true end"));
    }
    void TearDown() override {
        if (layer) layer->release();
        Launched::TearDown();
    }

    // Null when the layer has no user object or when it holds some other type, because of the
    // dynamic_cast.
    cc::__Dictionary* dict() const { return dynamic_cast<cc::__Dictionary*>(layer->getUserObject()); }
    // A sentinel kept apart from every value the cases expect to find stored (1, 5, -2 and
    // 2147483647), so "absent" can never be mistaken for a stored integer.
    static constexpr int kAbsent = -1000;
    // The stored integer, or kAbsent when the key is absent.
    int stored(const char* key) const {
        // Dereferences dict() unchecked, so callers must first make sure the dictionary exists, as
        // the touch-registration loop asserts before reading.
        auto* i = dynamic_cast<cc::__Integer*>(dict()->objectForKey(key));
        return i ? i->getValue() : kAbsent;
    }
    cc::EventListener* listener(const char* key) const {
        return dynamic_cast<cc::EventListener*>(dict()->objectForKey(key));
    }
    static size_t registered(const std::string& id) {
        // Counts matching listeners across the whole dispatcher, so tests compare against a count
        // taken before they act, not against absolute numbers.
        return cc::Director::getInstance()->getEventDispatcher()->getListenerCount(id);
    }
};

// Each case lists the integer expected under touchMode, swallowTouches and priority, or kAbsent
// where the key must not be stored at all.
TEST_F(LayerInput, TouchRegistrationStoresOnlySettingsThatDifferFromTheAbsentValues) {
    struct Case {
        const char* code;
        int mode, swallow, priority;
    };
    const int no = kAbsent;
    // Numeric priorities become integers: -2.75 is stored as -2, cut toward zero, and 1e300 is
    // clamped to 2147483647, the largest int.
    const Case cases[] = {
        {"layer:registerScriptTouchHandler(f)", 1, 1, no},
        {"layer:registerScriptTouchHandler(f, true)", no, 1, no},
        {"layer:registerScriptTouchHandler(f, false, 5, false)", 1, no, 5},
        {"layer:registerScriptTouchHandler(f, true, -2.75, true)", no, 1, -2},
        {"layer:registerScriptTouchHandler(f, false, 1e300)", 1, 1, 2147483647},
        {"layer:setTouchMode(1)", 1, no, no},
        {"layer:setSwallowsTouches(true)", no, 1, no},
    };
    for (const Case& c : cases) {
        // Dropping the user object makes every case start without a dictionary, so the run below
        // must create one.
        layer->setUserObject(nullptr);
        ASSERT_EQ("", run(c.code)) << c.code;
        ASSERT_NE(nullptr, dict()) << c.code;
        EXPECT_EQ(c.mode, stored("touchMode")) << c.code;
        EXPECT_EQ(c.swallow, stored("swallowTouches")) << c.code;
        EXPECT_EQ(c.priority, stored("priority")) << c.code;
        EXPECT_EQ(nullptr, dict()->objectForKey("touchEnabled")) << c.code << ": registration switches nothing on";
        // Each key must be one of the three checked above: the third case stores touchMode 1 and
        // priority 5, so it expects exactly 2 entries.
        EXPECT_EQ(size_t((c.mode != no) + (c.swallow != no) + (c.priority != no)), dict()->count()) << c.code;
    }
}

TEST_F(LayerInput, TouchListenerFollowsModePriorityAndSwallowFlag) {
    const std::string oneByOne = cc::EventListenerTouchOneByOne::LISTENER_ID;
    const std::string allAtOnce = cc::EventListenerTouchAllAtOnce::LISTENER_ID;
    size_t oneBefore = registered(oneByOne), allBefore = registered(allAtOnce);

    // Enabling touch with nothing registered gives an all-at-once listener tied to the layer node,
    // which means scene-graph priority.
    ASSERT_EQ("", run("layer:setTouchEnabled(true)"));
    cc::EventListener* first = listener("touchListenerAllAtOnce");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(layer, first->getAssociatedNode()) << "scene-graph priority by default";
    EXPECT_EQ(allBefore + 1, registered(allAtOnce));

    // Setting mode 0 here must leave the existing listener object in place.
    ASSERT_EQ("", run("layer:setTouchMode(0)"));
    EXPECT_EQ(first, listener("touchListenerAllAtOnce")) << "the stored mode again rebuilds nothing";
    ASSERT_EQ("", run("layer:setSwallowsTouches(true)"));
    cc::EventListener* second = listener("touchListenerAllAtOnce");
    EXPECT_NE(first, second) << "a changed flag rebuilds even the all-at-once listener";
    // The count stays at one above the starting value, so rebuilding removes the old listener from
    // the dispatcher as it adds the new one.
    EXPECT_EQ(allBefore + 1, registered(allAtOnce));

    // One-by-one mode with fixed priority 3 and swallowing replaces the all-at-once listener, both
    // in the dictionary and in the dispatcher.
    ASSERT_EQ("", run("layer:registerScriptTouchHandler(f, false, 3, true)"));
    EXPECT_EQ(nullptr, listener("touchListenerAllAtOnce"));
    auto* touch = dynamic_cast<cc::EventListenerTouchOneByOne*>(listener("touchListenerOneByOne"));
    ASSERT_NE(nullptr, touch);
    EXPECT_EQ(3, touch->getFixedPriority());
    EXPECT_EQ(nullptr, touch->getAssociatedNode()) << "a fixed priority, not the scene graph";
    EXPECT_TRUE(touch->isSwallowTouches());
    EXPECT_EQ(allBefore, registered(allAtOnce));
    EXPECT_EQ(oneBefore + 1, registered(oneByOne));

    // Disabling clears the stored listener and its dispatcher entry, and isTouchEnabled then
    // reports false rather than nil.
    ASSERT_EQ("", run("layer:setTouchEnabled(false)"));
    EXPECT_EQ(nullptr, listener("touchListenerOneByOne"));
    EXPECT_EQ(oneBefore, registered(oneByOne));
    ASSERT_EQ("", run("assert(layer:isTouchEnabled() == false)"));
}

TEST_F(LayerInput, UnregisteringKeepsTheListenerStoredButOutOfTheDispatcher) {
    const std::string id = cc::EventListenerTouchOneByOne::LISTENER_ID;
    size_t before = registered(id);
    ASSERT_EQ("", run("layer:registerScriptTouchHandler(f) layer:setTouchEnabled(true)"));
    cc::EventListener* stored = listener("touchListenerOneByOne");
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(before + 1, registered(id));
    // Unregistering leaves the dictionary's listener pointer and the enabled flag untouched; only
    // the dispatcher registration goes away.
    ASSERT_EQ("", run("layer:unregisterScriptTouchHandler()"));
    EXPECT_EQ(stored, listener("touchListenerOneByOne"));
    EXPECT_EQ(before, registered(id));
    ASSERT_EQ("", run("assert(layer:isTouchEnabled() == true)"));
    // Enabling again while already enabled still builds and registers a new listener, taking the
    // count back to one above the start.
    ASSERT_EQ("", run("layer:setTouchEnabled(true)"));
    EXPECT_NE(stored, listener("touchListenerOneByOne")) << "the next switch builds a fresh listener";
    EXPECT_EQ(before + 1, registered(id));
}

TEST_F(LayerInput, KeyboardAndAccelerometerKeepOneListenerEach) {
    struct Case {
        const char* name;
        std::string id;
        const char* key;
    };
    const Case cases[] = {
        {"Keyboard", cc::EventListenerKeyboard::LISTENER_ID, "keyboardListener"},
        {"Accelerometer", cc::EventListenerAcceleration::LISTENER_ID, "accListener"},
    };
    for (const Case& c : cases) {
        // Builds Lua calls such as "layer:setKeyboardEnabled(true)" from the case name, so both
        // kinds of listener go through the same checks.
        std::string on = std::string("layer:set") + c.name + "Enabled(true)";
        std::string off = std::string("layer:set") + c.name + "Enabled(false)";
        size_t before = registered(c.id);
        // Enabling twice in one chunk must still add only one listener to the dispatcher.
        ASSERT_EQ("", run(on + " " + on)) << c.name;
        EXPECT_EQ(before + 1, registered(c.id)) << c.name;
        cc::EventListener* current = listener(c.key);
        ASSERT_EQ("", run(off)) << c.name;
        EXPECT_EQ(before, registered(c.id)) << c.name;
        // Disabling removes the registration but keeps the last listener pointer in the
        // dictionary.
        EXPECT_EQ(current, listener(c.key)) << c.name << ": the last listener stays stored";
        ASSERT_EQ("", run(std::string("assert(layer:is") + c.name + "Enabled() == false)")) << c.name;
    }
}

TEST_F(LayerInput, AccelerometerSwitchAndIntervalReachTheDevice) {
    // The switch and the interval go through to the static cc::Device state, which the checks
    // below read back directly.
    ASSERT_EQ("", run("layer:setAccelerometerEnabled(true) layer:setAccelerometerInterval(0.25)"));
    EXPECT_TRUE(cc::Device::isAccelerometerEnabled());
    EXPECT_FLOAT_EQ(0.25f, cc::Device::getAccelerometerInterval());
    // A string and a negative number are both rejected without raising a Lua error, so 0.25
    // remains in effect.
    ASSERT_EQ("", run("layer:setAccelerometerInterval('soon') layer:setAccelerometerInterval(-1)"));
    EXPECT_FLOAT_EQ(0.25f, cc::Device::getAccelerometerInterval()) << "no number and a negative one change nothing";
    // Turning the accelerometer off also leaves Device disabled for the tests that follow.
    ASSERT_EQ("", run("layer:setAccelerometerEnabled(false)"));
    EXPECT_FALSE(cc::Device::isAccelerometerEnabled());
}

TEST_F(LayerInput, AFreedLayerTakesItsFixedPriorityListenerAlong) {
    const std::string id = cc::EventListenerTouchOneByOne::LISTENER_ID;
    size_t before = registered(id);
    ASSERT_EQ("", run("layer:registerScriptTouchHandler(f, false, -4) layer:setTouchEnabled(true)"));
    EXPECT_EQ(before + 1, registered(id));
    // Drops the fixture's reference, and nulling `layer` stops TearDown from releasing it a second
    // time.
    layer->release();
    layer = nullptr;
    // Clearing the current autorelease pool drops the reference from create(); the test expects
    // the freed layer to take its fixed-priority listener out of the dispatcher.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(before, registered(id));
}

TEST_F(LayerInput, AForeignUserObjectIsNeitherReadNorReplaced) {
    cc::Node* other = cc::Node::create();
    layer->setUserObject(other);
    // A Node as user object is neither read as the input dictionary nor overwritten; run returns
    // the Lua error text instead.
    const std::string err = run("layer:setTouchEnabled(true)");
    EXPECT_NE(std::string::npos,
              err.find("cc.Layer:setTouchEnabled: the layer's user object is not its input dictionary"))
        << err;
    EXPECT_EQ(other, layer->getUserObject());
    // With no dictionary to read, the getters return nil.
    EXPECT_EQ("", run("assert(layer:isTouchEnabled() == nil and layer:getTouchMode() == nil)"));
}

TEST_F(LayerInput, MenuItemTapsReachTheTapHandler) {
    cc::MenuItem* item = cc::MenuItem::create();
    item->setTag(42);
    give("item", item, "cc.MenuItem");
    // The handler records the tag it receives and whether its second argument is the same Lua
    // value as `item`.
    ASSERT_EQ("", run("taps = {} "
                      "item:registerScriptTapHandler(function(tag, it) taps[#taps + 1] = {tag, it == item} end)"));
    // activate() fires the tap from the engine side, so the Lua handler is reached without any
    // touch input.
    item->activate();
    EXPECT_EQ("", run("assert(#taps == 1 and taps[1][1] == 42 and taps[1][2] == true)"));
    // Registering again replaces the previous handler: the second tap adds only 'second'.
    ASSERT_EQ("", run("item:registerScriptTapHandler(function() taps[#taps + 1] = 'second' end)"));
    item->activate();
    EXPECT_EQ("", run("assert(#taps == 2 and taps[2] == 'second', 'the new handler replaces the old')"));
    // Unregistering twice in a row raises no error, and a tap afterwards records nothing.
    ASSERT_EQ("", run("item:unregisterScriptTapHandler() item:unregisterScriptTapHandler()"));
    item->activate();
    EXPECT_EQ("", run("assert(#taps == 2)"));
    // The expected message includes the argument count and a trailing newline.
    const std::string err = run("item:registerScriptTapHandler()");
    EXPECT_NE(std::string::npos,
              err.find("cc.MenuItem:registerScriptTapHandler has wrong number of arguments: 0, was expecting 1\n"))
        << err;
}

}  // namespace
