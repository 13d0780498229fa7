#include "script_runtime/ModuleEntry.h"
#include "script_runtime/Registrations.h"

int lua_cc_skeleton_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State*) {});
}
