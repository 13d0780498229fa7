// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/ClippingNode.h"
#include "2d/DrawNode.h"
#include "2d/MotionStreak.h"
#include "2d/Node.h"
#include "2d/ParallaxNode.h"
#include "2d/ProgressTimer.h"
#include "2d/ProtectedNode.h"

namespace cc {

class RenderTexture : public Node {
public:
    static RenderTexture* create() {
        auto* object = new RenderTexture();
        object->autorelease();
        return object;
    }

protected:
    RenderTexture() = default;
    ~RenderTexture() override = default;
};

}  // namespace cc
