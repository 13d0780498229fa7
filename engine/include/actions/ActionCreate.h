// The common end of every action creator: autoreleased on success, freed and
// null (with a log line) when its initialisation refused the arguments.
#pragma once
#include "base/Log.h"
#include "base/Ref.h"

namespace cc {

template <class T>
T* action_created(T* action, bool ok, const char* what) {
    if (ok) {
        action->autorelease();
        return action;
    }
    log("%s::create: refused, invalid arguments", what);
    static_cast<Ref*>(action)->release();
    return nullptr;
}

}  // namespace cc
