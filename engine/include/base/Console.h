// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "base/Ref.h"

namespace cc {

// The remote debug console (not opened in this build).
class Console : public Ref {
public:
    static Console* create() {
        auto* object = new Console();
        object->autorelease();
        return object;
    }

protected:
    Console() = default;
    ~Console() override = default;
};

}  // namespace cc
