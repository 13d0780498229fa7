// The animation node: notification order, queued and mixed entries, the time
// scale, and callbacks that change the node while they run.
#include "skeleton/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Scene.h"
#include "base/Log.h"
#include "director/Director.h"

#include "skeleton/AnimationStateData.h"
#include "skeleton/Bone.h"
#include "skeleton/Event.h"
#include "skeleton/EventData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"

#include "fixture.h"

using namespace nodetest;
using skeleton::SkeletonAnimation;
using skeleton::TrackEntry;

namespace {

// Records node and entry notifications as short texts.
struct Journal {
    std::vector<std::string> lines;
    // Registers node-wide listeners that log the track index; the who prefix lets one journal tell
    // several sources apart.
    void listen(SkeletonAnimation* node, const std::string& who = "node") {
        node->setStartListener([this, who](int t) { add(who + " start " + std::to_string(t)); });
        node->setEndListener([this, who](int t) { add(who + " end " + std::to_string(t)); });
        node->setCompleteListener([this, who](int t, int loops) {
            add(who + " complete " + std::to_string(t) + " " + std::to_string(loops));
        });
        node->setEventListener([this, who](int t, skeleton::Event* e) {
            add(who + " event " + std::to_string(t) + " " + e->data->name + " " + std::to_string(e->intValue));
        });
    }
    // Binds callbacks to one track entry only; their lines carry no track index, so they stand
    // apart from the node-wide lines in the same journal.
    void listen(SkeletonAnimation* node, TrackEntry* entry, const std::string& who) {
        node->setTrackStartListener(entry, [this, who](int t) { add(who + " start"); });
        node->setTrackEndListener(entry, [this, who](int t) { add(who + " end"); });
        node->setTrackCompleteListener(entry, [this, who](int, int loops) {
            add(who + " complete " + std::to_string(loops));
        });
        node->setTrackEventListener(entry,
                                    [this, who](int, skeleton::Event* e) { add(who + " event " + e->data->name); });
    }
    void add(const std::string& line) { lines.push_back(line); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(SkeletonAnimationNotifications, OrderAtAFixedStep) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    Journal j;
    j.listen(node);
    // The start notification fires inside setAnimation, before any update, as the next check
    // shows.
    ASSERT_NE(node->setAnimation(0, "walk", true), nullptr);
    EXPECT_EQ(j.lines, (Lines{"node start 0"}));
    // 12 updates of 0.25 s make 3 s; the expected lines show one step event and one complete for
    // every four updates, and the complete's second number counts the loops so far.
    for (int i = 0; i < 12; ++i) node->update(0.25f);
    // Only the clear produces the end line: the looping walk never ends by itself.
    node->clearTrack(0);
    EXPECT_EQ(j.lines, (Lines{"node start 0", "node event 0 step 2", "node complete 0 1", "node event 0 step 2",
                              "node complete 0 2", "node event 0 step 2", "node complete 0 3", "node end 0"}));
}

TEST(SkeletonAnimationNotifications, EntryCallbacksComeFirstAndQueuedEntriesReportWhenTheyStart) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    Journal j;
    // The listeners are set after this call, so walk's own start is not in the journal.
    node->setAnimation(0, "walk", false);
    j.listen(node);
    // Queued behind the non-looping walk, jump gets no start until walk has completed and ended.
    TrackEntry* jump = node->addAnimation(0, "jump", false);
    ASSERT_NE(jump, nullptr);
    j.listen(node, jump, "jump");
    // After four updates walk completes and ends, then jump runs and ends by itself. For each
    // notification the entry's own callback comes before the node-wide one, e.g. jump start before
    // node start 0.
    for (int i = 0; i < 8; ++i) node->update(0.25f);
    EXPECT_EQ(j.lines, (Lines{"node event 0 step 2", "node complete 0 1", "node end 0", "jump start", "node start 0",
                              "jump event hit", "node event 0 hit 0", "jump complete 1", "node complete 0 1",
                              "jump end", "node end 0"}));
    // Nothing is queued after jump, so the track is empty once jump ends.
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST(SkeletonAnimationNotifications, MixDurationsComeFromTheNamedPairs) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    // The walk-to-jump pair gives the mix duration used when jump replaces walk; a pair that names
    // an unknown animation is ignored.
    node->setMix("walk", "jump", 0.2f);
    node->setMix("walk", "nope", 0.5f);  // unknown: nothing
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    node->update(0.5f);
    TrackEntry* jump = node->setAnimation(0, "jump", false);
    ASSERT_NE(jump, nullptr);
    // While mixing, the replaced entry is kept as previous of the new one.
    EXPECT_EQ(jump->previous, walk);
    EXPECT_FLOAT_EQ(jump->mixDuration, 0.2f);
    // mixTime advances by the update's delta: 0.1 of the 0.2 s mix.
    node->update(0.1f);
    EXPECT_FLOAT_EQ(jump->mixTime, 0.1f);
    // 0.1 + 0.2 passes the 0.2 s duration, so the mix ends and previous is dropped.
    node->update(0.2f);
    EXPECT_EQ(jump->previous, nullptr);  // mixed out
    TrackEntry* back = node->setAnimation(0, "walk", true);
    // No jump-to-walk pair was set, so the reverse change has zero mix duration.
    EXPECT_FLOAT_EQ(back->mixDuration, 0.f);
}

TEST(SkeletonAnimationNotifications, UnknownNamesAreLoggedAndChangeNothing) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    // Clearing the sink leaves only the lines of the two failing calls.
    cc::LogSink::getInstance()->clear();
    // Names match case-sensitively: Walk is not walk.
    EXPECT_EQ(node->setAnimation(0, "Walk", true), nullptr);
    EXPECT_EQ(node->addAnimation(1, "nope", true, 0), nullptr);
    const auto& lines = cc::LogSink::getInstance()->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Skeleton: Animation not found: Walk");
    EXPECT_EQ(lines[1], "Skeleton: Animation not found: nope");
    // The failed set leaves the current walk in place, and the failed add leaves track 1 empty.
    EXPECT_EQ(node->getCurrent(0), walk);
    EXPECT_EQ(node->getCurrent(1), nullptr);
}

TEST(SkeletonAnimationUpdate, TimeScaleAdvancesSkeletonAndTracks) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    // A time scale of 2 doubles each delta: update(0.1) advances both the skeleton's time and the
    // track's time by 0.2 s.
    node->setTimeScale(2);
    node->update(0.1f);
    EXPECT_FLOAT_EQ(node->getSkeleton()->time, 0.2f);
    EXPECT_FLOAT_EQ(walk->time, 0.2f);
    // The pose follows: the arm rotates 90 degrees a second.
    EXPECT_NEAR(node->findBone("arm")->worldRotation, 18, 1e-3f);
}

TEST(SkeletonAnimationUpdate, TheSchedulerDrivesTheNodeInTheRunningScene) {
    Pair pair;
    cc::Director* director = cc::Director::getInstance();
    cc::Scene* scene = cc::Scene::create();
    director->runWithScene(scene);
    // A fixed delta makes each mainLoop advance exactly 0.25 s. The first loop runs before the
    // node exists, so it adds nothing to its entry.
    director->setFixedDeltaTime(0.25f);
    director->mainLoop();
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    scene->addChild(node);
    node->setAnimation(0, "walk", true);
    for (int i = 0; i < 2; ++i) director->mainLoop();
    // Two frames with the node in the running scene give 2 × 0.25 = 0.5 s, so the scheduler
    // updates nodes added to the scene.
    EXPECT_FLOAT_EQ(node->getCurrent(0)->time, 0.5f);
}

TEST(SkeletonAnimationListeners, ChangesDuringCallbacksApplyAfterTheNotification) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    Journal j;
    // The complete callback replaces itself and the event callback; the
    // event of the same update still reaches the old one.
    node->setCompleteListener([&](int, int loops) {
        j.add("first complete " + std::to_string(loops));
        node->setCompleteListener([&](int, int n) { j.add("second complete " + std::to_string(n)); });
        // From here no event is logged: the second loop's event is absent from the expected lines.
        node->setEventListener(nullptr);
    });
    node->setEventListener([&](int, skeleton::Event*) { j.add("event"); });
    node->setAnimation(0, "walk", true);
    for (int i = 0; i < 8; ++i) node->update(0.25f);
    // In 8 updates there are two loops: the first event, the first complete, then the replacement
    // takes the second complete.
    EXPECT_EQ(j.lines, (Lines{"event", "first complete 1", "second complete 2"}));
}

TEST(SkeletonAnimationListeners, CallbacksMayClearTheirTrackOrSetANewAnimation) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    Journal j;
    j.listen(node);
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    // The entry's own complete callback clears the track: its listener set is
    // freed while the callback runs.
    node->setTrackCompleteListener(walk, [&](int, int) {
        j.add("walk complete");
        // The node-wide complete never reaches the journal: the clear ends the track first, and
        // only node end 0 follows.
        node->clearTrack(0);
    });
    for (int i = 0; i < 4; ++i) node->update(0.25f);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_EQ(j.lines, (Lines{"node start 0", "node event 0 step 2", "walk complete", "node end 0"}));

    j.lines.clear();
    node->setEndListener([&](int t) {
        j.add("end");
        // Starts a jump only on an empty track, so this end callback never replaces an animation
        // that is already set.
        if (!node->getCurrent(t)) node->setAnimation(t, "jump", false);
    });
    node->setAnimation(0, "walk", false);
    node->setAnimation(0, "walk", false);  // ends the first walk: its end starts a jump, then the walk wins
    ASSERT_NE(node->getCurrent(0), nullptr);
    EXPECT_STREQ(node->getCurrent(0)->animation->name, "walk");
    // The first walk's start, its end from the replacement, the jump started inside that end, then
    // the second walk's start.
    EXPECT_EQ(j.lines, (Lines{"node start 0", "end", "node start 0", "node start 0"}));
    // Clearing every track ends the walk; the end callback's jump stays.
    node->clearTracks();
    ASSERT_NE(node->getCurrent(0), nullptr);
    EXPECT_STREQ(node->getCurrent(0)->animation->name, "jump");
}

TEST(SkeletonAnimationListeners, ANodeRemovedByItsOwnCallbackLivesUntilTheFrameEnds) {
    Pair pair;
    cc::Node* parent = cc::Node::create();
    parent->retain();
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    parent->addChild(node);
    drain();  // the parent now holds the only reference
    int completes = 0;
    node->setCompleteListener([&](int, int) {
        ++completes;
        // Removes the node from inside its own callback; the updates below must keep working on
        // it.
        node->removeFromParent();
    });
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    // An end would also count; the looping walk is never cleared, so none comes and the count
    // stays at 1.
    node->setTrackEndListener(walk, [&](int) { ++completes; });
    for (int i = 0; i < 4; ++i) node->update(0.25f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    // Held by the pool until the frame ends, and still animating meanwhile.
    EXPECT_GE(node->getReferenceCount(), 1u);
    node->update(0.25f);
    EXPECT_EQ(completes, 1);
    // Draining drops the pool's reference, the node's last one, after the frame's work is done.
    drain();
    parent->release();
}

TEST(SkeletonAnimationListeners, ListenerSetsAreReleasedWithTheNodeAndWithAReplacedMixTable) {
    Pair pair;
    // Counts live allocations so the test can check that every listener set and entry is freed
    // with the node and with the replaced table.
    sktest::AllocationCounter counter;
    long before = counter.live();
    {
        auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
        Journal j;
        TrackEntry* walk = node->setAnimation(0, "walk", true);
        j.listen(node, walk, "walk");
        // Queued with a 2 s delay, so it has not started when the table is replaced.
        j.listen(node, node->addAnimation(0, "jump", false, 2), "jump");
        j.listen(node, node->setAnimation(1, "reach", true), "reach");

        // A table of the caller's: the tracks go without end notifications.
        skeleton::AnimationStateData* table = skeleton::AnimationStateData_create(node->getSkeleton()->data);
        node->setAnimationStateData(table);
        EXPECT_EQ(node->getCurrent(0), nullptr);
        EXPECT_EQ(j.lines, (Lines{}));
        j.listen(node, node->setAnimation(0, "walk", true), "walk again");
        EXPECT_EQ(j.lines, (Lines{}));  // the start came before the listener was set
        // In 0.6 s the new walk reaches its step event but not its first complete.
        node->update(0.6f);
        EXPECT_EQ(j.lines, (Lines{"walk again event step"}));
        drain();
        // The caller owns the table and disposes of it only after drain has released the node that
        // used it.
        skeleton::AnimationStateData_dispose(table);
    }
    // Equal counts mean nothing allocated inside the block outlives it.
    EXPECT_EQ(counter.live(), before);
}

TEST(SkeletonAnimationNotifications, EachNotificationNamesTheEntryItIsAbout) {
    Pair pair;
    auto* node = SkeletonAnimation::createWithFile(pair.json(), pair.atlas());
    Lines seen;
    auto name = [&](int t) {
        // Names the entry a notification is about. During the end that setAnimation(jump)
        // triggers, this still names walk, as the expected lines show.
        TrackEntry* e = node->getNotifiedEntry(t);
        return std::string(e ? e->animation->name : "-");
    };
    node->setStartListener([&](int t) { seen.push_back("start " + name(t)); });
    node->setEndListener([&](int t) { seen.push_back("end " + name(t)); });
    node->setAnimation(0, "walk", true);
    node->setAnimation(0, "jump", false);
    node->clearTrack(0);
    EXPECT_EQ(seen, (Lines{"start walk", "end walk", "start jump", "end jump"}));
    EXPECT_EQ(node->getNotifiedEntry(0), nullptr);  // outside notifications: the track's entry
}

TEST(SkeletonAnimationExample, TheExampleSnakeCrawlsAndTurns) {
    const std::string dir = EXAMPLE_RES_DIR;
    auto* node = SkeletonAnimation::createWithFile(dir + "/snake.json", dir + "/snake.atlas");
    ASSERT_NE(node->getSkeleton(), nullptr);
    int turns = 0;
    // Adds one for each event named turn; any other event adds false, that is 0.
    node->setEventListener([&](int, skeleton::Event* e) { turns += std::string(e->data->name) == "turn"; });
    ASSERT_NE(node->setAnimation(0, "crawl", true), nullptr);
    BatchRecorder recorder(node->getBatch());
    // 60 updates of 1/30 s make two seconds of crawling.
    for (int i = 0; i < 60; ++i) node->update(1.f / 30);
    // One render after the updates; the recorder catches the batch's single flush.
    node->renderSkeleton(cc::Mat4::IDENTITY, 0);
    EXPECT_EQ(turns, 2);
    ASSERT_EQ(recorder.flushes.size(), 1u);
    EXPECT_EQ(recorder.flushes[0].vertices, 24);
    drain();
}
