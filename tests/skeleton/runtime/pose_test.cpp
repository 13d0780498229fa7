/*
 * Tests posing: world transforms with flips and inheritance, one- and two-bone IK, attachment and
 * skin switching, and world vertices for region, mesh and skinned mesh attachments. Fixture tests
 * read hero.json into SkeletonData and build a Skeleton over it. Other tests build a four-bone
 * chain by hand with one IK constraint. Each Skeleton is disposed before its SkeletonData, since
 * the skeleton is created from that data.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/IkConstraint.h"
#include "skeleton/IkConstraintData.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkinnedMeshAttachment.h"
#include "skeleton/Slot.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

#include "support.h"

using namespace skeleton;

namespace {

struct SkeletonPosed : ::testing::Test {
    sktest::Hero hero;
    SkeletonData* data = nullptr;
    Skeleton* skeleton = nullptr;
    void SetUp() override {
        data = hero.read(sktest::fixtureText("hero.json"));
        ASSERT_NE(data, nullptr);
        skeleton = Skeleton_create(data);
    }
    void TearDown() override {
        Skeleton_dispose(skeleton);
        SkeletonData_dispose(data);
    }
    Bone* bone(const char* name) { return Skeleton_findBone(skeleton, name); }
};

// A bare skeleton built by hand: root, a child chain and a target.
SkeletonData* chain_data(float childLength) {
    // upper starts at the origin with length 10, lower sits at x 10 along it, and target is a
    // child of root at (10, 10).
    SkeletonData* data = SkeletonData_create();
    data->bones = SK_NEW_ARRAY(BoneData*, 4);
    BoneData* root = data->bones[data->bonesCount++] = BoneData_create("root", nullptr);
    BoneData* upper = data->bones[data->bonesCount++] = BoneData_create("upper", root);
    upper->length = 10;
    BoneData* lower = data->bones[data->bonesCount++] = BoneData_create("lower", upper);
    lower->x = 10;
    lower->length = childLength;
    BoneData* target = data->bones[data->bonesCount++] = BoneData_create("target", root);
    target->x = 10;
    target->y = 10;
    data->ikConstraints = SK_NEW_ARRAY(IkConstraintData*, 1);
    // The count is bumped as each constraint and bone is stored, so disposal sees exactly the
    // filled entries.
    IkConstraintData* ik = data->ikConstraints[data->ikConstraintsCount++] = IkConstraintData_create("ik");
    ik->bones = SK_NEW_ARRAY(BoneData*, 2);
    ik->bones[ik->bonesCount++] = upper;
    ik->bones[ik->bonesCount++] = lower;
    ik->target = target;
    return data;
}

TEST(SkeletonPose, RootBoneFlips) {
    SkeletonData* data = chain_data(10);
    // With the count at zero, Skeleton_create builds no constraint. Restoring it before
    // SkeletonData_dispose lets the constraint data be freed.
    data->ikConstraintsCount = 0;  // plain bones only; the constraint is still released below
    Skeleton* skeleton = Skeleton_create(data);
    skeleton->bones[0]->x = 10;
    skeleton->flipX = 1;
    updateWorldTransform(skeleton);
    Bone* root = skeleton->root;
    EXPECT_FLOAT_EQ(root->worldX, -10);
    EXPECT_FLOAT_EQ(root->m00, -1);
    EXPECT_FLOAT_EQ(root->m11, 1);
    // The child follows the flipped parent.
    EXPECT_FLOAT_EQ(skeleton->bones[2]->worldX, -20);
    skeleton->flipY = 1;
    skeleton->bones[0]->y = 4;
    updateWorldTransform(skeleton);
    EXPECT_FLOAT_EQ(root->worldY, -4);
    EXPECT_FLOAT_EQ(root->m11, -1);
    Skeleton_dispose(skeleton);
    data->ikConstraintsCount = 1;
    SkeletonData_dispose(data);
}

TEST_F(SkeletonPosed, WorldTransformsAndInheritance) {
    // With mix 0, the head keeps its posed rotation, so the inheritance checks below are not
    // disturbed.
    Skeleton_findIkConstraint(skeleton, "head_ik")->mix = 0;  // leave the head as posed
    updateWorldTransform(skeleton);
    Bone* torso = bone("torso");
    EXPECT_FLOAT_EQ(torso->worldRotation, 90);
    EXPECT_NEAR(torso->m00, 0, 1e-6);
    EXPECT_NEAR(torso->m10, 1, 1e-6);
    Bone* head = bone("head");
    // No inherited rotation or scale: the head keeps its own.
    EXPECT_FLOAT_EQ(head->worldRotation, 0);
    EXPECT_FLOAT_EQ(head->worldScaleX, 2);
    EXPECT_NEAR(head->worldX, 0, 1e-5);
    EXPECT_NEAR(head->worldY, 30, 1e-5);  // x 20 along the turned torso, plus its y 10
    torso->rotation = 45;
    // Turning the torso leaves the head's world rotation at 0, because the head does not inherit
    // rotation.
    updateWorldTransform(skeleton);
    EXPECT_FLOAT_EQ(head->worldRotation, 0);

    float lx, ly, wx, wy;
    // A round trip through local space must return the original world point.
    Bone_worldToLocal(torso, 3, 17, &lx, &ly);
    Bone_localToWorld(torso, lx, ly, &wx, &wy);
    EXPECT_NEAR(wx, 3, 1e-4);
    EXPECT_NEAR(wy, 17, 1e-4);
}

// For each case, the bend direction picks which of the two mirror solutions the chain takes. A mix
// of 0 leaves the pose unchanged, and a zero child length takes the single-bone branch.
TEST(SkeletonPose, TwoBoneIk) {
    struct Case {
        float childLength;
        float mix;
        int bend;
    } cases[] = {{10, 1, 1}, {10, 1, -1}, {10, 0, 1}, {0, 1, 1}};
    for (const Case& c : cases) {
        SkeletonData* data = chain_data(c.childLength);
        data->ikConstraints[0]->mix = c.mix;
        data->ikConstraints[0]->bendDirection = c.bend;
        Skeleton* skeleton = Skeleton_create(data);
        // One constraint splits the bone update order into two levels.
        ASSERT_EQ(skeleton->boneCacheCount, 2);
        updateWorldTransform(skeleton);
        Bone* upper = skeleton->bones[1];
        Bone* lower = skeleton->bones[2];
        if (c.mix == 0) {
            EXPECT_FLOAT_EQ(upper->rotationIK, upper->rotation);
            EXPECT_FLOAT_EQ(lower->rotationIK, lower->rotation);
        } else if (c.childLength == 0) {
            // Below the length threshold only the child turns, toward the target.
            EXPECT_FLOAT_EQ(upper->rotationIK, 0);
            EXPECT_NEAR(lower->rotationIK, 45, 1e-3);
        } else {
            // Two bones of length 10 reach (10, 10) with a right angle at the joint.
            float tipX = lower->worldX + lower->m00 * 10, tipY = lower->worldY + lower->m10 * 10;
            EXPECT_NEAR(tipX, 10, 1e-3);
            EXPECT_NEAR(tipY, 10, 1e-3);
            // With bend 1 the elbow lies at (10, 0): upper at 0 and lower at 90. With bend -1 it
            // lies at (0, 10): upper at 90 and lower at -90.
            EXPECT_NEAR(upper->rotationIK, c.bend > 0 ? 0 : 90, 1e-3);
            EXPECT_NEAR(lower->rotationIK, c.bend > 0 ? 90 : -90, 1e-3);
        }
        // The pose itself is untouched.
        EXPECT_FLOAT_EQ(upper->rotation, 0);
        Skeleton_dispose(skeleton);
        SkeletonData_dispose(data);
    }
}

TEST_F(SkeletonPosed, OneBoneIkAndLevels) {
    // The fixture has two constraints: three levels.
    EXPECT_EQ(skeleton->boneCacheCount, 3);
    updateWorldTransform(skeleton);
    Bone* head = bone("head");
    Bone* target = bone("target");
    // The expected value is the world angle from head to target, converted from radians to
    // degrees.
    float wanted = atan2f(target->worldY - head->worldY, target->worldX - head->worldX) * 57.295776f;
    EXPECT_NEAR(head->rotationIK, wanted, 1e-3);  // head does not inherit rotation: no parent term
    IkConstraint* ik = Skeleton_findIkConstraint(skeleton, "head_ik");
    ik->mix = 0.5f;
    updateWorldTransform(skeleton);
    // Half mix lands halfway between the pose rotation and the target angle. The first test shows
    // that pose rotation is 0, so the result is half the angle.
    EXPECT_NEAR(head->rotationIK, wanted * 0.5f, 1e-3);
}

TEST_F(SkeletonPosed, AttachmentsAndSkins) {
    Slot* body = Skeleton_findSlot(skeleton, "body");
    Attachment* setup = body->attachment;
    ASSERT_NE(setup, nullptr);
    EXPECT_STREQ(setup->name, "body");
    EXPECT_FLOAT_EQ(body->a, 64 / 255.f);
    EXPECT_EQ(Skeleton_findSlot(skeleton, "_30")->attachment, nullptr);

    // A missing attachment or a missing slot makes setAttachment return false and leaves the
    // current attachment in place.
    EXPECT_FALSE(setAttachment(skeleton, "body", "ghost"));
    EXPECT_EQ(body->attachment, setup);
    EXPECT_FALSE(setAttachment(skeleton, "ghost", "body"));
    // A null name clears the slot and counts as success.
    EXPECT_TRUE(setAttachment(skeleton, "body", nullptr));
    EXPECT_EQ(body->attachment, nullptr);
    EXPECT_TRUE(setAttachment(skeleton, "body", "body"));
    EXPECT_EQ(body->attachment, setup);

    // With no skin active, the new skin replaces only attachments it has for setup names.
    EXPECT_FALSE(Skeleton_setSkinByName(skeleton, "Alt"));
    EXPECT_TRUE(Skeleton_setSkinByName(skeleton, "alt"));
    Attachment* alt = body->attachment;
    EXPECT_NE(alt, setup);
    EXPECT_STREQ(static_cast<RegionAttachment*>(alt)->path, "body_alt");
    EXPECT_STREQ(Skeleton_findSlot(skeleton, "arm")->attachment->name, "arm_mesh");  // from the default skin
    // Switching skins replaces what the old skin showed.
    setSkin(skeleton, data->defaultSkin);
    EXPECT_EQ(body->attachment, setup);
    // Clearing the skin keeps the attachments already shown.
    EXPECT_TRUE(Skeleton_setSkinByName(skeleton, nullptr));
    EXPECT_EQ(skeleton->skin, nullptr);
    EXPECT_EQ(body->attachment, setup);

    skeleton->time = 2;
    // Setting an attachment records the skeleton time. After the update advances time by 0.5, the
    // attachment time reads 0.5.
    Slot_setAttachment(body, alt);
    Skeleton_update(skeleton, 0.5f);
    EXPECT_FLOAT_EQ(Slot_getAttachmentTime(body), 0.5f);
    setSlotsToSetupPose(skeleton);
    EXPECT_EQ(body->attachment, setup);
}

TEST_F(SkeletonPosed, WorldVerticesOfEachKind) {
    // The skeleton x is added to every world vertex but not to bone world positions, so the
    // expectations add 100 by hand.
    skeleton->x = 100;
    updateWorldTransform(skeleton);
    float vertices[16];
    // Region on the torso turned by 90: corner (-7, -6) goes to (6, 10 - 7) plus the skeleton x.
    Slot* body = Skeleton_findSlot(skeleton, "body");
    RegionAttachment_computeWorldVertices(static_cast<RegionAttachment*>(body->attachment), body->bone, vertices);
    EXPECT_NEAR(vertices[0], 100 + 6, 1e-4);
    EXPECT_NEAR(vertices[1], 10 - 7, 1e-4);

    Slot* arm = Skeleton_findSlot(skeleton, "arm");
    auto* mesh = static_cast<MeshAttachment*>(arm->attachment);
    MeshAttachment_computeWorldVertices(mesh, arm, vertices);
    Bone* upper = arm->bone;
    EXPECT_NEAR(vertices[2], 100 + upper->worldX + 10 * upper->m00, 1e-4);
    // A deformation that covers the mesh is drawn; one of another size is not.
    arm->deform = SK_NEW_ARRAY(float, 8);
    arm->deformCapacity = 8;
    arm->deform[2] = 20;
    arm->deformCount = 8;
    MeshAttachment_computeWorldVertices(mesh, arm, vertices);
    EXPECT_NEAR(vertices[2], 100 + upper->worldX + 20 * upper->m00, 1e-4);
    arm->deformCount = 6;
    MeshAttachment_computeWorldVertices(mesh, arm, vertices);
    EXPECT_NEAR(vertices[2], 100 + upper->worldX + 10 * upper->m00, 1e-4);

    Slot* cape = Skeleton_findSlot(skeleton, "cape");
    auto* skinned = static_cast<SkinnedMeshAttachment*>(cape->attachment);
    SkinnedMeshAttachment_computeWorldVertices(skinned, cape, vertices);
    Bone* root = skeleton->bones[0];
    Bone* torso = skeleton->bones[1];
    Bone* armUpper = skeleton->bones[2];
    EXPECT_NEAR(vertices[0], 100 + root->worldX, 1e-4);
    // The second vertex is weighted half to the root and half to the torso, each contributing its
    // bone's transform of local x 4.
    float mixedX = 0.5f * (4 * root->m00 + root->worldX) + 0.5f * (4 * torso->m00 + torso->worldX);
    EXPECT_NEAR(vertices[2], 100 + mixedX, 1e-4);
    EXPECT_NEAR(vertices[5], 6 * armUpper->m11 + armUpper->worldY, 1e-4);
}

}  // namespace
