// The older UI actions of editor files: per-node key frames of move, scale,
// rotation, tint and fade, played as engine actions over unit-time steps, and
// the manager that keeps the actions of each loaded file by name.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Vec2.h"

namespace cc {
class ActionInterval;
class CallFunc;
class Node;
class Action;
}  // namespace cc

namespace studio {

enum FrameType : int { kKeyframeMove = 0, kKeyframeScale, kKeyframeRotate, kKeyframeTint, kKeyframeFade, kKeyframeMax };

class ActionFrame : public cc::Ref {
public:
    ActionFrame() = default;
    void setFrameIndex(int index) { _frameIndex = index; }
    int getFrameIndex() { return _frameIndex; }
    void setFrameTime(float time) { _time = time; }
    float getFrameTime() { return _time; }
    void setFrameType(int frameType) { _frameType = frameType; }
    int getFrameType() { return _frameType; }
    void setEasingType(int easingType) { _easingType = easingType; }
    int getEasingType() { return _easingType; }
    void setEasingParameter(std::vector<float>& parameter) { _parameter = parameter; }
    const std::vector<float>& getEasingParameter() const { return _parameter; }
    // The action that brings a node to this frame over duration, along this
    // frame's easing curve; null for the base.
    virtual cc::ActionInterval* getAction(float duration);
    virtual cc::ActionInterval* getAction(float duration, ActionFrame* srcFrame);
    // Sets the node to the state between from (at 0) and this frame (at 1).
    virtual void applyBetween(cc::Node* node, ActionFrame* from, float percent) {}
    // The action wrapped in the ease of this frame's easing type (the action
    // itself for linear or an unknown type).
    cc::ActionInterval* getEasingAction(cc::ActionInterval* action);
    // The fraction of the way at the fraction of the time along the curve.
    float easedPercent(float percent) const;

protected:
    int _frameType = kKeyframeMove;
    int _frameIndex = 0;
    float _time = 0.f;
    int _easingType = 0;
    std::vector<float> _parameter;
};

// ---- key frames of one property

class ActionMoveFrame;
class ActionScaleFrame;
class ActionRotationFrame;
class ActionFadeFrame;
class ActionTintFrame;

// A UI action key frame of one property, as its Property says: kType, the
// frame type; Value and get(frame), what a frame holds; action(duration,
// value), the engine action that brings a node to the value; move(node,
// from, to, percent), the node at percent of the way. The frame's type,
// action (in its easing) and pose between frames are this one template;
// a frame before of another kind counts as this frame's own value.
template <class Self, class Property>
class ActionKeyFrame : public ActionFrame {
public:
    ActionKeyFrame() { _frameType = Property::kType; }
    cc::ActionInterval* getAction(float duration) override;
    void applyBetween(cc::Node* node, ActionFrame* from, float percent) override;
};

struct ActionMoveProperty {
    static constexpr int kType = kKeyframeMove;
    using Value = cc::Vec2;
    static Value get(ActionMoveFrame& frame);
    static cc::ActionInterval* action(float duration, const Value& value);
    static void move(cc::Node* node, const Value& from, const Value& to, float percent);
};

// Scale x and y as one value.
struct ActionScaleProperty {
    static constexpr int kType = kKeyframeScale;
    using Value = cc::Vec2;
    static Value get(ActionScaleFrame& frame);
    static cc::ActionInterval* action(float duration, const Value& value);
    static void move(cc::Node* node, const Value& from, const Value& to, float percent);
};

struct ActionRotationProperty {
    static constexpr int kType = kKeyframeRotate;
    using Value = float;
    static Value get(ActionRotationFrame& frame);
    static cc::ActionInterval* action(float duration, Value value);
    static void move(cc::Node* node, Value from, Value to, float percent);
};

// Opacities outside 0..255 are clamped as the node takes them.
struct ActionFadeProperty {
    static constexpr int kType = kKeyframeFade;
    using Value = int;
    static Value get(ActionFadeFrame& frame);
    static cc::ActionInterval* action(float duration, Value value);
    static void move(cc::Node* node, Value from, Value to, float percent);
};

// Colours tween channel by channel, rounded.
struct ActionTintProperty {
    static constexpr int kType = kKeyframeTint;
    using Value = cc::Color3B;
    static Value get(ActionTintFrame& frame);
    static cc::ActionInterval* action(float duration, const Value& value);
    static void move(cc::Node* node, const Value& from, const Value& to, float percent);
};

class ActionMoveFrame : public ActionKeyFrame<ActionMoveFrame, ActionMoveProperty> {
public:
    ActionMoveFrame() = default;
    void setPosition(cc::Vec2 pos) { _position = pos; }
    cc::Vec2 getPosition() { return _position; }

protected:
    cc::Vec2 _position;
};

class ActionScaleFrame : public ActionKeyFrame<ActionScaleFrame, ActionScaleProperty> {
public:
    ActionScaleFrame() = default;
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() { return _scaleY; }

protected:
    float _scaleX = 1.f, _scaleY = 1.f;
};

class ActionRotationFrame : public ActionKeyFrame<ActionRotationFrame, ActionRotationProperty> {
public:
    ActionRotationFrame() = default;
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() { return _rotation; }
    using ActionKeyFrame::getAction;
    // Turns by the difference from the source frame.
    cc::ActionInterval* getAction(float duration, ActionFrame* srcFrame) override;

protected:
    float _rotation = 0.f;
};

class ActionFadeFrame : public ActionKeyFrame<ActionFadeFrame, ActionFadeProperty> {
public:
    ActionFadeFrame() = default;
    void setOpacity(int opacity) { _opacity = opacity; }
    int getOpacity() { return _opacity; }

protected:
    int _opacity = 255;
};

class ActionTintFrame : public ActionKeyFrame<ActionTintFrame, ActionTintProperty> {
public:
    ActionTintFrame() = default;
    void setColor(cc::Color3B ccolor) { _color = ccolor; }
    cc::Color3B getColor() { return _color; }

protected:
    cc::Color3B _color{255, 255, 255};
};

// Made once, in the engine.
extern template class ActionKeyFrame<ActionMoveFrame, ActionMoveProperty>;
extern template class ActionKeyFrame<ActionScaleFrame, ActionScaleProperty>;
extern template class ActionKeyFrame<ActionRotationFrame, ActionRotationProperty>;
extern template class ActionKeyFrame<ActionFadeFrame, ActionFadeProperty>;
extern template class ActionKeyFrame<ActionTintFrame, ActionTintProperty>;

// The frames of one node of an action.
class ActionNode : public cc::Ref {
public:
    ActionNode() = default;
    ~ActionNode() override;
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() { return _actionTag; }
    // The node the frames move (held).
    void setObject(cc::Node* node);
    cc::Node* getObject() { return _object; }
    void setUnitTime(float time) { _unitTime = time; }
    float getUnitTime() { return _unitTime; }
    // A null frame or one of an unknown type is refused; frames are kept in index order.
    void addFrame(ActionFrame* frame);
    void deleteFrame(ActionFrame* frame);
    void clearAllFrame();
    int getFirstFrameIndex();
    int getLastFrameIndex();
    // Runs the frames on the node as actions.
    virtual void playAction();
    virtual void stopAction();
    virtual bool isActionDoneOnce();
    // Puts the node in the state of a time (seconds); false past the last frame.
    virtual bool updateActionToTimeLine(float time);

protected:
    int _actionTag = 0;
    float _unitTime = 0.1f;
    cc::Node* _object = nullptr;
    cc::Action* _action = nullptr;  // held while it runs
    cc::Vector<ActionFrame*> _frames[kKeyframeMax];
};

class ActionObject : public cc::Ref {
public:
    ActionObject();
    ~ActionObject() override;
    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() { return _name.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool getLoop() { return _loop; }
    // Seconds per frame index; non-positive values are refused.
    void setUnitTime(float time);
    float getUnitTime() { return _unitTime; }
    void setCurrentTime(float time) { _currentTime = time; }
    float getCurrentTime() { return _currentTime; }
    float getTotalTime();
    bool isPlaying() { return _playing; }
    // A null node is refused.
    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);
    const cc::Vector<ActionNode*>& getActionNodes() const { return _actionNodes; }

    // Plays every node's frames; when all are done it starts again (loop) or
    // ends and runs the completion action.
    void play();
    void play(cc::CallFunc* func);
    void pause();
    void stop();
    void updateToFrameByTime(float fTime);
    // Called each frame while playing.
    void simulationActionUpdate(float dt);

protected:
    std::string _name;
    bool _loop = false;
    bool _playing = false;
    bool _pause = false;
    float _unitTime = 0.1f;
    float _currentTime = 0.f;
    cc::Vector<ActionNode*> _actionNodes;
    cc::CallFunc* _callback = nullptr;  // held
};

class ActionManagerEx : public cc::Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();

    // Null (and a log line) when the file has no action of that name.
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, cc::CallFunc* func);
    // Stops and forgets every action of every file.
    void releaseActions();
    // The actions of a file, replacing those it had.
    void setActionsOfFile(const std::string& jsonName, const cc::Vector<ActionObject*>& actions);

protected:
    ActionManagerEx() = default;
    ~ActionManagerEx() override;
    std::unordered_map<std::string, cc::Vector<ActionObject*>> _actionDic;
};

}  // namespace studio
