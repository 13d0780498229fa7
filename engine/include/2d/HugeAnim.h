// This engine build's large animations: a process-wide manager that loads and
// purges animations by name, and a node that plays them.
//
// An animation is known by its name once loaded. A node shows one animation and
// plays its clips by name; each clip loop lasts getLoopDuration() seconds of
// scheduler time. A loop count of 0 or less plays forever.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "2d/Node.h"

namespace cc {

class HugeAnimManager {
public:
    static HugeAnimManager* getInstance();
    static void destroyInstance();
    // Adds each non-empty name to the loaded animations (names already loaded are kept).
    virtual void loadAnimations(std::vector<std::string>& names);
    // Forgets every loaded animation; nodes that show one stop.
    virtual void purgeAnimations();
    bool isAnimationLoaded(const std::string& name) const { return _loaded.count(name) > 0; }
    std::vector<std::string> getLoadedAnimations() const { return {_loaded.begin(), _loaded.end()}; }
    unsigned int getPurgeCount() const { return _purgeCount; }
    virtual ~HugeAnimManager() = default;

protected:
    HugeAnimManager() = default;
    std::set<std::string> _loaded;
    unsigned int _purgeCount = 0;
};

class HugeAnimeNode : public Node {
public:
    // A node showing the loaded animation of that name; null for an empty or unloaded name.
    static HugeAnimeNode* animCreate(std::string animation);
    // Plays the clip the given number of loops, then stops.
    virtual void Play(std::string clip, int loops);
    // Plays the first clip, then the second.
    virtual void Play(std::string clip, int loops, std::string nextClip, int nextLoops);
    virtual void Stop();

    const std::string& getAnimationName() const { return _animation; }
    const std::string& getCurrentClip() const { return _clip; }
    bool isPlaying() const { return _playing; }
    // Loops finished of the current clip.
    int getLoopsPlayed() const { return _loopsPlayed; }
    float getLoopDuration() const { return _loopDuration; }
    // A non-positive duration is refused.
    void setLoopDuration(float seconds);
    std::string getDescription() const override;

protected:
    HugeAnimeNode() = default;
    ~HugeAnimeNode() override;
    void start(const std::string& clip, int loops, const std::string& nextClip, int nextLoops);
    void tick(float dt);

    std::string _animation;
    std::string _clip;
    int _loops = 0;
    std::string _nextClip;
    int _nextLoops = 0;
    bool _hasNext = false;
    bool _playing = false;
    int _loopsPlayed = 0;
    float _loopElapsed = 0.f;
    float _loopDuration = 1.f;
};

}  // namespace cc
