/*
 * Creates slot setup data with a white, opaque colour and no attachment name. Both name strings
 * are owned copies, freed on dispose.
 */
#include "skeleton/SlotData.h"

#include "skeleton/extension.h"

namespace skeleton {

SlotData* SlotData_create(const char* name, BoneData* boneData) {
    SlotData* self = SK_NEW(SlotData);
    self->name = SK_STRDUP(name);
    self->boneData = boneData;
    self->r = self->g = self->b = self->a = 1;
    return self;
}

void SlotData_dispose(SlotData* self) {
    if (!self) return;
    SK_FREE(self->name);
    SK_FREE(self->attachmentName);
    SK_FREE(self);
}

void SlotData_setAttachmentName(SlotData* self, const char* attachmentName) {
    if (!self) return;
    // The copy is made before the old name is freed, so passing the slot's own current name still
    // works.
    char* copy = SK_STRDUP(attachmentName);
    SK_FREE(self->attachmentName);
    self->attachmentName = copy;
}

}  // namespace skeleton
