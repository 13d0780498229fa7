/*
 * Keeps a skin's attachments in a singly linked list with each new entry pushed at the head. Every
 * lookup walks the list from the head, so a later entry for the same slot and name hides an
 * earlier one. Disposal frees each entry's attachment together with the copied names.
 */
#include "skeleton/Skin.h"

#include <cstring>

#include "skeleton/Attachment.h"
#include "skeleton/extension.h"

namespace skeleton {

Skin* Skin_create(const char* name) {
    Skin* self = SK_NEW(Skin);
    self->name = SK_STRDUP(name);
    return self;
}

void Skin_dispose(Skin* self) {
    if (!self) return;
    // Each entry's attachment is disposed here, so one attachment object must not be added to two
    // entries or skins.
    SkinEntry* entry = self->entries;
    while (entry) {
        SkinEntry* next = entry->next;
        Attachment_dispose(entry->attachment);
        SK_FREE(entry->name);
        SK_FREE(entry);
        entry = next;
    }
    SK_FREE(self->name);
    SK_FREE(self);
}

void Skin_addAttachment(Skin* self, int slotIndex, const char* name, Attachment* attachment) {
    if (!self) return;
    SkinEntry* entry = SK_NEW(SkinEntry);
    entry->slotIndex = slotIndex;
    entry->name = SK_STRDUP(name);
    entry->attachment = attachment;
    entry->next = self->entries;
    self->entries = entry;
}

Attachment* Skin_getAttachment(const Skin* self, int slotIndex, const char* name) {
    if (!self || !name) return nullptr;
    // The first match is the newest entry for that slot and name.
    for (const SkinEntry* entry = self->entries; entry; entry = entry->next)
        if (entry->slotIndex == slotIndex && entry->name && strcmp(entry->name, name) == 0) return entry->attachment;
    return nullptr;
}

const char* Skin_getAttachmentName(const Skin* self, int slotIndex, int attachmentIndex) {
    if (!self) return nullptr;
    int i = 0;
    for (const SkinEntry* entry = self->entries; entry; entry = entry->next) {
        // The index counts only entries of the asked slot. If A then B were added to slot 0, index
        // 0 gives B and index 1 gives A; index 2 gives none.
        if (entry->slotIndex != slotIndex) continue;
        if (i == attachmentIndex) return entry->name;
        ++i;
    }
    return nullptr;
}

}  // namespace skeleton
