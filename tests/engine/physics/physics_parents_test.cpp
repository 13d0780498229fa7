// Bodies follow their node's place and turn in the scene, whatever changed
// it: the node, its parent or its grandparent moved, turned or scaled. Scale
// moves a body only through its node's place: its shapes keep their size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "2d/Scene.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"

#include "engine/base/support.h"

using namespace cc;
using enginetest::frames;
using enginetest::runScene;

namespace {

// scene > grand > parent > node, the node holding a circle of radius 10.
struct Nested {
    Scene* scene;
    PhysicsWorld* world;
    Node* grand;
    Node* parent;
    Node* node;
    explicit Nested(bool dynamic) {
        scene = Scene::createWithPhysics();
        runScene(scene);
        world = scene->getPhysicsWorld();
        world->setGravity(Vec2::ZERO);
        grand = Node::create();
        grand->setPosition(100, 50);
        scene->addChild(grand);
        parent = Node::create();
        parent->setPosition(20, 30);
        grand->addChild(parent);
        node = Node::create();
        node->setPosition(40, 10);
        node->setPhysicsBody(PhysicsBody::createCircle(10));
        if (!dynamic) node->getPhysicsBody()->setDynamic(false);
        parent->addChild(node);
        frames(1);
    }
    PhysicsBody* body() const { return node->getPhysicsBody(); }
    Vec2 nodeInScene() const { return parent->convertToWorldSpace(node->getPosition()); }
    float turnInScene() const { return grand->getRotation() + parent->getRotation() + node->getRotation(); }
    bool shapeAt(const Vec2& p) const { return world->getShape(p) != nullptr; }
};

bool near(const Vec2& a, const Vec2& b, float tolerance = 1e-3f) { return a.distance(b) <= tolerance; }

}  // namespace

TEST(PhysicsParents, ABodyFollowsItsNodeAndItsAncestorsMovedTurnedAndScaled) {
    struct Change {
        const char* what;
        std::function<void(Nested&)> apply;
    } changes[] = {
        {"the node moved", [](Nested& n) { n.node->setPosition(70, -20); }},
        {"the parent moved", [](Nested& n) { n.parent->setPosition(70, 0); }},
        {"the grandparent moved", [](Nested& n) { n.grand->setPosition(150, 50); }},
        {"the node turned", [](Nested& n) { n.node->setRotation(30); }},
        {"the parent turned", [](Nested& n) { n.parent->setRotation(90); }},
        {"the grandparent turned", [](Nested& n) { n.grand->setRotation(-45); }},
        {"the node scaled", [](Nested& n) { n.node->setScale(3); }},
        {"the parent scaled", [](Nested& n) { n.parent->setScale(2); }},
        {"the grandparent scaled unevenly", [](Nested& n) { n.grand->setScale(0.5f, 2.f); }},
        {"all three moved, turned and scaled",
         [](Nested& n) {
             n.grand->setPosition(10, 10);
             n.grand->setRotation(20);
             n.grand->setScale(1.5f);
             n.parent->setPosition(-30, 60);
             n.parent->setRotation(-70);
             n.node->setRotation(15);
             n.node->setScale(0.25f);
         }},
    };
    for (bool dynamic : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(dynamic ? "dynamic, " : "not dynamic, ") + change.what);
            Nested n(dynamic);
            ASSERT_TRUE(near(n.body()->getPosition(), Vec2(160, 90)));
            change.apply(n);
            Vec2 local = n.node->getPosition();
            float turn = n.node->getRotation();
            frames(3);
            // The body went to the node's place and turn in the scene...
            EXPECT_TRUE(near(n.body()->getPosition(), n.nodeInScene()))
                << n.body()->getPosition().x << ", " << n.body()->getPosition().y;
            EXPECT_NEAR(std::remainder(n.body()->getRotation() - n.turnInScene(), 360.f), 0.f, 1e-3f);
            // ...and a dynamic body at rest wrote the same place back: the
            // node stays where the script put it in its parent.
            EXPECT_TRUE(near(n.node->getPosition(), local, 1e-2f));
            EXPECT_NEAR(n.node->getRotation(), turn, 1e-3f);
            // The circle keeps its radius of 10 under every scale.
            Vec2 centre = n.body()->getPosition();
            EXPECT_TRUE(n.shapeAt(centre + Vec2(9.5f, 0)));
            EXPECT_FALSE(n.shapeAt(centre + Vec2(10.5f, 0)));
            EXPECT_FALSE(n.shapeAt(centre + Vec2(0, -10.5f)));
        }
    }
}

// A dynamic body's motion under moved, turned and scaled ancestors is written
// back into its node's parent space, and the write-back is not taken for a
// move of the node: the body keeps its own motion.
TEST(PhysicsParents, ADynamicBodysMotionIsWrittenIntoItsParentsSpace) {
    Nested n(true);
    n.grand->setPosition(300, 0);
    n.grand->setRotation(90);
    n.parent->setScale(2);
    n.node->setRotation(10);
    frames(1);
    Vec2 start = n.body()->getPosition();
    n.body()->setVelocity(Vec2(60, 0));
    n.body()->setAngularVelocity(1.f);
    frames(60);
    Vec2 end = n.body()->getPosition();
    EXPECT_NEAR(end.x - start.x, 60.f, 0.5f);  // one second at 60 per second, in the scene
    EXPECT_NEAR(end.y, start.y, 1e-2f);
    EXPECT_TRUE(near(n.nodeInScene(), end, 1e-2f));
    EXPECT_NEAR(std::remainder(n.body()->getRotation() - n.turnInScene(), 360.f), 0.f, 1e-2f);
    EXPECT_NEAR(n.body()->getVelocity().x, 60.f, 1e-3f);
    // Then the layer scrolls: the body goes with its node.
    n.grand->setPosition(250, 0);
    frames(1);
    EXPECT_NEAR(n.body()->getPosition().x, end.x - 50.f + 1.f, 0.1f);  // moved back 50, on by one step
    EXPECT_TRUE(near(n.nodeInScene(), n.body()->getPosition(), 1e-2f));
}

// Under a parent scaled to 0 along an axis the node cannot stand anywhere off
// one line: a dynamic body moving off it is stopped and put back where its
// node is, as for any place its node cannot take.
TEST(PhysicsParents, UnderAParentScaledToNothingTheBodyStaysWhereItsNodeCanBe) {
    for (bool alongX : {true, false}) {
        SCOPED_TRACE(alongX ? "scale x 0" : "scale y 0");
        Nested n(true);
        n.parent->setScale(alongX ? 0.f : 1.f, alongX ? 1.f : 0.f);
        n.body()->setVelocity(Vec2(30, 30));
        frames(10);
        EXPECT_TRUE(near(n.body()->getPosition(), n.nodeInScene(), 1e-2f))
            << n.body()->getPosition().x << ", " << n.body()->getPosition().y << " against " << n.nodeInScene().x
            << ", " << n.nodeInScene().y;
        EXPECT_EQ(n.body()->getVelocity(), Vec2::ZERO);
    }
}

// A body that is not dynamic stays where its node is: neither a velocity set
// on it nor the push apart it was given while it was dynamic (the solver's
// bias for overlapping shapes) moves it, since its node would not follow.
TEST(PhysicsParents, ABodyThatIsNotDynamicStaysWithItsNode) {
    struct Case {
        const char* what;
        std::function<void(Nested&, Node* other)> apply;
    } cases[] = {
        {"given a velocity", [](Nested& n, Node*) { n.body()->setVelocity(Vec2(120, 40)); }},
        {"given an angular velocity", [](Nested& n, Node*) { n.body()->setAngularVelocity(3.f); }},
        {"made not dynamic while pushed apart",
         [](Nested& n, Node* other) {
             other->setPosition(n.nodeInScene() + Vec2(0, 12));  // deep in the circle
             frames(1);
             n.body()->setDynamic(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Nested n(false);
        Node* other = Node::create();
        other->setPosition(-500, -500);
        other->setPhysicsBody(PhysicsBody::createCircle(10));
        n.scene->addChild(other);
        if (std::string(c.what).find("pushed") != std::string::npos) n.body()->setDynamic(true);
        frames(1);
        c.apply(n, other);
        frames(5);
        EXPECT_TRUE(near(n.body()->getPosition(), n.nodeInScene(), 1e-3f))
            << n.body()->getPosition().x << ", " << n.body()->getPosition().y;
        EXPECT_NEAR(std::remainder(n.body()->getRotation() - n.turnInScene(), 360.f), 0.f, 1e-3f);
    }
}
