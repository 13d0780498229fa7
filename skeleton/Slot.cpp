/*
 * Creates and poses slots. Setting an attachment stamps the skeleton's current time and drops the
 * deformation. The setup pose restores the colour from the slot data and fetches the setup
 * attachment through the skeleton by the slot's index.
 */
#include "skeleton/Slot.h"

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

namespace skeleton {

Slot* Slot_create(SlotData* data, Bone* bone) {
    Slot* self = SK_NEW(Slot);
    self->data = data;
    self->bone = bone;
    Slot_setToSetupPose(self);
    return self;
}

void Slot_dispose(Slot* self) {
    if (!self) return;
    SK_FREE(self->deform);
    SK_FREE(self);
}

void Slot_setAttachment(Slot* self, Attachment* attachment) {
    self->attachment = attachment;
    // Because the current skeleton time is stored, Slot_getAttachmentTime returns the time since.
    // Slot_setAttachmentTime(t) stores time minus t, so a later get returns t plus the time
    // elapsed after that.
    self->attachmentTime = self->bone->skeleton->time;
    // Only the count is reset; the deform buffer and its capacity are kept for reuse.
    self->deformCount = 0;
}

float Slot_getAttachmentTime(const Slot* self) { return self->bone->skeleton->time - self->attachmentTime; }

void Slot_setAttachmentTime(Slot* self, float time) { self->attachmentTime = self->bone->skeleton->time - time; }

void Slot_setToSetupPose(Slot* self) {
    self->r = self->data->r;
    self->g = self->data->g;
    self->b = self->data->b;
    self->a = self->data->a;
    Attachment* attachment = nullptr;
    if (self->data->attachmentName) {
        Skeleton* skeleton = self->bone->skeleton;
        // The slot's index is its position in the setup data.
        int slotIndex = -1;
        // This is a linear search. If the slot's data is not in the skeleton's list, slotIndex
        // stays -1 and the lookup is asked with -1.
        for (int i = 0; i < skeleton->data->slotsCount; ++i) {
            if (skeleton->data->slots[i] == self->data) {
                slotIndex = i;
                break;
            }
        }
        attachment = Skeleton_getAttachmentForSlotIndex(skeleton, slotIndex, self->data->attachmentName);
    }
    // Called even when there is no setup attachment name, so the slot ends up empty and its time
    // is still stamped.
    Slot_setAttachment(self, attachment);
}

}  // namespace skeleton
