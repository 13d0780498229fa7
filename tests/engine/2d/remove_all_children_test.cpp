// Removing all children: every child hears its events in the children's
// order, whatever the handlers do to the list meanwhile, and the list ends
// as the handlers left it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "2d/ClippingNode.h"
#include "2d/Node.h"
#include "2d/ProtectedNode.h"
#include "base/AutoreleasePool.h"

using namespace cc;

namespace {

// Every LoggingNode appends here; each case clears it just before the removal, so it holds exactly
// the removal's events, in the order they ran.
std::vector<std::string> g_log;

// A node that logs its exit events by tag and runs a hook on exit.
class LoggingNode : public Node {
public:
    // The node comes back autoreleased, so the caller retains what must outlive the pool clears
    // that end each case.
    static LoggingNode* create(int tag) {
        auto* n = new LoggingNode();
        n->init();
        n->setTag(tag);
        n->autorelease();
        return n;
    }
    void onExitTransitionDidStart() override {
        g_log.push_back("start" + std::to_string(getTag()));
        Node::onExitTransitionDidStart();
    }
    // The event is logged before Node::onExit runs and the hook runs after it, so a hook's own
    // removals appear after this child's exit entry. The hook is moved into a local before it is
    // called, so the function being run does not live in this node's member while it acts.
    void onExit() override {
        g_log.push_back("exit" + std::to_string(getTag()));
        Node::onExit();
        if (hook) {
            auto h = std::move(hook);
            h();
        }
    }
    void cleanup() override {
        g_log.push_back("cleanup" + std::to_string(getTag()));
        Node::cleanup();
    }
    std::function<void()> hook;
};

// One removal scenario: cleanup chooses removeAllChildren or removeAllChildrenWithCleanup(false),
// events is the exact log expected, and childrenAfter lists the tags still under the parent, in
// list order.
struct RemoveAllCase {
    const char* what;
    bool cleanup;
    // Set-up of child hooks: parent, the four children (tags 0..3).
    std::function<void(Node*, std::vector<LoggingNode*>&)> arrange;
    std::vector<std::string> events;
    std::vector<int> childrenAfter;  // tags
};

// Tags in the parent's current child order, compared directly with childrenAfter.
std::vector<int> tags(Node* parent) {
    std::vector<int> out;
    for (Node* c : parent->getChildren()) out.push_back(c->getTag());
    return out;
}

TEST(EngineNodeRemoveAll, EventsInChildOrderAndTheListAsHandlersLeftIt) {
    // In the third case, child 1's exit removes child 3, so child 3's start, exit and cleanup
    // appear inside child 1's events, ahead of cleanup1. Child 3 is not visited again when the
    // outer removal reaches its slot.
    const std::vector<RemoveAllCase> cases = {
        {"every child, with cleanup",
         true,
         nullptr,
         {"start0", "exit0", "cleanup0", "start1", "exit1", "cleanup1", "start2", "exit2", "cleanup2", "start3",
          "exit3", "cleanup3"},
         {}},
        {"without cleanup",
         false,
         nullptr,
         {"start0", "exit0", "start1", "exit1", "start2", "exit2", "start3", "exit3"},
         {}},
        {"a handler removes a later sibling: it goes there, once",
         true,
         [](Node* p, std::vector<LoggingNode*>& c) { c[1]->hook = [p, c] { p->removeChild(c[3]); }; },
         {"start0", "exit0", "cleanup0", "start1", "exit1", "start3", "exit3", "cleanup3", "cleanup1", "start2",
          "exit2", "cleanup2"},
         {}},
        {"a handler removes an earlier sibling: nothing more happens to it",
         true,
         [](Node* p, std::vector<LoggingNode*>& c) { c[1]->hook = [p, c] { p->removeChild(c[0]); }; },
         {"start0", "exit0", "cleanup0", "start1", "exit1", "cleanup1", "start2", "exit2", "cleanup2", "start3",
          "exit3", "cleanup3"},
         {}},
        {"a handler adds an earlier sibling again: it stays, once",
         true,
         [](Node* p, std::vector<LoggingNode*>& c) { c[2]->hook = [p, c] { p->addChild(c[0], -1); }; },
         {"start0", "exit0", "cleanup0", "start1", "exit1", "cleanup1", "start2", "exit2", "cleanup2", "start3",
          "exit3", "cleanup3"},
         {0}},
        {"a handler adds a new child: it stays",
         true,
         [](Node* p, std::vector<LoggingNode*>& c) { c[0]->hook = [p] { p->addChild(LoggingNode::create(9), 5); }; },
         {"start0", "exit0", "cleanup0", "start1", "exit1", "cleanup1", "start2", "exit2", "cleanup2", "start3",
          "exit3", "cleanup3"},
         {9}},
        {"a handler removes all children again",
         true,
         [](Node* p, std::vector<LoggingNode*>& c) { c[1]->hook = [p] { p->removeAllChildren(); }; },
         {"start0", "exit0", "cleanup0", "start1", "exit1", "start2", "exit2", "cleanup2", "start3", "exit3",
          "cleanup3", "cleanup1"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        // The parent is retained because the pool clear at the end of each case would otherwise
        // free it mid-case.
        parent->retain();
        std::vector<LoggingNode*> children;
        std::vector<unsigned> counts;
        for (int i = 0; i < 4; ++i) {
            children.push_back(LoggingNode::create(i));
            // The count is read before addChild, so a child the parent still holds shows exactly
            // one more reference at the end than this value.
            children.back()->retain();
            counts.push_back(children.back()->getReferenceCount());
            parent->addChild(children.back());
        }
        // Entering makes the children running, so removing them sends exit transition and exit
        // events rather than nothing.
        parent->onEnter();
        if (c.arrange) c.arrange(parent, children);
        g_log.clear();
        if (c.cleanup)
            parent->removeAllChildren();
        else
            parent->removeAllChildrenWithCleanup(false);
        EXPECT_EQ(g_log, c.events);
        EXPECT_EQ(tags(parent), c.childrenAfter);
        for (int i = 0; i < 4; ++i) {
            bool stays = std::find(c.childrenAfter.begin(), c.childrenAfter.end(), i) != c.childrenAfter.end();
            EXPECT_EQ(children[i]->getParent(), stays ? parent : nullptr) << i;
            // A child that stayed keeps the parent's one reference; a child that left must have
            // had that reference dropped exactly once, even when a handler removed or re-added it
            // during the removal.
            EXPECT_EQ(children[i]->getReferenceCount(), counts[i] + (stays ? 1u : 0u)) << i;
        }
        // A child that left can join again and leave again normally.
        parent->addChild(children[3]);
        parent->removeChild(children[3]);
        EXPECT_EQ(children[3]->getParent(), nullptr);
        parent->removeAllChildren();
        EXPECT_EQ(parent->getChildrenCount(), 0);
        for (auto* n : children) n->release();
        parent->onExit();
        parent->release();
        // Clearing the pool frees nodes that only the pool held, such as the tag-9 child a handler
        // created.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

// The nodes of one case: parent's children are done (with a grandchild
// under it) and later, whose exit handler acts; top is the topmost node of
// the parent's tree (the parent itself, or a root above it); other is a tree
// apart.
struct CycleTree {
    Node* top;
    Node* parent;
    Node* done;
    Node* grandchild;
    LoggingNode* later;
    Node* other;
};

// parentUnderRoot puts a separate root above the parent, so top differs from parent; taken is
// whether act's placement should succeed.
struct CycleCase {
    const char* what;
    bool parentUnderRoot;
    // Run by the later child's exit handler, when the done child has left
    // the parent but is still listed; returns whether the node it tried to
    // place was taken.
    std::function<bool(CycleTree&)> act;
    bool taken;
};

// The number of nodes reached from node, or -1 once past limit (a cycle).
int countNodes(const Node* node, int limit) {
    std::vector<const Node*> todo{node};
    int seen = 0;
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        // seen counts before the limit check, so a tree of exactly limit nodes returns limit and
        // one more node returns -1.
        if (++seen > limit) return -1;
        // Protected children and a clipping stencil are walked too, since those links could also
        // close a cycle.
        for (const Node* c : n->getChildren()) todo.push_back(c);
        if (auto* p = dynamic_cast<const ProtectedNode*>(n))
            for (const Node* c : p->getProtectedChildren()) todo.push_back(c);
        if (auto* clip = dynamic_cast<const ClippingNode*>(n))
            if (clip->getStencil()) todo.push_back(clip->getStencil());
    }
    return seen;
}

TEST(EngineNodeRemoveAll, AChildDoneStillCountsAsUnderItsParentForTheAncestorWalk) {
    const std::vector<CycleCase> cases = {
        {"the done child's child takes the parent", false,
         [](CycleTree& t) {
             // The grandchild is still listed under the parent at this point, so taking top would
             // make top its own ancestor.
             t.grandchild->addChild(t.top);
             return t.top->getParent() != nullptr;
         },
         false},
        {"the done child takes the parent", false,
         [](CycleTree& t) {
             t.done->addChild(t.top);
             return t.top->getParent() != nullptr;
         },
         false},
        {"the done child's child takes the parent's own parent", true,
         [](CycleTree& t) {
             t.grandchild->addChild(t.top);
             return t.top->getParent() != nullptr;
         },
         false},
        {"the done child moves to another tree, then its child takes the parent", false,
         [](CycleTree& t) {
             // Moving done to another tree first must not let the grandchild take top while the
             // removal is still running.
             t.other->addChild(t.done);
             t.grandchild->addChild(t.top);
             return t.top->getParent() != nullptr;
         },
         false},
        {"a protected node under the done child takes the parent", false,
         [](CycleTree& t) {
             ProtectedNode* holder = ProtectedNode::create();
             t.grandchild->addChild(holder);
             holder->addProtectedChild(t.top);
             return t.top->getParent() != nullptr;
         },
         false},
        {"a clipping node under the done child takes the parent as its stencil", true,
         [](CycleTree& t) {
             // A stencil has no parent link to check, so whether it was taken is judged by the
             // stencil read back.
             ClippingNode* clip = ClippingNode::create();
             t.grandchild->addChild(clip);
             clip->setStencil(t.top);
             return clip->getStencil() == t.top;
         },
         false},
        {"the done child's child takes a tree apart", false,
         [](CycleTree& t) {
             // A tree outside the parent's own tree is accepted, so the walk refuses only real
             // ancestors.
             t.grandchild->addChild(t.other);
             return t.other->getParent() == t.grandchild;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CycleTree t{};
        t.parent = Node::create();
        t.parent->retain();
        t.top = t.parent;
        if (c.parentUnderRoot) {
            t.top = Node::create();
            t.top->addChild(t.parent);
        }
        // When top is the parent, it is retained twice here; the releases at the end of the case
        // balance both.
        t.top->retain();
        t.done = Node::create();
        t.parent->addChild(t.done);
        t.grandchild = Node::create();
        t.done->addChild(t.grandchild);
        t.later = LoggingNode::create(1);
        t.parent->addChild(t.later);
        t.other = Node::create();
        t.other->retain();
        t.other->addChild(Node::create());
        t.top->onEnter();
        bool ran = false;
        // This starts as the opposite of the expected result, so a hook that never runs or never
        // sets it fails the check.
        bool taken = !c.taken;
        // The hook runs in the later child's exit, after done has already exited, because done
        // precedes it in the child order.
        t.later->hook = [&] {
            ran = true;
            taken = c.act(t);
        };
        t.parent->removeAllChildren();
        EXPECT_TRUE(ran);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(t.parent->getChildrenCount(), 0);
        // A positive count means no cycle reachable within 100 nodes.
        for (Node* n : {t.top, t.parent, t.done, t.other}) EXPECT_GT(countNodes(n, 100), 0);
        // The removal is over, so the done child no longer counts as under
        // the parent: its child may take the parent's tree now.
        t.top->onExit();
        // This runs only when done was not moved to another tree; the grandchild now takes top and
        // gives it back without cleanup.
        if (!t.done->getParent()) {
            t.grandchild->addChild(t.top);
            EXPECT_EQ(t.top->getParent(), t.grandchild);
            t.grandchild->removeChild(t.top, false);
        }
        t.other->release();
        t.top->release();
        t.parent->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

// 20000 children, each given its index as tag; the parent is never retained and goes with the pool
// clear.
TEST(EngineNodeRemoveAll, ManyChildrenLeaveInOnePass) {
    Node* parent = Node::create();
    constexpr int kChildren = 20000;
    std::vector<Node*> kids;
    for (int i = 0; i < kChildren; ++i) {
        kids.push_back(Node::create());
        parent->addChild(kids.back(), 0, i);
    }
    parent->removeAllChildrenWithCleanup(false);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    // The first, middle and last children show that every position lost its parent pointer.
    for (Node* k : {kids.front(), kids[kChildren / 2], kids.back()}) EXPECT_EQ(k->getParent(), nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
