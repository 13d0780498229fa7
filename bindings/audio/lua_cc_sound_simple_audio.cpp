// Module "cc": the bindings of cc.SimpleAudioEngine. Lua names are short
// ("playMusic"); symbols and messages keep the engine's operation names
// ("playBackgroundMusic").
#include "audio/SimpleAudioEngine.h"

#include "binding_templates/Manual.h"

#include "bindings/audio/lua_cc_sound_module.h"

namespace {

using Engine = sound::SimpleAudioEngine;

// The defaults of the optional arguments: loop false, pitch 1, pan 0, gain 1.
void stopMusic0(Engine* e) { e->stopBackgroundMusic(false); }
// Each short form calls the engine's full operation and fills every argument it lacks with the
// defaults named above, so playMusic1(e, "bg.mp3") plays "bg.mp3" without looping. The binding
// below lists it before Engine::playBackgroundMusic, which also takes the loop flag from Lua.
void playMusic1(Engine* e, const char* path) { e->playBackgroundMusic(path, false); }
// With only a path, playEffect1(e, "hit.wav") calls playEffect("hit.wav", false, 1, 0, 1) and
// returns the engine's result unchanged.
unsigned int playEffect1(Engine* e, const char* path) { return e->playEffect(path, false, 1.0f, 0.0f, 1.0f); }
unsigned int playEffect2(Engine* e, const char* path, bool loop) { return e->playEffect(path, loop, 1.0f, 0.0f, 1.0f); }
// Each further form takes one more argument in the engine's order (loop, then pitch, then pan) and
// defaults only the rest. Together with Engine::playEffect itself, the five forms cover one to
// five arguments after the object.
unsigned int playEffect3(Engine* e, const char* path, bool loop, float pitch) {
    return e->playEffect(path, loop, pitch, 0.0f, 1.0f);
}
unsigned int playEffect4(Engine* e, const char* path, bool loop, float pitch, float pan) {
    return e->playEffect(path, loop, pitch, pan, 1.0f);
}

}  // namespace

BIND_AS(SimpleAudioEngine, preloadBackgroundMusic, "preloadMusic", Member, F<&Engine::preloadBackgroundMusic>)
BIND_AS(SimpleAudioEngine, stopBackgroundMusic, "stopMusic", Member, F<&stopMusic0>, F<&Engine::stopBackgroundMusic>)
BIND(SimpleAudioEngine, stopAllEffects, Member, F<&Engine::stopAllEffects>)
BIND_AS(SimpleAudioEngine, getBackgroundMusicVolume, "getMusicVolume", Member, F<&Engine::getBackgroundMusicVolume>)
BIND_AS(SimpleAudioEngine, resumeBackgroundMusic, "resumeMusic", Member, F<&Engine::resumeBackgroundMusic>)
BIND_AS(SimpleAudioEngine, setBackgroundMusicVolume, "setMusicVolume", Member, F<&Engine::setBackgroundMusicVolume>)
BIND(SimpleAudioEngine, preloadEffect, Member, F<&Engine::preloadEffect>)
BIND_AS(SimpleAudioEngine, isBackgroundMusicPlaying, "isMusicPlaying", Member, F<&Engine::isBackgroundMusicPlaying>)
BIND(SimpleAudioEngine, getEffectsVolume, Member, F<&Engine::getEffectsVolume>)
BIND_AS(SimpleAudioEngine, willPlayBackgroundMusic, "willPlayMusic", Member, F<&Engine::willPlayBackgroundMusic>)
BIND(SimpleAudioEngine, pauseEffect, Member, F<&Engine::pauseEffect>)
BIND(SimpleAudioEngine, playEffect, Member, F<&playEffect1>, F<&playEffect2>, F<&playEffect3>, F<&playEffect4>,
     F<&Engine::playEffect>)
BIND_AS(SimpleAudioEngine, rewindBackgroundMusic, "rewindMusic", Member, F<&Engine::rewindBackgroundMusic>)
BIND_AS(SimpleAudioEngine, playBackgroundMusic, "playMusic", Member, F<&playMusic1>, F<&Engine::playBackgroundMusic>)
BIND(SimpleAudioEngine, resumeAllEffects, Member, F<&Engine::resumeAllEffects>)
BIND(SimpleAudioEngine, setEffectsVolume, Member, F<&Engine::setEffectsVolume>)
BIND(SimpleAudioEngine, stopEffect, Member, F<&Engine::stopEffect>)
BIND_AS(SimpleAudioEngine, pauseBackgroundMusic, "pauseMusic", Member, F<&Engine::pauseBackgroundMusic>)
BIND(SimpleAudioEngine, pauseAllEffects, Member, F<&Engine::pauseAllEffects>)
BIND(SimpleAudioEngine, unloadEffect, Member, F<&Engine::unloadEffect>)
BIND(SimpleAudioEngine, resumeEffect, Member, F<&Engine::resumeEffect>)

// The static end frees the singleton; the userdata that scripts hold for it
// are cleared first, so that they see a destroyed object instead of freed
// memory.
BIND_MANUAL_AS(SimpleAudioEngine, end, "destroyInstance") {
    // Any argument at all raises the static count message, and that message names the operation
    // "end" rather than the Lua name "destroyInstance".
    binding::check_count(L, {binding::messages::kStaticCount, "cc.SimpleAudioEngine", "end"}, 0);
    // Engine::getInstance() is read before end runs, so the pointer whose userdata are cleared is
    // the live singleton that is about to be freed.
    bridge_clear_object(L, Engine::getInstance());
    Engine::end();
    return 0;
}

// Every Member binding above takes this object as its first argument, as the wrappers' Engine*
// parameter shows. Userdata still held for an instance freed by destroyInstance are the cleared
// ones.
BIND(SimpleAudioEngine, getInstance, Static, F<&Engine::getInstance>)
