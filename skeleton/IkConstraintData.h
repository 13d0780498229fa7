// Setup data of an IK constraint: a chain of one or two bones aimed at a target.
#pragma once

namespace skeleton {

struct BoneData;

struct IkConstraintData {
    char* name;
    int bonesCount;
    BoneData** bones;  // parent first; the bones themselves are not owned
    BoneData* target;
    int bendDirection;  // 1 or -1, default 1
    float mix;          // default 1
};

IkConstraintData* IkConstraintData_create(const char* name);
void IkConstraintData_dispose(IkConstraintData* self);

}  // namespace skeleton
