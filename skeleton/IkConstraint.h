// A posed IK constraint: turns a chain of one or two bones toward a target bone.
#pragma once

namespace skeleton {

struct IkConstraintData;
struct Skeleton;
struct Bone;

struct IkConstraint {
    IkConstraintData* data;
    int bonesCount;
    Bone** bones;  // parent first
    Bone* target;
    int bendDirection;
    float mix;
};

IkConstraint* IkConstraint_create(IkConstraintData* data, const Skeleton* skeleton);
void IkConstraint_dispose(IkConstraint* self);
void IkConstraint_apply(IkConstraint* self);
void IkConstraint_apply1(Bone* bone, float targetX, float targetY, float alpha);
void IkConstraint_apply2(Bone* parent, Bone* child, float targetX, float targetY, int bendDirection, float alpha);

}  // namespace skeleton
