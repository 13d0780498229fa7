// The physics world as a player sees it: falling, resting, contacts and their
// order, filtering, queries, joints, and changes made from inside callbacks.
#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/DrawNode.h"
#include "2d/Scene.h"
#include "2d/Transition.h"
#include "base/Log.h"
#include "base/PlainObjects.h"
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

// A running physics scene with a floor: an edge segment along y = 50.
struct World {
    Scene* scene;
    PhysicsWorld* world;
    Node* floor;
    World() {
        scene = Scene::createWithPhysics();
        runScene(scene);
        world = scene->getPhysicsWorld();
        floor = Node::create();
        floor->setPhysicsBody(PhysicsBody::createEdgeSegment(Vec2(-1000, 50), Vec2(1000, 50)));
        scene->addChild(floor);
    }
    Node* ball(float x, float y, float radius = 10.f) {
        Node* n = Node::create();
        n->setPosition(x, y);
        n->setPhysicsBody(PhysicsBody::createCircle(radius));
        scene->addChild(n);
        return n;
    }
    EventListenerPhysicsContact* listen() {
        auto* l = EventListenerPhysicsContact::create();
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
        return l;
    }
    static void hearAll(Node* n) { n->getPhysicsBody()->setContactTestBitmask(-1); }
};

}  // namespace

TEST(Physics, ABallFallsOntoAnEdgeAndRestsOnIt) {
    World w;
    Node* ball = w.ball(100, 200);
    frames(300);
    // floor border 1 + radius 10 above y = 50, within the solver's slop
    EXPECT_NEAR(ball->getPositionY(), 61.f, 0.5f);
    EXPECT_NEAR(ball->getPositionX(), 100.f, 0.01f);
    EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().y, 0.f, 1.f);
    EXPECT_EQ(w.world->getStepCount(), 300u);
}

TEST(Physics, GravityDampingAndDisabledGravity) {
    World w;
    w.world->setGravity(Vec2(0, -100));
    Node* a = w.ball(0, 1000);
    Node* b = w.ball(100, 1000);
    b->getPhysicsBody()->setGravityEnable(false);
    Node* c = w.ball(200, 1000);
    c->getPhysicsBody()->setLinearDamping(1.f);
    frames(60);
    EXPECT_NEAR(a->getPhysicsBody()->getVelocity().y, -100.f, 0.5f);  // one second of fall
    EXPECT_FLOAT_EQ(b->getPositionY(), 1000.f);
    EXPECT_GT(c->getPhysicsBody()->getVelocity().y, -70.f);
}

TEST(Physics, NodeMovedByScriptMovesItsBody) {
    World w;
    Node* n = w.ball(0, 500);
    n->getPhysicsBody()->setGravityEnable(false);
    n->setPosition(300, 400);
    EXPECT_EQ(n->getPhysicsBody()->getPosition(), Vec2(300, 400));
    n->setRotation(90);
    EXPECT_NEAR(n->getPhysicsBody()->getRotation(), 90.f, 1e-3f);
    frames(1);
    EXPECT_NEAR(n->getPositionX(), 300.f, 1e-3f);
}

TEST(Physics, ContactEventsArriveInOrder) {
    World w;
    Node* ball = w.ball(0, 80);
    World::hearAll(ball);
    World::hearAll(w.floor);
    std::vector<std::string> seen;
    auto* l = w.listen();
    l->onContactBegin = [&](PhysicsContact& c) {
        seen.push_back("begin");
        EXPECT_NE(c.getContactData(), nullptr);
        EXPECT_EQ(c.getPreContactData(), nullptr);
        return true;
    };
    l->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
        if (seen.back() != "presolve") seen.push_back("presolve");
        return true;
    };
    l->onContactPostSolve = [&](PhysicsContact&, const PhysicsContactPostSolve&) {
        if (seen.back() != "postsolve") seen.push_back("postsolve");
    };
    l->onContactSeparate = [&](PhysicsContact&) { seen.push_back("separate"); };
    frames(60);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "begin");
    EXPECT_EQ(seen[1], "presolve");
    EXPECT_EQ(seen[2], "postsolve");
    ball->getPhysicsBody()->setVelocity(Vec2(0, 2000));
    ball->getPhysicsBody()->setGravityEnable(false);
    frames(10);
    EXPECT_EQ(seen.back(), "separate");
    EXPECT_TRUE(w.world->getContacts().empty());
}

// A scene that comes in through a transition starts its physics when the
// transition is over, while input is on again: a pair touching from the start
// is heard to begin, then to separate, once each.
TEST(Physics, ASceneEnteringThroughATransitionHearsItsContactsBeginOnce) {
    World a;  // the scene the transition leaves
    Scene* b = Scene::createWithPhysics();
    Node* floor = Node::create();
    floor->setPhysicsBody(PhysicsBody::createEdgeSegment(Vec2(-1000, 50), Vec2(1000, 50)));
    b->addChild(floor);
    Node* resting = Node::create();
    resting->setPosition(0, 60);  // touching the floor from the start
    resting->setPhysicsBody(PhysicsBody::createCircle(10));
    b->addChild(resting);
    Node* falling = Node::create();
    falling->setPosition(300, 500);
    falling->setPhysicsBody(PhysicsBody::createCircle(10));
    b->addChild(falling);
    World::hearAll(floor);
    World::hearAll(resting);
    int begins = 0, separates = 0;
    auto* l = a.listen();
    auto ofResting = [&](PhysicsContact& c) {
        return c.getShapeA()->getBody()->getNode() == resting || c.getShapeB()->getBody()->getNode() == resting;
    };
    l->onContactBegin = [&](PhysicsContact& c) {
        if (ofResting(c)) ++begins;
        return true;
    };
    l->onContactSeparate = [&](PhysicsContact& c) {
        if (ofResting(c)) ++separates;
    };
    Director* d = Director::getInstance();
    d->replaceScene(TransitionFade::create(0.5f, b));
    frames(20);
    ASSERT_NE(dynamic_cast<TransitionScene*>(d->getRunningScene()), nullptr);
    EXPECT_FALSE(d->getEventDispatcher()->isEnabled());
    EXPECT_FLOAT_EQ(falling->getPositionY(), 500.f);  // nothing moves while the scene comes in
    frames(30);
    ASSERT_EQ(d->getRunningScene(), b);
    EXPECT_TRUE(d->getEventDispatcher()->isEnabled());
    frames(5);
    EXPECT_LT(falling->getPositionY(), 500.f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(separates, 0);
    resting->getPhysicsBody()->setGravityEnable(false);
    resting->getPhysicsBody()->setVelocity(Vec2(0, 2000));
    frames(10);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(separates, 1);
}

TEST(Physics, BeginReturningFalseLetsTheBodiesPassThrough) {
    World w;
    Node* ball = w.ball(0, 80);
    World::hearAll(ball);
    World::hearAll(w.floor);
    int begins = 0;
    auto* keep = w.listen();  // a listener without begin must not undo the refusal
    (void)keep;
    w.listen()->onContactBegin = [&](PhysicsContact&) {
        ++begins;
        return false;
    };
    frames(120);
    EXPECT_EQ(begins, 1);
    EXPECT_LT(ball->getPositionY(), 0.f);
}

TEST(Physics, BitMasksFilterCollisionsAndContacts) {
    struct Case {
        int catA, testA, collideA, catB, testB, collideB;
        bool heard, collides;
    } cases[] = {
        {1, 2, -1, 2, 1, -1, true, true},    // each tests the other
        {1, 0, -1, 2, 1, -1, false, true},   // one does not test: silent
        {1, 2, 0, 2, 1, -1, true, false},    // one collides with nothing: heard, passes through
        {1, -1, -1, 2, -1, 4, true, false},  // B's collision mask misses A's category
    };
    for (const Case& k : cases) {
        World w;
        Node* ball = w.ball(0, 80);
        PhysicsBody* a = ball->getPhysicsBody();
        PhysicsBody* b = w.floor->getPhysicsBody();
        a->setCategoryBitmask(k.catA);
        a->setContactTestBitmask(k.testA);
        a->setCollisionBitmask(k.collideA);
        b->setCategoryBitmask(k.catB);
        b->setContactTestBitmask(k.testB);
        b->setCollisionBitmask(k.collideB);
        bool heard = false;
        w.listen()->onContactBegin = [&](PhysicsContact&) { return heard = true; };
        frames(90);
        EXPECT_EQ(heard, k.heard) << k.catA << "/" << k.testA << "/" << k.collideA;
        EXPECT_EQ(ball->getPositionY() > 55.f, k.collides) << k.catA << "/" << k.testA << "/" << k.collideA;
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
}

TEST(Physics, GroupsOverrideMasks) {
    World w;
    Node* ball = w.ball(0, 80);
    ball->getPhysicsBody()->setGroup(-3);
    w.floor->getPhysicsBody()->setGroup(-3);
    frames(90);
    EXPECT_LT(ball->getPositionY(), 50.f);
}

TEST(Physics, RemovingBodiesAndTheSceneInsideCallbacksIsSafe) {
    World w;
    Node* ball = w.ball(0, 80);
    Node* other = w.ball(50, 80);
    World::hearAll(ball);
    World::hearAll(other);
    World::hearAll(w.floor);
    int begins = 0;
    w.listen()->onContactBegin = [&](PhysicsContact& c) {
        ++begins;
        // the body goes, its node goes, the floor's shape goes
        PhysicsBody* body = c.getShapeA()->getBody() == w.floor->getPhysicsBody() ? c.getShapeB()->getBody()
                                                                                  : c.getShapeA()->getBody();
        Node* node = body->getNode();
        body->removeFromWorld();
        EXPECT_EQ(body->getWorld(), w.world);  // applied after the step
        if (node) node->removeFromParent();
        return true;
    };
    frames(90);
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(w.world->getAllBodies().size(), 1u);  // the floor
    EXPECT_EQ(w.scene->getChildrenCount(), 1);
}

// Setting a node's body makes the old body leave its world, which runs the
// separate handlers of its contacts before the call returns. A handler that
// sets the same node's body again makes the later call: the outer call leaves
// what the handler did. Whatever the handler does, every body names only the
// node that holds it, and the nodes can then be freed and the world stepped.
TEST(Physics, ABodySetFromASeparateHandlerWinsOverTheCallThatRanIt) {
    enum class Old { Resting, OtherNodesResting };  // whose body is in contact
    enum class Outcome { Third, None, Second };     // what the node holds at the end
    struct Case {
        const char* what;
        Old inContact;
        std::function<void(Node* node, Node* other, PhysicsBody* second, PhysicsBody* third)> handler;
        Outcome held;
    } cases[] = {
        {"the handler gives the node a third body", Old::Resting,
         [](Node* node, Node*, PhysicsBody*, PhysicsBody* third) { node->setPhysicsBody(third); }, Outcome::Third},
        {"the handler takes the node's body away", Old::Resting,
         [](Node* node, Node*, PhysicsBody*, PhysicsBody*) { node->setPhysicsBody(nullptr); }, Outcome::None},
        {"the handler gives the new body to another node", Old::Resting,
         [](Node*, Node* other, PhysicsBody* second, PhysicsBody*) { other->setPhysicsBody(second); }, Outcome::None},
        {"the handler gives the node the new body itself", Old::Resting,
         [](Node* node, Node*, PhysicsBody* second, PhysicsBody*) { node->setPhysicsBody(second); }, Outcome::Second},
        {"the new body leaves another node, whose handler gives the node a third body", Old::OtherNodesResting,
         [](Node* node, Node*, PhysicsBody*, PhysicsBody* third) { node->setPhysicsBody(third); }, Outcome::Third},
    };
    for (const Case& k : cases) {
        World w;
        w.world->setGravity(Vec2::ZERO);
        Node* node = w.ball(0, 60);  // touching the floor
        Node* other = w.ball(300, 500);
        node->retain();
        other->retain();
        PhysicsBody* second = PhysicsBody::createCircle(10);
        PhysicsBody* third = PhysicsBody::createCircle(10);
        second->retain();
        third->retain();
        if (k.inContact == Old::OtherNodesResting) {
            node->setPhysicsBody(nullptr);
            node->setPositionY(500);
            other->setPositionY(60);
            other->setPhysicsBody(second);
        }
        Node* touching = k.inContact == Old::Resting ? node : other;
        World::hearAll(touching);
        World::hearAll(w.floor);
        frames(5);
        ASSERT_EQ(w.world->getContacts().size(), 1u) << k.what;
        bool ran = false;
        w.listen()->onContactSeparate = [&](PhysicsContact&) {
            if (ran) return;
            ran = true;
            k.handler(node, other, second, third);
        };
        node->setPhysicsBody(second);
        EXPECT_TRUE(ran) << k.what;

        PhysicsBody* expected[] = {third, nullptr, second};
        EXPECT_EQ(node->getPhysicsBody(), expected[int(k.held)]) << k.what;
        for (PhysicsBody* b : {second, third}) {
            Node* owner = b->getOwner();
            if (owner) {
                EXPECT_EQ(owner->getPhysicsBody(), b) << k.what;
            }
        }
        for (Node* n : {node, other}) {
            if (n->getPhysicsBody()) {
                EXPECT_EQ(n->getPhysicsBody()->getOwner(), n) << k.what;
            }
        }
        frames(2);
        for (PhysicsBody* b : {second, third}) EXPECT_EQ(b->getWorld() == w.world, b->getOwner() != nullptr) << k.what;

        // Freed nodes: no body names them, so stepping and giving the bodies
        // on touch nothing freed.
        node->removeFromParent();
        other->removeFromParent();
        node->release();
        other->release();
        frames(2);
        Node* next = Node::create();
        w.scene->addChild(next);
        next->setPhysicsBody(third);
        next->setPhysicsBody(second);
        frames(2);
        EXPECT_EQ(next->getPhysicsBody(), second) << k.what;
        EXPECT_EQ(third->getOwner(), nullptr) << k.what;
        second->release();
        third->release();
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
}

// Taking a body from another node makes it leave its world, whose separate
// handlers run at once; a handler that takes the old node or the taking node
// from its parent (the scene holding either alone) does not free it before
// the move is over, so a later handler's getNode reads a live node.
TEST(Physics, NodesASeparateHandlerRemovesDuringABodyMoveLiveUntilItEnds) {
    struct Case {
        const char* what;
        bool removesGiver;  // else the node that takes the body
    } cases[] = {
        {"the first handler removes the node that gives the body up", true},
        {"the first handler removes the node that takes the body", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World w;
        w.world->setGravity(Vec2::ZERO);
        Node* giver = w.ball(0, 60);  // touching the floor
        Node* taker = Node::create();
        taker->setPosition(300, 500);
        w.scene->addChild(taker);
        PhysicsBody* body = giver->getPhysicsBody();
        body->retain();
        World::hearAll(giver);
        World::hearAll(w.floor);
        frames(5);  // the scene alone holds both nodes now
        ASSERT_EQ(w.world->getContacts().size(), 1u);
        ASSERT_EQ(giver->getReferenceCount(), 1u);
        ASSERT_EQ(taker->getReferenceCount(), 1u);
        int separates = 0;
        Node* seen = nullptr;
        unsigned seenCount = 0;
        Vec2 seenPosition;
        auto* first = EventListenerPhysicsContact::create();
        first->onContactSeparate = [&](PhysicsContact&) {
            if (separates++ == 0) (k.removesGiver ? giver : taker)->removeFromParent();
        };
        auto* second = EventListenerPhysicsContact::create();
        second->onContactSeparate = [&](PhysicsContact&) {
            seen = body->getNode();
            if (seen) {
                seenCount = seen->getReferenceCount();
                seenPosition = seen->getPosition();
            }
        };
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithFixedPriority(first, 1);
        events->addEventListenerWithFixedPriority(second, 2);
        NodeWatch removed;
        removed = k.removesGiver ? giver : taker;
        taker->setPhysicsBody(body);
        EXPECT_EQ(separates, 1);
        // The body still names the node it left while its separation is heard.
        EXPECT_EQ(seen, giver);
        EXPECT_GT(seenCount, 0u);
        EXPECT_EQ(seenPosition.x, 0.f);
        EXPECT_NEAR(seenPosition.y, 60.f, 1.f);
        // The removed node went when the move was over.
        EXPECT_EQ(removed.get(), nullptr);
        if (k.removesGiver) {
            EXPECT_EQ(body->getOwner(), taker);
            EXPECT_EQ(taker->getPhysicsBody(), body);
        } else {
            // The taking node was freed holding the body: the body names no node.
            EXPECT_EQ(body->getOwner(), nullptr);
            EXPECT_EQ(body->getWorld(), nullptr);
        }
        frames(2);
        EXPECT_EQ(body->getWorld() == w.world, k.removesGiver);
        body->release();
        events->removeAllEventListeners();
    }
}

// A body leaving the world takes its shapes out of the solver one by one,
// and each shape in contact runs its separate handlers at once. A handler
// that adds shapes to that body, or joins it to another, changes the lists
// being walked. The shapes wait until the world is free, and a body out of
// its world takes no shape into the solver; the joint goes with the body as
// its other joints do. Back in the world, the body brings every shape along.
TEST(Physics, ShapesAddedBySeparateHandlersWhileABodyLeavesWaitAndJointsGoWithIt) {
    struct Case {
        const char* what;
        std::function<void(PhysicsBody* body)> leave;
    } cases[] = {
        {"removed from the world", [](PhysicsBody* b) { b->removeFromWorld(); }},
        {"disabled", [](PhysicsBody* b) { b->setEnable(false); }},
        {"taken from its node", [](PhysicsBody* b) { b->getNode()->setPhysicsBody(nullptr); }},
    };
    for (const Case& k : cases) {
        World w;
        w.world->setGravity(Vec2::ZERO);
        Node* ball = w.ball(0, 60);  // touching the floor
        Node* other = w.ball(300, 300);
        PhysicsBody* body = ball->getPhysicsBody();
        body->retain();
        World::hearAll(ball);
        World::hearAll(w.floor);
        frames(3);
        ASSERT_EQ(w.world->getContacts().size(), 1u) << k.what;
        int separations = 0;
        w.listen()->onContactSeparate = [&](PhysicsContact&) {
            ++separations;
            // More shapes than the list has room for: it grows while walked.
            for (int i = 0; i < 16; ++i)
                body->addShape(PhysicsShapeCircle::create(2.f, PhysicsMaterial(), Vec2(float(i), 0)));
            w.world->addJoint(PhysicsJointPin::construct(body, other->getPhysicsBody(), Vec2(150, 150)));
        };
        k.leave(body);
        EXPECT_EQ(separations, 1) << k.what;
        EXPECT_EQ(body->getShapes().size(), 17u) << k.what;
        // A body out of the world takes the joints made meanwhile along (a
        // disabled body stays in the world, and so does its joint).
        EXPECT_EQ(w.world->getAllJoints().size(), body->getWorld() == w.world ? 1u : 0u) << k.what;
        EXPECT_EQ(body->getJoints().size(), body->getWorld() == w.world ? 1u : 0u) << k.what;
        frames(2);
        // Back in the world (enabled, on a node in the scene) with every shape.
        if (!body->isEnabled()) body->setEnable(true);
        if (!body->getNode()) ball->setPhysicsBody(body);
        if (body->getWorld() != w.world) w.world->addBody(body);
        frames(2);
        EXPECT_EQ(body->getWorld(), w.world) << k.what;
        EXPECT_EQ(body->getShapes().size(), 17u) << k.what;
        for (PhysicsShape* s : body->getShapes()) EXPECT_EQ(s->getBody(), body) << k.what;
        ball->removeFromParent();
        frames(2);
        body->release();
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
}

// Clearing a level: removeAllBodies and removeAllShapes take things out one
// by one, and each shape in contact runs its separate handlers at once. A
// handler that removes a node (a pick-up that vanishes when touched) frees
// that node's body once it has left the world; the walk holds every body and
// shape it has still to take out and passes over those that left meanwhile.
TEST(Physics, ClearingTheWorldOrABodySurvivesHandlersThatFreeWhatIsStillToGo) {
    struct Case {
        const char* what;
        bool shapes;          // removeAllShapes of the touching body, else removeAllBodies
        bool removesToucher;  // the handler removes the touching node, else another ball's
    } cases[] = {
        {"removeAllBodies, the handler removes another ball's node", false, false},
        {"removeAllBodies, the handler removes the touching ball's node", false, true},
        {"removeAllShapes, the handler removes the body's own node", true, true},
        {"removeAllShapes, the handler removes another ball's node", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World w;
        w.world->setGravity(Vec2::ZERO);
        Node* toucher = w.ball(0, 60);  // touching the floor
        toucher->getPhysicsBody()->addShape(PhysicsShapeCircle::create(4.f, PhysicsMaterial(), Vec2(3, 0)));
        Node* pickup = w.ball(300, 500);
        Node* third = w.ball(-300, 500);
        World::hearAll(toucher);
        World::hearAll(w.floor);
        frames(3);
        ASSERT_FALSE(w.world->getContacts().empty());
        ASSERT_EQ(pickup->getReferenceCount(), 1u);  // the scene alone holds it
        NodeWatch gone;
        gone = k.removesToucher ? toucher : pickup;
        int separations = 0;
        w.listen()->onContactSeparate = [&](PhysicsContact&) {
            if (separations++ == 0 && gone.get()) gone.get()->removeFromParent();
        };
        PhysicsBody* toucherBody = toucher->getPhysicsBody();
        if (k.shapes)
            toucherBody->removeAllShapes();
        else
            w.world->removeAllBodies();
        EXPECT_GE(separations, 1);
        EXPECT_EQ(gone.get(), nullptr);
        if (k.shapes) {
            // The bodies that are left are the floor, the third ball and the
            // toucher or the pick-up.
            EXPECT_EQ(w.world->getAllBodies().size(), 3u);
            if (!k.removesToucher) {
                EXPECT_TRUE(toucherBody->getShapes().empty());
            }
        } else {
            EXPECT_TRUE(w.world->getAllBodies().empty());
            EXPECT_EQ(third->getPhysicsBody()->getWorld(), nullptr);  // its node keeps it
        }
        frames(2);
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
}

TEST(Physics, TheSceneLetGoInsideACallbackOutlivesTheStep) {
    Scene* scene = Scene::createWithPhysics();
    scene->retain();
    enginetest::drain();
    Node* floor = Node::create();
    floor->setPhysicsBody(PhysicsBody::createEdgeSegment(Vec2(-100, 0), Vec2(100, 0)));
    scene->addChild(floor);
    Node* ball = Node::create();
    ball->setPosition(0, 15);
    ball->setPhysicsBody(PhysicsBody::createCircle(10));
    scene->addChild(ball);
    ball->getPhysicsBody()->setContactTestBitmask(-1);
    floor->getPhysicsBody()->setContactTestBitmask(-1);
    auto* l = EventListenerPhysicsContact::create();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    bool released = false;
    l->onContactBegin = [&](PhysicsContact&) {
        if (!released) scene->release();  // the last reference
        released = true;
        return true;
    };
    int live = ref_live_count();
    for (int i = 0; i < 30 && !released; ++i) scene->getPhysicsWorld()->update(1.f / 60.f);
    EXPECT_TRUE(released);
    EXPECT_LT(ref_live_count(), live);  // the scene went after the step
}

TEST(Physics, QueriesCallBackUntilFalse) {
    World w;
    w.world->setGravity(Vec2::ZERO);
    w.ball(0, 200);
    w.ball(5, 200);
    int calls = 0;
    w.world->queryPoint(
        [&](PhysicsWorld&, PhysicsShape&, void*) {
            ++calls;
            return false;
        },
        Vec2(2, 200), nullptr);
    EXPECT_EQ(calls, 1);
    calls = 0;
    w.world->queryPoint([&](PhysicsWorld&, PhysicsShape&, void*) { return ++calls > 0; }, Vec2(2, 200), nullptr);
    EXPECT_EQ(calls, 2);
    calls = 0;
    w.world->queryRect([&](PhysicsWorld&, PhysicsShape&, void*) { return ++calls > 0; }, Rect(-100, 150, 200, 100),
                       nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(w.world->getShapes(Vec2(300, 300)).size(), 0u);
    EXPECT_NE(w.world->getShape(Vec2(0, 205)), nullptr);
}

TEST(Physics, RayCastReportsHitsNearestFirst) {
    World w;
    w.world->setGravity(Vec2::ZERO);
    Node* near = w.ball(0, 200);
    w.ball(0, 300);
    std::vector<PhysicsRayCastInfo> hits;
    w.world->rayCast(
        [&](PhysicsWorld&, const PhysicsRayCastInfo& info, void*) {
            hits.push_back(info);
            return true;
        },
        Vec2(0, 500), Vec2(0, 150), nullptr);
    // the floor at 50 is not reached; the ball at 300 is hit first
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].contact.y, 310.f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(hits[0].fraction, 190.f / 350.f, 1e-4f);
    EXPECT_EQ(hits[1].shape, near->getPhysicsBody()->getFirstShape());
}

TEST(Physics, JointsHoldTheirConstraint) {
    World w;
    Node* anchor = w.ball(0, 400);
    anchor->getPhysicsBody()->setDynamic(false);
    Node* bob = w.ball(100, 400);
    PhysicsJoint* j = PhysicsJointDistance::construct(anchor->getPhysicsBody(), bob->getPhysicsBody(), Vec2::ZERO,
                                                      Vec2::ZERO);
    ASSERT_NE(j, nullptr);
    w.world->addJoint(j);
    EXPECT_EQ(anchor->getPhysicsBody()->getJoints().size(), 1u);
    frames(120);
    float d = anchor->getPosition().distance(bob->getPosition());
    EXPECT_NEAR(d, 100.f, 1.f);
    EXPECT_LT(bob->getPositionY(), 395.f);  // it swings down
    w.world->removeJoint(j);                // deleted
    EXPECT_TRUE(anchor->getPhysicsBody()->getJoints().empty());
    frames(60);
    EXPECT_LT(bob->getPositionY(), 300.f);  // free fall now
}

TEST(Physics, JointsRefuseBadBodiesAndGoWithTheirBody) {
    World w;
    Node* a = w.ball(0, 400);
    Node* b = w.ball(50, 400);
    EXPECT_EQ(PhysicsJointPin::construct(a->getPhysicsBody(), a->getPhysicsBody(), Vec2()), nullptr);
    EXPECT_EQ(PhysicsJointPin::construct(nullptr, a->getPhysicsBody(), Vec2()), nullptr);
    EXPECT_EQ(PhysicsJointGear::construct(a->getPhysicsBody(), b->getPhysicsBody(), 0, 0), nullptr);
    std::vector<void*> gone;
    static std::vector<void*>* s_gone;
    s_gone = &gone;
    setPlainObjectGoneHook([](void* p) { s_gone->push_back(p); });
    PhysicsJoint* j = PhysicsJointPin::construct(a->getPhysicsBody(), b->getPhysicsBody(), Vec2(25, 400));
    w.world->addJoint(j);
    EXPECT_EQ(j->getWorld(), w.world);
    b->removeFromParent();  // the body leaves the world and takes the joint
    EXPECT_TRUE(a->getPhysicsBody()->getJoints().empty());
    EXPECT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0], static_cast<void*>(j));
    // a joint never added breaks off when its body goes
    Node* c = w.ball(0, 600);
    PhysicsBody* loose = PhysicsBody::createCircle(5);
    loose->retain();
    PhysicsJoint* k = PhysicsJointMotor::construct(c->getPhysicsBody(), loose, 1.f);
    loose->release();
    enginetest::drain();
    EXPECT_EQ(k->getBodyB(), nullptr);
    w.world->addJoint(k);  // refused
    EXPECT_EQ(k->getWorld(), nullptr);
    PhysicsJoint::destroy(k);
    setPlainObjectGoneHook(nullptr);
}

TEST(Physics, TheGoneHookHearsJointsGoButNeverSolveRecords) {
    // A solve record lives only during its callback; whoever hands it on ends
    // it there, so the hook hears only the plain objects that outlive a call.
    World w;
    Node* ball = w.ball(0, 60.5f);
    World::hearAll(ball);
    World::hearAll(w.floor);
    static std::vector<void*> gone;
    gone.clear();
    std::vector<void*> records;
    w.listen()->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve& s) {
        records.push_back(&s);
        return true;
    };
    w.listen()->onContactPostSolve = [&](PhysicsContact&, const PhysicsContactPostSolve& s) {
        records.push_back(const_cast<PhysicsContactPostSolve*>(&s));
    };
    Node* other = w.ball(50, 400);
    PhysicsJoint* j = PhysicsJointPin::construct(ball->getPhysicsBody(), other->getPhysicsBody(), Vec2(25, 200));
    w.world->addJoint(j);
    setPlainObjectGoneHook([](void* p) { gone.push_back(p); });
    frames(5);
    w.world->removeJoint(j);
    setPlainObjectGoneHook(nullptr);
    ASSERT_FALSE(records.empty());
    for (void* r : records) EXPECT_EQ(std::find(gone.begin(), gone.end(), r), gone.end());
    EXPECT_NE(std::find(gone.begin(), gone.end(), static_cast<void*>(j)), gone.end());
}

TEST(Physics, MassMomentAndDensityRules) {
    PhysicsBody* b = PhysicsBody::create();
    EXPECT_FLOAT_EQ(b->getMass(), PhysicsBody::MASS_DEFAULT);
    EXPECT_FLOAT_EQ(b->getMoment(), PhysicsBody::MOMENT_DEFAULT);
    for (float bad : {0.f, -1.f, NAN}) {
        b->setMass(bad);
        b->setMoment(bad);
        EXPECT_FLOAT_EQ(b->getMass(), 1.f);
        EXPECT_FLOAT_EQ(b->getMoment(), 200.f);
    }
    b->setMass(PHYSICS_INFINITY);
    b->addMass(PHYSICS_INFINITY);  // stays at infinity, never overflows
    EXPECT_EQ(b->getMass(), PHYSICS_INFINITY);

    PhysicsBody* box = PhysicsBody::createBox(Size(10, 20));  // density 0.1
    EXPECT_FLOAT_EQ(box->getMass(), 20.f);
    PhysicsShape* s = box->getFirstShape();
    s->setDensity(0.2f);
    EXPECT_FLOAT_EQ(box->getMass(), 40.f);
    s->setDensity(-1.f);
    s->setDensity(NAN);
    EXPECT_FLOAT_EQ(s->getDensity(), 0.2f);
    box->removeShape(s);  // the mass returns to the default
    EXPECT_FLOAT_EQ(box->getMass(), 1.f);

    // shapes of density 0 leave the default mass in place
    PhysicsBody* light = PhysicsBody::create();
    light->addShape(PhysicsShapeCircle::create(5));
    EXPECT_FLOAT_EQ(light->getMass(), 1.f);
    EXPECT_FLOAT_EQ(light->getMoment(), 200.f);
}

TEST(Physics, PointListsAndSizesThatMakeNoShapeAreRefused) {
    Vec2 line[3] = {Vec2(0, 0), Vec2(1, 1), Vec2(2, 2)};
    Vec2 tri[3] = {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)};
    EXPECT_EQ(PhysicsShapePolygon::create(nullptr, 0), nullptr);
    EXPECT_EQ(PhysicsShapePolygon::create(tri, 2), nullptr);
    EXPECT_EQ(PhysicsShapePolygon::create(line, 3), nullptr);  // no area
    EXPECT_EQ(PhysicsShapeEdgePolygon::create(tri, 2), nullptr);
    EXPECT_EQ(PhysicsShapeEdgeChain::create(tri, 1), nullptr);
    EXPECT_NE(PhysicsShapeEdgeChain::create(tri, 2), nullptr);
    EXPECT_EQ(PhysicsBody::createPolygon(tri, 0), nullptr);
    EXPECT_EQ(PhysicsShapeCircle::create(0), nullptr);
    EXPECT_EQ(PhysicsShapeBox::create(Size(0, 5)), nullptr);
    EXPECT_EQ(PhysicsBody::createEdgeBox(Size(-1, 5)), nullptr);
    auto* p = PhysicsShapePolygon::create(tri, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getArea(), 50.f);
    EXPECT_EQ(p->getPointsCount(), 3);
    EXPECT_EQ(p->getPoint(3), Vec2::ZERO);
    Vec2 c = PhysicsShape::getPolyonCenter(tri, 3);
    EXPECT_NEAR(c.x, 10.f / 3, 1e-4f);
    Vec2 moved[3] = {tri[0], tri[1], tri[2]};
    PhysicsShape::recenterPoints(moved, 3, Vec2(1, 1));
    Vec2 c2 = PhysicsShape::getPolyonCenter(moved, 3);
    EXPECT_NEAR(c2.x, 1.f, 1e-4f);
    EXPECT_NEAR(c2.y, 1.f, 1e-4f);
    EXPECT_EQ(PhysicsShapeEdgeBox::create(Size(10, 10))->getPointsCount(), 4);
}

TEST(Physics, ShapesKeepTheirBodyAndTheDisabledBodyStops) {
    World w;
    Node* a = w.ball(0, 400);
    PhysicsShape* s = a->getPhysicsBody()->getFirstShape();
    PhysicsBody* other = PhysicsBody::create();
    EXPECT_EQ(other->addShape(s), nullptr);  // owned elsewhere
    EXPECT_TRUE(s->containsPoint(Vec2(0, 405)));
    EXPECT_FALSE(s->containsPoint(Vec2(0, 420)));
    a->getPhysicsBody()->setEnable(false);
    frames(30);
    EXPECT_FLOAT_EQ(a->getPositionY(), 400.f);
    EXPECT_EQ(w.world->getShape(Vec2(0, 400)), nullptr);
    a->getPhysicsBody()->setEnable(true);
    frames(30);
    EXPECT_LT(a->getPositionY(), 400.f);
}

TEST(Physics, FixedSubstepsAndManualStepping) {
    World w;
    w.world->setSubsteps(3);
    frames(10);
    EXPECT_EQ(w.world->getStepCount(), 30u);
    w.world->setUpdateRate(2);
    frames(10);
    EXPECT_EQ(w.world->getStepCount(), 60u);  // the same time, stepped every other frame
    w.world->setAutoStep(false);
    frames(10);
    EXPECT_EQ(w.world->getStepCount(), 60u);
    w.world->step(0.1f);
    EXPECT_EQ(w.world->getStepCount(), 63u);
    w.world->setSpeed(NAN);
    EXPECT_FLOAT_EQ(w.world->getSpeed(), 1.f);
}

TEST(Physics, DebugDrawDrawsShapesIntoTheScene) {
    World w;
    w.ball(0, 300);
    w.world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_ALL);
    frames(1);
    EXPECT_EQ(w.scene->getChildrenCount(), 3);
    w.world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_NONE);
    frames(1);
}

// The world goes with its scene; its debug drawing leaves the dying scene
// without holding it again, so the scene is freed once.
TEST(Physics, ASceneFreedWhileDrawingItsDebugShapesFreesItselfOnce) {
    Node* drawing = nullptr;
    {
        World w;
        w.ball(0, 300);
        w.world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_ALL);
        frames(1);
        drawing = w.scene->getChildren().back();
        ASSERT_NE(dynamic_cast<DrawNode*>(drawing), nullptr);
        drawing->retain();
        Director::getInstance()->replaceScene(Scene::create());
    }
    frames(2);
    enginetest::drain();
    EXPECT_EQ(drawing->getParent(), nullptr);
    EXPECT_EQ(drawing->getReferenceCount(), 1u);
    drawing->release();
}

TEST(Physics, ValuesThatWouldBreakTheSolverAreRefused) {
    World w;
    Node* n = w.ball(0, 300);
    PhysicsBody* b = n->getPhysicsBody();
    n->setPosition(NAN, 5);
    b->applyForce(Vec2(PHYSICS_INFINITY, 0));
    b->applyForce(Vec2(PHYSICS_INFINITY, 0));  // the sum would overflow: refused
    b->applyTorque(NAN);
    b->setVelocity(Vec2(NAN, 0));
    b->setAngularVelocity(INFINITY);
    w.world->setGravity(Vec2(0, NAN));
    w.world->queryRect([](PhysicsWorld&, PhysicsShape&, void*) { return true; }, Rect(NAN, 0, 1, 1), nullptr);
    frames(5);
    EXPECT_TRUE(std::isfinite(b->getPosition().y));
    EXPECT_TRUE(std::isfinite(n->getPositionX()));  // the body put its node back
    EXPECT_TRUE(std::isfinite(b->getVelocity().x));
    EXPECT_EQ(w.world->getGravity(), Vec2(0, -98));
}

// A negative or NaN friction or restitution would stop the process inside the
// solver; each is refused with one log line and the previous value stays.
TEST(Physics, BadMaterialValuesAreRefusedAndThePreviousOnesKept) {
    World w;
    struct Case {
        const char* what;
        PhysicsMaterial material;              // at creation
        float density, restitution, friction;  // what the shape keeps
    } created[] = {
        {"negative friction", PhysicsMaterial(1, 0, -1), 1, 0, 0.5f},
        {"negative restitution", PhysicsMaterial(1, -1, 0.2f), 1, 0.5f, 0.2f},
        {"NaN friction", PhysicsMaterial(1, 0.3f, NAN), 1, 0.3f, 0.5f},
        {"NaN restitution", PhysicsMaterial(1, NAN, 0.3f), 1, 0.5f, 0.3f},
        {"infinite friction", PhysicsMaterial(1, 0.1f, INFINITY), 1, 0.1f, 0.5f},
        {"negative density", PhysicsMaterial(-2, 0.1f, 0.1f), 0, 0.1f, 0.1f},
    };
    for (const Case& c : created) {
        LogSink::getInstance()->clear();
        PhysicsBody* body = PhysicsBody::createCircle(10, c.material);
        ASSERT_NE(body, nullptr) << c.what;
        Node* n = Node::create();
        n->setPosition(0, 200);
        n->setPhysicsBody(body);
        w.scene->addChild(n);
        frames(2);  // the shape reaches the solver
        const PhysicsMaterial& m = body->getFirstShape()->getMaterial();
        EXPECT_FLOAT_EQ(m.density, c.density) << c.what;
        EXPECT_FLOAT_EQ(m.restitution, c.restitution) << c.what;
        EXPECT_FLOAT_EQ(m.friction, c.friction) << c.what;
        EXPECT_EQ(LogSink::getInstance()->lines().size(), 1u) << c.what;
    }

    PhysicsShape* s = w.ball(0, 300)->getPhysicsBody()->getFirstShape();
    frames(1);
    s->setMaterial(PhysicsMaterial(0.1f, 0.25f, 0.75f));
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"setRestitution(-1)", [s] { s->setRestitution(-1); }},
        {"setRestitution(NaN)", [s] { s->setRestitution(NAN); }},
        {"setFriction(-1)", [s] { s->setFriction(-1); }},
        {"setFriction(inf)", [s] { s->setFriction(INFINITY); }},
        {"setMaterial friction -5", [s] { s->setMaterial(PhysicsMaterial(0.1f, 0.25f, -5)); }},
        {"setMaterial restitution -5", [s] { s->setMaterial(PhysicsMaterial(0.1f, -5, 0.75f)); }},
    };
    for (const Change& c : changes) {
        LogSink::getInstance()->clear();
        c.apply();
        frames(1);
        EXPECT_FLOAT_EQ(s->getRestitution(), 0.25f) << c.what;
        EXPECT_FLOAT_EQ(s->getFriction(), 0.75f) << c.what;
        EXPECT_EQ(LogSink::getInstance()->lines().size(), 1u) << c.what;
    }
    s->setFriction(0);
    s->setRestitution(2);
    EXPECT_FLOAT_EQ(s->getFriction(), 0.f);
    EXPECT_FLOAT_EQ(s->getRestitution(), 2.f);
}

TEST(Physics, EachJointKindHoldsWhatItPromises) {
    World w;
    w.world->setGravity(Vec2(0, -200));
    float x0 = -3000.f;  // each pair far from the others
    auto pair = [&](float bx) {
        x0 += 400.f;
        Node* a = w.ball(x0, 400);
        a->getPhysicsBody()->setDynamic(false);
        Node* b = w.ball(x0 + bx, 400);
        return std::make_pair(a->getPhysicsBody(), b->getPhysicsBody());
    };
    auto relAngle = [](PhysicsBody* a, PhysicsBody* b) { return b->getRotation() - a->getRotation(); };

    auto pin = pair(100);
    Vec2 pivot = pin.first->getPosition();
    w.world->addJoint(PhysicsJointPin::construct(pin.first, pin.second, pivot));
    auto fixed = pair(60);
    Vec2 fixedAt = fixed.second->getPosition();
    w.world->addJoint(PhysicsJointFixed::construct(fixed.first, fixed.second, fixed.first->getPosition()));
    auto limit = pair(50);
    w.world->addJoint(PhysicsJointLimit::construct(limit.first, limit.second, Vec2::ZERO, Vec2::ZERO, 0, 80));
    auto spring = pair(50);
    auto* s = PhysicsJointSpring::construct(spring.first, spring.second, Vec2::ZERO, Vec2::ZERO, 500, 50);
    w.world->addJoint(s);
    auto motor = pair(40);
    motor.second->setGravityEnable(false);
    w.world->addJoint(PhysicsJointPin::construct(motor.first, motor.second, motor.second->getPosition()));
    w.world->addJoint(PhysicsJointMotor::construct(motor.first, motor.second, 3.f));
    auto rotary = pair(40);
    rotary.second->setGravityEnable(false);
    w.world->addJoint(PhysicsJointRotaryLimit::construct(rotary.first, rotary.second));
    rotary.second->applyTorque(5000);
    auto groove = pair(30);
    w.world->addJoint(
        PhysicsJointGroove::construct(groove.first, groove.second, Vec2(-50, 0), Vec2(50, 0), Vec2::ZERO));
    auto gear = pair(40);
    gear.first->setDynamic(true);
    gear.first->setGravityEnable(false);
    gear.second->setGravityEnable(false);
    w.world->addJoint(PhysicsJointPin::construct(gear.first, gear.second, gear.first->getPosition()));
    w.world->addJoint(PhysicsJointGear::construct(gear.first, gear.second, 0, 2));
    w.world->addJoint(PhysicsJointRatchet::construct(gear.first, gear.second, 0, 0.5f));
    EXPECT_EQ(w.world->getAllJoints().size(), 11u);
    frames(180);

    EXPECT_NEAR(pin.second->getPosition().distance(pivot), 100.f, 1.f);
    EXPECT_GT(pin.second->getPosition().distance(pivot + Vec2(100, 0)), 10.f);  // it swung
    EXPECT_NEAR(fixed.second->getPosition().distance(fixedAt), 0.f, 1.f);       // held: no fall
    Vec2 limitAnchor = limit.first->getPosition();
    EXPECT_LE(limit.second->getPosition().distance(limitAnchor), 81.f);
    EXPECT_GT(limit.second->getPosition().distance(limitAnchor), 70.f);  // fell to the limit
    EXPECT_NEAR(s->getRestLength(), 50.f, 1e-3f);
    // the motor keeps body a turning rate radians a second faster than body b
    EXPECT_NEAR(motor.first->getAngularVelocity() - motor.second->getAngularVelocity(), 3.f, 0.1f);
    EXPECT_NEAR(relAngle(rotary.first, rotary.second), 0.f, 1.f);
    EXPECT_NEAR(groove.second->getPosition().y, 400.f, 1.f);  // slides along the groove, does not fall
}

// The solver stops the process on a joint it cannot solve: a turning joint
// whose bodies can neither of them turn, or any other whose bodies can
// neither of them move. Such a joint waits out of the solver, said once, and
// goes back in once one of its bodies can.
TEST(Physics, AJointTheSolverCannotSolveWaitsUntilItCan) {
    struct Case {
        const char* what;
        bool turnsOnly;
        std::function<PhysicsJoint*(PhysicsBody*, PhysicsBody*)> make;
        std::function<void(PhysicsBody*)> stop;   // makes a body unable to take the joint
        std::function<void(PhysicsBody*)> start;  // and able again
    } cases[] = {
        {"a rotary spring, rotation off", true,
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointRotarySpring::construct(a, b, 10.f, 0.5f); },
         [](PhysicsBody* b) { b->setRotationEnable(false); }, [](PhysicsBody* b) { b->setRotationEnable(true); }},
        {"a gear, rotation off", true,
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointGear::construct(a, b, 0.f, 2.f); },
         [](PhysicsBody* b) { b->setRotationEnable(false); }, [](PhysicsBody* b) { b->setRotationEnable(true); }},
        {"a spring, both static", false,
         [](PhysicsBody* a, PhysicsBody* b) {
             return PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, 10.f, 0.5f);
         },
         [](PhysicsBody* b) { b->setDynamic(false); }, [](PhysicsBody* b) { b->setDynamic(true); }},
        {"a pin, both static", false,
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointPin::construct(a, b, Vec2(50, 400)); },
         [](PhysicsBody* b) { b->setDynamic(false); }, [](PhysicsBody* b) { b->setDynamic(true); }},
        // Its inverse mass is lost beside its inverse moment in the solver's sums.
        {"a pin off the centre of a body of mass PHYSICS_INFINITY", false,
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointPin::construct(a, b, Vec2(50, 430)); },
         [](PhysicsBody* b) { b->setMass(PHYSICS_INFINITY); }, [](PhysicsBody* b) { b->setMass(1.f); }},
        {"a groove on a body of mass PHYSICS_INFINITY", false,
         [](PhysicsBody* a, PhysicsBody* b) {
             return PhysicsJointGroove::construct(b, a, Vec2(-50, 20), Vec2(50, 20), Vec2::ZERO);
         },
         [](PhysicsBody* b) { b->setMass(PHYSICS_INFINITY); }, [](PhysicsBody* b) { b->setMass(1.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Node* anchor = w.ball(0, 400);
        anchor->getPhysicsBody()->setDynamic(false);
        Node* bob = w.ball(100, 400);
        PhysicsBody* body = bob->getPhysicsBody();
        PhysicsJoint* j = c.make(anchor->getPhysicsBody(), body);
        ASSERT_NE(j, nullptr);
        w.world->addJoint(j);
        frames(2);
        auto inSolver = [&] { return cpConstraintGetSpace(j->cpConstraints()[0]) == w.world->cpSpacePtr(); };
        EXPECT_TRUE(inSolver());
        // Made unsolvable after it was placed, as a script may do at any time.
        LogSink::getInstance()->clear();
        c.stop(body);
        frames(3);
        EXPECT_FALSE(inSolver());
        EXPECT_EQ(j->getWorld(), w.world) << "the joint stays the world's";
        EXPECT_EQ(LogSink::getInstance()->lines(),
                  std::vector<std::string>{std::string("PhysicsWorld: a joint waits out of the solver while neither "
                                                       "of its bodies can ") +
                                           (c.turnsOnly ? "turn" : "move")});
        c.start(body);
        frames(2);
        EXPECT_TRUE(inSolver());
        w.world->removeJoint(j);
    }
}

// A spring stiffer than the step can follow, a mass too small for its spring
// or force: the solver's sums grow every step until they are not finite and
// it would stop the process. The body is stopped instead, with one line; a
// stiffness of 1e5 on the same body runs as it should.
TEST(Physics, MotionPastTheRangeOfNumbersStopsTheBodyAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::function<PhysicsJoint*(PhysicsBody* anchor, PhysicsBody* bob)> make;
        bool stops;
    } cases[] = {
        {"a spring of stiffness 1e6 on the shape's own mass",
         [](PhysicsBody* a, PhysicsBody* b) {
             return PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, 1e6f, 10.f);
         },
         true},
        {"a tiny mass on a softer spring",
         [](PhysicsBody* a, PhysicsBody* b) {
             b->setMass(1e-3f);
             return PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, 1e3f, 0.f);
         },
         true},
        {"a stiff rotary spring on a tiny moment",
         [](PhysicsBody* a, PhysicsBody* b) {
             b->setMoment(1e-2f);
             b->setAngularVelocity(1.f);
             return PhysicsJointRotarySpring::construct(a, b, 1e6f, 1.f);
         },
         true},
        {"a force far too big for a tiny mass",
         [](PhysicsBody*, PhysicsBody* b) {
             b->setMass(1e-40f);
             b->applyForce(Vec2(1e38f, 0));
             return nullptr;
         },
         true},
        {"a spring of stiffness PHYSICS_INFINITY on a tiny mass",
         [](PhysicsBody* a, PhysicsBody* b) {
             b->setMass(1e-6f);
             return PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, PHYSICS_INFINITY, 0.f);
         },
         true},
        {"an impulse far too big for a tiny mass",
         [](PhysicsBody*, PhysicsBody* b) {
             b->setMass(1e-30f);
             b->applyImpulse(Vec2(0, 1e30f), Vec2(0, 5));
             EXPECT_EQ(b->getVelocity(), Vec2::ZERO);  // stopped at once
             return nullptr;
         },
         true},
        {"a bounce off the floor at restitution 1e38",
         [](PhysicsBody*, PhysicsBody* b) {
             b->getFirstShape()->setRestitution(1e38f);
             return nullptr;
         },
         true},
        {"a spring of stiffness 1e5",
         [](PhysicsBody* a, PhysicsBody* b) {
             return PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, 1e5f, 10.f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Node* anchor = w.ball(0, 400);
        anchor->getPhysicsBody()->setDynamic(false);
        Node* bob = w.ball(100, 400);
        PhysicsBody* body = bob->getPhysicsBody();
        LogSink::getInstance()->clear();
        if (PhysicsJoint* j = c.make(anchor->getPhysicsBody(), body)) w.world->addJoint(j);
        unsigned long steps = w.world->getStepCount();
        bool finite = true;
        for (int i = 0; i < 300; ++i) {
            frames(1);
            Vec2 v = body->getVelocity();
            finite = finite && std::isfinite(bob->getPositionX()) && std::isfinite(bob->getPositionY()) &&
                     std::isfinite(bob->getRotation()) && std::isfinite(v.x) && std::isfinite(v.y) &&
                     std::isfinite(body->getAngularVelocity());
        }
        EXPECT_TRUE(finite);
        EXPECT_EQ(w.world->getStepCount() - steps, 300u);
        size_t stopped = 0;
        for (const std::string& line : LogSink::getInstance()->lines())
            if (line.find("PhysicsBody: a body whose motion left the range of finite numbers is stopped") == 0)
                ++stopped;
        EXPECT_EQ(stopped, c.stops ? 1u : 0u);
        if (!c.stops) {
            EXPECT_NEAR(bob->getPosition().distance(anchor->getPosition()), 100.f, 1.f);
        }
    }
}

// Contact callbacks run inside the solver's step, after it has placed the
// joints for the bodies as they were: a handler that turns a body's rotation
// off or makes its mass or moment PHYSICS_INFINITY changes the body for the
// solver only after the step, and the joints are placed again before the next.
TEST(Physics, HandlersThatChangeMassOrRotationDuringTheStepLeaveTheSolverWhatItCanSolve) {
    struct Case {
        const char* what;
        std::function<PhysicsJoint*(PhysicsBody* anchor, PhysicsBody* bob)> make;
        std::function<void(PhysicsBody* bob, bool on)> toggle;
    } cases[] = {
        {"a rotary spring, rotation toggled",
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointRotarySpring::construct(a, b, 10.f, 1.f); },
         [](PhysicsBody* b, bool on) { b->setRotationEnable(on); }},
        {"a rotary spring, moment toggled",
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointRotarySpring::construct(a, b, 10.f, 1.f); },
         [](PhysicsBody* b, bool on) { b->setMoment(on ? 200.f : PHYSICS_INFINITY); }},
        {"a gear, rotation toggled",
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointGear::construct(a, b, 0.f, 2.f); },
         [](PhysicsBody* b, bool on) { b->setRotationEnable(on); }},
        {"a motor, rotation toggled",
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointMotor::construct(a, b, 2.f); },
         [](PhysicsBody* b, bool on) { b->setRotationEnable(on); }},
        {"a pin off the centre, mass toggled",
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointPin::construct(a, b, Vec2(60, 430)); },
         [](PhysicsBody* b, bool on) { b->setMass(on ? 1.f : PHYSICS_INFINITY); }},
        {"a fixed joint, mass toggled",
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointFixed::construct(a, b, Vec2(60, 430)); },
         [](PhysicsBody* b, bool on) { b->setMass(on ? 1.f : PHYSICS_INFINITY); }},
        {"a pin, the kind toggled",
         [](PhysicsBody* a, PhysicsBody* b) { return PhysicsJointPin::construct(a, b, Vec2(60, 430)); },
         [](PhysicsBody* b, bool on) { b->setDynamic(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.world->setGravity(Vec2::ZERO);
        Node* anchor = w.ball(0, 400);
        anchor->getPhysicsBody()->setDynamic(false);
        Node* bob = w.ball(100, 400);
        PhysicsBody* body = bob->getPhysicsBody();
        PhysicsJoint* j = c.make(anchor->getPhysicsBody(), body);
        ASSERT_NE(j, nullptr);
        w.world->addJoint(j);
        // A ball that overlaps the bob: a contact in every step.
        Node* rider = w.ball(100, 418);
        World::hearAll(rider);
        World::hearAll(bob);
        int solves = 0;
        w.listen()->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
            ++solves;
            c.toggle(body, solves % 2 == 0);
            return true;
        };
        frames(120);
        EXPECT_GT(solves, 20);  // toggled again and again, until the bodies part
        EXPECT_TRUE(std::isfinite(bob->getPositionX()) && std::isfinite(bob->getPositionY()));
        EXPECT_TRUE(std::isfinite(body->getAngularVelocity()));
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
}

// Values no step could take are refused, with one line, and the previous
// value stays; any other finite value is taken.
TEST(Physics, SpringsAndRatchetsRefuseValuesNoStepCouldTake) {
    World w;
    Node* anchor = w.ball(0, 400);
    anchor->getPhysicsBody()->setDynamic(false);
    PhysicsBody* a = anchor->getPhysicsBody();
    PhysicsBody* b = w.ball(100, 400)->getPhysicsBody();
    const float bad[] = {-1.f, NAN, INFINITY, -INFINITY};
    for (float v : bad) {
        EXPECT_EQ(PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, v, 1.f), nullptr) << v;
        EXPECT_EQ(PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, 1.f, v), nullptr) << v;
        EXPECT_EQ(PhysicsJointRotarySpring::construct(a, b, v, 1.f), nullptr) << v;
        EXPECT_EQ(PhysicsJointRotarySpring::construct(a, b, 1.f, v), nullptr) << v;
    }
    EXPECT_EQ(PhysicsJointRatchet::construct(a, b, 0.f, 0.f), nullptr);

    PhysicsJointSpring* spring = PhysicsJointSpring::construct(a, b, Vec2::ZERO, Vec2::ZERO, 50.f, 2.f);
    PhysicsJointRotarySpring* rotary = PhysicsJointRotarySpring::construct(a, b, 50.f, 2.f);
    PhysicsJointRatchet* ratchet = PhysicsJointRatchet::construct(a, b, 0.f, 0.5f);
    ASSERT_TRUE(spring && rotary && ratchet);
    struct Setter {
        const char* what;
        std::function<void(float)> set;
        std::function<float()> get;
        float kept;
    } setters[] = {
        {"spring stiffness", [&](float v) { spring->setStiffness(v); }, [&] { return spring->getStiffness(); }, 50.f},
        {"spring damping", [&](float v) { spring->setDamping(v); }, [&] { return spring->getDamping(); }, 2.f},
        {"rotary stiffness", [&](float v) { rotary->setStiffness(v); }, [&] { return rotary->getStiffness(); }, 50.f},
        {"rotary damping", [&](float v) { rotary->setDamping(v); }, [&] { return rotary->getDamping(); }, 2.f},
    };
    for (const Setter& s : setters) {
        for (float v : bad) {
            LogSink::getInstance()->clear();
            s.set(v);
            EXPECT_EQ(s.get(), s.kept) << s.what << " " << v;
            EXPECT_EQ(LogSink::getInstance()->lines().size(), 1u) << s.what << " " << v;
        }
        s.set(1e30f);  // finite: taken, however stiff
        EXPECT_EQ(s.get(), 1e30f) << s.what;
        s.set(0.f);
        EXPECT_EQ(s.get(), 0.f) << s.what;
    }
    ratchet->setRatchet(0.f);
    EXPECT_EQ(ratchet->getRatchet(), 0.5f);
    ratchet->setRatchet(-0.25f);  // the other way round
    EXPECT_EQ(ratchet->getRatchet(), -0.25f);
    for (PhysicsJoint* j : std::initializer_list<PhysicsJoint*>{spring, rotary, ratchet}) PhysicsJoint::destroy(j);
}

// A body whose node cannot take the place it moves to (a parent far off turns
// a world place in range into a local one past the range of floats): the node
// stays where it was and the body, stopped, goes back there.
TEST(Physics, ANodeThatCannotTakeItsBodysPlaceStaysAndTheBodyGoesBack) {
    World w;
    w.world->setGravity(Vec2::ZERO);
    Node* parent = Node::create();
    parent->setPosition(-3e38f, 0);
    w.scene->addChild(parent);
    Node* n = Node::create();
    n->setPosition(3e38f, 0);  // at the scene's origin
    n->setPhysicsBody(PhysicsBody::createCircle(10));
    parent->addChild(n);
    PhysicsBody* body = n->getPhysicsBody();
    body->setVelocity(Vec2(3e38f, 0));  // 5e36 a step: out of the parent's range after 8
    LogSink::getInstance()->clear();
    frames(30);
    EXPECT_TRUE(std::isfinite(n->getPositionX()));
    EXPECT_GT(n->getPositionX(), 3e38f);
    EXPECT_EQ(body->getVelocity(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(body->getPosition().x, n->getPositionX() - 3e38f);
    EXPECT_EQ(LogSink::getInstance()->lines().size(), 1u);
}
