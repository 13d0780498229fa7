// Setup data of one slot: the bone it follows, its colour and setup attachment.
#pragma once

namespace skeleton {

struct BoneData;

struct SlotData {
    char* name;
    BoneData* boneData;
    char* attachmentName;  // shown in the setup pose, or none
    float r, g, b, a;      // default 1
    int additiveBlending;
};

SlotData* SlotData_create(const char* name, BoneData* boneData);
void SlotData_dispose(SlotData* self);
// Replaces the setup attachment name with a copy; none clears it.
void SlotData_setAttachmentName(SlotData* self, const char* attachmentName);

}  // namespace skeleton
