// The two audio modules: the sound module's registration and entry point, and
// the entry point of the audio module ("ccexp.AudioEngine").
#pragma once

struct lua_State;

int lua_cc_sound_register_all(lua_State* L);
int lua_cc_sound_module_open(lua_State* L);
int lua_cc_audioengine_module_open(lua_State* L);
