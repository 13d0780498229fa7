// Engine objects that are not reference counted (the physics world, joints,
// contact solve records, a sprite's bounding box) can still be handed to a
// script. The engine reports here when one of them goes, so whoever handed it
// out can forget the pointer. One hook for the process; null turns it off.
#pragma once

namespace cc {

using PlainObjectGoneHook = void (*)(void* object);

// hearRecords false: the hook does not hear of callback records (below); its
// owner ends what it handed out of them itself when the callback returns.
void setPlainObjectGoneHook(PlainObjectGoneHook hook, bool hearRecords = true);
PlainObjectGoneHook getPlainObjectGoneHook();
// Called by the owner just before the object's memory goes (or stops being valid).
void notifyPlainObjectGone(void* object);
// The same for a record valid only during the callback that receives it (the
// physics solve records), reported as that callback's dispatch ends.
void notifyCallbackRecordGone(void* record);

}  // namespace cc
