// UI actions: frames become engine actions (move, scale, rotate, tint, fade)
// that the node runs over frame-index steps of the unit time; the action object
// watches its nodes each frame to loop or to finish and call its completion.
// Also the reader of the "actions" member of node and UI files.
#include "studio/UIActions.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "2d/Node.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"
#include "math/Whole.h"
#include "studio/ActionTimeline.h"

#include "EditorJson.h"

namespace studio {

// ---- frames

// Easing types: -1 a Bezier curve of the four easing parameters, 0 linear, then
// in, out and in-out of sine (1-3), quadratic (4-6), cubic (7-9), quartic
// (10-12), quintic (13-15), exponential (16-18), circle (19-21), elastic
// (22-24), back (25-27) and bounce (28-30).
namespace {

using Curve = float (*)(float);
float elasticInCurve(float t) { return cc::easing::elasticIn(t, 0.3f); }
float elasticOutCurve(float t) { return cc::easing::elasticOut(t, 0.3f); }
float elasticInOutCurve(float t) { return cc::easing::elasticInOut(t, 0.3f); }

// Entry k is easing type k+1; for example, type 4 is kCurves[3], quadIn. The order must stay the
// same as kWraps.
const Curve kCurves[] = {
    cc::easing::sineIn,     cc::easing::sineOut,     cc::easing::sineInOut,  cc::easing::quadIn,
    cc::easing::quadOut,    cc::easing::quadInOut,   cc::easing::cubicIn,    cc::easing::cubicOut,
    cc::easing::cubicInOut, cc::easing::quartIn,     cc::easing::quartOut,   cc::easing::quartInOut,
    cc::easing::quintIn,    cc::easing::quintOut,    cc::easing::quintInOut, cc::easing::expoIn,
    cc::easing::expoOut,    cc::easing::expoInOut,   cc::easing::circIn,     cc::easing::circOut,
    cc::easing::circInOut,  elasticInCurve,          elasticOutCurve,        elasticInOutCurve,
    cc::easing::backIn,     cc::easing::backOut,     cc::easing::backInOut,  cc::easing::bounceIn,
    cc::easing::bounceOut,  cc::easing::bounceInOut,
};
// This gives 30 entries, which is the upper bound that readEasing accepts.
constexpr int kCurveCount = int(sizeof kCurves / sizeof kCurves[0]);

using Wrap = cc::ActionInterval* (*)(cc::ActionInterval*);
// Turns an ease class's create into a plain function, so kWraps can hold one per easing type.
template <class Ease>
cc::ActionInterval* wrap(cc::ActionInterval* a) {
    return Ease::create(a);
}
// One row per curve family: in, out, in and out.
// clang-format off
const Wrap kWraps[kCurveCount] = {
    wrap<cc::EaseSineIn>,           wrap<cc::EaseSineOut>,           wrap<cc::EaseSineInOut>,
    wrap<cc::EaseQuadraticActionIn>, wrap<cc::EaseQuadraticActionOut>, wrap<cc::EaseQuadraticActionInOut>,
    wrap<cc::EaseCubicActionIn>,    wrap<cc::EaseCubicActionOut>,    wrap<cc::EaseCubicActionInOut>,
    wrap<cc::EaseQuarticActionIn>,  wrap<cc::EaseQuarticActionOut>,  wrap<cc::EaseQuarticActionInOut>,
    wrap<cc::EaseQuinticActionIn>,  wrap<cc::EaseQuinticActionOut>,  wrap<cc::EaseQuinticActionInOut>,
    wrap<cc::EaseExponentialIn>,    wrap<cc::EaseExponentialOut>,    wrap<cc::EaseExponentialInOut>,
    wrap<cc::EaseCircleActionIn>,   wrap<cc::EaseCircleActionOut>,   wrap<cc::EaseCircleActionInOut>,
    wrap<cc::EaseElasticIn>,        wrap<cc::EaseElasticOut>,        wrap<cc::EaseElasticInOut>,
    wrap<cc::EaseBackIn>,           wrap<cc::EaseBackOut>,           wrap<cc::EaseBackInOut>,
    wrap<cc::EaseBounceIn>,         wrap<cc::EaseBounceOut>,         wrap<cc::EaseBounceInOut>,
};
// clang-format on

}  // namespace

// Wraps an action in the ease of this frame's type for playAction. Type -1 with fewer than four
// parameters, type 0 and any type outside 1 to 30 return the action unchanged; type 5, for
// example, uses kWraps[4], quadratic out. A null ease falls back to the bare action.
cc::ActionInterval* ActionFrame::getEasingAction(cc::ActionInterval* action) {
    if (!action) return nullptr;
    if (_easingType == -1) {
        if (_parameter.size() < 4) return action;
        cc::EaseBezierAction* bezier = cc::EaseBezierAction::create(action);
        if (bezier) bezier->setBezierParamer(_parameter[0], _parameter[1], _parameter[2], _parameter[3]);
        return bezier ? bezier : action;
    }
    if (_easingType < 1 || _easingType > kCurveCount) return action;
    cc::ActionInterval* eased = kWraps[_easingType - 1](action);
    return eased ? eased : action;
}

// Applies the same type mapping as getEasingAction to a progress value for timeline scrubbing;
// type 4 gives quadIn(percent), while 0 and unknown types leave percent as it is.
float ActionFrame::easedPercent(float percent) const {
    if (_easingType == -1)
        return _parameter.size() < 4
                   ? percent
                   : cc::easing::bezier(_parameter[0], _parameter[1], _parameter[2], _parameter[3], percent);
    if (_easingType < 1 || _easingType > kCurveCount) return percent;
    return kCurves[_easingType - 1](percent);
}

cc::ActionInterval* ActionFrame::getAction(float) { return nullptr; }
// The source frame is ignored here; ActionRotationFrame overrides this form to use it.
cc::ActionInterval* ActionFrame::getAction(float duration, ActionFrame*) { return getAction(duration); }

// The frame's own value becomes a "to" action of that duration, and then this frame's easing is
// applied.
template <class Self, class Property>
cc::ActionInterval* ActionKeyFrame<Self, Property>::getAction(float duration) {
    return getEasingAction(Property::action(duration, Property::get(static_cast<Self&>(*this))));
}

// Moves the node from the other frame's value toward this frame's value at progress p; if the
// other frame is of another kind, the start is this frame's own value, so the node is simply set
// to it.
template <class Self, class Property>
void ActionKeyFrame<Self, Property>::applyBetween(cc::Node* node, ActionFrame* from, float p) {
    auto& self = static_cast<Self&>(*this);
    auto* f = dynamic_cast<Self*>(from);
    Property::move(node, Property::get(f ? *f : self), Property::get(self), p);
}

cc::Vec2 ActionMoveProperty::get(ActionMoveFrame& f) { return f.getPosition(); }
cc::ActionInterval* ActionMoveProperty::action(float duration, const cc::Vec2& v) {
    return cc::MoveTo::create(duration, v);
}
void ActionMoveProperty::move(cc::Node* node, const cc::Vec2& a, const cc::Vec2& v, float p) {
    // A linear mix: from (0,0) to (100,50) at p 0.25 gives (25,12.5).
    node->setPosition(a.x + (v.x - a.x) * p, a.y + (v.y - a.y) * p);
}

cc::Vec2 ActionScaleProperty::get(ActionScaleFrame& f) { return cc::Vec2(f.getScaleX(), f.getScaleY()); }
cc::ActionInterval* ActionScaleProperty::action(float duration, const cc::Vec2& v) {
    return cc::ScaleTo::create(duration, v.x, v.y);
}
void ActionScaleProperty::move(cc::Node* node, const cc::Vec2& a, const cc::Vec2& v, float p) {
    node->setScaleX(a.x + (v.x - a.x) * p);
    node->setScaleY(a.y + (v.y - a.y) * p);
}

float ActionRotationProperty::get(ActionRotationFrame& f) { return f.getRotation(); }
cc::ActionInterval* ActionRotationProperty::action(float duration, float v) {
    return cc::RotateTo::create(duration, v);
}
void ActionRotationProperty::move(cc::Node* node, float a, float v, float p) { node->setRotation(a + (v - a) * p); }

cc::ActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* srcFrame) {
    auto* src = dynamic_cast<ActionRotationFrame*>(srcFrame);
    if (!src) return getAction(duration);
    // With a source frame the step rotates by the difference, so a source of 30 and a frame of 390
    // give a full 360 turn; a frame with no source gets RotateTo instead.
    return getEasingAction(cc::RotateBy::create(duration, _rotation - src->_rotation));
}

int ActionFadeProperty::get(ActionFadeFrame& f) { return f.getOpacity(); }
cc::ActionInterval* ActionFadeProperty::action(float duration, int v) {
    // The int opacity is clamped before the narrowing cast, so 300 becomes 255 and -5 becomes 0.
    return cc::FadeTo::create(duration, GLubyte(std::max(0, std::min(255, v))));
}
void ActionFadeProperty::move(cc::Node* node, int from, int v, float p) {
    float a = float(from);
    // The mix is rounded and then clamped: going from 0 to 255 at p 0.5 gives 127.5, which rounds
    // to 128.
    node->setOpacity(GLubyte(std::max(0.f, std::min(255.f, std::round(a + (float(v) - a) * p)))));
}

cc::Color3B ActionTintProperty::get(ActionTintFrame& f) { return f.getColor(); }
cc::ActionInterval* ActionTintProperty::action(float duration, const cc::Color3B& v) {
    return cc::TintTo::create(duration, v.r, v.g, v.b);
}
void ActionTintProperty::move(cc::Node* node, const cc::Color3B& a, const cc::Color3B& v, float p) {
    // Channels are mixed in float from int differences, so a falling channel such as 255 to 0
    // gives 127.5 at p 0.5 before roundToWhole turns it into a byte.
    auto mix = [p](int x, int y) { return cc::roundToWhole<GLubyte>(float(x) + float(y - x) * p); };
    node->setColor(cc::Color3B(mix(a.r, v.r), mix(a.g, v.g), mix(a.b, v.b)));
}

// The template bodies live in this file, so each frame kind used elsewhere is instantiated here.
template class ActionKeyFrame<ActionMoveFrame, ActionMoveProperty>;
template class ActionKeyFrame<ActionScaleFrame, ActionScaleProperty>;
template class ActionKeyFrame<ActionRotationFrame, ActionRotationProperty>;
template class ActionKeyFrame<ActionFadeFrame, ActionFadeProperty>;
template class ActionKeyFrame<ActionTintFrame, ActionTintProperty>;

// ---- ActionNode

ActionNode::~ActionNode() {
    // The running action is stopped on the node before the node reference is dropped.
    stopAction();
    if (_object) _object->release();
}

// Switching targets first stops the action running on the old node; the new node is retained
// before the old one is released.
void ActionNode::setObject(cc::Node* node) {
    if (node == _object) return;
    stopAction();
    if (node) node->retain();
    if (_object) _object->release();
    _object = node;
}

void ActionNode::addFrame(ActionFrame* frame) {
    // A null frame, or one whose type is outside 0 to kKeyframeMax-1, is ignored.
    if (!frame || frame->getFrameType() < 0 || frame->getFrameType() >= kKeyframeMax) return;
    cc::Vector<ActionFrame*>& list = _frames[frame->getFrameType()];
    // Inserts after every frame with an equal or smaller index, which keeps the list sorted and
    // keeps equal indices in the order they were added: adding 10 to [0,10,20] puts it at position
    // 2.
    ssize_t at = 0;
    while (at < list.size() && list.at(at)->getFrameIndex() <= frame->getFrameIndex()) ++at;
    list.insert(at, frame);
}

void ActionNode::deleteFrame(ActionFrame* frame) {
    if (!frame || frame->getFrameType() < 0 || frame->getFrameType() >= kKeyframeMax) return;
    _frames[frame->getFrameType()].eraseObject(frame);
}

void ActionNode::clearAllFrame() {
    for (auto& list : _frames) list.clear();
}

// The lists are sorted, so each front holds its smallest index; when every list is empty the
// result is 0.
int ActionNode::getFirstFrameIndex() {
    int first = -1;
    for (auto& list : _frames)
        if (!list.empty() && (first < 0 || list.front()->getFrameIndex() < first))
            first = list.front()->getFrameIndex();
    return first < 0 ? 0 : first;
}

// Returns the largest index over all frame kinds, or 0 when there are no frames.
int ActionNode::getLastFrameIndex() {
    int last = 0;
    for (auto& list : _frames)
        if (!list.empty()) last = std::max(last, list.back()->getFrameIndex());
    return last;
}

void ActionNode::playAction() {
    stopAction();
    if (!_object) return;
    cc::Vector<cc::FiniteTimeAction*> tracks;
    for (auto& list : _frames) {
        if (list.empty()) continue;
        cc::Vector<cc::FiniteTimeAction*> steps;
        ActionFrame* previous = nullptr;
        for (ActionFrame* frame : list) {
            float duration = previous ? float(frame->getFrameIndex() - previous->getFrameIndex()) * _unitTime
                                      : float(frame->getFrameIndex()) * _unitTime;
            if (!previous && duration > 0.f) steps.pushBack(cc::DelayTime::create(duration));
            // The first frame gets no duration and no source, so its step only sets the node to
            // its value at the end of the delay.
            cc::ActionInterval* step = frame->getAction(previous ? duration : 0.f, previous);
            if (step) steps.pushBack(step);
            previous = frame;
        }
        if (!steps.empty()) tracks.pushBack(cc::Sequence::create(steps));
    }
    if (tracks.empty()) return;
    cc::Action* action = cc::Spawn::create(tracks);
    if (!action) return;
    // Holding its own reference lets stopAction stop and release this exact action later.
    action->retain();
    _action = action;
    _object->runAction(action);
}

void ActionNode::stopAction() {
    if (!_action) return;
    cc::Action* action = _action;
    // The member is cleared before stopping, so a call reached while stopping finds no action to
    // stop again.
    _action = nullptr;
    if (_object) _object->stopAction(action);
    action->release();
}

// Counts as done when nothing was started, when the action reports done, when the node is gone or
// has no action manager, or when the node runs no actions at all.
bool ActionNode::isActionDoneOnce() {
    if (!_action) return true;
    return _action->isDone() || !_object || _object->getActionManager() == nullptr ||
           _object->getNumberOfRunningActions() == 0;
}

// Sets the node to where the frames place it at a given time, without running actions. Time
// becomes a fractional frame: a unit time of 0.1 and a time of 1.5 give frame 15. With frames 10
// and 20, the progress is 0.5 before the arriving frame's easing is applied.
bool ActionNode::updateActionToTimeLine(float time) {
    if (!_object) return false;
    bool inside = false;
    float frameAt = _unitTime > 0.f ? time / _unitTime : 0.f;
    for (auto& list : _frames) {
        if (list.empty()) continue;
        ActionFrame* from = nullptr;
        ActionFrame* to = nullptr;
        for (ActionFrame* f : list) {
            if (float(f->getFrameIndex()) <= frameAt) {
                from = f;
                to = nullptr;
            } else if (!to) {
                to = f;
            }
        }
        // Before a kind's first frame the node is left untouched for that kind; after its last
        // frame the node takes the last value.
        if (!from) continue;
        if (to) {
            inside = true;
            float span = float(to->getFrameIndex() - from->getFrameIndex());
            to->applyBetween(_object, from,
                             to->easedPercent(span > 0.f ? (frameAt - float(from->getFrameIndex())) / span : 1.f));
        } else {
            from->applyBetween(_object, from, 1.f);
        }
    }
    // Returns true when any kind is still between two frames.
    return inside;
}

// ---- ActionObject

ActionObject::ActionObject() = default;

ActionObject::~ActionObject() {
    // The scheduled update captures this, so every callback for it is removed before destruction.
    if (auto* scheduler = cc::Services::getScheduler()) scheduler->unscheduleAllForTarget(this);
    if (_callback) _callback->release();
}

void ActionObject::setUnitTime(float time) {
    // A zero or negative unit time is logged, and the old unit time is kept.
    if (time <= 0.f) {
        cc::log("UI action %s: unit time %g must be above 0", _name.c_str(), double(time));
        return;
    }
    _unitTime = time;
    for (ActionNode* n : _actionNodes) n->setUnitTime(time);
}

float ActionObject::getTotalTime() {
    int last = 0;
    for (ActionNode* n : _actionNodes) last = std::max(last, n->getLastFrameIndex());
    return float(last) * _unitTime;
}

void ActionObject::addActionNode(ActionNode* node) {
    if (!node) return;
    // Each node takes the object's unit time when it is added.
    node->setUnitTime(_unitTime);
    _actionNodes.pushBack(node);
}

void ActionObject::removeActionNode(ActionNode* node) {
    if (!node) return;
    node->stopAction();
    _actionNodes.eraseObject(node);
}

// Restarts from time 0: stop clears any earlier run, then every node starts its actions and an
// update is scheduled each frame under the key that stop removes.
void ActionObject::play() {
    stop();
    _playing = true;
    _pause = false;
    _currentTime = 0.f;
    for (ActionNode* n : _actionNodes) n->playAction();
    if (auto* scheduler = cc::Services::getScheduler())
        scheduler->schedule([this](float dt) { simulationActionUpdate(dt); }, this, 0.f, false, "ui-action");
}

void ActionObject::play(cc::CallFunc* func) {
    // The new callback is retained before the old one is released, so passing the current callback
    // again keeps it alive.
    if (func) func->retain();
    if (_callback) _callback->release();
    _callback = func;
    play();
}

// Pauses each node's whole target in the action manager, so other actions on those nodes pause
// too; it does nothing unless the object is playing.
void ActionObject::pause() {
    if (!_playing) return;
    _pause = true;
    _playing = false;
    for (ActionNode* n : _actionNodes)
        if (n->getObject() && n->getObject()->getActionManager())
            n->getObject()->getActionManager()->pauseTarget(n->getObject());
}

void ActionObject::stop() {
    for (ActionNode* n : _actionNodes) {
        // Only a paused run has paused its targets, so only then are they resumed before their
        // actions stop.
        if (_pause && n->getObject() && n->getObject()->getActionManager())
            n->getObject()->getActionManager()->resumeTarget(n->getObject());
        n->stopAction();
    }
    if (auto* scheduler = cc::Services::getScheduler()) scheduler->unschedule("ui-action", this);
    _playing = false;
    _pause = false;
}

void ActionObject::updateToFrameByTime(float fTime) {
    _currentTime = fTime;
    for (ActionNode* n : _actionNodes) n->updateActionToTimeLine(fTime);
}

// Called each frame while playing; it waits until every node's action is done, then restarts when
// looping, or otherwise stops and runs the completion callback once.
void ActionObject::simulationActionUpdate(float dt) {
    if (!_playing) return;
    _currentTime += dt;
    for (ActionNode* n : _actionNodes)
        if (!n->isActionDoneOnce()) return;
    // play, stop or the callback may drop the last outside reference to this object, so it is kept
    // alive until this step ends.
    retain();
    if (_loop) {
        play();
    } else {
        stop();
        // The callback is taken out before it runs, so it fires once, and a play with a new
        // callback from inside it is not undone here.
        cc::CallFunc* callback = _callback;
        _callback = nullptr;
        if (callback) {
            callback->execute();
            callback->release();
        }
    }
    release();
}

// ---- ActionManagerEx

namespace {
ActionManagerEx* s_actions = nullptr;
}

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!s_actions) s_actions = new ActionManagerEx();
    return s_actions;
}

// As in GUIReader, the global is cleared before release.
void ActionManagerEx::destroyInstance() {
    if (!s_actions) return;
    ActionManagerEx* m = s_actions;
    s_actions = nullptr;
    m->release();
}

ActionManagerEx::~ActionManagerEx() { releaseActions(); }

// Returns the first action of that file with that name; null names count as empty, and a miss is
// logged.
ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) {
    std::string json = jsonName ? jsonName : "", name = actionName ? actionName : "";
    auto it = _actionDic.find(json);
    if (it != _actionDic.end())
        for (ActionObject* a : it->second)
            if (name == a->getName()) return a;
    cc::log("UI actions: file '%s' has no action named '%s'", json.c_str(), name.c_str());
    return nullptr;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->play();
    return action;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName, cc::CallFunc* func) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->play(func);
    return action;
}

// The map is emptied before any action is stopped, so stop sees an empty table; the local map and
// its lists go away at the end.
void ActionManagerEx::releaseActions() {
    std::unordered_map<std::string, cc::Vector<ActionObject*>> old;
    old.swap(_actionDic);
    for (auto& kv : old)
        for (ActionObject* a : kv.second) a->stop();
}

// Stops and drops the file's old actions, then stores the new list; an empty list leaves the file
// with no entry.
void ActionManagerEx::setActionsOfFile(const std::string& jsonName, const cc::Vector<ActionObject*>& actions) {
    auto it = _actionDic.find(jsonName);
    if (it != _actionDic.end()) {
        for (ActionObject* a : it->second) a->stop();
        _actionDic.erase(it);
    }
    if (!actions.empty()) _actionDic[jsonName] = actions;
}

}  // namespace studio

// ---- the "actions" member of node and UI files

namespace cc {
namespace studio_actions {

using studio::editorfile::Reader;
using studio::editorfile::Value;

namespace {

// Searches the tree in pre-order, root included, for the first node whose user object is timeline
// data with that action tag.
Node* findByActionTag(Node* node, int tag) {
    if (auto* data = dynamic_cast<studio::timeline::ActionTimelineData*>(node->getUserObject()))
        if (data->getActionTag() == tag) return node;
    for (Node* child : node->getChildren())
        if (Node* found = findByActionTag(child, tag)) return found;
    return nullptr;
}

// The frame of its kind, with that kind's own fields read.
studio::ActionFrame* readFrameOfKind(Reader& r, const Value& f, const std::string& at, const std::string& type) {
    // Each frame is autoreleased at once, so an early return on a bad field leaves nothing held
    // here. The starting values are what an absent field leaves: 0,0 for move, 1,1 for scale, 0
    // for rotation, 255 for opacity and white for tint.
    if (type == "move") {
        auto* m = new studio::ActionMoveFrame();
        m->autorelease();
        float x = 0, y = 0;
        if (!r.num(f, at, "x", x) || !r.num(f, at, "y", y)) return nullptr;
        m->setPosition(Vec2(x, y));
        return m;
    }
    if (type == "scale") {
        auto* s = new studio::ActionScaleFrame();
        s->autorelease();
        float x = 1, y = 1;
        if (!r.num(f, at, "scaleX", x) || !r.num(f, at, "scaleY", y)) return nullptr;
        s->setScaleX(x);
        s->setScaleY(y);
        return s;
    }
    if (type == "rotation") {
        auto* s = new studio::ActionRotationFrame();
        s->autorelease();
        float v = 0;
        if (!r.num(f, at, "rotation", v)) return nullptr;
        s->setRotation(v);
        return s;
    }
    if (type == "fade") {
        auto* s = new studio::ActionFadeFrame();
        s->autorelease();
        int v = 255;
        if (!r.integer(f, at, "opacity", v)) return nullptr;
        if (v < 0 || v > 255) {
            r.fail(Reader::field(at, "opacity"), "must be from 0 to 255");
            return nullptr;
        }
        s->setOpacity(v);
        return s;
    }
    if (type == "tint") {
        auto* s = new studio::ActionTintFrame();
        s->autorelease();
        Color3B c(255, 255, 255);
        if (!r.color3(f, at, "color", c)) return nullptr;
        s->setColor(c);
        return s;
    }
    r.fail(Reader::field(at, "type"), "unknown action frame kind '" + type + "'");
    return nullptr;
}

// The curve of the step that arrives at this frame: its easing and the
// easing's parameters.
bool readEasing(Reader& r, const Value& f, const std::string& at, studio::ActionFrame* frame) {
    int easing = 0;
    if (!r.integer(f, at, "easing", easing)) return false;
    // -1 is Bezier, 0 is linear, and 1 to 30 are the entries of the curve table.
    if (easing < -1 || easing > 30) {
        r.fail(Reader::field(at, "easing"), "must be from -1 to 30");
        return false;
    }
    frame->setEasingType(easing);
    const Value* parameters = nullptr;
    if (!r.array(f, at, "easingParameter", parameters)) return false;
    if (parameters) {
        std::vector<float> values;
        for (const auto& v : parameters->GetArray()) {
            if (!v.IsNumber()) {
                r.fail(Reader::field(at, "easingParameter"), "must hold numbers");
                return false;
            }
            values.push_back(v.GetFloat());
        }
        frame->setEasingParameter(values);
    }
    // The check runs on the stored list, so a Bezier type whose parameter member is missing also
    // fails.
    if (easing == -1 && frame->getEasingParameter().size() < 4) {
        r.fail(Reader::field(at, "easingParameter"), "a Bezier easing (-1) needs four numbers");
        return false;
    }
    return true;
}

// Reads the required type and the frame index (0 when absent, never negative), then the kind's own
// fields, then the easing.
studio::ActionFrame* readFrame(Reader& r, const Value& f, const std::string& at) {
    std::string type;
    int index = 0;
    if (!r.needStr(f, at, "type", type) || !r.integer(f, at, "frame", index)) return nullptr;
    if (index < 0) {
        r.fail(Reader::field(at, "frame"), "must not be negative");
        return nullptr;
    }
    studio::ActionFrame* frame = readFrameOfKind(r, f, at, type);
    if (!frame) return nullptr;
    frame->setFrameIndex(index);
    return readEasing(r, f, at, frame) ? frame : nullptr;
}

}  // namespace

}  // namespace studio_actions
}  // namespace cc

namespace studio {
namespace editorfile {

// Reads the "actions" list into one ActionObject per entry and registers them under the file name.
// Any error aborts the whole list and registers nothing; the autoreleased objects made so far are
// then dropped.
bool readFileActions(Reader& r, const std::string& file, const Value& doc, cc::Node* root) {
    using cc::Node;
    using cc::Vector;
    using cc::studio_actions::findByActionTag;
    using cc::studio_actions::readFrame;
    const Value* list = nullptr;
    if (!r.array(doc, "", "actions", list)) return false;
    // With no "actions" member, the file's earlier actions stay registered; an empty list instead
    // clears them through setActionsOfFile.
    if (!list) return true;
    Vector<studio::ActionObject*> actions;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const Value& a = (*list)[i];
        std::string at = Reader::item("actions", i);
        if (!a.IsObject()) return r.fail(at, "must be an object");
        std::string name;
        bool loop = false;
        float unit = 0.1f;
        if (!r.needStr(a, at, "name", name) || !r.boolean(a, at, "loop", loop) || !r.num(a, at, "unitTime", unit))
            return false;
        // This is checked here so that a bad unit time fails the file instead of only being logged
        // by setUnitTime.
        if (unit <= 0.f) return r.fail(Reader::field(at, "unitTime"), "must be above 0");
        auto* object = new studio::ActionObject();
        object->autorelease();
        object->setName(name.c_str());
        object->setLoop(loop);
        object->setUnitTime(unit);
        const Value* nodes = nullptr;
        if (!r.array(a, at, "nodes", nodes)) return false;
        for (rapidjson::SizeType k = 0; nodes && k < nodes->Size(); ++k) {
            const Value& n = (*nodes)[k];
            std::string nat = Reader::item(Reader::field(at, "nodes"), k);
            if (!n.IsObject()) return r.fail(nat, "must be an object");
            int tag = 0;
            if (!r.integer(n, nat, "actionTag", tag)) return false;
            // Each node entry targets the first node in the tree that has its action tag.
            Node* target = findByActionTag(root, tag);
            if (!target)
                return r.fail(Reader::field(nat, "actionTag"), "no node has action tag " + std::to_string(tag));
            auto* actionNode = new studio::ActionNode();
            actionNode->autorelease();
            actionNode->setActionTag(tag);
            actionNode->setObject(target);
            const Value* frames = nullptr;
            if (!r.array(n, nat, "frames", frames)) return false;
            for (rapidjson::SizeType j = 0; frames && j < frames->Size(); ++j) {
                std::string fat = Reader::item(Reader::field(nat, "frames"), j);
                if (!(*frames)[j].IsObject()) return r.fail(fat, "must be an object");
                studio::ActionFrame* frame = readFrame(r, (*frames)[j], fat);
                if (!frame) return false;
                actionNode->addFrame(frame);
            }
            object->addActionNode(actionNode);
        }
        actions.pushBack(object);
    }
    // The actions are stored under the name as passed, so playActionByName must use the same
    // spelling, not the resolved path.
    studio::ActionManagerEx::getInstance()->setActionsOfFile(file, actions);
    return true;
}

}  // namespace editorfile
}  // namespace studio
