// The simple sound engine: one background music and any number of effects,
// played through the static audio interface (audio/AudioEngine.h). Effect ids
// are that interface's audio ids; 0 means the effect could not play.
#pragma once
#include <map>
#include <string>

namespace sound {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops everything and frees the singleton.
    static void end();
    virtual ~SimpleAudioEngine();

    virtual void preloadBackgroundMusic(const char* path);
    // Stops the music that plays and starts this one.
    virtual void playBackgroundMusic(const char* path, bool loop = false);
    // With releaseData the music's decoded data is dropped too.
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    // Starts the music again from its beginning.
    virtual void rewindBackgroundMusic();
    // True when a music has been started and has not been stopped.
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    // Applies to the effects that play and to later ones.
    virtual void setEffectsVolume(float volume);

    virtual unsigned int playEffect(const char* path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                    float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* path);
    virtual void unloadEffect(const char* path);

    // Counters for tests.
    int pauseCount() const { return _pauseCount; }
    int resumeCount() const { return _resumeCount; }
    const std::string& currentMusic() const { return _music; }
    int musicId() const { return _musicId; }

private:
    // Drops the effects that have ended.
    void forgetEndedEffects();

    std::string _music;
    bool _musicLoop = false;
    int _musicId = -1;
    bool _willPlay = false;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    std::map<unsigned int, float> _effects;  // id to gain
    int _pauseCount = 0;
    int _resumeCount = 0;
};

}  // namespace sound
