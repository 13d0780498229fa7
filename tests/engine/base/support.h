// A script engine that records what the engine sends it, and small helpers.
#pragma once
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "events/Touch.h"

namespace enginetest {

// One record per event handed to sendEvent. A field the event's type does not fill keeps its
// default (null object, action -1, handler 0, zero time, location and touch count), so compare
// fields only after checking the type.
struct Sent {
    int type;
    void* object = nullptr;  // node, layer or item
    int action = -1;         // node action, touch phase or key code
    int handler = 0;
    float elapsed = 0.f;
    float x = 0.f, y = 0.f;  // touch location in GL coordinates
    size_t touches = 0;
};

// The constructor registers the instance as the script engine and the destructor removes it, so an
// instance receives only the events sent while it is alive.
class RecordingEngine : public cc::ScriptEngineProtocol {
public:
    RecordingEngine() { cc::ScriptEngineManager::getInstance()->setScriptEngine(this); }
    ~RecordingEngine() override { cc::ScriptEngineManager::getInstance()->removeScriptEngine(); }

    void removeScriptObject(cc::Ref*) override {}
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(int, const std::string&) override { return false; }

    // Copies what each event type carries into a Sent, appends it in arrival order and returns
    // result, so a test that sets result to 1 makes every handler report that it claimed the
    // event.
    int sendEvent(cc::ScriptEvent* event) override {
        Sent s{event->type};
        switch (event->type) {
            case cc::NODE_EVENT: {
                auto* d = static_cast<cc::ScriptEventData*>(event->data);
                s.object = d->object;
                // A node event's value points at an int holding the node action, such as
                // kNodeOnExit.
                s.action = *static_cast<int*>(d->value);
                break;
            }
            case cc::MENU_CLICKED_EVENT: s.object = static_cast<cc::ScriptEventData*>(event->data)->object; break;
            case cc::SCHEDULE_EVENT: {
                auto* d = static_cast<cc::ScheduleEventData*>(event->data);
                s.handler = d->handler;
                s.elapsed = d->elapsed;
                break;
            }
            case cc::TOUCH_EVENT: {
                auto* d = static_cast<cc::TouchEventData*>(event->data);
                s.object = d->layer;
                s.action = d->action;
                // The view location is mapped to GL coordinates through the director at the moment
                // the event is sent, so the recorded x and y depend on the view and design size
                // then in force: in a 960x640 frame, a view y of 40 is recorded as 600.
                cc::Vec2 p = cc::Director::getInstance()->convertToGL(d->touch->getLocationInView());
                s.x = p.x;
                s.y = p.y;
                break;
            }
            case cc::TOUCHES_EVENT: {
                auto* d = static_cast<cc::TouchesEventData*>(event->data);
                s.object = d->layer;
                s.action = d->action;
                // Only the number of touches is kept, not their positions.
                s.touches = d->touches->size();
                break;
            }
            case cc::KEYPAD_EVENT: {
                auto* d = static_cast<cc::KeypadEventData*>(event->data);
                s.object = d->layer;
                s.action = d->keyCode;
                break;
            }
            case cc::ACCELEROMETER_EVENT: s.object = static_cast<cc::ScriptEventData*>(event->data)->object; break;
            // Any other type is recorded with its type alone.
            default: break;
        }
        sent.push_back(s);
        return result;
    }

    // Node events (object, action) in order, for one node or all.
    std::vector<int> nodeActions(const void* node) const {
        std::vector<int> out;
        for (const Sent& s : sent)
            if (s.type == cc::NODE_EVENT && s.object == node) out.push_back(s.action);
        return out;
    }
    // Builds a new vector on each call, so a count taken before a step and one taken after it can
    // be compared directly.
    std::vector<Sent> ofType(int type) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.type == type) out.push_back(s);
        return out;
    }

    // Every event in the order it was sent; tests clear it to look at the events of a single step.
    std::vector<Sent> sent;
    int result = 0;
};

// Clears the current autorelease pool at once, so anything held only by the pool is freed here
// rather than at the end of the next frame.
inline void drain() { cc::PoolManager::getInstance()->getCurrentPool()->clear(); }

// Runs frames with a fixed step.
inline void frames(int n, float dt = 1.f / 60.f) {
    cc::Director* d = cc::Director::getInstance();
    // A fixed step makes each mainLoop advance the clock by exactly dt, so four frames at 0.25 add
    // exactly 1.0 to the total time.
    d->setFixedDeltaTime(dt);
    for (int i = 0; i < n; ++i) d->mainLoop();
}

// Makes the scene the running one (in place of any running) and runs a
// frame, so that it has entered by the time this returns.
inline void runScene(cc::Scene* scene) {
    cc::Director* d = cc::Director::getInstance();
    // runWithScene is refused while a scene is running, so the branch chooses replaceScene
    // whenever one is.
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    // A scene change takes effect only on the next frame, so this frame makes it the running,
    // entered scene.
    frames(1);
}

}  // namespace enginetest
