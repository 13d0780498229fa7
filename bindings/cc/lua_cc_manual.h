// The hand-written core registrations beside the extensions of module "cc":
// the utils table and the math globals (module "gl" and the GLNode draw
// handlers are in bindings/gl, the deprecated API in bindings/deprecated).
// Each registers what has been built so far.
#pragma once

struct lua_State;

int lua_cc_utils_register_all(lua_State* L);
int lua_cc_math_register_all(lua_State* L);
