// For callers that hand the same kind of object to scripts again and again
// (the physics contact callbacks): the rooted userdata of an object looked up
// directly (also for the object registry's pushes of known objects), and
// userdata for objects that are valid only during one call.
#pragma once
#include <lua.hpp>

// Pushes the value root (pointer -> userdata).
void bridge_push_value_root(lua_State* L);

// The quick case of the rooted push, for an object pushed rooted before:
// when the value root holds a live userdata of value that wears the class
// metatable of type itself, pushes it and returns 1 (nothing else to do);
// otherwise pushes nothing and returns 0.
int bridge_pushusertype_rooted_known(lua_State* L, void* value, const char* type);

// A new userdata for value under the class metatable at mt, made as a push
// makes one (sealed, no peer), that no box holds: a push of the same pointer
// never finds it and bridge_clear_object never reaches it. For an object that
// is valid only while its caller holds the userdata; the caller ends it with
// bridge_clear_userdata. Nil for a null value or when mt is no table.
void bridge_push_transient(lua_State* L, void* value, int mt);

// Ends the object userdata at lo: its pointer becomes null (scripts then see
// a dead object) and it loses its peer.
void bridge_clear_userdata(lua_State* L, int lo);
