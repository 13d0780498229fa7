// Setup data of one bone.
#pragma once

namespace skeleton {

struct BoneData {
    char* name;
    BoneData* parent;
    float length;
    float x, y;
    float rotation;
    float scaleX, scaleY;  // default 1
    int inheritScale;      // default 1
    int inheritRotation;   // default 1
};

BoneData* BoneData_create(const char* name, BoneData* parent);
void BoneData_dispose(BoneData* self);

}  // namespace skeleton
