// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "base/Ref.h"

namespace cc {

class Image : public Ref {
public:
    static Image* create() {
        auto* object = new Image();
        object->autorelease();
        return object;
    }

protected:
    Image() = default;
    ~Image() override = default;
};

}  // namespace cc
