/*
 * Builds one posed skeleton from shared setup data, finds its parts by name and swaps skins and
 * attachments. Skeleton_create mirrors the data's bones, slots and IK constraints, then sorts the
 * bones into update levels once. updateWorldTransform walks those levels and applies IK constraint
 * i between level i and level i + 1. The setup-pose functions restore bones, constraint settings,
 * slots and draw order from the data, and Skeleton_dispose frees what the instance created but not
 * the data.
 */
#include "skeleton/Skeleton.h"

#include <cstring>

#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/IkConstraint.h"
#include "skeleton/IkConstraintData.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {
// True when the bone lies on the constraint's chain: from its last bone up
// through the parents to its first bone.
bool in_chain(const IkConstraint* ik, const Bone* bone) {
    // No bones means no chain. With one bone, first and last are the same bone, so only that bone
    // matches.
    if (ik->bonesCount <= 0) return false;
    const Bone* first = ik->bones[0];
    for (const Bone* child = ik->bones[ik->bonesCount - 1]; child; child = child->parent) {
        if (child == bone) return true;
        if (child == first) break;
    }
    return false;
}

void build_bone_cache(Skeleton* self) {
    // There is one level per constraint plus a final level that no constraint follows. With no
    // constraints, a single level holds every bone.
    const int levels = self->ikConstraintsCount + 1;
    self->boneCacheCount = levels;
    self->boneCacheCounts = SK_NEW_ARRAY(int, levels);
    self->boneCache = SK_NEW_ARRAY(Bone**, levels);
    // Level of each bone: -1 for level 0 only, else j for levels j and j + 1.
    int* levelOf = SK_NEW_ARRAY(int, self->bonesCount);
    for (int i = 0; i < self->bonesCount; ++i) {
        levelOf[i] = -1;
        const Bone* bone = self->bones[i];
        // Climbs from the bone itself toward the root and stops at the nearest ancestor on any
        // chain; if that ancestor lies on several chains, the lowest constraint index wins.
        // Example: bones root, a (child of root) and b (child of a) with one constraint on a..b
        // give root -1, a 0 and b 0.
        for (const Bone* current = bone; current && levelOf[i] < 0; current = current->parent) {
            for (int j = 0; j < self->ikConstraintsCount; ++j) {
                if (in_chain(self->ikConstraints[j], current)) {
                    levelOf[i] = j;
                    break;
                }
            }
        }
    }
    // This pass only sizes each level. In the example above, level 0 gets 3 bones (root, a, b) and
    // level 1 gets 2 (a, b).
    for (int i = 0; i < self->bonesCount; ++i) {
        if (levelOf[i] < 0) {
            ++self->boneCacheCounts[0];
        } else {
            ++self->boneCacheCounts[levelOf[i]];
            ++self->boneCacheCounts[levelOf[i] + 1];
        }
    }
    // Each count goes back to 0 and then serves as the fill cursor below, ending at the same
    // totals.
    for (int i = 0; i < levels; ++i) {
        self->boneCache[i] = SK_NEW_ARRAY(Bone*, self->boneCacheCounts[i]);
        self->boneCacheCounts[i] = 0;
    }
    // Inside each level, bones keep the order of the bones array. A constrained bone is updated
    // before its constraint and again in the next level after it, so the constraint's result
    // reaches its descendants.
    for (int i = 0; i < self->bonesCount; ++i) {
        Bone* bone = self->bones[i];
        if (levelOf[i] < 0) {
            self->boneCache[0][self->boneCacheCounts[0]++] = bone;
        } else {
            int j = levelOf[i];
            self->boneCache[j][self->boneCacheCounts[j]++] = bone;
            self->boneCache[j + 1][self->boneCacheCounts[j + 1]++] = bone;
        }
    }
    SK_FREE(levelOf);
}
}  // namespace

Skeleton* Skeleton_create(SkeletonData* data) {
    Skeleton* self = SK_NEW(Skeleton);
    self->data = data;
    self->bonesCount = data->bonesCount;
    self->bones = SK_NEW_ARRAY(Bone*, self->bonesCount);
    for (int i = 0; i < self->bonesCount; ++i) {
        BoneData* boneData = data->bones[i];
        // Parents are looked up only among earlier bones, so the data must list each parent before
        // its children; otherwise the bone gets no parent.
        Bone* parent = nullptr;
        if (boneData->parent) {
            for (int ii = 0; ii < i; ++ii) {
                if (data->bones[ii] == boneData->parent) {
                    parent = self->bones[ii];
                    break;
                }
            }
        }
        self->bones[i] = Bone_create(boneData, self, parent);
    }
    // The first bone is taken as the root; with no bones there is none.
    self->root = self->bonesCount > 0 ? self->bones[0] : nullptr;

    self->r = self->g = self->b = self->a = 1;
    self->slotsCount = data->slotsCount;
    self->slots = SK_NEW_ARRAY(Slot*, self->slotsCount);
    for (int i = 0; i < self->slotsCount; ++i) {
        SlotData* slotData = data->slots[i];
        Bone* bone = nullptr;
        for (int ii = 0; ii < self->bonesCount; ++ii) {
            if (data->bones[ii] == slotData->boneData) {
                bone = self->bones[ii];
                break;
            }
        }
        self->slots[i] = Slot_create(slotData, bone);
    }
    // The draw order starts as the slots' setup order, and setSlotsToSetupPose resets it to that
    // order.
    self->drawOrder = SK_NEW_ARRAY(Slot*, self->slotsCount);
    if (self->slotsCount > 0) memcpy(self->drawOrder, self->slots, sizeof(Slot*) * self->slotsCount);

    self->ikConstraintsCount = data->ikConstraintsCount;
    self->ikConstraints = SK_NEW_ARRAY(IkConstraint*, self->ikConstraintsCount);
    for (int i = 0; i < self->ikConstraintsCount; ++i)
        self->ikConstraints[i] = IkConstraint_create(data->ikConstraints[i], self);

    // Must run last, because it reads the bones' parents and every constraint's bones.
    build_bone_cache(self);
    return self;
}

void Skeleton_dispose(Skeleton* self) {
    if (!self) return;
    // Cache levels hold borrowed bone pointers, so only their arrays are freed here; each bone is
    // disposed once below.
    for (int i = 0; i < self->boneCacheCount; ++i) SK_FREE(self->boneCache[i]);
    SK_FREE(self->boneCache);
    SK_FREE(self->boneCacheCounts);
    for (int i = 0; i < self->bonesCount; ++i) Bone_dispose(self->bones[i]);
    SK_FREE(self->bones);
    for (int i = 0; i < self->slotsCount; ++i) Slot_dispose(self->slots[i]);
    SK_FREE(self->slots);
    SK_FREE(self->drawOrder);
    for (int i = 0; i < self->ikConstraintsCount; ++i) IkConstraint_dispose(self->ikConstraints[i]);
    SK_FREE(self->ikConstraints);
    SK_FREE(self);
}

void updateWorldTransform(Skeleton* self) {
    // rotationIK is reset to the current rotation before any level updates, so constraints start
    // from this frame's pose.
    for (int i = 0; i < self->bonesCount; ++i) self->bones[i]->rotationIK = self->bones[i]->rotation;
    const int last = self->boneCacheCount - 1;
    for (int i = 0; i <= last; ++i) {
        for (int ii = 0; ii < self->boneCacheCounts[i]; ++ii) Bone_updateWorldTransform(self->boneCache[i][ii]);
        // The last level has no constraint after it. With 2 constraints there are 3 levels, and
        // constraints 0 and 1 run after levels 0 and 1.
        if (i == last) break;
        IkConstraint_apply(self->ikConstraints[i]);
    }
}

void setToSetupPose(Skeleton* self) {
    setBonesToSetupPose(self);
    setSlotsToSetupPose(self);
}

void setBonesToSetupPose(Skeleton* self) {
    for (int i = 0; i < self->bonesCount; ++i) Bone_setToSetupPose(self->bones[i]);
    // Constraint bend direction and mix go back to the data's values along with the bones.
    for (int i = 0; i < self->ikConstraintsCount; ++i) {
        IkConstraint* ik = self->ikConstraints[i];
        ik->bendDirection = ik->data->bendDirection;
        ik->mix = ik->data->mix;
    }
}

void setSlotsToSetupPose(Skeleton* self) {
    if (self->slotsCount > 0) memcpy(self->drawOrder, self->slots, sizeof(Slot*) * self->slotsCount);
    for (int i = 0; i < self->slotsCount; ++i) Slot_setToSetupPose(self->slots[i]);
}

void Skeleton_update(Skeleton* self, float delta) { self->time += delta; }

Bone* Skeleton_findBone(const Skeleton* self, const char* boneName) {
    int i = Skeleton_findBoneIndex(self, boneName);
    return i < 0 ? nullptr : self->bones[i];
}

int Skeleton_findBoneIndex(const Skeleton* self, const char* boneName) {
    if (!self || !boneName) return -1;
    // A linear search returns the first bone with that name and skips bones without a name. A null
    // skeleton or name gives -1, which Skeleton_findBone turns into null.
    for (int i = 0; i < self->bonesCount; ++i)
        if (self->bones[i]->data->name && strcmp(self->bones[i]->data->name, boneName) == 0) return i;
    return -1;
}

Slot* Skeleton_findSlot(const Skeleton* self, const char* slotName) {
    int i = Skeleton_findSlotIndex(self, slotName);
    return i < 0 ? nullptr : self->slots[i];
}

int Skeleton_findSlotIndex(const Skeleton* self, const char* slotName) {
    if (!self || !slotName) return -1;
    for (int i = 0; i < self->slotsCount; ++i)
        if (self->slots[i]->data->name && strcmp(self->slots[i]->data->name, slotName) == 0) return i;
    return -1;
}

IkConstraint* Skeleton_findIkConstraint(const Skeleton* self, const char* ikConstraintName) {
    if (!self || !ikConstraintName) return nullptr;
    for (int i = 0; i < self->ikConstraintsCount; ++i)
        if (self->ikConstraints[i]->data->name && strcmp(self->ikConstraints[i]->data->name, ikConstraintName) == 0)
            return self->ikConstraints[i];
    return nullptr;
}

Attachment* Skeleton_getAttachmentForSlotIndex(const Skeleton* self, int slotIndex, const char* attachmentName) {
    // -1 is what a failed slot lookup gives, so an unknown slot name from
    // Skeleton_getAttachmentForSlotName ends here with none.
    if (!self || slotIndex == -1 || !attachmentName) return nullptr;
    if (self->skin) {
        if (Attachment* attachment = Skin_getAttachment(self->skin, slotIndex, attachmentName)) return attachment;
    }
    if (self->data->defaultSkin) return Skin_getAttachment(self->data->defaultSkin, slotIndex, attachmentName);
    return nullptr;
}

Attachment* Skeleton_getAttachmentForSlotName(const Skeleton* self, const char* slotName, const char* attachmentName) {
    return Skeleton_getAttachmentForSlotIndex(self, Skeleton_findSlotIndex(self, slotName), attachmentName);
}

bool setAttachment(Skeleton* self, const char* slotName, const char* attachmentName) {
    int slotIndex = Skeleton_findSlotIndex(self, slotName);
    if (slotIndex < 0) return false;
    Slot* slot = self->slots[slotIndex];
    // A null name empties the slot and counts as success.
    if (!attachmentName) {
        Slot_setAttachment(slot, nullptr);
        return true;
    }
    Attachment* attachment = Skeleton_getAttachmentForSlotIndex(self, slotIndex, attachmentName);
    if (!attachment) return false;
    Slot_setAttachment(slot, attachment);
    return true;
}

void setSkin(Skeleton* self, Skin* newSkin) {
    if (!self) return;
    if (newSkin) {
        if (self->skin) {
            // Slots that show an attachment of the old skin take the new skin's
            // attachment under the same key.
            for (const SkinEntry* entry = self->skin->entries; entry; entry = entry->next) {
                // Entries whose slot index falls outside this skeleton are skipped.
                if (entry->slotIndex < 0 || entry->slotIndex >= self->slotsCount) continue;
                Slot* slot = self->slots[entry->slotIndex];
                // Only slots still showing this exact attachment are switched, so attachments set
                // by hand stay. Where the new skin has nothing under the key, the old attachment
                // also stays.
                if (slot->attachment != entry->attachment) continue;
                if (Attachment* attachment = Skin_getAttachment(newSkin, entry->slotIndex, entry->name))
                    Slot_setAttachment(slot, attachment);
            }
        } else {
            // With no previous skin, each slot's setup attachment name is looked up in the new
            // skin. Slots without a name, or with one the skin lacks, are left alone.
            for (int i = 0; i < self->slotsCount; ++i) {
                Slot* slot = self->slots[i];
                const char* name = slot->data->attachmentName;
                if (!name) continue;
                if (Attachment* attachment = Skin_getAttachment(newSkin, i, name)) Slot_setAttachment(slot, attachment);
            }
        }
    }
    // Assigned after the loops, which read the old skin's entries. A null skin only clears the
    // active skin and leaves every slot's attachment as it was.
    self->skin = newSkin;
}

bool Skeleton_setSkinByName(Skeleton* self, const char* skinName) {
    if (!self) return false;
    if (!skinName) {
        setSkin(self, nullptr);
        return true;
    }
    Skin* skin = SkeletonData_findSkin(self->data, skinName);
    if (!skin) return false;
    setSkin(self, skin);
    return true;
}

}  // namespace skeleton
