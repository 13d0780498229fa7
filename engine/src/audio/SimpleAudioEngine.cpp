#include "audio/SimpleAudioEngine.h"

namespace sound {

namespace {
SimpleAudioEngine* g_engine = nullptr;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!g_engine) g_engine = new SimpleAudioEngine();
    return g_engine;
}

void SimpleAudioEngine::end() {
    delete g_engine;
    g_engine = nullptr;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char*) {}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool) {
    _music = path ? path : "";
    _playing = !_music.empty();
    _paused = false;
}

void SimpleAudioEngine::stopBackgroundMusic(bool) {
    _playing = false;
    _paused = false;
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    ++_pauseCount;
    if (_playing) _paused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    ++_resumeCount;
    _paused = false;
}

void SimpleAudioEngine::rewindBackgroundMusic() {}
bool SimpleAudioEngine::willPlayBackgroundMusic() { return false; }
bool SimpleAudioEngine::isBackgroundMusicPlaying() { return _playing && !_paused; }
float SimpleAudioEngine::getBackgroundMusicVolume() { return _musicVolume; }
void SimpleAudioEngine::setBackgroundMusicVolume(float v) { _musicVolume = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
float SimpleAudioEngine::getEffectsVolume() { return _effectsVolume; }
void SimpleAudioEngine::setEffectsVolume(float v) { _effectsVolume = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

}  // namespace sound
