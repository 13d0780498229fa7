// Plays animations on numbered tracks, cross-fading replaced entries with the
// durations of the mix table, and reports start, end, complete and keyed events.
#pragma once

namespace skeleton {

struct AnimationStateData;
struct AnimationState;
struct Animation;
struct Event;
struct Skeleton;

enum TrackEventType {
    ANIMATION_START = 0,
    ANIMATION_END = 1,
    ANIMATION_COMPLETE = 2,
    ANIMATION_EVENT = 3,
};

using AnimationStateListener = void (*)(AnimationState* state, int trackIndex, TrackEventType type, Event* event,
                                        int loopCount);

class TrackEntry {
public:
    AnimationState* state;
    TrackEntry* next;      // the first queued entry
    TrackEntry* previous;  // the entry being mixed out
    Animation* animation;
    int loop;
    float delay;
    float time;      // default 0
    float lastTime;  // default -1
    float endTime;
    float timeScale;  // default 1
    AnimationStateListener listener;
    float mixTime, mixDuration;
    float mix;  // default 1
    void* rendererObject;
};

// Fired events collected by one apply of one track; more are dropped.
constexpr int kFiredEventsCapacity = 64;
// Track indexes from 0 up to this bound (exclusive) are accepted.
constexpr int kMaxTracks = 1024;

struct AnimationState {
    AnimationStateData* data;  // not owned
    float timeScale;           // default 1
    AnimationStateListener listener;
    int tracksCount;
    TrackEntry** tracks;
    void* rendererObject;
    Event** events;  // kFiredEventsCapacity entries
    // The entry that the notification being delivered is about (to its own
    // listener and to the state's), or none. A track's entry leaves the track
    // before its end is reported, so a listener cannot find it through the track.
    TrackEntry* notifyingEntry;
    TrackEntry* (*createTrackEntry)(AnimationState* state);
    void (*disposeTrackEntry)(TrackEntry* entry);
};

// The default hooks: a zero-filled entry with the defaults above; dispose
// disposes the entry's previous entry through the state's hook, then the entry.
TrackEntry* TrackEntry_create(AnimationState* state);
void TrackEntry_dispose(TrackEntry* entry);

AnimationState* AnimationState_create(AnimationStateData* data);
void AnimationState_dispose(AnimationState* self);
void AnimationState_update(AnimationState* self, float delta);
void AnimationState_apply(AnimationState* self, Skeleton* skeleton);
TrackEntry* AnimationState_getCurrent(const AnimationState* self, int trackIndex);

// Both refuse (none, with a log line) a track index outside 0..kMaxTracks-1 and
// an animation of none.
TrackEntry* setAnimation(AnimationState* self, int trackIndex, Animation* animation, int loop);
TrackEntry* addAnimation(AnimationState* self, int trackIndex, Animation* animation, int loop, float delay);
// By name: none when the skeleton data has no such animation.
TrackEntry* AnimationState_setAnimationByName(AnimationState* self, int trackIndex, const char* animationName,
                                              int loop);
TrackEntry* AnimationState_addAnimationByName(AnimationState* self, int trackIndex, const char* animationName, int loop,
                                              float delay);
void clearTrack(AnimationState* self, int trackIndex);
void clearTracks(AnimationState* self);

}  // namespace skeleton
