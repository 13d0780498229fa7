// Engine objects that are not reference counted: when one goes, the userdata
// scripts hold for it become dead objects.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"

#include "app/Registrations.h"

#include "tests/support/launched.h"

namespace {
struct PlainObjects : test_support::Launched {};

TEST_F(PlainObjects, AWorldThatGoesLeavesScriptsADeadObject) {
    bridge_usertype(L, "cc.PhysicsWorld");  // the class, when the physics module has not made it
    ASSERT_EQ(run("s = cc.Scene:createWithPhysics(); w = s:getPhysicsWorld(); w2 = s:getPhysicsWorld()"), "");
    lua_getglobal(L, "w");
    lua_getglobal(L, "w2");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));  // one userdata per world
    void* world = bridge_tousertype(L, -1, nullptr);
    EXPECT_NE(world, nullptr);
    lua_settop(L, 0);
    ASSERT_EQ(run("s = nil"), "");
    lua_gc(L, LUA_GCCOLLECT, 0);
    cc::PoolManager::getInstance()->getCurrentPool()->clear();  // the scene and its world go
    lua_getglobal(L, "w");
    EXPECT_EQ(bridge_tousertype(L, -1, nullptr), nullptr);
    lua_settop(L, 0);
}

TEST_F(PlainObjects, ContactHandlersServeTheStateThatReplacesAClosedOne) {
    // The contact callbacks keep what they found in a state; once that state
    // closes, a new one gets its own, with live solve records.
    const char* script = R"(
        local scene = cc.Scene:createWithPhysics()
        local d = cc.Director:getInstance()
        if d:getRunningScene() then d:replaceScene(scene) else d:runWithScene(scene) end
        local floor = cc.Node:create()
        floor:setPhysicsBody(cc.PhysicsBody:createEdgeSegment({x = -1000, y = 50}, {x = 1000, y = 50}))
        floor:getPhysicsBody():setContactTestBitmask(-1)
        scene:addChild(floor)
        local ball = cc.Node:create()
        ball:setPosition(0, 60)
        ball:setPhysicsBody(cc.PhysicsBody:createCircle(10))
        ball:getPhysicsBody():setContactTestBitmask(-1)
        scene:addChild(ball)
        solves, frictions = 0, 0
        local l = cc.EventListenerPhysicsContact:create()
        l:registerScriptHandler(function(c, s)
            solves = solves + 1
            if math.abs(s:getFriction() - 0.25) < 1e-4 then frictions = frictions + 1 end
            return true
        end, 54)
        d:getEventDispatcher():addEventListenerWithFixedPriority(l, 1)
    )";
    cc::Director* director = cc::Director::getInstance();
    float dt = director->getFixedDeltaTime();
    director->setFixedDeltaTime(1.f / 60.f);
    for (int state = 0; state < 3; ++state) {
        lua_cc_open_all_modules(L);
        lua_settop(L, 0);
        ASSERT_EQ(run(script), "") << "state " << state;
        frames(8);
        EXPECT_GE(std::stoi(eval("solves")), 3) << "state " << state;
        EXPECT_EQ(eval("solves == frictions"), "true") << "state " << state;
        // Everything the state knows goes before it closes.
        director->getEventDispatcher()->removeAllEventListeners();
        director->replaceScene(cc::Scene::create());
        frames(2);
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
        cc::LuaEngine::destroyInstanceForTests();
        cc::LuaEngine* engine = cc::LuaEngine::getInstance();
        cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
    }
    director->setFixedDeltaTime(dt);
}

TEST_F(PlainObjects, ContactsThatShareAQuickSlotEachGetTheirOwnUserdata) {
    // The contact callbacks find a contact heard before in a slot chosen by
    // its Lua id: two contacts whose ids choose the same slot take turns in
    // it, and each handler call still gets its own contact.
    lua_cc_open_all_modules(L);
    lua_settop(L, 0);
    cc::PhysicsShape* shapes[4];
    for (cc::PhysicsShape*& shape : shapes) shape = cc::PhysicsShapeCircle::create(5.f);
    give("a1", shapes[0], "cc.PhysicsShape");
    give("a2", shapes[2], "cc.PhysicsShape");
    ASSERT_EQ(run(R"(
        first, wrong, calls = {}, 0, 0
        l = cc.EventListenerPhysicsContact:create()
        l:registerScriptHandler(function(c)
            calls = calls + 1
            local a = c:getShapeA()
            local name = rawequal(a, a1) and 'one' or (rawequal(a, a2) and 'two' or '?')
            first[name] = first[name] or c
            if name ~= expected or not rawequal(first[name], c) then wrong = wrong + 1 end
            return true
        end, 53)
    )"),
              "");
    auto* listener = global<cc::EventListenerPhysicsContact>("l");
    ASSERT_NE(listener, nullptr);
    cc::PhysicsContact* one = cc::PhysicsContact::construct(shapes[0], shapes[1]);
    cc::PhysicsContact* two = cc::PhysicsContact::construct(shapes[2], shapes[3]);
    two->_objectId = one->_objectId + 4096 * 1024;  // the same slot, and no id in use
    for (int i = 0; i < 6; ++i) {
        bool first = i % 2 == 0;
        ASSERT_EQ(run(std::string("expected = '") + (first ? "one" : "two") + "'"), "");
        EXPECT_TRUE(listener->onContactBegin(first ? *one : *two));
    }
    EXPECT_EQ(eval("calls"), "6");
    EXPECT_EQ(eval("wrong"), "0");
    EXPECT_EQ(eval("rawequal(first.one, first.two)"), "false");
    one->release();
    two->release();
    ASSERT_EQ(run("first, l = nil, nil"), "");
}

}  // namespace
