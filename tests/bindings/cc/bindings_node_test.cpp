// The node, scene and special-node bindings, seen from both sides: Lua calls
// them, the test reads the engine objects they reached.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "2d/DrawNode.h"
#include "2d/Layer.h"
#include "2d/MotionStreak.h"
#include "2d/ProgressTimer.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "renderer/Texture2D.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/conversions/ObjectConversions.h"

#include "tests/support/launched.h"

namespace {

// Adds nothing to Launched; each test sets up its own nodes and Lua globals.
struct NodeBindings : test_support::Launched {};

// A child fetched through a cc.Node method carries the metatable of its own class. The gradient
// reaches methods from up its base chain, down to Node's setPosition.
TEST_F(NodeBindings, AChildReachesLuaUnderItsMostDerivedClass) {
    cc::Node* parent = cc::Node::create();
    cc::Sprite* sprite = cc::Sprite::create();
    cc::LayerGradient* gradient = cc::LayerGradient::create();
    // Tags 1 and 2 are the keys the Lua lookups use.
    parent->addChild(sprite, 0, 1);
    parent->addChild(gradient, 0, 2);
    give("parent", parent, "cc.Node");
    // Neither child has been seen by Lua before this push.
    ASSERT_EQ(run("assert(getmetatable(cc.Sprite) ~= getmetatable(cc.Node))"), "");
    EXPECT_EQ(run("assert(getmetatable(parent:getChildByTag(1)) == getmetatable(cc.Sprite))"), "");
    EXPECT_EQ(run("local g = parent:getChildByTag(2); assert(g.getEndColor and g.changeWidth and g.setPosition)"), "");
    // The children come back in insertion order, and the same engine child compares equal to the
    // value getChildByTag returns.
    EXPECT_EQ(run("local k = parent:getChildren(); assert(#k == 2 and k[1] == parent:getChildByTag(1))"), "");
}

TEST_F(NodeBindings, ANullRendererNeverReachesTheEngine) {
    cc::Node* node = cc::Node::create();
    cc::Scene* scene = cc::Scene::create();
    give("node", node, "cc.Node");
    give("scene", scene, "cc.Scene");
    // The identity matrix as 16 numbers reads the same in row or column order.
    const std::string matrix = "{1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}";
    // Captured so the final check counts only the two zero-argument calls.
    unsigned before = node->getDrawCount();
    // Each nil-renderer form is refused with the exact message shown, and neither draw count
    // moves.
    EXPECT_TRUE(endsWith(run("node:draw(nil, " + matrix + ", 0)"),
                         "cc.Node:draw has wrong number of arguments: 3, was expecting 3 \n"));
    EXPECT_TRUE(endsWith(run("node:visit(nil, " + matrix + ", 0)"),
                         "cc.Node:visit has wrong number of arguments: 3, was expecting 3 \n"));
    EXPECT_TRUE(endsWith(run("scene:render(nil)"), "invalid arguments in function 'lua_cc_Scene_render'"));
    EXPECT_EQ(node->getDrawCount(), before);
    EXPECT_EQ(scene->getDrawCount(), 0u);
    // The zero-argument forms are accepted, and together they add exactly 2 to the node's draw
    // count.
    EXPECT_EQ(run("node:draw(); node:visit()"), "");
    EXPECT_EQ(node->getDrawCount(), before + 2);
}

// Primitives are recorded in call order, one per call, so index i is the i-th Lua call.
TEST_F(NodeBindings, DrawNodeFormsReachTheirOverloads) {
    cc::DrawNode* d = cc::DrawNode::create();
    give("d", d, "cc.DrawNode");
    ASSERT_EQ(run("local p, q, r, s = {x=0,y=0}, {x=2,y=0}, {x=2,y=3}, {x=0,y=3}\n"
                  "local c = {r=1,g=0.5,b=0,a=1}\n"
                  "d:drawRect(p, q, r, s, c)\n"
                  "d:drawRect(p, r, c)\n"
                  "d:drawCircle(p, 5, 0.5, 16, true, c)\n"
                  "d:drawCircle(p, 5, 0.5, 16, false, 2, 3, c)\n"
                  "d:drawSolidCircle(p, 4, 0, 300, c)\n"
                  "d:drawSolidCircle(p, 4, 0, 12, 0.5, 0.25, c)\n"
                  "d:drawCubicBezier(p, q, r, s, 7, c)\n"),
              "");
    const auto& prims = d->getPrimitives();
    ASSERT_EQ(prims.size(), 7u);
    using K = cc::DrawNode::PrimitiveKind;
    // Four corners give a closed POLY of 4 points. Two opposite corners, (0,0) and (2,3), give a
    // RECT whose other corners include (2,0).
    EXPECT_EQ(prims[0].kind, K::POLY);
    EXPECT_TRUE(prims[0].closed);
    EXPECT_EQ(prims[0].points.size(), 4u);
    EXPECT_EQ(prims[1].kind, K::RECT);
    EXPECT_EQ(prims[1].points[2], cc::Vec2(2, 3));
    EXPECT_EQ(prims[1].points[1], cc::Vec2(2, 0));
    EXPECT_EQ(prims[2].kind, K::CIRCLE);
    EXPECT_TRUE(prims[2].lineToCenter);
    EXPECT_EQ(prims[2].segments, 16u);
    EXPECT_FLOAT_EQ(prims[2].scaleX, 1.f);
    // The eight-argument circle form carries scale 2 by 3, while the six-argument form keeps scale
    // 1.
    EXPECT_FLOAT_EQ(prims[3].scaleX, 2.f);
    EXPECT_FLOAT_EQ(prims[3].scaleY, 3.f);
    EXPECT_FALSE(prims[3].lineToCenter);
    EXPECT_EQ(prims[4].kind, K::SOLID_CIRCLE);
    EXPECT_EQ(prims[4].segments, 300u);
    EXPECT_FLOAT_EQ(prims[5].scaleY, 0.25f);
    EXPECT_EQ(prims[6].kind, K::CUBIC_BEZIER);
    EXPECT_EQ(prims[6].segments, 7u);
    EXPECT_FLOAT_EQ(prims[6].color.g, 0.5f);
    EXPECT_EQ(run("d:clear()"), "");
    EXPECT_TRUE(d->getPrimitives().empty());
}

// A texture object is kept as is. A file name that fails to load and a plain number both leave the
// streak with no texture rather than raising an error.
TEST_F(NodeBindings, MotionStreakTakesATextureObjectOrAFileName) {
    auto* texture = new cc::Texture2D();
    texture->autorelease();
    give("texture", texture, "cc.Texture2D");
    EXPECT_EQ(run("streak = cc.MotionStreak:create(0.5, 1, 8, {r=1,g=2,b=3}, texture)\n"
                  "assert(streak:getTexture() == texture)\n"
                  "byPath = cc.MotionStreak:create(0.5, 1, 8, {r=1,g=2,b=3}, 'missing.png')\n"
                  "assert(byPath:getTexture() == nil)\n"
                  "byNumber = cc.MotionStreak:create(0.5, 1, 8, {r=1,g=2,b=3}, 12)\n"
                  "assert(byNumber:getTexture() == nil)\n"),
              "");
    // Reads the Lua global back as the engine pointer.
    auto* streak = global<cc::MotionStreak>("streak");
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getTexture(), texture);
    EXPECT_FLOAT_EQ(streak->getStroke(), 8.f);
    EXPECT_EQ(streak->getMaxPoints(), 32u);
    // Moves shorter than the minimum segment add no point; faded points go.
    streak->setPosition(0, 0);
    streak->update(0.1f);
    streak->setPosition(0.5f, 0);
    streak->update(0.1f);
    EXPECT_EQ(streak->getPointCount(), 1u);
    streak->setPosition(5, 0);
    streak->update(0.1f);
    EXPECT_EQ(streak->getPointCount(), 2u);
    streak->update(0.45f);
    EXPECT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(run("streak:reset()"), "");
    EXPECT_EQ(streak->getPointCount(), 0u);
}

// The timer takes the sprite's 40 by 10 size. A type of -3 is ignored, a percentage of 250 reads
// back as 100, and an opacity of 300 reads back on the sprite as 44, which is 300 wrapped to 8
// bits.
TEST_F(NodeBindings, ProgressTimerOnARealSprite) {
    cc::Sprite* sprite = cc::Sprite::create();
    sprite->setContentSize(cc::Size(40, 10));
    give("sprite", sprite, "cc.Sprite");
    EXPECT_EQ(run("timer = cc.ProgressTimer:create(sprite)\n"
                  "assert(timer:getSprite() == sprite)\n"
                  "local s = timer:getContentSize(); assert(s.width == 40 and s.height == 10)\n"
                  "timer:setType(1); assert(timer:getType() == 1)\n"
                  "timer:setType(-3); assert(timer:getType() == 1)\n"
                  "timer:setPercentage(250); assert(timer:getPercentage() == 100)\n"
                  "timer:setOpacity(300); assert(sprite:getOpacity() == 44)\n"),
              "");
    struct Case {
        const char* code;
        const char* tail;
    } cases[] = {
        {"timer:setReverseDirection(1)",
         "cc.ProgressTimer:setReverseProgress has wrong number of arguments: 1, was expecting 1 \n"},
        {"timer:setReverseDirection(true, 1)",
         "cc.ProgressTimer:setReverseProgress has wrong number of arguments: 2, was expecting 1 \n"},
        {"cc.ProgressTimer:create(cc.Node:create())", "invalid arguments in function 'lua_cc_ProgressTimer_create'"},
    };
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_TRUE(endsWith(err, c.tail)) << c.code << " gave: " << err;
    }
    EXPECT_EQ(run("timer:setReverseDirection(true); assert(timer:isReverseDirection())"), "");
    // A nil sprite yields nil, not an error.
    EXPECT_EQ(run("assert(cc.ProgressTimer:create(nil) == nil)"), "");
}

// addLayer(nil) adds nothing, so there are 2 layers. Indexes -1, 2 and INT_MAX leave b in place.
// switchToAndReleaseMe(0) brings a back and empties slot 1, so a later switchTo(1) leaves a as the
// child.
TEST_F(NodeBindings, LayerMultiplexRefusesIndexesOutsideItsLayers) {
    cc::LayerMultiplex* m = cc::LayerMultiplex::create();
    give("m", m, "cc.LayerMultiplex");
    ASSERT_EQ(run("a, b = cc.Layer:create(), cc.Layer:create()\n"
                  "m:addLayer(a); m:addLayer(b); m:addLayer(nil)\n"
                  "assert(a:getParent() == m)\n"
                  "m:switchTo(1); assert(b:getParent() == m and a:getParent() == nil)\n"
                  "for _, bad in ipairs({-1, 2, 2147483647}) do m:switchTo(bad) end\n"
                  "assert(b:getParent() == m)\n"
                  "m:switchToAndReleaseMe(0); assert(a:getParent() == m and b:getParent() == nil)\n"
                  "m:switchTo(1); assert(a:getParent() == m)\n"),
              "");
    EXPECT_EQ(m->getLayerCount(), 2);
    EXPECT_EQ(m->getEnabledLayer(), 0);
    EXPECT_EQ(m->getLayerAt(1), nullptr);
    EXPECT_TRUE(endsWith(run("m:switchTo()"),
                         "cc.LayerMultiplex:switchTo has wrong number of arguments: 0, was expecting 1 \n"));
    EXPECT_TRUE(endsWith(run("m:addLayer(cc.Node:create())"),
                         "invalid arguments in function 'lua_cc_LayerMultiplex_addLayer'"));
}

// The id 7.8 truncates to 7, x stays 1.25, and y = 1e-46 is below half the smallest positive
// float, so it becomes 0. A touch made by new is expected to sit in the current autorelease pool.
TEST_F(NodeBindings, TouchInfoReachesTheEngineAsAnIntAndTwoFloats) {
    ASSERT_EQ(run("t = cc.Touch:new(); t:setTouchInfo(7.8, 1.25, 1e-46)"), "");
    auto* touch = global<cc::Touch>("t");
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->getID(), 7);
    EXPECT_EQ(touch->getLocationInView(), cc::Vec2(1.25f, 0.f)) << "the y rounded to single precision";
    EXPECT_TRUE(cc::PoolManager::getInstance()->getCurrentPool()->contains(touch));
}

}  // namespace
