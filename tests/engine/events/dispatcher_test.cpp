/*
 * Tests the engine's event dispatcher against a running scene whose three child nodes are given
 * z-orders -1, 1 and 2. Each test registers listeners, dispatches events by hand and checks the
 * result through a log string, counters or listener counts. The tests cover the order of
 * listeners, how touches are claimed and swallowed, stopped propagation, removal during a
 * dispatch, the kinds of event, refused input, and how a node's place in the tree affects its
 * listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Scene.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"

#include "engine/base/support.h"

using namespace cc;

namespace {
// A running scene with three nodes drawn in the order low, mid, top.
class EngineDispatcher : public ::testing::Test {
protected:
    // The children are added in the order mid, top, low, but their z-orders (-1 for low, 1 for
    // mid, 2 for top) fix the drawing order, so scene-graph priority must not follow the order of
    // insertion.
    void SetUp() override {
        d = Director::getInstance()->getEventDispatcher();
        scene = Scene::create();
        low = Node::create();
        mid = Node::create();
        top = Node::create();
        scene->addChild(mid, 1);
        scene->addChild(top, 2);
        scene->addChild(low, -1);
        Director::getInstance()->runWithScene(scene);
        enginetest::frames(1);
    }
    // The begin callback appends the name and "B" and returns claim, so claim decides whether this
    // listener takes the touch and later hears its end. The lambdas capture this, so they write to
    // the fixture's log.
    EventListenerTouchOneByOne* oneByOne(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [=](Touch*, Event*) {
            log += name + "B ";
            return claim;
        };
        l->onTouchEnded = [=](Touch*, Event*) { log += name + "E "; };
        d->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The event lives on the stack and is dispatched at once, so every callback has run by the
    // time this returns.
    void touch(EventTouch::EventCode code, std::vector<Touch*> touches) {
        EventTouch e;
        e.setEventCode(code);
        e.setTouches(touches);
        d->dispatchEvent(&e);
    }
    EventDispatcher* d = nullptr;
    Scene* scene = nullptr;
    Node *low = nullptr, *mid = nullptr, *top = nullptr;
    std::string log;
};

// The listeners are added in a mixed order on purpose. The expected log puts negative fixed
// priorities first in ascending order, then the node listeners from top to low, then positive
// fixed priorities. The listener at priority zero does not appear in it.
TEST_F(EngineDispatcher, FixedNegativeThenSceneGraphTopmostFirstThenFixedPositive) {
    auto add = [&](const std::string& name) {
        return EventListenerCustom::create("ev", [this, name](EventCustom*) { log += name + " "; });
    };
    d->addEventListenerWithFixedPriority(add("f5"), 5);
    d->addEventListenerWithSceneGraphPriority(add("low"), low);
    d->addEventListenerWithFixedPriority(add("f-3"), -3);
    d->addEventListenerWithSceneGraphPriority(add("top"), top);
    d->addEventListenerWithSceneGraphPriority(add("mid"), mid);
    d->addEventListenerWithFixedPriority(add("f-9"), -9);
    d->addEventListenerWithFixedPriority(add("zero"), 0);  // refused
    EventCustom e("ev");
    d->dispatchEvent(&e);
    EXPECT_EQ(log, "f-9 f-3 top mid low f5 ");
}

// Each touch goes through the one-by-one listeners on its own, so the log holds the pair "topB
// midB" once per touch. Top returns false and passes the touch on. Mid claims and swallows it, so
// low never sees a begin.
TEST_F(EngineDispatcher, OneByOneClaimsAndSwallowsBeforeAllAtOnce) {
    oneByOne(top, "top", false, true);  // does not claim: passes on
    oneByOne(mid, "mid", true, true);   // claims and swallows
    oneByOne(low, "low", true, false);
    std::vector<size_t> seen;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { seen.push_back(t.size()); };
    all->onTouchesEnded = [&](const std::vector<Touch*>& t, Event*) { seen.push_back(t.size()); };
    // This listener has fixed priority 1, so it is reached only after the node listeners. Both
    // touches were swallowed, which leaves it with nothing.
    d->addEventListenerWithFixedPriority(all, 1);

    Touch* t1 = new Touch();
    Touch* t2 = new Touch();
    touch(EventTouch::EventCode::BEGAN, {t1, t2});
    EXPECT_EQ(log, "topB midB topB midB ");
    EXPECT_TRUE(seen.empty());  // both swallowed
    log.clear();
    // Only the touch t1 ends. Top never claimed it and low never saw it, so mid alone is told.
    touch(EventTouch::EventCode::ENDED, {t1});
    EXPECT_EQ(log, "midE ");  // only the claimer hears the end
    // The touches were made with new and are ref-counted, so they are released rather than
    // deleted.
    t1->release();
    t2->release();
}

// Top claims the touch but does not swallow it, so the same single touch also reaches the
// all-at-once listener on low, which records a set of size 1.
TEST_F(EngineDispatcher, UnswallowedTouchesReachAllAtOnceListeners) {
    oneByOne(top, "top", true, false);
    std::vector<size_t> seen;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { seen.push_back(t.size()); };
    d->addEventListenerWithSceneGraphPriority(all, low);
    Touch* t1 = new Touch();
    touch(EventTouch::EventCode::BEGAN, {t1});
    EXPECT_EQ(log, "topB ");
    EXPECT_EQ(seen, std::vector<size_t>{1});
    t1->release();
}

// The listener at -1 stops the event before the listener at 1 is reached, and it does so again on
// the second dispatch, so later stays 0 and the event ends up stopped.
TEST_F(EngineDispatcher, StopPropagationEndsTheDispatch) {
    int later = 0;
    d->addEventListenerWithFixedPriority(EventListenerCustom::create("ev",
                                                                     [](EventCustom* e) { e->stopPropagation(); }),
                                         -1);
    d->addEventListenerWithFixedPriority(EventListenerCustom::create("ev", [&](EventCustom*) { ++later; }), 1);
    EventCustom e("ev");
    d->dispatchEvent(&e);
    EXPECT_EQ(later, 0);
    d->dispatchEvent(&e);  // a second dispatch of the same event starts afresh
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(e.isStopped());
}

TEST_F(EngineDispatcher, RemovalDuringDispatchIsDeferredAndListenersStayAlive) {
    EventListenerCustom* second = nullptr;
    int secondCalls = 0, firstCalls = 0;
    // The lambda captures second by reference. That variable is set further down, before any
    // dispatch takes place.
    EventListenerCustom* first = EventListenerCustom::create("ev", [&](EventCustom*) {
        ++firstCalls;
        d->removeEventListener(second);
        d->removeAllEventListeners();  // including this one, while it runs
        d->addEventListenerWithFixedPriority(EventListenerCustom::create("ev", [&](EventCustom*) {}), 3);
    });
    second = EventListenerCustom::create("ev", [&](EventCustom*) { ++secondCalls; });
    d->addEventListenerWithFixedPriority(first, 1);
    d->addEventListenerWithFixedPriority(second, 2);
    enginetest::drain();  // only the dispatcher holds them now
    d->dispatchCustomEvent("ev");
    // Second was removed before its turn came, so it is skipped even though the list still held it
    // during the dispatch.
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    // The removal of everything also took first out, so the second dispatch reaches only the
    // listener added at priority 3.
    EXPECT_EQ(d->getListenerCount("ev"), 1u);  // the one added during the dispatch
    d->dispatchCustomEvent("ev");
    EXPECT_EQ(firstCalls, 1);
}

// A removal inside a nested dispatch, of a listener of a third kind, is swept
// when the outermost dispatch ends: the list loses it and the dispatcher
// lets it go, and a dispatch that removes nothing after it keeps the rest.
TEST_F(EngineDispatcher, RemovalInANestedDispatchIsSweptWhenTheOuterEnds) {
    int cCalls = 0, keptCalls = 0;
    EventListenerCustom* c = EventListenerCustom::create("c", [&](EventCustom*) { ++cCalls; });
    // The extra retain lets the test read c's reference count after the dispatcher lets it go. It
    // is 2 while both hold c and 1 afterwards, and the release at the end balances it.
    c->retain();
    d->addEventListenerWithFixedPriority(c, 1);
    d->addEventListenerWithFixedPriority(EventListenerCustom::create("c", [&](EventCustom*) { ++keptCalls; }), 2);
    d->addEventListenerWithFixedPriority(EventListenerCustom::create("b",
                                                                     [&](EventCustom*) { d->removeEventListener(c); }),
                                         1);
    d->addEventListenerWithFixedPriority(
        EventListenerCustom::create("a",
                                    [&](EventCustom*) {
                                        // Dispatching "b" from inside "a" makes the removal of c
                                        // happen in a nested dispatch.
                                        d->dispatchCustomEvent("b");
                                        EXPECT_EQ(c->getReferenceCount(),
                                                  2u);  // still held until the outer dispatch ends
                                    }),
        1);
    enginetest::drain();
    d->dispatchCustomEvent("a");
    EXPECT_EQ(c->getReferenceCount(), 1u);
    EXPECT_EQ(d->getListenerCount("c"), 1u);
    // Two dispatches of "c" check that c is gone and that the kept listener stays, being called
    // once each time.
    d->dispatchCustomEvent("c");
    d->dispatchCustomEvent("c");
    EXPECT_EQ(cCalls, 0);
    EXPECT_EQ(keptCalls, 2);
    c->release();
}

TEST_F(EngineDispatcher, KeyboardMouseAccelerationAndCustomByName) {
    std::vector<std::string> got;
    auto* k = EventListenerKeyboard::create();
    // Only the release is handled, so the key code in got comes from the second keyboard event
    // alone.
    k->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { got.push_back("key" + std::to_string(int(code))); };
    d->addEventListenerWithFixedPriority(k, 1);
    auto* m = EventListenerMouse::create();
    m->onMouseScroll = [&](Event* e) {
        got.push_back("scroll" + std::to_string(int(static_cast<EventMouse*>(e)->getScrollY())));
    };
    d->addEventListenerWithFixedPriority(m, 1);
    d->addEventListenerWithFixedPriority(EventListenerAcceleration::create([&](Acceleration* a, Event*) {
                                             got.push_back("acc" + std::to_string(int(a->x)));
                                         }),
                                         1);
    // Both names are registered but only "b" is dispatched, so got must end with "b" and hold no
    // "a".
    d->addCustomEventListener("a", [&](EventCustom*) { got.push_back("a"); });
    d->addCustomEventListener("b", [&](EventCustom*) { got.push_back("b"); });

    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_A, true), released(EventKeyboard::KeyCode::KEY_A, false);
    d->dispatchEvent(&pressed);  // no pressed handler: nothing
    d->dispatchEvent(&released);
    EventMouse scroll(EventMouse::MouseEventType::MOUSE_SCROLL);
    // The scroll data gives a y of 3, which the handler turns into "scroll3". The acceleration
    // below has x = 2, which gives "acc2".
    scroll.setScrollData(0, 3);
    d->dispatchEvent(&scroll);
    EventAcceleration acc(Acceleration(2, 0, 0, 0));
    d->dispatchEvent(&acc);
    d->dispatchCustomEvent("b");
    EXPECT_EQ(got, (std::vector<std::string>{"key" + std::to_string(int(EventKeyboard::KeyCode::KEY_A)), "scroll3",
                                             "acc2", "b"}));
}

TEST_F(EngineDispatcher, NullsEmptyCallbacksAndUnavailableListenersAreRefused) {
    // A null event and a listener with a null callback are accepted without a crash. The listener
    // still counts as registered.
    d->dispatchEvent(nullptr);
    EventListenerCustom* empty = d->addCustomEventListener("quiet", nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(d->getListenerCount("quiet"), 1u);
    d->dispatchCustomEvent("quiet");  // registered, and its empty callback is never called
    int emptyNamed = 0;
    EXPECT_NE(d->addCustomEventListener("", [&](EventCustom*) { ++emptyNamed; }), nullptr);
    d->dispatchCustomEvent("");
    EXPECT_EQ(emptyNamed, 1);  // the empty name is a name like any other
    // A null listener and a one-by-one listener without onTouchBegan both leave the one-by-one
    // count at zero.
    d->addEventListenerWithSceneGraphPriority(nullptr, top);
    d->addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(), top);  // no onTouchBegan
    EXPECT_EQ(d->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 0u);
    auto* twice = EventListenerCustom::create("x", [](EventCustom*) {});
    d->addEventListenerWithFixedPriority(twice, 1);
    // Adding the same listener a second time, even with a new priority, still leaves one entry.
    d->addEventListenerWithFixedPriority(twice, 2);
    EXPECT_EQ(d->getListenerCount("x"), 1u);
    // These null calls are not asserted on. The test passes as long as each of them returns.
    d->removeEventListener(nullptr);
    d->pauseEventListenersForTarget(nullptr);
    d->setPriority(nullptr, 3);
}

TEST_F(EngineDispatcher, ListenersOfNodesOutsideTheRunningTreeArePaused) {
    Node* off = Node::create();
    int calls = 0;
    // Off is not in the running tree, so its listener is paused and the first dispatch does not
    // reach it.
    d->addEventListenerWithSceneGraphPriority(EventListenerCustom::create("ev", [&](EventCustom*) { ++calls; }), off);
    d->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, 0);
    scene->addChild(off);  // entering resumes its listeners
    d->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, 1);
    off->removeFromParent();  // cleanup removes nothing, exit pauses
    d->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineDispatcher, DestroyedNodeTakesItsListenersAlong) {
    int calls = 0;
    {
        // The node is only held through autorelease and the scene. After its removal, drain frees
        // it, and with it goes its listener, so the count drops to zero.
        Node* n = Node::create();
        scene->addChild(n);
        d->addEventListenerWithSceneGraphPriority(EventListenerCustom::create("ev", [&](EventCustom*) { ++calls; }), n);
        n->removeFromParent();
        enginetest::drain();  // n is gone
    }
    EXPECT_EQ(d->getListenerCount("ev"), 0u);
    d->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, 0);
}

}  // namespace
