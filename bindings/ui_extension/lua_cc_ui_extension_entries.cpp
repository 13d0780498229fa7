// The entry points of the ui and extension modules.
#include "bindings/ui_extension/lua_cc_ui_extension.h"
#include "script_runtime/ModuleEntry.h"

int lua_cc_ui_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        lua_cc_ui_register_all(s);
        lua_cc_ui_extend_all(s);
    });
}

int lua_cc_extension_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State*) {});
}
