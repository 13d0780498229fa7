/*
 * Keeps, in three registry tables read and written raw, the records that tie engine objects and
 * Lua functions to integer ids. luaref_open must run on a state before anything else here, because
 * every other function reads those tables. The first push of an object stores its pointer and type
 * under its Lua id; every push then pushes its rooted userdata. Removal by id erases both records,
 * unroots and nulls the userdata found in the type's box, and clears any other userdata of that
 * address. Functions are stored under ids from one process-wide counter and fetched through a
 * light-userdata key that leads to the same table.
 */
#include "script_runtime/LuaRef.h"

#include <cstdio>
#include <cstdlib>

#include "base/Ref.h"

#include "bridge/bridge_transient.h"

#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/TableFields.h"

namespace {

// Registry names of the three tables: luaref_open creates them under these names, and the object
// paths read them through push_table.
constexpr const char* kPtrMapping = "luaref_refid_ptr_mapping";
constexpr const char* kTypeMapping = "luaref_refid_type_mapping";
constexpr const char* kFunctionMapping = "luaref_refid_function_mapping";

// Handler ids: one counter for the process, first id 1, never reused.
int g_functionRefId = 0;

// The handler table is also reachable under a light-userdata key (the same
// table as under its name): every call of a Lua handler fetches it, and this
// spares hashing its name each time.
const char kFastFunctions = 0;

// Pushes registry[key], read raw.
void push_table(lua_State* L, const char* key) { luaconv_table::rawField(L, LUA_REGISTRYINDEX, key); }

// Pushes the handler table through its light-userdata key; when that key was never set in the
// registry the raw lookup pushes nil.
void push_functions(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kFastFunctions));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

}  // namespace

// Each table is stored under its name. The function table is also stored under &kFastFunctions,
// and this happens while the name and table pair is still on the stack, so the final rawset stores
// it under its name as well.
void luaref_open(lua_State* L) {
    for (const char* key : {kPtrMapping, kTypeMapping, kFunctionMapping}) {
        lua_pushstring(L, key);
        lua_newtable(L);
        // A pointer comparison is enough here because key always comes from the three constants in
        // the list.
        if (key == kFunctionMapping) {
            lua_pushlightuserdata(L, const_cast<char*>(&kFastFunctions));
            lua_pushvalue(L, -2);
            lua_rawset(L, LUA_REGISTRYINDEX);
        }
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

// The object is recorded only while *luaIdSlot is still 0: refid becomes its Lua id, and the
// pointer and type name are stored under it. Later pushes skip the tables. Example: refid 7 with a
// slot of 0 fills ptr_mapping[7] and type_mapping[7] and sets the slot to 7.
int luaref_push_object(lua_State* L, int refid, int* luaIdSlot, void* object, const char* luaTypeName) {
    if (!object || !luaIdSlot) {
        lua_pushnil(L);
        return -1;
    }
    // The type is resolved before the slot check, so the record and the pushed userdata use the
    // same name.
    const char* type = luaconv_type_name<cc::Ref>(static_cast<cc::Ref*>(object), luaTypeName);
    if (*luaIdSlot == 0) {
        *luaIdSlot = refid;
        push_table(L, kPtrMapping);
        lua_pushinteger(L, refid);
        lua_pushlightuserdata(L, object);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        push_table(L, kTypeMapping);
        lua_pushinteger(L, refid);
        if (type)
            lua_pushstring(L, type);
        else
            lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    } else if (bridge_pushusertype_rooted_known(L, object, type)) {
        return 0;  // its rooted userdata already wears the type
    }
    bridge_pushusertype_rooted(L, object, type);
    return 0;
}

// The pointer record is erased first and the type record next, then the userdata. The result code
// only reports which step found nothing.
int luaref_remove_object_by_refid(lua_State* L, int refid) {
    if (refid == 0) return -1;
    int top = lua_gettop(L);
    push_table(L, kPtrMapping);
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    // Result -2: nothing is stored under this id, the stack is restored and nothing is changed.
    if (!lua_islightuserdata(L, -1)) {
        lua_settop(L, top);
        return -2;
    }
    void* ptr = lua_touserdata(L, -1);
    lua_pop(L, 1);
    lua_pushinteger(L, refid);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_settop(L, top);

    int result = 0;
    push_table(L, kTypeMapping);
    int types = lua_gettop(L);
    lua_pushinteger(L, refid);
    lua_rawget(L, types);
    // With a missing type record the function still goes on to bridge_clear_object below, so the
    // address is cleared even though it returns -1.
    if (lua_type(L, -1) != LUA_TSTRING) {
        std::printf("[LUA ERROR] remove CCObject with NULL type, refid: %d, ptr: %p\n", refid, ptr);
        result = -1;
    } else {
        int typeName = lua_gettop(L);  // keeps the string alive below
        const char* type = lua_tostring(L, typeName);
        lua_pushinteger(L, refid);
        lua_pushnil(L);
        lua_rawset(L, types);

        // The userdata box is looked up first in the bridge_ubox field of the type's metatable,
        // and otherwise in the registry's bridge_ubox table.
        luaL_getmetatable(L, type);
        if (lua_istable(L, -1)) {
            lua_pushstring(L, "bridge_ubox");
            lua_rawget(L, -2);
        } else {
            lua_pushnil(L);
        }
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            push_table(L, "bridge_ubox");
        }
        int box = lua_gettop(L);
        // The userdata is unrooted before it is fetched from the box and cleared.
        bridge_value_root_remove(L, ptr);
        lua_pushlightuserdata(L, ptr);
        lua_rawget(L, box);
        if (lua_isnil(L, -1)) {
            result = -3;
        } else if (lua_type(L, -1) != LUA_TUSERDATA) {
            std::printf("[LUA ERROR] remove CCObject with NULL userdata, refid: %d, ptr: %p, type: %s\n", refid, ptr,
                        type);
            result = -1;
        } else {
            // The peer is dropped and the pointer stored in the userdata is set to null. The box
            // entry is then erased, so a later object at the same address gets a new userdata
            // rather than this dead one.
            bridge_drop_peer(L, -1);
            *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
            lua_pushlightuserdata(L, ptr);
            lua_pushnil(L);
            lua_rawset(L, box);
        }
    }
    lua_settop(L, top);
    // A script may hold the object under a type of another hierarchy (a cast):
    // those userdata are cleared too, so none keeps the freed address.
    bridge_clear_object(L, ptr);
    return result;
}

// Ids start at 1 and grow by one per call, so 0 is left free to mean "not a function". def is
// never read.
int luaref_ref_function(lua_State* L, int lo, int def) {
    if (!lua_isfunction(L, lo)) return 0;
    int id = ++g_functionRefId;
    push_functions(L);
    lua_pushinteger(L, id);
    lua_pushvalue(L, lo);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return id;
}

// Always leaves exactly one value: the function, or nil for an unknown id or a missing table.
void luaref_push_function_by_refid(lua_State* L, int refid) {
    push_functions(L);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

void luaref_remove_function_by_refid(lua_State* L, int refid) {
    push_functions(L);
    if (lua_istable(L, -1)) {
        lua_pushinteger(L, refid);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// Comparing the top with |lo| checks that the slot exists for positive and negative indexes alike.
// For example, lo = -2 with a top of 1 fails before lua_isfunction is reached.
int luaref_is_function(lua_State* L, int lo, const char* type, int def, bridge_Error* err) {
    if (lua_gettop(L) >= std::abs(lo) && lua_isfunction(L, lo)) return 1;
    if (err) {
        err->index = lo;
        err->array = 0;
        err->type = "[not function]";
    }
    return 0;
}

int luaref_is_table(lua_State* L, int lo, const char* type, int def, bridge_Error* err) {
    return bridge_istable(L, lo, def, err);
}

// Walks from the top (-1) down to the bottom (-top), so the first line printed is the most recent
// value.
void luaref_dump_stack(lua_State* L, const char* label) {
    int top = lua_gettop(L);
    std::printf("Total [%d] in lua stack: %s\n", top, label ? label : "");
    for (int i = -1; i >= -top; --i) {
        int t = lua_type(L, i);
        switch (t) {
            case LUA_TBOOLEAN: std::printf("  [%02d] boolean %s\n", i, lua_toboolean(L, i) ? "true" : "false"); break;
            case LUA_TNUMBER: std::printf("  [%02d] number %g\n", i, lua_tonumber(L, i)); break;
            case LUA_TSTRING: std::printf("  [%02d] string %s\n", i, lua_tostring(L, i)); break;
            default: std::printf("  [%02d] %s\n", i, lua_typename(L, t)); break;
        }
    }
    std::printf("\n");
}
