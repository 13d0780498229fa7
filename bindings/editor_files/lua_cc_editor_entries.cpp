// The entry points of the builder and studio modules; they register nothing yet.
#include "bindings/editor_files/lua_cc_editor_files.h"
#include "script_runtime/ModuleEntry.h"

int lua_cc_builder_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State*) {});
}

int lua_cc_studio_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State*) {});
}
