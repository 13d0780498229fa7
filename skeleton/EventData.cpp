/*
 * Creates and frees an event's setup data, which owns a copy of the given name and its string
 * value.
 */
#include "skeleton/EventData.h"

#include "skeleton/extension.h"

namespace skeleton {

EventData* EventData_create(const char* name) {
    EventData* self = SK_NEW(EventData);
    self->name = SK_STRDUP(name);
    return self;
}

void EventData_dispose(EventData* self) {
    if (!self) return;
    SK_FREE(self->name);
    SK_FREE(self->stringValue);
    SK_FREE(self);
}

}  // namespace skeleton
