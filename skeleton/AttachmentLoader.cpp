/*
 * Supplies the generic loader steps around an implementation's table. Disposal lets the
 * implementation release its own state before the error texts and the record are freed. Creation
 * resets the errors before dispatching.
 */
#include "skeleton/AttachmentLoader.h"

#include <cstdio>

#include "skeleton/extension.h"

namespace skeleton {

void AttachmentLoader_init(AttachmentLoader* self, const AttachmentLoaderVtable* vtable) { self->vtable = vtable; }

void AttachmentLoader_dispose(AttachmentLoader* self) {
    if (!self) return;
    if (self->vtable && self->vtable->dispose) self->vtable->dispose(self);
    SK_FREE(self->error1);
    SK_FREE(self->error2);
    SK_FREE(self);
}

Attachment* AttachmentLoader_createAttachment(AttachmentLoader* self, Skin* skin, AttachmentType type, const char* name,
                                              const char* path) {
    if (!self) return nullptr;
    // Errors are cleared first, so any message left afterwards belongs to this call.
    SK_FREE(self->error1);
    SK_FREE(self->error2);
    self->error1 = nullptr;
    self->error2 = nullptr;
    if (!self->vtable || !self->vtable->createAttachment) return nullptr;
    return self->vtable->createAttachment(self, skin, type, name, path);
}

void AttachmentLoader_setError(AttachmentLoader* self, const char* error1, const char* error2) {
    // Both copies are made before the old texts are freed, so the loader's own error strings can
    // be passed back in.
    char* copy1 = SK_STRDUP(error1);
    char* copy2 = SK_STRDUP(error2);
    SK_FREE(self->error1);
    SK_FREE(self->error2);
    self->error1 = copy1;
    self->error2 = copy2;
}

void AttachmentLoader_setUnknownTypeError(AttachmentLoader* self, AttachmentType type) {
    char buffer[16];
    // Sixteen bytes hold any int in decimal, with its sign and the terminator.
    snprintf(buffer, sizeof buffer, "%d", static_cast<int>(type));
    AttachmentLoader_setError(self, "Unknown attachment type: ", buffer);
}

}  // namespace skeleton
