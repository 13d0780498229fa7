/*
 * Creates IK constraint setup data with bend direction 1 and full mix; dispose frees the name and
 * the bones array but not the bone data it points at.
 */
#include "skeleton/IkConstraintData.h"

#include "skeleton/extension.h"

namespace skeleton {

IkConstraintData* IkConstraintData_create(const char* name) {
    IkConstraintData* self = SK_NEW(IkConstraintData);
    self->name = SK_STRDUP(name);
    self->bendDirection = 1;
    self->mix = 1;
    return self;
}

void IkConstraintData_dispose(IkConstraintData* self) {
    if (!self) return;
    SK_FREE(self->name);
    SK_FREE(self->bones);
    SK_FREE(self);
}

}  // namespace skeleton
