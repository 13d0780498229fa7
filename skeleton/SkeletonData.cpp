/*
 * Gives a skeleton's setup data its lifetime and name lookups. Dispose frees every bone, slot,
 * skin, event, animation and IK constraint the lists hold, then the lists and the record itself.
 * Each lookup scans one list linearly through a single template, so every kind of item is matched
 * by name in the same way.
 */
#include "skeleton/SkeletonData.h"

#include <cstring>

#include "skeleton/Animation.h"
#include "skeleton/BoneData.h"
#include "skeleton/EventData.h"
#include "skeleton/IkConstraintData.h"
#include "skeleton/Skin.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

namespace skeleton {

SkeletonData* SkeletonData_create() { return SK_NEW(SkeletonData); }

// Null is ignored. Each element is disposed before the array that holds it is freed, so the data
// owns all its items. The skin in defaultSkin is not freed separately because it is also one of
// the skins entries.
void SkeletonData_dispose(SkeletonData* self) {
    if (!self) return;
    for (int i = 0; i < self->bonesCount; ++i) BoneData_dispose(self->bones[i]);
    SK_FREE(self->bones);
    for (int i = 0; i < self->slotsCount; ++i) SlotData_dispose(self->slots[i]);
    SK_FREE(self->slots);
    for (int i = 0; i < self->skinsCount; ++i) Skin_dispose(self->skins[i]);
    SK_FREE(self->skins);
    for (int i = 0; i < self->eventsCount; ++i) EventData_dispose(self->events[i]);
    SK_FREE(self->events);
    for (int i = 0; i < self->animationsCount; ++i) Animation_dispose(self->animations[i]);
    SK_FREE(self->animations);
    for (int i = 0; i < self->ikConstraintsCount; ++i) IkConstraintData_dispose(self->ikConstraints[i]);
    SK_FREE(self->ikConstraints);
    SK_FREE(self);
}

namespace {
// Returns the first index whose name equals name exactly, so with duplicate names the earliest
// entry wins. Entries with a null name are skipped, and a null name or a zero count gives -1.
template <typename T>
int find_index(T* const* list, int count, const char* name) {
    if (!name) return -1;
    for (int i = 0; i < count; ++i)
        if (list[i]->name && strcmp(list[i]->name, name) == 0) return i;
    return -1;
}

// Maps the index search to the item itself, giving null where the index is -1.
template <typename T>
T* find(T* const* list, int count, const char* name) {
    int i = find_index(list, count, name);
    return i < 0 ? nullptr : list[i];
}
}  // namespace

// Every lookup below gives null or -1 for a null self as well as for an unknown name.
BoneData* SkeletonData_findBone(const SkeletonData* self, const char* boneName) {
    return self ? find(self->bones, self->bonesCount, boneName) : nullptr;
}
int SkeletonData_findBoneIndex(const SkeletonData* self, const char* boneName) {
    return self ? find_index(self->bones, self->bonesCount, boneName) : -1;
}
SlotData* SkeletonData_findSlot(const SkeletonData* self, const char* slotName) {
    return self ? find(self->slots, self->slotsCount, slotName) : nullptr;
}
int SkeletonData_findSlotIndex(const SkeletonData* self, const char* slotName) {
    return self ? find_index(self->slots, self->slotsCount, slotName) : -1;
}
Skin* SkeletonData_findSkin(const SkeletonData* self, const char* skinName) {
    return self ? find(self->skins, self->skinsCount, skinName) : nullptr;
}
EventData* SkeletonData_findEvent(const SkeletonData* self, const char* eventName) {
    return self ? find(self->events, self->eventsCount, eventName) : nullptr;
}
Animation* SkeletonData_findAnimation(const SkeletonData* self, const char* animationName) {
    return self ? find(self->animations, self->animationsCount, animationName) : nullptr;
}
IkConstraintData* SkeletonData_findIkConstraint(const SkeletonData* self, const char* ikConstraintName) {
    return self ? find(self->ikConstraints, self->ikConstraintsCount, ikConstraintName) : nullptr;
}

}  // namespace skeleton
