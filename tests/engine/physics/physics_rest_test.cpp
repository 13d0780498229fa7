// Bodies put to rest and what may follow (kind changes, removals, shape
// changes, contacts), and steps whose values the solver could not take: a
// substep out of range, a groove of no length, a setter on a body whose motion
// is no longer finite.
#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsWorld.h"

#include "engine/base/support.h"

using namespace cc;
using enginetest::frames;

namespace {

// A running physics scene without a floor.
struct RestScene {
    Scene* scene;
    PhysicsWorld* world;
    explicit RestScene(Vec2 gravity = Vec2(0, -98)) {
        scene = Scene::createWithPhysics();
        Director* d = Director::getInstance();
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        frames(1);
        world = scene->getPhysicsWorld();
        world->setGravity(gravity);
    }
    Node* box(float x, float y, bool dynamic = true) {
        Node* n = Node::create();
        n->setPosition(x, y);
        n->setPhysicsBody(PhysicsBody::createBox(Size(20, 20)));
        if (!dynamic) n->getPhysicsBody()->setDynamic(false);
        scene->addChild(n);
        return n;
    }
};

int linesWith(const char* text) {
    int n = 0;
    for (const std::string& l : LogSink::getInstance()->lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

bool finitePlace(Node* n) { return std::isfinite(n->getPositionX()) && std::isfinite(n->getPositionY()); }

}  // namespace

// A box A at (200, 200) is put to rest while it touches nothing, touches a
// dynamic box B, touches a box B made not dynamic (a platform), or is joined
// to B; then A or B is changed in each way a game changes a resting body. The
// solver's bookkeeping of sleeping bodies must survive every order (the
// sanitizer build reports what it would not), and a body that cannot rest is
// refused with one line.
TEST(PhysicsRest, EveryOrderOfRestingKindChangesRemovalsAndShapeChangesIsSafe) {
    enum class With { nothing, dynamicBody, platform, joint };
    struct Setup {
        const char* what;
        With with;
        bool rests;  // whether A (and a dynamic B with it) is put to rest
    } setups[] = {
        {"touching nothing", With::nothing, true},
        {"touching a dynamic box", With::dynamicBody, true},
        {"on a box made not dynamic", With::platform, false},
        {"joined to a dynamic box", With::joint, true},
    };
    struct Then {
        const char* what;
        std::function<void(Node* a, Node* b, RestScene& s)> run;
    } thens[] = {
        {"nothing", [](Node*, Node*, RestScene&) {}},
        {"A made not dynamic", [](Node* a, Node*, RestScene&) { a->getPhysicsBody()->setDynamic(false); }},
        {"A removed from its parent", [](Node* a, Node*, RestScene&) { a->removeFromParent(); }},
        {"A's shapes removed", [](Node* a, Node*, RestScene&) { a->getPhysicsBody()->removeAllShapes(); }},
        {"A given a shape",
         [](Node* a, Node*, RestScene&) { a->getPhysicsBody()->addShape(PhysicsShapeCircle::create(5)); }},
        {"A made not dynamic, then removed",
         [](Node* a, Node*, RestScene&) {
             a->getPhysicsBody()->setDynamic(false);
             a->removeFromParent();
         }},
        {"A made not dynamic, then stripped of its shapes",
         [](Node* a, Node*, RestScene&) {
             a->getPhysicsBody()->setDynamic(false);
             a->getPhysicsBody()->removeAllShapes();
         }},
        {"A disabled", [](Node* a, Node*, RestScene&) { a->getPhysicsBody()->setEnable(false); }},
        {"A's body taken out of the world", [](Node* a, Node*, RestScene&) { a->getPhysicsBody()->removeFromWorld(); }},
        {"B made not dynamic", [](Node*, Node* b, RestScene&) { b->getPhysicsBody()->setDynamic(false); }},
        {"B removed", [](Node*, Node* b, RestScene&) { b->removeFromParent(); }},
        {"B made dynamic", [](Node*, Node* b, RestScene&) { b->getPhysicsBody()->setDynamic(true); }},
        {"a box dropped onto A", [](Node*, Node*, RestScene& s) { s.box(200, 240); }},
        {"a platform put against A", [](Node*, Node*, RestScene& s) { s.box(215, 200, false); }},
        {"A woken and rested again",
         [](Node* a, Node*, RestScene&) {
             a->getPhysicsBody()->setResting(false);
             a->getPhysicsBody()->setResting(true);
         }},
    };
    for (const Setup& setup : setups) {
        for (const Then& then : thens) {
            SCOPED_TRACE(std::string(setup.what) + ", then " + then.what);
            // Without gravity two boxes that overlap a little stay in contact
            // for the frames the case needs.
            RestScene s(setup.with == With::platform ? Vec2(0, -98) : Vec2::ZERO);
            Node* a = s.box(200, 200);
            Node* b = s.box(200, setup.with == With::nothing ? -500.f : 181.f, setup.with != With::platform);
            if (setup.with == With::joint) {
                b->setPositionY(150);
                auto* j = PhysicsJointPin::construct(a->getPhysicsBody(), b->getPhysicsBody(), Vec2(200, 175));
                ASSERT_NE(j, nullptr);
                s.world->addJoint(j);
            }
            a->retain();
            b->retain();
            frames(2);
            LogSink::getInstance()->clear();
            a->getPhysicsBody()->setResting(true);
            EXPECT_EQ(a->getPhysicsBody()->isResting(), setup.rests);
            EXPECT_EQ(linesWith("PhysicsBody::setResting: refused"), setup.rests ? 0 : 1);
            if (setup.with == With::dynamicBody || setup.with == With::joint)
                EXPECT_TRUE(b->getPhysicsBody()->isResting());  // with A, in one group
            frames(2);
            EXPECT_EQ(a->getPhysicsBody()->isResting(), setup.rests);
            then.run(a, b, s);
            frames(5);
            EXPECT_TRUE(finitePlace(a));
            EXPECT_TRUE(finitePlace(b));
            if (!a->getPhysicsBody()->isDynamic()) EXPECT_FALSE(a->getPhysicsBody()->isResting());
            if (!a->getParent()) EXPECT_EQ(a->getPhysicsBody()->getWorld(), nullptr);
            a->release();
            b->release();
            Director::getInstance()->replaceScene(Scene::create());
            frames(2);
            enginetest::drain();
        }
    }
}

// A body that is not dynamic, or is in no world, cannot rest: refused with a line.
TEST(PhysicsRest, ABodyThatCannotSleepIsRefusedWithOneLine) {
    RestScene s;
    Node* platform = s.box(0, 0, false);
    frames(1);
    LogSink::getInstance()->clear();
    platform->getPhysicsBody()->setResting(true);
    EXPECT_FALSE(platform->getPhysicsBody()->isResting());
    EXPECT_EQ(linesWith("PhysicsBody::setResting: refused"), 1);
    PhysicsBody* loose = PhysicsBody::createBox(Size(5, 5));
    loose->setResting(true);
    EXPECT_FALSE(loose->isResting());
    EXPECT_EQ(linesWith("PhysicsBody::setResting: refused"), 2);
}
