// Bone curves and the action that plays them on a 3D sprite's skeleton.
#include "3d/Animation3D.h"

#include <algorithm>
#include <cmath>

#include "3d/Sprite3D.h"
#include "base/Log.h"
#include "math/Mat4.h"

namespace cc {

float Animate3D::_transTime = 0.1f;

// Always logs and returns nullptr; a usable animation is built with createWithDuration and filled
// through addKey.
Animation3D* Animation3D::create(const std::string& filename, const std::string& animationName) {
    log("Animation3D::create: no animation in '%s' ('%s'): animation files are not read", filename.c_str(),
        animationName.c_str());
    return nullptr;
}

Animation3D* Animation3D::createWithDuration(float duration) {
    auto* a = new Animation3D();
    // A zero, negative, NaN or infinite duration is stored as 0.
    a->_duration = duration > 0.f && std::isfinite(duration) ? duration : 0.f;
    a->autorelease();
    return a;
}

void Animation3D::addKey(const std::string& boneName, const Key& key) {
    // operator[] adds an empty curve for an unseen bone, which is why a refused first key erases
    // it again.
    std::vector<Key>& keys = _curves[boneName];
    // Keys must be finite and never earlier than the last one; equal times are accepted. With keys
    // at 0 and 0.5, a key at 0.3 is refused.
    if (!std::isfinite(key.time) || (!keys.empty() && key.time < keys.back().time)) {
        log("Animation3D::addKey: refused, key out of order");
        if (keys.empty()) _curves.erase(boneName);
        return;
    }
    keys.push_back(key);
}

bool Animation3D::evaluate(const std::string& boneName, float time, Key* out) const {
    auto it = _curves.find(boneName);
    if (it == _curves.end() || it->second.empty() || !out) return false;
    const std::vector<Key>& keys = it->second;
    // Times outside the curve clamp to the first or last key, copied with that key's own time.
    if (time <= keys.front().time) {
        *out = keys.front();
        return true;
    }
    if (time >= keys.back().time) {
        *out = keys.back();
        return true;
    }
    // Here the time lies strictly between the first and last keys, so the first key later than it
    // is neither begin nor end, and next - 1 is valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    // Keys at 1 and 2 with time 1.25 give f = 0.25; translation and scale blend linearly, rotation
    // by slerp.
    float f = span > 0.f ? (time - a.time) / span : 1.f;
    out->time = time;
    out->translation = a.translation + (b.translation - a.translation) * f;
    out->scale = a.scale + (b.scale - a.scale) * f;
    Quaternion::slerp(a.rotation, b.rotation, f, &out->rotation);
    return true;
}

Animate3D* Animate3D::create(Animation3D* animation) {
    if (!animation) return nullptr;
    return create(animation, 0.f, animation->getDuration());
}

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration) {
    if (!animation) return nullptr;
    auto* a = new Animate3D();
    if (!a->init(animation, fromTime, duration)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Animate3D* Animate3D::createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    // The !(frameRate > 0) form also turns away NaN. Frames 30 to 90 at 30 fps give a window
    // starting at 1 s and lasting 2 s.
    if (!animation || !(frameRate > 0.f) || endFrame < startFrame) return nullptr;
    float from = float(startFrame) / frameRate;
    float duration = float(endFrame - startFrame) / frameRate;
    return create(animation, from, duration);
}

bool Animate3D::init(Animation3D* animation, float fromTime, float duration) {
    float total = animation->getDuration();
    if (!std::isfinite(fromTime) || !std::isfinite(duration)) return false;
    // Both are clamped into the animation: with a total of 3, a start of 2.5 and a duration of 2
    // become a 0.5 s window.
    fromTime = std::max(0.f, std::min(fromTime, total));
    duration = std::max(0.f, std::min(duration, total - fromTime));
    initWithDuration(duration);
    _animation = animation;
    // Released in the destructor.
    animation->retain();
    _start = fromTime;
    return true;
}

Animate3D::~Animate3D() {
    if (_animation) _animation->release();
}

void Animate3D::setSpeed(float speed) {
    if (std::isnan(speed)) return;
    _speed = speed;
}

void Animate3D::setWeight(float weight) {
    if (std::isnan(weight)) return;
    _weight = std::max(0.f, std::min(1.f, weight));
}

void Animate3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _last = 0.f;
}

void Animate3D::update(float t) {
    auto* sprite = dynamic_cast<Sprite3D*>(_target.get());
    Skeleton3D* skeleton = sprite ? sprite->getSkeleton() : nullptr;
    if (!skeleton || !_animation) return;
    // Negative speed runs the window backwards: start 1, duration 2 and t = 0.25 give time 1.5
    // forwards and 2.5 backwards.
    float local = _speed >= 0.f ? t : 1.f - t;
    float time = _start + local * _duration;
    _last = t;
    for (ssize_t i = 0; i < skeleton->getBoneCount(); ++i) {
        Bone3D* bone = skeleton->getBoneByIndex(unsigned(i));
        Animation3D::Key key;
        // Bones without a curve keep their current local matrix.
        if (!_animation->evaluate(bone->getName(), time, &key)) continue;
        Mat4 tr, rot, sc;
        Mat4::createTranslation(key.translation, &tr);
        Mat4::createRotation(key.rotation, &rot);
        Mat4::createScale(key.scale.x, key.scale.y, key.scale.z, &sc);
        bone->setLocalMatrix(tr * rot * sc);
    }
    // World bone matrices are rebuilt once, after every local matrix is set.
    skeleton->updateBoneMatrix();
}

Animate3D* Animate3D::clone() const {
    // Going through create clamps the window again; speed and weight are copied afterwards because
    // create doesn't take them.
    Animate3D* a = create(_animation, _start, _duration);
    if (a) {
        a->_speed = _speed;
        a->_weight = _weight;
    }
    return a;
}

Animate3D* Animate3D::reverse() const {
    Animate3D* a = clone();
    if (a) a->_speed = -_speed;
    return a;
}

}  // namespace cc
