// Setup data of a named event with its default values.
#pragma once

namespace skeleton {

struct EventData {
    char* name;
    int intValue;
    float floatValue;
    char* stringValue;  // or none
};

EventData* EventData_create(const char* name);
void EventData_dispose(EventData* self);

}  // namespace skeleton
