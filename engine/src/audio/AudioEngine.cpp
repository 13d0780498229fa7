// OpenAL playback for the static audio interface: a decoded-file cache (one AL
// buffer per file, decoded by libsndfile from the file's bytes), one AL source per
// audio id, profile limits, and the per-frame update that mixes the loopback
// device, notices finished sounds and calls their callbacks.
#include "audio/AudioEngine.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"
#include "math/Whole.h"
#include "platform/FileUtils.h"

namespace cc {
namespace experimental {

// Returned by getDuration for ids it cannot find.
const float AudioEngine::TIME_UNKNOWN = -1.0f;
// Global cap on simultaneous plays, checked in play2d and changed through setMaxAudioInstance.
int AudioEngine::_maxInstances = 32;

namespace {

// Loopback output rate; mixLoopback also uses it to turn seconds into frames.
constexpr int kLoopbackRate = 44100;
// Frames per render call; the mix buffer holds twice as many floats for the two interleaved
// channels.
constexpr int kChunkFrames = 1024;

// One entry per decoded path. It owns its AL buffer, which is deleted in uncache or uncacheAll.
struct Decoded {
    ALuint buffer = 0;
    float duration = 0.f;
    int channels = 0;
};

// One record per live audio id; its source is deleted in takePlay.
struct Play {
    std::string path;
    ALuint source = 0;
    float volume = 1.f;
    float pitch = 1.f;
    float pan = 0.f;
    bool loop = false;
    // Only PLAYING or PAUSED is stored; ended plays are erased, so getState then reports ERROR.
    AudioEngine::AudioState state = AudioEngine::AudioState::PLAYING;
    std::string profileName;  // empty: the default profile
    std::function<void(int, const std::string&)> onFinish;
};

// Per-profile bookkeeping: ids of live plays for the maxInstances check and the clock of the last
// accepted play for minDelay.
struct ProfileHelper {
    AudioProfile profile;
    std::vector<int> ids;
    // Far in the past, so the first play passes any minDelay.
    double lastPlay = -1e300;
};

struct State {
    // Set by the first lazyInit even if opening fails, so a missing device is tried only once
    // until end.
    bool opened = false;
    bool silentLogged = false;
    bool loopback = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Sum of update steps in seconds; play2d measures minDelay against it.
    double clock = 0;
    // Fraction of a loopback frame carried between updates.
    double carry = 0;
    int nextId = 1;
    std::map<std::string, Decoded> cache;
    std::map<int, Play> plays;
    // Named profiles are kept for the life of the program (end() included):
    // scripts hold pointers to them.
    std::map<std::string, ProfileHelper> profiles;
    // The profile of plays without one; getDefaultProfile hands it out.
    ProfileHelper defaultHelper;
    AudioEngine::MixStats stats;
    Scheduler* scheduler = nullptr;
};

// Built on first use and shared by every function here.
State& state() {
    static State s;
    return s;
}

// --- decoding from memory through libsndfile's virtual I/O

struct MemoryFile {
    const unsigned char* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t memLength(void* user) { return static_cast<MemoryFile*>(user)->size; }
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Positions beyond either end of the data fail with -1 and leave pos unchanged.
    sf_count_t base = whence == SEEK_CUR ? f->pos : (whence == SEEK_END ? f->size : 0);
    sf_count_t to = base + offset;
    if (to < 0 || to > f->size) return -1;
    f->pos = to;
    return f->pos;
}
sf_count_t memRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Copies at most the bytes left, so a read at the end returns 0.
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, f->size - f->pos));
    if (n > 0) std::memcpy(ptr, f->data + f->pos, size_t(n));
    f->pos += n;
    return n;
}
// Read only: writes report nothing written.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Decodes a file into an AL buffer; false (with one log line) when it cannot.
bool decodeFile(const std::string& path, Decoded& out) {
    ssize_t size = 0;
    // The returned bytes are freed with std::free on every path below.
    unsigned char* bytes = FileUtils::getInstance()->getFileData(path, "rb", &size);
    if (!bytes || size <= 0) {
        std::free(bytes);
        log("AudioEngine: cannot read '%s'", path.c_str());
        return false;
    }
    MemoryFile mem{bytes, sf_count_t(size), 0};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) {
        std::free(bytes);
        log("AudioEngine: cannot decode '%s': %s", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // Only mono or stereo with a positive rate and fewer than 2^28 frames is accepted, which
    // bounds the sample vector at 2^28 × 2 channels × 2 bytes = 1 GiB.
    bool ok = info.channels >= 1 && info.channels <= 2 && info.samplerate > 0 && info.frames > 0 &&
              info.frames < (sf_count_t(1) << 28);
    std::vector<short> samples;
    if (ok) {
        samples.resize(size_t(info.frames) * size_t(info.channels));
        sf_count_t got = sf_readf_short(file, samples.data(), info.frames);
        ok = got > 0;
        // Shrinks to the frames actually read.
        samples.resize(size_t(std::max<sf_count_t>(got, 0)) * size_t(info.channels));
    }
    sf_close(file);
    std::free(bytes);
    if (!ok) {
        log("AudioEngine: cannot decode '%s': unsupported channels, rate or length", path.c_str());
        return false;
    }
    // Clears any earlier error so the check below sees only the generation and upload.
    alGetError();
    alGenBuffers(1, &out.buffer);
    alBufferData(out.buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 ALsizei(samples.size() * sizeof(short)), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &out.buffer);
        out.buffer = 0;
        log("AudioEngine: cannot upload '%s'", path.c_str());
        return false;
    }
    out.channels = info.channels;
    // Example: 88200 stereo samples at 44100 Hz give 44100 frames, or 1.0 s.
    out.duration = float(double(samples.size() / size_t(info.channels)) / info.samplerate);
    return true;
}

// Failed decodes are not cached, so each later call reads, decodes and logs again. Map pointers
// stay valid until their entry is erased.
const Decoded* cached(const std::string& path) {
    State& s = state();
    auto it = s.cache.find(path);
    if (it != s.cache.end()) return &it->second;
    Decoded d;
    if (!decodeFile(path, d)) return nullptr;
    return &s.cache.emplace(path, d).first->second;
}

// The pointer stays valid until that id is erased by takePlay.
Play* find(int id) {
    auto& plays = state().plays;
    auto it = plays.find(id);
    return it == plays.end() ? nullptr : &it->second;
}

ProfileHelper* helperFor(const std::string& name) {
    State& s = state();
    // An empty name means the default profile; an unknown named profile yields null.
    if (name.empty()) return &s.defaultHelper;
    auto it = s.profiles.find(name);
    return it == s.profiles.end() ? nullptr : &it->second;
}

// Removes a play: its source, its place in its profile. Returns its record.
Play takePlay(int id) {
    // The id must be in plays: each caller here checks it first or takes it from the map.
    State& s = state();
    auto it = s.plays.find(id);
    // The record is moved out before erasing, so update can run its callback after the play is
    // gone.
    Play p = std::move(it->second);
    s.plays.erase(it);
    alSourceStop(p.source);
    alDeleteSources(1, &p.source);
    if (ProfileHelper* h = helperFor(p.profileName))
        h->ids.erase(std::remove(h->ids.begin(), h->ids.end(), id), h->ids.end());
    return p;
}

void ensureScheduled() {
    State& s = state();
    Scheduler* scheduler = Services::getScheduler();
    if (!scheduler) return;
    // Registers once per scheduler, keyed by the State address; when the scheduler changes, the
    // old registration is removed first.
    if (scheduler != s.scheduler || !scheduler->hasUpdate(&s)) {
        if (s.scheduler && s.scheduler != scheduler) s.scheduler->unscheduleUpdate(&s);
        s.scheduler = scheduler;
        scheduler->schedulePerFrame([](float dt) { AudioEngine::update(dt); }, &s, -1000, false);
    }
}

// The most sound one frame mixes: a longer step (a large time scale) drops
// the rest unrendered, so that the frame ends whatever its length.
constexpr double kMaxMixSeconds = 1.0;

void mixLoopback(float dt) {
    State& s = state();
    // A negative or NaN step (a time scale below 0) mixes nothing.
    s.carry += (dt > 0.f ? std::min(double(dt), kMaxMixSeconds) : 0.0) * kLoopbackRate;
    auto frames = static_cast<long long>(s.carry);
    s.carry -= double(frames);
    float buffer[kChunkFrames * 2];
    while (frames > 0) {
        int n = int(std::min<long long>(frames, kChunkFrames));
        // Renders n interleaved stereo float frames, matching the context attributes set in
        // lazyInit.
        alcRenderSamplesSOFT(s.device, buffer, n);
        for (int i = 0; i < n; ++i) {
            float a = std::fabs(buffer[2 * i]), b = std::fabs(buffer[2 * i + 1]);
            float m = std::max(a, b);
            // A frame counts as audible when either channel exceeds 0.001; peak keeps the largest
            // absolute sample.
            if (m > 0.001f) ++s.stats.audibleFrames;
            if (m > s.stats.peak) s.stats.peak = m;
        }
        s.stats.frames += uint64_t(n);
        frames -= n;
    }
}

}  // namespace

bool AudioEngine::lazyInit() {
    State& s = state();
    // Later calls return the outcome of the first open attempt.
    if (s.opened) return s.context != nullptr;
    s.opened = true;
    // Stepped runs (a fixed frame step, or GAME_HOST_DT for the whole run) mix
    // into the loopback device, so sound follows the frames.
    const char* stepped = std::getenv("GAME_HOST_DT");
    // Loopback is used with a fixed frame step or a non-empty GAME_HOST_DT.
    s.loopback = Services::getFixedDeltaTime() > 0.f || (stepped && *stepped);
    if (s.loopback) {
        s.device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (s.device) {
            ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              kLoopbackRate,
                              0};
            s.context = alcCreateContext(s.device, attrs);
        }
    } else {
        s.device = alcOpenDevice(nullptr);
        if (s.device) s.context = alcCreateContext(s.device, nullptr);
    }
    // On failure, everything opened is torn down. The silence notice is logged once per program,
    // since end does not reset silentLogged.
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        if (s.device) alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        if (!s.silentLogged) log("AudioEngine: no audio device, the game runs without sound");
        s.silentLogged = true;
        return false;
    }
    ensureScheduled();
    return true;
}

void AudioEngine::end() {
    State& s = state();
    if (!s.opened) return;
    while (!s.plays.empty()) takePlay(s.plays.begin()->first);
    uncacheAll();
    // Named profiles survive end, but their live ids and last-play time are reset.
    for (auto& entry : s.profiles) {
        entry.second.ids.clear();
        entry.second.lastPlay = -1e300;
    }
    s.defaultHelper.ids.clear();
    s.defaultHelper.lastPlay = -1e300;
    // Unschedules only from the scheduler that is still current.
    if (s.scheduler && Services::getScheduler() == s.scheduler) s.scheduler->unscheduleUpdate(&s);
    s.scheduler = nullptr;
    if (s.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    // Lets the next lazyInit open a device again.
    s.opened = false;
    s.clock = 0;
    s.carry = 0;
}

AudioProfile* AudioEngine::getDefaultProfile() { return &state().defaultHelper.profile; }

AudioProfile* AudioEngine::getProfile(const std::string& name) {
    auto& profiles = state().profiles;
    auto it = profiles.find(name);
    return it == profiles.end() ? nullptr : &it->second.profile;
}

AudioProfile* AudioEngine::getProfile(int audioID) {
    Play* p = find(audioID);
    if (!p) return nullptr;
    // A play naming a profile that no longer exists yields null.
    return p->profileName.empty() ? getDefaultProfile() : getProfile(p->profileName);
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    if (!lazyInit()) {
        // Silent, but a missing file is still the game's fault and is said once a call.
        FileUtils* files = FileUtils::getInstance();
        // Only an existing check is made here; nothing is decoded while silent.
        if (!filePath.empty() && !files->isFileExist(files->fullPathForFilename(filePath)))
            log("AudioEngine: cannot read '%s': not found", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    State& s = state();
    // Re-registers if the scheduler changed since the device was opened.
    ensureScheduled();
    if (filePath.empty()) {
        log("AudioEngine::play2d: refused, empty file path");
        return INVALID_AUDIO_ID;
    }
    if (int(s.plays.size()) >= _maxInstances) {
        log("AudioEngine::play2d: refused '%s', %d sounds already play", filePath.c_str(), _maxInstances);
        return INVALID_AUDIO_ID;
    }
    ProfileHelper* helper = &s.defaultHelper;
    // A named profile is created on first use and overwritten with the passed values on each call.
    // An unnamed profile other than the default's own object replaces the default profile's
    // settings.
    if (profile && !profile->name.empty()) {
        helper = &s.profiles[profile->name];
        helper->profile = *profile;
    } else if (profile && profile != &s.defaultHelper.profile) {
        s.defaultHelper.profile = *profile;
    }
    const AudioProfile& limits = helper->profile;
    // Zero means no limit. Example: maxInstances 2 with two live ids refuses the third play.
    if (limits.maxInstances > 0 && helper->ids.size() >= limits.maxInstances) {
        log("AudioEngine::play2d: refused '%s', profile '%s' has %u sounds playing", filePath.c_str(),
            limits.name.c_str(), limits.maxInstances);
        return INVALID_AUDIO_ID;
    }
    // Example: minDelay 0.1, lastPlay 1.0 and clock 1.05 refuse the play.
    if (limits.minDelay > 0 && s.clock - helper->lastPlay < limits.minDelay) {
        log("AudioEngine::play2d: refused '%s', profile '%s' played less than %g s ago", filePath.c_str(),
            limits.name.c_str(), limits.minDelay);
        return INVALID_AUDIO_ID;
    }
    const Decoded* decoded = cached(filePath);
    if (!decoded) return INVALID_AUDIO_ID;

    Play play;
    play.path = filePath;
    play.loop = loop;
    // Clamped to [0, 1]; a NaN volume ends as 0 through std::max.
    play.volume = std::min(1.f, std::max(0.f, volume));
    play.profileName = helper == &s.defaultHelper ? std::string() : limits.name;
    alGetError();
    alGenSources(1, &play.source);
    // On failure nothing is stored, and the decoded buffer stays cached.
    if (alGetError() != AL_NO_ERROR) {
        log("AudioEngine::play2d: refused '%s', no free source", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    alSourcei(play.source, AL_BUFFER, ALint(decoded->buffer));
    alSourcei(play.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(play.source, AL_GAIN, play.volume);
    // Listener-relative at the origin, so setPan can later place the source around the listener.
    alSourcei(play.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(play.source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcePlay(play.source);
    int id = s.nextId++;
    // Keeps ids positive, which SimpleAudioEngine relies on by using 0 for refusal.
    if (s.nextId <= 0) s.nextId = 1;
    s.plays.emplace(id, std::move(play));
    helper->ids.push_back(id);
    // Stamps the clock for this profile's minDelay check.
    helper->lastPlay = s.clock;
    return id;
}

void AudioEngine::setLoop(int id, bool loop) {
    if (Play* p = find(id)) {
        p->loop = loop;
        alSourcei(p->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool AudioEngine::isLoop(int id) {
    Play* p = find(id);
    return p && p->loop;
}

void AudioEngine::setVolume(int id, float volume) {
    if (Play* p = find(id)) {
        // A non-finite volume keeps the previous value but is still sent to the source.
        p->volume = std::isfinite(volume) ? std::min(1.f, std::max(0.f, volume)) : p->volume;
        alSourcef(p->source, AL_GAIN, p->volume);
    }
}

float AudioEngine::getVolume(int id) {
    Play* p = find(id);
    return p ? p->volume : 0.f;
}

void AudioEngine::setPitch(int id, float pitch) {
    if (Play* p = find(id))
        if (std::isfinite(pitch) && pitch > 0.f) {
            p->pitch = pitch;
            alSourcef(p->source, AL_PITCH, pitch);
        }
}

void AudioEngine::setPan(int id, float pan) {
    if (Play* p = find(id)) {
        if (!std::isfinite(pan)) return;
        pan = std::min(1.f, std::max(-1.f, pan));
        p->pan = pan;
        // Places the source on the unit circle in front of the listener. Example: pan 0.6 gives
        // (0.6, 0, -0.8); pan 0 gives (0, 0, -1).
        alSource3f(p->source, AL_POSITION, pan, 0.f, -std::sqrt(1.f - pan * pan));
    }
}

std::string AudioEngine::getFilePath(int id) {
    Play* p = find(id);
    return p ? p->path : std::string();
}

float AudioEngine::getPitch(int id) {
    Play* p = find(id);
    return p ? p->pitch : 0.f;
}

float AudioEngine::getPan(int id) {
    Play* p = find(id);
    return p ? p->pan : 0.f;
}

void AudioEngine::pause(int id) {
    Play* p = find(id);
    // Only a playing sound pauses, so a repeated pause does nothing.
    if (!p || p->state != AudioState::PLAYING) return;
    alSourcePause(p->source);
    p->state = AudioState::PAUSED;
}

void AudioEngine::pauseAll() {
    // pause never erases entries, so iterating the map is unaffected.
    for (auto& entry : state().plays) pause(entry.first);
}

void AudioEngine::resume(int id) {
    Play* p = find(id);
    if (!p || p->state != AudioState::PAUSED) return;
    alSourcePlay(p->source);
    p->state = AudioState::PLAYING;
}

void AudioEngine::resumeAll() {
    for (auto& entry : state().plays) resume(entry.first);
}

void AudioEngine::stop(int id) {
    // Removes the play at once; its finish callback is not called.
    if (find(id)) takePlay(id);
}

void AudioEngine::stopAll() {
    State& s = state();
    while (!s.plays.empty()) takePlay(s.plays.begin()->first);
}

bool AudioEngine::setCurrentTime(int id, float time) {
    Play* p = find(id);
    if (!p || !std::isfinite(time) || time < 0.f) return false;
    auto it = state().cache.find(p->path);
    // Fails when the path is not cached or the time is at or past the decoded duration.
    if (it == state().cache.end() || time >= it->second.duration) return false;
    alSourcef(p->source, AL_SEC_OFFSET, time);
    return true;
}

float AudioEngine::getCurrentTime(int id) {
    Play* p = find(id);
    if (!p) return 0.f;
    ALfloat offset = 0.f;
    alGetSourcef(p->source, AL_SEC_OFFSET, &offset);
    return offset;
}

float AudioEngine::getDuration(int id) {
    Play* p = find(id);
    if (!p) return TIME_UNKNOWN;
    auto it = state().cache.find(p->path);
    return it == state().cache.end() ? TIME_UNKNOWN : it->second.duration;
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    Play* p = find(id);
    // Ended, stopped and unknown ids all report ERROR.
    return p ? p->state : AudioState::ERROR;
}

void AudioEngine::setFinishCallback(int id, const std::function<void(int, const std::string&)>& callback) {
    if (Play* p = find(id)) p->onFinish = callback;
}

bool AudioEngine::setMaxAudioInstance(int maxInstances) {
    // Accepts only 1 through kMaxInstancesLimit.
    if (maxInstances <= 0 || maxInstances > kMaxInstancesLimit) return false;
    _maxInstances = maxInstances;
    return true;
}

bool AudioEngine::preload(const std::string& filePath) {
    if (!lazyInit() || filePath.empty()) return false;
    // Decoding now lets a later play2d find the buffer in the cache.
    return cached(filePath) != nullptr;
}

void AudioEngine::uncache(const std::string& filePath) {
    State& s = state();
    std::vector<int> ids;
    // Ids are collected first because takePlay erases from plays.
    for (auto& entry : s.plays)
        if (entry.second.path == filePath) ids.push_back(entry.first);
    for (int id : ids) takePlay(id);
    auto it = s.cache.find(filePath);
    if (it == s.cache.end()) return;
    // Plays using this buffer were removed above, before the buffer is deleted.
    alDeleteBuffers(1, &it->second.buffer);
    s.cache.erase(it);
}

void AudioEngine::uncacheAll() {
    State& s = state();
    // Every source is removed before the buffers they use are deleted.
    stopAll();
    for (auto& entry : s.cache) alDeleteBuffers(1, &entry.second.buffer);
    s.cache.clear();
}

void AudioEngine::update(float dt) {
    State& s = state();
    if (!s.context) return;
    // NaN, negative and infinite steps become 0, so nothing is mixed and the clock holds.
    if (!(dt > 0.f) || !std::isfinite(dt)) dt = 0.f;
    if (s.loopback && dt > 0.f) mixLoopback(dt);
    s.clock += dt;
    // Sounds that ended by themselves are taken out first, so that a callback
    // may stop, replay or uncache freely.
    std::vector<int> finished;
    for (auto& entry : s.plays) {
        // Paused plays are skipped, so they are never reported as finished.
        if (entry.second.state != AudioState::PLAYING) continue;
        ALint st = AL_PLAYING;
        alGetSourcei(entry.second.source, AL_SOURCE_STATE, &st);
        if (st == AL_STOPPED) finished.push_back(entry.first);
    }
    for (int id : finished) {
        // A callback run earlier in this loop may already have stopped or uncached this id.
        if (!find(id)) continue;
        Play p = takePlay(id);
        // The callback runs after removal, so the id is no longer known to any getter.
        if (p.onFinish) p.onFinish(id, p.path);
    }
}

AudioEngine::MixStats AudioEngine::getMixStats() { return state().stats; }
void AudioEngine::resetMixStats() { state().stats = MixStats(); }
// True only while a context is open.
bool AudioEngine::isLoopback() { return state().context && state().loopback; }
int AudioEngine::playingCount() { return int(state().plays.size()); }

}  // namespace experimental
}  // namespace cc
