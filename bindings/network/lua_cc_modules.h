// The registrations and entry points of the 3D, audio, experimental TMX and
// network modules (physics: bindings/physics/lua_cc_physics.h). What is not built yet registers nothing.
#pragma once

struct lua_State;

int lua_cc_experimental_register_all(lua_State* L);
int lua_cc_experimental_extend_all(lua_State* L);

int lua_cc_sound_register_all(lua_State* L);
void lua_cc_network_preload_all(lua_State* L);
int lua_cc_network_XMLHttpRequest_register(lua_State* L);

int lua_cc_sound_module_open(lua_State* L);
int lua_cc_network_module_open(lua_State* L);
int lua_cc_3d_module_open(lua_State* L);
int lua_cc_audioengine_module_open(lua_State* L);
