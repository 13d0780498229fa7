// One posed instance of a skeleton's setup data.
#pragma once

namespace skeleton {

struct SkeletonData;
struct Bone;
struct Slot;
struct IkConstraint;
struct Skin;
struct Attachment;

struct Skeleton {
    SkeletonData* data;  // not owned
    int bonesCount;
    Bone** bones;
    Bone* root;
    int slotsCount;
    Slot** slots;
    Slot** drawOrder;
    int ikConstraintsCount;
    IkConstraint** ikConstraints;
    Skin* skin;
    float r, g, b, a;
    float time;
    int flipX, flipY;
    float x, y;
    // Bone levels: level i is updated before IK constraint i is applied.
    int boneCacheCount;
    int* boneCacheCounts;
    Bone*** boneCache;
};

Skeleton* Skeleton_create(SkeletonData* data);
void Skeleton_dispose(Skeleton* self);

void updateWorldTransform(Skeleton* self);
void setToSetupPose(Skeleton* self);
void setBonesToSetupPose(Skeleton* self);
void setSlotsToSetupPose(Skeleton* self);
void Skeleton_update(Skeleton* self, float delta);

Bone* Skeleton_findBone(const Skeleton* self, const char* boneName);
int Skeleton_findBoneIndex(const Skeleton* self, const char* boneName);
Slot* Skeleton_findSlot(const Skeleton* self, const char* slotName);
int Skeleton_findSlotIndex(const Skeleton* self, const char* slotName);
IkConstraint* Skeleton_findIkConstraint(const Skeleton* self, const char* ikConstraintName);

// The active skin's attachment, else the default skin's, else none.
Attachment* Skeleton_getAttachmentForSlotIndex(const Skeleton* self, int slotIndex, const char* attachmentName);
Attachment* Skeleton_getAttachmentForSlotName(const Skeleton* self, const char* slotName, const char* attachmentName);
// False when the slot is unknown or no skin has the attachment (the slot is left as it was).
bool setAttachment(Skeleton* self, const char* slotName, const char* attachmentName);

void setSkin(Skeleton* self, Skin* skin);
// Unknown names give false and change nothing; none clears the active skin.
bool Skeleton_setSkinByName(Skeleton* self, const char* skinName);

}  // namespace skeleton
