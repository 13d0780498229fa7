/*
 * Provides the shared head setup, teardown and table-based dispatch that every attachment kind
 * reuses.
 */
#include "skeleton/Attachment.h"

#include "skeleton/extension.h"

namespace skeleton {

void Attachment_init(Attachment* self, const char* name, AttachmentType type, const AttachmentVtable* vtable) {
    self->name = SK_STRDUP(name);
    self->type = type;
    self->vtable = vtable;
}

void Attachment_deinit(Attachment* self) {
    SK_FREE(self->name);
    self->name = nullptr;
}

void Attachment_dispose(Attachment* self) {
    // Does nothing for null or for a head without a dispose entry.
    if (self && self->vtable && self->vtable->dispose) self->vtable->dispose(self);
}

}  // namespace skeleton
