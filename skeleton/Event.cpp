/*
 * Creates and frees a posed event, which frees its own string value but never its setup data.
 */
#include "skeleton/Event.h"

#include "skeleton/extension.h"

namespace skeleton {

Event* Event_create(EventData* data) {
    Event* self = SK_NEW(Event);
    self->data = data;
    return self;
}

void Event_dispose(Event* self) {
    if (!self) return;
    SK_FREE(self->stringValue);
    SK_FREE(self);
}

}  // namespace skeleton
