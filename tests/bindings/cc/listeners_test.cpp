// The class additions mechanism on states with and without the classes, and
// the listener callbacks fed with payloads the dispatcher never sends.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/ScriptSupport.h"
#include "events/Event.h"
#include "events/EventListener.h"
#include "events/Touch.h"

#include "bindings/cc/lua_cc_extend.h"

#include "tests/support/launched.h"

namespace {

// With a null state the call returns 0 and does nothing else.
TEST(ExtendAll, NullStateDoesNothing) { EXPECT_EQ(lua_cc_extend_all(nullptr), 0); }

// Registry values under the class names decide what the additions touch.
TEST(ExtendAll, TouchesOnlyClassTablesAndLeavesTheStack) {
    // A bare state with no bindings: the registry holds only what is set up below, namely a table
    // under one class name, a number under another, and nothing under a third.
    lua_State* L = luaL_newstate();
    // A plain table with an entry that the additions replace and one they keep.
    lua_pushstring(L, "cc.EventListenerCustom");
    lua_newtable(L);
    lua_pushstring(L, "old");
    lua_setfield(L, -2, "create");
    lua_pushstring(L, "kept");
    lua_setfield(L, -2, "other");
    // lua_rawset pops both the key and the value, leaving the stack empty again.
    lua_rawset(L, LUA_REGISTRYINDEX);
    // A value that is no table.
    lua_pushstring(L, "cc.EventListenerMouse");
    lua_pushnumber(L, 5);
    lua_rawset(L, LUA_REGISTRYINDEX);
    // A sentinel at index 1 shows that lua_cc_extend_all leaves both the stack height and its
    // contents as they were.
    lua_pushstring(L, "sentinel");

    EXPECT_EQ(lua_cc_extend_all(L), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "sentinel");

    const struct {
        const char* luaClass;
        const char* key;
        int type;
    } cases[] = {
        {"cc.EventListenerCustom", "create", LUA_TFUNCTION},
        {"cc.EventListenerCustom", "other", LUA_TSTRING},
        {"cc.EventListenerCustom", "registerScriptHandler", LUA_TNIL},
    };
    // After the call, "create" must be a function, "other" must still be the string, and
    // "registerScriptHandler" must still be nil. So the additions replace an existing entry, keep
    // unrelated ones, and do not add that one here.
    for (const auto& c : cases) {
        lua_getfield(L, LUA_REGISTRYINDEX, c.luaClass);
        lua_getfield(L, -1, c.key);
        EXPECT_EQ(lua_type(L, -1), c.type) << c.luaClass << " " << c.key;
        lua_pop(L, 2);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, "cc.EventListenerMouse");
    // A registry value that is not a table is left untouched.
    EXPECT_EQ(lua_tonumber(L, -1), 5);
    lua_getfield(L, LUA_REGISTRYINDEX, "cc.EventListenerKeyboard");
    // The additions do not create a table for a class name that has no registry value.
    EXPECT_TRUE(lua_isnil(L, -1)) << "an unregistered class gets nothing";
    lua_close(L);
}

struct ListenerCallbacks : test_support::Launched {
    // Runs code that leaves a listener in the global "l" and counts calls in
    // the global "calls"; returns the listener.
    template <class T>
    T* listener(const std::string& code) {
        // calls is reset before the code runs, so each listener counts from zero. run returns an
        // empty string on success.
        EXPECT_EQ(run("calls = 0\n" + code), "");
        return global<T>("l");
    }

    // atoi yields 0 if eval returns text that is not a number.
    int calls() { return std::atoi(eval("calls").c_str()); }
};

TEST_F(ListenerCallbacks, TouchesNeedATouchAndAnEvent) {
    // Handlers for kinds 44 to 47 each add #t, the number of touches they receive.
    auto* l = listener<cc::EventListenerTouchAllAtOnce>(
        "l = cc.EventListenerTouchAllAtOnce:create()\n"
        "for kind = 44, 47 do l:registerScriptHandler(function(t, e) calls = calls + #t end, kind) end");
    ASSERT_NE(l, nullptr);
    cc::Touch touch;
    cc::EventTouch event;
    const std::vector<cc::Touch*> none, one{&touch};
    // An empty touch list or a null event reaches no handler. Ended and cancelled with one touch
    // each then add 1 + 1 = 2.
    l->onTouchesBegan(none, &event);
    l->onTouchesMoved(one, nullptr);
    EXPECT_EQ(calls(), 0);
    l->onTouchesEnded(one, &event);
    l->onTouchesCancelled(one, &event);
    EXPECT_EQ(calls(), 2);
    // The callbacks must leave nothing on the Lua stack.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ListenerCallbacks, TouchBeganWithoutTouchClaimsNothing) {
    auto* l = listener<cc::EventListenerTouchOneByOne>(
        "l = cc.EventListenerTouchOneByOne:create()\n"
        "l:registerScriptHandler(function() calls = calls + 1; return true end, 40)");
    ASSERT_NE(l, nullptr);
    cc::Touch touch;
    cc::EventTouch event;
    // A null touch or a null event returns false without calling the handler. Only with both
    // present is the handler's true returned.
    EXPECT_FALSE(l->onTouchBegan(nullptr, &event));
    EXPECT_FALSE(l->onTouchBegan(&touch, nullptr));
    EXPECT_EQ(calls(), 0);
    EXPECT_TRUE(l->onTouchBegan(&touch, &event));
    EXPECT_EQ(calls(), 1);
}

TEST_F(ListenerCallbacks, UnusedSlotsStayEmpty) {
    auto* keys = listener<cc::EventListenerKeyboard>(
        "l = cc.EventListenerKeyboard:create()\n"
        "l:registerScriptHandler(function() end, 38)\n"
        "l:registerScriptHandler(function() end, 44)");
    ASSERT_NE(keys, nullptr);
    // Kind 38 fills onKeyPressed, while registering kind 44 on a keyboard listener leaves
    // onKeyReleased empty.
    EXPECT_TRUE(bool(keys->onKeyPressed));
    EXPECT_FALSE(bool(keys->onKeyReleased));
    auto* mouse = listener<cc::EventListenerMouse>(
        "l = cc.EventListenerMouse:create()\n"
        "l:registerScriptHandler(function() end, 50)\n"
        "l = l:clone()");
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(bool(mouse->onMouseDown));
    EXPECT_FALSE(bool(mouse->onMouseUp));
    EXPECT_TRUE(bool(mouse->onMouseMove));
    EXPECT_FALSE(bool(mouse->onMouseScroll));
}

}  // namespace
