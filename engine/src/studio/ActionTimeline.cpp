// Timeline frames, timelines, the timeline action and its cache, and the
// reader of the "timeline" object of node and timeline files.
#include "studio/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/PlainObjects.h"
#include "math/Whole.h"

#include "EditorJson.h"

namespace studio {
namespace timeline {

namespace {
// Creates a T with new and hands it at once to autorelease, so every create() below returns an
// object the autorelease pool owns; a caller that keeps it past the pool's drain must retain it.
template <class T>
T* make() {
    auto* f = new T();
    f->autorelease();
    return f;
}
}  // namespace

// ---- frames

void Frame::apply(float percent) {
    // Only the in-between part is skipped when tweening is off. onEnter has already put the
    // frame's own value on the node, so a frame with tween false holds that value until the next
    // key frame.
    if (_tween) onApply(percent);
}

// Copies only the index and the tween flag. The clone gets its timeline and node when a timeline
// adds it, as Timeline::clone does.
void Frame::cloneProperty(Frame* frame) {
    frame->_frameIndex = _frameIndex;
    frame->_tween = _tween;
}

TextureFrame* TextureFrame::create() { return make<TextureFrame>(); }
void TextureFrame::setNode(cc::Node* node) {
    Frame::setNode(node);
    // Null when the node is not a sprite; onEnter then does nothing, so a texture frame on any
    // other node is inert.
    _sprite = dynamic_cast<cc::Sprite*>(node);
}
void TextureFrame::onEnter(Frame*, int) {
    if (!_sprite || _textureName.empty()) return;
    // A sprite frame cached under the name wins. Only when the cache has none is the name used as
    // a texture file.
    if (cc::SpriteFrame* frame = cc::SpriteFrameCache::getInstance()->getSpriteFrameByName(_textureName))
        _sprite->setSpriteFrame(frame);
    else
        _sprite->setTexture(_textureName);
}
Frame* TextureFrame::clone() {
    auto* f = TextureFrame::create();
    f->setTextureName(_textureName);
    cloneProperty(f);
    return f;
}

InnerActionFrame* InnerActionFrame::create() { return make<InnerActionFrame>(); }
void InnerActionFrame::onEnter(Frame*, int) {
    if (!_node) return;
    // The inner timeline is the action that the node runs under the node's own tag. Any other
    // action, or none, leaves the frame doing nothing.
    auto* inner = dynamic_cast<ActionTimeline*>(_node->getActionByTag(_node->getTag()));
    if (!inner) return;
    // A single-frame inner action shows its start frame and stays there.
    if (_innerActionType == SingleFrame) {
        inner->gotoFrameAndPause(_startFrameIndex);
        return;
    }
    // A start past the inner action's duration is skipped here, before gotoFrameAndPlay would log
    // it. For example, with a duration of 30 and a start of 40, nothing happens; otherwise the
    // inner action plays from the start to its end and loops only for LoopAction.
    int end = inner->getDuration();
    if (_startFrameIndex > end) return;
    inner->gotoFrameAndPlay(_startFrameIndex, end, _innerActionType == LoopAction);
}
Frame* InnerActionFrame::clone() {
    auto* f = InnerActionFrame::create();
    f->setInnerActionType(_innerActionType);
    f->setStartFrameIndex(_startFrameIndex);
    cloneProperty(f);
    return f;
}

EventFrame* EventFrame::create() { return make<EventFrame>(); }
EventFrame::EventFrame() { init(); }
// Enter-when-passed frames are fired by Timeline::stepToFrame's first loop whenever the play head
// passes them. They are never the key frame that values are tweened from.
void EventFrame::init() { _enterWhenPassed = true; }
void EventFrame::onEnter(Frame*, int) {
    // The event reaches listeners only while the frame's timeline belongs to an action timeline.
    if (_timeline && _timeline->getActionTimeline()) _timeline->getActionTimeline()->emitFrameEvent(this);
}
Frame* EventFrame::clone() {
    auto* f = EventFrame::create();
    f->setEvent(_event);
    cloneProperty(f);
    return f;
}

// ---- key frames that give their node one property

template <class Self, class Base, class Property>
Self* KeyFrame<Self, Base, Property>::create() {
    return make<Self>();
}

template <class Self, class Base, class Property>
Frame* KeyFrame<Self, Base, Property>::clone() {
    // The clone copies the one property through Property's get and set, then the index and the
    // tween flag through cloneProperty.
    Self* f = Self::create();
    Property::set(*f, Property::get(static_cast<const Self&>(*this)));
    this->cloneProperty(f);
    return f;
}

template <class Self, class Base, class Property>
void KeyFrame<Self, Base, Property>::onEnter(Frame* next, int) {
    if (!this->_node) return;
    const Self& self = static_cast<const Self&>(*this);
    // The frame's own value is put on the node first. For tweening properties, the change toward
    // the next frame is stored only when that frame is of the kind Property::Next names.
    Property::put(this->_node, Property::get(self));
    if constexpr (Property::kTweens) {
        if (auto* n = dynamic_cast<typename Property::Next*>(next))
            _between = Property::between(Property::get(*n), Property::get(self));
    }
}

template <class Self, class Base, class Property>
void KeyFrame<Self, Base, Property>::onApply(float percent) {
    if constexpr (Property::kTweens) {
        // Nothing is done without a node, or when the stored change says the value does not move.
        if (!this->_node || Property::still(_between)) return;
        Property::move(this->_node, Property::get(static_cast<const Self&>(*this)), _between, percent);
    }
}

bool VisibleProperty::get(const VisibleFrame& f) { return f.isVisible(); }
void VisibleProperty::set(VisibleFrame& f, bool v) { f.setVisible(v); }
void VisibleProperty::put(cc::Node* n, bool v) { n->setVisible(v); }

float RotationProperty::get(const RotationFrame& f) { return f.getRotation(); }
void RotationProperty::set(RotationFrame& f, float v) { f.setRotation(v); }
void RotationProperty::put(cc::Node* n, float v) { n->setRotation(v); }
// For example, from 10 with a change of 30 at percent 0.5, this sets a rotation of 25.
void RotationProperty::move(cc::Node* n, float from, float b, float percent) { n->setRotation(from + percent * b); }

cc::Vec2 SkewProperty::get(const SkewFrame& f) { return cc::Vec2(f.getSkewX(), f.getSkewY()); }
void SkewProperty::set(SkewFrame& f, const cc::Vec2& v) {
    f.setSkewX(v.x);
    f.setSkewY(v.y);
}
void SkewProperty::put(cc::Node* n, const cc::Vec2& v) {
    n->setSkewX(v.x);
    n->setSkewY(v.y);
}
void SkewProperty::move(cc::Node* n, const cc::Vec2& from, const cc::Vec2& b, float percent) {
    n->setSkewX(from.x + percent * b.x);
    n->setSkewY(from.y + percent * b.y);
}

// Only the node side differs from skew frames: the same two numbers go to the rotation skew
// setters instead of the skew ones.
void RotationSkewProperty::put(cc::Node* n, const cc::Vec2& v) {
    n->setRotationSkewX(v.x);
    n->setRotationSkewY(v.y);
}
void RotationSkewProperty::move(cc::Node* n, const cc::Vec2& from, const cc::Vec2& b, float percent) {
    n->setRotationSkewX(from.x + percent * b.x);
    n->setRotationSkewY(from.y + percent * b.y);
}

cc::Vec2 PositionProperty::get(const PositionFrame& f) { return f.getPosition(); }
void PositionProperty::set(PositionFrame& f, const cc::Vec2& v) { f.setPosition(v); }
void PositionProperty::put(cc::Node* n, const cc::Vec2& v) { n->setPosition(v); }
// Through the two-number setter, as nodes that take a point differently expect.
void PositionProperty::move(cc::Node* n, const cc::Vec2& from, const cc::Vec2& b, float percent) {
    n->setPosition(from.x + b.x * percent, from.y + b.y * percent);
}

cc::Vec2 ScaleProperty::get(const ScaleFrame& f) { return cc::Vec2(f.getScaleX(), f.getScaleY()); }
void ScaleProperty::set(ScaleFrame& f, const cc::Vec2& v) {
    f.setScaleX(v.x);
    f.setScaleY(v.y);
}
void ScaleProperty::put(cc::Node* n, const cc::Vec2& v) {
    n->setScaleX(v.x);
    n->setScaleY(v.y);
}
void ScaleProperty::move(cc::Node* n, const cc::Vec2& from, const cc::Vec2& b, float percent) {
    n->setScaleX(from.x + b.x * percent);
    n->setScaleY(from.y + b.y * percent);
}

cc::Vec2 AnchorPointProperty::get(const AnchorPointFrame& f) { return f.getAnchorPoint(); }
void AnchorPointProperty::set(AnchorPointFrame& f, const cc::Vec2& v) { f.setAnchorPoint(v); }
void AnchorPointProperty::put(cc::Node* n, const cc::Vec2& v) { n->setAnchorPoint(v); }

ColorFrameValue ColorProperty::get(const ColorFrame& f) { return {f.getAlpha(), f.getColor()}; }
void ColorProperty::set(ColorFrame& f, const ColorFrameValue& v) {
    f.setAlpha(v.alpha);
    f.setColor(v.color);
}
void ColorProperty::put(cc::Node* n, const ColorFrameValue& v) {
    n->setOpacity(v.alpha);
    n->setColor(v.color);
}
// Each channel's difference is taken in int, so it can be negative. For example, an alpha going
// from 255 to 0 gives -255, which no GLubyte could hold.
ColorFrameBetween ColorProperty::between(const ColorFrameValue& to, const ColorFrameValue& from) {
    return {int(to.alpha) - int(from.alpha), int(to.color.r) - int(from.color.r), int(to.color.g) - int(from.color.g),
            int(to.color.b) - int(from.color.b)};
}
void ColorProperty::move(cc::Node* n, const ColorFrameValue& from, const ColorFrameBetween& b, float percent) {
    // Each channel is rounded back to a whole GLubyte. For example, an alpha of 200 with a change
    // of -100 at percent 0.25 gives 175.
    auto mix = [percent](int base, int between) {
        return cc::roundToWhole<GLubyte>(float(base) + float(between) * percent);
    };
    put(n, {mix(from.alpha, b.alpha),
            cc::Color3B(mix(from.color.r, b.red), mix(from.color.g, b.green), mix(from.color.b, b.blue))});
}

int ZOrderProperty::get(const ZOrderFrame& f) { return f.getZOrder(); }
void ZOrderProperty::set(ZOrderFrame& f, int v) { f.setZOrder(v); }
// A z-order frame sets the node's local z-order.
void ZOrderProperty::put(cc::Node* n, int v) { n->setLocalZOrder(v); }

// The template's members are defined in this file, so each frame kind is instantiated here.
// Rotation skew frames build on skew frames, through their Base argument.
template class KeyFrame<VisibleFrame, Frame, VisibleProperty>;
template class KeyFrame<RotationFrame, Frame, RotationProperty>;
template class KeyFrame<SkewFrame, Frame, SkewProperty>;
template class KeyFrame<RotationSkewFrame, SkewFrame, RotationSkewProperty>;
template class KeyFrame<PositionFrame, Frame, PositionProperty>;
template class KeyFrame<ScaleFrame, Frame, ScaleProperty>;
template class KeyFrame<AnchorPointFrame, Frame, AnchorPointProperty>;
template class KeyFrame<ColorFrame, Frame, ColorProperty>;
template class KeyFrame<ZOrderFrame, Frame, ZOrderProperty>;

// ---- Timeline

Timeline* Timeline::create() { return make<Timeline>(); }

// Frames still pointing at this timeline are detached, so none keeps a pointer to it after it is
// gone. Frames that another timeline took are left alone.
Timeline::~Timeline() {
    for (Frame* f : _frames)
        if (f->getTimeline() == this) f->setTimeline(nullptr);
}

void Timeline::addFrame(Frame* frame) {
    if (!frame) return;
    ssize_t at = 0;
    while (at < _frames.size() && _frames.at(at)->getFrameIndex() <= frame->getFrameIndex()) ++at;
    _frames.insert(at, frame);
    frame->setTimeline(this);
    frame->setNode(_node);
}

void Timeline::insertFrame(Frame* frame, int index) {
    if (!frame) return;
    // The position may be anything from 0 to the frame count inclusive. Order by index is not
    // checked here, unlike addFrame.
    if (index < 0 || index > _frames.size()) {
        cc::log("timeline: frame position %d is out of range (0 to %zd)", index, _frames.size());
        return;
    }
    _frames.insert(index, frame);
    frame->setTimeline(this);
    frame->setNode(_node);
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame || !_frames.contains(frame)) return;
    // Clearing the current key frame makes the next step call onEnter again rather than only
    // apply.
    if (_currentKeyFrame == frame) _currentKeyFrame = nullptr;
    if (frame->getTimeline() == this) frame->setTimeline(nullptr);
    frame->setNode(nullptr);
    _frames.eraseObject(frame);
}

void Timeline::setNode(cc::Node* node) {
    // Every frame gets the same node, so a timeline drives exactly one node.
    _node = node;
    for (Frame* f : _frames) f->setNode(node);
}

Timeline* Timeline::clone() {
    Timeline* t = Timeline::create();
    // The clone has the tag and copies of the frames, but no node and no action. The action's
    // startWithTarget binds the node later.
    t->_actionTag = _actionTag;
    for (Frame* f : _frames) t->addFrame(f->clone());
    return t;
}

void Timeline::resetPassed(int beforeFrame) {
    // _lastFrameIndex is the last frame already passed. Event frames after it fire again, and the
    // key frame is entered again.
    _lastFrameIndex = beforeFrame;
    _currentKeyFrame = nullptr;
}

// The frame before the lowest int is the lowest int itself.
void Timeline::gotoFrame(int frameIndex) {
    resetPassed(cc::saturatingSub(frameIndex, 1));
    // With the passed frame set to frameIndex minus 1, an event frame at frameIndex itself fires.
    stepToFrame(frameIndex);
}

void Timeline::stepToFrame(int frameIndex) {
    if (_frames.empty()) return;
    // Held so the timeline outlives a callback that removes or releases it during the step; it is
    // released at the end.
    retain();
    // A copy: an event callback may change the frames.
    cc::Vector<Frame*> frames = _frames;
    // Stepping backward resets the passed point, so events between the new frame and the old one
    // fire again on the way forward.
    if (frameIndex < _lastFrameIndex) resetPassed(cc::saturatingSub(frameIndex, 1));
    int last = _lastFrameIndex;
    _lastFrameIndex = frameIndex;
    for (Frame* f : frames) {
        int index = int(f->getFrameIndex());
        // An event frame fires when its index lies after the last passed frame and at or before
        // frameIndex, and only while it still belongs to this timeline. For example, with last 4
        // and frameIndex 7, frames 5, 6 and 7 fire and frame 4 does not.
        if (f->isEnterWhenPassed() && index > last && index <= frameIndex && f->getTimeline() == this)
            f->onEnter(nullptr, frameIndex);
    }
    Frame* from = nullptr;
    Frame* to = nullptr;
    // The frames are sorted, so from ends as the last frame at or before frameIndex and to as the
    // frame after it.
    for (ssize_t i = 0; i < frames.size(); ++i) {
        if (int(frames.at(i)->getFrameIndex()) <= frameIndex) {
            from = frames.at(i);
            to = frames.at(i + 1);
        }
    }
    // Event frames are never tweened from; if the latest frame is one, no key frame is entered or
    // applied.
    if (from && !from->isEnterWhenPassed()) {
        // onEnter runs once per key frame. Further steps within the same stretch only apply the
        // percent.
        if (from != _currentKeyFrame) {
            _currentKeyFrame = from;
            from->onEnter(to, frameIndex);
        }
        // The percent is the part of the stretch between the two frames already covered. For
        // example, from 10 to 30 at frame 15 gives 5 / 20 = 0.25.
        if (to && to->getFrameIndex() > from->getFrameIndex())
            // In 64 bits: the two ints may lie the whole int range apart.
            from->apply(float(static_cast<long long>(frameIndex) - int(from->getFrameIndex())) /
                        float(to->getFrameIndex() - from->getFrameIndex()));
    }
    release();
}

// ---- ActionTimelineData

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    auto* d = new ActionTimelineData();
    // The tag is what startWithTarget matches against each timeline's action tag.
    d->init(actionTag);
    d->autorelease();
    return d;
}

bool ActionTimelineData::init(int actionTag) {
    _actionTag = actionTag;
    return true;
}

// ---- ActionTimeline

ActionTimeline* ActionTimeline::create() {
    auto* a = new ActionTimeline();
    a->init();
    a->autorelease();
    return a;
}

ActionTimeline::ActionTimeline() = default;

ActionTimeline::~ActionTimeline() {
    // Timelines still pointing at this action are detached, so none keeps a pointer to it after it
    // is gone.
    for (Timeline* t : _timelineList)
        if (t->getActionTimeline() == this) t->setActionTimeline(nullptr);
}

bool ActionTimeline::init() { return true; }

void ActionTimeline::setDuration(int duration) {
    // A negative duration is logged and the old duration is kept.
    if (duration < 0) {
        cc::log("timeline action: duration %d must not be negative", duration);
        return;
    }
    _duration = duration;
}

// The overloads fill in the missing values: loop defaults to true, the end to the duration, and
// the current frame to the start.
void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    // Requires 0 <= start <= current <= end <= duration. Anything else is logged and leaves all
    // play state unchanged.
    if (startIndex < 0 || endIndex > _duration || startIndex > endIndex || currentFrameIndex < startIndex ||
        currentFrameIndex > endIndex) {
        cc::log("timeline action: frames %d to %d from %d do not fit the duration %d", startIndex, endIndex,
                currentFrameIndex, _duration);
        return;
    }
    _startFrame = startIndex;
    _endFrame = endIndex;
    _currentFrame = currentFrameIndex;
    _loop = loop;
    // The time is derived from the frame, _frameInternal being the time one frame lasts, so step()
    // continues from this frame.
    _time = double(currentFrameIndex) * _frameInternal;
    _playing = true;
    retain();
    // Passing the frame before the current one makes event frames at the current frame fire.
    // currentFrameIndex is at least 0 here, so the subtraction cannot overflow.
    resetPassed(currentFrameIndex - 1);
    stepToFrame(currentFrameIndex);
    release();
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    // Pausing accepts any frame from 0 to the duration, and it changes only the start and current
    // frames, not the end.
    if (startIndex < 0 || startIndex > _duration) {
        cc::log("timeline action: frame %d is outside the duration %d", startIndex, _duration);
        return;
    }
    _startFrame = _currentFrame = startIndex;
    _time = double(startIndex) * _frameInternal;
    _playing = false;
    retain();
    resetPassed(startIndex - 1);
    stepToFrame(startIndex);
    release();
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    // The frame must lie in the range set by the last play, from start to end.
    if (frameIndex < _startFrame || frameIndex > _endFrame) {
        cc::log("timeline action: frame %d is outside %d to %d", frameIndex, _startFrame, _endFrame);
        return;
    }
    _currentFrame = frameIndex;
    _time = double(frameIndex) * _frameInternal;
    retain();
    resetPassed(frameIndex - 1);
    stepToFrame(frameIndex);
    release();
}

void ActionTimeline::addTimeline(Timeline* timeline) {
    // A timeline is added at most once and is given this action as its owner.
    if (!timeline || _timelineList.contains(timeline)) return;
    _timelineList.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline || !_timelineList.contains(timeline)) return;
    // The owner is cleared only if it is still this action.
    if (timeline->getActionTimeline() == this) timeline->setActionTimeline(nullptr);
    _timelineList.eraseObject(timeline);
}

void ActionTimeline::emitFrameEvent(Frame* frame) {
    // The listener is copied, so a callback that replaces or clears it does not destroy the
    // function while it runs. The action and the frame are retained across the call.
    FrameEventCallFunc listener = _frameEventListener;
    if (!listener || !frame) return;
    retain();
    frame->retain();
    listener(frame);
    frame->release();
    release();
}

void ActionTimeline::emitLastFrame() {
    // Copied for the same reason as in emitFrameEvent.
    std::function<void()> listener = _lastFrameListener;
    if (listener) listener();
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* a = ActionTimeline::create();
    // The clone gets the duration, speed and an end at the duration, plus copies of the timelines.
    // It gets no start, loop, play state, nodes or listeners.
    a->_duration = _duration;
    a->_timeSpeed = _timeSpeed;
    a->_endFrame = _duration;
    for (Timeline* t : _timelineList) a->addTimeline(t->clone());
    return a;
}

void ActionTimeline::startWithTarget(cc::Node* target) {
    Action::startWithTarget(target);
    if (!target) return;
    // Walks the target and all its descendants depth first. Each node whose user object carries
    // action timeline data binds every timeline with a matching tag, so when several nodes share a
    // tag, the last one visited keeps the timeline.
    std::function<void(cc::Node*)> bind = [&](cc::Node* node) {
        if (auto* data = dynamic_cast<ActionTimelineData*>(node->getUserObject()))
            for (Timeline* t : _timelineList)
                if (t->getActionTag() == data->getActionTag()) t->setNode(node);
        for (cc::Node* child : node->getChildren()) bind(child);
    };
    bind(target);
}

void ActionTimeline::resetPassed(int beforeFrame) {
    for (Timeline* t : _timelineList) t->resetPassed(beforeFrame);
}

void ActionTimeline::stepToFrame(int frameIndex) {
    // A copy: a callback may remove timelines.
    cc::Vector<Timeline*> timelines = _timelineList;
    for (Timeline* t : timelines) t->stepToFrame(frameIndex);
}

void ActionTimeline::step(float delta) {
    // Does nothing while paused, with no timelines, or with a zero duration.
    if (!_playing || _timelineList.empty() || _duration == 0) return;
    retain();
    _time += double(delta) * _timeSpeed;
    // How far the time is past the end frame's time. Less than one frame's time past it still
    // counts as playing within the range.
    double endOffset = _time - double(_endFrame) * _frameInternal;
    if (endOffset < _frameInternal) {
        // A time speed of -inf, or a huge negative one, puts the time far
        // before the int range.
        _currentFrame = std::min(_endFrame, cc::toWhole<int>(_time / _frameInternal + 1e-6));
        stepToFrame(_currentFrame);
        // The last-frame listener fires on the step that reaches the end frame's time.
        if (endOffset >= 0.0) emitLastFrame();
    } else {
        // More than a frame past the end, a non-looping action stops at the end frame. It steps to
        // that frame and emits the last frame only if it was not already there.
        _playing = _loop;
        if (!_playing) {
            _time = double(_endFrame) * _frameInternal;
            if (_currentFrame != _endFrame) {
                _currentFrame = _endFrame;
                stepToFrame(_currentFrame);
                emitLastFrame();
            }
        } else {
            // A looping action restarts from its start frame. gotoFrameAndPlay resets the passed
            // frames, so event frames fire again each loop.
            gotoFrameAndPlay(_startFrame, _endFrame, _loop);
        }
    }
    release();
}

// ---- ActionTimelineCache

namespace {
// Made on the first getInstance and deleted by destroyInstance; a later getInstance makes a fresh
// one.
ActionTimelineCache* s_cache = nullptr;
}

ActionTimelineCache* ActionTimelineCache::getInstance() {
    if (!s_cache) {
        s_cache = new ActionTimelineCache();
        s_cache->init();
    }
    return s_cache;
}

void ActionTimelineCache::destroyInstance() {
    delete s_cache;
    s_cache = nullptr;
}

ActionTimelineCache::~ActionTimelineCache() {
    // Releases the cache's reference to every stored action before the cache goes.
    purge();
    cc::notifyPlainObjectGone(this);
}

void ActionTimelineCache::init() {}

void ActionTimelineCache::purge() {
    // The map is emptied before any release runs, so the cache holds no entry for an action while
    // it is being released.
    std::map<std::string, ActionTimeline*> old;
    old.swap(_animationActions);
    for (auto& kv : old) kv.second->release();
}

void ActionTimelineCache::removeAction(const std::string& fileName) {
    auto it = _animationActions.find(fileName);
    if (it == _animationActions.end()) return;
    ActionTimeline* action = it->second;
    _animationActions.erase(it);
    // The entry is erased before the release, so the map never holds a released action.
    action->release();
}

ActionTimeline* ActionTimelineCache::createAction(const std::string& fileName) {
    return getInstance()->createActionFromJson(fileName);
}

ActionTimeline* ActionTimelineCache::createActionFromJson(const std::string& fileName) {
    // Callers get a clone, so playing it does not change the cached action, which stays a
    // template. Null when the file cannot be read.
    ActionTimeline* action = loadAnimationActionWithFile(fileName);
    return action ? action->clone() : nullptr;
}

namespace {
ActionTimeline* readTimelineDocument(const std::string& name, editorfile::Document& doc) {
    editorfile::Reader reader(name);
    const editorfile::Value* section = nullptr;
    // A failing object() ends the read. A success with no section means the file has no "timeline"
    // object, which is reported as missing.
    if (!reader.object(doc, "", "timeline", section)) return nullptr;
    if (!section) {
        reader.fail("timeline", "is missing");
        return nullptr;
    }
    return editorfile::readTimeline(reader, *section, "timeline");
}
}  // namespace

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFile(const std::string& fileName) {
    auto it = _animationActions.find(fileName);
    // A cached file returns the stored action itself, not a clone. Failed reads are not stored, so
    // each call tries the file again.
    if (it != _animationActions.end()) return it->second;
    // Only files whose kind is "timeline" or "node" are accepted.
    auto doc = editorfile::readFile(fileName, {"timeline", "node"});
    if (!doc) return nullptr;
    ActionTimeline* action = readTimelineDocument(fileName, *doc);
    if (!action) return nullptr;
    // The cache's own retain keeps the autoreleased action alive until purge or removeAction
    // releases it.
    action->retain();
    _animationActions[fileName] = action;
    return action;
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithContent(const std::string& fileName,
                                                                    const std::string& content) {
    auto it = _animationActions.find(fileName);
    // The content is ignored when an action is already cached under this file name.
    if (it != _animationActions.end()) return it->second;
    auto doc = editorfile::parseText(fileName, content, {"timeline", "node"});
    if (!doc) return nullptr;
    ActionTimeline* action = readTimelineDocument(fileName, *doc);
    if (!action) return nullptr;
    action->retain();
    _animationActions[fileName] = action;
    return action;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersFile(const std::string& fileName) {
    // Binary files are refused, so each of these three calls returns null.
    editorfile::refuseBinary(fileName);
    return nullptr;
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFlatBuffersFile(const std::string& fileName) {
    editorfile::refuseBinary(fileName);
    return nullptr;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersForSimulator(const std::string& fileName) {
    editorfile::refuseBinary(fileName);
    return nullptr;
}

}  // namespace timeline

// ---- the "timeline" object of editor files

namespace editorfile {

using namespace timeline;

namespace {

// One row per timeline property: its name and the reader of one frame object
// (null when a field is missing or out of range; the reader says which).
using FrameRead = Frame* (*)(Reader& r, const Value& obj, const std::string& path);

// Both skewX and skewY must be read. On failure the autoreleased frame is simply dropped to its
// pool.
Frame* readSkew(Reader& r, const Value& obj, const std::string& path, SkewFrame* f) {
    float x = 0, y = 0;
    if (!r.num(obj, path, "skewX", x) || !r.num(obj, path, "skewY", y)) return nullptr;
    f->setSkewX(x);
    f->setSkewY(y);
    return f;
}

// Each reader makes its autoreleased frame before reading the fields, so a failed read leaves that
// frame to the autorelease pool.
const std::pair<const char*, FrameRead> kFrameReaders[] = {
    {"position",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = PositionFrame::create();
         float x = 0, y = 0;
         if (!r.num(obj, path, "x", x) || !r.num(obj, path, "y", y)) return nullptr;
         f->setPosition(cc::Vec2(x, y));
         return f;
     }},
    {"scale",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = ScaleFrame::create();
         float x = 1, y = 1;
         if (!r.num(obj, path, "scaleX", x) || !r.num(obj, path, "scaleY", y)) return nullptr;
         f->setScaleX(x);
         f->setScaleY(y);
         return f;
     }},
    {"rotation",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = RotationFrame::create();
         float v = 0;
         if (!r.num(obj, path, "rotation", v)) return nullptr;
         f->setRotation(v);
         return f;
     }},
    {"skew",
     [](Reader& r, const Value& obj, const std::string& path) { return readSkew(r, obj, path, SkewFrame::create()); }},
    {"rotationSkew", [](Reader& r, const Value& obj,
                        const std::string& path) { return readSkew(r, obj, path, RotationSkewFrame::create()); }},
    {"anchorPoint",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = AnchorPointFrame::create();
         float x = 0.5f, y = 0.5f;
         if (!r.num(obj, path, "x", x) || !r.num(obj, path, "y", y)) return nullptr;
         f->setAnchorPoint(cc::Vec2(x, y));
         return f;
     }},
    {"color",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = ColorFrame::create();
         cc::Color3B color(255, 255, 255);
         int alpha = 255;
         if (!r.color3(obj, path, "color", color) || !r.integer(obj, path, "alpha", alpha)) return nullptr;
         // The range is checked in int before the value is narrowed to a GLubyte, so 300 is
         // refused rather than wrapped.
         if (alpha < 0 || alpha > 255) {
             r.fail(Reader::field(path, "alpha"), "must be from 0 to 255");
             return nullptr;
         }
         f->setColor(color);
         f->setAlpha(GLubyte(alpha));
         return f;
     }},
    {"visible",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = VisibleFrame::create();
         bool v = true;
         if (!r.boolean(obj, path, "visible", v)) return nullptr;
         f->setVisible(v);
         return f;
     }},
    {"zOrder",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = ZOrderFrame::create();
         int z = 0;
         if (!r.integer(obj, path, "zOrder", z)) return nullptr;
         f->setZOrder(z);
         return f;
     }},
    {"texture",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = TextureFrame::create();
         std::string name;
         if (!r.needStr(obj, path, "texture", name)) return nullptr;
         f->setTextureName(name);
         return f;
     }},
    {"event",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = EventFrame::create();
         std::string name;
         if (!r.str(obj, path, "event", name)) return nullptr;
         f->setEvent(name);
         return f;
     }},
    {"innerAction",
     [](Reader& r, const Value& obj, const std::string& path) -> Frame* {
         auto* f = InnerActionFrame::create();
         int type = 0, start = 0;
         if (!r.integer(obj, path, "innerActionType", type) || !r.integer(obj, path, "startFrame", start))
             return nullptr;
         // The type must be one of the three InnerActionType values, and is checked before the int
         // is cast to that enum.
         if (type < LoopAction || type > SingleFrame) {
             r.fail(Reader::field(path, "innerActionType"), "must be 0 (loop), 1 (once) or 2 (single frame)");
             return nullptr;
         }
         if (start < 0) {
             r.fail(Reader::field(path, "startFrame"), "must not be negative");
             return nullptr;
         }
         f->setInnerActionType(InnerActionType(type));
         f->setStartFrameIndex(start);
         return f;
     }},
};

// The reader of a property's frames; null for a property no row names.
FrameRead frameReader(const std::string& property) {
    // A linear search through the rows; the first row with the property's name wins.
    for (const auto& row : kFrameReaders)
        if (property == row.first) return row.second;
    return nullptr;
}

Frame* readFrame(Reader& r, const std::string& property, const Value& obj, const std::string& path) {
    FrameRead read = frameReader(property);
    return read ? read(r, obj, path) : nullptr;
}

// Lets readTimeline refuse an unknown property before it reads any of that timeline's frames.
bool knownProperty(const std::string& p) { return frameReader(p) != nullptr; }

}  // namespace

ActionTimeline* readTimeline(Reader& r, const Value& obj, const std::string& path) {
    int duration = 0;
    float speed = 1.f;
    // Both duration and speed are read through the reader, which reports its own failures; any
    // failure returns null.
    if (!r.integer(obj, path, "duration", duration) || !r.num(obj, path, "speed", speed)) return nullptr;
    // A negative duration is refused here, before an action is made, so setDuration never logs for
    // a file.
    if (duration < 0) {
        r.fail(Reader::field(path, "duration"), "must not be negative");
        return nullptr;
    }
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(duration);
    action->setTimeSpeed(speed);
    const Value* list = nullptr;
    // A failing array read aborts the whole read. A file without "timelines" still gives an
    // action, one with no timelines.
    if (!r.array(obj, path, "timelines", list)) return nullptr;
    if (!list) return action;
    std::string listPath = Reader::field(path, "timelines");
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const Value& t = (*list)[i];
        std::string at = Reader::item(listPath, i);
        if (!t.IsObject()) {
            r.fail(at, "must be an object");
            return nullptr;
        }
        int tag = 0;
        std::string property;
        // Each timeline needs an integer action tag and a property string.
        if (!r.integer(t, at, "actionTag", tag) || !r.needStr(t, at, "property", property)) return nullptr;
        if (!knownProperty(property)) {
            r.fail(Reader::field(at, "property"), "unknown frame kind '" + property + "'");
            return nullptr;
        }
        Timeline* timeline = Timeline::create();
        timeline->setActionTag(tag);
        const Value* frames = nullptr;
        if (!r.array(t, at, "frames", frames)) return nullptr;
        // Starting at -1 lets the first frame be 0 while the frames must strictly increase. For
        // example, frames 0, 5, 5 fail at the third.
        int previous = -1;
        for (rapidjson::SizeType k = 0; frames && k < frames->Size(); ++k) {
            const Value& f = (*frames)[k];
            std::string fat = Reader::item(Reader::field(at, "frames"), k);
            if (!f.IsObject()) {
                r.fail(fat, "must be an object");
                return nullptr;
            }
            int index = 0;
            bool tween = true;
            if (!r.integer(f, fat, "frame", index) || !r.boolean(f, fat, "tween", tween)) return nullptr;
            // A frame outside 0 to the duration could never be reached by playing, so it is
            // refused.
            if (index < 0 || index > duration) {
                r.fail(Reader::field(fat, "frame"), "must be from 0 to the duration " + std::to_string(duration));
                return nullptr;
            }
            if (index <= previous) {
                r.fail(Reader::field(fat, "frame"), "must come after the frame before it");
                return nullptr;
            }
            previous = index;
            Frame* frame = readFrame(r, property, f, fat);
            if (!frame) return nullptr;
            // The frames are already in order, so addFrame appends each one.
            frame->setFrameIndex(unsigned(index));
            frame->setTween(tween);
            timeline->addFrame(frame);
        }
        // A timeline is added only once all its frames have been read. Any failure returns null,
        // and the unfinished action is left to the autorelease pool.
        action->addTimeline(timeline);
    }
    return action;
}

}  // namespace editorfile
}  // namespace studio
