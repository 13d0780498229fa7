// The interface through which the skeleton reader obtains attachments.
#pragma once
#include "skeleton/Attachment.h"

namespace skeleton {

struct Skin;
struct AttachmentLoader;

struct AttachmentLoaderVtable {
    // Releases what the implementation owns (not the loader record itself).
    void (*dispose)(AttachmentLoader* self);
    Attachment* (*createAttachment)(AttachmentLoader* self, Skin* skin, AttachmentType type, const char* name,
                                    const char* path);
};

struct AttachmentLoader {
    char* error1;  // the last error's message
    char* error2;  // the name it concerns
    const AttachmentLoaderVtable* vtable;
};

void AttachmentLoader_init(AttachmentLoader* self, const AttachmentLoaderVtable* vtable);
void AttachmentLoader_dispose(AttachmentLoader* self);
// Clears both error texts, then asks the implementation.
Attachment* AttachmentLoader_createAttachment(AttachmentLoader* self, Skin* skin, AttachmentType type, const char* name,
                                              const char* path);
void AttachmentLoader_setError(AttachmentLoader* self, const char* error1, const char* error2);
void AttachmentLoader_setUnknownTypeError(AttachmentLoader* self, AttachmentType type);

}  // namespace skeleton
