// Creation helper of the ui widgets: initialise a new object and hand it to
// the autorelease pool, or free it and give null when its init fails.
#pragma once

namespace cc {
namespace ui {
namespace detail {

template <class T>
T* made(T* object) {
    if (object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace detail
}  // namespace ui
}  // namespace cc
