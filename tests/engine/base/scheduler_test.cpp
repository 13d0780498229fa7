#include "base/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support.h"

using namespace cc;

namespace {
struct Target {};

class EngineScheduler : public ::testing::Test {
protected:
    EngineScheduler() : s(new Scheduler()) {}
    ~EngineScheduler() override { s->release(); }
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) s->update(dt);
    }
    Scheduler* s;
    Target a, b;
};

TEST_F(EngineScheduler, TimersHonourIntervalRepeatAndDelay) {
    struct Case {
        float interval;
        unsigned int repeat;
        float delay;
        int frames;
        int expectedCalls;
    } cases[] = {
        {0.f, CC_REPEAT_FOREVER, 0.f, 5, 5},     // every frame
        {0.25f, CC_REPEAT_FOREVER, 0.f, 10, 5},  // 1.25 s at 1/8 s a frame
        {0.25f, 2, 0.f, 20, 3},                  // first run and two repeats
        {0.25f, 0, 0.5f, 20, 1},                 // once, after the delay
        {0.25f, 1, 0.5f, 5, 1},                  // only the delay has passed
    };
    for (const Case& c : cases) {
        int calls = 0;
        s->schedule([&](float) { ++calls; }, &a, c.interval, c.repeat, c.delay, false, "t");
        run(c.frames, 0.125f);
        EXPECT_EQ(calls, c.expectedCalls) << "interval " << c.interval << " repeat " << c.repeat;
        s->unscheduleAllForTarget(&a);
    }
}

TEST_F(EngineScheduler, TimerPassesTheElapsedInterval) {
    std::vector<float> got;
    s->schedule([&](float dt) { got.push_back(dt); }, &a, 0.5f, CC_REPEAT_FOREVER, 0.f, false, "t");
    run(1, 1.0f);  // a long frame fires twice, each with the interval
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FLOAT_EQ(got[0], 0.5f);
    s->schedule([&](float dt) { got.push_back(dt); }, &b, 0.f, false, "u");
    got.clear();
    run(1, 0.125f);
    EXPECT_FLOAT_EQ(got.back(), 0.125f);
}

TEST_F(EngineScheduler, RepeatedScheduleOfAKeyChangesTheIntervalOnly) {
    int calls = 0;
    s->schedule([&](float) { ++calls; }, &a, 1.f, false, "k");
    s->schedule([&](float) { calls += 100; }, &a, 0.f, false, "k");
    run(3, 0.1f);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(s->isScheduled("k", &a));
    s->unschedule("k", &a);
    EXPECT_FALSE(s->isScheduled("k", &a));
}

TEST_F(EngineScheduler, UpdatesRunByPriorityAndTimeScaleApplies) {
    std::string order;
    std::vector<float> dts;
    s->schedulePerFrame(
        [&](float dt) {
            order += "b";
            dts.push_back(dt);
        },
        &b, 5, false);
    s->schedulePerFrame([&](float) { order += "a"; }, &a, -5, false);
    s->setTimeScale(2.f);
    run(1, 0.1f);
    EXPECT_EQ(order, "ab");
    EXPECT_FLOAT_EQ(dts[0], 0.2f);
}

TEST_F(EngineScheduler, PausedTargetsDoNotRunAndResumeLater) {
    int calls = 0;
    s->schedule([&](float) { ++calls; }, &a, 0.f, false, "k");
    s->schedulePerFrame([&](float) { ++calls; }, &a, 0, false);
    s->pauseTarget(&a);
    run(2, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(s->isTargetPaused(&a));
    s->resumeTarget(&a);
    run(1, 0.1f);
    EXPECT_EQ(calls, 2);
}

TEST_F(EngineScheduler, UnscheduleDuringUpdateIsSafeAndWorkAddedStartsNextFrame) {
    int first = 0, second = 0;
    s->schedule(
        [&](float) {
            ++first;
            s->unscheduleAllForTarget(&a);
            s->schedule([&](float) { ++second; }, &b, 0.f, false, "late");
        },
        &a, 0.f, false, "k");
    run(1, 0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    run(2, 0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(EngineScheduler, RefusesNullTargetsEmptyCallbacksAndKeys) {
    s->schedule(ccSchedulerFunc(), &a, 0.f, false, "k");
    s->schedule([](float) {}, nullptr, 0.f, false, "k");
    s->schedule([](float) {}, &a, 0.f, false, "");
    s->schedulePerFrame(ccSchedulerFunc(), &a, 0, false);
    EXPECT_FALSE(s->isScheduled("k", &a));
    EXPECT_FALSE(s->hasUpdate(&a));
    run(1, 0.1f);
}

TEST_F(EngineScheduler, ScriptEntriesSendScheduleEventsWithTheirHandler) {
    enginetest::RecordingEngine engine;
    unsigned int id = s->scheduleScriptFunc(42, 0.f, false);
    unsigned int paused = s->scheduleScriptFunc(43, 0.f, true);
    EXPECT_NE(id, paused);
    EXPECT_GE(id, 1u);
    run(2, 0.25f);
    auto events = engine.ofType(SCHEDULE_EVENT);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].handler, 42);
    EXPECT_FLOAT_EQ(events[0].elapsed, 0.25f);
    s->unscheduleScriptEntry(id);
    s->unscheduleScriptEntry(9999);  // unknown ids are ignored
    run(1, 0.25f);
    EXPECT_EQ(engine.ofType(SCHEDULE_EVENT).size(), 2u);
    EXPECT_EQ(s->getScriptEntryCount(), 1u);
}

TEST_F(EngineScheduler, ScriptEntryRemovedByItsOwnEventStopsCleanly) {
    struct Unscheduling : enginetest::RecordingEngine {
        Scheduler* s = nullptr;
        unsigned int id = 0;
        int sendEvent(ScriptEvent* e) override {
            RecordingEngine::sendEvent(e);
            s->unscheduleScriptEntry(id);
            return 0;
        }
    } engine;
    engine.s = s;
    engine.id = s->scheduleScriptFunc(5, 0.1f, false);
    run(5, 0.3f);
    EXPECT_EQ(engine.ofType(SCHEDULE_EVENT).size(), 1u);
}

// Entries run in the order they were scheduled; one scheduled during an
// update waits for the next, and one removed during it (by an earlier entry,
// or all of them at once) is not run again, though it was due.
TEST_F(EngineScheduler, ScriptEntriesKeepTheirOrderAndTheRulesOfAnUpdate) {
    struct Steering : enginetest::RecordingEngine {
        Scheduler* s = nullptr;
        std::vector<int> order;
        unsigned int third = 0;
        int sendEvent(ScriptEvent* e) override {
            RecordingEngine::sendEvent(e);
            int handler = static_cast<ScheduleEventData*>(e->data)->handler;
            order.push_back(handler);
            if (handler == 2 && third) {
                s->unscheduleScriptEntry(third);  // removed before its turn
                third = 0;
                s->scheduleScriptFunc(9, 0.f, false);  // starts next update
            }
            if (handler == 5) s->unscheduleAll();
            return 0;
        }
    } engine;
    engine.s = s;
    for (int h = 1; h <= 4; ++h) {
        unsigned int id = s->scheduleScriptFunc(h, 0.f, false);
        if (h == 3) engine.third = id;
    }
    run(1, 0.1f);
    EXPECT_EQ(engine.order, (std::vector<int>{1, 2, 4}));
    engine.order.clear();
    run(1, 0.1f);
    EXPECT_EQ(engine.order, (std::vector<int>{1, 2, 4, 9}));
    EXPECT_EQ(s->getScriptEntryCount(), 4u);
    // Removing every entry from inside the first stops the rest at once.
    s->unscheduleAll();
    for (int h : {5, 6, 7}) s->scheduleScriptFunc(h, 0.f, false);
    engine.order.clear();
    run(2, 0.1f);
    EXPECT_EQ(engine.order, (std::vector<int>{5}));
    EXPECT_EQ(s->getScriptEntryCount(), 0u);
}

// Removing entries one at a time costs the same per entry at 5,000 entries
// and at 50,000, outside an update and from inside one: a removal that walks
// the entries would cost ten times as much an entry at the larger size. The
// two sizes take turns and each keeps its best round, so a busy machine slows
// both alike, and the bound leaves room for a loaded core's noise.
TEST_F(EngineScheduler, RemovingScriptEntriesOneByOneCostsTheSamePerEntry) {
    auto secondsPerEntry = [&](int count, bool inUpdate) {
        std::vector<unsigned int> ids;
        for (int i = 0; i < count; ++i) ids.push_back(s->scheduleScriptFunc(1, 0.f, false));
        auto removeAll = [&] {
            for (unsigned int id : ids) s->unscheduleScriptEntry(id);
        };
        auto start = std::chrono::steady_clock::now();
        if (inUpdate) {
            s->schedulePerFrame([&](float) { removeAll(); }, &a, 0, false);
            run(1, 0.1f);
            s->unscheduleUpdate(&a);
        } else {
            removeAll();
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(s->getScriptEntryCount(), 0u);
        return seconds / count;
    };
    for (bool inUpdate : {false, true}) {
        double small = 1e9, large = 1e9;
        for (int round = 0; round < 3; ++round) {
            small = std::min(small, secondsPerEntry(5000, inUpdate));
            large = std::min(large, secondsPerEntry(50000, inUpdate));
        }
        EXPECT_LT(large, 4 * small) << (inUpdate ? "inside" : "outside") << " an update: " << small * 1e9 << " ns and "
                                    << large * 1e9 << " ns an entry";
    }
    // What is left still runs: a fresh entry fires, a removed one not again.
    enginetest::RecordingEngine engine;
    unsigned int kept = s->scheduleScriptFunc(7, 0.f, false);
    unsigned int gone = s->scheduleScriptFunc(8, 0.f, false);
    s->unscheduleScriptEntry(gone);
    run(1, 0.1f);
    auto events = engine.ofType(SCHEDULE_EVENT);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].handler, 7);
    EXPECT_EQ(s->getScriptEntryCount(), 1u);
    s->unscheduleScriptEntry(kept);
    EXPECT_EQ(s->getScriptEntryCount(), 0u);
}

}  // namespace

TEST(EngineTimer, SetupAndUpdateWithoutScheduler) {
    struct Counting : Timer {
        int fired = 0;
        void trigger() override { ++fired; }
    };
    Counting* t = new Counting();
    t->setupTimerWithInterval(0.5f, 1, 0.f);
    EXPECT_FLOAT_EQ(t->getInterval(), 0.5f);
    t->update(2.0f);
    EXPECT_EQ(t->fired, 2);  // the first run and one repeat
    EXPECT_TRUE(t->isDone());
    t->release();
}
