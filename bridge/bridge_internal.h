// Helpers shared by the parts of the bridge runtime.
#pragma once
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "bridge/bridge.h"

namespace bridge_detail {

// Registry keys.
constexpr const char* kOpened = "bridge_opened";
constexpr const char* kValueRoot = "bridge_value_root";
constexpr const char* kUbox = "bridge_ubox";
constexpr const char* kSuper = "bridge_super";
constexpr const char* kGc = "bridge_gc";
constexpr const char* kGcEvent = "bridge_gc_event";
constexpr const char* kCommonClass = "bridge_commonclass";
// Pointers that bridge_copy allocated: the only memory the default collector frees.
constexpr const char* kCopied = "bridge_copied";
// Every box table (box -> true), so that a freed object is cleared in all.
constexpr const char* kBoxes = "bridge_boxes";

// The number of events bridge_classevents enters into a class metatable.
constexpr int kClassEvents = 11;

// The hot tables are also reachable under light-userdata keys (the same
// tables as under their names), which spares hashing a name on every push
// and every type test.
inline const char kFastSuper = 0;      // registry: the "bridge_super" table
inline const char kFastValueRoot = 0;  // registry: the "bridge_value_root" table
// Registry: the index of the boxes that hold a userdata for a pointer (a
// full userdata that owns a SeenIndex, outside the Lua heap), so that an
// object that goes is cleared with one lookup, and one Lua never saw costs
// no more.
inline const char kFastSeen = 0;
// Registry: every box table by number and every number by box table (id ->
// box, box -> id), the numbers that the index of boxes records.
inline const char kFastBoxIds = 0;
inline const char kFastUbox = 0;  // registry and class metatables: the box
// Class metatables: the members found for objects of the class, its own and
// inherited ones, so that a call looks them up once instead of walking the
// chain. Registry: the metatables whose table is filled, so that a change of
// members or of the chain empties them all.
inline const char kFastFlat = 0;
inline const char kFastFlatFilled = 0;
// Registry: a table, weak in its keys, from each class metatable to the
// self checks that passed for objects of the class. Object boxes point into
// those records, so they live where scripts cannot remove them.
inline const char kFastSelf = 0;
// Metatables of member tables: the class's member lookup as a function
// (peers, variables and the walk of the chain). While no level of the chain
// has variables, the class metatable's __index is the member table itself,
// so that the Lua VM finds a method without calling out; objects with a peer
// then wear the class's "peered" metatable (class metatables: kFastPeered),
// whose __index is this function and whose kFastReal is the class metatable.
inline const char kFastIndexFn = 0;
// Registry: the class events that every class metatable shares.
inline const char kFastEvents = 0;
inline const char kFastPeered = 0;
inline const char kFastReal = 0;

inline void push_fast(lua_State* L, int t, const char& key) {
    lua_pushlightuserdata(L, const_cast<char*>(&key));
    lua_rawget(L, t);
}

// t[key] = the value on top of the stack (popped).
inline void set_fast(lua_State* L, int t, const char& key) {
    lua_pushlightuserdata(L, const_cast<char*>(&key));
    lua_insert(L, -2);
    lua_rawset(L, t);
}

// The root type of reference-counted engine objects: Lua never owns them.
constexpr const char* kRefCountedRoot = "cc.Ref";

// An absolute index for a stack index (pseudo-indices stay as they are).
inline int absindex(lua_State* L, int lo) { return bridge_absindex(L, lo); }

// Whether a stack index lies beyond the top (an absent argument).
inline bool absent(lua_State* L, int lo) {
    if (lo == 0) return true;
    if (lo <= LUA_REGISTRYINDEX) return false;
    int a = lo < 0 ? -lo : lo;
    return a > lua_gettop(L);
}

inline void push_registry(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Whether the value at lo is a number or a string that converts to one, as
// lua_isnumber says, without running the conversion on names that cannot be
// numbers (the conversion of a method name costs more than the lookup).
inline bool is_numeric_key(lua_State* L, int lo) {
    int t = lua_type(L, lo);
    if (t == LUA_TNUMBER) return true;
    if (t != LUA_TSTRING) return false;
    const char* s = lua_tostring(L, lo);
    char c = s[0];
    // Only letters that can begin "inf", "infinity" or "nan" lead to a number.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
        if (c != 'i' && c != 'I' && c != 'n' && c != 'N') return false;
    return lua_isnumber(L, lo) != 0;
}

// Pushes the box of the class metatable at mt (absolute): the cached one,
// else its "bridge_ubox" entry (cached again); nil when it has neither.
inline void push_class_box(lua_State* L, int mt) {
    push_fast(L, mt, kFastUbox);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    lua_pushstring(L, kUbox);
    lua_rawget(L, mt);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -1);
        set_fast(L, mt, kFastUbox);
    }
}

// Walks up the class chain from the metatable on top of the stack: calls
// visit(level) with each level (the class metatable, then its bases, each a
// metatable's metatable) at the absolute index level, which stays the same
// all the way. A visit that returns true ends the walk with what it pushed
// still on the stack, and walk_chain returns true; otherwise the stack goes
// back to level before the next one, and at the end of the chain walk_chain
// returns false with the last level on top.
template <class Visit>
inline bool walk_chain(lua_State* L, Visit&& visit) {
    int level = lua_gettop(L);
    for (;;) {
        if (visit(level)) return true;
        lua_settop(L, level);
        if (!lua_getmetatable(L, level)) return false;
        lua_replace(L, level);
    }
}

// Pushes super[mt], the set of the bases of the class metatable at mt,
// created when the class has none yet.
void push_super_entry(lua_State* L, int mt);

// Whether the class metatable at mt (an absolute index) derives from the
// class whose name is the string at name (absolute): super[mt][name]. The
// stack is left as it was.
inline bool derives_from(lua_State* L, int mt, int name) {
    const int top = lua_gettop(L);
    push_fast(L, LUA_REGISTRYINDEX, kFastSuper);
    lua_pushvalue(L, mt);
    lua_rawget(L, -2);
    bool derived = false;
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, name);
        lua_rawget(L, -2);
        derived = lua_toboolean(L, -1) != 0;
    }
    lua_settop(L, top);
    return derived;
}

// Empties the member tables of every class metatable (see kFastFlat);
// called whenever members or class relations change.
void flat_reset(lua_State* L);

// Pushes the function lookup of the class metatable at mt (an absolute
// index), making the class's member table first when no lookup made it yet;
// nil for a metatable that is no class metatable. The function is kept in
// the metatable of the member table, out of sight of scripts that list a
// class metatable's functions.
void push_index_fn(lua_State* L, int mt);

// Pushes the class metatable of the value at lo (the class's own one also
// for an object that wears the peered one); false, pushing nothing, when
// the value has no metatable.
bool push_class_metatable(lua_State* L, int lo);

// Gives the userdata at ud the class of the metatable at mt, as the peered
// metatable when the userdata has a peer.
void set_object_class(lua_State* L, int ud, int mt);

// Points the box of the object at ud to the self checks of the class
// metatable at mt (after a change of class).
void seal_box(lua_State* L, int ud, int mt);

// To be called whenever the peer of the userdata at ud was set or dropped.
void peer_changed(lua_State* L, int ud);

// Whether the value at lo is a record of bridge_push_record; its object
// (null once the record ended) goes to object when that is given.
bool record_at(lua_State* L, int lo, void** object);
// Pushes the class metatable of the record at lo and returns true; false,
// pushing nothing, for any other value.
bool record_class_at(lua_State* L, int lo);

// The pointer held by the full userdata at lo; null for anything else.

inline void* object_pointer(lua_State* L, int lo) {
    if (lua_type(L, lo) != LUA_TUSERDATA) return nullptr;
    if (lua_objlen(L, lo) < sizeof(void*)) return nullptr;
    return *static_cast<void**>(lua_touserdata(L, lo));
}

// "const " followed by at most 120 characters of name.
struct Twin {
    char text[128];
    explicit Twin(const char* name) {
        std::memcpy(text, "const ", 6);
        size_t n = name ? strnlen(name, 120) : 0;
        if (n) std::memcpy(text + 6, name, n);
        text[6 + n] = '\0';
    }
};

void pushusertype_core(lua_State* L, void* value, const char* type, bool root);

// The index of boxes by pointer: for each pointer that a box holds a
// userdata of, the number of its box (kFastBoxIds), or kSeveral while boxes
// of several class families hold one. Kept outside the Lua heap in one array
// of 8-byte slots (the pointer's 48 address bits and the 16-bit number),
// open addressing with linear probing, at most three quarters full; pointers
// beyond 48 bits (none on the platforms the host runs on) go to a side map.
class SeenIndex {
public:
    static constexpr unsigned kSeveral = 0xffff;
    // The box number recorded for ptr; 0 for none.
    unsigned find(const void* ptr) const;
    // Records number (1 to kSeveral) for ptr.
    void set(const void* ptr, unsigned number);
    void erase(const void* ptr);
    size_t size() const { return count_ + wide_.size(); }
    // The bytes the index holds outside the Lua heap.
    size_t bytes() const;

private:
    static constexpr uint64_t kAddressBits = (uint64_t{1} << 48) - 1;
    size_t home(uint64_t address) const { return static_cast<size_t>((address * 0x9e3779b97f4a7c15ull) >> shift_); }
    // The slot of address, or the empty slot where it would go.
    size_t slot_of(uint64_t address) const;
    void resize(size_t capacity);

    std::vector<uint64_t> slots_;
    size_t count_ = 0;
    int shift_ = 64;
    std::unordered_map<const void*, unsigned> wide_;
};

// The index of the state, or null when the bridge is not open.
SeenIndex* seen_index(lua_State* L);
// The same through the index's userdata at lo.
SeenIndex* seen_index_at(lua_State* L, int lo);

// Notes in the index that the box at box (absolute) now holds a userdata
// for ptr.
void note_in_box(lua_State* L, int box, void* ptr);

// Called as the userdata of ptr is collected: the index (its userdata at
// seen; the box numbers at ids) forgets ptr unless its box holds a newer
// userdata for it.
void forget_collected(lua_State* L, int seen, int ids, void* ptr);

}  // namespace bridge_detail
