/*
 * Tests a singleton manager of named animations and the nodes made from them. Loading drops empty
 * and repeated names and lists the rest in sorted order, animCreate returns null for any name not
 * loaded, and purging unloads the names and stops the nodes that show them. The second test drives
 * a node through frames of a set duration: a clip plays its loop count and then the next clip, a
 * count of zero repeats until stopped, and an empty clip name is not played.
 */
#include "2d/HugeAnim.h"

#include <gtest/gtest.h>

#include "2d/Scene.h"

#include "engine/base/support.h"

using namespace cc;

TEST(EngineHugeAnim, ManagerLoadsAndPurgesByName) {
    HugeAnimManager* m = HugeAnimManager::getInstance();
    EXPECT_EQ(m, HugeAnimManager::getInstance());
    // The empty name and the second "hero" are dropped, which leaves {"boss", "hero"}.
    std::vector<std::string> names{"hero", "", "boss", "hero"};
    m->loadAnimations(names);
    EXPECT_EQ(m->getLoadedAnimations(), (std::vector<std::string>{"boss", "hero"}));
    EXPECT_EQ(HugeAnimeNode::animCreate("ghost"), nullptr);
    EXPECT_EQ(HugeAnimeNode::animCreate(""), nullptr);
    m->purgeAnimations();
    EXPECT_FALSE(m->isAnimationLoaded("hero"));
    EXPECT_EQ(HugeAnimeNode::animCreate("hero"), nullptr);
}

TEST(EngineHugeAnim, NodePlaysLoopsThenTheNextClipThenStops) {
    std::vector<std::string> names{"hero"};
    HugeAnimManager::getInstance()->loadAnimations(names);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    enginetest::frames(1);
    HugeAnimeNode* n = HugeAnimeNode::animCreate("hero");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getAnimationName(), "hero");
    scene->addChild(n);
    n->setLoopDuration(0.5f);
    n->Play("walk", 2, "idle", 1);
    EXPECT_TRUE(n->isPlaying());
    // With a 0.5 s loop, two frames of 0.5 s finish walk's two loops, so idle's single loop starts
    // and the next frame ends it.
    enginetest::frames(2, 0.5f);  // two loops of walk
    EXPECT_EQ(n->getCurrentClip(), "idle");
    enginetest::frames(1, 0.5f);
    EXPECT_FALSE(n->isPlaying());
    n->Play("run", 0);  // forever
    enginetest::frames(10, 0.5f);
    EXPECT_TRUE(n->isPlaying());
    // Ten 0.5 s frames over a 0.5 s loop count ten loops of a clip that never finishes on its own.
    EXPECT_EQ(n->getLoopsPlayed(), 10);
    n->Stop();
    EXPECT_FALSE(n->isPlaying());
    n->Play("", 1);  // refused
    EXPECT_FALSE(n->isPlaying());
    n->Play("run", 0);
    HugeAnimManager::getInstance()->purgeAnimations();  // stops the nodes that show them
    EXPECT_FALSE(n->isPlaying());
}
