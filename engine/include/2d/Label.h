// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Sprite.h"

namespace cc {

// A label is a batch of glyph sprites, as in the engine it stands in for.
class Label : public SpriteBatchNode {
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
