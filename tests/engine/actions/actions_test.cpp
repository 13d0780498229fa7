// Timing of composed actions, the ease curves and the refusals of the action engine.
#include <gtest/gtest.h>

#include <cmath>

#include "2d/Node.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionIntervals.h"
#include "base/AutoreleasePool.h"

using namespace cc;

namespace {

// Runs an action on a node by hand: start, then steps of dt.
struct Runner {
    // Each Runner gets a node of its own, so positions read after stepping come only from the
    // action under test.
    Node* node = Node::create();
    // Not owned on entry; the constructor retains it, so every test can pass an action straight
    // from a create call.
    Action* action;
    // startWithTarget runs here, so the first call to steps is the action's first step, which the
    // tests count as time 0: three steps of 0.5 s reach 1 s, not 1.5 s.
    explicit Runner(Action* a) : action(a) {
        node->retain();
        action->retain();
        action->startWithTarget(node);
    }
    // Releases in reverse order of the constructor's retains, then clears the current autorelease
    // pool so the objects the test body queued there are let go at the end of each test.
    ~Runner() {
        action->release();
        node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // As the action manager does: step, then drop the action once it is done.
    void steps(int n, float dt) {
        // Stops as soon as the action reports done, so asking for more steps than remain, as in
        // steps(10, 0.5f), never steps a finished action.
        for (int i = 0; i < n && !finished; ++i) {
            action->step(dt);
            // Read after every step, as the action manager reads it, so the flag turns true on the
            // very step that completes the action.
            finished = action->isDone();
        }
    }
    // Once true it stays true, so later calls to steps do nothing and a Runner runs its action
    // through at most once.
    bool finished = false;
};

// Sequence and Spawn creators take an engine Vector, so this builds one from a brace list in the
// same order; for a Sequence that order is the order its parts run.
Vector<FiniteTimeAction*> list(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> v;
    for (auto* a : actions) v.pushBack(a);
    return v;
}

}  // namespace

// Each expected value is the curve's formula at the chosen time, e.g. quadOut(0.5) = 1 - (1 -
// 0.5)^2 = 0.75, cubicInOut(0.25) = 4 * 0.25^3 = 0.0625, quintIn(0.5) = 0.5^5 = 0.03125; the other
// rows sit at ends or the midpoint, where the curve must give 0, 0.5 or 1.
TEST(EngineActions, EaseCurvesAtChosenTimes) {
    // A plain function pointer fits because every curve in the table takes only the time; curves
    // with a parameter are checked after the loop.
    struct Case {
        const char* name;
        float (*curve)(float);
        float t, expected;
    } cases[] = {
        {"quadIn", easing::quadIn, 0.5f, 0.25f},
        {"quadOut", easing::quadOut, 0.5f, 0.75f},
        {"cubicInOut", easing::cubicInOut, 0.25f, 0.0625f},
        {"quartOut", easing::quartOut, 0.5f, 0.9375f},
        {"quintIn", easing::quintIn, 0.5f, 0.03125f},
        {"circOut", easing::circOut, 0.5f, std::sqrt(0.75f)},
        {"sineInOut", easing::sineInOut, 0.5f, 0.5f},
        {"expoOut", easing::expoOut, 1.f, 1.f},
        {"expoInOut", easing::expoInOut, 0.f, 0.f},
        {"bounceOut", easing::bounceOut, 1.f, 1.f},
        {"bounceIn", easing::bounceIn, 0.f, 0.f},
        {"bounceInOut", easing::bounceInOut, 0.5f, 0.5f},
        {"backOut", easing::backOut, 1.f, 1.f},
        {"backInOut", easing::backInOut, 0.5f, 0.5f},
    };
    // The tolerance of 1e-5 absorbs float rounding in the curves that use sqrt, sin or pow; the
    // streamed name tells which row failed.
    for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5f) << c.name;
    // Curves with a parameter, and their guards.
    EXPECT_NEAR(easing::easeInOut(0.25f, 2.f), 0.125f, 1e-6f);
    // The line above works out as 0.5 * (2 * 0.25)^2 = 0.125. With a rate of 0 the curve must give
    // 0 at t = 0.5 and exactly 1 at t = 1, so an eased action with that rate still lands on its
    // target.
    EXPECT_EQ(easing::easeOut(0.5f, 0.f), 0.f) << "a rate of 0 never divides";
    EXPECT_EQ(easing::easeOut(1.f, 0.f), 1.f);
    // A period of 0 must give a finite value, and the next line pins it to the result for a period
    // of 0.3.
    EXPECT_TRUE(std::isfinite(easing::elasticIn(0.5f, 0.f))) << "a period of 0 takes the default";
    EXPECT_NEAR(easing::elasticIn(0.5f, 0.f), easing::elasticIn(0.5f, 0.3f), 1e-6f);
    // The control values 0, 0, 1, 1 are symmetric about the middle, so the curve must pass through
    // 0.5 at t = 0.5.
    EXPECT_NEAR(easing::bezier(0.f, 0.f, 1.f, 1.f, 0.5f), 0.5f, 1e-6f);
}

// A sequence lasts as long as its parts added up, 1 s + 3 s = 4 s, and each part runs in its own
// slice: 0 to 1 s for the X move, 1 to 4 s for the Y move.
TEST(EngineActions, SequenceRunsEachPartInItsShareOfTime) {
    Runner r(Sequence::create(list({MoveBy::create(1.f, Vec2(10, 0)), MoveBy::create(3.f, Vec2(0, 30))})));
    auto* seq = static_cast<Sequence*>(r.action);
    EXPECT_FLOAT_EQ(seq->getDuration(), 4.f);
    r.steps(1, 0.5f);  // first step: time 0
    r.steps(2, 0.5f);  // 1 s: the first move is complete
    // At 1 s the first move has given all 10 units of X and the second none of its Y.
    EXPECT_FLOAT_EQ(r.node->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(r.node->getPositionY(), 0.f);
    r.steps(3, 0.5f);  // 2.5 s: half of the second move
    // 2.5 s is 1.5 s into the 3 s Y move, half of its 30 units.
    EXPECT_FLOAT_EQ(r.node->getPositionY(), 15.f);
    r.steps(10, 0.5f);
    EXPECT_TRUE(seq->isDone());
    // X keeps its 10 from the first part, and the last half-second step lands Y exactly on 30.
    EXPECT_FLOAT_EQ(r.node->getPositionY(), 30.f);
}

// A single 5 s step overshoots the whole 2 s sequence; each part must still be completed in order,
// the instant call exactly once, neither skipped nor repeated.
TEST(EngineActions, ALargeStepStillRunsEveryPartWhole) {
    int calls = 0;
    Runner r(Sequence::create(list(
        {MoveBy::create(1.f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }), MoveBy::create(1.f, Vec2(0, 10))})));
    // The zero-length starting step, so the following 5 s step is the one that crosses every part.
    r.steps(1, 0.f);
    r.steps(1, 5.f);
    EXPECT_TRUE(r.action->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(r.node->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(r.node->getPositionY(), 10.f);
}

// A spawn runs its parts side by side and lasts as long as its longest part: max(1 s, 2 s) = 2 s.
TEST(EngineActions, SpawnLastsAsLongAsItsLongestPart) {
    Runner r(Spawn::create(list({MoveBy::create(1.f, Vec2(10, 0)), ScaleTo::create(2.f, 3.f)})));
    EXPECT_FLOAT_EQ(static_cast<Spawn*>(r.action)->getDuration(), 2.f);
    r.steps(3, 0.5f);  // 1 s
    EXPECT_FLOAT_EQ(r.node->getPositionX(), 10.f);
    // Halfway through the 2 s ScaleTo the scale is midway from the node's starting 1 to 3, that is
    // 2, while the 1 s move is already complete.
    EXPECT_FLOAT_EQ(r.node->getScaleX(), 2.f);
}

TEST(EngineActions, ReverseAndCloneKeepTheirParameters) {
    // Reversing the sequence reverses each part, so from a start of 0 the node ends at X -10 and
    // rotation -90.
    Runner r(Sequence::create(list({MoveBy::create(1.f, Vec2(10, 0)), RotateBy::create(1.f, 90.f)}))->reverse());
    r.steps(10, 0.5f);
    EXPECT_FLOAT_EQ(r.node->getPositionX(), -10.f);
    EXPECT_FLOAT_EQ(r.node->getRotation(), -90.f);
    EXPECT_EQ(MoveTo::create(1.f, Vec2(1, 1))->reverse(), nullptr) << "a move to a point has no reverse";
    EXPECT_EQ(ScaleBy::create(1.f, 0.f)->reverse(), nullptr) << "no scale undoes a scale of 0";
    // Four rounds of a 0.5 s eased move last 4 * 0.5 = 2 s; the clone must keep both the count and
    // that duration.
    Repeat* rep = Repeat::create(EaseIn::create(MoveBy::create(0.5f, Vec2(1, 0)), 2.f), 4);
    Repeat* copy = rep->clone();
    ASSERT_NE(copy, nullptr);
    // The clone must hold its own copy of the inner action rather than the original's pointer, so
    // stepping one cannot change the other's state.
    EXPECT_NE(copy->getInnerAction(), rep->getInnerAction());
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.f);
}

// Every creator given a missing part, or no parts at all, must return null instead of an action
// with a gap in it.
TEST(EngineActions, NullPartsAndZeroDurationsAreSafe) {
    EXPECT_EQ(Sequence::createWithTwoActions(MoveBy::create(1.f, Vec2()), nullptr), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(nullptr, DelayTime::create(1.f)), nullptr);
    EXPECT_EQ(EaseOut::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(CardinalSplineTo::create(1.f, nullptr, 0.f), nullptr);

    // A round of no length repeats once per step, without dividing by zero.
    Runner forever(RepeatForever::create(DelayTime::create(0.f)));
    // Each 0.1 s step may complete the zero-length round more than once; RepeatForever must keep
    // restarting it and never report done.
    forever.steps(5, 0.1f);
    EXPECT_FALSE(forever.action->isDone());

    // With one control point and a duration of 0 the spline can only go to that point, so the
    // first step places the node at x = 4 and finishes.
    PointArray* one = PointArray::create(1);
    one->addControlPoint(Vec2(4, 5));
    Runner spline(CatmullRomTo::create(0.f, one));
    spline.steps(1, 0.1f);
    EXPECT_FLOAT_EQ(spline.node->getPositionX(), 4.f);
    EXPECT_TRUE(spline.action->isDone());
}

// TargetedAction runs its move on other, not on the Runner's node, and Speed multiplies the time
// it passes inward by 4.
TEST(EngineActions, SpeedAndTargetedActionSteerTheirInnerAction) {
    Node* other = Node::create();
    Runner r(Speed::create(static_cast<ActionInterval*>(TargetedAction::create(other, MoveBy::create(1.f, Vec2(8, 0)))),
                           4.f));
    // The first step is the starting step at time 0; the second passes 0.125 * 4 = 0.5 s to the 1
    // s move, half of 8 units, so x = 4.
    r.steps(2, 0.125f);  // 0.5 s of inner time
    EXPECT_FLOAT_EQ(other->getPositionX(), 4.f);
    // The Runner's node is the Speed's target yet never moves, since the inner action acts on
    // other.
    EXPECT_FLOAT_EQ(r.node->getPositionX(), 0.f);
}
