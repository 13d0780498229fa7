// The registration of the audio module ("ccexp.AudioProfile", then
// "ccexp.AudioEngine") and its entry point, the last of launch's module
// entries, which adds the three profile fields and the finish callback.
#include <string>

#include "audio/AudioEngine.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/ModuleEntry.h"
#include "script_runtime/NumberConv.h"

#include "binding_templates/Manual.h"

#include "bindings/audio/lua_cc_audio.h"
#include "bindings/audio/lua_cc_audioengine_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/audio/lua_cc_audioengine_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {

using cc::experimental::AudioEngine;
using cc::experimental::AudioProfile;

// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/audio/lua_cc_audioengine_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on

// ---------------------------------------------------------------- profile fields

// The profile of a field access (argument 1), or null.
AudioProfile* profile_at_1(lua_State* L) {
    bridge_Error err;
    if (lua_gettop(L) < 1 || !bridge_isusertype(L, 1, "ccexp.AudioProfile", 0, &err)) return nullptr;
    return static_cast<AudioProfile*>(bridge_tousertype(L, 1, nullptr));
}

// A setter changes the field only when exactly one value follows the object.
AudioProfile* profile_to_set(lua_State* L) { return lua_gettop(L) == 2 ? profile_at_1(L) : nullptr; }

int get_name(lua_State* L) {
    AudioProfile* p = profile_at_1(L);
    if (!p) return 0;
    lua_pushlstring(L, p->name.data(), p->name.size());
    return 1;
}

// Strings and numbers (in their text form); other values change nothing.
int set_name(lua_State* L) {
    AudioProfile* p = profile_to_set(L);
    std::string name;
    if (p && lua_isstring(L, 2) && luaconv_read_string(L, 2, &name)) p->name = name;
    return 0;
}

int get_max_instances(lua_State* L) {
    AudioProfile* p = profile_at_1(L);
    if (!p) return 0;
    lua_pushnumber(L, lua_Number(p->maxInstances));
    return 1;
}

// Truncated toward zero, low 32 bits kept.
int set_max_instances(lua_State* L) {
    AudioProfile* p = profile_to_set(L);
    if (p && lua_isnumber(L, 2)) p->maxInstances = luaconv_checked_uint32(lua_tonumber(L, 2));
    return 0;
}

int get_min_delay(lua_State* L) {
    AudioProfile* p = profile_at_1(L);
    if (!p) return 0;
    lua_pushnumber(L, p->minDelay);
    return 1;
}

int set_min_delay(lua_State* L) {
    AudioProfile* p = profile_to_set(L);
    if (p && lua_isnumber(L, 2)) p->minDelay = lua_tonumber(L, 2);
    return 0;
}

// ---------------------------------------------------------------- finish callback

}  // namespace

// Called by the engine when a sound ends by itself: the handler receives the
// audio id and the path, once; its function reference is released after.
void lua_cc_audioengine_AudioEngine_setFinishCallback_finishCallback(int handler, int audioID,
                                                                     const std::string& path) {
    cc::callScriptHandlerOnce(handler, audioID, path.c_str());
}

// (audio id, function). An id that does not read stays -1, which names no
// sound, so nothing is called back.
int lua_cc_audioengine_AudioEngine_setFinishCallback(lua_State* L) {
    int argc = binding::arg_count(L);
    if (argc != 2)
        binding::raise_count(L, {binding::messages::kStaticCount, "ccexp.AudioEngine", "setFinishCallback"}, argc, 2);
    int audioID = AudioEngine::INVALID_AUDIO_ID;
    luaconv_read_int32(L, 2, &audioID);
    int handler = binding::handler_arg(L, 3);
    AudioEngine::setFinishCallback(audioID, [handler](int id, const std::string& path) {
        lua_cc_audioengine_AudioEngine_setFinishCallback_finishCallback(handler, id, path);
    });
    return 0;
}

// Module "ccexp" is made (or found) in the globals table, whatever the caller
// left on the stack. Profiles that Lua owns (made by "new") are deleted by
// their class's collector (the profile's list line).
int lua_cc_audioengine_register_all(lua_State* L) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    binding::register_module(L, "ccexp", kClasses, sizeof(kClasses) / sizeof(kClasses[0]));
    lua_pop(L, 1);
    return 1;
}

int lua_cc_audioengine_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        lua_cc_audioengine_register_all(s);
        luaL_getmetatable(s, "ccexp.AudioProfile");
        if (lua_istable(s, -1)) {
            bridge_variable(s, "name", get_name, set_name);
            bridge_variable(s, "maxInstances", get_max_instances, set_max_instances);
            bridge_variable(s, "minDelay", get_min_delay, set_min_delay);
        }
        lua_pop(s, 1);
        luaL_getmetatable(s, "ccexp.AudioEngine");
        if (lua_istable(s, -1))
            bridge_function(s, "setFinishCallback", lua_cc_audioengine_AudioEngine_setFinishCallback);
        lua_pop(s, 1);
    });
}
