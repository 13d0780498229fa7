// The object and function registry: every engine object given to Lua gets one
// Lua id, one userdata (rooted in "bridge_value_root") and one Lua type; every
// Lua function handed to native code gets an integer handler id.
//
// Registry tables (raw access only):
//   "luaref_refid_ptr_mapping"      Lua id -> light userdata of the object
//   "luaref_refid_type_mapping"     Lua id -> Lua type name of the first push
//   "luaref_refid_function_mapping" handler id -> Lua function
#pragma once
#include <lua.hpp>

#include "bridge/bridge.h"

// Creates the three registry tables (replacing any already there).
void luaref_open(lua_State* L);

// Pushes an engine object: object must be the cc::Ref address of the object,
// refid its object id and luaIdSlot the address of its Lua id. The object is
// pushed under its most-derived registered Lua type (else luaTypeName).
// 0 on success; -1 with nil pushed for a null object or slot.
int luaref_push_object(lua_State* L, int refid, int* luaIdSlot, void* object, const char* luaTypeName);

// Forgets an object the engine destroys: its records go, its userdata is
// unrooted, cleared (scripts then see a dead object) and its peer dropped.
// 0 on success; -1 for refid 0, a missing type record or a box entry that is
// not a userdata; -2 for an object never pushed; -3 when it has no userdata.
int luaref_remove_object_by_refid(lua_State* L, int refid);

// References the function at the absolute index lo; its new handler id, or 0
// when the value is not a function. def is not used.
int luaref_ref_function(lua_State* L, int lo, int def);

// Pushes the function of a handler id, or nil.
void luaref_push_function_by_refid(lua_State* L, int refid);

// Forgets a handler id.
void luaref_remove_function_by_refid(lua_State* L, int refid);

// 1 when there is a function at lo; else fills err ("[not function]").
int luaref_is_function(lua_State* L, int lo, const char* type, int def, bridge_Error* err);
int luaref_is_table(lua_State* L, int lo, const char* type, int def, bridge_Error* err);

// Prints the Lua stack to the standard output (diagnostics).
void luaref_dump_stack(lua_State* L, const char* label);
