// Key frames that give their node one property: each timeline kind enters,
// tweens toward the next key frame of its kind and clones itself, driven
// through a timeline of two frames; each UI action kind poses its node
// between two frames and makes the action that brings it there.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "2d/Node.h"
#include "actions/ActionIntervals.h"
#include "base/AutoreleasePool.h"
#include "studio/ActionTimeline.h"
#include "studio/UIActions.h"

namespace tl = studio::timeline;

namespace {

// Counts the calls of the one-point position setter.
class PointCountingNode : public cc::Node {
public:
    // Counts only calls of the one-point setter, then passes them on. The using-declaration below
    // keeps the other setPosition overloads visible, which this override would otherwise hide.
    void setPosition(const cc::Vec2& p) override {
        ++pointCalls;
        cc::Node::setPosition(p);
    }
    using cc::Node::setPosition;
    int pointCalls = 0;
};

// Describes one property kind: how to make its two frames, how to read the node, and the readings
// expected at frames 0, 5 and 10 of a timeline built by timelineOf.
struct Kind {
    const char* name;
    // Makes the frame at index 0 (value a) or 10 (value b).
    std::function<tl::Frame*(bool b)> make;
    // What the node shows of the property.
    std::function<std::string(cc::Node*)> read;
    const char* atStart;
    const char* halfway;
    const char* atEnd;
};

// std::to_string prints floats with six decimals, which is why the expected strings read like
// 50.000000.
std::string pair(float x, float y) { return std::to_string(x) + "," + std::to_string(y); }

const Kind kKinds[] = {
    {"rotation",
     [](bool b) {
         auto* f = tl::RotationFrame::create();
         f->setRotation(b ? 90.f : 10.f);
         return f;
     },
     [](cc::Node* n) { return std::to_string(n->getRotation()); }, "10.000000", "50.000000", "90.000000"},
    {"skew",
     [](bool b) {
         auto* f = tl::SkewFrame::create();
         f->setSkewX(b ? 20.f : 0.f);
         f->setSkewY(b ? -10.f : 0.f);
         return f;
     },
     [](cc::Node* n) { return pair(n->getSkewX(), n->getSkewY()); }, "0.000000,0.000000", "10.000000,-5.000000",
     "20.000000,-10.000000"},
    {"rotation skew",
     [](bool b) {
         auto* f = tl::RotationSkewFrame::create();
         f->setSkewX(b ? 40.f : 0.f);
         f->setSkewY(b ? 20.f : 0.f);
         return f;
     },
     [](cc::Node* n) { return pair(n->getRotationSkewX(), n->getRotationSkewY()); }, "0.000000,0.000000",
     "20.000000,10.000000", "40.000000,20.000000"},
    {"position",
     [](bool b) {
         auto* f = tl::PositionFrame::create();
         // Halfway from (0, 10) to (100, 50) is (50, 30).
         f->setPosition(b ? cc::Vec2(100, 50) : cc::Vec2(0, 10));
         return f;
     },
     [](cc::Node* n) { return pair(n->getPositionX(), n->getPositionY()); }, "0.000000,10.000000",
     "50.000000,30.000000", "100.000000,50.000000"},
    {"scale",
     [](bool b) {
         auto* f = tl::ScaleFrame::create();
         // x goes from 1 to 3 and y from 2 to 0, so halfway reads 2 and 1.
         f->setScaleX(b ? 3.f : 1.f);
         f->setScaleY(b ? 0.f : 2.f);
         return f;
     },
     [](cc::Node* n) { return pair(n->getScaleX(), n->getScaleY()); }, "1.000000,2.000000", "2.000000,1.000000",
     "3.000000,0.000000"},
    {"colour",
     [](bool b) {
         auto* f = tl::ColorFrame::create();
         f->setAlpha(b ? 255 : 0);
         f->setColor(b ? cc::Color3B(255, 100, 0) : cc::Color3B(0, 0, 51));
         return f;
     },
     [](cc::Node* n) {
         // Halfway, alpha 0 to 255 gives 127.5, read as 128. Red 0 to 255 gives 128, green 0 to
         // 100 gives 50, and blue 51 to 0 gives 25.5, read as 26.
         cc::Color3B c = n->getColor();
         return std::to_string(n->getOpacity()) + ":" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                std::to_string(c.b);
     },
     "0:0,0,51", "128:128,50,26", "255:255,100,0"},
    {"visible",
     [](bool b) {
         auto* f = tl::VisibleFrame::create();
         // Visible, anchor point and z order frames hold frame 0's value at frame 5 and take the
         // new value only at frame 10.
         f->setVisible(b);
         return f;
     },
     [](cc::Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "hidden", "hidden", "shown"},
    {"anchor point",
     [](bool b) {
         auto* f = tl::AnchorPointFrame::create();
         f->setAnchorPoint(b ? cc::Vec2(1, 1) : cc::Vec2(0, 0.5f));
         return f;
     },
     [](cc::Node* n) { return pair(n->getAnchorPoint().x, n->getAnchorPoint().y); }, "0.000000,0.500000",
     "0.000000,0.500000", "1.000000,1.000000"},
    {"z order",
     [](bool b) {
         auto* f = tl::ZOrderFrame::create();
         f->setZOrder(b ? 9 : -3);
         return f;
     },
     [](cc::Node* n) { return std::to_string(n->getLocalZOrder()); }, "-3", "-3", "9"},
};

class KeyFrames : public ::testing::Test {
protected:
    // Nothing here runs a scene tick, so the pool is cleared after each test to free the frames,
    // nodes and timelines it made.
    void TearDown() override { cc::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A timeline of the frames a (at 0) and b (at 10) on a new node.
    tl::Timeline* timelineOf(tl::Frame* a, tl::Frame* b, cc::Node* node) {
        // The frames sit at 0 and 10, so gotoFrame(5) is exactly halfway between them.
        a->setFrameIndex(0);
        b->setFrameIndex(10);
        auto* t = tl::Timeline::create();
        t->addFrame(a);
        t->addFrame(b);
        t->setNode(node);
        return t;
    }
};

TEST_F(KeyFrames, EachKindEntersTweensAndReachesTheNextFrame) {
    for (const Kind& kind : kKinds) {
        cc::Node* node = cc::Node::create();
        tl::Timeline* t = timelineOf(kind.make(false), kind.make(true), node);
        t->gotoFrame(0);
        EXPECT_EQ(kind.read(node), kind.atStart) << kind.name;
        t->gotoFrame(5);
        EXPECT_EQ(kind.read(node), kind.halfway) << kind.name;
        t->gotoFrame(10);
        EXPECT_EQ(kind.read(node), kind.atEnd) << kind.name;
    }
}

TEST_F(KeyFrames, ClonesKeepTheValueTheIndexAndTheTween) {
    for (const Kind& kind : kKinds) {
        tl::Frame* original = kind.make(true);
        original->setFrameIndex(7);
        // A non-default index and tween flag show that the copy took both from the original and
        // not from defaults.
        original->setTween(false);
        tl::Frame* copy = original->clone();
        ASSERT_NE(copy, nullptr) << kind.name;
        EXPECT_NE(copy, original) << kind.name;
        // typeid on the dereferenced pointer gives the dynamic type, so a copy of a different kind
        // fails here.
        EXPECT_EQ(typeid(*copy), typeid(*original)) << kind.name;
        EXPECT_EQ(copy->getFrameIndex(), 7u) << kind.name;
        EXPECT_FALSE(copy->isTween()) << kind.name;
        EXPECT_EQ(copy->getNode(), nullptr) << kind.name;
        cc::Node* node = cc::Node::create();
        copy->setNode(node);
        // Entering with no next frame sets the node to the frame's own value, which was made with
        // b, hence atEnd.
        copy->onEnter(nullptr, 0);
        EXPECT_EQ(kind.read(node), kind.atEnd) << kind.name;
    }
}

TEST_F(KeyFrames, AFrameWithoutANodeOrFrameOfAnotherKindIsHarmless) {
    for (const Kind& kind : kKinds) {
        tl::Frame* f = kind.make(true);
        f->onEnter(nullptr, 0);  // no node: nothing happens
        // Applying a tween with no node does nothing either.
        f->apply(0.5f);
    }
    // Toward a frame of another kind the tween keeps the difference it had.
    cc::Node* node = cc::Node::create();
    auto* a = tl::RotationFrame::create();
    auto* b = tl::RotationFrame::create();
    b->setRotation(100.f);
    a->setNode(node);
    // Entering toward b records the difference 0 to 100. Entering again toward a scale frame keeps
    // that difference, so applying 0.25 turns the node to 25.
    a->onEnter(b, 0);
    a->onEnter(tl::ScaleFrame::create(), 0);
    a->apply(0.25f);
    EXPECT_FLOAT_EQ(node->getRotation(), 25.f);
}

TEST_F(KeyFrames, RotationSkewsTweenTowardPlainSkewFrames) {
    cc::Node* node = cc::Node::create();
    auto* a = tl::RotationSkewFrame::create();
    auto* b = tl::SkewFrame::create();
    b->setSkewX(30.f);
    b->setSkewY(60.f);
    tl::Timeline* t = timelineOf(a, b, node);
    // The halfway values land in the node's rotation skew: half of 30 and half of 60.
    t->gotoFrame(5);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 15.f);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), 30.f);
}

TEST_F(KeyFrames, PositionsEnterAsAPointAndTweenAsTwoNumbers) {
    // Made with new because the subclass has no create; autorelease hands it to the pool that the
    // fixture clears.
    auto* node = new PointCountingNode();
    node->autorelease();
    auto* a = tl::PositionFrame::create();
    auto* b = tl::PositionFrame::create();
    b->setPosition(cc::Vec2(10, 20));
    tl::Timeline* t = timelineOf(a, b, node);
    t->gotoFrame(0);
    // Entering frame 0 sets the position once, through the point setter.
    EXPECT_EQ(node->pointCalls, 1);
    // Stepping to frame 4 tweens through the two-number setter, so the point count stays 1. The
    // position reaches 0.4 of (10, 20), which is (4, 8).
    t->stepToFrame(4);
    EXPECT_EQ(node->pointCalls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 4.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 8.f);
}

}  // namespace

// ---- UI action key frames

namespace {

// Describes one UI action kind: its frame type constant, its two frames, how to read the node, and
// the readings at a, halfway and b.
struct ActionKind {
    const char* name;
    int type;
    // The frame with value a (false) or b (true).
    std::function<studio::ActionFrame*(bool b)> make;
    std::function<std::string(cc::Node*)> read;
    const char* atA;
    const char* halfway;
    const char* atB;
};

// Hands a frame made with new to the autorelease pool, which the fixture clears after each test.
template <class F>
F* owned(F* f) {
    f->autorelease();
    return f;
}

const ActionKind kActionKinds[] = {
    {"move", studio::kKeyframeMove,
     [](bool b) {
         auto* f = owned(new studio::ActionMoveFrame());
         // Halfway from (0, 10) to (40, -20) is (20, -5).
         f->setPosition(b ? cc::Vec2(40, -20) : cc::Vec2(0, 10));
         return f;
     },
     [](cc::Node* n) { return pair(n->getPositionX(), n->getPositionY()); }, "0.000000,10.000000",
     "20.000000,-5.000000", "40.000000,-20.000000"},
    {"scale", studio::kKeyframeScale,
     [](bool b) {
         auto* f = owned(new studio::ActionScaleFrame());
         f->setScaleX(b ? 3.f : 1.f);
         // Scale x 1 to 3 and y 2 to 1 give (2, 1.5) halfway.
         f->setScaleY(b ? 1.f : 2.f);
         return f;
     },
     [](cc::Node* n) { return pair(n->getScaleX(), n->getScaleY()); }, "1.000000,2.000000", "2.000000,1.500000",
     "3.000000,1.000000"},
    {"rotation", studio::kKeyframeRotate,
     [](bool b) {
         auto* f = owned(new studio::ActionRotationFrame());
         f->setRotation(b ? 90.f : 30.f);
         return f;
     },
     [](cc::Node* n) { return std::to_string(n->getRotation()); }, "30.000000", "60.000000", "90.000000"},
    {"fade", studio::kKeyframeFade,
     [](bool b) {
         // The tween works from 300 itself, so halfway reads 150 and not half of 255.
         auto* f = owned(new studio::ActionFadeFrame());
         f->setOpacity(b ? 300 : 0);  // beyond 255: the node takes 255
         return f;
     },
     [](cc::Node* n) { return std::to_string(n->getOpacity()); }, "0", "150", "255"},
    {"tint", studio::kKeyframeTint,
     [](bool b) {
         auto* f = owned(new studio::ActionTintFrame());
         // Halfway, red 0 to 255 reads 128, green 51 to 0 reads 26, and blue 0 to 100 reads 50.
         f->setColor(b ? cc::Color3B(255, 0, 100) : cc::Color3B(0, 51, 0));
         return f;
     },
     [](cc::Node* n) {
         cc::Color3B c = n->getColor();
         return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
     },
     "0,51,0", "128,26,50", "255,0,100"},
};

TEST_F(KeyFrames, UIActionFramesPoseTheirNodeBetweenFramesAndMakeTheirAction) {
    for (const ActionKind& kind : kActionKinds) {
        studio::ActionFrame* a = kind.make(false);
        studio::ActionFrame* b = kind.make(true);
        EXPECT_EQ(a->getFrameType(), kind.type) << kind.name;
        cc::Node* node = cc::Node::create();
        // applyBetween poses the node at the given fraction from the source frame a toward b, so 0
        // gives a's value.
        b->applyBetween(node, a, 0.f);
        EXPECT_EQ(kind.read(node), kind.atA) << kind.name;
        b->applyBetween(node, a, 0.5f);
        EXPECT_EQ(kind.read(node), kind.halfway) << kind.name;
        // No frame before, or one of another kind: the frame's own value.
        node = cc::Node::create();
        b->applyBetween(node, nullptr, 0.5f);
        EXPECT_EQ(kind.read(node), kind.atB) << kind.name;
        node = cc::Node::create();
        // The source is a frame of another kind: the scale frame for move, and the move frame for
        // every other kind.
        b->applyBetween(node,
                        kind.type == studio::kKeyframeMove ? kActionKinds[1].make(true) : kActionKinds[0].make(true),
                        0.5f);
        EXPECT_EQ(kind.read(node), kind.atB) << kind.name;
        // The action brings a node from a's pose to b's.
        node = cc::Node::create();
        b->applyBetween(node, a, 0.f);
        // The action lasts 2 s, and update(1) is its end whatever the duration.
        cc::ActionInterval* action = b->getAction(2.f);
        ASSERT_NE(action, nullptr) << kind.name;
        action->startWithTarget(node);
        action->update(1.f);
        EXPECT_EQ(kind.read(node), kind.atB) << kind.name;
    }
}

// Given a rotation source, getAction turns by the difference 390 - 30 = 360, so a node at 5 ends
// at 365. Given a source of another kind, it rotates to 390 itself.
TEST_F(KeyFrames, UIRotationFramesTurnByTheDifferenceFromTheirSource) {
    auto* from = owned(new studio::ActionRotationFrame());
    from->setRotation(30.f);
    auto* to = owned(new studio::ActionRotationFrame());
    to->setRotation(390.f);
    cc::Node* node = cc::Node::create();
    node->setRotation(5.f);
    cc::ActionInterval* by = to->getAction(1.f, from);  // turns by 360
    by->startWithTarget(node);
    by->update(1.f);
    EXPECT_FLOAT_EQ(node->getRotation(), 365.f);
    cc::ActionInterval* plain = to->getAction(1.f, owned(new studio::ActionFadeFrame()));  // to 390
    node->setRotation(5.f);
    plain->startWithTarget(node);
    plain->update(1.f);
    // A rotation to 390 may read as 390 or as 30; adding 360 and taking fmod by 360 reads both as
    // 30.
    EXPECT_NEAR(std::fmod(node->getRotation() + 360.f, 360.f), 30.f, 1e-3f);
}

}  // namespace
