// Editor timelines: key frames of one node property, timelines that step a
// node through its frames, and the timeline action that plays the timelines of
// a loaded node tree at 60 frames per second (times its speed), loops, and
// reports event frames and the last frame.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "actions/Action.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Vec2.h"

namespace cc {
class Node;
class Sprite;
}  // namespace cc

namespace studio {
namespace timeline {

class Timeline;
class ActionTimeline;

class Frame : public cc::Ref {
public:
    virtual void setFrameIndex(unsigned int frameIndex) { _frameIndex = frameIndex; }
    virtual unsigned int getFrameIndex() const { return _frameIndex; }
    virtual void setTimeline(Timeline* timeline) { _timeline = timeline; }
    virtual Timeline* getTimeline() const { return _timeline; }
    virtual void setNode(cc::Node* node) { _node = node; }
    virtual cc::Node* getNode() const { return _node; }
    virtual void setTween(bool tween) { _tween = tween; }
    virtual bool isTween() const { return _tween; }
    // Frames that act whenever playing passes them (event frames), not only
    // when they become the current key frame.
    virtual bool isEnterWhenPassed() const { return _enterWhenPassed; }
    // The frame becomes current; next is the key frame after it (or null).
    virtual void onEnter(Frame* nextFrame, int currentFrameIndex) {}
    // percent runs from 0 (this frame) to 1 (the next); only tweened frames move.
    virtual void apply(float percent);
    virtual Frame* clone() = 0;

protected:
    Frame() = default;
    virtual void onApply(float percent) {}
    void cloneProperty(Frame* frame);

    unsigned int _frameIndex = 0;
    bool _tween = true;
    bool _enterWhenPassed = false;
    Timeline* _timeline = nullptr;  // not held: the timeline holds its frames
    cc::Node* _node = nullptr;      // not held: the action's target tree holds it
};

// ---- key frames that give their node one property

class VisibleFrame;
class RotationFrame;
class SkewFrame;
class RotationSkewFrame;
class PositionFrame;
class ScaleFrame;
class AnchorPointFrame;
class ColorFrame;
class ZOrderFrame;

// A key frame kind that gives its node one property, as its Property says:
//   Value, get(frame), set(frame, value): what a frame holds (set serves clones);
//   put(node, value): the node takes the value as the frame is entered;
//   kTweens: whether the frame moves toward the next key frame. If so,
//   Next is the class of the next frame it tweens toward, Between the
//   difference it keeps (between(to, from)), still(between) whether there is
//   nothing to move, and move(node, from, between, percent) gives the node
//   the value at percent of the way.
// The frame's creator, clone, entry and tween are this one template.
template <class Self, class Base, class Property>
class KeyFrame : public Base {
public:
    static Self* create();
    Frame* clone() override;
    // The node takes the frame's value; the difference to the next key frame
    // is kept when that frame is of Property::Next (else the last one stays).
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;

protected:
    void onApply(float percent) override;
    typename Property::Between _between{};
};

// The difference of two colour frames, channel by channel.
struct ColorFrameBetween {
    int alpha = 0, red = 0, green = 0, blue = 0;
};
struct ColorFrameValue {
    GLubyte alpha;
    cc::Color3B color;
};
struct NoTween {};

struct VisibleProperty {
    using Value = bool;
    using Between = NoTween;
    static constexpr bool kTweens = false;
    static Value get(const VisibleFrame& frame);
    static void set(VisibleFrame& frame, Value value);
    static void put(cc::Node* node, Value value);
};

struct RotationProperty {
    using Value = float;
    using Between = float;
    using Next = RotationFrame;
    static constexpr bool kTweens = true;
    static Value get(const RotationFrame& frame);
    static void set(RotationFrame& frame, Value value);
    static void put(cc::Node* node, Value value);
    static Between between(Value to, Value from) { return to - from; }
    static bool still(Between b) { return b == 0.f; }
    static void move(cc::Node* node, Value from, Between b, float percent);
};

// Skews and rotation skews: x and y as one value.
struct SkewProperty {
    using Value = cc::Vec2;
    using Between = cc::Vec2;
    using Next = SkewFrame;
    static constexpr bool kTweens = true;
    static Value get(const SkewFrame& frame);
    static void set(SkewFrame& frame, const Value& value);
    static void put(cc::Node* node, const Value& value);
    static Between between(const Value& to, const Value& from) { return cc::Vec2(to.x - from.x, to.y - from.y); }
    static bool still(const Between& b) { return b.x == 0.f && b.y == 0.f; }
    static void move(cc::Node* node, const Value& from, const Between& b, float percent);
};

// The same values as skews, given to the node as rotation skews.
struct RotationSkewProperty : SkewProperty {
    static void put(cc::Node* node, const Value& value);
    static void move(cc::Node* node, const Value& from, const Between& b, float percent);
};

struct PositionProperty {
    using Value = cc::Vec2;
    using Between = cc::Vec2;
    using Next = PositionFrame;
    static constexpr bool kTweens = true;
    static Value get(const PositionFrame& frame);
    static void set(PositionFrame& frame, const Value& value);
    static void put(cc::Node* node, const Value& value);
    static Between between(const Value& to, const Value& from) { return cc::Vec2(to.x - from.x, to.y - from.y); }
    static bool still(const Between& b) { return b.x == 0.f && b.y == 0.f; }
    static void move(cc::Node* node, const Value& from, const Between& b, float percent);
};

// Scale x and y as one value.
struct ScaleProperty {
    using Value = cc::Vec2;
    using Between = cc::Vec2;
    using Next = ScaleFrame;
    static constexpr bool kTweens = true;
    static Value get(const ScaleFrame& frame);
    static void set(ScaleFrame& frame, const Value& value);
    static void put(cc::Node* node, const Value& value);
    static Between between(const Value& to, const Value& from) { return cc::Vec2(to.x - from.x, to.y - from.y); }
    static bool still(const Between& b) { return b.x == 0.f && b.y == 0.f; }
    static void move(cc::Node* node, const Value& from, const Between& b, float percent);
};

struct AnchorPointProperty {
    using Value = cc::Vec2;
    using Between = NoTween;
    static constexpr bool kTweens = false;
    static Value get(const AnchorPointFrame& frame);
    static void set(AnchorPointFrame& frame, const Value& value);
    static void put(cc::Node* node, const Value& value);
};

// Opacity and colour; every tween step sets both, rounded to whole channels.
struct ColorProperty {
    using Value = ColorFrameValue;
    using Between = ColorFrameBetween;
    using Next = ColorFrame;
    static constexpr bool kTweens = true;
    static Value get(const ColorFrame& frame);
    static void set(ColorFrame& frame, const Value& value);
    static void put(cc::Node* node, const Value& value);
    static Between between(const Value& to, const Value& from);
    static bool still(const Between&) { return false; }
    static void move(cc::Node* node, const Value& from, const Between& b, float percent);
};

struct ZOrderProperty {
    using Value = int;
    using Between = NoTween;
    static constexpr bool kTweens = false;
    static Value get(const ZOrderFrame& frame);
    static void set(ZOrderFrame& frame, Value value);
    static void put(cc::Node* node, Value value);
};

class VisibleFrame : public KeyFrame<VisibleFrame, Frame, VisibleProperty> {
public:
    VisibleFrame() = default;
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

protected:
    bool _visible = true;
};

// Shows a sprite frame (or image) on a sprite node.
class TextureFrame : public Frame {
public:
    static TextureFrame* create();
    TextureFrame() = default;
    void setNode(cc::Node* node) override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setTextureName(std::string textureName) { _textureName = textureName; }
    std::string getTextureName() const { return _textureName; }

protected:
    cc::Sprite* _sprite = nullptr;  // the node, when it is a sprite
    std::string _textureName;
};

class RotationFrame : public KeyFrame<RotationFrame, Frame, RotationProperty> {
public:
    RotationFrame() = default;
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }

protected:
    float _rotation = 0.f;
};

class SkewFrame : public KeyFrame<SkewFrame, Frame, SkewProperty> {
public:
    SkewFrame() = default;
    void setSkewX(float skewx) { _skewX = skewx; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skewy) { _skewY = skewy; }
    float getSkewY() const { return _skewY; }

protected:
    float _skewX = 0.f, _skewY = 0.f;
};

// Skews that stand for rotations of the x and y axes; tweens toward any skew frame.
class RotationSkewFrame : public KeyFrame<RotationSkewFrame, SkewFrame, RotationSkewProperty> {
public:
    RotationSkewFrame() = default;
};

class PositionFrame : public KeyFrame<PositionFrame, Frame, PositionProperty> {
public:
    PositionFrame() = default;
    void setPosition(const cc::Vec2& position) { _position = position; }
    cc::Vec2 getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    void setY(float y) { _position.y = y; }
    float getX() const { return _position.x; }
    float getY() const { return _position.y; }

protected:
    cc::Vec2 _position;
};

class ScaleFrame : public KeyFrame<ScaleFrame, Frame, ScaleProperty> {
public:
    ScaleFrame() = default;
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }

protected:
    float _scaleX = 1.f, _scaleY = 1.f;
};

class AnchorPointFrame : public KeyFrame<AnchorPointFrame, Frame, AnchorPointProperty> {
public:
    AnchorPointFrame() = default;
    void setAnchorPoint(const cc::Vec2& point) { _anchorPoint = point; }
    cc::Vec2 getAnchorPoint() const { return _anchorPoint; }

protected:
    cc::Vec2 _anchorPoint;
};

enum InnerActionType : int { LoopAction = 0, NoLoopAction = 1, SingleFrame = 2 };

// Steers the timeline action that runs on the frame's node (under the node's tag).
class InnerActionFrame : public Frame {
public:
    static InnerActionFrame* create();
    InnerActionFrame() = default;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setInnerActionType(InnerActionType type) { _innerActionType = type; }
    InnerActionType getInnerActionType() const { return _innerActionType; }
    void setStartFrameIndex(int frameIndex) { _startFrameIndex = frameIndex; }
    int getStartFrameIndex() const { return _startFrameIndex; }

protected:
    InnerActionType _innerActionType = LoopAction;
    int _startFrameIndex = 0;
};

class ColorFrame : public KeyFrame<ColorFrame, Frame, ColorProperty> {
public:
    ColorFrame() = default;
    void setAlpha(GLubyte alpha) { _alpha = alpha; }
    GLubyte getAlpha() const { return _alpha; }
    void setColor(const cc::Color3B& color) { _color = color; }
    cc::Color3B getColor() const { return _color; }

protected:
    GLubyte _alpha = 255;
    cc::Color3B _color{255, 255, 255};
};

// Reports its event to the timeline action's frame-event callback whenever
// playing passes it.
class EventFrame : public Frame {
public:
    static EventFrame* create();
    EventFrame();
    void init();
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;
    void setEvent(std::string event) { _event = event; }
    std::string getEvent() const { return _event; }

protected:
    std::string _event;
};

class ZOrderFrame : public KeyFrame<ZOrderFrame, Frame, ZOrderProperty> {
public:
    ZOrderFrame() = default;
    void setZOrder(int zorder) { _zorder = zorder; }
    int getZOrder() const { return _zorder; }

protected:
    int _zorder = 0;
};

// Made once, in the engine.
extern template class KeyFrame<VisibleFrame, Frame, VisibleProperty>;
extern template class KeyFrame<RotationFrame, Frame, RotationProperty>;
extern template class KeyFrame<SkewFrame, Frame, SkewProperty>;
extern template class KeyFrame<RotationSkewFrame, SkewFrame, RotationSkewProperty>;
extern template class KeyFrame<PositionFrame, Frame, PositionProperty>;
extern template class KeyFrame<ScaleFrame, Frame, ScaleProperty>;
extern template class KeyFrame<AnchorPointFrame, Frame, AnchorPointProperty>;
extern template class KeyFrame<ColorFrame, Frame, ColorProperty>;
extern template class KeyFrame<ZOrderFrame, Frame, ZOrderProperty>;

// The frames of one property of the node whose action tag matches.
class Timeline : public cc::Ref {
public:
    static Timeline* create();
    Timeline() = default;
    ~Timeline() override;

    // Steps to a frame index: frames that act when passed act for every index
    // passed since the last step, and the key frame at the index is applied.
    virtual void stepToFrame(int frameIndex);
    // Jumps to a frame: only the frame at that index acts.
    virtual void gotoFrame(int frameIndex);
    // Forgets what was passed, as before the frame given.
    void resetPassed(int beforeFrame);

    const cc::Vector<Frame*>& getFrames() const { return _frames; }
    // A null frame is refused; frames are kept in index order.
    virtual void addFrame(Frame* frame);
    // Inserts at a list position (0 to the frame count); others are refused.
    virtual void insertFrame(Frame* frame, int index);
    virtual void removeFrame(Frame* frame);
    virtual void setActionTag(int tag) { _actionTag = tag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual void setNode(cc::Node* node);
    virtual cc::Node* getNode() const { return _node; }
    virtual void setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }
    virtual ActionTimeline* getActionTimeline() const { return _actionTimeline; }
    virtual Timeline* clone();

protected:
    cc::Vector<Frame*> _frames;
    Frame* _currentKeyFrame = nullptr;  // one of _frames
    int _lastFrameIndex = -1;
    int _actionTag = 0;
    cc::Node* _node = nullptr;                  // not held
    ActionTimeline* _actionTimeline = nullptr;  // not held: the action holds its timelines
};

// The action tag a loaded node carries as its user object.
class ActionTimelineData : public cc::Ref {
public:
    static ActionTimelineData* create(int actionTag);
    virtual bool init(int actionTag);
    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }

protected:
    ActionTimelineData() = default;
    int _actionTag = 0;
};

class ActionTimeline : public cc::Action {
public:
    typedef std::function<void(Frame*)> FrameEventCallFunc;

    static ActionTimeline* create();
    ActionTimeline();
    ~ActionTimeline() override;
    virtual bool init();

    // Plays from start to the end frame (the duration), looping when asked.
    virtual void gotoFrameAndPlay(int startIndex);
    virtual void gotoFrameAndPlay(int startIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    // Frame indexes outside 0..duration, or start after end, or current
    // outside start..end, are refused with a log line.
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    virtual void gotoFrameAndPause(int startIndex);
    virtual void pause() { _playing = false; }
    virtual void resume() { _playing = true; }
    virtual bool isPlaying() const { return _playing; }

    virtual void setTimeSpeed(float speed) { _timeSpeed = speed; }
    virtual float getTimeSpeed() const { return _timeSpeed; }
    // A negative duration is refused.
    virtual void setDuration(int duration);
    virtual int getDuration() const { return _duration; }
    virtual int getStartFrame() const { return _startFrame; }
    virtual int getEndFrame() const { return _endFrame; }
    // Moves to a frame between start and end (others are refused).
    virtual void setCurrentFrame(int frameIndex);
    virtual int getCurrentFrame() const { return _currentFrame; }

    // A null timeline is refused.
    virtual void addTimeline(Timeline* timeline);
    virtual void removeTimeline(Timeline* timeline);
    virtual const cc::Vector<Timeline*>& getTimelines() const { return _timelineList; }

    virtual void setFrameEventCallFunc(FrameEventCallFunc listener) { _frameEventListener = listener; }
    virtual void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    virtual void setLastFrameCallFunc(std::function<void()> listener) { _lastFrameListener = listener; }
    virtual void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }
    bool hasLastFrameCallFunc() const { return bool(_lastFrameListener); }
    bool hasFrameEventCallFunc() const { return bool(_frameEventListener); }

    // Called by event frames.
    virtual void emitFrameEvent(Frame* frame);

    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    // Binds each timeline to the node of the target's tree whose action tag matches.
    void startWithTarget(cc::Node* target) override;
    void step(float delta) override;
    bool isDone() const override { return false; }

protected:
    void stepToFrame(int frameIndex);
    void resetPassed(int beforeFrame);
    void emitLastFrame();

    cc::Vector<Timeline*> _timelineList;
    int _duration = 0;
    double _time = 0.0;
    float _timeSpeed = 1.f;
    float _frameInternal = 1.f / 60.f;
    bool _playing = false;
    int _currentFrame = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    bool _loop = false;
    FrameEventCallFunc _frameEventListener;
    std::function<void()> _lastFrameListener;
};

// Loads timeline actions from node and timeline files and keeps one per file.
class ActionTimelineCache {
public:
    static ActionTimelineCache* getInstance();
    static void destroyInstance();
    // A new action (a copy of the file's), autoreleased; null with a log line.
    static ActionTimeline* createAction(const std::string& fileName);

    void purge();
    void init();
    void removeAction(const std::string& fileName);
    ActionTimeline* createActionFromJson(const std::string& fileName);
    // The cached action of the file (not a copy), loaded on first use.
    ActionTimeline* loadAnimationActionWithFile(const std::string& fileName);
    // The same from text; fileName names the cache entry and the messages.
    ActionTimeline* loadAnimationActionWithContent(const std::string& fileName, const std::string& content);
    // Binary timeline files are not read by this build: null and one log line.
    ActionTimeline* createActionWithFlatBuffersFile(const std::string& fileName);
    ActionTimeline* loadAnimationActionWithFlatBuffersFile(const std::string& fileName);
    ActionTimeline* createActionWithFlatBuffersForSimulator(const std::string& fileName);

protected:
    ActionTimelineCache() = default;
    ~ActionTimelineCache();
    std::map<std::string, ActionTimeline*> _animationActions;  // each held
};

}  // namespace timeline
}  // namespace studio
