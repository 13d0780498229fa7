// The registration functions that the Lua stack and launch run, in their fixed
// order. Each module defines its own; what is not built yet registers nothing.
#pragma once

struct lua_State;

// Run by LuaStack::init, in this order.
int lua_cc_register_all(lua_State* L);
int lua_cc_gl_register_all(lua_State* L);
int lua_cc_extend_all(lua_State* L);
int lua_cc_utils_register_all(lua_State* L);
int lua_cc_math_register_all(lua_State* L);
int lua_cc_experimental_register_all(lua_State* L);
int lua_cc_experimental_extend_all(lua_State* L);
int lua_cc_gl_GLNode_extend(lua_State* L);
int lua_cc_physics_register_all(lua_State* L);
int lua_cc_physics_extend_all(lua_State* L);
int lua_cc_deprecated_register_all(lua_State* L);
int lua_cc_deprecated_extend_all(lua_State* L);
int bridge_script_handler_mgr_open(lua_State* L);

// The nine module entry points run by launch, in this order.
int lua_cc_sound_module_open(lua_State* L);
int lua_cc_network_module_open(lua_State* L);
int lua_cc_builder_module_open(lua_State* L);
int lua_cc_studio_module_open(lua_State* L);
int lua_cc_ui_module_open(lua_State* L);
int lua_cc_extension_module_open(lua_State* L);
int lua_cc_skeleton_module_open(lua_State* L);
int lua_cc_3d_module_open(lua_State* L);
int lua_cc_audioengine_module_open(lua_State* L);

// Runs the nine module entry points in launch order; returns 1.
int lua_cc_open_all_modules(lua_State* L);

// Registrations run by the module entry points.
int lua_cc_sound_register_all(lua_State* L);
void lua_cc_network_preload_all(lua_State* L);
int lua_cc_network_XMLHttpRequest_register(lua_State* L);
