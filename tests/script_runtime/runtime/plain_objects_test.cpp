// Engine objects that are not reference counted: when one goes, the userdata
// scripts hold for it become dead objects.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "physics/PhysicsWorld.h"
#include "bridge/bridge.h"
#include "tests/support/launched.h"

namespace {
struct PlainObjects : test_support::Launched {};
}  // namespace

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
