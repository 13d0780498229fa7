// The whole setup of one skeleton, read once and shared by its posed instances.
#pragma once

namespace skeleton {

struct BoneData;
struct SlotData;
struct Skin;
struct EventData;
struct Animation;
struct IkConstraintData;

struct SkeletonData {
    float width, height;
    int bonesCount;
    BoneData** bones;  // a parent always precedes its children
    int slotsCount;
    SlotData** slots;  // setup draw order
    int skinsCount;
    Skin** skins;
    Skin* defaultSkin;
    int eventsCount;
    EventData** events;
    int animationsCount;
    Animation** animations;
    int ikConstraintsCount;
    IkConstraintData** ikConstraints;
};

SkeletonData* SkeletonData_create();
void SkeletonData_dispose(SkeletonData* self);

// Exact, case-sensitive lookups in list order; none or -1 when nothing matches.
BoneData* SkeletonData_findBone(const SkeletonData* self, const char* boneName);
int SkeletonData_findBoneIndex(const SkeletonData* self, const char* boneName);
SlotData* SkeletonData_findSlot(const SkeletonData* self, const char* slotName);
int SkeletonData_findSlotIndex(const SkeletonData* self, const char* slotName);
Skin* SkeletonData_findSkin(const SkeletonData* self, const char* skinName);
EventData* SkeletonData_findEvent(const SkeletonData* self, const char* eventName);
Animation* SkeletonData_findAnimation(const SkeletonData* self, const char* animationName);
IkConstraintData* SkeletonData_findIkConstraint(const SkeletonData* self, const char* ikConstraintName);

}  // namespace skeleton
