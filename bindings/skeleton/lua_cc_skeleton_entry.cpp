// The entry point of the skeleton module; it registers nothing yet.
#include "bindings/skeleton/lua_cc_skeleton.h"
#include "script_runtime/ModuleEntry.h"

int lua_cc_skeleton_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State*) {});
}
