// The hand-written additions to the classes of module "cc". Each extend
// function looks its class table up in the Lua registry by the class's Lua name
// and, when it is a table, raw-sets its functions into it; a class that is not
// registered gets nothing. lua_cc_extend_all runs them in their fixed order,
// after module "cc" is registered.
#pragma once
#include <lua.hpp>

int lua_cc_extend_all(lua_State* L);

void lua_cc_Node_extend(lua_State* L);
void lua_cc_Layer_extend(lua_State* L);
void lua_cc_MenuItem_extend(lua_State* L);
void lua_cc_MenuItemImage_extend(lua_State* L);
void lua_cc_MenuItemLabel_extend(lua_State* L);
void lua_cc_MenuItemFont_extend(lua_State* L);
void lua_cc_MenuItemSprite_extend(lua_State* L);
void lua_cc_MenuItemToggle_extend(lua_State* L);
void lua_cc_Menu_extend(lua_State* L);
void lua_cc_Scheduler_extend(lua_State* L);
void lua_cc_Sequence_extend(lua_State* L);
void lua_cc_CallFunc_extend(lua_State* L);
void lua_cc_Spawn_extend(lua_State* L);
void lua_cc_CardinalSplineBy_extend(lua_State* L);
void lua_cc_CatmullRomBy_extend(lua_State* L);
void lua_cc_CatmullRomTo_extend(lua_State* L);
void lua_cc_BezierBy_extend(lua_State* L);
void lua_cc_BezierTo_extend(lua_State* L);
void lua_cc_DrawNode_extend(lua_State* L);
void lua_cc_Sprite_extend(lua_State* L);
void lua_cc_LayerColor_extend(lua_State* L);
void lua_cc_LayerMultiplex_extend(lua_State* L);
void lua_cc_ParticleSystem_extend(lua_State* L);
void lua_cc_FileUtils_extend(lua_State* L);
void lua_cc_UserDefault_extend(lua_State* L);
void lua_cc_GLProgram_extend(lua_State* L);
void lua_cc_Texture2D_extend(lua_State* L);
void lua_cc_SpriteBatchNode_extend(lua_State* L);
void lua_cc_EventListenerKeyboard_extend(lua_State* L);
void lua_cc_EventListenerTouchOneByOne_extend(lua_State* L);
void lua_cc_EventListenerTouchAllAtOnce_extend(lua_State* L);
void lua_cc_EventListenerMouse_extend(lua_State* L);
void lua_cc_EventListenerCustom_extend(lua_State* L);
void lua_cc_EventListenerAcceleration_extend(lua_State* L);
void lua_cc_ActionCamera_extend(lua_State* L);
void lua_cc_GridAction_extend(lua_State* L);
void lua_cc_MotionStreak_extend(lua_State* L);
void lua_cc_AtlasNode_extend(lua_State* L);
void lua_cc_ParticleBatchNode_extend(lua_State* L);
void lua_cc_Label_extend(lua_State* L);
void lua_cc_TMXTiledMap_extend(lua_State* L);
void lua_cc_Console_extend(lua_State* L);
void lua_cc_GLProgramState_extend(lua_State* L);
void lua_cc_OrbitCamera_extend(lua_State* L);
void lua_cc_TMXLayer_extend(lua_State* L);
void lua_cc_Application_extend(lua_State* L);
void lua_cc_TextureCache_extend(lua_State* L);
void lua_cc_GLView_extend(lua_State* L);
void lua_cc_Camera_extend(lua_State* L);

// One Lua method of an extend function.
struct lua_cc_ExtendEntry {
    const char* name;
    lua_CFunction function;
};

// Raw-sets the count entries, in order, into the class table that the Lua
// registry holds under luaClass; does nothing when that value is no table.
// Leaves the stack as it found it.
inline void lua_cc_extend_class(lua_State* L, const char* luaClass, const lua_cc_ExtendEntry* entries, int count) {
    lua_pushstring(L, luaClass);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        for (int i = 0; i < count; ++i) {
            lua_pushstring(L, entries[i].name);
            lua_pushcfunction(L, entries[i].function);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
}

template <int N>
void lua_cc_extend_class(lua_State* L, const char* luaClass, const lua_cc_ExtendEntry (&entries)[N]) {
    lua_cc_extend_class(L, luaClass, entries, N);
}
