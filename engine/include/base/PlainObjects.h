// Engine objects that are not reference counted (the physics world, joints,
// a sprite's bounding box) can still be handed to a script. The engine reports
// here when one of them goes, so whoever handed it out can forget the pointer.
// One hook for the process; null turns it off. A contact's solve record is not
// reported: it lives only during the callback it is handed to, and whoever
// hands it on ends it there.
#pragma once

namespace cc {

using PlainObjectGoneHook = void (*)(void* object);

void setPlainObjectGoneHook(PlainObjectGoneHook hook);
PlainObjectGoneHook getPlainObjectGoneHook();
// Called by the owner just before the object's memory goes (or stops being valid).
void notifyPlainObjectGone(void* object);

}  // namespace cc
