#include "base/PlainObjects.h"

namespace cc {

namespace {
PlainObjectGoneHook s_hook = nullptr;
bool s_hearRecords = true;
}  // namespace

void setPlainObjectGoneHook(PlainObjectGoneHook hook, bool hearRecords) {
    s_hook = hook;
    s_hearRecords = hearRecords;
}
PlainObjectGoneHook getPlainObjectGoneHook() { return s_hook; }

void notifyPlainObjectGone(void* object) {
    if (s_hook && object) s_hook(object);
}

void notifyCallbackRecordGone(void* record) {
    if (s_hearRecords) notifyPlainObjectGone(record);
}

}  // namespace cc
