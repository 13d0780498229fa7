/*
 * Holds one global callback and, when it is set, passes each non-null object given to
 * notifyPlainObjectGone to it.
 */
#include "base/PlainObjects.h"

namespace cc {

namespace {
PlainObjectGoneHook s_hook = nullptr;
}  // namespace

void setPlainObjectGoneHook(PlainObjectGoneHook hook) { s_hook = hook; }
PlainObjectGoneHook getPlainObjectGoneHook() { return s_hook; }

void notifyPlainObjectGone(void* object) {
    if (s_hook && object) s_hook(object);
}

}  // namespace cc
