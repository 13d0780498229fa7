/*
 * Tests of the skeleton runtime's timelines against a skeleton built by hand in the fixture,
 * without reading any file. Each test creates timelines, sets their frames, and applies them
 * through Timeline_apply or Animation_apply with a lastTime, time and alpha. It then checks the
 * resulting bone transforms, slot colours and attachments, draw order, deform values or fired
 * events. Tests dispose their own timelines, and the fixture disposes the skeleton before the data
 * it was built from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "skeleton/Animation.h"
#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/Event.h"
#include "skeleton/EventData.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

#include "support.h"

using namespace skeleton;

namespace {

// One bone, three slots and a default skin with attachments "a" and "b" on slot 0.
struct SkeletonTimeline : ::testing::Test {
    SkeletonData* data = nullptr;
    Skeleton* skeleton = nullptr;
    Bone* bone = nullptr;
    void SetUp() override {
        data = SkeletonData_create();
        // Each array is allocated with its final capacity and filled by post-incrementing the
        // count, so each count ends equal to the number of entries stored.
        data->bones = SK_NEW_ARRAY(BoneData*, 1);
        data->bones[data->bonesCount++] = BoneData_create("root", nullptr);
        data->slots = SK_NEW_ARRAY(SlotData*, 3);
        for (const char* name : {"s0", "s1", "s2"})
            data->slots[data->slotsCount++] = SlotData_create(name, data->bones[0]);
        data->skins = SK_NEW_ARRAY(Skin*, 1);
        data->defaultSkin = data->skins[data->skinsCount++] = Skin_create("default");
        Skin_addAttachment(data->defaultSkin, 0, "a", RegionAttachment_create("a"));
        Skin_addAttachment(data->defaultSkin, 0, "b", RegionAttachment_create("b"));
        // The skeleton is created only after the data is complete, so it gets instances of all
        // bones and slots.
        skeleton = Skeleton_create(data);
        bone = skeleton->bones[0];
    }
    void TearDown() override {
        Skeleton_dispose(skeleton);
        SkeletonData_dispose(data);
    }
};

RotateTimeline* rotate(std::initializer_list<std::pair<float, float>> keys) {
    RotateTimeline* t = RotateTimeline_create(static_cast<int>(keys.size()));
    int i = 0;
    for (auto& k : keys) RotateTimeline_setFrame(t, i++, k.first, k.second);
    return t;
}

// Events are passed as nullptr, so event keys never fire through this helper.
void apply(const Timeline* t, Skeleton* s, float lastTime, float time, float alpha = 1) {
    Timeline_apply(t, s, lastTime, time, nullptr, alpha);
}

TEST_F(SkeletonTimeline, RotationInterpolatesTheShortWayAndMixes) {
    RotateTimeline* t = rotate({{0, 170}, {1, -170}});
    apply(t, skeleton, -1, 0.5f);
    // Read as 190, -170 is 20 degrees past 170, so halfway is 180; wrapDegrees is used because the
    // result may come out as 180 or -180.
    EXPECT_NEAR(wrapDegrees(bone->rotation), 180, 1e-3);  // through 180, a 20-degree turn
    bone->rotation = 0;
    // A quarter of the 20-degree turn: 170 + 5 = 175.
    apply(t, skeleton, -1, 0.25f);
    EXPECT_NEAR(bone->rotation, 175, 1e-3);
    Timeline_dispose(t);

    t = rotate({{0, 90}});
    bone->rotation = 0;
    // Past the only key, 90 is held; alpha 0.5 mixes from 0 toward it: 0 + (90 - 0) * 0.5 = 45.
    apply(t, skeleton, -1, 3, 0.5f);
    EXPECT_NEAR(bone->rotation, 45, 1e-4);
    bone->rotation = 0;
    apply(t, skeleton, -1, -0.5f);  // before the first key
    EXPECT_EQ(bone->rotation, 0);
    Timeline_dispose(t);
}

TEST_F(SkeletonTimeline, HugeAndNonFiniteRotationsAreSafe) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float key;
        float expected;  // NaN: anything within -180..180
    } cases[] = {
        {inf, 10},
        {-inf, 10},
        {std::nanf(""), 10},
        {750, 30},
        {-540, -180},
        {1e30f, std::nanf("")},
        {3.4e38f, std::nanf("")},
        {-3.4e38f, std::nanf("")},
    };
    for (const Case& c : cases) {
        RotateTimeline* t = rotate({{0, c.key}});
        // Exact-result cases with a non-finite key start at 10 and must stay at 10, since such a
        // key leaves the rotation alone; finite keys start at 0, so 750 wraps to 30 and -540 to
        // -180.
        bone->rotation = std::isnan(c.expected) ? 0 : 10;
        if (!std::isnan(c.expected) && std::isfinite(c.key)) bone->rotation = 0;
        apply(t, skeleton, -1, 1);
        EXPECT_TRUE(std::isfinite(bone->rotation)) << c.key;
        if (std::isnan(c.expected)) {
            // For keys too large to wrap exactly, only finiteness and the -180..180 range are
            // required.
            EXPECT_LE(std::fabs(bone->rotation), 180) << c.key;
        } else {
            EXPECT_NEAR(bone->rotation, c.expected, 1e-3) << c.key;
        }
        Timeline_dispose(t);
    }
    // 180 is kept as +180, and -190 wraps to 170.
    EXPECT_FLOAT_EQ(wrapDegrees(540), 180);
    EXPECT_FLOAT_EQ(wrapDegrees(-190), 170);
}

TEST_F(SkeletonTimeline, CurvesSteppedLinearAndBezier) {
    TranslateTimeline* t = TranslateTimeline_create(3);
    TranslateTimeline_setFrame(t, 0, 0, 0, 0);
    TranslateTimeline_setFrame(t, 1, 1, 10, 20);
    TranslateTimeline_setFrame(t, 2, 2, 20, 40);
    CurveTimeline_setStepped(t, 0);
    CurveTimeline_setCurve(t, 1, 0.5f, 0, 0.5f, 1);        // ease in and out
    CurveTimeline_setCurve(t, 2, 0.1f, 0.1f, 0.9f, 0.9f);  // the last keyframe: ignored
    CurveTimeline_setStepped(t, 7);
    CurveTimeline_setLinear(t, -1);
    EXPECT_EQ(t->curvesCount, 38);

    // Frame 0 is stepped, so x keeps the frame-0 value until time reaches 1.
    apply(t, skeleton, -1, 0.99f);
    EXPECT_FLOAT_EQ(bone->x, 0);  // held until the next key
    // The curve set on frame 1 shapes the segment from 1 to 2, 10 to 20 in x.
    apply(t, skeleton, -1, 1.5f);
    EXPECT_NEAR(bone->x, 15, 0.2f);  // symmetric ease: the middle stays the middle
    apply(t, skeleton, -1, 1.1f);
    EXPECT_LT(bone->x, 11);  // slow start
    EXPECT_GT(bone->x, 10);
    // Past the last key, both of its values are held.
    apply(t, skeleton, -1, 5);
    EXPECT_FLOAT_EQ(bone->x, 20);
    EXPECT_FLOAT_EQ(bone->y, 40);
    // Linear on the same segment: 10 + (20 - 10) * 0.25 = 12.5.
    CurveTimeline_setLinear(t, 1);
    apply(t, skeleton, -1, 1.25f);
    EXPECT_FLOAT_EQ(bone->x, 12.5f);
    Timeline_dispose(t);

    // Scale multiplies the setup scale; colour keys replace or blend.
    ScaleTimeline* s = ScaleTimeline_create(1);
    ScaleTimeline_setFrame(s, 0, 0, 0, 3);
    apply(s, skeleton, -1, 1);
    EXPECT_FLOAT_EQ(bone->scaleX, 0);
    EXPECT_FLOAT_EQ(bone->scaleY, 3);
    Timeline_dispose(s);
    ColorTimeline* c = ColorTimeline_create(2);
    ColorTimeline_setFrame(c, 0, 0, 0, 0, 0, 0);
    ColorTimeline_setFrame(c, 1, 1, 1, 1, 1, 1);
    // The slot is chosen by setting slotIndex directly, here slot 1.
    c->slotIndex = 1;
    // Halfway between green 0 and 1 gives 0.5.
    apply(c, skeleton, -1, 0.5f);
    EXPECT_FLOAT_EQ(skeleton->slots[1]->g, 0.5f);
    // Time 0 gives green 0; alpha 0.5 mixes from the current 0.5: 0.5 + (0 - 0.5) * 0.5 = 0.25.
    apply(c, skeleton, -1, 0, 0.5f);
    EXPECT_FLOAT_EQ(skeleton->slots[1]->g, 0.25f);
    Timeline_dispose(c);
}

TEST_F(SkeletonTimeline, ZeroFrameTimelinesAreNotCreated) {
    // The counter is installed before any create call, so total 0 means no create call allocated
    // through the runtime's hooks, including the negative count.
    sktest::AllocationCounter counter;
    EXPECT_EQ(RotateTimeline_create(0), nullptr);
    EXPECT_EQ(TranslateTimeline_create(-3), nullptr);
    EXPECT_EQ(ColorTimeline_create(0), nullptr);
    EXPECT_EQ(AttachmentTimeline_create(0), nullptr);
    EXPECT_EQ(EventTimeline_create(0), nullptr);
    EXPECT_EQ(DrawOrderTimeline_create(0, 3), nullptr);
    EXPECT_EQ(DeformTimeline_create(0, 4), nullptr);
    EXPECT_EQ(IkConstraintTimeline_create(0), nullptr);
    EXPECT_EQ(counter.total(), 0);
}

TEST_F(SkeletonTimeline, AttachmentKeysApplyOnce) {
    AttachmentTimeline* t = AttachmentTimeline_create(2);
    AttachmentTimeline_setFrame(t, 0, 0, "a");
    AttachmentTimeline_setFrame(t, 1, 1, "b");
    Slot* slot = skeleton->slots[0];
    // From -1 to 0 the key at time 0 is crossed and sets "a".
    apply(t, skeleton, -1, 0);
    ASSERT_NE(slot->attachment, nullptr);
    EXPECT_STREQ(slot->attachment->name, "a");
    Slot_setAttachment(slot, nullptr);
    apply(t, skeleton, 0.25f, 0.5f);  // the key at 0 was applied already
    EXPECT_EQ(slot->attachment, nullptr);
    // From 0.5 to 1.2 the key at 1 is crossed, so "b" is set.
    apply(t, skeleton, 0.5f, 1.2f);
    EXPECT_STREQ(slot->attachment->name, "b");
    AttachmentTimeline_setFrame(t, 1, 1, "ghost");  // unknown names clear the slot
    apply(t, skeleton, 0.5f, 1.2f);
    EXPECT_EQ(slot->attachment, nullptr);
    Timeline_dispose(t);
}

TEST_F(SkeletonTimeline, EventsFireOncePerPassAndWrap) {
    EventData* data = EventData_create("e");
    EventTimeline* t = EventTimeline_create(3);
    EventTimeline_setFrame(t, 0, 0, Event_create(data));
    EventTimeline_setFrame(t, 1, 0.9f, Event_create(data));
    EventTimeline_setFrame(t, 2, 0.9f, Event_create(data));
    Animation* animation = Animation_create("loop", 1);
    // The duration is set to 1 so that looping times wrap at 1.
    animation->duration = 1;
    ASSERT_TRUE(Animation_addTimeline(animation, t));

    struct Case {
        float lastTime, time;
        int fired;
    } cases[] = {
        {0.8f, 1.1f, 3},                     // both 0.9 keys, then 0 after the wrap
        {0.95f, 1.05f, 1},                   // only the key at 0 on the wrap
        {-0.5f, 0.5f, 1},                    // from before the start, the key at 0 fires
        {0.2f, 0.5f, 0},   {0.5f, 0.9f, 2},  // equal times fire together
        {0.9f, 0.95f, 0},
    };
    for (const Case& c : cases) {
        Event* events[8];
        int count = 0;
        // The buffer, a pointer to the count it advances, and the buffer's capacity of 8.
        FiredEvents fired{events, &count, 8};
        Animation_apply(animation, skeleton, c.lastTime, c.time, 1, &fired);
        EXPECT_EQ(count, c.fired) << c.lastTime << " " << c.time;
    }
    // A full buffer drops the rest instead of overflowing.
    Event* one[1];
    int count = 0;
    FiredEvents small{one, &count, 1};
    // The same pass fires 3 events above, but with capacity 1 only one is kept.
    Animation_apply(animation, skeleton, 0.8f, 1.1f, 1, &small);
    EXPECT_EQ(count, 1);
    // Not looping: times are used as given.
    count = 0;
    FiredEvents fired{one, &count, 1};
    // Without looping, 1.5 to 2 lies past every key, so nothing fires.
    Animation_apply(animation, skeleton, 1.5f, 2, 0, &fired);
    EXPECT_EQ(count, 0);
    Animation_dispose(animation);
    // The event data outlives the animation, whose events were created from it.
    EventData_dispose(data);
}

TEST_F(SkeletonTimeline, DrawOrderAndDeform) {
    DrawOrderTimeline* order = DrawOrderTimeline_create(2, 3);
    const int swapped[3] = {0, 2, 1};
    DrawOrderTimeline_setFrame(order, 0, 0, swapped);
    DrawOrderTimeline_setFrame(order, 1, 1, nullptr);
    // Frame 0 holds {0, 2, 1}, so slots 1 and 2 trade places in the draw order.
    apply(order, skeleton, -1, 0.5f);
    EXPECT_EQ(skeleton->drawOrder[1], skeleton->slots[2]);
    EXPECT_EQ(skeleton->drawOrder[2], skeleton->slots[1]);
    // The nullptr frame at time 1 puts the slots back in their own order.
    apply(order, skeleton, -1, 1);
    EXPECT_EQ(skeleton->drawOrder[1], skeleton->slots[1]);
    Timeline_dispose(order);

    Slot* slot = skeleton->slots[0];
    Attachment* a = Skin_getAttachment(data->defaultSkin, 0, "a");
    DeformTimeline* deform = DeformTimeline_create(2, 4);
    deform->slotIndex = 0;
    deform->attachment = a;
    const float v0[4] = {0, 0, 0, 0}, v1[4] = {4, 8, 12, 16};
    DeformTimeline_setFrame(deform, 0, 0, v0);
    DeformTimeline_setFrame(deform, 1, 1, v1);
    // The timeline targets attachment "a", which slot 0 is not showing, so no deform values are
    // set.
    apply(deform, skeleton, -1, 0.5f);
    EXPECT_EQ(slot->deformCount, 0);  // the slot shows another attachment
    Slot_setAttachment(slot, a);
    // With no earlier values, alpha 0.5 is treated as 1: halfway to 16 is 8.
    apply(deform, skeleton, -1, 0.5f, 0.5f);  // stale values: alpha becomes 1
    ASSERT_EQ(slot->deformCount, 4);
    EXPECT_FLOAT_EQ(slot->deform[3], 8);
    // Past the last key, 16 is held; alpha 0.5 mixes from the current 8: 8 + (16 - 8) * 0.5 = 12.
    apply(deform, skeleton, -1, 2, 0.5f);
    EXPECT_FLOAT_EQ(slot->deform[3], 12);
    // Before the first key, the slot's deform values are cleared.
    apply(deform, skeleton, -1, -1);
    EXPECT_EQ(slot->deformCount, 0);
    Timeline_dispose(deform);
}

}  // namespace
