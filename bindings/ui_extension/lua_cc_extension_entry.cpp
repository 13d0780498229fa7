// The entry point of the extension module: the extension classes of module
// "cc", then their hand-written additions.
#include "script_runtime/ModuleEntry.h"

#include "bindings/ui_extension/lua_cc_ui_extension.h"

int lua_cc_extension_register_all(lua_State* L);
int lua_cc_extension_extend_all(lua_State* L);

int lua_cc_extension_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        int top = lua_gettop(s);
        // Module "cc" is a field of the globals table.
        lua_pushvalue(s, LUA_GLOBALSINDEX);
        lua_cc_extension_register_all(s);
        lua_settop(s, top);
        lua_cc_extension_extend_all(s);
        lua_settop(s, top);
    });
}
