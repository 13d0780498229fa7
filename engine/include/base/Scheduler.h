// The scheduler: per-frame updates by priority, timers with interval, repeat and
// delay, and script entries that call back into the script engine.
#pragma once
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace cc {

class Scheduler;

using ccSchedulerFunc = std::function<void(float)>;

// Repeat count that never runs out.
constexpr unsigned int CC_REPEAT_FOREVER = UINT_MAX - 1;

class Timer : public Ref {
public:
    // repeat counts the runs after the first; CC_REPEAT_FOREVER never stops.
    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }
    // Advances the timer and fires it as often as the elapsed time allows, at
    // most MAX_CATCH_UP times; an interval shorter than the director's frame
    // interval fires at most once per update.
    void update(float dt);
    static const int MAX_CATCH_UP = 8;
    // Fires once (the base timer does nothing).
    virtual void trigger() {}
    // Stops the timer (the base timer only marks itself done).
    virtual void cancel() { _done = true; }
    bool isDone() const { return _done; }
    unsigned int getTimesExecuted() const { return _timesExecuted; }

protected:
    Timer() = default;
    Scheduler* _scheduler = nullptr;
    float _elapsed = 0.f;
    float _lastInterval = 0.f;  // the time passed to the current trigger
    bool _runForever = false;
    bool _useDelay = false;
    bool _done = false;
    unsigned int _timesExecuted = 0;
    unsigned int _repeat = 0;
    float _delay = 0.f;
    float _interval = 0.f;
    friend class Scheduler;
};

// A timer that calls a function with the time since its last run.
class TimerTargetCallback : public Timer {
public:
    TimerTargetCallback(Scheduler* scheduler, void* target, const ccSchedulerFunc& callback, const std::string& key,
                        float seconds, unsigned int repeat, float delay);
    void trigger() override;
    void cancel() override;
    void* getTarget() const { return _target; }
    const std::string& getKey() const { return _key; }

private:
    void* _target;
    ccSchedulerFunc _callback;
    std::string _key;
};

// A timer that sends a SCHEDULE_EVENT with its script handler id.
class TimerScriptHandler : public Timer {
public:
    TimerScriptHandler(Scheduler* scheduler, int handler, float seconds);
    // The entry owns its handler id: the script engine forgets it with the entry.
    ~TimerScriptHandler() override;
    void trigger() override;
    void cancel() override;
    int getScriptHandler() const { return _scriptHandler; }

private:
    int _scriptHandler;
};

class Scheduler : public Ref {
public:
    static const int PRIORITY_SYSTEM = INT_MIN;
    static const int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    Scheduler();
    ~Scheduler() override;

    // Scales the time given to every update and timer (1 is normal speed). A
    // NaN or infinite scale is refused with a log line and the scale stays.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }

    // One frame of scheduled work.
    void update(float dt);

    // Keyed callbacks of a target; scheduling an existing key changes its interval.
    // A null target, an empty callback or an empty key is refused.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // The per-frame update of a target: lower priorities run first. A target has
    // at most one; scheduling again changes its priority.
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        if (!target) return;
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(void* target);
    bool hasUpdate(void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    // Script entries: the handler id receives SCHEDULE_EVENT every interval. Ids start at 1.
    unsigned int scheduleScriptFunc(unsigned int handler, float interval, bool paused);
    void unscheduleScriptEntry(unsigned int scheduleScriptEntryID);
    size_t getScriptEntryCount() const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    std::set<void*> pauseAllTargets();
    std::set<void*> pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(const std::set<void*>& targets);

    // Runs the function at the start of the next update.
    void performFunctionInMainThread(const std::function<void()>& function);

private:
    struct UpdateEntry {
        void* target;
        ccSchedulerFunc callback;
        int priority;
        bool paused;
        bool markedForDeletion;
        unsigned long order;
    };
    struct TargetTimers {
        std::vector<TimerTargetCallback*> timers;
        bool paused = false;
    };
    struct ScriptEntry {
        unsigned int id;
        TimerScriptHandler* timer;  // null once released ahead of the purge
        bool paused;
        bool markedForDeletion;
    };

    void purgeDeleted();
    void purgeScriptEntries();
    void insertUpdate(const UpdateEntry& entry);
    UpdateEntry* findUpdate(void* target);
    const UpdateEntry* findUpdate(void* target) const;

    float _timeScale = 1.f;
    std::vector<UpdateEntry> _updates;         // sorted by priority, then order of scheduling
    std::vector<UpdateEntry> _pendingUpdates;  // scheduled during an update
    unsigned long _updateOrder = 0;
    std::unordered_map<void*, TargetTimers> _timers;
    std::vector<void*> _timerTargetOrder;  // targets in the order they got their first timer
    // Script entries in the order of scheduling; the index finds a live
    // entry's place by its id, and the count says how many removed entries
    // wait for the purge.
    std::vector<ScriptEntry> _scriptEntries;
    std::unordered_map<unsigned int, size_t> _scriptIndex;
    size_t _scriptEntriesMarked = 0;
    unsigned int _nextScriptEntryId = 1;
    std::vector<std::function<void()>> _functionsToPerform;
    bool _updating = false;
    bool _needsPurge = false;
};

}  // namespace cc
