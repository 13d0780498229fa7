// Playing armature movements: the animation player advances one frame per
// 1/60 s (times its speed), each bone's tween poses its bone between key
// frames, and the movement and frame events are reported in the order they
// happened, after the bones are posed.
#include <algorithm>
#include <climits>
#include <cmath>

#include "base/Log.h"
#include "math/Whole.h"
#include "studio/Armature.h"

namespace studio {

// ---- ProcessBase

void ProcessBase::stop() {
    // Setting _isComplete with _isPlaying cleared means ArmatureAnimation::update returns early
    // for a stopped process. It stays stopped until a goto or play call sets the flags again.
    _isComplete = true;
    _isPlaying = false;
}

void ProcessBase::gotoAndPlay(int frameIndex) {
    // Negative indices clamp to frame 0, so gotoAndPlay(-3) starts at frame 0. _isPause is cleared
    // here, which is why gotoAndPause has to set it after this call.
    _currentFrame = float(std::max(0, frameIndex));
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
}

void ProcessBase::gotoAndPause(int frameIndex) {
    // Goes through the play path so the frame clamping and flags match, then sets pause last
    // because gotoAndPlay clears it.
    gotoAndPlay(frameIndex);
    _isPause = true;
}

// ---- Tween

Tween* Tween::create(Bone* bone) {
    // The tween is handed to autorelease, so whatever keeps it must retain it.
    auto* t = new Tween();
    t->init(bone);
    t->autorelease();
    return t;
}

Tween::~Tween() {
    // Balances the retain taken in setMovementBoneData.
    if (_movementBoneData) _movementBoneData->release();
}

bool Tween::init(Bone* bone) {
    _bone = bone;
    // The animation is looked up once here. startMovement later sets it again through
    // setAnimation, so every tween of the armature points at the animation that plays it.
    _animation = bone && bone->getArmature() ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void Tween::setMovementBoneData(MovementBoneData* data) {
    // Returning early on the same pointer keeps a release from dropping the last reference.
    // Resetting _currentKeyFrame makes the next pose reapply the display, zOrder and child
    // movement.
    if (data == _movementBoneData) return;
    if (data) data->retain();
    if (_movementBoneData) _movementBoneData->release();
    _movementBoneData = data;
    _currentKeyFrame = nullptr;
}

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    setMovementBoneData(movementBoneData);
    _durationTo = durationTo;
    _durationTween = durationTween;
    _loop = loop;
    _tweenEasing = tweenEasing;
    _currentKeyFrame = nullptr;
    _rawDuration = movementBoneData ? movementBoneData->duration : 0;
    _currentFrame = 0.f;
    // A bone that the movement does not move is not playing and counts as complete at once.
    _isPlaying = movementBoneData != nullptr;
    _isComplete = !_isPlaying;
    _isPause = false;
    if (_bone && !movementBoneData) {
        // A bone the movement does not move goes back to its setup pose.
        FrameData rest;
        _bone->getTweenData()->copy(&rest);
        _bone->setBlendDirty(true);
    }
    // Posing frame 0 here makes the bone show the movement's first key frame before the first
    // update runs.
    if (movementBoneData) pose(0.f);
}

void Tween::gotoAndPlay(int frameIndex) {
    // Poses the clamped frame, so a negative index shows frame 0.
    ProcessBase::gotoAndPlay(frameIndex);
    pose(_currentFrame);
}

void Tween::gotoAndPause(int frameIndex) {
    ProcessBase::gotoAndPause(frameIndex);
    pose(_currentFrame);
}

// The source key frame is the last one whose frameID is at or below frame, and the target is the
// one after it. Example: with key frames at 0, 10 and 20 and frame 14, i is 1, from is 10, to is
// 20, and p = (14-10)/(20-10) = 0.4.
void Tween::pose(float frame) {
    if (!_bone || !_movementBoneData || _bone->getIgnoreMovementBoneData()) return;
    const cc::Vector<FrameData*>& frames = _movementBoneData->frameList;
    if (frames.empty()) return;
    _currentFrame = frame;
    // Because i starts at 0, a frame before the first key frame uses the first key frame.
    ssize_t i = 0;
    for (ssize_t k = 0; k < frames.size(); ++k)
        if (float(frames.at(k)->frameID) <= frame) i = k;
    FrameData* from = frames.at(i);
    FrameData* to = frames.at(i + 1);
    FrameData* data = _bone->getTweenData();
    // The display, zOrder and child movement change only when the source key frame changes, not on
    // every tick, so a child armature's movement is not restarted each frame.
    if (from != _currentKeyFrame) {
        _currentKeyFrame = from;
        // Bones without displays have nothing to change.
        if (!_bone->getDisplayManager()->getDecorativeDisplayList().empty() &&
            from->displayIndex != _bone->getDisplayManager()->getCurrentDisplayIndex())
            _bone->changeDisplayWithIndex(from->displayIndex, false);
        data->zOrder = from->zOrder;
        Armature* child = _bone->getChildArmature();
        if (child && !from->strMovement.empty() && child->getAnimation())
            child->getAnimation()->play(from->strMovement);
    }
    float p = 0.f;
    // p stays 0 when from is not a tween frame or both frames share an ID, so the pose holds
    // from's values. The clamp to 0..1 keeps the pose from overshooting to.
    if (to && from->isTween && to->frameID > from->frameID)
        p = std::min(1.f, std::max(0.f, (frame - float(from->frameID)) / float(to->frameID - from->frameID)));
    auto lerp = [p](float a, float b) { return a + (b - a) * p; };
    // Colour channels are ints, so the blended value is rounded; a channel going from 0 to 255 at
    // p 0.5 gives 127.5, which roundToWhole turns into a whole number.
    auto lerpi = [p](int a, int b) { return cc::roundToWhole<int>(float(a) + (float(b) - float(a)) * p); };
    const FrameData* t = to ? to : from;
    data->x = lerp(from->x, t->x);
    data->y = lerp(from->y, t->y);
    data->skewX = lerp(from->skewX, t->skewX);
    data->skewY = lerp(from->skewY, t->skewY);
    data->scaleX = lerp(from->scaleX, t->scaleX);
    data->scaleY = lerp(from->scaleY, t->scaleY);
    int a = lerpi(from->a, t->a), r = lerpi(from->r, t->r), g = lerpi(from->g, t->g), b = lerpi(from->b, t->b);
    // The blend is marked dirty only when a colour channel really changes. Frames that only move
    // the bone skip the colour refresh.
    if (a != data->a || r != data->r || g != data->g || b != data->b) _bone->setBlendDirty(true);
    data->a = a;
    data->r = r;
    data->g = g;
    data->b = b;
    // The transform is always marked dirty, because position, skew or scale may have changed.
    _bone->setTransformDirty(true);
}

void Tween::beginBlend() {
    // Snapshots the current pose before play() overwrites the tween data; poseBlend interpolates
    // away from this copy.
    if (_bone) _blendFrom.copy(_bone->getTweenData());
}

// percent 0 gives the snapshot and 1 gives the new movement's first frame. For example, a snapshot
// x of 10, a target x of 30 and percent 0.25 give 15.
void Tween::poseBlend(float percent) {
    if (!_bone || _bone->getIgnoreMovementBoneData()) return;
    FrameData* data = _bone->getTweenData();
    if (_movementBoneData && !_movementBoneData->frameList.empty()) {
        // The blend target is always frame 0, so the blend ends exactly where playback starts.
        pose(0.f);
    } else {
        // A bone without frames blends toward the setup pose.
        FrameData rest;
        data->copy(&rest);
    }
    auto lerp = [percent](float a, float b) { return a + (b - a) * percent; };
    auto lerpi = [percent](int a, int b) { return cc::roundToWhole<int>(float(a) + (float(b) - float(a)) * percent); };
    data->x = lerp(_blendFrom.x, data->x);
    data->y = lerp(_blendFrom.y, data->y);
    data->skewX = lerp(_blendFrom.skewX, data->skewX);
    data->skewY = lerp(_blendFrom.skewY, data->skewY);
    data->scaleX = lerp(_blendFrom.scaleX, data->scaleX);
    data->scaleY = lerp(_blendFrom.scaleY, data->scaleY);
    data->a = lerpi(_blendFrom.a, data->a);
    data->r = lerpi(_blendFrom.r, data->r);
    data->g = lerpi(_blendFrom.g, data->g);
    data->b = lerpi(_blendFrom.b, data->b);
    _bone->setBlendDirty(true);
    _bone->setTransformDirty(true);
}

// Fires key frames in the half-open range (from, to], because a key frame at from was fired by the
// previous call. For example, from -1 and to 0 fires a key frame at 0.
void Tween::fireBetween(int from, int to, int current) {
    if (!_bone || !_movementBoneData || !_animation || _bone->getIgnoreMovementBoneData()) return;
    for (FrameData* frame : _movementBoneData->frameList)
        if (frame->frameID > from && frame->frameID <= to && !frame->strEvent.empty())
            _animation->frameEvent(_bone, frame->strEvent, frame->frameID, current);
}

// ---- ArmatureAnimation

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* a = new ArmatureAnimation();
    a->init(armature);
    a->autorelease();
    return a;
}

ArmatureAnimation::~ArmatureAnimation() {
    // Events still queued hold a bone retain taken in frameEvent, so they are released here.
    for (Event& e : _events)
        if (e.bone) e.bone->release();
    if (_animationData) _animationData->release();
    if (_movementData) _movementData->release();
}

bool ArmatureAnimation::init(Armature* armature) {
    _armature = armature;
    return true;
}

void ArmatureAnimation::setAnimationData(AnimationData* data) {
    if (data == _animationData) return;
    if (data) data->retain();
    if (_animationData) _animationData->release();
    _animationData = data;
}

// Reports 0 when no animation data is set.
ssize_t ArmatureAnimation::getMovementCount() const { return _animationData ? _animationData->getMovementCount() : 0; }

std::string ArmatureAnimation::getCurrentMovementID() const {
    // Returns the empty string once the movement is complete, even though _movementData is still
    // held.
    if (_isComplete || !_movementData) return "";
    return _movementData->name;
}

// An unknown name is logged and the current movement keeps playing. Clearing _onMovementList means
// a single play cancels a queued list.
void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    MovementData* movement = _animationData ? _animationData->getMovement(animationName) : nullptr;
    if (!movement) {
        cc::log("armature animation: no movement named '%s'", animationName.c_str());
        return;
    }
    _onMovementList = false;
    startMovement(movement, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    // A valid index is resolved to its name and played through play, which also ends list mode.
    if (!_animationData || animationIndex < 0 || size_t(animationIndex) >= _animationData->movementNames.size()) {
        cc::log("armature animation: movement index %d is out of range (%zd movements)", animationIndex,
                getMovementCount());
        return;
    }
    play(_animationData->movementNames[size_t(animationIndex)], durationTo, loop);
}

// Invalid names are skipped with a log, so {"walk","typo","run"} plays walk and then run. If every
// name is invalid, the current playback is left untouched.
void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    std::vector<std::string> names;
    for (const std::string& name : movementNames) {
        if (_animationData && _animationData->getMovement(name))
            names.push_back(name);
        else
            cc::log("armature animation: no movement named '%s'", name.c_str());
    }
    if (names.empty()) return;
    _movementList = names;
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _movementIndex = 0;
    _onMovementList = true;
    // Each list entry plays with loop 0, so it completes and nextInList can advance. The list's
    // own loop flag is kept apart from the entry's.
    startMovement(_animationData->getMovement(names[0]), durationTo, 0);
}

void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    for (int index : movementIndexes) {
        if (_animationData && index >= 0 && size_t(index) < _animationData->movementNames.size())
            names.push_back(_animationData->movementNames[size_t(index)]);
        else
            cc::log("armature animation: movement index %d is out of range", index);
    }
    if (names.empty()) return;
    playWithNames(names, durationTo, loop);
}

void ArmatureAnimation::startMovement(MovementData* movement, int durationTo, int loop) {
    // The new movement is retained before the old one is released, so replaying the same movement
    // does not free it.
    movement->retain();
    if (_movementData) _movementData->release();
    _movementData = movement;
    // A negative durationTo or loop means the movement's own value is used. Otherwise loop 0
    // becomes false and any positive value becomes true; play(name, -1, -1) takes both from the
    // movement data.
    _durationTo = durationTo < 0 ? movement->durationTo : durationTo;
    _loop = loop < 0 ? movement->loop : loop > 0;
    _rawDuration = movement->duration;
    _currentFrame = 0.f;
    _lastFrameIndex = -1;
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
    // START is queued on the next update rather than here, so it reaches listeners through
    // dispatchEvents together with the other events.
    _startPending = true;
    // Transition length in frames; 0 means no blend, and playback starts at once.
    _transitionFrames = std::max(0, _durationTo);
    _transitionElapsed = 0.f;
    if (!_armature) return;
    // The order per bone matters. beginBlend copies the pose before tween->play poses frame 0, and
    // poseBlend(0) then restores that pose, so nothing jumps before the first update.
    for (auto& kv : _armature->getBoneDic()) {
        Tween* tween = kv.second->getTween();
        tween->setAnimation(this);
        if (_transitionFrames > 0) tween->beginBlend();
        // Bones missing from the movement get null bone data, and Tween::play returns them to the
        // setup pose.
        tween->play(movement->getMovementBoneData(kv.first), _durationTo, movement->durationTween, _loop ? 1 : 0, 0);
        // A transition starts from the pose the bone had.
        if (_transitionFrames > 0) tween->poseBlend(0.f);
    }
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    // A frame equal to _rawDuration is accepted. A request out of range leaves the current state
    // as it is.
    if (!_movementData || frameIndex < 0 || frameIndex > _rawDuration) {
        cc::log("armature animation: frame %d is outside the movement (0 to %d)", frameIndex, _rawDuration);
        return;
    }
    ProcessBase::gotoAndPlay(frameIndex);
    // Cancels any blend. Setting the last index to frameIndex-1 makes the next update's fire range
    // include the key frame at frameIndex, and clearing _startPending means no START is queued.
    _transitionFrames = 0;
    _lastFrameIndex = frameIndex - 1;
    _startPending = false;
    poseAll();
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    if (!_movementData || frameIndex < 0 || frameIndex > _rawDuration) {
        cc::log("armature animation: frame %d is outside the movement (0 to %d)", frameIndex, _rawDuration);
        return;
    }
    // gotoAndPlay repeats the range checks; the pause is set after it.
    gotoAndPlay(frameIndex);
    _isPause = true;
}

void ArmatureAnimation::pause() { ProcessBase::pause(); }
void ArmatureAnimation::resume() { ProcessBase::resume(); }

void ArmatureAnimation::stop() {
    ProcessBase::stop();
    // Leaving list mode means completing a stopped movement never advances to the next entry.
    _onMovementList = false;
}

void ArmatureAnimation::poseAll() {
    if (!_armature) return;
    // Every tween is posed at the shared _currentFrame; tweens without data return early.
    for (auto& kv : _armature->getBoneDic()) kv.second->getTween()->pose(_currentFrame);
}

void ArmatureAnimation::frameEvent(Bone* bone, const std::string& name, int originFrameIndex, int currentFrameIndex) {
    // The bone is retained so it stays valid until dispatchEvents releases it.
    if (bone) bone->retain();
    // dispatchEvents tells frame events apart by their non-null bone, not by the type stored here.
    _events.push_back(Event{bone, START, name, originFrameIndex, currentFrameIndex});
}

void ArmatureAnimation::queueMovementEvent(MovementEventType type) {
    // A null bone marks a movement event. The name is captured now, so a later change of movement
    // does not rename it.
    _events.push_back(Event{nullptr, type, _movementData ? _movementData->name : "", 0, 0});
}

void ArmatureAnimation::update(float dt) {
    if (!_armature || !_movementData || !_isPlaying || _isPause) return;
    // Held for the whole update, so listeners called from dispatchEvents cannot free it before
    // release().
    retain();
    if (_startPending) {
        _startPending = false;
        queueMovementEvent(START);
    }
    // Frames to advance. If _animationInternal is 1/60, a dt of 1/30 at speed 1 and movement scale
    // 1 advances 2 frames.
    float advance = dt * _speedScale * _movementData->scale / _animationInternal;
    // A NaN or infinite speed (or step) names no frame to move to: the
    // animation stays on its frame until the speed is a number again.
    if (!std::isfinite(advance)) advance = 0.f;
    if (_transitionFrames > 0) {
        // Blend from the old pose into the movement's first frame, then play it.
        if (std::isfinite(_transitionElapsed + advance)) _transitionElapsed += advance;
        // Still blending: with 3 transition frames and 1.5 elapsed, the bones are posed at 0.5.
        // Key frame events are not fired during the blend.
        if (_transitionElapsed < float(_transitionFrames)) {
            for (auto& kv : _armature->getBoneDic())
                kv.second->getTween()->poseBlend(_transitionElapsed / float(_transitionFrames));
            dispatchEvents();
            release();
            return;
        }
        // Time left over carries into the movement; 3.4 elapsed with 3 transition frames leaves
        // 0.4.
        advance = _transitionElapsed - float(_transitionFrames);
        _transitionFrames = 0;
        for (auto& kv : _armature->getBoneDic()) kv.second->getTween()->poseBlend(1.f);
        _currentFrame = 0.f;
        _lastFrameIndex = -1;
    }
    // Steps of a huge speed could add up past the float range (as above).
    if (std::isfinite(_currentFrame + advance)) _currentFrame += advance;
    int duration = _rawDuration;
    bool completed = false;
    auto fire = [this](int from, int to, int current) {
        for (auto& kv : _armature->getBoneDic()) kv.second->getTween()->fireBetween(from, to, current);
    };
    // A movement of zero length stays on frame 0. Key frames at 0 fire only on the first pass,
    // because the range (0,0] is empty afterwards. The movement completes unless it loops.
    if (duration <= 0) {
        _currentFrame = 0.f;
        fire(_lastFrameIndex, 0, 0);
        _lastFrameIndex = 0;
        completed = !_loop;
    } else if (_currentFrame >= float(duration) && _loop) {
        _currentFrame = std::fmod(_currentFrame, float(duration));
        int current = cc::toWhole<int>(_currentFrame);
        fire(_lastFrameIndex, duration - 1, current);
        queueMovementEvent(LOOP_COMPLETE);
        fire(-1, current, current);
        _lastFrameIndex = current;
    } else {
        // A movement that does not loop clamps at duration and completes, and its fire range
        // includes the frame at duration.
        if (_currentFrame >= float(duration)) {
            _currentFrame = float(duration);
            completed = true;
        }
        // A huge negative speed takes the frame far below the int range.
        int current = cc::toWhole<int>(_currentFrame);
        fire(_lastFrameIndex, current, current);
        _lastFrameIndex = current;
    }
    // Bones are posed before COMPLETE is queued and dispatched, so listeners see the final pose.
    poseAll();
    if (completed) {
        _isPlaying = false;
        _isComplete = true;
        queueMovementEvent(COMPLETE);
    }
    dispatchEvents();
    // Moves to the next list entry only if the list is still active and no listener started
    // another movement.
    if (completed && _onMovementList && !_isPlaying) nextInList();
    release();
}

void ArmatureAnimation::nextInList() {
    ++_movementIndex;
    // Past the end, the list wraps to 0 when looping. Otherwise list mode ends and the animation
    // stays complete.
    if (_movementIndex >= _movementList.size()) {
        if (!_movementListLoop) {
            _onMovementList = false;
            return;
        }
        _movementIndex = 0;
    }
    // If an entry's movement can no longer be found, list mode ends.
    MovementData* movement = _animationData ? _animationData->getMovement(_movementList[_movementIndex]) : nullptr;
    if (!movement) {
        _onMovementList = false;
        return;
    }
    startMovement(movement, _movementListDurationTo, 0);
}

void ArmatureAnimation::dispatchEvents() {
    std::vector<Event> events;
    // The queue is swapped out first, so events that listeners cause go into a fresh _events
    // without disturbing this loop. Those events go out on a later dispatch.
    events.swap(_events);
    Armature* armature = _armature;
    // The armature is retained so it stays valid through all the callbacks.
    if (armature) armature->retain();
    for (Event& e : events) {
        if (e.bone) {
            // Copies: a callback may replace itself while it runs.
            FrameCallback callback = _frameEventListener;
            if (callback) callback(e.bone, e.name, e.originFrameIndex, e.currentFrameIndex);
        } else {
            MovementCallback callback = _movementEventListener;
            // Movement events without an armature are dropped.
            if (callback && armature) callback(armature, e.type, e.name);
        }
    }
    // Bones are released only after every callback has run, so each bone stays valid throughout.
    for (Event& e : events)
        if (e.bone) e.bone->release();
    if (armature) armature->release();
}

}  // namespace studio
