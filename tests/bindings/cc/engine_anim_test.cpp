// The engine-build animation bindings reach the engine with the arguments in
// their order, and refused calls never do.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "2d/HugeAnim.h"
#include "2d/Scene.h"
#include "director/Director.h"

#include "tests/support/launched.h"

namespace {

// Each test starts an empty scene on a fixed 0.25 s frame step, loads the animations named hero
// through the Lua manager global m, and adds the node made in Lua to that scene. The fixture also
// keeps a C++ pointer to the node. Tests call play and stop from Lua and read the node's state
// from C++, so each run is checked both for a Lua error and for what reached the engine. Refused
// calls return no Lua error and leave the node as it was.
struct EngineAnimTest : test_support::Launched {
    cc::HugeAnimeNode* node = nullptr;

    void SetUp() override {
        Launched::SetUp();
        cc::Director* director = cc::Director::getInstance();
        director->setFixedDeltaTime(0.25f);
        director->runWithScene(cc::Scene::create());
        director->mainLoop();
        ASSERT_EQ(run("m = cc.HugeAnimManager:getInstance()\n"
                      "m:loadAnimations({'hero'})\n"
                      "node = cc.HugeAnimeNode:create('hero')"),
                  "");
        node = global<cc::HugeAnimeNode>("node");
        ASSERT_NE(node, nullptr);
        director->getRunningScene()->addChild(node);
    }
};

TEST_F(EngineAnimTest, PlayTakesTwoOrFourArgumentsInOrder) {
    EXPECT_EQ(node->getAnimationName(), "hero");
    EXPECT_EQ(run("node:play('walk', 2)"), "");
    EXPECT_TRUE(node->isPlaying());
    EXPECT_EQ(node->getCurrentClip(), "walk");
    // Eight frames of 0.25 s make the two seconds that two loops take.
    frames(8);  // two loops of one second
    EXPECT_FALSE(node->isPlaying());

    EXPECT_EQ(run("node:play('jump', 1, 'land', 1)"), "");
    EXPECT_EQ(node->getCurrentClip(), "jump");
    // Four frames make one second, which ends the single loop of jump.
    frames(4);
    EXPECT_EQ(node->getCurrentClip(), "land") << "the second clip follows the first";
    EXPECT_TRUE(node->isPlaying());
    // stop accepts extra arguments and still stops the node.
    EXPECT_EQ(run("node:stop(1, 2, 3)"), "");
    EXPECT_FALSE(node->isPlaying());
}

TEST_F(EngineAnimTest, RefusedCallsNeverReachTheEngine) {
    // Each form here returns no Lua error: too few arguments, a lone third argument, a count that
    // is not a number, a table for the second clip, and the manager passed as self. The only sign
    // of refusal is a node that is still not playing.
    const char* refused[] = {
        "node:play('walk')",           "node:play('walk', 1, 'next')",
        "node:play('walk', 'x')",      "node:play('walk', 1, 'next', 'x')",
        "node:play('walk', 1, {}, 1)", "cc.HugeAnimeNode.play(m, 'walk', 1)",
    };
    for (const char* code : refused) {
        EXPECT_EQ(run(code), "") << code;
        EXPECT_FALSE(node->isPlaying()) << code;
    }
    // A count of 0 is accepted and starts playing.
    EXPECT_EQ(run("node:play('walk', 0)"), "");
    EXPECT_TRUE(node->isPlaying());
    EXPECT_EQ(run("cc.HugeAnimeNode.stop(); cc.HugeAnimeNode.stop(m)"), "");
    EXPECT_TRUE(node->isPlaying()) << "stop without a node does nothing";
    // Called with a dot and nil as self, purge does nothing, and hero stays loaded.
    EXPECT_EQ(run("m.purgeAnimations(nil)"), "");
    EXPECT_TRUE(cc::HugeAnimManager::getInstance()->isAnimationLoaded("hero"));
    EXPECT_EQ(run("m:purgeAnimations()"), "");
    EXPECT_FALSE(cc::HugeAnimManager::getInstance()->isAnimationLoaded("hero"));
    EXPECT_FALSE(node->isPlaying()) << "purging stops the nodes";
}

}  // namespace
