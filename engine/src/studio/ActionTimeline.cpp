// Timeline frames, timelines, the timeline action and its cache, and the
// reader of the "timeline" object of node and timeline files.
#include "studio/ActionTimeline.h"

#include "base/PlainObjects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "EditorJson.h"
#include "base/Log.h"

namespace studio {
namespace timeline {

namespace {
template <class T>
T* make() {
    auto* f = new T();
    f->autorelease();
    return f;
}
}  // namespace

// ---- frames

void Frame::apply(float percent) {
    if (_tween) onApply(percent);
}

void Frame::cloneProperty(Frame* frame) {
    frame->_frameIndex = _frameIndex;
    frame->_tween = _tween;
}

VisibleFrame* VisibleFrame::create() { return make<VisibleFrame>(); }
void VisibleFrame::onEnter(Frame*, int) {
    if (_node) _node->setVisible(_visible);
}
Frame* VisibleFrame::clone() {
    auto* f = VisibleFrame::create();
    f->setVisible(_visible);
    cloneProperty(f);
    return f;
}

TextureFrame* TextureFrame::create() { return make<TextureFrame>(); }
void TextureFrame::setNode(cc::Node* node) {
    Frame::setNode(node);
    _sprite = dynamic_cast<cc::Sprite*>(node);
}
void TextureFrame::onEnter(Frame*, int) {
    if (!_sprite || _textureName.empty()) return;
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

RotationFrame* RotationFrame::create() { return make<RotationFrame>(); }
void RotationFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setRotation(_rotation);
    if (auto* n = dynamic_cast<RotationFrame*>(next)) _betwennRotation = n->_rotation - _rotation;
}
void RotationFrame::onApply(float percent) {
    if (_node && _betwennRotation != 0.f) _node->setRotation(_rotation + percent * _betwennRotation);
}
Frame* RotationFrame::clone() {
    auto* f = RotationFrame::create();
    f->setRotation(_rotation);
    cloneProperty(f);
    return f;
}

SkewFrame* SkewFrame::create() { return make<SkewFrame>(); }
void SkewFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setSkewX(_skewX);
    _node->setSkewY(_skewY);
    if (auto* n = dynamic_cast<SkewFrame*>(next)) {
        _betweenSkewX = n->_skewX - _skewX;
        _betweenSkewY = n->_skewY - _skewY;
    }
}
void SkewFrame::onApply(float percent) {
    if (!_node || (_betweenSkewX == 0.f && _betweenSkewY == 0.f)) return;
    _node->setSkewX(_skewX + percent * _betweenSkewX);
    _node->setSkewY(_skewY + percent * _betweenSkewY);
}
Frame* SkewFrame::clone() {
    auto* f = SkewFrame::create();
    f->setSkewX(_skewX);
    f->setSkewY(_skewY);
    cloneProperty(f);
    return f;
}

RotationSkewFrame* RotationSkewFrame::create() { return make<RotationSkewFrame>(); }
void RotationSkewFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setRotationSkewX(_skewX);
    _node->setRotationSkewY(_skewY);
    if (auto* n = dynamic_cast<SkewFrame*>(next)) {
        _betweenSkewX = n->getSkewX() - _skewX;
        _betweenSkewY = n->getSkewY() - _skewY;
    }
}
void RotationSkewFrame::onApply(float percent) {
    if (!_node || (_betweenSkewX == 0.f && _betweenSkewY == 0.f)) return;
    _node->setRotationSkewX(_skewX + percent * _betweenSkewX);
    _node->setRotationSkewY(_skewY + percent * _betweenSkewY);
}
Frame* RotationSkewFrame::clone() {
    auto* f = RotationSkewFrame::create();
    f->setSkewX(_skewX);
    f->setSkewY(_skewY);
    cloneProperty(f);
    return f;
}

PositionFrame* PositionFrame::create() { return make<PositionFrame>(); }
void PositionFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setPosition(_position);
    if (auto* n = dynamic_cast<PositionFrame*>(next)) {
        _betweenX = n->_position.x - _position.x;
        _betweenY = n->_position.y - _position.y;
    }
}
void PositionFrame::onApply(float percent) {
    if (_node && (_betweenX != 0.f || _betweenY != 0.f))
        _node->setPosition(_position.x + _betweenX * percent, _position.y + _betweenY * percent);
}
Frame* PositionFrame::clone() {
    auto* f = PositionFrame::create();
    f->setPosition(_position);
    cloneProperty(f);
    return f;
}

ScaleFrame* ScaleFrame::create() { return make<ScaleFrame>(); }
void ScaleFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setScaleX(_scaleX);
    _node->setScaleY(_scaleY);
    if (auto* n = dynamic_cast<ScaleFrame*>(next)) {
        _betweenScaleX = n->_scaleX - _scaleX;
        _betweenScaleY = n->_scaleY - _scaleY;
    }
}
void ScaleFrame::onApply(float percent) {
    if (!_node || (_betweenScaleX == 0.f && _betweenScaleY == 0.f)) return;
    _node->setScaleX(_scaleX + _betweenScaleX * percent);
    _node->setScaleY(_scaleY + _betweenScaleY * percent);
}
Frame* ScaleFrame::clone() {
    auto* f = ScaleFrame::create();
    f->setScaleX(_scaleX);
    f->setScaleY(_scaleY);
    cloneProperty(f);
    return f;
}

AnchorPointFrame* AnchorPointFrame::create() { return make<AnchorPointFrame>(); }
void AnchorPointFrame::onEnter(Frame*, int) {
    if (_node) _node->setAnchorPoint(_anchorPoint);
}
Frame* AnchorPointFrame::clone() {
    auto* f = AnchorPointFrame::create();
    f->setAnchorPoint(_anchorPoint);
    cloneProperty(f);
    return f;
}

InnerActionFrame* InnerActionFrame::create() { return make<InnerActionFrame>(); }
void InnerActionFrame::onEnter(Frame*, int) {
    if (!_node) return;
    auto* inner = dynamic_cast<ActionTimeline*>(_node->getActionByTag(_node->getTag()));
    if (!inner) return;
    if (_innerActionType == SingleFrame) {
        inner->gotoFrameAndPause(_startFrameIndex);
        return;
    }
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

ColorFrame* ColorFrame::create() { return make<ColorFrame>(); }
void ColorFrame::onEnter(Frame* next, int) {
    if (!_node) return;
    _node->setOpacity(_alpha);
    _node->setColor(_color);
    if (auto* n = dynamic_cast<ColorFrame*>(next)) {
        _betweenAlpha = int(n->_alpha) - int(_alpha);
        _betweenRed = int(n->_color.r) - int(_color.r);
        _betweenGreen = int(n->_color.g) - int(_color.g);
        _betweenBlue = int(n->_color.b) - int(_color.b);
    }
}
void ColorFrame::onApply(float percent) {
    if (!_node) return;
    auto mix = [percent](int base, int between) { return GLubyte(std::lround(float(base) + float(between) * percent)); };
    _node->setOpacity(mix(_alpha, _betweenAlpha));
    _node->setColor(cc::Color3B(mix(_color.r, _betweenRed), mix(_color.g, _betweenGreen), mix(_color.b, _betweenBlue)));
}
Frame* ColorFrame::clone() {
    auto* f = ColorFrame::create();
    f->setAlpha(_alpha);
    f->setColor(_color);
    cloneProperty(f);
    return f;
}

EventFrame* EventFrame::create() { return make<EventFrame>(); }
EventFrame::EventFrame() { init(); }
void EventFrame::init() { _enterWhenPassed = true; }
void EventFrame::onEnter(Frame*, int) {
    if (_timeline && _timeline->getActionTimeline()) _timeline->getActionTimeline()->emitFrameEvent(this);
}
Frame* EventFrame::clone() {
    auto* f = EventFrame::create();
    f->setEvent(_event);
    cloneProperty(f);
    return f;
}

ZOrderFrame* ZOrderFrame::create() { return make<ZOrderFrame>(); }
void ZOrderFrame::onEnter(Frame*, int) {
    if (_node) _node->setLocalZOrder(_zorder);
}
Frame* ZOrderFrame::clone() {
    auto* f = ZOrderFrame::create();
    f->setZOrder(_zorder);
    cloneProperty(f);
    return f;
}

// ---- Timeline

Timeline* Timeline::create() { return make<Timeline>(); }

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
    if (_currentKeyFrame == frame) _currentKeyFrame = nullptr;
    if (frame->getTimeline() == this) frame->setTimeline(nullptr);
    frame->setNode(nullptr);
    _frames.eraseObject(frame);
}

void Timeline::setNode(cc::Node* node) {
    _node = node;
    for (Frame* f : _frames) f->setNode(node);
}

Timeline* Timeline::clone() {
    Timeline* t = Timeline::create();
    t->_actionTag = _actionTag;
    for (Frame* f : _frames) t->addFrame(f->clone());
    return t;
}

void Timeline::resetPassed(int beforeFrame) {
    _lastFrameIndex = beforeFrame;
    _currentKeyFrame = nullptr;
}

void Timeline::gotoFrame(int frameIndex) {
    resetPassed(frameIndex - 1);
    stepToFrame(frameIndex);
}

void Timeline::stepToFrame(int frameIndex) {
    if (_frames.empty()) return;
    retain();
    // A copy: an event callback may change the frames.
    cc::Vector<Frame*> frames = _frames;
    if (frameIndex < _lastFrameIndex) resetPassed(frameIndex - 1);
    int last = _lastFrameIndex;
    _lastFrameIndex = frameIndex;
    for (Frame* f : frames) {
        int index = int(f->getFrameIndex());
        if (f->isEnterWhenPassed() && index > last && index <= frameIndex && f->getTimeline() == this)
            f->onEnter(nullptr, frameIndex);
    }
    Frame* from = nullptr;
    Frame* to = nullptr;
    for (ssize_t i = 0; i < frames.size(); ++i) {
        if (int(frames.at(i)->getFrameIndex()) <= frameIndex) {
            from = frames.at(i);
            to = frames.at(i + 1);
        }
    }
    if (from && !from->isEnterWhenPassed()) {
        if (from != _currentKeyFrame) {
            _currentKeyFrame = from;
            from->onEnter(to, frameIndex);
        }
        if (to && to->getFrameIndex() > from->getFrameIndex())
            from->apply(float(frameIndex - int(from->getFrameIndex())) /
                        float(to->getFrameIndex() - from->getFrameIndex()));
    }
    release();
}

// ---- ActionTimelineData

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    auto* d = new ActionTimelineData();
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
    for (Timeline* t : _timelineList)
        if (t->getActionTimeline() == this) t->setActionTimeline(nullptr);
}

bool ActionTimeline::init() { return true; }

void ActionTimeline::setDuration(int duration) {
    if (duration < 0) {
        cc::log("timeline action: duration %d must not be negative", duration);
        return;
    }
    _duration = duration;
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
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
    _time = double(currentFrameIndex) * _frameInternal;
    _playing = true;
    retain();
    resetPassed(currentFrameIndex - 1);
    stepToFrame(currentFrameIndex);
    release();
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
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
    if (!timeline || _timelineList.contains(timeline)) return;
    _timelineList.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline || !_timelineList.contains(timeline)) return;
    if (timeline->getActionTimeline() == this) timeline->setActionTimeline(nullptr);
    _timelineList.eraseObject(timeline);
}

void ActionTimeline::emitFrameEvent(Frame* frame) {
    FrameEventCallFunc listener = _frameEventListener;
    if (!listener || !frame) return;
    retain();
    frame->retain();
    listener(frame);
    frame->release();
    release();
}

void ActionTimeline::emitLastFrame() {
    std::function<void()> listener = _lastFrameListener;
    if (listener) listener();
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* a = ActionTimeline::create();
    a->_duration = _duration;
    a->_timeSpeed = _timeSpeed;
    a->_endFrame = _duration;
    for (Timeline* t : _timelineList) a->addTimeline(t->clone());
    return a;
}

void ActionTimeline::startWithTarget(cc::Node* target) {
    Action::startWithTarget(target);
    if (!target) return;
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
    if (!_playing || _timelineList.empty() || _duration == 0) return;
    retain();
    _time += double(delta) * _timeSpeed;
    double endOffset = _time - double(_endFrame) * _frameInternal;
    if (endOffset < _frameInternal) {
        _currentFrame = std::min(_endFrame, int(_time / _frameInternal + 1e-6));
        stepToFrame(_currentFrame);
        if (endOffset >= 0.0) emitLastFrame();
    } else {
        _playing = _loop;
        if (!_playing) {
            _time = double(_endFrame) * _frameInternal;
            if (_currentFrame != _endFrame) {
                _currentFrame = _endFrame;
                stepToFrame(_currentFrame);
                emitLastFrame();
            }
        } else {
            gotoFrameAndPlay(_startFrame, _endFrame, _loop);
        }
    }
    release();
}

// ---- ActionTimelineCache

namespace {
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
    purge();
    cc::notifyPlainObjectGone(this);
}

void ActionTimelineCache::init() {}

void ActionTimelineCache::purge() {
    std::map<std::string, ActionTimeline*> old;
    old.swap(_animationActions);
    for (auto& kv : old) kv.second->release();
}

void ActionTimelineCache::removeAction(const std::string& fileName) {
    auto it = _animationActions.find(fileName);
    if (it == _animationActions.end()) return;
    ActionTimeline* action = it->second;
    _animationActions.erase(it);
    action->release();
}

ActionTimeline* ActionTimelineCache::createAction(const std::string& fileName) {
    return getInstance()->createActionFromJson(fileName);
}

ActionTimeline* ActionTimelineCache::createActionFromJson(const std::string& fileName) {
    ActionTimeline* action = loadAnimationActionWithFile(fileName);
    return action ? action->clone() : nullptr;
}

namespace {
ActionTimeline* readTimelineDocument(const std::string& name, editorfile::Document& doc) {
    editorfile::Reader reader(name);
    const editorfile::Value* section = nullptr;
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
    if (it != _animationActions.end()) return it->second;
    auto doc = editorfile::readFile(fileName, {"timeline", "node"});
    if (!doc) return nullptr;
    ActionTimeline* action = readTimelineDocument(fileName, *doc);
    if (!action) return nullptr;
    action->retain();
    _animationActions[fileName] = action;
    return action;
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithContent(const std::string& fileName,
                                                                    const std::string& content) {
    auto it = _animationActions.find(fileName);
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

Frame* readFrame(Reader& r, const std::string& property, const Value& obj, const std::string& path) {
    if (property == "position") {
        auto* f = PositionFrame::create();
        float x = 0, y = 0;
        if (!r.num(obj, path, "x", x) || !r.num(obj, path, "y", y)) return nullptr;
        f->setPosition(cc::Vec2(x, y));
        return f;
    }
    if (property == "scale") {
        auto* f = ScaleFrame::create();
        float x = 1, y = 1;
        if (!r.num(obj, path, "scaleX", x) || !r.num(obj, path, "scaleY", y)) return nullptr;
        f->setScaleX(x);
        f->setScaleY(y);
        return f;
    }
    if (property == "rotation") {
        auto* f = RotationFrame::create();
        float v = 0;
        if (!r.num(obj, path, "rotation", v)) return nullptr;
        f->setRotation(v);
        return f;
    }
    if (property == "skew" || property == "rotationSkew") {
        SkewFrame* f = property == "skew" ? SkewFrame::create() : RotationSkewFrame::create();
        float x = 0, y = 0;
        if (!r.num(obj, path, "skewX", x) || !r.num(obj, path, "skewY", y)) return nullptr;
        f->setSkewX(x);
        f->setSkewY(y);
        return f;
    }
    if (property == "anchorPoint") {
        auto* f = AnchorPointFrame::create();
        float x = 0.5f, y = 0.5f;
        if (!r.num(obj, path, "x", x) || !r.num(obj, path, "y", y)) return nullptr;
        f->setAnchorPoint(cc::Vec2(x, y));
        return f;
    }
    if (property == "color") {
        auto* f = ColorFrame::create();
        cc::Color3B color(255, 255, 255);
        int alpha = 255;
        if (!r.color3(obj, path, "color", color) || !r.integer(obj, path, "alpha", alpha)) return nullptr;
        if (alpha < 0 || alpha > 255) {
            r.fail(Reader::field(path, "alpha"), "must be from 0 to 255");
            return nullptr;
        }
        f->setColor(color);
        f->setAlpha(GLubyte(alpha));
        return f;
    }
    if (property == "visible") {
        auto* f = VisibleFrame::create();
        bool v = true;
        if (!r.boolean(obj, path, "visible", v)) return nullptr;
        f->setVisible(v);
        return f;
    }
    if (property == "zOrder") {
        auto* f = ZOrderFrame::create();
        int z = 0;
        if (!r.integer(obj, path, "zOrder", z)) return nullptr;
        f->setZOrder(z);
        return f;
    }
    if (property == "texture") {
        auto* f = TextureFrame::create();
        std::string name;
        if (!r.needStr(obj, path, "texture", name)) return nullptr;
        f->setTextureName(name);
        return f;
    }
    if (property == "event") {
        auto* f = EventFrame::create();
        std::string name;
        if (!r.str(obj, path, "event", name)) return nullptr;
        f->setEvent(name);
        return f;
    }
    if (property == "innerAction") {
        auto* f = InnerActionFrame::create();
        int type = 0, start = 0;
        if (!r.integer(obj, path, "innerActionType", type) || !r.integer(obj, path, "startFrame", start))
            return nullptr;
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
    }
    return nullptr;
}

bool knownProperty(const std::string& p) {
    static const char* const names[] = {"position", "scale",  "rotation", "skew",    "rotationSkew", "anchorPoint",
                                        "color",    "visible", "zOrder",  "texture", "event",        "innerAction"};
    for (const char* n : names)
        if (p == n) return true;
    return false;
}

}  // namespace

ActionTimeline* readTimeline(Reader& r, const Value& obj, const std::string& path) {
    int duration = 0;
    float speed = 1.f;
    if (!r.integer(obj, path, "duration", duration) || !r.num(obj, path, "speed", speed)) return nullptr;
    if (duration < 0) {
        r.fail(Reader::field(path, "duration"), "must not be negative");
        return nullptr;
    }
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(duration);
    action->setTimeSpeed(speed);
    const Value* list = nullptr;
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
        if (!r.integer(t, at, "actionTag", tag) || !r.needStr(t, at, "property", property)) return nullptr;
        if (!knownProperty(property)) {
            r.fail(Reader::field(at, "property"), "unknown frame kind '" + property + "'");
            return nullptr;
        }
        Timeline* timeline = Timeline::create();
        timeline->setActionTag(tag);
        const Value* frames = nullptr;
        if (!r.array(t, at, "frames", frames)) return nullptr;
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
            frame->setFrameIndex(unsigned(index));
            frame->setTween(tween);
            timeline->addFrame(frame);
        }
        action->addTimeline(timeline);
    }
    return action;
}

}  // namespace editorfile
}  // namespace studio
