// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "base/Ref.h"

namespace cc {

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create() {
        auto* object = new AnimationFrame();
        object->autorelease();
        return object;
    }

protected:
    AnimationFrame() = default;
    ~AnimationFrame() override = default;
};

class Animation : public Ref {
public:
    static Animation* create() {
        auto* object = new Animation();
        object->autorelease();
        return object;
    }

protected:
    Animation() = default;
    ~Animation() override = default;
};

class AnimationCache : public Ref {
public:
    static AnimationCache* create() {
        auto* object = new AnimationCache();
        object->autorelease();
        return object;
    }

protected:
    AnimationCache() = default;
    ~AnimationCache() override = default;
};

}  // namespace cc
