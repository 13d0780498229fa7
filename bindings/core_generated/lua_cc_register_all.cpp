#include "script_runtime/Registrations.h"

// Module "cc": its classes are registered here as they are bound.
int lua_cc_register_all(lua_State* L) { return 1; }
