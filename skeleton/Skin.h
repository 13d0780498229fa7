// A named set of attachments keyed by (slot index, name).
#pragma once

namespace skeleton {

struct Attachment;

struct SkinEntry {
    int slotIndex;
    char* name;
    Attachment* attachment;  // owned by the skin
    SkinEntry* next;
};

struct Skin {
    char* name;
    SkinEntry* entries;  // the entry added last comes first
};

Skin* Skin_create(const char* name);
void Skin_dispose(Skin* self);
// Takes over the attachment; the entry goes first, so it wins over older ones.
void Skin_addAttachment(Skin* self, int slotIndex, const char* name, Attachment* attachment);
Attachment* Skin_getAttachment(const Skin* self, int slotIndex, const char* name);
// Name of the n-th entry (from 0, in list order) of the slot, or none.
const char* Skin_getAttachmentName(const Skin* self, int slotIndex, int attachmentIndex);

}  // namespace skeleton
