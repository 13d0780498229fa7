// A posed bone: its local pose and the world transform derived from it.
#pragma once

namespace skeleton {

struct BoneData;
struct Skeleton;

struct Bone {
    BoneData* data;
    Skeleton* skeleton;
    Bone* parent;
    float x, y;
    float rotation, rotationIK;  // rotationIK: the rotation after IK
    float scaleX, scaleY;
    float m00, m01, worldX;  // the rows of a 2x3 matrix
    float m10, m11, worldY;
    float worldRotation;
    float worldScaleX, worldScaleY;
};

Bone* Bone_create(BoneData* data, Skeleton* skeleton, Bone* parent);
void Bone_dispose(Bone* self);
void Bone_setToSetupPose(Bone* self);
void Bone_updateWorldTransform(Bone* self);
void Bone_worldToLocal(const Bone* self, float worldX, float worldY, float* localX, float* localY);
void Bone_localToWorld(const Bone* self, float localX, float localY, float* worldX, float* worldY);

}  // namespace skeleton
