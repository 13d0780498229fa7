// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"
#include "base/Ref.h"

namespace cc {

class Sprite : public Node {
public:
    static Sprite* create() {
        auto* object = new Sprite();
        object->autorelease();
        return object;
    }

protected:
    Sprite() = default;
    ~Sprite() override = default;
};

class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create() {
        auto* object = new SpriteBatchNode();
        object->autorelease();
        return object;
    }

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override = default;
};

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create() {
        auto* object = new SpriteFrame();
        object->autorelease();
        return object;
    }

protected:
    SpriteFrame() = default;
    ~SpriteFrame() override = default;
};

class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* create() {
        auto* object = new SpriteFrameCache();
        object->autorelease();
        return object;
    }

protected:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() override = default;
};

}  // namespace cc
