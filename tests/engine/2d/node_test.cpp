/*
 * Tests the scene-graph node. The children are ordered by z-order and then arrival, and that order
 * is sorted only when it has changed. The tests cover lookup by tag, name and path pattern, the
 * refusals of addChild, setParent and other calls given null, foreign or cyclic input, and the one
 * reference a parent holds. They also check enter, exit and cleanup events, transforms between
 * node and world space, cascaded colour and opacity, and components. Actions and script updates
 * run through real frames. RecordingEngine records the events that are sent, and LogSink counts
 * logged refusals.
 */
#include "2d/Node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "2d/Component.h"
#include "2d/ProtectedNode.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "actions/ActionInstant.h"
#include "base/Log.h"
#include "director/Director.h"

#include "engine/base/support.h"

using namespace cc;
using enginetest::RecordingEngine;

namespace {
// Returns the tags of a parent's children in the list's current order, which is the order the
// ordering tests compare.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> out;
    for (const Node* c : parent->getChildren()) out.push_back(c->getTag());
    return out;
}
// A tolerance of 1e-3 absorbs float error from rotation and matrix inversion.
void expectVec(const Vec2& got, float x, float y) {
    EXPECT_NEAR(got.x, x, 1e-3f);
    EXPECT_NEAR(got.y, y, 1e-3f);
}
}  // namespace

TEST(EngineNode, ChildrenOrderedByZOrderThenArrival) {
    Node* parent = Node::create();
    struct {
        int z, tag;
    } adds[] = {{0, 1}, {-1, 2}, {0, 3}, {5, 4}, {-1, 5}};
    // The children with z -1 come first in arrival order (2, 5), then z 0 (1, 3), then z 5 (4),
    // giving {2, 5, 1, 3, 4}.
    for (auto a : adds) parent->addChild(Node::create(), a.z, a.tag);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 3, 4}));
    // Reordering counts as a new arrival within its z-order.
    parent->reorderChild(parent->getChildByTag(1), 0);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 3, 1, 4}));
    // A z of -2 is below every other child, so tag 4 moves to the front.
    parent->getChildByTag(4)->setLocalZOrder(-2);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 2, 5, 3, 1}));
}

// A node that counts how often its z-order is read: sorting reads it in
// every comparison.
class ZReadNode : public Node {
public:
    // Autoreleased like Node::create, so the parent's addChild holds the only lasting reference.
    static ZReadNode* create() {
        auto* n = new ZReadNode();
        n->autorelease();
        return n;
    }
    // A const read bumps the static counter, so any comparison made by a sort shows up in reads.
    int getLocalZOrder() const override {
        ++reads;
        return Node::getLocalZOrder();
    }
    // Shared by all instances. A test resets it just before the sort it measures.
    static int reads;
};
int ZReadNode::reads = 0;

TEST(EngineNode, SortAllChildrenWorksOnlyAfterAChange) {
    Node* parent = Node::create();
    for (int i = 0; i < 6; ++i) parent->addChild(ZReadNode::create(), 0, i);
    parent->sortAllChildren();
    ZReadNode::reads = 0;
    // This list was sorted by the call before, so sorting again must make no z-order comparisons.
    parent->sortAllChildren();
    EXPECT_EQ(ZReadNode::reads, 0) << "a still child list is compared again";
    // Each change below puts the list out of order behind the parent's back
    // or through its own calls; the next sort restores z-order then arrival.
    parent->getChildByTag(2)->setOrderOfArrival(-1);
    parent->sortAllChildren();
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 0, 1, 3, 4, 5}));
    Vector<Node*>& list = parent->getChildren();
    // Swapping through the returned reference bypasses the parent's calls, yet the next sort still
    // finds and restores the order.
    std::swap(list.begin()[0], list.begin()[5]);
    parent->sortAllChildren();
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 0, 1, 3, 4, 5}));
    // Tag 0 moves behind all the z 0 children, and removing tag 4 leaves {2, 1, 3, 5, 0}.
    parent->getChildByTag(0)->setLocalZOrder(3);
    parent->removeChildByTag(4);
    parent->sortAllChildren();
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 1, 3, 5, 0}));
    ZReadNode::reads = 0;
    // After a sort that restored order, a second sort again reads no z-order.
    parent->sortAllChildren();
    EXPECT_EQ(ZReadNode::reads, 0);
}

// What most nodes never use lives apart from them until it is used, and a
// sprite makes its render command when it first draws.
TEST(EngineNode, NodesAndSpritesKeepTheirRarelyUsedMembersApart) {
    EXPECT_LE(sizeof(Node), 400u);
    // Upper bounds on the object sizes hold on any build.
    EXPECT_LE(sizeof(Sprite), 600u);
    // The node's members are ordered so that no padding falls between them:
    // the figures of a 64-bit build (clang and GCC alike), where a member put
    // where it makes padding shows.
    if (sizeof(void*) == 8) {
        EXPECT_LE(sizeof(Node), 352u);
        EXPECT_LE(sizeof(Sprite), 560u);
    }
}

TEST(EngineNode, TagsNamesAndParents) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    // Children can be added with an int tag or with a name, and each is found by its own lookup.
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // An empty name matches no child, even a child with no name set.
    EXPECT_EQ(parent->getChildByName(""), nullptr);
    EXPECT_EQ(a->getParent(), parent);
    EXPECT_EQ(parent->getChildrenCount(), 2);
    a->removeFromParent();
    EXPECT_EQ(a->getParent(), nullptr);
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

// The search syntax of enumerateChildren over a small tree (tags in brackets):
// root: a[1] (target[2], b[3] (target1[4])), target[5], target2[6].
TEST(EngineNode, EnumerateChildrenFollowsPathsPatternsAndSubtrees) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    root->addChild(a, 0, 1);
    a->setName("a");
    a->addChild(Node::create(), 0, 2);
    a->getChildByTag(2)->setName("target");
    a->addChild(b, 0, 3);
    b->setName("b");
    b->addChild(Node::create(), 0, 4);
    b->getChildByTag(4)->setName("target1");
    root->addChild(Node::create(), 0, 5);
    root->getChildByTag(5)->setName("target");
    root->addChild(Node::create(), 0, 6);
    root->getChildByTag(6)->setName("target2");

    struct Case {
        Node* from;
        const char* path;
        std::vector<int> tags;
        // When true, the case expects exactly one log line.
        bool refused;  // logs one refusal
    } cases[] = {
        {root, "target", {5}, false},
        {root, "//target", {5, 2}, false},
        {root, "a/target", {2}, false},
        {root, "target[0-9]", {6}, false},
        {root, "//target[0-9]", {6, 4}, false},
        {root, "//b/target1", {4}, false},
        {root, "a/.*", {2, 3}, false},
        {root, "a/b/..", {1}, false},
        {root, "a/../target", {5}, false},
        {b, "..", {1}, false},
        {b, "../..", {Node::INVALID_TAG}, false},  // root
        {b, "../../..", {}, false},                // root has no parent
        {root, "targ", {}, false},                 // the whole name must match
        {root, "tar.et", {5}, false},
        {root, "a/target[", {}, true},
        {root, "a//b", {}, true},
        {root, "a/", {}, true},
        {root, "//", {}, true},
        {root, "//..", {}, true},
        {root, "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogSink::getInstance()->clear();
        std::vector<int> found;
        // Returning false lets the search go on to the next match.
        c.from->enumerateChildren(c.path, [&found](Node* n) {
            found.push_back(n->getTag());
            return false;
        });
        EXPECT_EQ(found, c.tags);
        EXPECT_EQ(LogSink::getInstance()->lines().size(), c.refused ? 1u : 0u);
    }
    // A callback that returns true ends the search at its node.
    std::vector<int> first;
    // Tag 5 is the nearest match, so stopping there leaves only it.
    root->enumerateChildren("//target.*", [&first](Node* n) {
        first.push_back(n->getTag());
        return true;
    });
    EXPECT_EQ(first, (std::vector<int>{5}));
    // A callback may take the searched node out of the tree.
    std::vector<int> removed;
    // The callback detaches a from root and each match from a. Once b (tag 3) is out, its child 4
    // is never visited.
    a->enumerateChildren("//.*", [&removed, a](Node* n) {
        removed.push_back(n->getTag());
        a->removeFromParent();
        n->removeFromParent();
        return false;
    });
    EXPECT_EQ(removed, (std::vector<int>{2, 3}));  // what left the tree is not searched
}

TEST(EngineNode, AddChildRefusesNullSecondParentsAndCycles) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // Of the calls from here to setParent(a), only a->addChild(b) takes effect. Each of the others
    // is refused, whether for a null child, a second parent, or a parent that is the node itself
    // or its descendant.
    a->addChild(nullptr);
    a->addChild(b);
    c->addChild(b);  // b already has a parent
    b->addChild(a);  // a is b's ancestor
    a->addChild(a);
    a->setParent(b);  // the same cycle through setParent
    a->setParent(a);
    EXPECT_EQ(a->getParent(), nullptr);
    // Only b is left under a.
    EXPECT_EQ(a->getChildrenCount(), 1);
    EXPECT_EQ(c->getChildrenCount(), 0);
    EXPECT_EQ(b->getChildrenCount(), 0);
    // Removing null or a node that is not a child leaves the list unchanged.
    a->removeChild(nullptr);
    a->removeChild(c);  // not a child
    EXPECT_EQ(a->getChildrenCount(), 1);
}

// A node names the one parent that lists it, in its children or its
// protected children: setParent cannot take it from that parent, and the
// removals that do leave no list naming it.
TEST(EngineNode, ANodeNamesTheOneParentThatListsIt) {
    ProtectedNode* holder = ProtectedNode::create();
    Node* plain = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    Node* guarded = Node::create();
    // The retains keep these nodes alive through the drain below, which ends the holder.
    holder->retain();
    plain->retain();
    child->retain();
    guarded->retain();
    plain->addChild(child);
    holder->addProtectedChild(guarded);
    const struct {
        const char* what;
        Node* node;
        Node* to;
        Node* parent;
    } cases[] = {
        {"a child to no parent", child, nullptr, plain},
        {"a child to a node that does not hold it", child, other, plain},
        {"a protected child to no parent", guarded, nullptr, holder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogSink::getInstance()->clear();
        // Each case's setParent is refused and leaves the parent that lists the node.
        c.node->setParent(c.to);
        EXPECT_EQ(c.node->getParent(), c.parent);
        other->addChild(c.node);  // refused: it still has its parent
        EXPECT_EQ(other->getChildrenCount(), 0);
        // One log line for each of the two refused calls, the setParent and the addChild.
        EXPECT_EQ(LogSink::getInstance()->lines().size(), 2u);
    }
    // Setting the parent the node already has changes nothing.
    child->setParent(plain);  // the parent it has: nothing changes
    EXPECT_EQ(child->getParent(), plain);
    plain->removeChild(child);
    holder->removeProtectedChild(guarded);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(guarded->getParent(), nullptr);
    EXPECT_EQ(plain->getChildrenCount(), 0);
    EXPECT_TRUE(holder->getProtectedChildren().empty());
    // A protected child whose holder goes loses its parent with it.
    holder->addProtectedChild(guarded);
    holder->release();
    // Once the holder is freed, guarded no longer names it, so a plain parent can take it.
    enginetest::drain();  // the last reference to the holder
    EXPECT_EQ(guarded->getParent(), nullptr);
    plain->addChild(guarded);
    EXPECT_EQ(guarded->getParent(), plain);
    // These releases balance the retains made at the start of the test.
    plain->release();
    child->release();
    guarded->release();
}

TEST(EngineNode, ChildKeepsOneReferenceFromItsParent) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // The count before may include autorelease references. A parent adds exactly one reference,
    // and removeAllChildren gives it back.
    unsigned int before = child->getReferenceCount();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), before + 1);
    parent->removeAllChildren();
    EXPECT_EQ(child->getReferenceCount(), before);
}

TEST(EngineNode, NodeEventsOnEnterExitTransitionsAndCleanup) {
    RecordingEngine engine;
    Scene* scene = Scene::create();
    Node* child = Node::create();
    scene->addChild(child);
    // Calling onEnter and onEnterTransitionDidFinish by hand marks the scene and its child as
    // running without a Director.
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    EXPECT_TRUE(child->isRunning());
    Node* late = Node::create();
    scene->addChild(late);  // joins a running tree: enters at once
    EXPECT_EQ(engine.nodeActions(late), (std::vector<int>{kNodeOnEnter, kNodeOnEnterTransitionDidFinish}));
    // Removing with cleanup sends the exit transition start, then exit, then cleanup.
    scene->removeChild(child, true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(engine.nodeActions(child),
              (std::vector<int>{kNodeOnEnter, kNodeOnEnterTransitionDidFinish, kNodeOnExitTransitionDidStart,
                                kNodeOnExit, kNodeOnCleanup}));
    // A child enters before its parent reports entering.
    auto& s = engine.sent;
    // Returns s.size() when the event is missing, so a missing child event fails the comparison
    // below.
    auto pos = [&](void* who, int action) {
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].object == who && s[i].action == action) return i;
        return s.size();
    };
    EXPECT_LT(pos(child, kNodeOnEnter), pos(scene, kNodeOnEnter));
}

TEST(EngineNode, RemovingWithoutCleanupKeepsScheduledWork) {
    RecordingEngine engine;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->onEnter();
    child->schedule([](float) {}, "k");
    // Without cleanup the node gets its exit event but keeps its scheduled callback. A later
    // removal with cleanup unschedules it.
    parent->removeChild(child, false);
    EXPECT_TRUE(child->isScheduled("k"));
    EXPECT_TRUE(engine.nodeActions(child).back() == kNodeOnExit);
    parent->addChild(child);
    parent->removeChild(child, true);
    EXPECT_FALSE(child->isScheduled("k"));
}

TEST(EngineNode, EmptyCallbacksAreNeverCalledSetOnesAre) {
    Node* n = Node::create();
    int entered = 0;
    // An empty std::function and nullptr are both accepted, and onEnter and onExit then skip them.
    n->setOnEnterCallback(std::function<void()>());
    n->setOnExitCallback(nullptr);
    n->onEnter();
    n->onExit();
    n->setOnEnterCallback([&] { ++entered; });
    n->onEnter();
    EXPECT_EQ(entered, 1);
}

TEST(EngineNode, TransformWithAnchorScaleAndRotation) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 100);
    // The anchor lands on the position.
    expectVec(n->convertToWorldSpace(Vec2(50, 25)), 200, 100);
    expectVec(n->convertToWorldSpaceAR(Vec2::ZERO), 200, 100);
    n->setScale(2.f);
    // The corner (100, 50) is 50, 25 from the anchor, doubled to 100, 50, which gives (300, 150).
    expectVec(n->convertToWorldSpace(Vec2(100, 50)), 300, 150);
    n->setScale(1.f);
    n->setRotation(90.f);  // clockwise
    // Turning (10, 0) clockwise by 90 gives (0, -10) from the anchor, which is (200, 90).
    expectVec(n->convertToWorldSpaceAR(Vec2(10, 0)), 200, 90);
    expectVec(n->convertToNodeSpaceAR(Vec2(200, 90)), 10, 0);
    Rect box = n->getBoundingBox();
    // The rotated box swaps its sides to 50x100, and its origin x is 200 - 25 = 175.
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    EXPECT_NEAR(box.origin.x, 175, 1e-3);
}

TEST(EngineNode, IgnoreAnchorPointSkewAndNesting) {
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    n->setAnchorPoint(Vec2(1, 1));
    n->ignoreAnchorPointForPosition(true);
    n->setPosition(5, 5);
    // With the anchor ignored, local (0, 0) sits at the position. Without it, anchor (1, 1) of a
    // 10x10 node sits there, so the origin is at (-5, -5).
    expectVec(n->convertToWorldSpace(Vec2::ZERO), 5, 5);
    n->ignoreAnchorPointForPosition(false);
    expectVec(n->convertToWorldSpace(Vec2::ZERO), -5, -5);

    Node* s = Node::create();
    s->setSkewX(45.f);
    // A 45-degree x skew adds y·tan 45 to x, so (0, 10) goes to (10, 10).
    expectVec(s->convertToWorldSpace(Vec2(0, 10)), 10, 10);

    Node* outer = Node::create();
    Node* inner = Node::create();
    outer->addChild(inner);
    outer->setPosition(100, 0);
    outer->setScale(2);
    inner->setPosition(10, 10);
    // (1, 1) plus the inner offset (10, 10) gives (11, 11). The outer scale of 2 makes it (22,
    // 22), and the outer x of 100 gives (122, 22). The tx of 120 is likewise 100 + 2·10.
    expectVec(inner->convertToWorldSpace(Vec2(1, 1)), 122, 22);
    expectVec(inner->convertToNodeSpace(Vec2(122, 22)), 1, 1);
    AffineTransform t = inner->getNodeToWorldAffineTransform();
    EXPECT_NEAR(t.a, 2, 1e-5);
    EXPECT_NEAR(t.tx, 120, 1e-4);
    Mat4 world = inner->getNodeToWorldTransform() * inner->getWorldToNodeTransform();
    // The node-to-world matrix times its inverse must give the identity, within 1e-4.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(world.m[i], Mat4::IDENTITY.m[i], 1e-4);
}

TEST(EngineNode, SetTransformOverridesUntilGeometryChanges) {
    Node* n = Node::create();
    Mat4 t;
    Mat4::createTranslation(7, 8, 0, &t);
    // A set transform replaces the one computed from the node's geometry until setPosition changes
    // that geometry.
    n->setNodeToParentTransform(t);
    expectVec(n->convertToWorldSpace(Vec2::ZERO), 7, 8);
    n->setPosition(1, 1);
    expectVec(n->convertToWorldSpace(Vec2::ZERO), 1, 1);
    Mat4 extra;
    Mat4::createTranslation(0, 3, 0, &extra);
    // The additional transform is applied on top of the computed one, (1, 1) + (0, 3). Passing
    // nullptr removes it.
    n->setAdditionalTransform(&extra);
    expectVec(n->convertToWorldSpace(Vec2::ZERO), 1, 4);
    n->setAdditionalTransform(nullptr);
    expectVec(n->convertToWorldSpace(Vec2::ZERO), 1, 1);
}

TEST(EngineNode, NormalizedPositionFollowsParentSize) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->addChild(child);
    child->setNormalizedPosition(Vec2(0.5f, 0.25f));
    // The child sits at 0.5·200 = 100 and 0.25·100 = 25, and it follows the parent when the
    // parent's width becomes 400.
    expectVec(child->convertToWorldSpace(Vec2::ZERO), 100, 25);
    parent->setContentSize(Size(400, 100));
    expectVec(child->convertToWorldSpace(Vec2::ZERO), 200, 25);
}

TEST(EngineNode, CascadedColourAndOpacity) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setColor(Color3B(200, 100, 50));
    child->setOpacity(128);
    parent->setColor(Color3B(128, 255, 0));
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 50));  // not cascaded yet
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    // Cascading multiplies each channel by parent/255: 200·128/255 gives 100, 100·255/255 gives
    // 100 and 50·0 gives 0. The opacity 128·128/255 gives 64. The child's own colour is kept.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 100, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getColor(), Color3B(200, 100, 50));
    Node* late = Node::create();
    parent->addChild(late);  // new children take the cascade at once
    // A new child has an opacity of 255, so it shows 255·128/255 = 128 at once.
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(false);
    // Turning the cascade off brings back the child's own opacity of 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST(EngineNode, ComponentsByNameWithOwnerAndUpdates) {
    Node* n = Node::create();
    Component* c = Component::create();
    Component* nameless = Component::create();
    c->setName("c");
    EXPECT_TRUE(n->addComponent(c));
    // A second add of the same component, a component with no name, and null are all refused.
    EXPECT_FALSE(n->addComponent(c));
    EXPECT_FALSE(n->addComponent(nameless));
    EXPECT_FALSE(n->addComponent(nullptr));
    EXPECT_EQ(n->getComponent("c"), c);
    EXPECT_EQ(c->getOwner(), n);
    Node* other = Node::create();
    // A component owned by another node is refused.
    EXPECT_FALSE(other->addComponent(c));  // owned elsewhere
    EXPECT_TRUE(n->removeComponent(c));
    EXPECT_EQ(c->getOwner(), nullptr);
    // After removal the name is no longer found, and removing null is refused as well.
    EXPECT_FALSE(n->removeComponent("c"));
    EXPECT_FALSE(n->removeComponent(static_cast<Component*>(nullptr)));
}

TEST(EngineNode, NullRefusalsInTheNodeApi) {
    Node* n = Node::create();
    Scheduler* before = n->getScheduler();
    // Null managers are ignored, and the node keeps the managers it had.
    n->setScheduler(nullptr);
    n->setActionManager(nullptr);
    n->setEventDispatcher(nullptr);
    EXPECT_EQ(n->getScheduler(), before);
    EXPECT_NE(n->getActionManager(), nullptr);
    EXPECT_NE(n->getEventDispatcher(), nullptr);
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    expectVec(n->convertTouchToNodeSpace(nullptr), 0, 0);
    // Visit and draw with a null renderer draw nothing. Only the no-argument visit is counted as a
    // draw.
    n->visit(nullptr, Mat4::IDENTITY, 0);
    n->draw(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(n->getDrawCount(), 0u);
    n->visit();
    EXPECT_EQ(n->getDrawCount(), 1u);
}

TEST(EngineNode, CallFuncNRunsWithItsTargetThroughTheFrame) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    enginetest::frames(1);
    Node* n = Node::create();
    scene->addChild(n);
    Node* seen = nullptr;
    int plain = 0;
    // Three instant actions are queued, and one frame runs and finishes all of them. CallFuncN
    // gets the node that runs it.
    n->runAction(CallFuncN::create([&](Node* target) { seen = target; }));
    n->runAction(CallFunc::create([&] { ++plain; }));
    n->runAction(CallFunc::create(nullptr));  // empty: never called, still finishes
    EXPECT_EQ(n->getNumberOfRunningActions(), 3);
    enginetest::frames(1);
    EXPECT_EQ(seen, n);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST(EngineNode, ScriptUpdateHandlerRunsEveryFrameUntilUnscheduled) {
    RecordingEngine engine;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    enginetest::frames(1);
    Node* n = Node::create();
    scene->addChild(n);
    // Handler 11 with priority 0. Each 0.5 s frame sends one schedule event to it, carrying that
    // elapsed time.
    n->scheduleUpdateWithPriorityLua(11, 0);
    enginetest::frames(3, 0.5f);
    auto ticks = engine.ofType(SCHEDULE_EVENT);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].handler, 11);
    EXPECT_FLOAT_EQ(ticks[0].elapsed, 0.5f);
    n->unscheduleUpdate();
    // Unscheduling clears the script handler to 0, and no more events follow.
    EXPECT_EQ(n->getUpdateScriptHandler(), 0);
    enginetest::frames(2);
    EXPECT_EQ(engine.ofType(SCHEDULE_EVENT).size(), 3u);
}
