// The common head of every attachment kind. Kinds derive from it and carry a
// table of operations (dispose) chosen at creation.
#pragma once

namespace skeleton {

// A fixed underlying type: a number outside the list (from a file or a
// caller) is still a value the loaders can refuse, not undefined behaviour.
enum AttachmentType : int {
    ATTACHMENT_REGION = 0,
    ATTACHMENT_BOUNDING_BOX = 1,
    ATTACHMENT_MESH = 2,
    ATTACHMENT_SKINNED_MESH = 3,
};

struct Attachment;

struct AttachmentVtable {
    void (*dispose)(Attachment* self);
};

struct Attachment {
    char* name;
    AttachmentType type;
    const AttachmentVtable* vtable;
};

// Fills the head: a copy of the name, the type and the kind's table.
void Attachment_init(Attachment* self, const char* name, AttachmentType type, const AttachmentVtable* vtable);
// Releases what the head owns (kinds call it from their dispose).
void Attachment_deinit(Attachment* self);
// Disposes any kind through its table.
void Attachment_dispose(Attachment* self);

}  // namespace skeleton
