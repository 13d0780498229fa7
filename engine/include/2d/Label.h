// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"

namespace cc {

class Label : public Node {
public:
    static Label* create() {
        auto* object = new Label();
        object->autorelease();
        return object;
    }

protected:
    Label() = default;
    ~Label() override = default;
};

}  // namespace cc
