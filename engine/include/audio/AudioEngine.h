// The static audio interface: plays decoded files (WAV, Ogg Vorbis, MP3) through
// OpenAL, one source per audio id, with profiles that limit instances and the
// delay between plays. With a fixed frame step the sound is mixed into OpenAL's
// loopback device as the frames advance, so playback follows stepped time and
// the mixed output can be measured; otherwise a real output device is used.
// Without any device every play is refused and the game runs silently.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace cc {
namespace experimental {

class AudioProfile {
public:
    AudioProfile() = default;
    virtual ~AudioProfile() = default;

    std::string name;
    // Simultaneous plays under this profile; 0 means no limit.
    unsigned int maxInstances = 0;
    // Seconds that must pass between two plays under this profile.
    double minDelay = 0.0;
};

class AudioEngine {
public:
    enum class AudioState { ERROR = -1, INITIALZING = 0, PLAYING = 1, PAUSED = 2 };
    static constexpr int INVALID_AUDIO_ID = -1;
    static const float TIME_UNKNOWN;

    // Opens the device; true when sound can play.
    static bool lazyInit();
    // Stops everything, frees the sources and buffers and closes the device.
    static void end();

    // The profile of plays that name none; changes to it apply to later plays.
    static AudioProfile* getDefaultProfile();
    // A profile by the name it was played under, or null. Profiles stay at
    // their address for the life of the program, end() included.
    static AudioProfile* getProfile(const std::string& name);
    static AudioProfile* getProfile(int audioID);

    // A new audio id, or INVALID_AUDIO_ID (missing or undecodable file, a limit
    // reached, no device); each refusal logs one line.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    static void setLoop(int audioID, bool loop);
    static bool isLoop(int audioID);
    // Volume is clamped to [0, 1].
    static void setVolume(int audioID, float volume);
    static float getVolume(int audioID);
    // Pitch above 0 (1 is unchanged); pan from -1 (left) to 1 (right), for mono files.
    static void setPitch(int audioID, float pitch);
    static void setPan(int audioID, float pan);
    static void pause(int audioID);
    static void pauseAll();
    static void resume(int audioID);
    static void resumeAll();
    static void stop(int audioID);
    static void stopAll();
    // False for an unknown id or a time outside [0, duration).
    static bool setCurrentTime(int audioID, float time);
    static float getCurrentTime(int audioID);
    // Seconds, or TIME_UNKNOWN for an unknown id.
    static float getDuration(int audioID);
    static AudioState getState(int audioID);
    // Called once, on the main thread, when the sound ends by itself (not when stopped).
    static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);

    static int getMaxAudioInstance() { return _maxInstances; }
    // From 1 to kMaxInstancesLimit; false (and no change) otherwise.
    static bool setMaxAudioInstance(int maxInstances);
    static constexpr int kMaxInstancesLimit = 256;

    // Decodes a file into the cache; false when it cannot be read.
    static bool preload(const std::string& filePath);
    // Stops the plays of that file and drops its decoded data.
    static void uncache(const std::string& filePath);
    static void uncacheAll();

    // Advances playback by dt seconds (the director does this every frame):
    // mixes into the loopback device, ends finished sounds, calls their callbacks.
    static void update(float dt);

    // --- measurements of the loopback output, for tests
    struct MixStats {
        uint64_t frames = 0;         // stereo frames mixed
        uint64_t audibleFrames = 0;  // frames with a sample above 1/1000
        float peak = 0.f;            // largest absolute sample
    };
    static MixStats getMixStats();
    static void resetMixStats();
    static bool isLoopback();
    static int playingCount();
    // The file, pitch and pan of a sound that plays or is paused ("", 0 and 0 for any other id).
    static std::string getFilePath(int audioID);
    static float getPitch(int audioID);
    static float getPan(int audioID);

    static int _maxInstances;
};

}  // namespace experimental
}  // namespace cc
