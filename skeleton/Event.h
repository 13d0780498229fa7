// One keyed event of an event timeline.
#pragma once

namespace skeleton {

struct EventData;

struct Event {
    EventData* data;  // not owned
    int intValue;
    float floatValue;
    char* stringValue;  // own copy or none
};

Event* Event_create(EventData* data);
void Event_dispose(Event* self);

}  // namespace skeleton
