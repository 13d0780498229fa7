/*
 * Builds a posed IK constraint from its setup data by finding each setup bone's posed bone in the
 * skeleton, then solves it. Apply dispatches on the chain length: one bone is aimed straight at
 * the target, two bones are solved with the law of cosines, and any other length does nothing.
 * Results go only to each bone's rotationIK, blended by the mix from the bone's local rotation
 * toward the solved angle. Bones and target are looked up once at creation, so the skeleton's
 * posed bones must already exist then.
 */
#include "skeleton/IkConstraint.h"

#include <cmath>

#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/IkConstraintData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {
// Degrees per radian (180/pi); the solver gets radians from atan2f and acosf and stores degrees.
constexpr float kRadDeg = 57.295776f;
}

IkConstraint* IkConstraint_create(IkConstraintData* data, const Skeleton* skeleton) {
    IkConstraint* self = SK_NEW(IkConstraint);
    self->data = data;
    self->bendDirection = data->bendDirection;
    self->mix = data->mix;
    self->bonesCount = data->bonesCount;
    self->bones = SK_NEW_ARRAY(Bone*, data->bonesCount);
    // The posed bone of each data bone; by identity, which equals the lookup by
    // name when names are unique and keeps the chain intact when they are not.
    auto posed = [skeleton](const BoneData* boneData) -> Bone* {
        for (int i = 0; i < skeleton->bonesCount; ++i)
            if (skeleton->bones[i]->data == boneData) return skeleton->bones[i];
        return nullptr;
    };
    // A setup bone with no posed bone in the skeleton leaves a null entry, which apply checks
    // before solving.
    for (int i = 0; i < data->bonesCount; ++i) self->bones[i] = posed(data->bones[i]);
    // A null target makes every later apply a no-op.
    self->target = posed(data->target);
    return self;
}

void IkConstraint_dispose(IkConstraint* self) {
    if (!self) return;
    SK_FREE(self->bones);
    SK_FREE(self);
}

void IkConstraint_apply(IkConstraint* self) {
    if (!self->target) return;
    switch (self->bonesCount) {
        case 1:
            if (self->bones[0])
                IkConstraint_apply1(self->bones[0], self->target->worldX, self->target->worldY, self->mix);
            break;
        case 2:
            if (self->bones[0] && self->bones[1])
                IkConstraint_apply2(self->bones[0], self->bones[1], self->target->worldX, self->target->worldY,
                                    self->bendDirection, self->mix);
            break;
        default: break;
    }
}

// Turns the bone's local x axis toward the target: the world angle from the bone to the target,
// minus the parent's world rotation when rotation is inherited, is the local rotation; alpha
// blends from the current rotation. Example: bone at (0,0), target at (0,10), no parent gives 90;
// with rotation 0 and alpha 0.5 the result is 45.
void IkConstraint_apply1(Bone* bone, float targetX, float targetY, float alpha) {
    float parentRotation = (!bone->data->inheritRotation || !bone->parent) ? 0 : bone->parent->worldRotation;
    float rotation = bone->rotation;
    float rotationIK = atan2f(targetY - bone->worldY, targetX - bone->worldX) * kRadDeg - parentRotation;
    bone->rotationIK = rotation + (rotationIK - rotation) * alpha;
}

void IkConstraint_apply2(Bone* parent, Bone* child, float targetX, float targetY, int bendDirection, float alpha) {
    if (!child->parent) return;  // not a chain: nothing to solve
    float childRotation = child->rotation, parentRotation = parent->rotation;
    // A zero mix keeps both bones at their local rotation without solving.
    if (alpha == 0) {
        child->rotationIK = childRotation;
        parent->rotationIK = parentRotation;
        return;
    }
    float positionX, positionY;
    // The target is moved into the grandparent's local space, made relative to the parent's
    // position and scaled by the grandparent's world scale so that it compares with the
    // world-scaled lengths below; a root parent only subtracts its position.
    if (const Bone* parentParent = parent->parent) {
        Bone_worldToLocal(parentParent, targetX, targetY, &positionX, &positionY);
        targetX = (positionX - parent->x) * parentParent->worldScaleX;
        targetY = (positionY - parent->y) * parentParent->worldScaleY;
    } else {
        targetX -= parent->x;
        targetY -= parent->y;
    }
    // The child's origin in the parent's frame: its local position when the parent is its direct
    // parent, otherwise through its own parent's world space.
    if (child->parent == parent) {
        positionX = child->x;
        positionY = child->y;
    } else {
        Bone_localToWorld(child->parent, child->x, child->y, &positionX, &positionY);
        Bone_worldToLocal(parent, positionX, positionY, &positionX, &positionY);
    }
    // offset is the angle from the parent's axis to the child's origin; it is taken out of the
    // parent angle and added to the child angle below.
    float childX = positionX * parent->worldScaleX, childY = positionY * parent->worldScaleY;
    float offset = atan2f(childY, childX);
    float len1 = sqrtf(childX * childX + childY * childY);
    float len2 = child->data->length * child->worldScaleX;
    float cosDenom = 2 * len1 * len2;
    // A zero-length side (child on the parent's origin or a zero-length child) leaves the cosine
    // undefined; then only the child is aimed at the target and the parent's rotationIK is not
    // written.
    if (cosDenom < 0.0001f) {
        child->rotationIK = childRotation +
                            (atan2f(targetY, targetX) * kRadDeg - parentRotation - childRotation) * alpha;
        return;
    }
    // Law of cosines for the child's bend. A target out of reach clamps to 1, a straight chain:
    // with len1 = len2 = 1 and the target at distance 3, (9 - 1 - 1) / 2 = 3.5 becomes 1; a target
    // too close clamps to -1, fully folded.
    float cosValue = (targetX * targetX + targetY * targetY - len1 * len1 - len2 * len2) / cosDenom;
    if (cosValue < -1)
        cosValue = -1;
    else if (cosValue > 1)
        cosValue = 1;
    // bendDirection, 1 or -1, picks which of the two mirror-image solutions is used.
    float childAngle = acosf(cosValue) * bendDirection;
    // adjacent and opposite are the bent chain's reach along and across the parent's axis;
    // subtracting their angle from the target's angle gives the parent angle that puts the chain's
    // end on the line to the target.
    float adjacent = len1 + len2 * cosValue, opposite = len2 * sinf(childAngle);
    float parentAngle = atan2f(targetY * adjacent - targetX * opposite, targetX * adjacent + targetY * opposite);
    float rotation = (parentAngle - offset) * kRadDeg - parentRotation;
    // Wrapping into -180..180 makes the mix blend the short way round.
    if (rotation > 180)
        rotation -= 360;
    else if (rotation < -180)
        rotation += 360;
    parent->rotationIK = parentRotation + rotation * alpha;
    rotation = (childAngle + offset) * kRadDeg - childRotation;
    if (rotation > 180)
        rotation -= 360;
    else if (rotation < -180)
        rotation += 360;
    // The term between the parent's and the child's parent's world rotations is zero when the
    // parent is the child's direct parent and accounts for the bones between them otherwise.
    child->rotationIK = childRotation + (rotation + parent->worldRotation - child->parent->worldRotation) * alpha;
}

}  // namespace skeleton
