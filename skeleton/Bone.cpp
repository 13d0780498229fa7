/*
 * Poses one bone. The local pose starts from the setup data, and Bone_updateWorldTransform
 * composes it with the parent's world transform into a 2x2 matrix plus a translation, applying the
 * skeleton's flip flags. Parents must be updated before their children, because a child reads its
 * parent's matrix and world values. worldToLocal and localToWorld then convert points with that
 * matrix.
 */
#include "skeleton/Bone.h"

#include <cmath>

#include "skeleton/BoneData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/extension.h"

namespace skeleton {

Bone* Bone_create(BoneData* data, Skeleton* skeleton, Bone* parent) {
    Bone* self = SK_NEW(Bone);
    self->data = data;
    self->skeleton = skeleton;
    self->parent = parent;
    Bone_setToSetupPose(self);
    return self;
}

void Bone_dispose(Bone* self) { SK_FREE(self); }

void Bone_setToSetupPose(Bone* self) {
    const BoneData* data = self->data;
    self->x = data->x;
    self->y = data->y;
    self->rotation = data->rotation;
    self->rotationIK = data->rotation;
    self->scaleX = data->scaleX;
    self->scaleY = data->scaleY;
}

void Bone_updateWorldTransform(Bone* self) {
    const Skeleton* skeleton = self->skeleton;
    const int flipX = skeleton->flipX, flipY = skeleton->flipY;
    if (const Bone* p = self->parent) {
        self->worldX = self->x * p->m00 + self->y * p->m01 + p->worldX;
        self->worldY = self->x * p->m10 + self->y * p->m11 + p->worldY;
        if (self->data->inheritScale) {
            self->worldScaleX = p->worldScaleX * self->scaleX;
            self->worldScaleY = p->worldScaleY * self->scaleY;
        } else {
            self->worldScaleX = self->scaleX;
            self->worldScaleY = self->scaleY;
        }
        // The world rotation builds on rotationIK, not rotation; the setup pose sets both to the
        // same value.
        self->worldRotation = self->data->inheritRotation ? p->worldRotation + self->rotationIK : self->rotationIK;
    } else {
        // Flips act directly only on the root's position; children inherit them through the
        // parent's negated matrix rows.
        self->worldX = flipX ? -self->x : self->x;
        self->worldY = flipY ? -self->y : self->y;
        self->worldScaleX = self->scaleX;
        self->worldScaleY = self->scaleY;
        self->worldRotation = self->rotationIK;
    }
    // Converts degrees to radians. For example, 90 gives c 0 and s 1, so m00 is 0, m01 is
    // -worldScaleY, m10 is worldScaleX and m11 is 0.
    float radians = self->worldRotation * 0.017453292f;
    float c = cosf(radians), s = sinf(radians);
    self->m00 = c * self->worldScaleX;
    self->m01 = -s * self->worldScaleY;
    self->m10 = s * self->worldScaleX;
    self->m11 = c * self->worldScaleY;
    // Flipping X negates the row that produces world x, and flipping Y negates the row for world
    // y.
    if (flipX) {
        self->m00 = -self->m00;
        self->m01 = -self->m01;
    }
    if (flipY) {
        self->m10 = -self->m10;
        self->m11 = -self->m11;
    }
}

void Bone_worldToLocal(const Bone* self, float worldX, float worldY, float* localX, float* localY) {
    float dx = worldX - self->worldX, dy = worldY - self->worldY;
    float m00 = self->m00, m11 = self->m11;
    // With exactly one flip, m00 and m11 change sign before the 2x2 inverse is applied to the
    // offset from the bone's origin.
    if ((self->skeleton->flipX != 0) != (self->skeleton->flipY != 0)) {
        m00 = -m00;
        m11 = -m11;
    }
    float invDet = 1 / (m00 * m11 - self->m01 * self->m10);
    *localX = dx * m00 * invDet - dy * self->m01 * invDet;
    *localY = dy * m11 * invDet - dx * self->m10 * invDet;
}

void Bone_localToWorld(const Bone* self, float localX, float localY, float* worldX, float* worldY) {
    *worldX = localX * self->m00 + localY * self->m01 + self->worldX;
    *worldY = localX * self->m10 + localY * self->m11 + self->worldY;
}

}  // namespace skeleton
