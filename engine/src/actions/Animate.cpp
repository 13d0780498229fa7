/*
 * Plays a sprite's frame sequence over one interval action. initWithAnimation sets the duration to
 * one loop's duration times the loop count. setAnimation retains the animation and stores each
 * frame's start as a fraction of one loop. update scales the normalized time by the loop count,
 * restarts the frame cursor when a new loop is reached, and applies every due frame from the
 * cursor onward to the target sprite. startWithTarget saves the sprite's current frame when the
 * animation asks for restoring, and stop puts that frame back and releases it; targets that are
 * not sprites get no frames.
 */
#include <cmath>

#include "2d/Animation.h"
#include "2d/Sprite.h"
#include "actions/ActionCreate.h"
#include "actions/ActionIntervals.h"
#include "math/Whole.h"

namespace cc {

// Releases the references taken in setAnimation and startWithTarget.
Animate::~Animate() {
    if (_animation) _animation->release();
    if (_originalFrame) _originalFrame->release();
}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    return action_created(a, a->initWithAnimation(animation), "Animate");
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    // Example: a loop duration of 0.5 s with 3 loops gives an action lasting 1.5 s.
    ActionInterval::initWithDuration(animation->getDuration() * float(animation->getLoops()));
    // The cursor is reset before setAnimation so the clamp in computeSplitTimes starts from 0.
    _nextFrame = 0;
    _executedLoops = 0;
    setAnimation(animation);
    return true;
}

void Animate::setAnimation(Animation* animation) {
    // The new animation is retained before the old one is released, and the split times are
    // rebuilt only for a different animation.
    if (!animation || animation == _animation) return;
    animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
    computeSplitTimes();
}

void Animate::computeSplitTimes() {
    // Each frame starts at the delay units before it over the loop's total;
    // without delay units every frame starts at once.
    _splitTimes.clear();
    float total = _animation->getTotalDelayUnits();
    float accumulated = 0.f;
    for (AnimationFrame* frame : _animation->getFrames()) {
        // Example: delay units 1, 2, 1 give a total of 4 and split times 0, 0.25, 0.75.
        _splitTimes.push_back(total > 0.f ? accumulated / total : 0.f);
        accumulated += frame->getDelayUnits();
    }
    // Keeps the cursor within the new frame count when the animation is swapped mid-run.
    if (_nextFrame > int(_splitTimes.size())) _nextFrame = int(_splitTimes.size());
}

Animate* Animate::clone() const { return _animation ? create(_animation->clone()) : nullptr; }

Animate* Animate::reverse() const {
    if (!_animation) return nullptr;
    Vector<AnimationFrame*> frames;
    const Vector<AnimationFrame*>& own = _animation->getFrames();
    // Frames are cloned in reverse order; because split times are rebuilt from each frame's own
    // delay units, every delay stays with its frame.
    for (auto it = own.rbegin(); it != own.rend(); ++it) frames.pushBack((*it)->clone());
    Animation* backwards = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!backwards) return nullptr;
    backwards->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart drops any frame saved by an earlier start.
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation && _animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        if (_originalFrame) _originalFrame->retain();
    }
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target.get());
    if (sprite && _animation && _animation->getRestoreOriginalFrame() && _originalFrame)
        sprite->setSpriteFrame(_originalFrame);
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target.get());
    if (!sprite || !_animation) return;
    // At t of 1 or more the loop scaling and wrap are skipped, so the loop below applies every
    // frame still due in the last loop.
    if (t < 1.f) {
        t *= float(_animation->getLoops());
        // update is public: a script may pass any number, NaN or negative.
        auto loop = toWhole<unsigned int>(t);
        // Example: 3 loops and t of 0.5 give 1.5; loop 1 is past the 0 loops done, so the cursor
        // restarts and t wraps to 0.5. The counter rises by one per call.
        if (loop > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.f);
    }
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    // Guards against the frame list and the split times differing in length.
    int count = int(std::min(size_t(frames.size()), _splitTimes.size()));
    for (int i = _nextFrame; i < count; ++i) {
        // Frames are taken in order and the scan stops at the first frame not yet due; a frame
        // without a sprite frame still advances the cursor.
        if (_splitTimes[size_t(i)] > t) break;
        if (SpriteFrame* frame = frames.at(i)->getSpriteFrame()) sprite->setSpriteFrame(frame);
        _nextFrame = i + 1;
    }
}

}  // namespace cc
