// Skeletal animation: an animation is a set of bone curves (translation,
// rotation, scale keyed by time); Animate3D plays a stretch of one on a 3D
// sprite's skeleton. The engine reads no animation file format, so
// Animation3D::create from a file gives null; animations are built in code.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace cc {

class Animation3D : public Ref {
public:
    struct Key {
        float time = 0.f;  // seconds
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale{1.f, 1.f, 1.f};
    };
    // Null: no animation file format is read.
    static Animation3D* create(const std::string& filename, const std::string& animationName = "");
    // An empty animation of the given duration (negative counts as 0).
    static Animation3D* createWithDuration(float duration);
    float getDuration() const { return _duration; }
    // Keys must come in time order; a key out of order is refused.
    void addKey(const std::string& boneName, const Key& key);
    const std::map<std::string, std::vector<Key>>& getCurves() const { return _curves; }
    // The pose of the bone at a time (clamped to the keys); false without a curve.
    bool evaluate(const std::string& boneName, float time, Key* out) const;

protected:
    Animation3D() = default;
    float _duration = 0.f;
    std::map<std::string, std::vector<Key>> _curves;
};

class Animate3D : public ActionInterval {
public:
    // The whole animation; null for a null animation.
    static Animate3D* create(Animation3D* animation);
    // From fromTime for duration seconds, both clamped to the animation.
    static Animate3D* create(Animation3D* animation, float fromTime, float duration);
    // Frames startFrame to endFrame at frameRate frames per second.
    static Animate3D* createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate = 30.f);
    // Blending time between two animations (seconds).
    static float getTransitionTime() { return _transTime; }

    // Playback rate; negative plays backwards. NaN is refused.
    void setSpeed(float speed);
    float getSpeed() const { return _speed; }
    // 0 to 1; values outside are clamped.
    void setWeight(float weight);
    float getWeight() const { return _weight; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animate3D* clone() const override;
    Animate3D* reverse() const override;

protected:
    Animate3D() = default;
    ~Animate3D() override;
    bool init(Animation3D* animation, float fromTime, float duration);

    static float _transTime;
    Animation3D* _animation = nullptr;  // retained
    float _start = 0.f;
    float _last = 0.f;
    float _speed = 1.f;
    float _weight = 1.f;
};

}  // namespace cc
