/*
 * Keeps one current entry per track, each with a queue of entries through `next` and a mix-out
 * entry through `previous`. `AnimationState_update` advances times and moves a track on to its
 * queued entry once that entry's delay has passed. `AnimationState_apply` poses the skeleton and
 * reports keyed events and completions. All track changes go through `set_current` or
 * `clearTrack`, which take the entry off the track before notifying, so listeners may change
 * tracks from inside a notification. Entries are made and freed only through the state's
 * `createTrackEntry` and `disposeTrackEntry` hooks.
 */
#include "skeleton/AnimationState.h"

#include <cmath>
#include <cstring>

#include "base/Log.h"

#include "skeleton/Animation.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {

void dispose_entry(AnimationState* self, TrackEntry* entry) {
    if (entry) self->disposeTrackEntry(entry);
}

// Disposes an entry and every entry queued after it.
void dispose_queue(AnimationState* self, TrackEntry* entry) {
    // `next` is cleared before the hook runs, so the hook gets a detached entry and the walk does
    // not depend on what the hook does to it.
    while (entry) {
        TrackEntry* next = entry->next;
        entry->next = nullptr;
        dispose_entry(self, entry);
        entry = next;
    }
}

// Calls the entry's own listener with the entry recorded as the one notifying.
void notify_entry(AnimationState* self, TrackEntry* entry, int index, TrackEventType type, Event* event,
                  int loopCount) {
    // The outer value is restored afterwards, so a notification sent from inside a listener leaves
    // the right entry recorded once it returns.
    TrackEntry* outer = self->notifyingEntry;
    self->notifyingEntry = entry;
    entry->listener(self, index, type, event, loopCount);
    self->notifyingEntry = outer;
}

// Calls the state's listener about the entry.
void notify_state(AnimationState* self, TrackEntry* entry, int index, TrackEventType type, Event* event,
                  int loopCount) {
    TrackEntry* outer = self->notifyingEntry;
    self->notifyingEntry = entry;
    self->listener(self, index, type, event, loopCount);
    self->notifyingEntry = outer;
}

bool valid_track(int trackIndex, const char* operation) {
    if (trackIndex >= 0 && trackIndex < kMaxTracks) return true;
    cc::log("skeleton: %s refused track index %d (allowed 0..%d)", operation, trackIndex, kMaxTracks - 1);
    return false;
}

// Makes room for the track; returns its current entry.
TrackEntry* expand_to_index(AnimationState* self, int index) {
    // Growth copies the old slots into an array of exactly `index + 1`; a slot that is already in
    // range is returned without reallocating.
    if (index < self->tracksCount) return self->tracks[index];
    TrackEntry** tracks = SK_NEW_ARRAY(TrackEntry*, index + 1);
    if (self->tracksCount > 0) memcpy(tracks, self->tracks, sizeof(TrackEntry*) * self->tracksCount);
    SK_FREE(self->tracks);
    self->tracks = tracks;
    self->tracksCount = index + 1;
    return nullptr;
}

bool still_current(const AnimationState* self, int index, const TrackEntry* entry) {
    return index < self->tracksCount && self->tracks[index] == entry;
}

TrackEntry* new_entry(AnimationState* self, Animation* animation, int loop) {
    TrackEntry* entry = self->createTrackEntry(self);
    entry->animation = animation;
    entry->loop = loop;
    entry->endTime = animation->duration;
    return entry;
}

// Reports END for the replaced entry, chooses the mix-out source, then reports START for the new
// entry. Each listener call may change the track, so the state is checked again after each one.
void set_current(AnimationState* self, int index, TrackEntry* entry) {
    TrackEntry* current = expand_to_index(self, index);
    if (current) {
        TrackEntry* previous = current->previous;
        current->previous = nullptr;
        // The ending entry leaves the track before anyone hears of it, so a
        // listener that changes the track cannot dispose it under us.
        self->tracks[index] = nullptr;
        if (current->listener) notify_entry(self, current, index, ANIMATION_END, nullptr, 0);
        if (self->listener) notify_state(self, current, index, ANIMATION_END, nullptr, 0);
        // The mix duration comes from the pair of animations in the mix table; zero or less means
        // an immediate switch with nothing mixed out.
        entry->mixDuration = AnimationStateData_getMix(self->data, current->animation, entry->animation);
        if (entry->mixDuration > 0) {
            entry->mixTime = 0;
            // While a mix is in progress, mix from the closer of the two.
            if (previous && current->mixTime / current->mixDuration < 0.5f) {
                entry->previous = previous;
                dispose_entry(self, current);
            } else {
                entry->previous = current;
                dispose_entry(self, previous);
            }
        } else {
            dispose_entry(self, current);
            dispose_entry(self, previous);
        }
        // A listener may have put another entry on the track; this one wins.
        TrackEntry* intruder = expand_to_index(self, index);
        if (intruder && intruder != entry) dispose_queue(self, intruder);
    }
    self->tracks[index] = entry;

    if (entry->listener) {
        notify_entry(self, entry, index, ANIMATION_START, nullptr, 0);
        // The start listener put something else on the track, so the state listener is not told of
        // this entry.
        if (!still_current(self, index, entry)) return;
    }
    if (self->listener) notify_state(self, entry, index, ANIMATION_START, nullptr, 0);
}

}  // namespace

TrackEntry* TrackEntry_create(AnimationState* state) {
    TrackEntry* entry = SK_NEW(TrackEntry);
    entry->state = state;
    // -1 puts `lastTime` before any keyframe at time 0, so the first apply fires events keyed at
    // 0.
    entry->lastTime = -1;
    entry->timeScale = 1;
    entry->mix = 1;
    return entry;
}

void TrackEntry_dispose(TrackEntry* entry) {
    if (!entry) return;
    // The mix-out entry belongs to this entry and goes through the state's hook when there is one,
    // so a custom dispose sees it too.
    if (entry->previous) {
        if (entry->state && entry->state->disposeTrackEntry)
            entry->state->disposeTrackEntry(entry->previous);
        else
            TrackEntry_dispose(entry->previous);
    }
    SK_FREE(entry);
}

AnimationState* AnimationState_create(AnimationStateData* data) {
    AnimationState* self = SK_NEW(AnimationState);
    self->data = data;
    self->timeScale = 1;
    self->events = SK_NEW_ARRAY(Event*, kFiredEventsCapacity);
    self->createTrackEntry = TrackEntry_create;
    self->disposeTrackEntry = TrackEntry_dispose;
    return self;
}

void AnimationState_dispose(AnimationState* self) {
    if (!self) return;
    SK_FREE(self->events);
    for (int i = 0; i < self->tracksCount; ++i) dispose_queue(self, self->tracks[i]);
    SK_FREE(self->tracks);
    SK_FREE(self);
}

void AnimationState_update(AnimationState* self, float delta) {
    if (!self) return;
    // The state scale applies to every track; each entry's own scale multiplies it again.
    delta *= self->timeScale;
    for (int i = 0; i < self->tracksCount; ++i) {
        TrackEntry* current = self->tracks[i];
        if (!current) continue;
        current->time += delta * current->timeScale;
        if (TrackEntry* previous = current->previous) {
            // The mix clock runs at the mixed-out entry's speed, not the incoming one's.
            float previousDelta = delta * previous->timeScale;
            previous->time += previousDelta;
            current->mixTime += previousDelta;
        }
        if (TrackEntry* next = current->next) {
            // The queued entry's time is the current entry's last applied time less the delay; it
            // takes over once that is not negative. Example: delay 1.75 and lastTime 1.8 give it
            // time 0.05.
            next->time = current->lastTime - next->delay;
            if (next->time >= 0) {
                current->next = nullptr;  // the queue moves on with the next entry
                set_current(self, i, next);
            }
        } else if (!current->loop && current->lastTime >= current->endTime) {
            clearTrack(self, i);
        }
    }
}

void AnimationState_apply(AnimationState* self, Skeleton* skeleton) {
    if (!self || !skeleton) return;
    for (int i = 0; i < self->tracksCount; ++i) {
        TrackEntry* current = self->tracks[i];
        if (!current) continue;
        int eventsCount = 0;
        // `eventsCount` starts at zero for each track, so every track reuses the shared `events`
        // buffer.
        FiredEvents fired{self->events, &eventsCount, kFiredEventsCapacity};
        float time = current->time;
        // Non-looping entries hold their last pose past the end.
        if (!current->loop && time > current->endTime) time = current->endTime;

        TrackEntry* previous = current->previous;
        if (!previous) {
            if (current->mix == 1)
                Animation_apply(current->animation, skeleton, current->lastTime, time, current->loop, &fired);
            else
                Animation_mix(current->animation, skeleton, current->lastTime, time, current->loop, &fired,
                              current->mix);
        } else {
            // Example: mixTime 0.1 of 0.4 with mix 1 gives alpha 0.25, the weight the incoming
            // animation gets over the pose left by the mixed-out entry.
            float alpha = current->mixTime / current->mixDuration * current->mix;
            float previousTime = previous->time;
            if (!previous->loop && previousTime > previous->endTime) previousTime = previous->endTime;
            // The mixed-out entry is posed at a single instant and gets no fired-events list, so
            // it reports no events.
            Animation_apply(previous->animation, skeleton, previousTime, previousTime, previous->loop, nullptr);
            if (alpha >= 1) {
                alpha = 1;
                // At full weight the mixed-out entry is applied one last time above, then
                // disposed.
                dispose_entry(self, previous);
                current->previous = nullptr;
            }
            Animation_mix(current->animation, skeleton, current->lastTime, time, current->loop, &fired, alpha);
        }

        bool replaced = false;
        // A listener may replace or dispose `current`; once the track no longer holds it, nothing
        // of it is touched again and any remaining events are dropped.
        for (int ii = 0; ii < eventsCount && !replaced; ++ii) {
            Event* event = self->events[ii];
            if (current->listener) {
                notify_entry(self, current, i, ANIMATION_EVENT, event, 0);
                if (!still_current(self, i, current)) {
                    replaced = true;
                    break;
                }
            }
            if (self->listener) {
                notify_state(self, current, i, ANIMATION_EVENT, event, 0);
                if (!still_current(self, i, current)) replaced = true;
            }
        }
        if (replaced) continue;

        bool complete;
        // A looping entry completes when its time wraps past a multiple of `endTime`. Example:
        // endTime 2, lastTime 1.9, time 2.1 gives 1.9 > 0.1. A non-looping one completes once,
        // when it first crosses `endTime`.
        if (current->loop)
            complete = fmodf(current->lastTime, current->endTime) > fmodf(time, current->endTime);
        else
            complete = current->lastTime < current->endTime && time >= current->endTime;
        if (complete) {
            // The loop count passed to listeners is `time / endTime`, made an integer.
            int count = toIntSaturating(time / current->endTime);
            if (current->listener) {
                notify_entry(self, current, i, ANIMATION_COMPLETE, nullptr, count);
                if (!still_current(self, i, current)) continue;
            }
            if (self->listener) {
                notify_state(self, current, i, ANIMATION_COMPLETE, nullptr, count);
                if (!still_current(self, i, current)) continue;
            }
        }
        // Stores the unclamped time, so the next apply fires the events between this time and the
        // new one.
        current->lastTime = current->time;
    }
}

TrackEntry* AnimationState_getCurrent(const AnimationState* self, int trackIndex) {
    if (!self || trackIndex < 0 || trackIndex >= self->tracksCount) return nullptr;
    return self->tracks[trackIndex];
}

TrackEntry* setAnimation(AnimationState* self, int trackIndex, Animation* animation, int loop) {
    if (!self || !valid_track(trackIndex, "setAnimation")) return nullptr;
    if (!animation) return nullptr;
    TrackEntry* current = expand_to_index(self, trackIndex);
    if (current) {
        // Everything queued behind the current entry is dropped; the current entry itself is ended
        // and mixed out by `set_current`.
        dispose_queue(self, current->next);
        current->next = nullptr;
    }
    TrackEntry* entry = new_entry(self, animation, loop);
    set_current(self, trackIndex, entry);
    return entry;
}

TrackEntry* addAnimation(AnimationState* self, int trackIndex, Animation* animation, int loop, float delay) {
    if (!self || !valid_track(trackIndex, "addAnimation")) return nullptr;
    if (!animation) return nullptr;
    TrackEntry* entry = new_entry(self, animation, loop);
    TrackEntry* last = expand_to_index(self, trackIndex);
    if (last) {
        while (last->next) last = last->next;
        last->next = entry;
    } else {
        self->tracks[trackIndex] = entry;
    }
    // A delay of zero or less is counted from the end of the entry before it, less the mix time,
    // so the cross-fade finishes as that entry ends. Example: endTime 2, mix 0.25 and delay 0 give
    // 1.75. On an empty track it starts at once.
    if (delay <= 0) {
        if (last)
            delay += last->endTime - AnimationStateData_getMix(self->data, last->animation, animation);
        else
            delay = 0;
    }
    entry->delay = delay;
    return entry;
}

TrackEntry* AnimationState_setAnimationByName(AnimationState* self, int trackIndex, const char* animationName,
                                              int loop) {
    if (!self || !self->data) return nullptr;
    // Both lookups go through the skeleton data of the mix table.
    Animation* animation = SkeletonData_findAnimation(self->data->skeletonData, animationName);
    return animation ? setAnimation(self, trackIndex, animation, loop) : nullptr;
}

TrackEntry* AnimationState_addAnimationByName(AnimationState* self, int trackIndex, const char* animationName, int loop,
                                              float delay) {
    if (!self || !self->data) return nullptr;
    Animation* animation = SkeletonData_findAnimation(self->data->skeletonData, animationName);
    return animation ? addAnimation(self, trackIndex, animation, loop, delay) : nullptr;
}

void clearTrack(AnimationState* self, int trackIndex) {
    if (!self || trackIndex < 0 || trackIndex >= self->tracksCount) return;
    TrackEntry* current = self->tracks[trackIndex];
    if (!current) return;
    // Off the track first: a listener that sets a new animation here keeps it.
    self->tracks[trackIndex] = nullptr;
    if (current->listener) notify_entry(self, current, trackIndex, ANIMATION_END, nullptr, 0);
    if (self->listener) notify_state(self, current, trackIndex, ANIMATION_END, nullptr, 0);
    dispose_queue(self, current);
}

void clearTracks(AnimationState* self) {
    if (!self) return;
    // `tracksCount` is read on each pass, so tracks added by an END listener are visited too.
    for (int i = 0; i < self->tracksCount; ++i) clearTrack(self, i);
    // An end listener may have set new animations; those tracks stay.
    int count = self->tracksCount;
    while (count > 0 && !self->tracks[count - 1]) --count;
    // Only empty slots at the end are dropped from the count; empty slots between filled tracks
    // stay.
    self->tracksCount = count;
}

}  // namespace skeleton
