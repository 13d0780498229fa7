/*
 * Plays named clips on nodes whose animation name a process-wide manager has marked loaded,
 * counting finished loops on a per-frame tick. The manager is a singleton created on first use
 * that holds the set of loaded names. Nodes join a static live list at creation and leave it in
 * their destructor, which lets a purge stop every live node. Play records a clip and an optional
 * follow-up clip, then schedules the tick once. The tick advances time in whole loop durations,
 * moves to the follow-up when the first clip's loop count is reached, and stops after the last
 * clip.
 */
#include "2d/HugeAnim.h"

#include <algorithm>
#include <cstdio>

#include "base/Log.h"

namespace cc {

namespace {
HugeAnimManager* g_manager = nullptr;
const char* const kTickKey = "__huge_anime_tick";
// The nodes alive, so that a purge can stop them.
std::vector<HugeAnimeNode*>& liveNodes() {
    static std::vector<HugeAnimeNode*> nodes;
    return nodes;
}
}  // namespace

HugeAnimManager* HugeAnimManager::getInstance() {
    if (!g_manager) g_manager = new HugeAnimManager();
    return g_manager;
}

// Scripts may hold the instance, so it is reset in place, never freed.
void HugeAnimManager::destroyInstance() {
    // Assigning a fresh manager empties the loaded set while the pointer returned by getInstance
    // stays valid.
    if (g_manager) *g_manager = HugeAnimManager();
}

void HugeAnimManager::loadAnimations(std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (!n.empty()) _loaded.insert(n);
}

void HugeAnimManager::purgeAnimations() {
    _loaded.clear();
    ++_purgeCount;
    // A copy is walked, so erasures from the live list during the loop, such as the destructor
    // makes, cannot disturb the iteration.
    std::vector<HugeAnimeNode*> nodes = liveNodes();
    for (HugeAnimeNode* n : nodes) n->Stop();
}

HugeAnimeNode* HugeAnimeNode::animCreate(std::string animation) {
    if (animation.empty() || !HugeAnimManager::getInstance()->isAnimationLoaded(animation)) {
        log("HugeAnimeNode::animCreate: refused, animation \"%s\" is not loaded", animation.c_str());
        return nullptr;
    }
    auto* node = new HugeAnimeNode();
    node->_animation = animation;
    liveNodes().push_back(node);
    node->autorelease();
    return node;
}

HugeAnimeNode::~HugeAnimeNode() {
    auto& nodes = liveNodes();
    nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
}

void HugeAnimeNode::setLoopDuration(float seconds) {
    // Non-positive and NaN durations are ignored; a zero duration would keep the tick's loop from
    // ever ending.
    if (seconds > 0.f) _loopDuration = seconds;
}

void HugeAnimeNode::start(const std::string& clip, int loops, const std::string& nextClip, int nextLoops) {
    if (clip.empty() || !HugeAnimManager::getInstance()->isAnimationLoaded(_animation)) {
        log("HugeAnimeNode::Play: refused, empty clip or animation not loaded");
        return;
    }
    _clip = clip;
    _loops = loops;
    _nextClip = nextClip;
    _nextLoops = nextLoops;
    _hasNext = !nextClip.empty();
    _loopsPlayed = 0;
    _loopElapsed = 0.f;
    _playing = true;
    // The key check keeps a replay from scheduling a second tick.
    if (!isScheduled(kTickKey)) schedule([this](float dt) { tick(dt); }, kTickKey);
}

void HugeAnimeNode::Play(std::string clip, int loops) { start(clip, loops, "", 0); }

void HugeAnimeNode::Play(std::string clip, int loops, std::string nextClip, int nextLoops) {
    start(clip, loops, nextClip, nextLoops);
}

void HugeAnimeNode::Stop() {
    _playing = false;
    _hasNext = false;
    unschedule(kTickKey);
}

void HugeAnimeNode::tick(float dt) {
    if (!_playing) return;
    _loopElapsed += dt;
    // Each pass uses up one whole loop, so one long frame can end several. With 0.5 s loops and dt
    // 1.2, two loops count and 0.2 s carries over. A loop count of zero or less never ends the
    // clip.
    while (_playing && _loopElapsed >= _loopDuration) {
        _loopElapsed -= _loopDuration;
        ++_loopsPlayed;
        if (_loops > 0 && _loopsPlayed >= _loops) {
            if (_hasNext) {
                _hasNext = false;
                _clip = _nextClip;
                _loops = _nextLoops;
                _loopsPlayed = 0;
            } else {
                Stop();
            }
        }
    }
}

std::string HugeAnimeNode::getDescription() const {
    char buf[128];
    // %.80s caps the name so the text fits the 128-byte buffer.
    std::snprintf(buf, sizeof buf, "<HugeAnimeNode | animation = %.80s>", _animation.c_str());
    return buf;
}

}  // namespace cc
