// The deprecated global API: the global classes "CCPoint", "CCRect", "CCSize",
// "CCArray" and "CCString", the old matrix-stack functions, the old-name cast
// of "bridge", and the label classes "cc.LabelBMFont" and "cc.LabelTTF".
// LuaStack::init runs lua_cc_deprecated_register_all, then
// lua_cc_deprecated_extend_all.
#pragma once

struct lua_State;

int lua_cc_deprecated_register_all(lua_State* L);
int lua_cc_deprecated_extend_all(lua_State* L);

// The label classes, registered into module "cc" while the global module is entered.
int lua_cc_deprecated_LabelBMFont_register(lua_State* L);
int lua_cc_deprecated_LabelTTF_register(lua_State* L);
