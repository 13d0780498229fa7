// For callers that hand the same kind of object to scripts again and again
// (the physics contact callbacks): the rooted userdata of an object looked up
// directly (also for the object registry's pushes of known objects), and
// records: values for objects that are valid only during one call.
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

// The records of the state (bridge_records.cpp), made on first use; they
// live as long as the state. A record is a value that stands for an object
// during one call: a script that keeps it holds a dead object once the call
// ended, for good, and no later record is the same value. Making one
// allocates nothing in the Lua heap.
struct bridge_Records;
bridge_Records* bridge_records(lua_State* L);

// The kind of the records of the class type in this state (1 or more), the
// same number for the same class every time; 0 when type names no class.
int bridge_record_kind(lua_State* L, bridge_Records* records, const char* type);

// Pushes a new record of the kind for value, live until bridge_end_record;
// nil for a null value or an unknown kind.
void bridge_push_record(lua_State* L, bridge_Records* records, int kind, void* value);

// Ends the record at lo: scripts that kept it hold a dead object from now
// on. Anything else at lo stays as it is.
void bridge_end_record(lua_State* L, bridge_Records* records, int lo);
