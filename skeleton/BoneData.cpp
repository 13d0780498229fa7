/*
 * Creates and frees bone setup records. A new record owns a copy of its name, has scales of 1, and
 * inherits both scale and rotation.
 */
#include "skeleton/BoneData.h"

#include "skeleton/extension.h"

namespace skeleton {

BoneData* BoneData_create(const char* name, BoneData* parent) {
    BoneData* self = SK_NEW(BoneData);
    self->name = SK_STRDUP(name);
    self->parent = parent;
    self->scaleX = 1;
    self->scaleY = 1;
    self->inheritScale = 1;
    self->inheritRotation = 1;
    return self;
}

void BoneData_dispose(BoneData* self) {
    if (!self) return;
    SK_FREE(self->name);
    SK_FREE(self);
}

}  // namespace skeleton
