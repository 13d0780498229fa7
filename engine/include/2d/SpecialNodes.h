// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"

namespace cc {

class ProtectedNode : public Node {
public:
    static ProtectedNode* create() {
        auto* object = new ProtectedNode();
        object->autorelease();
        return object;
    }

protected:
    ProtectedNode() = default;
    ~ProtectedNode() override = default;
};

class ClippingNode : public Node {
public:
    static ClippingNode* create() {
        auto* object = new ClippingNode();
        object->autorelease();
        return object;
    }

protected:
    ClippingNode() = default;
    ~ClippingNode() override = default;
};

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create() {
        auto* object = new ClippingRectangleNode();
        object->autorelease();
        return object;
    }

protected:
    ClippingRectangleNode() = default;
    ~ClippingRectangleNode() override = default;
};

class DrawNode : public Node {
public:
    static DrawNode* create() {
        auto* object = new DrawNode();
        object->autorelease();
        return object;
    }

protected:
    DrawNode() = default;
    ~DrawNode() override = default;
};

class MotionStreak : public Node {
public:
    static MotionStreak* create() {
        auto* object = new MotionStreak();
        object->autorelease();
        return object;
    }

protected:
    MotionStreak() = default;
    ~MotionStreak() override = default;
};

class ProgressTimer : public Node {
public:
    static ProgressTimer* create() {
        auto* object = new ProgressTimer();
        object->autorelease();
        return object;
    }

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override = default;
};

class ParallaxNode : public Node {
public:
    static ParallaxNode* create() {
        auto* object = new ParallaxNode();
        object->autorelease();
        return object;
    }

protected:
    ParallaxNode() = default;
    ~ParallaxNode() override = default;
};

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
