// The simple sound engine over the static audio interface.
#include "audio/SimpleAudioEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Log.h"

namespace sound {

using cc::experimental::AudioEngine;

namespace {
// Created by getInstance on first use and deleted by end.
SimpleAudioEngine* g_engine = nullptr;

// Non-finite input keeps the old value; others are clamped to [0, 1].
float clampVolume(float v, float old) {
    if (!std::isfinite(v)) return old;
    return std::min(1.f, std::max(0.f, v));
}

// Maps a null path to an empty string.
std::string text(const char* path) { return path ? path : ""; }
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!g_engine) g_engine = new SimpleAudioEngine();
    return g_engine;
}

void SimpleAudioEngine::end() {
    delete g_engine;
    g_engine = nullptr;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    // Stopping -1 or an already ended id finds no play and does nothing.
    AudioEngine::stop(_musicId);
    for (auto& effect : _effects) AudioEngine::stop(int(effect.first));
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* path) {
    if (!text(path).empty()) AudioEngine::preload(path);
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    AudioEngine::stop(_musicId);
    // -1 marks that no music id is held.
    _musicId = -1;
    _music = text(path);
    _musicLoop = loop;
    _willPlay = false;
    if (_music.empty()) {
        cc::log("SimpleAudioEngine::playBackgroundMusic: refused, empty path");
        return;
    }
    _musicId = AudioEngine::play2d(_music, loop, _musicVolume);
    // True only when play2d accepted the music.
    _willPlay = _musicId != AudioEngine::INVALID_AUDIO_ID;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioEngine::stop(_musicId);
    _musicId = -1;
    _willPlay = false;
    if (releaseData && !_music.empty()) AudioEngine::uncache(_music);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    // The counters rise even when there is no music to pause.
    ++_pauseCount;
    AudioEngine::pause(_musicId);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    ++_resumeCount;
    AudioEngine::resume(_musicId);
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (_music.empty() || !_willPlay) return;
    // A playing or paused track is rewound and resumed; an ended one is replayed from the stored
    // path and loop flag.
    if (AudioEngine::getState(_musicId) != AudioEngine::AudioState::ERROR) {
        AudioEngine::setCurrentTime(_musicId, 0.f);
        AudioEngine::resume(_musicId);
    } else {
        playBackgroundMusic(_music.c_str(), _musicLoop);
    }
}

bool SimpleAudioEngine::willPlayBackgroundMusic() { return _willPlay; }

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return AudioEngine::getState(_musicId) == AudioEngine::AudioState::PLAYING;
}

float SimpleAudioEngine::getBackgroundMusicVolume() { return _musicVolume; }

void SimpleAudioEngine::setBackgroundMusicVolume(float v) {
    _musicVolume = clampVolume(v, _musicVolume);
    AudioEngine::setVolume(_musicId, _musicVolume);
}

float SimpleAudioEngine::getEffectsVolume() { return _effectsVolume; }

void SimpleAudioEngine::setEffectsVolume(float v) {
    _effectsVolume = clampVolume(v, _effectsVolume);
    forgetEndedEffects();
    // Each effect plays at its own gain times the effects volume: gain 0.5 with effects volume 0.8
    // gives 0.4.
    for (auto& effect : _effects) AudioEngine::setVolume(int(effect.first), effect.second * _effectsVolume);
}

unsigned int SimpleAudioEngine::playEffect(const char* path, bool loop, float pitch, float pan, float gain) {
    // Drops ids that have ended so the map does not grow with finished sounds.
    forgetEndedEffects();
    gain = clampVolume(gain, 1.f);
    int id = AudioEngine::play2d(text(path), loop, gain * _effectsVolume);
    // 0 means refused; AudioEngine ids are always positive, so 0 never names a real effect.
    if (id == AudioEngine::INVALID_AUDIO_ID) return 0;
    AudioEngine::setPitch(id, pitch);
    AudioEngine::setPan(id, pan);
    // The gain is stored so setEffectsVolume can rescale it later.
    _effects[unsigned(id)] = gain;
    return unsigned(id);
}

void SimpleAudioEngine::pauseEffect(unsigned int id) {
    if (_effects.count(id)) AudioEngine::pause(int(id));
}

void SimpleAudioEngine::pauseAllEffects() {
    for (auto& effect : _effects) AudioEngine::pause(int(effect.first));
}

void SimpleAudioEngine::resumeEffect(unsigned int id) {
    if (_effects.count(id)) AudioEngine::resume(int(id));
}

void SimpleAudioEngine::resumeAllEffects() {
    for (auto& effect : _effects) AudioEngine::resume(int(effect.first));
}

void SimpleAudioEngine::stopEffect(unsigned int id) {
    // Only ids this engine started are stopped.
    if (!_effects.erase(id)) return;
    AudioEngine::stop(int(id));
}

void SimpleAudioEngine::stopAllEffects() {
    for (auto& effect : _effects) AudioEngine::stop(int(effect.first));
    _effects.clear();
}

void SimpleAudioEngine::preloadEffect(const char* path) {
    if (!text(path).empty()) AudioEngine::preload(path);
}

void SimpleAudioEngine::unloadEffect(const char* path) {
    std::string p = text(path);
    if (p.empty()) return;
    // Music using this path is stopped and its id cleared before uncache removes it.
    if (p == _music) {
        AudioEngine::stop(_musicId);
        _musicId = -1;
        _willPlay = false;
    }
    AudioEngine::uncache(p);
    // uncache removed the plays of this path; their effect ids now report ERROR and are dropped.
    forgetEndedEffects();
}

void SimpleAudioEngine::forgetEndedEffects() {
    for (auto it = _effects.begin(); it != _effects.end();)
        it = AudioEngine::getState(int(it->first)) == AudioEngine::AudioState::ERROR ? _effects.erase(it) : ++it;
}

}  // namespace sound
