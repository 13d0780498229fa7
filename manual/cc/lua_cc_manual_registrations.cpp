#include "manual/cc/lua_cc_manual.h"

// Hand-written core registrations; each registers what has been built so far.
int lua_cc_gl_register_all(lua_State* L) { return 1; }
int lua_cc_utils_register_all(lua_State* L) { return 0; }
int lua_cc_math_register_all(lua_State* L) { return 0; }
int lua_cc_gl_GLNode_extend(lua_State* L) { return L ? 1 : 0; }
int lua_cc_deprecated_register_all(lua_State* L) { return 0; }
int lua_cc_deprecated_extend_all(lua_State* L) { return 0; }
