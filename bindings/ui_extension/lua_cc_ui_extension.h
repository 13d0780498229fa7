// The entry points of the ui and extension modules.
#pragma once

struct lua_State;

int lua_cc_ui_module_open(lua_State* L);
int lua_cc_ui_register_all(lua_State* L);
int lua_cc_ui_extend_all(lua_State* L);
// The focus listener's additions (create, registerScriptHandler, clone) to
// class "cc.EventListenerFocus".
void lua_cc_ui_EventListenerFocus_extend(lua_State* L);
int lua_cc_extension_module_open(lua_State* L);
