#include "base/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "base/Services.h"

namespace cc {

// ---------------------------------------------------------------- timers

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay) {
    _elapsed = 0.f;
    _timesExecuted = 0;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.f;
    _repeat = repeat;
    _runForever = repeat == CC_REPEAT_FOREVER;
    _done = false;
}

void Timer::update(float dt) {
    if (_done) return;
    _elapsed += dt;
    if (_useDelay) {
        if (_elapsed < _delay) return;
        _lastInterval = _delay;
        trigger();
        _elapsed -= _delay;
        ++_timesExecuted;
        _useDelay = false;
        if (!_runForever && _timesExecuted > _repeat) {
            cancel();
            return;
        }
    }
    // An interval of 0, or one shorter than the frame, fires once per update
    // with the time since the last call: the float arithmetic of a tiny
    // interval would otherwise make no progress.
    float frame = float(Services::getAnimationInterval());
    if (!(_interval > 0.f) || _interval < frame) {
        if (_interval > 0.f && _elapsed < _interval) return;
        _lastInterval = _elapsed;
        _elapsed = 0.f;
        trigger();
        ++_timesExecuted;
        if (!_runForever && _timesExecuted > _repeat) cancel();
        return;
    }
    // A late frame catches up by a few calls at most; the rest is dropped.
    for (int calls = 0; !_done && _elapsed >= _interval; ++calls) {
        if (calls == MAX_CATCH_UP) {
            _elapsed = 0.f;
            break;
        }
        _lastInterval = _interval;
        trigger();
        _elapsed -= _interval;
        ++_timesExecuted;
        if (!_runForever && _timesExecuted > _repeat) {
            cancel();
            break;
        }
    }
}

TimerTargetCallback::TimerTargetCallback(Scheduler* scheduler, void* target, const ccSchedulerFunc& callback,
                                         const std::string& key, float seconds, unsigned int repeat, float delay)
    : _target(target), _callback(callback), _key(key) {
    _scheduler = scheduler;
    setupTimerWithInterval(seconds, repeat, delay);
}

void TimerTargetCallback::trigger() {
    if (_callback) _callback(_lastInterval);
}

void TimerTargetCallback::cancel() {
    _done = true;
    if (_scheduler) _scheduler->unschedule(_key, _target);
}

TimerScriptHandler::TimerScriptHandler(Scheduler* scheduler, int handler, float seconds) : _scriptHandler(handler) {
    _scheduler = scheduler;
    setupTimerWithInterval(seconds, CC_REPEAT_FOREVER, 0.f);
}

TimerScriptHandler::~TimerScriptHandler() {
    if (_scriptHandler == 0) return;
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        engine->removeScriptHandler(_scriptHandler);
}

void TimerScriptHandler::trigger() {
    if (_scriptHandler == 0) return;
    ScheduleEventData data(_scriptHandler, _lastInterval);
    ScriptEvent event(SCHEDULE_EVENT, &data);
    ScriptEngineManager::sendEventToScript(event);
}

void TimerScriptHandler::cancel() { _done = true; }

// ---------------------------------------------------------------- scheduler

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (auto& kv : _timers)
        for (TimerTargetCallback* t : kv.second.timers) t->release();
    for (ScriptEntry& e : _scriptEntries)
        if (e.timer) e.timer->release();
}

void Scheduler::setTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        log("Scheduler: the time scale %g is refused; it stays %g", double(scale), double(_timeScale));
        return;
    }
    _timeScale = scale;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) {
    for (UpdateEntry& e : _updates)
        if (e.target == target && !e.markedForDeletion) return &e;
    for (UpdateEntry& e : _pendingUpdates)
        if (e.target == target && !e.markedForDeletion) return &e;
    return nullptr;
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    return const_cast<Scheduler*>(this)->findUpdate(target);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback || key.empty()) {
        log("Scheduler::schedule: refused, null target, empty callback or empty key");
        return;
    }
    bool fresh = _timers.find(target) == _timers.end();
    TargetTimers& tt = _timers[target];
    if (fresh) {
        tt.paused = paused;
        _timerTargetOrder.push_back(target);
    }
    for (TimerTargetCallback* t : tt.timers) {
        if (t->getKey() == key && !t->isDone()) {
            t->setInterval(interval);
            return;
        }
    }
    tt.timers.push_back(new TimerTargetCallback(this, target, callback, key, interval, repeat, delay));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = _timers.find(target);
    if (it == _timers.end()) return;
    for (TimerTargetCallback* t : it->second.timers) {
        if (t->getKey() == key && !t->isDone()) {
            t->Timer::cancel();
            _needsPurge = true;
        }
    }
    if (!_updating) purgeDeleted();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    auto it = _timers.find(target);
    if (it == _timers.end()) return false;
    for (TimerTargetCallback* t : it->second.timers)
        if (t->getKey() == key && !t->isDone()) return true;
    return false;
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!target || !callback) return;
    if (UpdateEntry* e = findUpdate(target)) {
        if (e->priority == priority) return;
        e->markedForDeletion = true;
        _needsPurge = true;
    }
    UpdateEntry entry{target, callback, priority, paused, false, _updateOrder++};
    // While updating, the list must not move: new entries wait until the frame's end.
    if (_updating) {
        _pendingUpdates.push_back(entry);
        _needsPurge = true;
        return;
    }
    insertUpdate(entry);
    purgeDeleted();
}

void Scheduler::insertUpdate(const UpdateEntry& entry) {
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), entry,
                                [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    _updates.insert(pos, entry);
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (UpdateEntry& e : *list)
            if (e.target == target) {
                e.markedForDeletion = true;
                _needsPurge = true;
            }
    if (!_updating) purgeDeleted();
}

bool Scheduler::hasUpdate(void* target) const { return findUpdate(target) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    auto it = _timers.find(target);
    if (it != _timers.end()) {
        for (TimerTargetCallback* t : it->second.timers) t->Timer::cancel();
        _needsPurge = true;
    }
    unscheduleUpdate(target);
    if (!_updating) purgeDeleted();
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_SYSTEM); }

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (auto& kv : _timers)
        for (TimerTargetCallback* t : kv.second.timers) t->Timer::cancel();
    for (auto* list : {&_updates, &_pendingUpdates})
        for (UpdateEntry& e : *list)
            if (e.priority >= minPriority) e.markedForDeletion = true;
    for (ScriptEntry& e : _scriptEntries)
        if (!e.markedForDeletion) {
            e.markedForDeletion = true;
            ++_scriptEntriesMarked;
        }
    _scriptIndex.clear();
    _needsPurge = true;
    if (!_updating) purgeDeleted();
}

unsigned int Scheduler::scheduleScriptFunc(unsigned int handler, float interval, bool paused) {
    unsigned int id;
    do {  // once the ids wrap, one still in use is skipped
        id = _nextScriptEntryId++;
        if (_nextScriptEntryId == 0) _nextScriptEntryId = 1;
    } while (_scriptIndex.count(id));
    _scriptIndex[id] = _scriptEntries.size();
    _scriptEntries.push_back({id, new TimerScriptHandler(this, int(handler), interval), paused, false});
    return id;
}

// A removal finds its entry through the index and only marks it, so each one
// costs the same however many entries there are. Outside an update the entry
// lets go of its handler at once, and the list is compacted when half of it is
// removed entries; during an update the list keeps its places until the
// update's end.
void Scheduler::unscheduleScriptEntry(unsigned int id) {
    auto it = _scriptIndex.find(id);
    if (it == _scriptIndex.end()) return;
    ScriptEntry& e = _scriptEntries[it->second];
    _scriptIndex.erase(it);
    e.markedForDeletion = true;
    e.timer->cancel();
    ++_scriptEntriesMarked;
    if (_updating) return;
    TimerScriptHandler* timer = e.timer;
    e.timer = nullptr;
    timer->release();
    if (_scriptEntriesMarked * 2 > _scriptEntries.size()) purgeScriptEntries();
}

size_t Scheduler::getScriptEntryCount() const { return _scriptIndex.size(); }

// One pass that keeps the order: many entries removed in one frame cost no
// more than one, and a frame without removals costs nothing here.
void Scheduler::purgeScriptEntries() {
    if (_scriptEntriesMarked == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < _scriptEntries.size(); ++i) {
        ScriptEntry& e = _scriptEntries[i];
        if (e.markedForDeletion) {
            if (TimerScriptHandler* timer = e.timer) {
                e.timer = nullptr;
                timer->release();
            }
            continue;
        }
        if (kept != i) {
            _scriptEntries[kept] = e;
            _scriptIndex[e.id] = kept;
        }
        ++kept;
    }
    _scriptEntries.erase(_scriptEntries.begin() + long(kept), _scriptEntries.end());
    _scriptEntriesMarked = 0;
}

void Scheduler::pauseTarget(void* target) {
    if (!target) return;
    auto it = _timers.find(target);
    if (it != _timers.end()) it->second.paused = true;
    for (auto* list : {&_updates, &_pendingUpdates})
        for (UpdateEntry& e : *list)
            if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (!target) return;
    auto it = _timers.find(target);
    if (it != _timers.end()) it->second.paused = false;
    for (auto* list : {&_updates, &_pendingUpdates})
        for (UpdateEntry& e : *list)
            if (e.target == target) e.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _timers.find(target);
    if (it != _timers.end()) return it->second.paused;
    const UpdateEntry* e = findUpdate(target);
    return e ? e->paused : false;
}

std::set<void*> Scheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM); }

std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    std::set<void*> paused;
    for (auto& kv : _timers) {
        kv.second.paused = true;
        paused.insert(kv.first);
    }
    for (UpdateEntry& e : _updates)
        if (e.priority >= minPriority && !e.markedForDeletion) {
            e.paused = true;
            paused.insert(e.target);
        }
    return paused;
}

void Scheduler::resumeTargets(const std::set<void*>& targets) {
    for (void* t : targets) resumeTarget(t);
}

void Scheduler::performFunctionInMainThread(const std::function<void()>& function) {
    if (function) _functionsToPerform.push_back(function);
}

void Scheduler::purgeDeleted() {
    if (!_needsPurge) return;
    _needsPurge = false;
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                  [](const UpdateEntry& e) { return e.markedForDeletion; }),
                   _updates.end());
    std::vector<UpdateEntry> pending;
    pending.swap(_pendingUpdates);
    for (const UpdateEntry& e : pending)
        if (!e.markedForDeletion) insertUpdate(e);
    for (auto it = _timers.begin(); it != _timers.end();) {
        auto& timers = it->second.timers;
        for (auto t = timers.begin(); t != timers.end();) {
            if ((*t)->isDone()) {
                (*t)->release();
                t = timers.erase(t);
            } else {
                ++t;
            }
        }
        if (timers.empty()) {
            _timerTargetOrder.erase(std::remove(_timerTargetOrder.begin(), _timerTargetOrder.end(), it->first),
                                    _timerTargetOrder.end());
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    purgeScriptEntries();
}

void Scheduler::update(float dt) {
    if (_updating) return;  // no nested updates
    _updating = true;
    retain();
    if (_timeScale != 1.f) dt *= _timeScale;

    std::vector<std::function<void()>> functions;
    functions.swap(_functionsToPerform);
    for (auto& f : functions) f();

    // Per-frame updates by priority (work scheduled now starts next frame).
    for (size_t i = 0; i < _updates.size(); ++i) {
        if (_updates[i].markedForDeletion || _updates[i].paused) continue;
        ccSchedulerFunc callback = _updates[i].callback;  // the callback may unschedule itself
        callback(dt);
    }

    // Timers, by target in the order the targets were first scheduled.
    std::vector<void*> targets = _timerTargetOrder;
    for (void* target : targets) {
        auto it = _timers.find(target);
        if (it == _timers.end() || it->second.paused) continue;
        std::vector<TimerTargetCallback*> timers = it->second.timers;
        for (TimerTargetCallback* t : timers) t->retain();
        for (TimerTargetCallback* t : timers) {
            auto again = _timers.find(target);
            if (again == _timers.end() || again->second.paused) break;
            if (!t->isDone()) t->update(dt);
        }
        for (TimerTargetCallback* t : timers) t->release();
    }

    // Script entries. While the scheduler updates, an entry is only marked
    // when it is removed (the purge waits for the end of the update) and a new
    // one is appended, so the first `count` entries keep their places: each is
    // read at its index when its turn comes, which sees a removal or a pause
    // made by an earlier entry at once, and entries added now wait for the
    // next update. The timer is retained around its call because the handler
    // may remove its own entry.
    const size_t count = _scriptEntries.size();
    for (size_t i = 0; i < count; ++i) {
        const ScriptEntry& e = _scriptEntries[i];
        if (e.markedForDeletion || e.paused) continue;
        TimerScriptHandler* timer = e.timer;
        timer->retain();
        timer->update(dt);
        timer->release();
    }

    _needsPurge = true;
    _updating = false;
    purgeDeleted();
    release();
}

}  // namespace cc
