#include "manual/cc/lua_cc_manual.h"

// Hand-written core registrations; each registers what has been built so far.
int lua_cc_physics_extend_all(lua_State* L) { return 0; }
