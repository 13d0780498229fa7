// The metamethods of class metatables and module metatables: member lookup
// along the class chain, peers, class variables, index operators, operators,
// calls of class tables, collection of objects Lua owns, and the backup of
// class members that Lua code replaces.
#include <cstring>

#include "bridge/bridge_internal.h"

using namespace bridge_detail;

namespace {

// Stores key and value (on top of the stack) in the peer of the object at lo,
// creating the peer when the object has none; pops key and value.
void storeatpeer(lua_State* L, int lo) {
    lua_getfenv(L, lo);
    if (lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfenv(L, lo);
        peer_changed(L, lo);
    }
    lua_insert(L, -3);
    lua_settable(L, -3);
    lua_pop(L, 1);
}

// Index of a class table (argument 1) with key 2.
int class_table_get_index(lua_State* L) {
    bool found = lua_getmetatable(L, 1) && walk_chain(L, [L](int level) {
                     lua_pushvalue(L, 2);
                     lua_rawget(L, level);
                     if (!lua_isnil(L, -1)) return true;
                     lua_pushliteral(L, ".get");
                     lua_rawget(L, level);
                     if (!lua_istable(L, -1)) return false;
                     lua_pushvalue(L, 2);
                     lua_rawget(L, -2);
                     if (lua_iscfunction(L, -1)) {
                         lua_call(L, 0, 1);
                         return true;
                     }
                     return lua_istable(L, -1) != 0;
                 });
    if (!found) lua_pushnil(L);
    return 1;
}

// Whether any level of the class chain from the metatable at mt has
// variables, which must be read on every access.
bool chain_has_variables(lua_State* L, int mt) {
    int top = lua_gettop(L);
    lua_pushvalue(L, mt);
    bool found = walk_chain(L, [L](int level) {
        lua_pushliteral(L, ".get");
        lua_rawget(L, level);
        lua_pushliteral(L, ".geti");
        lua_rawget(L, level);
        return !lua_isnil(L, -1) || !lua_isnil(L, -2);
    });
    lua_settop(L, top);
    return found;
}

// Records the member on top of the stack under the key at key in the member
// table at flat, and the class metatable at mt among the filled ones, so
// that a change empties it. While the chain has no variables, the member
// table becomes the metatable's __index. Leaves the stack as it was.
void remember_member(lua_State* L, int key, int flat, int mt) {
    int value = lua_gettop(L);
    lua_pushvalue(L, key);
    lua_pushvalue(L, value);
    lua_rawset(L, flat);
    push_fast(L, LUA_REGISTRYINDEX, kFastFlatFilled);
    if (!lua_istable(L, -1)) {  // made at the first fill after a reset
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        set_fast(L, LUA_REGISTRYINDEX, kFastFlatFilled);
    }
    lua_pushvalue(L, mt);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    if (!chain_has_variables(L, mt)) {
        lua_pushliteral(L, "__index");
        lua_pushvalue(L, flat);
        lua_rawset(L, mt);
    }
    lua_settop(L, value);
}

// The __index of a member table (upvalue 1: the class metatable, upvalue 2:
// the member table), called for a key it does not hold yet: the walk of a
// chain without variables, whose numeric keys find nothing.
int flat_miss_event(lua_State* L) {
    if (is_numeric_key(L, 2)) {
        lua_pushnil(L);
        return 1;
    }
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    bool found = walk_chain(L, [L](int level) {
        lua_pushvalue(L, 2);
        lua_rawget(L, level);
        if (lua_isnil(L, -1)) return false;
        remember_member(L, 2, lua_upvalueindex(2), lua_upvalueindex(1));
        return true;
    });
    if (!found) lua_pushnil(L);
    return 1;
}

// Upvalue 1: the members of the class found before (kFastFlat); upvalue 2:
// the class metatable.
int class_index_event(lua_State* L) {
    int t = lua_type(L, 1);
    if (t == LUA_TUSERDATA) {
        // The peer comes first.
        lua_getfenv(L, 1);
        if (!lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {
            lua_pushvalue(L, 2);
            lua_gettable(L, -2);
            if (!lua_isnil(L, -1)) return 1;
        }
        // Then a member found before, at whatever level of the chain.
        lua_pushvalue(L, 2);
        lua_rawget(L, lua_upvalueindex(1));
        if (!lua_isnil(L, -1)) return 1;
        lua_settop(L, 2);
        lua_pushvalue(L, lua_upvalueindex(2));
        int objmt = lua_gettop(L);
        bool numeric = is_numeric_key(L, 2);
        lua_pushvalue(L, objmt);  // the walk's level; objmt stays for remember_member
        bool found = walk_chain(L, [L, numeric, objmt](int level) {
            if (numeric) {
                lua_pushliteral(L, ".geti");
                lua_rawget(L, level);
                if (!lua_isfunction(L, -1)) return false;
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_call(L, 2, 1);
                return true;
            }
            lua_pushvalue(L, 2);
            lua_rawget(L, level);
            if (!lua_isnil(L, -1)) {
                // Plain members stay what they are until the members or
                // the chain change; variables are read every time.
                remember_member(L, 2, lua_upvalueindex(1), objmt);
                return true;
            }
            lua_pushliteral(L, ".get");
            lua_rawget(L, level);
            if (!lua_istable(L, -1)) return false;
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (lua_iscfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_call(L, 2, 1);
                return true;
            }
            if (!lua_istable(L, -1)) return false;
            // An array variable: a proxy cached in the peer.
            int array = lua_gettop(L);
            lua_newtable(L);
            int proxy = lua_gettop(L);
            lua_pushstring(L, ".self");
            lua_pushlightuserdata(L, object_pointer(L, 1));
            lua_rawset(L, proxy);
            lua_pushvalue(L, array);
            lua_setmetatable(L, proxy);
            lua_pushvalue(L, 2);
            lua_pushvalue(L, proxy);
            storeatpeer(L, 1);
            return true;
        });
        if (!found) lua_pushnil(L);
        return 1;
    }
    if (t == LUA_TTABLE) return class_table_get_index(L);
    lua_pushnil(L);
    return 1;
}

// Keeps, at the level of the class chain that holds it, the value that Lua
// code is about to replace under key 2 of the class table at 1.
void backup_class_member(lua_State* L) {
    int top = lua_gettop(L);
    if (!lua_getmetatable(L, 1)) return;
    walk_chain(L, [L](int mt) {
        lua_pushstring(L, ".backup");
        lua_rawget(L, mt);
        int backup = lua_gettop(L);
        if (lua_istable(L, backup)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, backup);
            if (!lua_isnil(L, -1)) return true;  // kept before
            lua_pop(L, 1);
        }
        lua_pushvalue(L, 2);
        lua_rawget(L, mt);
        if (!lua_isnil(L, -1)) {
            int value = lua_gettop(L);
            if (!lua_istable(L, backup)) {
                lua_newtable(L);
                lua_replace(L, backup);
                lua_pushstring(L, ".backup");
                lua_pushvalue(L, backup);
                lua_rawset(L, mt);
            }
            lua_pushvalue(L, 2);
            lua_pushvalue(L, value);
            lua_rawset(L, backup);
            return true;
        }
        return false;
    });
    lua_settop(L, top);
}

int class_newindex_event(lua_State* L) {
    int t = lua_type(L, 1);
    if (t == LUA_TUSERDATA) {
        lua_settop(L, 3);
        bool numeric = is_numeric_key(L, 2);
        bool handled = false;
        if (push_class_metatable(L, 1)) {
            walk_chain(L, [L, numeric, &handled](int level) {
                if (numeric) {
                    lua_pushliteral(L, ".seti");
                    lua_rawget(L, level);
                    if (lua_isfunction(L, -1)) {
                        lua_pushvalue(L, 1);
                        lua_pushvalue(L, 2);
                        lua_pushvalue(L, 3);
                        lua_call(L, 3, 0);
                        handled = true;
                    }
                    return true;  // numeric keys consult the object's own metatable only
                }
                lua_pushliteral(L, ".set");
                lua_rawget(L, level);
                if (!lua_istable(L, -1)) return false;
                lua_pushvalue(L, 2);
                lua_rawget(L, -2);
                if (!lua_iscfunction(L, -1)) return false;
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 3);
                lua_call(L, 2, 0);
                handled = true;
                return true;
            });
        }
        if (handled) return 0;
        lua_settop(L, 3);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        storeatpeer(L, 1);
        return 0;
    }
    if (t == LUA_TTABLE) {
        lua_settop(L, 3);
        if (!lua_getmetatable(L, 1)) return 0;
        int mt = lua_gettop(L);
        lua_pushliteral(L, ".set");
        lua_rawget(L, mt);
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (lua_iscfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 3);
                lua_call(L, 2, 0);
                return 0;
            }
        }
        lua_settop(L, mt);
        backup_class_member(L);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_rawset(L, mt);
        flat_reset(L);
    }
    return 0;
}

// Calls the operator op (".add", ".eq", ...) of the first level of the class
// chain of the object at 1 that has one, with arguments 1 and 2, leaving its
// result on top; false when the value at 1 is no object or no level has it.
bool call_operator(lua_State* L, const char* op) {
    if (lua_type(L, 1) != LUA_TUSERDATA || !push_class_metatable(L, 1)) return false;
    return walk_chain(L, [L, op](int level) {
        lua_pushstring(L, op);
        lua_rawget(L, level);
        if (!lua_isfunction(L, -1)) return false;
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_call(L, 2, 1);
        return true;
    });
}

int do_operator(lua_State* L, const char* op) {
    if (call_operator(L, op)) return 1;
    bridge_error(L, "Attempt to perform operation on an invalid operand", nullptr);
    return 0;
}

int class_add_event(lua_State* L) { return do_operator(L, ".add"); }
int class_sub_event(lua_State* L) { return do_operator(L, ".sub"); }
int class_mul_event(lua_State* L) { return do_operator(L, ".mul"); }
int class_div_event(lua_State* L) { return do_operator(L, ".div"); }
int class_lt_event(lua_State* L) { return do_operator(L, ".lt"); }
int class_le_event(lua_State* L) { return do_operator(L, ".le"); }

int class_eq_event(lua_State* L) {
    if (call_operator(L, ".eq")) return 1;
    lua_pushboolean(L, 0);
    return 1;
}

int class_call_event(lua_State* L) {
    if (lua_istable(L, 1) && lua_getmetatable(L, 1)) {
        lua_pushstring(L, ".call");
        lua_rawget(L, -2);
        if (lua_isfunction(L, -1)) {
            int n = lua_gettop(L) - 2;  // the arguments
            lua_insert(L, 1);           // f, args..., M
            lua_replace(L, 2);          // f, M, args 2..n
            lua_call(L, n, 1);
            return 1;
        }
    }
    bridge_error(L, "Attempt to call a non-callable object.", nullptr);
    return 0;
}

int module_index_event(lua_State* L) {
    lua_pushliteral(L, ".get");
    lua_rawget(L, 1);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1)) {
            lua_call(L, 0, 1);
            return 1;
        }
        if (lua_istable(L, -1)) return 1;
    }
    lua_pushnil(L);
    return 1;
}

int module_newindex_event(lua_State* L) {
    lua_settop(L, 3);
    lua_pushliteral(L, ".set");
    lua_rawget(L, 1);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 3);
            lua_call(L, 2, 0);
            return 0;
        }
    }
    lua_settop(L, 3);
    if (lua_getmetatable(L, 1) && lua_getmetatable(L, -1)) {
        lua_pushstring(L, "__newindex");
        lua_rawget(L, -2);
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_pushvalue(L, 3);
            lua_call(L, 3, 0);
        }
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

// The __index of a class metatable before its first lookup.
int class_index_first(lua_State* L) {
    if (!lua_getmetatable(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    int mt = lua_gettop(L);
    push_index_fn(L, mt);
    if (!lua_isfunction(L, -1)) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

// Pushes the function lookup kept with the member table of the class
// metatable at mt; nil when it has none.
void push_kept_lookup(lua_State* L, int mt) {
    push_fast(L, mt, kFastFlat);
    if (lua_istable(L, -1) && lua_getmetatable(L, -1)) {
        push_fast(L, lua_gettop(L), kFastIndexFn);
        lua_replace(L, -3);
        lua_pop(L, 1);
    } else {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// Whether mt is a class metatable: the registry maps it to a name that maps
// back to it (a peered metatable's name maps to its class metatable).
bool is_class_metatable(lua_State* L, int mt) {
    lua_pushvalue(L, mt);
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool is = false;
    if (lua_type(L, -1) == LUA_TSTRING) {
        lua_rawget(L, LUA_REGISTRYINDEX);
        is = lua_rawequal(L, -1, mt) != 0;
    }
    lua_pop(L, 1);
    return is;
}

// Makes the member table of the class metatable at mt (absolute) and its
// function lookup, which becomes the metatable's __index; false when mt is
// no class metatable. Launch makes none: the first lookup of a class does,
// and a lookup after a script removed them from the metatable.
bool ensure_member_table(lua_State* L, int mt) {
    push_kept_lookup(L, mt);
    bool made = lua_isfunction(L, -1);
    lua_pop(L, 1);
    if (made) return true;
    lua_pushliteral(L, "__index");
    lua_rawget(L, mt);
    bool first = lua_tocfunction(L, -1) == class_index_first;
    lua_pop(L, 1);
    if (!first && !is_class_metatable(L, mt)) return false;
    int top = lua_gettop(L);
    lua_newtable(L);
    int flat = lua_gettop(L);
    lua_pushvalue(L, flat);
    set_fast(L, mt, kFastFlat);
    lua_createtable(L, 0, 2);
    int flatmeta = lua_gettop(L);
    lua_pushliteral(L, "__index");
    lua_pushvalue(L, mt);
    lua_pushvalue(L, flat);
    lua_pushcclosure(L, flat_miss_event, 2);
    lua_rawset(L, flatmeta);
    lua_pushliteral(L, "__index");
    lua_pushvalue(L, flat);
    lua_pushvalue(L, mt);
    lua_pushcclosure(L, class_index_event, 2);
    lua_pushvalue(L, -1);
    set_fast(L, flatmeta, kFastIndexFn);
    lua_rawset(L, mt);
    lua_pushvalue(L, flatmeta);
    lua_setmetatable(L, flat);
    lua_settop(L, top);
    return true;
}

}  // namespace

namespace {
// The object whose collector the collection event is calling (null between
// collections): collectors check it through bridge_collected_object.
void* g_collecting = nullptr;
}  // namespace

void* bridge_collected_object(lua_State* L) {
    void* u = object_pointer(L, 1);
    if (!u || u != g_collecting) luaL_error(L, "a collector runs only when Lua collects its object");
    return u;
}

// Upvalue 1: the "bridge_gc" table; upvalue 2: the "bridge_super" table;
// upvalue 3: the index of boxes by pointer (kFastSeen); upvalue 4: the box
// numbers (kFastBoxIds).
int bridge_class_gc_event(lua_State* L) {
    void* u = object_pointer(L, 1);
    if (!u) return 0;
    forget_collected(L, lua_upvalueindex(3), lua_upvalueindex(4), u);
    lua_pushlightuserdata(L, u);
    lua_rawget(L, lua_upvalueindex(1));
    int owner = lua_gettop(L);
    if (lua_isnil(L, owner) || !push_class_metatable(L, 1)) return 0;
    int mt = lua_gettop(L);
    if (lua_rawequal(L, mt, owner) || bridge_fast_isa(L, mt, owner, lua_upvalueindex(2))) {
        lua_pushstring(L, ".collector");
        lua_rawget(L, mt);
        if (!lua_isfunction(L, -1)) {
            lua_pop(L, 1);
            lua_pushcfunction(L, bridge_default_collect);
        }
        lua_pushvalue(L, 1);
        void* outer = g_collecting;
        g_collecting = u;
        int status = lua_pcall(L, 1, 0, 0);
        g_collecting = outer;
        if (status != 0) lua_error(L);
        lua_pushlightuserdata(L, u);
        lua_pushnil(L);
        lua_rawset(L, lua_upvalueindex(1));
    }
    return 0;
}

void bridge_classevents(lua_State* L) {
    int mt = lua_gettop(L);
    // The events in their order. Events that Lua looks up on one operand
    // share one function value for every class; the comparisons stay one
    // function per metatable, since Lua compares two objects only when both
    // give the same function. "__gc" is the registry's collector closure.
    static const struct {
        const char* name;
        lua_CFunction f;
        bool shared;
    } events[] = {
        {"__index", class_index_first, true},
        {"__newindex", class_newindex_event, true},
        {"__add", class_add_event, true},
        {"__sub", class_sub_event, true},
        {"__mul", class_mul_event, true},
        {"__div", class_div_event, true},
        {"__lt", class_lt_event, false},
        {"__le", class_le_event, false},
        {"__eq", class_eq_event, false},
        {"__call", class_call_event, true},
        {"__gc", nullptr, true},
    };
    static_assert(sizeof events / sizeof events[0] == kClassEvents, "kClassEvents counts these");
    // Made once: the names and the shared values as an array of pairs.
    push_fast(L, LUA_REGISTRYINDEX, kFastEvents);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_createtable(L, 2 * int(sizeof events / sizeof events[0]), 0);
        int n = 0;
        for (const auto& e : events) {
            lua_pushstring(L, e.name);
            lua_rawseti(L, -2, ++n);
            if (!e.f)
                push_registry(L, kGcEvent);
            else if (e.shared)
                lua_pushcfunction(L, e.f);
            else
                lua_pushboolean(L, 0);
            lua_rawseti(L, -2, ++n);
        }
        lua_pushvalue(L, -1);
        set_fast(L, LUA_REGISTRYINDEX, kFastEvents);
    }
    int table = lua_gettop(L);
    int n = 0;
    for (const auto& e : events) {
        lua_rawgeti(L, table, ++n);
        ++n;
        if (e.shared)
            lua_rawgeti(L, table, n);
        else
            lua_pushcfunction(L, e.f);
        lua_rawset(L, mt);
    }
    lua_settop(L, mt);
}

void bridge_moduleevents(lua_State* L) {
    lua_pushstring(L, "__index");
    lua_pushcfunction(L, module_index_event);
    lua_rawset(L, -3);
    lua_pushstring(L, "__newindex");
    lua_pushcfunction(L, module_newindex_event);
    lua_rawset(L, -3);
}

int bridge_ismodulemetatable(lua_State* L) {
    int r = 0;
    if (lua_getmetatable(L, -1)) {
        lua_pushstring(L, "__index");
        lua_rawget(L, -2);
        r = lua_tocfunction(L, -1) == module_index_event;
        lua_pop(L, 2);
    }
    return r;
}

bool bridge_detail::push_class_metatable(lua_State* L, int lo) {
    if (!lua_getmetatable(L, lo)) return false;
    push_fast(L, lua_gettop(L), kFastReal);
    if (lua_istable(L, -1))
        lua_remove(L, -2);
    else
        lua_pop(L, 1);
    return true;
}

namespace {

// Pushes the peered metatable of the class metatable at mt, made on first
// use: the class's events, the function lookup as __index, the class
// metatable as what getmetatable gives, and the class's name and bases.
// False, pushing nothing, when mt is no class metatable (only those have one).
bool push_peered(lua_State* L, int mt) {
    mt = absindex(L, mt);
    push_fast(L, mt, kFastPeered);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    push_index_fn(L, mt);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    int lookup = lua_gettop(L);
    lua_newtable(L);
    int peered = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, mt)) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const char* key = lua_tostring(L, -2);
            if (key[0] == '_' && key[1] == '_') {
                lua_pushvalue(L, -2);
                lua_insert(L, -2);
                lua_rawset(L, peered);
                continue;
            }
        }
        lua_pop(L, 1);
    }
    lua_pushliteral(L, "__index");
    lua_pushvalue(L, lookup);
    lua_rawset(L, peered);
    lua_pushliteral(L, "__metatable");
    lua_pushvalue(L, mt);
    lua_rawset(L, peered);
    lua_pushvalue(L, mt);
    set_fast(L, peered, kFastReal);
    // registry[peered] = the class name; super[peered] = super[mt], shared.
    lua_pushvalue(L, peered);
    lua_pushvalue(L, mt);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_rawset(L, LUA_REGISTRYINDEX);
    push_fast(L, LUA_REGISTRYINDEX, kFastSuper);
    int super = lua_gettop(L);
    lua_pushvalue(L, peered);
    push_super_entry(L, mt);
    lua_rawset(L, super);
    lua_settop(L, peered);
    lua_pushvalue(L, peered);
    set_fast(L, mt, kFastPeered);
    lua_remove(L, lookup);
    return true;
}

}  // namespace

void bridge_detail::set_object_class(lua_State* L, int ud, int mt) {
    ud = absindex(L, ud);
    mt = absindex(L, mt);
    lua_getfenv(L, ud);
    bool peer = !lua_rawequal(L, -1, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    if (!peer || !push_peered(L, mt)) lua_pushvalue(L, mt);
    lua_setmetatable(L, ud);
    seal_box(L, ud, mt);
}

void bridge_detail::peer_changed(lua_State* L, int ud) {
    ud = absindex(L, ud);
    if (lua_type(L, ud) != LUA_TUSERDATA || !push_class_metatable(L, ud)) return;
    set_object_class(L, ud, -1);
    lua_pop(L, 1);
}

void bridge_detail::push_index_fn(lua_State* L, int mt) {
    if (ensure_member_table(L, mt))
        push_kept_lookup(L, mt);
    else
        lua_pushnil(L);
}
