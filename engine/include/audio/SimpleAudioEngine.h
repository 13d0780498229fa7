// The simple sound engine. Sound is not played here; the engine keeps its state.
#pragma once
#include <string>

namespace sound {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();
    virtual ~SimpleAudioEngine() = default;

    virtual void preloadBackgroundMusic(const char* path);
    virtual void playBackgroundMusic(const char* path, bool loop = false);
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    virtual void setEffectsVolume(float volume);

    // Counters for tests.
    int pauseCount() const { return _pauseCount; }
    int resumeCount() const { return _resumeCount; }
    const std::string& currentMusic() const { return _music; }

private:
    std::string _music;
    bool _playing = false;
    bool _paused = false;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    int _pauseCount = 0;
    int _resumeCount = 0;
};

}  // namespace sound
