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
using enginetest::runScene;

namespace {

// A running physics scene without a floor.
struct RestScene {
    Scene* scene;
    PhysicsWorld* world;
    explicit RestScene(Vec2 gravity = Vec2(0, -98)) {
        scene = Scene::createWithPhysics();
        runScene(scene);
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

namespace {

enum class RestWith { nothing, dynamicBody, platform, joint };

struct RestSetup {
    const char* what;
    RestWith with;
    bool rests;  // whether A (and a dynamic B with it) is put to rest
};

struct RestThen {
    const char* what;
    std::function<void(Node* a, Node* b, RestScene& s)> run;
};

const std::vector<RestThen>& restThens() {
    static const std::vector<RestThen> thens = {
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
    return thens;
}

// A put to rest as the setup says, then changed as the case says.
void restThenChange(const RestSetup& setup, const RestThen& then) {
    // Without gravity two boxes that overlap a little stay in contact for the
    // frames the case needs.
    RestScene s(setup.with == RestWith::platform ? Vec2(0, -98) : Vec2::ZERO);
    Node* a = s.box(200, 200);
    Node* b = s.box(200, setup.with == RestWith::nothing ? -500.f : 181.f, setup.with != RestWith::platform);
    if (setup.with == RestWith::joint) {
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
    if (setup.with == RestWith::dynamicBody || setup.with == RestWith::joint) {
        EXPECT_TRUE(b->getPhysicsBody()->isResting());  // with A, in one group
    }
    frames(2);
    EXPECT_EQ(a->getPhysicsBody()->isResting(), setup.rests);
    then.run(a, b, s);
    frames(5);
    EXPECT_TRUE(finitePlace(a));
    EXPECT_TRUE(finitePlace(b));
    if (!a->getPhysicsBody()->isDynamic()) {
        EXPECT_FALSE(a->getPhysicsBody()->isResting());
    }
    if (!a->getParent()) {
        EXPECT_EQ(a->getPhysicsBody()->getWorld(), nullptr);
    }
    a->release();
    b->release();
    Director::getInstance()->replaceScene(Scene::create());
    frames(2);
    enginetest::drain();
}

}  // namespace

// A box A at (200, 200) is put to rest while it touches nothing, touches a
// dynamic box B, touches a box B made not dynamic (a platform), or is joined
// to B; then A or B is changed in each way a game changes a resting body. The
// solver's bookkeeping of sleeping bodies must survive every order (the
// sanitizer build reports what it would not), and a body that cannot rest is
// refused with one line.
TEST(PhysicsRest, EveryOrderOfRestingKindChangesRemovalsAndShapeChangesIsSafe) {
    const RestSetup setups[] = {
        {"touching nothing", RestWith::nothing, true},
        {"touching a dynamic box", RestWith::dynamicBody, true},
        {"on a box made not dynamic", RestWith::platform, false},
        {"joined to a dynamic box", RestWith::joint, true},
    };
    for (const RestSetup& setup : setups) {
        for (const RestThen& then : restThens()) {
            SCOPED_TRACE(std::string(setup.what) + ", then " + then.what);
            restThenChange(setup, then);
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

// A manual step's substep (time x speed / substeps) that is not finite, or so
// long that it would reach the world's sleep threshold, is refused with one
// line and steps nothing; the solver would stop the process on the first and
// put every body to sleep on the second.
TEST(PhysicsSteps, ASubstepOutOfRangeIsRefusedAndTheWorldIsNotStepped) {
    struct Case {
        float speed, delta;
        int substeps;
        bool steps;
    } cases[] = {
        {1e30f, 1e30f, 1, false},   // infinite as a float
        {3.4e38f, 10.f, 1, false},  // past FLT_MAX
        {1e20f, 1e9f, 1, false},    // finite, and past the threshold of sleep
        {1e6f, 100.f, 1, false},    // 1e8 s: far past any game's step
        {3.4e38f, 3.4e38f, 1000, false}, {1.f, 0.1f, 3, true},
        {1e4f, 60.f, 2, true},  // 3e5 s a substep: a long, finite one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " x " + std::to_string(c.delta) + " / " + std::to_string(c.substeps));
        RestScene s;
        Node* n = s.box(0, 100);
        s.world->setAutoStep(false);
        s.world->setSpeed(c.speed);
        s.world->setSubsteps(c.substeps);
        unsigned before = s.world->getStepCount();
        LogSink::getInstance()->clear();
        s.world->step(c.delta);
        EXPECT_EQ(s.world->getStepCount(), before + (c.steps ? unsigned(c.substeps) : 0u));
        EXPECT_EQ(linesWith("PhysicsWorld::step: refused"), c.steps ? 0 : 1);
        EXPECT_FALSE(n->getPhysicsBody()->isResting());
        EXPECT_TRUE(finitePlace(n));
        if (!c.steps) {
            EXPECT_EQ(n->getPosition(), Vec2(0, 100));
        }
    }
}

// A groove whose two ends are one point has no direction to slide along: the
// solver's impulses for it are NaN. It is refused at construction and by its
// setters, with one line each.
TEST(PhysicsSteps, AGrooveOfNoLengthIsRefused) {
    RestScene s;
    PhysicsBody* ground = s.box(0, 0, false)->getPhysicsBody();
    PhysicsBody* crate = s.box(0, 50)->getPhysicsBody();
    LogSink::getInstance()->clear();
    EXPECT_EQ(PhysicsJointGroove::construct(ground, crate, Vec2(5, 5), Vec2(5, 5), Vec2::ZERO), nullptr);
    EXPECT_EQ(linesWith("PhysicsJointGroove::construct: refused"), 1);
    auto* groove = PhysicsJointGroove::construct(ground, crate, Vec2(-50, 5), Vec2(50, 5), Vec2::ZERO);
    ASSERT_NE(groove, nullptr);
    s.world->addJoint(groove);
    groove->setGrooveB(Vec2(-50, 5));
    EXPECT_EQ(linesWith("PhysicsJointGroove::setGrooveB: refused"), 1);
    groove->setGrooveA(Vec2(50, 5));
    EXPECT_EQ(linesWith("PhysicsJointGroove::setGrooveA: refused"), 1);
    EXPECT_EQ(groove->getGrooveA(), Vec2(-50, 5));
    EXPECT_EQ(groove->getGrooveB(), Vec2(50, 5));
    frames(10);
    EXPECT_TRUE(std::isfinite(crate->getVelocity().y));
}

// Inside a step a body can hold a velocity that is no longer finite (here from
// a groove made of no length behind the engine's back): a contact handler's
// setter on it, or a read of its place after its node moved, is refused with
// one line instead of reaching the solver's checks, and the body is stopped
// after the step as before.
TEST(PhysicsSteps, SettersFromContactHandlersOnABodyNoLongerFiniteAreRefused) {
    RestScene s;
    Node* ground = s.box(0, 0, false);
    Node* crate = s.box(0, 19);
    PhysicsBody* body = crate->getPhysicsBody();
    body->setContactTestBitmask(-1);
    ground->getPhysicsBody()->setContactTestBitmask(-1);
    auto* groove = PhysicsJointGroove::construct(ground->getPhysicsBody(), body, Vec2(-50, 19), Vec2(50, 19),
                                                 Vec2::ZERO);
    ASSERT_NE(groove, nullptr);
    s.world->addJoint(groove);
    frames(2);
    cpConstraint* c = groove->cpConstraints().front();
    cpGrooveJointSetGrooveB(c, cpGrooveJointGetGrooveA(c));
    int calls = 0;
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactPostSolve = [&](PhysicsContact&, const PhysicsContactPostSolve&) {
        ++calls;
        body->setAngularVelocity(1.f);
        body->setVelocity(Vec2(1, 1));
        crate->setPositionX(crate->getPositionX() + 1.f);
        (void)body->getPosition();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    LogSink::getInstance()->clear();
    frames(3);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_GT(calls, 0);
    EXPECT_GE(linesWith("PhysicsBody::setAngularVelocity: refused"), 1);
    EXPECT_GE(linesWith("PhysicsBody::setVelocity: refused"), 1);
    EXPECT_TRUE(std::isfinite(body->getVelocity().x));
    EXPECT_TRUE(finitePlace(crate));
}

namespace {

struct PairChange {
    const char* what;
    std::function<void(Node* a, Node* b)> make;
    std::function<bool(Node* a)> made;
};

const std::vector<PairChange>& pairChanges() {
    static const std::vector<PairChange> changes = {
        {"velocity", [](Node* a, Node*) { a->getPhysicsBody()->setVelocity(Vec2(3, 0)); },
         [](Node* a) { return a->getPhysicsBody()->getVelocity().x > 2.f; }},
        {"angular velocity", [](Node* a, Node*) { a->getPhysicsBody()->setAngularVelocity(2.f); },
         [](Node* a) { return a->getPhysicsBody()->getAngularVelocity() != 0.f; }},
        {"impulse", [](Node* a, Node*) { a->getPhysicsBody()->applyImpulse(Vec2(5, 0)); },
         [](Node* a) { return a->getPhysicsBody()->getVelocity().x > 0.f; }},
        {"force", [](Node* a, Node*) { a->getPhysicsBody()->applyForce(Vec2(500, 0)); },
         [](Node* a) { return a->getPhysicsBody()->getVelocity().x > 0.f; }},
        {"torque", [](Node* a, Node*) { a->getPhysicsBody()->applyTorque(5000.f); },
         [](Node* a) { return a->getPhysicsBody()->getAngularVelocity() != 0.f; }},
        {"the node moved and its body read",
         [](Node* a, Node*) {
             a->setPositionX(150);
             (void)a->getPhysicsBody()->getPosition();
         },
         [](Node* a) { return std::fabs(a->getPhysicsBody()->getPosition().x - 150.f) < 1.f; }},
        {"friction", [](Node* a, Node*) { a->getPhysicsBody()->getFirstShape()->setFriction(0.9f); },
         [](Node* a) { return a->getPhysicsBody()->getFirstShape()->getFriction() == 0.9f; }},
        {"a joint made and its collision set",
         [](Node* a, Node* b) {
             auto* j = PhysicsJointSpring::construct(a->getPhysicsBody(), b->getPhysicsBody(), Vec2::ZERO, Vec2::ZERO,
                                                     10.f, 1.f);
             j->setCollisionEnable(false);
             j->setStiffness(20.f);
             j->setMaxForce(100.f);
             PhysicsJoint::destroy(j);
         },
         [](Node*) { return true; }},
    };
    return changes;
}

enum PairWhere { fromBegin, fromPreSolve, fromPostSolve, fromQuery };

// A and B rest together; the handlers of another pair in contact (or a
// query's callback) change them once, from where the case says.
void changeRestingPair(PairWhere where, const PairChange& change) {
    RestScene s(Vec2::ZERO);
    Node* a = s.box(200, 200);
    Node* b = s.box(200, 219);
    // Another pair in contact, whose handlers make the change.
    Node* c = s.box(400, 200);
    Node* d = s.box(400, 219);
    c->getPhysicsBody()->setContactTestBitmask(-1);
    d->getPhysicsBody()->setContactTestBitmask(-1);
    frames(2);
    a->getPhysicsBody()->setResting(true);
    ASSERT_TRUE(b->getPhysicsBody()->isResting());
    frames(1);
    if (where == fromBegin) {
        // They part, and meet again on the way back.
        c->setPositionY(d->getPositionY() + 60);
        c->getPhysicsBody()->setVelocity(Vec2(0, -600));
    }
    bool done = false;
    auto once = [&]() {
        if (done) return;
        done = true;
        change.make(a, b);
    };
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [&](PhysicsContact&) {
        if (where == fromBegin) once();
        return true;
    };
    listener->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
        if (where == fromPreSolve) once();
        return true;
    };
    listener->onContactPostSolve = [&](PhysicsContact&, const PhysicsContactPostSolve&) {
        if (where == fromPostSolve) once();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    if (where == fromQuery) {
        s.world->queryPoint(
            [&](PhysicsWorld&, PhysicsShape&, void*) {
                once();
                return false;
            },
            Vec2(400, 200), nullptr);
    }
    for (int i = 0; i < 10 && !done; ++i) frames(1);
    ASSERT_TRUE(done);
    frames(2);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_FALSE(a->getPhysicsBody()->isResting());
    EXPECT_FALSE(b->getPhysicsBody()->isResting());
    EXPECT_TRUE(change.made(a));
    EXPECT_TRUE(finitePlace(a));
}

}  // namespace

// A resting pair changed from inside the world's step: from the begin and
// pre-solve handlers of another contact (the solver's collision pass, where
// waking a body threads its contacts' records twice and the next step never
// ends), from a post-solve handler, and from a query's callback (after the
// query). Each change is made, and the pair wakes right after.
TEST(PhysicsRest, ChangesToARestingPairFromInsideTheStepWakeItAfterTheStep) {
    for (PairWhere where : {fromBegin, fromPreSolve, fromPostSolve, fromQuery}) {
        for (const PairChange& change : pairChanges()) {
            SCOPED_TRACE(std::string(change.what) + " from callback kind " + std::to_string(int(where)));
            changeRestingPair(where, change);
        }
    }
}
