// The entry point of the skeleton module: module "sp", then its hand-written
// additions.
#include "script_runtime/ModuleEntry.h"

#include "bindings/skeleton/lua_cc_skeleton.h"

int lua_cc_skeleton_register_all(lua_State* L);
int lua_cc_skeleton_extend_all(lua_State* L);
void lua_cc_skeleton_record_script_node_types();

int lua_cc_skeleton_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        int top = lua_gettop(s);
        // Module "sp" is made in the globals table.
        lua_pushvalue(s, LUA_GLOBALSINDEX);
        lua_cc_skeleton_register_all(s);
        lua_settop(s, top);
        lua_cc_skeleton_extend_all(s);
        lua_cc_skeleton_record_script_node_types();
        lua_settop(s, top);
    });
}
