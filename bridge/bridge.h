// The bridge runtime: how engine classes, functions and constants become
// visible to Lua, how engine objects are boxed as userdata (one per pointer),
// and how bindings test, read and push their arguments and results.
//
// All state lives in the Lua state (registry tables "bridge_*"); the runtime
// keeps no static or global variables. It stands on Lua alone and knows no
// engine type.
#pragma once
#include <lua.hpp>

#include <cstdint>

// Filled by a failed argument test; read by bridge_error.
struct bridge_Error {
    int index;         // stack index of the argument that failed
    int array;         // 1 when an element of an array argument failed
    const char* type;  // the expected type name
};

// ---------------------------------------------------------------------------
// Types, modules and classes
// ---------------------------------------------------------------------------

// Creates the registry tables and the global table "bridge" once per state.
// An absolute index for a stack index (pseudo-indices stay as they are), stable
// while values are pushed above it. The one definition for every layer.
inline int bridge_absindex(lua_State* L, int lo) {
    return (lo < 0 && lo > LUA_REGISTRYINDEX) ? lua_gettop(L) + lo + 1 : lo;
}

void bridge_open(lua_State* L);

// Declares the metatables of a type and of its "const " twin.
void bridge_usertype(lua_State* L, const char* type);
// As bridge_usertype, with room made for the given number of members in the
// type's metatable (a hint: registration only grows tables it must).
void bridge_usertype_sized(lua_State* L, const char* type, int members);

// Makes sure the current table holds a module table under name (null: the
// globals); with hasvar, the module gets the events that serve variables.
void bridge_module(lua_State* L, const char* name, int hasvar);

// Enters a module or class of the current table (null: the globals). A class
// is entered through its class metatable.
void bridge_beginmodule(lua_State* L, const char* name);

// Leaves the current module or class.
void bridge_endmodule(lua_State* L);

// Declares a class: lname is the short Lua name stored in the current module,
// name the type name, base the base type name ("" for none), col the
// collector of objects Lua owns (null for none).
void bridge_cclass(lua_State* L, const char* lname, const char* name, const char* base, lua_CFunction col);

// current[name] = func
void bridge_function(lua_State* L, const char* name, lua_CFunction func);
// As bridge_function, without emptying the member tables: for a run of
// functions that one call of bridge_members_changed follows.
void bridge_function_in_run(lua_State* L, const char* name, lua_CFunction func);

// current[name] = value
void bridge_constant(lua_State* L, const char* name, lua_Number value);

// A class or module variable read through get and written through set.
void bridge_variable(lua_State* L, const char* name, lua_CFunction get, lua_CFunction set);

// An array variable: indexing the member calls get / set with the index.
void bridge_array(lua_State* L, const char* name, lua_CFunction get, lua_CFunction set);

// Records that type name may stand for base too.
void bridge_addbase(lua_State* L, const char* name, const char* base);

// Member lookups remember what they found in each class metatable. The
// functions above forget it whenever members or the class chain change; code
// that writes into a class metatable directly (lua_rawset) calls this after.
void bridge_members_changed(lua_State* L);

// Lua takes ownership of the object held by the userdata at lo; 1 when it
// registered, 0 when the pointer was already owned (or is null).
int bridge_register_gc(lua_State* L, int lo);

// The collector of classes without one of their own: frees memory that
// bridge_copy allocated. Objects made in any other way are left alone; their
// class must declare a collector that matches their allocation (for objects
// made with new, bridge_collect_delete<T>).
int bridge_default_collect(lua_State* L);

// For a collector: the object of the userdata at 1 when the collection event
// is collecting that userdata right now. A collector is a function of the
// class metatable, which scripts can reach and call with anything; called
// that way it gets null and raises "a collector runs only when Lua collects
// its object" (never returns), so that it frees nothing a script names.
void* bridge_collected_object(lua_State* L);

// A collector for objects of T made with new.
template <typename T>
int bridge_collect_delete(lua_State* L) {
    delete static_cast<T*>(bridge_collected_object(L));
    return 0;
}

// Hands the object of the userdata at lo back from Lua: when it is a full
// userdata of class type (or of a class that derives from it) whose object
// Lua owns, the object leaves the ownership list, every userdata of it goes
// dead, and its pointer is returned. Anything else gives null and changes
// nothing.
void* bridge_take_owned(lua_State* L, int lo, const char* type);

// A collector for objects of T made with new, of Lua class type: it deletes
// only what bridge_take_owned hands back, so a script that calls it with
// anything else (class tables, numbers, objects of other classes or that the
// engine owns) frees nothing, and an object is freed once.
template <typename T>
int bridge_collect_owned(lua_State* L, const char* type) {
    delete static_cast<T*>(bridge_take_owned(L, 1, type));
    return 0;
}

// Allocates size bytes with malloc and copies value into them. Memory from
// here is freed by bridge_default_collect once Lua owns it.
void* bridge_copy(lua_State* L, void* value, unsigned int size);

// Loads and runs a buffer; returns the first non-zero status or 0.
int bridge_dobuffer(lua_State* L, char* B, unsigned int size, const char* name);

// The value root: keeps the userdata of engine objects alive while the
// engine lets the objects live. add pops the value on top of the stack.
void bridge_value_root_add(lua_State* L, void* ptr);
void bridge_value_root_remove(lua_State* L, void* ptr);

// Forgets an object whose memory is about to go: in every box that holds a
// userdata for the pointer, the userdata is cleared (scripts then see a dead
// object) and loses its peer, and the box entry goes; the root entry goes.
void bridge_clear_object(lua_State* L, void* ptr);

// Drops the peer of the userdata at lo (its environment becomes the registry).
void bridge_drop_peer(lua_State* L, int lo);

// ---------------------------------------------------------------------------
// The functions of the global table "bridge"
// ---------------------------------------------------------------------------

int bridge_bnd_type(lua_State* L);
int bridge_bnd_takeownership(lua_State* L);
int bridge_bnd_releaseownership(lua_State* L);
int bridge_bnd_cast(lua_State* L);
int bridge_bnd_isnulluserdata(lua_State* L);
int bridge_bnd_inherit(lua_State* L);
int bridge_bnd_setpeer(lua_State* L);
int bridge_bnd_getpeer(lua_State* L);
int bridge_bnd_getcfunction(lua_State* L);

// ---------------------------------------------------------------------------
// Class and module events
// ---------------------------------------------------------------------------

// Installs the class events in the metatable on top of the stack.
void bridge_classevents(lua_State* L);
// Installs the module events in the metatable on top of the stack.
void bridge_moduleevents(lua_State* L);
// Whether the table on top of the stack has the module events.
int bridge_ismodulemetatable(lua_State* L);

// ---------------------------------------------------------------------------
// Argument tests: 1 accepts, 0 rejects and fills err. def != 0 accepts an
// absent argument. Every test leaves the stack as it found it.
// ---------------------------------------------------------------------------

int bridge_isnoobj(lua_State* L, int lo, bridge_Error* err);
int bridge_isvalue(lua_State* L, int lo, int def, bridge_Error* err);
int bridge_isvaluenil(lua_State* L, int lo, bridge_Error* err);
int bridge_isboolean(lua_State* L, int lo, int def, bridge_Error* err);
int bridge_isnumber(lua_State* L, int lo, int def, bridge_Error* err);
int bridge_isstring(lua_State* L, int lo, int def, bridge_Error* err);
int bridge_istable(lua_State* L, int lo, int def, bridge_Error* err);
int bridge_isuserdata(lua_State* L, int lo, int def, bridge_Error* err);
int bridge_isusertable(lua_State* L, int lo, const char* type, int def, bridge_Error* err);
int bridge_isusertype(lua_State* L, int lo, const char* type, int def, bridge_Error* err);
int bridge_isvaluearray(lua_State* L, int lo, int dim, int def, bridge_Error* err);
int bridge_isbooleanarray(lua_State* L, int lo, int dim, int def, bridge_Error* err);
int bridge_isnumberarray(lua_State* L, int lo, int dim, int def, bridge_Error* err);
int bridge_isstringarray(lua_State* L, int lo, int dim, int def, bridge_Error* err);
int bridge_istablearray(lua_State* L, int lo, int dim, int def, bridge_Error* err);
int bridge_isuserdataarray(lua_State* L, int lo, int dim, int def, bridge_Error* err);
int bridge_isusertypearray(lua_State* L, int lo, const char* type, int dim, int def, bridge_Error* err);

// Helpers of the tests.
int lua_isusertable(lua_State* L, int lo, const char* type);
int lua_isusertype(lua_State* L, int lo, const char* type);
// Replaces a table whose ".c_instance" is a userdata by that userdata in its
// stack slot; 1 when it did.
int push_table_instance(lua_State* L, int lo);
int bridge_fast_isa(lua_State* L, int mt_indexa, int mt_indexb, int super_index);
// Pushes the type name of the value at lo and returns it.
const char* bridge_typename(lua_State* L, int lo);

// The type test of the object readers: an absent argument (with checkTop),
// nil, or an object of that type or a subtype. No record, no message.
bool luaconv_is_usertype(lua_State* L, int lo, const char* type, int checkTop);

// ---------------------------------------------------------------------------
// Reads: each returns def for an absent argument.
// ---------------------------------------------------------------------------

lua_Number bridge_tonumber(lua_State* L, int narg, lua_Number def);
const char* bridge_tostring(lua_State* L, int narg, const char* def);
int bridge_toboolean(lua_State* L, int narg, int def);
void* bridge_touserdata(lua_State* L, int narg, void* def);
// The pointer held by an object userdata (null for a destroyed object and for
// anything that is not an object, a light userdata included).
void* bridge_tousertype(lua_State* L, int narg, void* def);
int bridge_tovalue(lua_State* L, int narg, int def);

lua_Number bridge_tofieldnumber(lua_State* L, int lo, int index, lua_Number def);
const char* bridge_tofieldstring(lua_State* L, int lo, int index, const char* def);
void* bridge_tofielduserdata(lua_State* L, int lo, int index, void* def);
void* bridge_tofieldusertype(lua_State* L, int lo, int index, void* def);
int bridge_tofieldvalue(lua_State* L, int lo, int index, int def);
int bridge_tofieldboolean(lua_State* L, int lo, int index);

// The self access of member bindings: argument 1 must be an object of type
// (or of a subtype) whose engine object is alive. Anything else (nil, another
// value, an object of an unrelated class, an object the engine destroyed)
// raises a Lua error naming func. Returns the object pointer, never null.
void* bridge_toself(lua_State* L, const char* type, const char* func);
// bridge_toself for a type name that is a constant of the program (a string
// literal or a static name that never changes): the check it passed is known
// again by the address of the name alone.
void* bridge_toself_constant(lua_State* L, const char* type, const char* func);

// The userdata of an engine object: the pointer first (what every reader
// takes), then the type names whose self check its class passed (the first
// member of the class's check record), then a seal that tells the box from any
// other userdata of the same size without reading through its pointers.
struct bridge_ObjectBox {
    void* object;
    const char* const* passed;
    uintptr_t seal;
};
constexpr int bridge_passed_slots = 6;
constexpr uintptr_t bridge_box_seal = static_cast<uintptr_t>(0x9e3779b97f4a7c15ull);

inline uintptr_t bridge_seal_of(const bridge_ObjectBox* box) {
    return reinterpret_cast<uintptr_t>(box->passed) ^ reinterpret_cast<uintptr_t>(box) ^ bridge_box_seal;
}

// The box of the full userdata at lo, or null. lua_touserdata is null for
// anything but userdata, and a light userdata has no length.
inline bridge_ObjectBox* bridge_sealed_box(lua_State* L, int lo) {
    auto* box = static_cast<bridge_ObjectBox*>(lua_touserdata(L, lo));
    if (!box || lua_objlen(L, lo) != sizeof(bridge_ObjectBox)) return nullptr;
    return box->seal == bridge_seal_of(box) ? box : nullptr;
}

// The quick part of bridge_toself_constant, inline in each member binding: the
// live object at 1 when its class passed the check for this constant type name
// before. Null for anything else; bridge_toself_constant then decides, and
// raises the errors.
inline void* bridge_known_self(lua_State* L, const char* type) {
    const bridge_ObjectBox* box = bridge_sealed_box(L, 1);
    if (!box) return nullptr;
    for (int i = 0; i < bridge_passed_slots; ++i)
        if (box->passed[i] == type) return box->object;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Pushes: every push adds exactly one value.
// ---------------------------------------------------------------------------

void bridge_pushboolean(lua_State* L, int value);
void bridge_pushnumber(lua_State* L, lua_Number value);
void bridge_pushstring(lua_State* L, const char* value);
void bridge_pushuserdata(lua_State* L, void* value);
void bridge_pushvalue(lua_State* L, int lo);
// The object's one userdata under type (nil for a null pointer, a null type
// or a type without metatable); not rooted.
void bridge_pushusertype(lua_State* L, void* value, const char* type);
// The same, and the userdata is kept in the value root.
void bridge_pushusertype_rooted(lua_State* L, void* value, const char* type);
void bridge_pushusertype_and_takeownership(lua_State* L, void* value, const char* type);

void bridge_pushfieldboolean(lua_State* L, int lo, int index, int v);
void bridge_pushfieldnumber(lua_State* L, int lo, int index, lua_Number v);
void bridge_pushfieldstring(lua_State* L, int lo, int index, const char* v);
void bridge_pushfielduserdata(lua_State* L, int lo, int index, void* v);
void bridge_pushfieldusertype(lua_State* L, int lo, int index, void* v, const char* type);
void bridge_pushfieldusertype_and_takeownership(lua_State* L, int lo, int index, void* v, const char* type);
void bridge_pushfieldvalue(lua_State* L, int lo, int index, int v);

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

// Raises a Lua error. "#f..." reports the argument of err, "#v..." the value
// of err; any other message is raised as it stands.
void bridge_error(lua_State* L, const char* msg, bridge_Error* err);
