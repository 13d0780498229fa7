// The skeleton renderer with an animation state: every frame it advances the
// state, applies it and recomputes the world transforms. It plays animations by
// name on tracks and turns the state's notifications into callbacks, four per
// node and, on request, four per track entry.
//
// Callbacks may change the node while they run: a callback that replaces a
// listener, clears its track, sets a new animation or removes the node from the
// scene is safe. A listener replaced during a callback takes effect when the
// outermost callback returns; the node stays alive until the end of the frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonRenderer.h"

namespace skeleton {

struct AnimationStateData;
struct Event;
class TrackEntry;

using StartListener = std::function<void(int trackIndex)>;
using EndListener = std::function<void(int trackIndex)>;
using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
using EventListener = std::function<void(int trackIndex, Event* event)>;

// The four callbacks of one track entry (the entry's renderer object).
struct TrackListenerSet {
    StartListener startListener;
    EndListener endListener;
    CompleteListener completeListener;
    EventListener eventListener;
};

class SkeletonAnimation : public SkeletonRenderer {
public:
    static SkeletonAnimation* createWithData(SkeletonData* skeletonData);
    static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, Atlas* atlas, float scale = 1);
    static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                             float scale = 1);

    explicit SkeletonAnimation(SkeletonData* skeletonData);
    SkeletonAnimation(const std::string& skeletonDataFile, Atlas* atlas, float scale = 1);
    SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
    SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale,
                      const std::string& ball0, const std::string& ball31, const std::string& ball4,
                      const std::string& ball51, const std::string& ball21, const std::string& ball81,
                      const std::string& ball11, const std::string& ball32, const std::string& ball52,
                      const std::string& ball82, const std::string& ball22, const std::string& ball12);
    ~SkeletonAnimation() override;

    void update(float delta) override;

    virtual void onStateEvent(int trackIndex, TrackEventType type, Event* event, int loopCount);
    virtual void onEntryEvent(int trackIndex, TrackEventType type, Event* event, int loopCount);

    // Replaces the mix table (not owned by the node); every track is discarded
    // without end notifications.
    void setAnimationStateData(AnimationStateData* stateData);
    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);

    // None (and "Skeleton: Animation not found: %s" logged) for an unknown name.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    // During a notification the entry it is about (an ending entry has already
    // left its track), otherwise the track's current entry.
    TrackEntry* getNotifiedEntry(int trackIndex) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    // An empty callback removes the node's callback.
    void setStartListener(const StartListener& listener);
    void setEndListener(const EndListener& listener);
    void setCompleteListener(const CompleteListener& listener);
    void setEventListener(const EventListener& listener);
    // The callbacks of one entry; a null entry is refused.
    void setTrackStartListener(TrackEntry* entry, const StartListener& listener);
    void setTrackEndListener(TrackEntry* entry, const EndListener& listener);
    void setTrackCompleteListener(TrackEntry* entry, const CompleteListener& listener);
    void setTrackEventListener(TrackEntry* entry, const EventListener& listener);

    // None when the skeleton could not be loaded.
    AnimationState* getState() const { return _state; }

protected:
    void initAnimation();
    // Runs a state operation that may call back: the node stays alive until
    // the end of the frame, and changes made by callbacks wait for its end.
    template <class F>
    void callState(F&& operation);
    // Runs the change now, or after the outermost state operation.
    void changeLater(std::function<void()> change);
    void replaceState(AnimationStateData* stateData, bool owned);
    static void disposeEntryWithListeners(TrackEntry* entry);
    TrackListenerSet* listenerSet(TrackEntry* entry);

    AnimationState* _state = nullptr;
    bool _ownsAnimationStateData = false;
    StartListener _startListener;
    EndListener _endListener;
    CompleteListener _completeListener;
    EventListener _eventListener;

private:
    int _stateCalls = 0;  // nesting depth of state operations under way
    std::vector<std::function<void()>> _deferred;
};

}  // namespace skeleton
