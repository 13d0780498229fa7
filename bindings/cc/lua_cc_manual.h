// The hand-written core registrations beside the extensions of module "cc":
// module "gl", the utils table, the math globals and the GLNode draw
// handlers (the deprecated API is in bindings/deprecated).
// Each registers what has been built so far.
#pragma once

struct lua_State;

int lua_cc_gl_register_all(lua_State* L);
int lua_cc_utils_register_all(lua_State* L);
int lua_cc_math_register_all(lua_State* L);
int lua_cc_gl_GLNode_extend(lua_State* L);
