/*
 * Tests the plain data types of the skeleton runtime without any parsing: region corner and
 * texture coordinate math, mesh coordinate mapping, skin and skeleton lookups with their ownership
 * on disposal, and the saturating double-to-int conversion. Tests that allocate use an allocation
 * counter to show that disposing a container also frees what it owns.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "skeleton/BoneData.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

#include "support.h"

using namespace skeleton;

// A 20 by 10 region at (3, 4) spans local -10 to 10 and -5 to 5. For example, the bottom-left
// corner is (3 - 10, 4 - 5) = (-7, -1).
TEST(SkeletonData, RegionCornersAndTextureCoordinates) {
    RegionAttachment* region = RegionAttachment_create("r");
    region->x = 3;
    region->y = 4;
    region->width = 20;
    region->height = 10;
    region->regionWidth = region->regionOriginalWidth = 20;
    region->regionHeight = region->regionOriginalHeight = 10;
    RegionAttachment_updateOffset(region);
    const float corners[8] = {-7, -1, -7, 9, 13, 9, 13, -1};  // BL, UL, UR, BR
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(region->offset[i], corners[i], 1e-5) << i;

    // A packed image smaller than the original keeps its place inside it.
    region->regionOffsetX = 5;
    // The scale is regionOriginalWidth / width = 1. So localX = -10 + 5 = -5 and localX2 = -5 + 10
    // = 5. A 90 degree turn then maps (localX, localY) to (-localY, localX).
    region->regionWidth = 10;
    region->rotation = 90;
    RegionAttachment_updateOffset(region);
    EXPECT_NEAR(region->offset[REGION_BLX], 3 + 5, 1e-4);  // turned: x = -localY
    EXPECT_NEAR(region->offset[REGION_BLY], 4 - 5, 1e-4);  // localX -5
    EXPECT_NEAR(region->offset[REGION_BRY], 4 + 5, 1e-4);  // localX2 5

    // The final argument selects rotation. Unrotated, the corners take BL (u, v2), UL (u, v), UR
    // (u2, v) and BR (u2, v2).
    RegionAttachment_setUVs(region, 0.1f, 0.2f, 0.3f, 0.4f, 0);
    const float plain[8] = {0.1f, 0.4f, 0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(region->uvs[i], plain[i]) << i;
    // Rotated, each corner takes the coordinates of the next corner's unrotated position, so BL
    // gets (u2, v2) and UL gets (u, v2).
    RegionAttachment_setUVs(region, 0.1f, 0.2f, 0.3f, 0.4f, 1);
    const float turned[8] = {0.3f, 0.4f, 0.1f, 0.4f, 0.1f, 0.2f, 0.3f, 0.2f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(region->uvs[i], turned[i]) << i;
    Attachment_dispose(region);
}

// Mesh coordinates in 0 to 1 are mapped into the region rectangle u..u2, v..v2, whose width and
// height are both 0.5 here.
TEST(SkeletonData, MeshTextureCoordinates) {
    sktest::AllocationCounter counter;
    MeshAttachment* mesh = MeshAttachment_create("m");
    mesh->verticesCount = 4;
    mesh->regionUVs = SK_NEW_ARRAY(float, 4);
    mesh->regionUVs[0] = 0.25f;
    mesh->regionUVs[1] = 0.5f;
    mesh->regionUVs[2] = 1;
    mesh->regionUVs[3] = 0;
    mesh->regionU = 0.5f;
    mesh->regionV = 0;
    mesh->regionU2 = 1;
    mesh->regionV2 = 0.5f;
    // Unrotated: 0.5 + 0.25 * 0.5 = 0.625 and 0 + 0.5 * 0.5 = 0.25.
    MeshAttachment_updateUVs(mesh);
    EXPECT_FLOAT_EQ(mesh->uvs[0], 0.625f);
    EXPECT_FLOAT_EQ(mesh->uvs[1], 0.25f);
    // Rotated, u comes from the stored y and v from the flipped stored x. So (1, 0) maps to (0.5 +
    // 0 * 0.5, 0 + 0.5 - 1 * 0.5) = (0.5, 0).
    mesh->regionRotate = 1;
    MeshAttachment_updateUVs(mesh);  // releases the previous array
    EXPECT_FLOAT_EQ(mesh->uvs[0], 0.5f + 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(mesh->uvs[1], 0 + 0.5f - 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(mesh->uvs[2], 0.5f);
    EXPECT_FLOAT_EQ(mesh->uvs[3], 0.0f);
    Attachment_dispose(mesh);
    EXPECT_EQ(counter.live(), 0);
}

// Skin entries are keyed by slot index and name, and duplicates are kept. Lookups are
// case-sensitive, and disposing the skin or the data disposes what they hold.
TEST(SkeletonData, SkinEntriesAndLookups) {
    sktest::AllocationCounter counter;
    Skin* skin = Skin_create("s");
    Attachment* first = RegionAttachment_create("a");
    Attachment* second = RegionAttachment_create("a");
    Attachment* other = RegionAttachment_create("b");
    Skin_addAttachment(skin, 0, "a", first);
    Skin_addAttachment(skin, 1, "b", other);
    Skin_addAttachment(skin, 0, "a", second);
    EXPECT_EQ(Skin_getAttachment(skin, 0, "a"), second);   // added last wins
    EXPECT_EQ(Skin_getAttachment(skin, 1, "a"), nullptr);  // other slot
    EXPECT_EQ(Skin_getAttachment(skin, 0, "A"), nullptr);
    // Both "a" entries remain, listed by slot in insertion order. An index past the last entry
    // gives null.
    EXPECT_STREQ(Skin_getAttachmentName(skin, 0, 0), "a");
    EXPECT_STREQ(Skin_getAttachmentName(skin, 0, 1), "a");
    EXPECT_EQ(Skin_getAttachmentName(skin, 0, 2), nullptr);
    EXPECT_STREQ(Skin_getAttachmentName(skin, 1, 0), "b");
    Skin_dispose(skin);  // disposes all three attachments

    SkeletonData* data = SkeletonData_create();
    EXPECT_EQ(SkeletonData_findBone(data, "root"), nullptr);
    EXPECT_EQ(SkeletonData_findSlotIndex(data, "x"), -1);
    data->bones = SK_NEW_ARRAY(BoneData*, 2);
    // The counter is bumped as each bone is stored, so it always matches the filled part of the
    // array. Disposal relies on that count.
    data->bones[data->bonesCount++] = BoneData_create("Root", nullptr);
    data->bones[data->bonesCount++] = BoneData_create("arm", data->bones[0]);
    EXPECT_EQ(SkeletonData_findBone(data, "root"), nullptr);
    EXPECT_EQ(SkeletonData_findBoneIndex(data, "arm"), 1);
    // A null name returns null, not a match.
    EXPECT_EQ(SkeletonData_findBone(data, nullptr), nullptr);
    EXPECT_FLOAT_EQ(data->bones[1]->scaleX, 1);
    EXPECT_EQ(data->bones[1]->inheritRotation, 1);
    data->slots = SK_NEW_ARRAY(SlotData*, 1);
    data->slots[data->slotsCount++] = SlotData_create("s", data->bones[1]);
    SlotData_setAttachmentName(data->slots[0], "one");
    // Replacing the name frees the previous copy, which the counter confirms at the end.
    SlotData_setAttachmentName(data->slots[0], "two");
    EXPECT_STREQ(data->slots[0]->attachmentName, "two");
    EXPECT_FLOAT_EQ(data->slots[0]->a, 1);
    SkeletonData_dispose(data);
    EXPECT_EQ(counter.live(), 0);
}

// Fractions truncate toward zero. Values beyond int range and infinities clamp to INT_MIN or
// INT_MAX, and NaN becomes 0.
TEST(SkeletonData, SaturatingIntConversion) {
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {0.0, 0},
        {2147483647.0, INT_MAX},
        {3e9, INT_MAX},
        {-3e9, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(toIntSaturating(c.value), c.expected) << c.value;
}
