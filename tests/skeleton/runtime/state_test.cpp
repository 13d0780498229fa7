/*
 * Tests AnimationState notifications, mixing, queuing and track bounds over a SkeletonData built
 * by hand rather than read from a file. The fixture creates one bone, one event and four
 * animations, then a state whose state-level listener logs to g_log. Entries made through set also
 * get an entry listener. Each test drives time with step and compares g_log with the expected
 * notification lines. A single global reaction lets the entry listener change the state once while
 * a notice is being delivered, and TearDown requires every allocation to be released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"

#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/Event.h"
#include "skeleton/EventData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/extension.h"

#include "support.h"

using namespace skeleton;

namespace {

// Holds the notices in the order both listeners heard them; SetUp clears it.
std::vector<std::string> g_log;
// Set in SetUp so the captureless reaction lambdas can reach the skeleton data's animations.
AnimationState* g_state = nullptr;
// What a listener does to the state when it hears of a given kind.
int g_reactTo = -1;
// Cleared before it is called, so it runs at most once even if its own changes trigger further
// matching notices.
void (*g_reaction)(AnimationState*, int) = nullptr;

// Indexed by TrackEventType, so the order must follow that enum.
const char* kTypeNames[] = {"start", "end", "complete", "event"};

// Produces lines such as "entry 0 event hit" or "state 0 complete 2"; the loop count is appended
// only for completions.
std::string describe(const char* who, int track, TrackEventType type, Event* event, int loopCount) {
    std::string line = std::string(who) + " " + std::to_string(track) + " " + kTypeNames[type];
    if (event) line += " " + std::string(event->data->name);
    if (type == ANIMATION_COMPLETE) line += " " + std::to_string(loopCount);
    return line;
}

// Logs the notice first, then runs the pending reaction if the notice's kind matches g_reactTo.
void entry_listener(AnimationState* state, int track, TrackEventType type, Event* event, int loopCount) {
    g_log.push_back(describe("entry", track, type, event, loopCount));
    if (static_cast<int>(type) == g_reactTo && g_reaction) {
        // The reaction is copied and cleared before the call, so a reentrant notice cannot run it
        // a second time.
        auto reaction = g_reaction;
        g_reaction = nullptr;  // once
        reaction(state, track);
    }
}

// Only logs; the state-level listener never reacts.
void state_listener(AnimationState* state, int track, TrackEventType type, Event* event, int loopCount) {
    g_log.push_back(describe("state", track, type, event, loopCount));
}

// A skeleton with one bone and three one-second animations: "A" keys the bone at
// 90 degrees and fires "hit" at 0.5; "B" keys 0; "C" keys -90.
struct SkeletonState : ::testing::Test {
    // Declared first so it is constructed before and destroyed after everything else; TearDown
    // reads it after all dispose calls.
    sktest::AllocationCounter counter;
    SkeletonData* data = nullptr;
    Skeleton* skeleton = nullptr;
    AnimationStateData* mixes = nullptr;
    AnimationState* state = nullptr;
    Animation *a = nullptr, *b = nullptr, *c = nullptr;

    // Builds a one-second animation with room for two timelines: one rotate key at time 0 with the
    // given angle, plus an event timeline with hits keys at 0.5. Each key gets its own Event made
    // from data->events[0], so the event must exist before make is called.
    Animation* make(const char* name, float angle, int hits) {
        Animation* animation = Animation_create(name, 2);
        animation->duration = 1;
        RotateTimeline* rotate = RotateTimeline_create(1);
        RotateTimeline_setFrame(rotate, 0, 0, angle);
        Animation_addTimeline(animation, rotate);
        if (hits > 0) {
            EventTimeline* events = EventTimeline_create(hits);
            for (int i = 0; i < hits; ++i) EventTimeline_setFrame(events, i, 0.5f, Event_create(data->events[0]));
            Animation_addTimeline(animation, events);
        }
        return animation;
    }

    // Arrays are sized to exactly what is added. The event is created before the animations that
    // reference it, and the state is created last, from the mixes built on data.
    void SetUp() override {
        data = SkeletonData_create();
        data->bones = SK_NEW_ARRAY(BoneData*, 1);
        data->bones[data->bonesCount++] = BoneData_create("root", nullptr);
        data->events = SK_NEW_ARRAY(EventData*, 1);
        data->events[data->eventsCount++] = EventData_create("hit");
        data->animations = SK_NEW_ARRAY(Animation*, 4);
        a = data->animations[data->animationsCount++] = make("A", 90, 1);
        b = data->animations[data->animationsCount++] = make("B", 0, 0);
        c = data->animations[data->animationsCount++] = make("C", -90, 0);
        data->animations[data->animationsCount++] = make("D", 0, 2);
        skeleton = Skeleton_create(data);
        mixes = AnimationStateData_create(data);
        state = AnimationState_create(mixes);
        state->listener = state_listener;
        g_state = state;
        g_log.clear();
        g_reaction = nullptr;
        g_reactTo = -1;
    }

    // Disposes in reverse order of creation, so nothing is released while something still points
    // to it.
    void TearDown() override {
        AnimationState_dispose(state);
        AnimationStateData_dispose(mixes);
        Skeleton_dispose(skeleton);
        SkeletonData_dispose(data);
        EXPECT_EQ(counter.live(), 0);
    }

    // Each step advances time with update and then poses the skeleton with apply.
    void step(float delta, int times = 1) {
        for (int i = 0; i < times; ++i) {
            AnimationState_update(state, delta);
            AnimationState_apply(state, skeleton);
        }
    }

    // Returns null for a refused track; the listener is attached only after setAnimation has
    // already sent its start notice.
    TrackEntry* set(int track, Animation* animation, int loop) {
        TrackEntry* entry = setAnimation(state, track, animation, loop);
        if (entry) entry->listener = entry_listener;
        return entry;
    }
};

using Log = std::vector<std::string>;

TEST_F(SkeletonState, NotificationOrderOverFixedSteps) {
    set(0, a, 0);  // the entry listener is set after the start: only the state hears it
    TrackEntry* queued = addAnimation(state, 0, b, 0, 0);
    queued->listener = entry_listener;
    // The delay is A's duration 1 minus the A-to-B mix, which is 0 here.
    EXPECT_FLOAT_EQ(queued->delay, 1);
    // Five steps of 0.25 reach 1.25 and three of 0.5 reach 2.75, enough for A and then B to play
    // out and B to be cleared.
    step(0.25f, 5);
    step(0.5f, 3);
    Log expected = {
        "state 0 start",      "entry 0 event hit",  "state 0 event hit",                         // at 0.5
        "entry 0 complete 1", "state 0 complete 1",                                              // at 1.0
        "entry 0 end",        "state 0 end",                                                     // B's delay is reached
        "entry 0 start",      "state 0 start",      "entry 0 complete 1", "state 0 complete 1",  // B at 1.0
        "entry 0 end",        "state 0 end",  // cleared on the following update
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(AnimationState_getCurrent(state, 0), nullptr);
}

TEST_F(SkeletonState, LoopingEntryCompletesOncePerLoop) {
    set(0, a, 1);
    // Seven steps of 0.5 cover 3.5 seconds: hit fires at 0.5, 1.5, 2.5 and 3.5 (four times), and
    // the loop completes at 1, 2 and 3.
    step(0.5f, 7);
    Log expected = {
        "state 0 start",     "entry 0 event hit",  "state 0 event hit",  "entry 0 complete 1", "state 0 complete 1",
        "entry 0 event hit", "state 0 event hit",  "entry 0 complete 2", "state 0 complete 2", "entry 0 event hit",
        "state 0 event hit", "entry 0 complete 3", "state 0 complete 3", "entry 0 event hit",  "state 0 event hit",
    };
    EXPECT_EQ(g_log, expected);
    ASSERT_NE(AnimationState_getCurrent(state, 0), nullptr);
}

TEST_F(SkeletonState, AddingToAnEmptyTrackStartsSilently) {
    // An entry added to an empty track starts at once: its delay is 0, the track list grows to
    // three entries, and no notice is sent.
    TrackEntry* entry = addAnimation(state, 2, b, 1, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(AnimationState_getCurrent(state, 2), entry);
    EXPECT_EQ(state->tracksCount, 3);
    EXPECT_FLOAT_EQ(entry->delay, 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(AnimationState_getCurrent(state, 7), nullptr);
    clearTrack(state, 7);  // beyond the list: ignored
}

TEST_F(SkeletonState, CrossFadeKeepsTheOldEntryUntilTheMixEnds) {
    // With a 0.2 A-to-B mix, B replaces A after 0.1 s. A's end reaches both listeners, and B's
    // start reaches only the state listener.
    setMix(mixes, a, b, 0.2f);
    TrackEntry* first = set(0, a, 1);
    step(0.1f);
    g_log.clear();
    TrackEntry* second = set(0, b, 1);
    EXPECT_EQ((Log{"entry 0 end", "state 0 end", "state 0 start"}), g_log);
    EXPECT_EQ(second->previous, first);
    EXPECT_FLOAT_EQ(second->mixDuration, 0.2f);
    step(0.1f);  // halfway: A applied fully underneath, B mixed with alpha 0.5
    // Halfway through the mix, A poses 90 and B blends in with alpha 0.5: 90 + (0 - 90) × 0.5 =
    // 45.
    EXPECT_NEAR(skeleton->bones[0]->rotation, 45, 1e-3);
    EXPECT_EQ(second->previous, first);
    step(0.1f);
    EXPECT_EQ(second->previous, nullptr);  // disposed once the mix completed
    EXPECT_NEAR(skeleton->bones[0]->rotation, 0, 1e-3);
}

TEST_F(SkeletonState, ANewEntryMixesFromTheCloserOfTwo) {
    // B has mixed over A for progress seconds out of a 1 s mix. At 0.2 it still weighs less than
    // half, so C mixes from A; at 0.6 it outweighs A, so C mixes from B. clearTracks empties the
    // list before the next round.
    for (float progress : {0.2f, 0.6f}) {
        setMix(mixes, a, b, 1);
        setMix(mixes, b, c, 0.5f);
        TrackEntry* first = set(0, a, 1);
        step(0.1f);
        TrackEntry* second = set(0, b, 1);
        AnimationState_update(state, progress);
        TrackEntry* third = set(0, c, 1);
        EXPECT_EQ(third->previous, progress < 0.5f ? first : second) << progress;
        clearTracks(state);
        EXPECT_EQ(state->tracksCount, 0);
    }
}

TEST_F(SkeletonState, QueuedEntryStartsBeforeTheEndByTheMix) {
    setMix(mixes, a, b, 0.2f);
    set(0, a, 0);
    TrackEntry* next = addAnimation(state, 0, b, 0, 0);
    // 0.8 is A's duration 1 minus the 0.2 mix, so B starts while A is still playing.
    EXPECT_FLOAT_EQ(next->delay, 0.8f);
    int steps = 0;
    while (AnimationState_getCurrent(state, 0) != next && steps < 20) {
        step(0.2f);
        ++steps;
    }
    EXPECT_EQ(steps, 5);  // A's lastTime reached 0.8 after the fourth apply
    EXPECT_EQ(next->previous != nullptr, true);
}

// D fires two events at the same time 0.5. Replacing the entry on the first one cuts off the
// second hit, and the state listener hears neither hit. B was set without an entry listener, so
// only the state listener hears its start.
TEST_F(SkeletonState, ListenerReplacingTheEntryStopsItsEvents) {
    Animation* d = data->animations[3];  // two events at 0.5
    set(0, d, 0);
    g_reactTo = ANIMATION_EVENT;
    g_reaction = [](AnimationState* s, int track) {
        setAnimation(s, track, g_state->data->skeletonData->animations[1], 0);
    };
    step(0.6f);
    Log expected = {"state 0 start", "entry 0 event hit", "entry 0 end", "state 0 end", "state 0 start"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(AnimationState_getCurrent(state, 0)->animation, b);
}

TEST_F(SkeletonState, ListenersMayChangeTheTrackWhileHearingOfAnEnd) {
    // During clearTrack: the animation set by the listener stays.
    set(0, a, 0);
    g_reactTo = ANIMATION_END;
    g_reaction = [](AnimationState* s, int track) {
        // Runs inside clearTrack's end notice, so the track is refilled with C at the moment it is
        // being emptied.
        setAnimation(s, track, g_state->data->skeletonData->animations[2], 0);
    };
    clearTrack(state, 0);
    ASSERT_NE(AnimationState_getCurrent(state, 0), nullptr);
    EXPECT_EQ(AnimationState_getCurrent(state, 0)->animation, c);

    // During a replacement: the replacing entry wins, nothing is used after disposal.
    set(0, a, 0);
    g_reactTo = ANIMATION_END;
    // The reaction sets C, clears every track and queues C on track 3, all while A is being
    // replaced by B.
    g_reaction = [](AnimationState* s, int track) {
        setAnimation(s, track, g_state->data->skeletonData->animations[2], 0);
        clearTracks(s);
        addAnimation(s, track + 3, g_state->data->skeletonData->animations[2], 0, 0);
    };
    TrackEntry* entry = set(0, b, 0);
    // The entry being set still ends up current, despite the listener's changes.
    EXPECT_EQ(AnimationState_getCurrent(state, 0), entry);
    // Later steps must not touch any entry disposed during the reaction; TearDown's counter
    // confirms nothing leaks.
    step(0.5f, 4);
}

TEST_F(SkeletonState, OutOfRangeTracksAreRefused) {
    cc::LogSink::getInstance()->clear();
    long before = counter.total();
    // Negative values, the smallest int, kMaxTracks itself and a large power of two are all
    // outside 0..kMaxTracks-1.
    for (int track : {-1, -2147483647 - 1, kMaxTracks, 1 << 30}) {
        EXPECT_EQ(setAnimation(state, track, a, 0), nullptr) << track;
        EXPECT_EQ(addAnimation(state, track, a, 0, 0), nullptr) << track;
        EXPECT_EQ(AnimationState_getCurrent(state, track), nullptr);
        clearTrack(state, track);
    }
    // The allocation total, not just the live count, is unchanged, so a refused track never grows
    // the list.
    EXPECT_EQ(counter.total(), before);  // nothing was allocated
    EXPECT_EQ(state->tracksCount, 0);
    const auto& lines = cc::LogSink::getInstance()->lines();
    // The four values together log eight lines, and the first names the offending index.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[0].find("track index -1"), std::string::npos) << lines[0];
    // The last valid index is accepted. A null animation and an unknown name are refused, while
    // adding by a known name works.
    EXPECT_NE(setAnimation(state, kMaxTracks - 1, a, 0), nullptr);
    EXPECT_EQ(setAnimation(state, 0, nullptr, 0), nullptr);
    EXPECT_EQ(AnimationState_setAnimationByName(state, 0, "missing", 0), nullptr);
    EXPECT_NE(AnimationState_addAnimationByName(state, 0, "B", 0, 0), nullptr);
}

TEST_F(SkeletonState, MixTable) {
    // With no pair set and defaultMix still 0, the mix is 0.
    EXPECT_FLOAT_EQ(AnimationStateData_getMix(mixes, a, b), 0);
    mixes->defaultMix = 0.3f;
    EXPECT_FLOAT_EQ(AnimationStateData_getMix(mixes, a, b), 0.3f);
    setMix(mixes, a, b, 0.5f);
    setMix(mixes, a, b, 0.7f);
    setMix(mixes, a, c, 0.1f);
    // The second setMix for a and b overwrites the first. Pairs are directional, so B to A is
    // separate from A to B. Names that match no animation exactly, such as "ghost" or lowercase
    // "b", set nothing.
    AnimationStateData_setMixByName(mixes, "B", "A", 0.9f);
    AnimationStateData_setMixByName(mixes, "B", "ghost", 2);
    AnimationStateData_setMixByName(mixes, "b", "A", 2);
    EXPECT_FLOAT_EQ(AnimationStateData_getMix(mixes, a, b), 0.7f);
    EXPECT_FLOAT_EQ(AnimationStateData_getMix(mixes, a, c), 0.1f);
    EXPECT_FLOAT_EQ(AnimationStateData_getMix(mixes, b, a), 0.9f);
    // C to A was never set, so it falls back to defaultMix.
    EXPECT_FLOAT_EQ(AnimationStateData_getMix(mixes, c, a), 0.3f);
}

}  // namespace
