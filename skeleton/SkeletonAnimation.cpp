/*
 * Connects the skeleton renderer to an animation state. The state's node-wide and per-entry
 * notifications come back through two static listeners, which find the node through the state's
 * renderer object and pass the notifications on to std::function callbacks. Each state operation
 * that can call back runs inside callState, which counts nesting, keeps the node retained and
 * queues changes made by callbacks until the outermost operation returns. Listener sets live in
 * each track entry's renderer object and are freed through the state's entry-dispose hook,
 * deferred the same way.
 */
#include "skeleton/SkeletonAnimation.h"

#include <utility>

#include "base/Log.h"

#include "skeleton/AnimationStateData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

namespace {

// replaceState stores the node as the state's renderer object. A null state or object gives no
// node, and the notification is dropped.
SkeletonAnimation* nodeOf(const AnimationState* state) {
    return state ? static_cast<SkeletonAnimation*>(state->rendererObject) : nullptr;
}

void stateListener(AnimationState* state, int trackIndex, TrackEventType type, Event* event, int loopCount) {
    if (SkeletonAnimation* node = nodeOf(state)) node->onStateEvent(trackIndex, type, event, loopCount);
}

// Only listenerSet installs this listener, so it runs just for entries that have a listener set.
void entryListener(AnimationState* state, int trackIndex, TrackEventType type, Event* event, int loopCount) {
    if (SkeletonAnimation* node = nodeOf(state)) node->onEntryEvent(trackIndex, type, event, loopCount);
}

template <class Start, class End, class Complete, class Ev>
void dispatch(TrackEventType type, int trackIndex, Event* event, int loopCount, const Start& start, const End& end,
              const Complete& complete, const Ev& onEvent) {
    // An empty std::function tests false and is skipped; event types not listed here call nothing.
    switch (type) {
        case ANIMATION_START:
            if (start) start(trackIndex);
            break;
        case ANIMATION_END:
            if (end) end(trackIndex);
            break;
        case ANIMATION_COMPLETE:
            if (complete) complete(trackIndex, loopCount);
            break;
        case ANIMATION_EVENT:
            if (onEvent) onEvent(trackIndex, event);
            break;
    }
}

}  // namespace

// ------------------------------------------------------------ construction

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* skeletonData) {
    auto* node = new SkeletonAnimation(skeletonData);
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile, Atlas* atlas, float scale) {
    auto* node = new SkeletonAnimation(skeletonDataFile, atlas, scale);
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                     float scale) {
    auto* node = new SkeletonAnimation(skeletonDataFile, atlasFile, scale);
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation(SkeletonData* skeletonData) : SkeletonRenderer(skeletonData, false) {
    initAnimation();
}

SkeletonAnimation::SkeletonAnimation(const std::string& skeletonDataFile, Atlas* atlas, float scale)
    : SkeletonRenderer(skeletonDataFile, atlas, scale) {
    initAnimation();
}

SkeletonAnimation::SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
    : SkeletonRenderer(skeletonDataFile, atlasFile, scale) {
    initAnimation();
}

SkeletonAnimation::SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale,
                                     const std::string& ball0, const std::string& ball31, const std::string& ball4,
                                     const std::string& ball51, const std::string& ball21, const std::string& ball81,
                                     const std::string& ball11, const std::string& ball32, const std::string& ball52,
                                     const std::string& ball82, const std::string& ball22, const std::string& ball12)
    : SkeletonRenderer(skeletonDataFile, atlasFile, scale, ball0, ball31, ball4, ball51, ball21, ball81, ball11, ball32,
                       ball52, ball82, ball22, ball12) {
    initAnimation();
}

void SkeletonAnimation::initAnimation() {
    // Without a skeleton there is nothing to animate: the node stays empty.
    if (!_skeleton) return;
    // The node owns this default mix table, so replaceState frees it together with the state.
    replaceState(AnimationStateData_create(_skeleton->data), true);
}

void SkeletonAnimation::replaceState(AnimationStateData* stateData, bool owned) {
    if (_state) {
        // The data pointer is read before the state that holds it is disposed.
        AnimationStateData* oldData = _state->data;
        AnimationState_dispose(_state);
        // Only a table the node created is freed; a table from setAnimationStateData stays with
        // the caller.
        if (_ownsAnimationStateData) AnimationStateData_dispose(oldData);
        _state = nullptr;
    }
    // The flag follows the new table even when that table is null, so a later call frees nothing.
    _ownsAnimationStateData = owned;
    if (!stateData) return;
    _state = AnimationState_create(stateData);
    // Entries freed by the state go through disposeEntryWithListeners, so their listener sets are
    // released with them.
    _state->rendererObject = this;
    _state->listener = stateListener;
    _state->disposeTrackEntry = disposeEntryWithListeners;
}

SkeletonAnimation::~SkeletonAnimation() {
    // The deferred work belongs to state operations that can no longer finish.
    _stateCalls = 0;
    _deferred.clear();
    // This runs with the depth at 0, so each listener set freed while the state disposes its
    // entries is deleted at once instead of being queued in a vector that is about to be
    // destroyed.
    replaceState(nullptr, false);
}

// ------------------------------------------------------------ state calls

template <class F>
void SkeletonAnimation::callState(F&& operation) {
    // The retain is matched by the autorelease at the end, so a callback that removes the node
    // does not free it while this call still uses it.
    retain();
    ++_stateCalls;
    operation();
    // Only the outermost call flushes the queue; nested calls made from callbacks just unwind the
    // depth.
    if (--_stateCalls == 0) {
        // A deferred change may itself defer nothing more: the depth is 0.
        while (!_deferred.empty()) {
            std::vector<std::function<void()>> changes;
            // The swap runs the batch from a local vector, so the queue can grow during the run,
            // and the loop then picks up the new changes.
            changes.swap(_deferred);
            for (auto& change : changes) change();
        }
    }
    autorelease();
}

void SkeletonAnimation::changeLater(std::function<void()> change) {
    // Example: a start listener that calls setStartListener runs at depth 1, so the new listener
    // is queued and the running one is not destroyed mid-call.
    if (_stateCalls > 0)
        _deferred.push_back(std::move(change));
    else
        change();
}

void SkeletonAnimation::update(float delta) {
    SkeletonRenderer::update(delta);
    if (!_state) return;
    // _timeScale scales only the state's time; the renderer's update above gets the raw delta.
    const float scaled = delta * _timeScale;
    // Both update and apply can fire listeners, so they run inside one state call.
    callState([&] {
        AnimationState_update(_state, scaled);
        AnimationState_apply(_state, _skeleton);
    });
    // Runs after apply so the world transforms show the new pose; with no state, the method
    // returns before reaching this.
    updateWorldTransform();
}

void SkeletonAnimation::setAnimationStateData(AnimationStateData* stateData) {
    if (!stateData || !_skeleton) return;
    // Deferred because replacing the state during a callback would dispose the state that is
    // calling back. The node does not take ownership of the table.
    changeLater([this, stateData] { replaceState(stateData, false); });
}

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
    // Writes into the current table, which may be shared when it came from setAnimationStateData.
    if (_state) AnimationStateData_setMixByName(_state->data, fromAnimation.c_str(), toAnimation.c_str(), duration);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    Animation* animation = _skeleton ? SkeletonData_findAnimation(_skeleton->data, name.c_str()) : nullptr;
    if (!animation || !_state) {
        cc::log("Skeleton: Animation not found: %s", name.c_str());
        return nullptr;
    }
    TrackEntry* entry = nullptr;
    callState([&] { entry = skeleton::setAnimation(_state, trackIndex, animation, loop ? 1 : 0); });
    // A start callback may have replaced the entry already; hand out only a live one.
    return getCurrent(trackIndex) == entry ? entry : nullptr;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    Animation* animation = _skeleton ? SkeletonData_findAnimation(_skeleton->data, name.c_str()) : nullptr;
    if (!animation || !_state) {
        cc::log("Skeleton: Animation not found: %s", name.c_str());
        return nullptr;
    }
    // Runs outside callState and returns the entry without the liveness check that setAnimation
    // makes.
    return skeleton::addAnimation(_state, trackIndex, animation, loop ? 1 : 0, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    return AnimationState_getCurrent(_state, trackIndex);
}

TrackEntry* SkeletonAnimation::getNotifiedEntry(int trackIndex) const {
    // While the state notifies, its notifying entry wins over the track's current entry, whatever
    // trackIndex is.
    if (_state && _state->notifyingEntry) return _state->notifyingEntry;
    return getCurrent(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    // Wrapped in callState so that callbacks fired while clearing can change the node.
    if (_state) callState([&] { skeleton::clearTracks(_state); });
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (_state) callState([&] { skeleton::clearTrack(_state, trackIndex); });
}

// ------------------------------------------------------------ notifications

void SkeletonAnimation::onStateEvent(int trackIndex, TrackEventType type, Event* event, int loopCount) {
    dispatch(type, trackIndex, event, loopCount, _startListener, _endListener, _completeListener, _eventListener);
}

void SkeletonAnimation::onEntryEvent(int trackIndex, TrackEventType type, Event* event, int loopCount) {
    if (!_state) return;
    // Looking up the notified entry rather than the current one lets an entry that has left its
    // track still reach its own callbacks.
    TrackEntry* entry = getNotifiedEntry(trackIndex);
    auto* set = entry ? static_cast<TrackListenerSet*>(entry->rendererObject) : nullptr;
    if (!set) return;
    dispatch(type, trackIndex, event, loopCount, set->startListener, set->endListener, set->completeListener,
             set->eventListener);
}

void SkeletonAnimation::disposeEntryWithListeners(TrackEntry* entry) {
    if (!entry) return;
    auto* set = static_cast<TrackListenerSet*>(entry->rendererObject);
    // The set is detached before the entry is freed, and the node is read from the entry while the
    // entry still exists.
    entry->rendererObject = nullptr;
    SkeletonAnimation* node = nodeOf(entry->state);
    TrackEntry_dispose(entry);
    if (!set) return;
    // With no node found there is no queue to wait on, so the set is deleted now.
    if (!node) {
        delete set;
        return;
    }
    // A set whose callback may be running is freed once the state operation ends.
    node->changeLater([set] { delete set; });
}

// ------------------------------------------------------------ listeners

void SkeletonAnimation::setStartListener(const StartListener& listener) {
    // The listener is copied into the change, so the caller's object need not outlive this call.
    changeLater([this, listener] { _startListener = listener; });
}

void SkeletonAnimation::setEndListener(const EndListener& listener) {
    changeLater([this, listener] { _endListener = listener; });
}

void SkeletonAnimation::setCompleteListener(const CompleteListener& listener) {
    changeLater([this, listener] { _completeListener = listener; });
}

void SkeletonAnimation::setEventListener(const EventListener& listener) {
    changeLater([this, listener] { _eventListener = listener; });
}

TrackListenerSet* SkeletonAnimation::listenerSet(TrackEntry* entry) {
    if (!entry) {
        cc::log("SkeletonAnimation: refused a track listener for no entry");
        return nullptr;
    }
    auto* set = static_cast<TrackListenerSet*>(entry->rendererObject);
    if (!set) {
        // The set is created on the first request for an entry and reused after that. It is
        // attached at once; only the callback assignment waits for changeLater.
        set = new TrackListenerSet();
        entry->rendererObject = set;
        entry->listener = entryListener;
    }
    return set;
}

void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, const StartListener& listener) {
    // listenerSet logs and refuses a null entry, and then no change is queued.
    if (TrackListenerSet* set = listenerSet(entry)) changeLater([set, listener] { set->startListener = listener; });
}

void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, const EndListener& listener) {
    if (TrackListenerSet* set = listenerSet(entry)) changeLater([set, listener] { set->endListener = listener; });
}

void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, const CompleteListener& listener) {
    if (TrackListenerSet* set = listenerSet(entry)) changeLater([set, listener] { set->completeListener = listener; });
}

void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, const EventListener& listener) {
    if (TrackListenerSet* set = listenerSet(entry)) changeLater([set, listener] { set->eventListener = listener; });
}

}  // namespace skeleton
