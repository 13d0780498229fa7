// What the frame loop hands out to the rest of the engine, on the ground floor so
// that no lower file reaches up to the director for it: the scheduler, the event
// dispatcher and the action manager; the frame count, the fixed step and the
// animation interval; the win size, the eye distance and the flip between UI and
// GL points; the loop itself (base/FrameLoop.h); the work run at the end of
// each frame; and the work run once the loop has ended. The director
// (director/Director.h) creates and owns the objects and keeps these values
// here; its getters read them from here, and its setters write them.
#pragma once
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {

class ActionManager;
class EventDispatcher;
class FrameLoop;
class Scheduler;

class Services {
public:
    // The director's objects. Asking for one before the director exists brings
    // the director up, so a node made first still gets its scheduler.
    static Scheduler* getScheduler() { return filled()._scheduler; }
    static ActionManager* getActionManager() { return filled()._actionManager; }
    static EventDispatcher* getEventDispatcher() { return filled()._eventDispatcher; }
    // The frame loop: its scenes, its view, its end (base/FrameLoop.h).
    static FrameLoop* getLoop() { return filled()._loop; }

    // Frames run so far, the fixed step of every frame (0: real time) and the
    // interval the loop aims at.
    static unsigned int getTotalFrames() { return _state._totalFrames; }
    static float getFixedDeltaTime() { return _state._fixedDelta; }
    static double getAnimationInterval() { return _state._animationInterval; }

    // The win size in points; UI points (origin top left) and GL points (origin
    // bottom left) flip over its height.
    static Size getWinSize() { return Size(_state._winWidth, _state._winHeight); }
    static Vec2 convertToGL(const Vec2& uiPoint) { return Vec2(uiPoint.x, _state._winHeight - uiPoint.y); }
    static Vec2 convertToUI(const Vec2& glPoint) { return Vec2(glPoint.x, _state._winHeight - glPoint.y); }
    // The eye distance at which the 60-degree perspective shows the z = 0 plane
    // at exactly one point per pixel: height / (2 tan 30 degrees).
    static float getZEye();

    // --- the director's side. The objects are stored as given (the director
    // holds their references).
    static void setScheduler(Scheduler* scheduler) { _state._scheduler = scheduler; }
    static void setActionManager(ActionManager* manager) { _state._actionManager = manager; }
    static void setEventDispatcher(EventDispatcher* dispatcher) { _state._eventDispatcher = dispatcher; }
    static void setLoop(FrameLoop* loop) { _state._loop = loop; }
    static void countFrame() { ++_state._totalFrames; }
    static void setFixedDeltaTime(float dt) { _state._fixedDelta = dt; }
    static void setAnimationInterval(double interval) { _state._animationInterval = interval; }
    static void setWinSize(const Size& size) {
        _state._winWidth = size.width;
        _state._winHeight = size.height;
    }
    // Work to run once the main loop has ended and before the process's
    // teardown: a file of any floor adds a function here (each at most once,
    // up to 8), and Application::run, which ends the loop, runs them in the
    // order they came, so the loop reaches work of the floors above it
    // without including them. On the main thread.
    static void addLoopEndWork(void (*work)());
    static void runLoopEndWork();
    // Work to run at the end of each frame, once its update and draw are done:
    // a file of any floor adds a function here (each at most once, up to 8),
    // and the director runs them in the order they came at the end of every
    // frame it runs. On the main thread.
    static void addFrameEndWork(void (*work)());
    static void runFrameEndWork();

    // The function that brings the director up, set once by the director's source.
    static void setBringUp(void (*bringUp)()) { _state._bringUp = bringUp; }

private:
    struct State {
        Scheduler* _scheduler;
        ActionManager* _actionManager;
        EventDispatcher* _eventDispatcher;
        FrameLoop* _loop;
        unsigned int _totalFrames;
        float _fixedDelta;
        double _animationInterval;
        float _winWidth, _winHeight;
        void (*_bringUp)();
    };
    static const State& filled() {
        if (!_state._scheduler && _state._bringUp) _state._bringUp();
        return _state;
    }
    // Constant-initialized, so it holds its defaults before any code runs.
    static State _state;
};

}  // namespace cc
