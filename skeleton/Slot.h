// A posed slot: its colour, attachment and mesh deformation.
#pragma once

namespace skeleton {

struct SlotData;
struct Bone;
struct Attachment;

struct Slot {
    SlotData* data;
    Bone* bone;
    float r, g, b, a;
    Attachment* attachment;  // owned by a skin
    int deformCapacity;
    int deformCount;
    float* deform;
    float attachmentTime;  // skeleton time when the attachment was set
};

Slot* Slot_create(SlotData* data, Bone* bone);
void Slot_dispose(Slot* self);
// Stores the attachment, stamps the time and forgets the deformation.
void Slot_setAttachment(Slot* self, Attachment* attachment);
float Slot_getAttachmentTime(const Slot* self);
void Slot_setAttachmentTime(Slot* self, float time);
void Slot_setToSetupPose(Slot* self);

}  // namespace skeleton
