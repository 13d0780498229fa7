// The entry point of the studio module: module "ccs", the class
// "cc.CSLoader", the hand-written additions of both, and the script-defined
// widget reader, in this order.
#include "script_runtime/ModuleEntry.h"

#include "bindings/editor_files/CustomGUIReader.h"
#include "bindings/editor_files/lua_cc_editor_files.h"

int lua_cc_studio_register_all(lua_State* L);
int lua_cc_studio_extend_all(lua_State* L);
int lua_cc_csloader_register_all(lua_State* L);
void lua_cc_csloader_CSLoader_extend(lua_State* L);

int lua_cc_studio_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        int top = lua_gettop(s);
        // Module "ccs" is made in the globals table.
        lua_pushvalue(s, LUA_GLOBALSINDEX);
        lua_cc_studio_register_all(s);
        lua_settop(s, top);
        lua_cc_csloader_register_all(s);
        lua_cc_studio_extend_all(s);
        lua_cc_csloader_CSLoader_extend(s);
        lua_cc_studio_CustomGUIReader_register(s);
        lua_settop(s, top);
    });
}
