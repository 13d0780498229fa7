// Module "ccexp": the bindings of ccexp.AudioProfile and the statics of
// ccexp.AudioEngine, called on the class table.
#include <string>

#include "audio/AudioEngine.h"

#include "binding_templates/Manual.h"

#include "bindings/audio/lua_cc_audioengine_module.h"

namespace {

using cc::experimental::AudioEngine;
using cc::experimental::AudioProfile;

int maxAudioInstance() { return AudioEngine::_maxInstances; }

// The defaults of play2d: no loop, full volume, no profile.
int play2d1(const std::string& path) { return AudioEngine::play2d(path, false, 1.0f, nullptr); }
int play2d2(const std::string& path, bool loop) { return AudioEngine::play2d(path, loop, 1.0f, nullptr); }
int play2d3(const std::string& path, bool loop, float volume) {
    return AudioEngine::play2d(path, loop, volume, nullptr);
}

}  // namespace

// ---------------------------------------------------------------- ccexp.AudioProfile

// A new profile that Lua owns: its class's collector deletes it.
BIND_MANUAL_AS(AudioProfile, constructor, "new") {
    binding::check_count(L, {binding::messages::kMemberCount, "ccexp.AudioProfile", "AudioProfile"}, 0);
    return binding::push_owned(L, new AudioProfile());
}

// ---------------------------------------------------------------- ccexp.AudioEngine

BIND(AudioEngine, lazyInit, Static, F<&AudioEngine::lazyInit>)
BIND(AudioEngine, setCurrentTime, Static, F<&AudioEngine::setCurrentTime>)
BIND(AudioEngine, getVolume, Static, F<&AudioEngine::getVolume>)
BIND(AudioEngine, uncache, Static, F<&AudioEngine::uncache>)
BIND(AudioEngine, resumeAll, Static, F<&AudioEngine::resumeAll>)
BIND(AudioEngine, stopAll, Static, F<&AudioEngine::stopAll>)
BIND(AudioEngine, pause, Static, F<&AudioEngine::pause>)
BIND(AudioEngine, end, Static, F<&AudioEngine::end>)
BIND(AudioEngine, getMaxAudioInstance, Static, F<&maxAudioInstance>)
BIND(AudioEngine, getCurrentTime, Static, F<&AudioEngine::getCurrentTime>)
BIND(AudioEngine, setMaxAudioInstance, Static, F<&AudioEngine::setMaxAudioInstance>)
BIND(AudioEngine, isLoop, Static, F<&AudioEngine::isLoop>)
BIND(AudioEngine, pauseAll, Static, F<&AudioEngine::pauseAll>)
BIND(AudioEngine, uncacheAll, Static, F<&AudioEngine::uncacheAll>)
BIND(AudioEngine, setVolume, Static, F<&AudioEngine::setVolume>)
BIND(AudioEngine, play2d, Static, F<&play2d1>, F<&play2d2>, F<&play2d3>, F<&AudioEngine::play2d>)
BIND(AudioEngine, getState, Static, F<&AudioEngine::getState>)
BIND(AudioEngine, resume, Static, F<&AudioEngine::resume>)
BIND(AudioEngine, stop, Static, F<&AudioEngine::stop>)
BIND(AudioEngine, getDuration, Static, F<&AudioEngine::getDuration>)
BIND(AudioEngine, setLoop, Static, F<&AudioEngine::setLoop>)
BIND(AudioEngine, getDefaultProfile, Static, F<&AudioEngine::getDefaultProfile>)

// A profile by name: a number stands for its text, nil for the empty name.
// Any other argument, and any other count, raise the count message.
BIND_MANUAL(AudioEngine, getProfile) {
    int argc = binding::arg_count(L);
    if (argc == 1 && (lua_isstring(L, 2) || lua_isnil(L, 2))) {
        std::string name;
        if (!lua_isnil(L, 2)) luaconv_read_string(L, 2, &name);
        luaconv_push_object<AudioProfile>(L, "ccexp.AudioProfile", AudioEngine::getProfile(name));
        return 1;
    }
    binding::raise_count(L, {binding::messages::kOverloadedStaticCount, "ccexp.AudioEngine", "getProfile"}, argc, 1);
}
