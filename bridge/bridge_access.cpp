// Argument tests, reads, pushes and error reports of the bindings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bridge/bridge_internal.h"
#include "bridge/bridge_transient.h"

using namespace bridge_detail;

namespace {

// Records where a test failed in err, when one is given, and returns 0 so a test can end with
// "return fail(...)". array is 1 for array tests, so bridge_error words the message as "array of".
int fail(bridge_Error* err, int lo, int array, const char* type) {
    if (err) {
        err->index = lo;
        err->array = array;
        err->type = type;
    }
    return 0;
}

// Whether the registry name of the metatable at mt equals type.
// The kinds of array elements.
enum class Element { Value, Boolean, Number, String, Table, Userdata };

// Judges the element on top of the stack, which array_test pushes before the call and pops after
// it. Nil passes for booleans, strings and userdata, but for numbers and tables only when def is
// set.
bool element_ok(lua_State* L, Element kind, int def) {
    switch (kind) {
        case Element::Value: return true;
        case Element::Boolean: return lua_isnil(L, -1) || lua_isboolean(L, -1);
        case Element::Number: return lua_isnumber(L, -1) || (def && lua_isnil(L, -1));
        case Element::String: return lua_isnil(L, -1) || lua_isstring(L, -1);
        case Element::Table: return lua_istable(L, -1) || (def && lua_isnil(L, -1));
        case Element::Userdata: return lua_isnil(L, -1) || lua_isuserdata(L, -1);
    }
    return false;
}

// The argument must first pass as a table, or be absent with def, which passes at once. Then
// elements 1 to dim are fetched with lua_gettable and tested. With dim 3 and the table {1, "x",
// 3}, a number test fails at element 2 and reports given, the index as the caller passed it rather
// than its absolute form.
int array_test(lua_State* L, int lo, int dim, int def, bridge_Error* err, Element kind, const char* name) {
    if (!bridge_istable(L, lo, def, err)) return 0;
    if (absent(L, lo)) return 1;
    int given = lo;
    // Made absolute because each element push would shift a negative index.
    lo = absindex(L, lo);
    // Value arrays accept any elements, so only the table test counts.
    if (kind == Element::Value) return 1;
    for (int i = 1; i <= dim; ++i) {
        lua_pushnumber(L, i);
        lua_gettable(L, lo);
        bool ok = element_ok(L, kind, def);
        lua_pop(L, 1);
        if (!ok) return fail(err, given, 1, name);
    }
    return 1;
}

// Only a full userdata yields an object pointer; a light userdata, string or any other value gives
// null.
void* field_pointer(lua_State* L) {
    if (lua_type(L, -1) == LUA_TUSERDATA) return object_pointer(L, -1);
    return nullptr;
}

}  // namespace

// --- helpers of the tests ---

int push_table_instance(lua_State* L, int lo) {
    // On success the table's own stack slot is overwritten with the ".c_instance" userdata, so the
    // caller's later reads at lo see the instance. The stack height stays the same either way.
    lo = absindex(L, lo);
    if (!lua_istable(L, lo)) return 0;
    lua_pushstring(L, ".c_instance");
    lua_gettable(L, lo);
    if (lua_isuserdata(L, -1)) {
        lua_replace(L, lo);
        return 1;
    }
    lua_pop(L, 1);
    return 0;
}

namespace {
// Whether the class metatable on top of the stack is of type or derives from
// it; pops it.
int class_is_type(lua_State* L, const char* type) {
    // The metatable is the top value; top marks the height below it, so the final settop drops it
    // together with the name and the registry value.
    int mt = lua_gettop(L);
    int top = mt - 1;
    lua_pushstring(L, type);
    int name = lua_gettop(L);
    lua_pushvalue(L, mt);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // registry[mt] holds the class name; a direct match needs no walk of the bases.
    int accepted = lua_rawequal(L, -1, name);  // strings are interned
    if (!accepted) accepted = derives_from(L, mt, name);
    lua_settop(L, top);
    return accepted;
}
}  // namespace

// A null type fails. A record class at lo pushes its class metatable for class_is_type. Otherwise
// a userdata, or a table carrying a ".c_instance" userdata (which then takes the table's slot),
// has its metatable tested. Each path leaves the stack height unchanged.
int lua_isusertype(lua_State* L, int lo, const char* type) {
    if (!type) return 0;
    lo = absindex(L, lo);
    if (record_class_at(L, lo)) return class_is_type(L, type);
    if (!lua_isuserdata(L, lo) && !push_table_instance(L, lo)) return 0;
    if (!lua_getmetatable(L, lo)) return 0;
    return class_is_type(L, type);
}

// Unlike lua_isusertype, this matches only the exact registered name, or that name prefixed with
// "const ", with no walk of bases. A table marked ".isclass" is judged by its metatable's name,
// and any other table by its own registry name.
int lua_isusertable(lua_State* L, int lo, const char* type) {
    if (!type) return 0;
    int top = lua_gettop(L);
    lo = absindex(L, lo);
    int r = 0;
    if (lua_istable(L, lo)) {
        lua_pushvalue(L, lo);
        lua_pushstring(L, ".isclass");
        lua_rawget(L, -2);
        bool isClass = !lua_isnil(L, -1);
        lua_pop(L, 1);
        // The table copy is removed only when a metatable was pushed, so the rawget below always
        // looks up the single key on top.
        if (isClass && lua_getmetatable(L, -1)) lua_remove(L, -2);
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (lua_type(L, -1) == LUA_TSTRING) {
            const char* name = lua_tostring(L, -1);
            r = std::strcmp(name, type) == 0;
            if (!r) {
                // The formatted string stays on the stack until settop, which keeps the pointer
                // that strcmp reads alive.
                lua_pushfstring(L, "const %s", type);
                r = std::strcmp(name, lua_tostring(L, -1)) == 0;
            }
        }
    }
    lua_settop(L, top);
    return r;
}

// True when metatable a equals b, or when b's registered name is a truthy key in super[a].
// super_index lets a caller pass the super table directly, as the collection event does with its
// upvalue, instead of the registry lookup.
int bridge_fast_isa(lua_State* L, int mt_indexa, int mt_indexb, int super_index) {
    int top = lua_gettop(L);
    mt_indexa = absindex(L, mt_indexa);
    mt_indexb = absindex(L, mt_indexb);
    // Returns before anything is pushed, so no restore is needed.
    if (lua_rawequal(L, mt_indexa, mt_indexb)) return 1;
    if (super_index)
        lua_pushvalue(L, super_index);
    else
        push_registry(L, kSuper);
    int result = 0;
    lua_pushvalue(L, mt_indexa);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, mt_indexb);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_rawget(L, -2);
        result = lua_toboolean(L, -1);
    }
    lua_settop(L, top);
    return result;
}

// Always leaves exactly one string on the stack and returns its characters, which stay valid only
// while that string stays there. Class records and userdata give their registered name or
// "[undefined]". A registered class table gives "class name", and any other value gives its Lua
// type name.
const char* bridge_typename(lua_State* L, int lo) {
    if (absent(L, lo)) {
        lua_pushstring(L, "[no object]");
        return lua_tostring(L, -1);
    }
    lo = absindex(L, lo);
    int tag = lua_type(L, lo);
    if (record_class_at(L, lo)) {
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (!lua_isstring(L, -1)) {
            lua_pop(L, 1);
            lua_pushstring(L, "[undefined]");
        }
    } else if (tag == LUA_TUSERDATA) {
        if (!lua_getmetatable(L, lo)) {
            lua_pushstring(L, lua_typename(L, tag));
        } else {
            lua_rawget(L, LUA_REGISTRYINDEX);
            if (!lua_isstring(L, -1)) {
                lua_pop(L, 1);
                lua_pushstring(L, "[undefined]");
            }
        }
    } else if (tag == LUA_TTABLE) {
        lua_pushvalue(L, lo);
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (lua_isstring(L, -1)) {
            lua_pushfstring(L, "class %s", lua_tostring(L, -1));
            lua_remove(L, -2);
        } else {
            lua_pop(L, 1);
            lua_pushstring(L, "table");
        }
    } else {
        lua_pushstring(L, lua_typename(L, tag));
    }
    return lua_tostring(L, -1);
}

// With checkTop an absent argument passes. Nil passes in either mode; anything else must be of the
// type or derive from it.
bool luaconv_is_usertype(lua_State* L, int lo, const char* type, int checkTop) {
    if (checkTop && absent(L, lo)) return true;
    if (absent(L, lo)) return false;
    if (lua_isnil(L, lo)) return true;
    return lua_isusertype(L, lo, type) != 0;
}

// --- tests ---

int bridge_isnoobj(lua_State* L, int lo, bridge_Error* err) {
    // Passes only when no argument is given at lo.
    if (absent(L, lo)) return 1;
    return fail(err, lo, 0, "[no object]");
}

// With def any slot passes, absent or not.
int bridge_isvalue(lua_State* L, int lo, int def, bridge_Error* err) {
    if (def || !absent(L, lo)) return 1;
    return fail(err, lo, 0, "value");
}

// Inverted: returns 1, after recording a "value" failure, only when the argument is present and
// nil. Absent or non-nil arguments give 0.
int bridge_isvaluenil(lua_State* L, int lo, bridge_Error* err) {
    if (absent(L, lo)) return 0;
    if (lua_isnil(L, lo)) {
        fail(err, lo, 0, "value");
        return 1;
    }
    return 0;
}

// Shared head of the single-value tests: an absent argument passes only with def, else it fails
// under name. It uses L, lo, def and err of the enclosing function.
#define BRIDGE_ABSENT_RULE(name)       \
    if (absent(L, lo)) {               \
        if (def) return 1;             \
        return fail(err, lo, 0, name); \
    }

int bridge_isboolean(lua_State* L, int lo, int def, bridge_Error* err) {
    BRIDGE_ABSENT_RULE("boolean")
    if (lua_isnil(L, lo) || lua_isboolean(L, lo)) return 1;
    return fail(err, lo, 0, "boolean");
}

// Unlike the boolean, string and userdata tests, nil fails here, since lua_isnumber accepts only
// numbers and numeric strings.
int bridge_isnumber(lua_State* L, int lo, int def, bridge_Error* err) {
    BRIDGE_ABSENT_RULE("number")
    if (lua_isnumber(L, lo)) return 1;
    return fail(err, lo, 0, "number");
}

int bridge_isstring(lua_State* L, int lo, int def, bridge_Error* err) {
    BRIDGE_ABSENT_RULE("string")
    if (lua_isnil(L, lo) || lua_isstring(L, lo)) return 1;
    return fail(err, lo, 0, "string");
}

int bridge_istable(lua_State* L, int lo, int def, bridge_Error* err) {
    BRIDGE_ABSENT_RULE("table")
    if (lua_istable(L, lo)) return 1;
    return fail(err, lo, 0, "table");
}

int bridge_isuserdata(lua_State* L, int lo, int def, bridge_Error* err) {
    BRIDGE_ABSENT_RULE("userdata")
    if (lua_isnil(L, lo) || lua_isuserdata(L, lo)) return 1;
    return fail(err, lo, 0, "userdata");
}

// Tests class tables by name, as lua_isusertable does. Nil is not accepted here, unlike in
// bridge_isusertype.
int bridge_isusertable(lua_State* L, int lo, const char* type, int def, bridge_Error* err) {
    BRIDGE_ABSENT_RULE(type)
    if (lua_isusertable(L, lo, type)) return 1;
    return fail(err, lo, 0, type);
}

int bridge_isusertype(lua_State* L, int lo, const char* type, int def, bridge_Error* err) {
    BRIDGE_ABSENT_RULE(type)
    if (lua_isnil(L, lo) || lua_isusertype(L, lo, type)) return 1;
    return fail(err, lo, 0, type);
}

#undef BRIDGE_ABSENT_RULE

int bridge_isvaluearray(lua_State* L, int lo, int dim, int def, bridge_Error* err) {
    return array_test(L, lo, dim, def, err, Element::Value, "value");
}
int bridge_isbooleanarray(lua_State* L, int lo, int dim, int def, bridge_Error* err) {
    return array_test(L, lo, dim, def, err, Element::Boolean, "boolean");
}
int bridge_isnumberarray(lua_State* L, int lo, int dim, int def, bridge_Error* err) {
    return array_test(L, lo, dim, def, err, Element::Number, "number");
}
int bridge_isstringarray(lua_State* L, int lo, int dim, int def, bridge_Error* err) {
    return array_test(L, lo, dim, def, err, Element::String, "string");
}
int bridge_istablearray(lua_State* L, int lo, int dim, int def, bridge_Error* err) {
    return array_test(L, lo, dim, def, err, Element::Table, "table");
}
int bridge_isuserdataarray(lua_State* L, int lo, int dim, int def, bridge_Error* err) {
    return array_test(L, lo, dim, def, err, Element::Userdata, "userdata");
}
// Elements are tested as userdata or nil only; type serves as the name in the failure report.
int bridge_isusertypearray(lua_State* L, int lo, const char* type, int dim, int def, bridge_Error* err) {
    return array_test(L, lo, dim, def, err, Element::Userdata, type);
}

// --- reads ---

lua_Number bridge_tonumber(lua_State* L, int narg, lua_Number def) {
    // A read gives def only when the argument is absent. A present value that does not convert
    // gives what the Lua conversion yields (0 or null).
    return absent(L, narg) ? def : lua_tonumber(L, narg);
}

const char* bridge_tostring(lua_State* L, int narg, const char* def) {
    return absent(L, narg) ? def : lua_tostring(L, narg);
}

int bridge_toboolean(lua_State* L, int narg, int def) { return absent(L, narg) ? def : lua_toboolean(L, narg); }

// Tries in order a record, then a light userdata (its raw address), and finally the full-object
// path of bridge_tousertype, which may replace a table argument by its instance.
void* bridge_touserdata(lua_State* L, int narg, void* def) {
    if (absent(L, narg)) return def;
    void* record = nullptr;
    if (record_at(L, narg, &record)) return record;
    if (lua_islightuserdata(L, narg)) return lua_touserdata(L, narg);
    return bridge_tousertype(L, narg, def);
}

// For a non-userdata, a record wins, then a table's ".c_instance". A value that is neither gives
// null, not def.
void* bridge_tousertype(lua_State* L, int narg, void* def) {
    if (absent(L, narg)) return def;
    narg = absindex(L, narg);
    if (lua_type(L, narg) != LUA_TUSERDATA) {
        void* record = nullptr;
        if (record_at(L, narg, &record)) return record;
        if (!push_table_instance(L, narg)) return nullptr;
    }
    // A light userdata is no object: it gives null, never its raw address.
    return object_pointer(L, narg);
}

// Gives the argument's index, so the caller reads the value in place, or def when absent.
int bridge_tovalue(lua_State* L, int narg, int def) { return absent(L, narg) ? def : narg; }

// Field reads use lua_gettable, so __index metamethods run. A nil field gives def, and the stack
// is left as it was found.
lua_Number bridge_tofieldnumber(lua_State* L, int lo, int index, lua_Number def) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    lua_gettable(L, lo);
    lua_Number v = lua_isnil(L, -1) ? def : lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
}

const char* bridge_tofieldstring(lua_State* L, int lo, int index, const char* def) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    lua_gettable(L, lo);
    // The string stays alive in the table after the pop.
    const char* v = lua_isnil(L, -1) ? def : lua_tostring(L, -1);
    lua_pop(L, 1);
    return v;
}

void* bridge_tofielduserdata(lua_State* L, int lo, int index, void* def) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    lua_gettable(L, lo);
    // lua_touserdata gives the raw block of a full userdata, not its object pointer, unlike
    // bridge_tofieldusertype.
    void* v = lua_isnil(L, -1) ? def : lua_touserdata(L, -1);
    lua_pop(L, 1);
    return v;
}

void* bridge_tofieldusertype(lua_State* L, int lo, int index, void* def) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    lua_gettable(L, lo);
    void* v = lua_isnil(L, -1) ? def : field_pointer(L);
    lua_pop(L, 1);
    return v;
}

int bridge_tofieldvalue(lua_State* L, int lo, int index, int def) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    lua_gettable(L, lo);
    int v = lua_isnil(L, -1) ? def : lo;
    lua_pop(L, 1);
    return v;
}

// Has no default: a nil or absent field reads as false.
int bridge_tofieldboolean(lua_State* L, int lo, int index) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    lua_gettable(L, lo);
    int v = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return v;
}

namespace {

// The self checks that passed for objects of one class, kept in the
// registry under the class metatable (kFastSelf) and reached from each
// object's box. A check that passed stays true: the relations of classes
// only ever grow. Type names are the bindings' constants, so the pointer
// finds the slot and the copy of the name guards against a pointer that a
// different name reuses. The pointers come first: a box's passed list is
// this record.
struct SelfChecks {
    // Ring size: each class remembers the last kSlots type names that passed.
    static constexpr int kSlots = bridge_passed_slots;
    // Names of 56 bytes or more, terminator included, are never stored.
    static constexpr size_t kNameSize = 56;
    const char* pointer[kSlots];
    char name[kSlots][kNameSize];
    // The next slot to overwrite, wrapping around at kSlots.
    int next;
    // The registry name of the class metatable itself (empty when too long):
    // a box tells its class by name without a lookup in the state.
    char own[kNameSize];
};
static_assert(offsetof(SelfChecks, pointer) == 0, "a box reads the passed names from the record's start");

// Finds the record of the class metatable at mt in a registry table with weak keys, so the record
// lives while its class metatable stays reachable. Without create, a missing table or record gives
// null; with create both are made and the record is zeroed. The stack is restored.
SelfChecks* self_checks(lua_State* L, int mt, bool create) {
    mt = absindex(L, mt);
    int top = lua_gettop(L);
    push_fast(L, LUA_REGISTRYINDEX, kFastSelf);
    if (!lua_istable(L, -1)) {
        if (!create) {
            lua_settop(L, top);
            return nullptr;
        }
        lua_pop(L, 1);
        lua_newtable(L);
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "__mode");
        lua_pushliteral(L, "k");
        lua_rawset(L, -3);
        lua_setmetatable(L, -2);
        // Keeps a copy on the stack while set_fast stores the other.
        lua_pushvalue(L, -1);
        set_fast(L, LUA_REGISTRYINDEX, kFastSelf);
    }
    int all = lua_gettop(L);
    lua_pushvalue(L, mt);
    lua_rawget(L, all);
    // A missing entry is nil, for which lua_touserdata gives null.
    auto* checks = static_cast<SelfChecks*>(lua_touserdata(L, -1));
    if (!checks && create) {
        lua_pushvalue(L, mt);
        checks = static_cast<SelfChecks*>(lua_newuserdata(L, sizeof(SelfChecks)));
        std::memset(checks, 0, sizeof(SelfChecks));
        lua_pushvalue(L, mt);
        lua_rawget(L, LUA_REGISTRYINDEX);
        size_t len = 0;
        // own stays empty when the name is absent or does not fit; a name of 55 characters fits
        // with its terminator.
        const char* own = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &len) : nullptr;
        if (own && len < SelfChecks::kNameSize) std::memcpy(checks->own, own, len + 1);
        lua_pop(L, 1);
        // The key pushed before the new userdata sits below it, so rawset stores all[mt] = record.
        lua_rawset(L, all);
    }
    lua_settop(L, top);
    return checks;
}

// A slot matches by pointer. A constant check trusts the pointer alone; otherwise the stored copy
// must equal type, so a pointer reused for another name is not taken as passed.
bool self_known(const SelfChecks* checks, const char* type, bool constant) {
    for (int i = 0; i < SelfChecks::kSlots; ++i)
        if (checks->pointer[i] == type) return constant || std::strcmp(checks->name[i], type) == 0;
    return false;
}

// Overwrites the oldest slot: with next at kSlots - 1, the name goes there and next returns to 0.
void self_remember(SelfChecks* checks, const char* type) {
    size_t len = std::strlen(type);
    if (len >= SelfChecks::kNameSize) return;
    int slot = checks->next;
    checks->next = (slot + 1) % SelfChecks::kSlots;
    checks->pointer[slot] = type;
    std::memcpy(checks->name[slot], type, len + 1);
}

using ObjectBox = bridge_ObjectBox;

// box->passed points at the record's pointer array, which sits at offset 0, so the cast recovers
// the record.
SelfChecks* checks_of(const ObjectBox* box) {
    return reinterpret_cast<SelfChecks*>(const_cast<const char**>(box->passed));
}

// passed is set before the seal is computed from the box, so the seal covers the new record.
void set_checks(ObjectBox* box, SelfChecks* checks) {
    box->passed = checks->pointer;
    box->seal = bridge_seal_of(box);
}

[[noreturn]] void raise_destroyed(lua_State* L, const char* func, const char* type) {
    luaL_error(L, "invalid self in function '%s': the %s object was destroyed", func, type);
    std::abort();  // not reached: luaL_error raises
}

// The self checks of the class of the userdata at 1: through its box, else
// through its class metatable (made there only with create).
SelfChecks* class_checks(lua_State* L, ObjectBox* box, bool create) {
    // An object's box gives the checks at once; otherwise the class metatable of argument 1 is
    // pushed, looked up and popped.
    if (box) return checks_of(box);
    if (!push_class_metatable(L, 1)) return nullptr;
    SelfChecks* checks = self_checks(L, lua_gettop(L), create);
    lua_pop(L, 1);
    return checks;
}

// Resolves argument 1 as the object of a method of type. Boxes and full userdata take the cheap
// path: a name cached in the class's record passes without a type test, and a full test that
// passes is cached. Tables and records go through lua_isusertype, which may put a table's instance
// in slot 1 so that object_pointer can read it. A matching object whose pointer is null raises
// "destroyed"; any mismatch raises with the type received.
void* toself(lua_State* L, const char* type, const char* func, bool constant) {
    if (!func) func = "?";
    // An object's box reaches the checks of its class: no lookup in the state.
    ObjectBox* box = type ? bridge_sealed_box(L, 1) : nullptr;
    if (box || (type && lua_type(L, 1) == LUA_TUSERDATA)) {
        SelfChecks* checks = class_checks(L, box, false);
        bool accepted = checks && self_known(checks, type, constant);
        if (!accepted && lua_isusertype(L, 1, type)) {
            accepted = true;
            // The record is made only after a full test passed, so failed calls create nothing.
            if (!checks) checks = class_checks(L, box, true);
            if (checks) self_remember(checks, type);
        }
        if (accepted) {
            if (void* self = box ? box->object : object_pointer(L, 1)) return self;
            raise_destroyed(L, func, type);
        }
    } else if (type && lua_isusertype(L, 1, type)) {
        void* self = nullptr;
        if (!record_at(L, 1, &self)) self = object_pointer(L, 1);
        if (self) return self;
        raise_destroyed(L, func, type);
    }
    // Pushes the type name string; luaL_error does not return.
    const char* got = bridge_typename(L, 1);
    luaL_error(L, "invalid self in function '%s': '%s' expected, got '%s'", func, type ? type : "?", got);
    return nullptr;
}

}  // namespace

// Every cached name is compared byte by byte.
void* bridge_toself(lua_State* L, const char* type, const char* func) { return toself(L, type, func, false); }

// A cached pointer alone suffices, for type names that are constants.
void* bridge_toself_constant(lua_State* L, const char* type, const char* func) { return toself(L, type, func, true); }

// --- pushes ---

void bridge_pushboolean(lua_State* L, int value) { lua_pushboolean(L, value); }
void bridge_pushnumber(lua_State* L, lua_Number value) { lua_pushnumber(L, value); }

// Null pushes nil rather than an empty string.
void bridge_pushstring(lua_State* L, const char* value) {
    if (value)
        lua_pushstring(L, value);
    else
        lua_pushnil(L);
}

// Pushes the raw address as a light userdata with no class; null pushes nil.
void bridge_pushuserdata(lua_State* L, void* value) {
    if (value)
        lua_pushlightuserdata(L, value);
    else
        lua_pushnil(L);
}

void bridge_pushvalue(lua_State* L, int lo) { lua_pushvalue(L, lo); }

// An object Lua knows already (its userdata at ud), pushed as the type whose
// metatable is at mt and whose name is at name: it keeps its class when that
// is the type or one derived from it, else it takes the type's.
static inline void keep_or_set_class(lua_State* L, int ud, int mt, int name) {
    // Called with the userdata on top of the stack, which the final settop relies on.
    bool keep = false;
    // Mostly the object wears the type's metatable: no further lookup.
    if (lua_getmetatable(L, ud)) {
        keep = lua_rawequal(L, -1, mt) != 0;
        lua_pop(L, 1);
    }
    // push_class_metatable resolves a peered metatable to its class metatable, so a peered object
    // of the type or of a derived class keeps its class.
    if (!keep && push_class_metatable(L, ud)) {
        int current = lua_gettop(L);
        keep = lua_rawequal(L, current, mt) != 0 || derives_from(L, current, name);
        lua_settop(L, ud);
    }
    // set_object_class switches the metatable, choosing the peered one when the object has a peer,
    // and reseals the box.
    if (!keep) set_object_class(L, ud, mt);
}

// Pushes exactly one value. That is nil for a null pointer or type, or for an unregistered type.
// Otherwise it is the one userdata kept per pointer in the class's box table or the registry's. A
// new userdata gets the type's metatable, its record's checks and the registry as its environment,
// meaning no peer. An existing one keeps a class that is the type or derives from it, and
// otherwise takes the type's.
void bridge_detail::pushusertype_core(lua_State* L, void* value, const char* type, bool root) {
    if (!value || !type) {
        lua_pushnil(L);
        return;
    }
    lua_pushstring(L, type);
    int name = lua_gettop(L);
    lua_pushvalue(L, name);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {  // an unregistered type pushes nil
        lua_settop(L, name - 1);
        lua_pushnil(L);
        return;
    }
    int mt = lua_gettop(L);
    push_class_box(L, mt);
    if (!lua_istable(L, -1)) {  // no box of the class: the registry's
        lua_pop(L, 1);
        push_fast(L, LUA_REGISTRYINDEX, kFastUbox);
    }
    int box = lua_gettop(L);
    lua_pushlightuserdata(L, value);
    lua_rawget(L, box);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushlightuserdata(L, value);
        auto* ud = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
        ud->object = value;
        set_checks(ud, self_checks(L, mt, true));
        lua_pushvalue(L, mt);
        lua_setmetatable(L, -2);
        lua_pushvalue(L, LUA_REGISTRYINDEX);
        lua_setfenv(L, -2);
        // The stack goes from box, pointer, userdata to box, userdata, pointer, userdata, so
        // rawset leaves the userdata on top.
        lua_pushvalue(L, -1);
        lua_insert(L, -3);
        lua_rawset(L, box);  // box[pointer] = userdata
        note_in_box(L, box, value);
    } else {
        keep_or_set_class(L, lua_gettop(L), mt, name);
    }
    // The registry's objects stay rooted on every rooted push, whatever the
    // type asked for, so that a script's fields on them are never lost. A
    // userdata that the root holds already is not written again.
    if (root) {
        int ud = lua_gettop(L);
        push_fast(L, LUA_REGISTRYINDEX, kFastValueRoot);
        lua_pushlightuserdata(L, value);
        lua_rawget(L, -2);
        bool rooted = lua_rawequal(L, -1, ud) != 0;
        lua_pop(L, 1);
        if (!rooted) {
            lua_pushlightuserdata(L, value);
            lua_pushvalue(L, ud);
            lua_rawset(L, -3);
        }
        lua_settop(L, ud);
    }
    // The result takes the name's slot and everything above it is dropped, so the net change is
    // one pushed value.
    lua_replace(L, name);
    lua_settop(L, name);
}

// Pushes the rooted userdata and returns 1 only when it can stand in for the full rooted push.
// Otherwise it returns 0 with the stack as it was, and the caller pushes through
// bridge_pushusertype_rooted.
int bridge_pushusertype_rooted_known(lua_State* L, void* value, const char* type) {
    if (!value || !type) return 0;
    push_fast(L, LUA_REGISTRYINDEX, kFastValueRoot);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    lua_pushlightuserdata(L, value);
    lua_rawget(L, -2);
    // A rooted userdata that still holds the pointer, whose class (the one
    // its box's checks belong to, also while it wears the peered metatable)
    // is the type: exactly what the full push would leave. Anything else (a
    // class derived from the type, another class, a cleared userdata) takes
    // the full push.
    const ObjectBox* box = bridge_sealed_box(L, -1);
    if (box && box->object == value && std::strcmp(checks_of(box)->own, type) == 0) {
        // Drops the root table below the userdata.
        lua_replace(L, -2);
        return 1;
    }
    lua_pop(L, 2);
    return 0;
}

void bridge_pushusertype(lua_State* L, void* value, const char* type) { pushusertype_core(L, value, type, false); }

void bridge_pushusertype_rooted(lua_State* L, void* value, const char* type) {
    pushusertype_core(L, value, type, true);
}

// Only a userdata is handed to bridge_register_gc; a nil push is left as it is.
void bridge_pushusertype_and_takeownership(lua_State* L, void* value, const char* type) {
    bridge_pushusertype(L, value, type);
    if (lua_type(L, -1) == LUA_TUSERDATA) bridge_register_gc(L, lua_gettop(L));
}

// Field writes go through lua_settable, so __newindex metamethods run. lo is made absolute first
// because the key and value pushes would shift a relative index.
void bridge_pushfieldboolean(lua_State* L, int lo, int index, int v) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    bridge_pushboolean(L, v);
    lua_settable(L, lo);
}

void bridge_pushfieldnumber(lua_State* L, int lo, int index, lua_Number v) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    bridge_pushnumber(L, v);
    lua_settable(L, lo);
}

void bridge_pushfieldstring(lua_State* L, int lo, int index, const char* v) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    bridge_pushstring(L, v);
    lua_settable(L, lo);
}

void bridge_pushfielduserdata(lua_State* L, int lo, int index, void* v) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    bridge_pushuserdata(L, v);
    lua_settable(L, lo);
}

void bridge_pushfieldusertype(lua_State* L, int lo, int index, void* v, const char* type) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    bridge_pushusertype(L, v, type);
    lua_settable(L, lo);
}

void bridge_pushfieldusertype_and_takeownership(lua_State* L, int lo, int index, void* v, const char* type) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    bridge_pushusertype_and_takeownership(L, v, type);
    lua_settable(L, lo);
}

void bridge_pushfieldvalue(lua_State* L, int lo, int index, int v) {
    lo = absindex(L, lo);
    lua_pushnumber(L, index);
    lua_pushvalue(L, v);
    lua_settable(L, lo);
}

// --- errors ---

void bridge_error(lua_State* L, const char* msg, bridge_Error* err) {
    // A null message is treated as empty. For example, msg "#ferror in 'f'." with err index 2,
    // type "number" and a string argument raises "error in 'f'.\n     argument #2 is 'string';
    // 'number' expected.\n". "#v" words it as a value without the index, and the first two
    // characters are never shown.
    if (!msg) msg = "";
    if (msg[0] == '#' && err && (msg[1] == 'f' || msg[1] == 'v')) {
        // A missing type reads as "?".
        const char* expected = err->type ? err->type : "?";
        const char* provided = bridge_typename(L, err->index);
        if (msg[1] == 'f') {
            if (err->array)
                luaL_error(L, "%s\n     argument #%d is array of '%s'; array of '%s' expected.\n", msg + 2, err->index,
                           provided, expected);
            else
                luaL_error(L, "%s\n     argument #%d is '%s'; '%s' expected.\n", msg + 2, err->index, provided,
                           expected);
        } else {
            if (err->array)
                luaL_error(L, "%s\n     value is array of '%s'; array of '%s' expected.\n", msg + 2, provided,
                           expected);
            else
                luaL_error(L, "%s\n     value is '%s'; '%s' expected.\n", msg + 2, provided, expected);
        }
    }
    // Any other message is raised as it stands (never read as a format).
    luaL_error(L, "%s", msg);
}

// Does nothing unless the userdata at ud is a sealed box; then it gets the checks of the class
// metatable at mt, made when missing, and a fresh seal.
void bridge_detail::seal_box(lua_State* L, int ud, int mt) {
    ObjectBox* box = bridge_sealed_box(L, ud);
    if (!box) return;
    set_checks(box, self_checks(L, mt, true));
}

// Pushes the table that maps object pointers to their rooted userdata.
void bridge_push_value_root(lua_State* L) { push_fast(L, LUA_REGISTRYINDEX, kFastValueRoot); }

// Makes a new userdata on each call, never stored in a box table nor rooted, so two pushes of one
// pointer give two distinct values. Pushes nil for a null pointer or for a metatable argument that
// is not a table.
void bridge_push_transient(lua_State* L, void* value, int mt) {
    mt = absindex(L, mt);
    if (!value || !lua_istable(L, mt)) {
        lua_pushnil(L);
        return;
    }
    SelfChecks* checks = self_checks(L, mt, true);
    auto* ud = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
    ud->object = value;
    set_checks(ud, checks);
    lua_pushvalue(L, mt);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setfenv(L, -2);
}

// Ignores anything but a full userdata whose block holds at least one pointer. Otherwise it nulls
// that first pointer. When the environment is not the registry, the userdata has a peer, which
// bridge_drop_peer handles.
void bridge_clear_userdata(lua_State* L, int lo) {
    lo = absindex(L, lo);
    if (lua_type(L, lo) != LUA_TUSERDATA || lua_objlen(L, lo) < sizeof(void*)) return;
    *static_cast<void**>(lua_touserdata(L, lo)) = nullptr;
    lua_getfenv(L, lo);
    bool peer = !lua_rawequal(L, -1, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    if (peer) bridge_drop_peer(L, lo);
}
