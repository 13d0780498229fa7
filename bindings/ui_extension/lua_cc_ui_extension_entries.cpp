// The entry points of the ui and extension modules.
#include <lua.hpp>

#include "script_runtime/ModuleEntry.h"

#include "bindings/ui_extension/lua_cc_ui_extension.h"

int lua_cc_ui_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        int top = lua_gettop(s);
        // Module "ccui" is made in the globals table, whatever the caller left
        // on the stack.
        lua_pushvalue(s, LUA_GLOBALSINDEX);
        lua_cc_ui_register_all(s);
        lua_settop(s, top);
        lua_cc_ui_extend_all(s);
        lua_cc_ui_EventListenerFocus_extend(s);
        lua_settop(s, top);
    });
}
