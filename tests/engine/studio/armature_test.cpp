// Armatures as a player sees them: bones posed between key frames over fixed
// steps, movement and frame events in the order they happen, callbacks that
// survive their armature going away, and refused indexes and names.
#include "studio/Armature.h"

#include <functional>
#include <memory>

#include "2d/Sprite.h"
#include "studio/ArmatureDataManager.h"

#include "studio_support.h"

using namespace studio;
using studiotest::EditorFiles;

namespace {

// Holds every event that record's callbacks report, one string each, in the order they arrive, so
// a test can compare the whole sequence with a single vector.
struct Recorded {
    std::vector<std::string> events;
};

// Registers hero.json with the shared data manager before creating the armature named hero.
// Without the registration the create call has no data, and RemovingAFileForgetsItsData shows that
// it then returns null and writes a line.
Armature* loadHero() {
    ArmatureDataManager::getInstance()->addArmatureFileInfo("hero.json");
    return Armature::create("hero");
}

// Installs both animation callbacks, each capturing r by reference, so r must outlive every tick
// in which the armature can still fire them. Movement events become type:movement and frame events
// become frame:bone:event:origin:current.
void record(Armature* armature, Recorded& r) {
    armature->getAnimation()->setMovementEventCallFunc([&r](Armature*, MovementEventType type, const std::string& id) {
        // The event type's value indexes these strings, so their order must follow the order of
        // MovementEventType's values.
        static const char* names[] = {"start", "complete", "loopComplete"};
        r.events.push_back(std::string(names[type]) + ":" + id);
    });
    armature->getAnimation()->setFrameEventCallFunc([&r](Bone* bone, const std::string& name, int origin, int current) {
        r.events.push_back("frame:" + bone->getName() + ":" + name + ":" + std::to_string(origin) + ":" +
                           std::to_string(current));
    });
}

TEST_F(EditorFiles, ArmatureBuildsItsBonesFromTheFile) {
    Armature* hero = loadHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->getBone("arm"), nullptr);
    EXPECT_EQ(hero->getBone("arm")->getParentBone(), hero->getBone("body"));
    // The file gives exactly two bones, with arm parented to body. It also gives two movements:
    // walk, and wave, which later tests play as index 1.
    EXPECT_EQ(hero->getBoneDic().size(), 2);
    EXPECT_EQ(hero->getAnimation()->getMovementCount(), 2);
    auto* texture = ArmatureDataManager::getInstance()->getTextureData("arm");
    ASSERT_NE(texture, nullptr);
    // The arm's texture has one contour of three vertices, and asking for contour 1 gives null
    // instead of failing.
    EXPECT_EQ(texture->getContourData(0)->vertexList.size(), 3u);
    EXPECT_EQ(texture->getContourData(1), nullptr);
    // Loading a well-formed file writes no line.
    EXPECT_TRUE(newLines().empty());
}

TEST_F(EditorFiles, MovementTweensBonesAndReportsEventsInOrder) {
    Armature* hero = loadHero();
    Recorded r;
    record(hero, r);
    scene->addChild(hero);
    hero->getAnimation()->play("walk");
    enginetest::frames(5);
    // Half way from x 0 to 100; the arm follows its parent and adds its own 10.
    EXPECT_FLOAT_EQ(hero->getBone("body")->getTweenData()->x, 50.f);
    // m[12] holds the x translation of the arm's transform in armature space: the body's 50 plus
    // the arm's own 10 gives 60.
    EXPECT_FLOAT_EQ(hero->getBone("arm")->getNodeToArmatureTransform().m[12], 60.f);
    enginetest::frames(5);
    // Events come in the order they happen. The lift event keyed at frame 0 is reported with
    // current frame 1 on the first pass and 0 after the loop, while drop is reported at its own
    // frame 5. loopComplete falls between the two passes.
    std::vector<std::string> expected = {"start:walk", "frame:arm:lift:0:1", "frame:arm:drop:5:5", "loopComplete:walk",
                                         "frame:arm:lift:0:0"};
    EXPECT_EQ(r.events, expected);
    // A looping movement stays current after loopComplete.
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "walk");
}

TEST_F(EditorFiles, MovementThatDoesNotLoopCompletesOnce) {
    Armature* hero = loadHero();
    Recorded r;
    record(hero, r);
    scene->addChild(hero);
    // Index 1 is wave, which does not loop. Eight frames are enough for one start and one
    // complete, after which the current movement ID is empty.
    hero->getAnimation()->playWithIndex(1);
    enginetest::frames(8);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start:wave", "complete:wave"}));
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "");
    EXPECT_EQ(hero->getBone("arm")->getTweenData()->a, 55);
}

TEST_F(EditorFiles, MovementListPlaysEachInTurn) {
    Armature* hero = loadHero();
    Recorded r;
    record(hero, r);
    scene->addChild(hero);
    // Index 7 is beyond the two movements, so only the two wave entries play, and twelve frames
    // see two completes.
    hero->getAnimation()->playWithIndexes({1, 7, 1}, -1, false);  // 7 is skipped
    enginetest::frames(12);
    int completes = 0;
    // Each comparison adds a bool, which counts as 1 when it matches.
    for (auto& e : r.events) completes += e == "complete:wave";
    EXPECT_EQ(completes, 2);
}

TEST_F(EditorFiles, CallbackMaySetItselfAgainAndRemoveTheArmature) {
    Armature* hero = loadHero();
    scene->addChild(hero);
    // The token's use count tells how many copies of the callback exist: one held here and one
    // inside the installed callback.
    auto token = std::make_shared<int>(0);
    int calls = 0;
    hero->getAnimation()->setMovementEventCallFunc([&calls, token](Armature* a, MovementEventType, const std::string&) {
        ++calls;
        // Replacing the running callback and dropping the last holder of the
        // armature inside the callback must both be safe.
        a->getAnimation()->setMovementEventCallFunc(nullptr);
        a->removeFromParent();
    });
    hero->getAnimation()->play("walk");
    EXPECT_EQ(token.use_count(), 2);
    enginetest::frames(3);
    // The callback clears itself on its first run, so the rest of the three frames fire nothing
    // more.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(token.use_count(), 1);  // freed with its armature (and its replacement)
}

TEST_F(EditorFiles, CallbacksAreFreedWithTheArmature) {
    Armature* hero = loadHero();
    // Holds the armature so it lives until the release below. The drain after that release
    // completes the freeing, and a count back at 1 shows the frame callback died with the
    // armature.
    hero->retain();
    auto token = std::make_shared<int>(0);
    hero->getAnimation()->setFrameEventCallFunc([token](Bone*, const std::string&, int, int) {});
    EXPECT_EQ(token.use_count(), 2);
    hero->release();
    enginetest::drain();
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(EditorFiles, IndexesAndNamesFromOutsideAreChecked) {
    Armature* hero = loadHero();
    // Discards earlier lines, so each case below is judged only by the line its own call writes.
    newLines();
    // Walk is started first, so the checks after the loop can show that the refused calls left it
    // playing.
    hero->getAnimation()->play("walk");
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { hero->getAnimation()->playWithIndex(5); }, "movement index 5 is out of range"},
        {[&] { hero->getAnimation()->playWithIndex(-1); }, "movement index -1 is out of range"},
        {[&] { hero->getAnimation()->play("fly"); }, "no movement named 'fly'"},
        {[&] { hero->getAnimation()->gotoAndPlay(11); }, "frame 11 is outside the movement"},
        {[&] { hero->getBone("arm")->changeDisplayWithIndex(3, true); }, "display index 3 is out of range"},
        {[&] { hero->addBone(Bone::create("leg"), "tail"); }, "no parent bone named 'tail'"},
        {[&] { hero->changeBoneParent(hero->getBone("arm"), "nobody"); }, "no parent bone named 'nobody'"},
    };
    for (auto& c : cases) {
        c.call();
        auto lines = newLines();
        // Each refused call writes exactly one line, and the case's message is printed when it
        // does not.
        ASSERT_EQ(lines.size(), 1u) << c.message;
        EXPECT_TRUE(studiotest::contains(lines[0], c.message)) << lines[0];
    }
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_EQ(hero->getBone("nope"), nullptr);
    // The leg bone was refused together with its missing parent tail, so the armature does not
    // hold it.
    EXPECT_EQ(hero->getBone("leg"), nullptr);
    // A bone cannot become its own ancestor.
    hero->changeBoneParent(hero->getBone("body"), "arm");
    // Arm is body's child, so making arm body's parent would close a cycle. The call is refused
    // and body keeps no parent.
    EXPECT_EQ(hero->getBone("body")->getParentBone(), nullptr);
}

TEST_F(EditorFiles, BonesShowOneDisplayAtATime) {
    Bone* bone = Bone::create("b");
    cc::Node* first = cc::Node::create();
    cc::Node* second = cc::Node::create();
    bone->addDisplay(first, 0);
    bone->addDisplay(second, 1);
    // Showing index 1 makes second the render node and parents it to the bone. Showing 0 then
    // unparents second and parents first, so only one display is attached at a time, and -1 shows
    // none.
    bone->changeDisplayWithIndex(1, false);
    EXPECT_EQ(bone->getDisplayRenderNode(), second);
    EXPECT_EQ(second->getParent(), bone);
    bone->changeDisplayWithIndex(0, false);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(first->getParent(), bone);
    bone->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(bone->getDisplayRenderNode(), nullptr);
    bone->removeDisplay(7);  // refused quietly
    // The refused remove leaves both displays in the list.
    EXPECT_EQ(bone->getDisplayManager()->getDecorativeDisplayList().size(), 2);
}

// A bone freed while it shows a display lets the display go once: the display
// outlives it, unparented, held only by whoever else retained it.
TEST_F(EditorFiles, BonesAndArmaturesFreedWhileShowingADisplayFreeThemselvesOnce) {
    struct Case {
        const char* what;
        // Makes the owner and shows a display; the owner is left to the pool or put in the scene.
        std::function<cc::Node*(cc::Scene*)> make;
        bool inScene;      // then it leaves the scene
        const char* bone;  // whose display is watched
    } cases[] = {
        {"a bone left to the pool",
         [](cc::Scene*) -> cc::Node* {
             Bone* bone = Bone::create("b");
             bone->addDisplay(cc::Sprite::create(), 0);
             bone->changeDisplayWithIndex(0, true);
             return bone;
         },
         false, nullptr},
        {"an armature from a file leaving the scene",
         [](cc::Scene* scene) -> cc::Node* {
             ArmatureDataManager::getInstance()->addArmatureFileInfo("shown.json");
             Armature* armature = Armature::create("shown");
             scene->addChild(armature);
             armature->getAnimation()->play("idle");
             // Two frames of idle run the armature in the scene before it is handed back.
             enginetest::frames(2);
             return armature;
         },
         true, "body"},
        {"an armature from a file left to the pool",
         [](cc::Scene*) -> cc::Node* {
             ArmatureDataManager::getInstance()->addArmatureFileInfo("shown.json");
             return Armature::create("shown");
         },
         false, "arm"},  // its display is the child armature
    };
    for (const Case& c : cases) {
        cc::Node* owner = c.make(scene);
        ASSERT_NE(owner, nullptr) << c.what;
        // A case with no bone name watches the owner itself, which is then a Bone.
        Bone* bone = c.bone ? static_cast<Armature*>(owner)->getBone(c.bone) : static_cast<Bone*>(owner);
        ASSERT_NE(bone, nullptr) << c.what;
        cc::Node* shown = bone->getDisplayRenderNode();
        ASSERT_NE(shown, nullptr) << c.what;
        EXPECT_EQ(shown->getParent(), bone) << c.what;
        // The test's own hold keeps the display alive past its owner. Once the owner is freed,
        // this hold must be the only one left, a count of 1.
        shown->retain();
        // Only the scene case leaves the scene; in the other cases the pool is the only holder.
        if (c.inScene) owner->removeFromParent();
        enginetest::drain();
        enginetest::frames(1);
        EXPECT_EQ(shown->getParent(), nullptr) << c.what;
        EXPECT_EQ(shown->getReferenceCount(), 1u) << c.what;
        shown->release();
    }
    // Forgets shown.json, which the armature cases registered.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("shown.json");
}

TEST_F(EditorFiles, AsyncArmatureFileCallsBackOnTheNextTick) {
    struct Target : cc::Ref {
        // -1 marks that progress was never called.
        float percent = -1.f;
        void progress(float p) { percent = p; }
    };
    auto* target = new Target();
    // Removing hero.json first means the data must come from this async load and not from an
    // earlier registration.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("hero.json");
    ArmatureDataManager::getInstance()->addArmatureFileInfoAsync("hero.json", target,
                                                                 static_cast<SEL_SCHEDULE>(&Target::progress));
    // Right after the call the data is not there yet. It arrives within the next two frames, and
    // the callback receives 1 as its progress.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("hero"), nullptr);
    enginetest::frames(2);
    EXPECT_FLOAT_EQ(target->percent, 1.f);
    EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData("hero"), nullptr);
    // Ends the hold that new gave the target.
    target->release();
}

}  // namespace

namespace {

TEST_F(EditorFiles, BoneAtPointFindsTheTopmostDisplayUnderThePoint) {
    Armature* hero = loadHero();
    scene->addChild(hero);
    hero->setPosition(100.f, 100.f);
    for (const char* name : {"body", "arm"}) {
        cc::Node* display = cc::Node::create();
        display->setContentSize(cc::Size(20.f, 20.f));
        hero->getBone(name)->addDisplay(display, 0);
        hero->getBone(name)->changeDisplayWithIndex(0, true);
    }
    // The higher z order makes the arm the topmost bone where the two displays overlap.
    hero->getBone("arm")->setLocalZOrder(5);
    // The arm sits 10 to the right of the body: (115, 105) is over both.
    EXPECT_EQ(hero->getBoneAtPoint(115.f, 105.f), hero->getBone("arm"));
    // (105, 105) lies left of the arm's box, which starts 10 further right, so only the body is
    // under it. (300, 300) is under neither bone.
    EXPECT_EQ(hero->getBoneAtPoint(105.f, 105.f), hero->getBone("body"));
    EXPECT_EQ(hero->getBoneAtPoint(300.f, 300.f), nullptr);
}

TEST_F(EditorFiles, BoneThatIgnoresMovementDataKeepsItsSetupPose) {
    Armature* hero = loadHero();
    scene->addChild(hero);
    // Set before play, so the body keeps x 0 where walk would have moved it to 50 after five
    // frames.
    hero->getBone("body")->setIgnoreMovementBoneData(true);
    hero->getAnimation()->play("walk");
    enginetest::frames(5);
    EXPECT_FLOAT_EQ(hero->getBone("body")->getTweenData()->x, 0.f);
    EXPECT_TRUE(hero->getBone("body")->getIgnoreMovementBoneData());
}

TEST_F(EditorFiles, RemovingAFileForgetsItsData) {
    auto* manager = ArmatureDataManager::getInstance();
    manager->addArmatureFileInfo("hero.json");
    EXPECT_NE(manager->getAnimationData("hero"), nullptr);
    // Removing the file drops its armature, animation and texture data together.
    manager->removeArmatureFileInfo("hero.json");
    EXPECT_EQ(manager->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager->getAnimationData("hero"), nullptr);
    EXPECT_EQ(manager->getTextureData("arm"), nullptr);
    newLines();
    // Creating from forgotten data returns null and writes one line.
    EXPECT_EQ(Armature::create("hero"), nullptr);
    EXPECT_EQ(newLines().size(), 1u);
}

}  // namespace

namespace {

TEST_F(EditorFiles, DurationToBlendsIntoTheNextMovement) {
    Armature* hero = loadHero();
    Recorded r;
    scene->addChild(hero);
    hero->getAnimation()->play("walk");
    enginetest::frames(5);
    ASSERT_FLOAT_EQ(hero->getBone("body")->getTweenData()->x, 50.f);
    // Recording starts only now, so walk's own events are not in the list.
    record(hero, r);
    hero->getAnimation()->play("wave", 4);  // wave does not move the body: it blends back to rest
    enginetest::frames(2);
    // Over the four-frame blend the body goes from 50 back to 0: two frames in it is at 25, and
    // after four it is at rest.
    EXPECT_FLOAT_EQ(hero->getBone("body")->getTweenData()->x, 25.f);
    EXPECT_EQ(r.events, std::vector<std::string>{"start:wave"});
    enginetest::frames(2);
    EXPECT_FLOAT_EQ(hero->getBone("body")->getTweenData()->x, 0.f);
    enginetest::frames(4);
    // Eight frames after play, wave has started and completed once.
    EXPECT_EQ(r.events, (std::vector<std::string>{"start:wave", "complete:wave"}));
}

}  // namespace
