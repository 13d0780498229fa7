// Registration of types, modules and classes, ownership, the value root and
// the functions of the global table "bridge".
#include <cstdlib>
#include <cstring>

#include "bridge/bridge_internal.h"

using namespace bridge_detail;

int bridge_class_gc_event(lua_State* L);

namespace {

// Creates the registry metatable of a type name; 1 when it is new.
int bridge_newmetatable(lua_State* L, const char* name, int members = 0) {
    // As luaL_newmetatable, sized up front for what registration enters: the
    // class events, the box with its cache entry, and the members. The name
    // is made a Lua string once.
    lua_pushstring(L, name);
    int key = lua_gettop(L);
    lua_pushvalue(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    int isNew = lua_isnil(L, -1);
    if (isNew) {
        lua_pop(L, 1);
        lua_createtable(L, 0, kClassEvents + 2 + (members > 0 ? members : 0));
        lua_pushvalue(L, key);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
        lua_pushvalue(L, -1);
        lua_pushvalue(L, key);
        lua_settable(L, LUA_REGISTRYINDEX);  // registry[mt] = name
        bridge_classevents(L);
    }
    lua_settop(L, key - 1);
    return isNew;
}

// super[mt of name][base] = true, and everything super[mt of base] holds;
// name and base are Lua strings at those stack indexes.
void mapsuper_at(lua_State* L, int name, int base) {
    flat_reset(L);
    int top = lua_gettop(L);
    lua_pushvalue(L, name);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        return;
    }
    int mt = lua_gettop(L);
    push_fast(L, LUA_REGISTRYINDEX, kFastSuper);
    int super = lua_gettop(L);
    push_super_entry(L, mt);
    int entry = lua_gettop(L);
    lua_pushvalue(L, base);
    lua_pushboolean(L, 1);
    lua_rawset(L, entry);
    lua_pushvalue(L, base);
    lua_rawget(L, LUA_REGISTRYINDEX);  // the metatable of base
    lua_rawget(L, super);              // super[mt of base] (nil key reads nil)
    if (lua_istable(L, -1)) {
        int baseEntry = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, baseEntry)) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, entry);
        }
    }
    lua_settop(L, top);
}

void mapsuper(lua_State* L, const char* name, const char* base) {
    lua_pushstring(L, name);
    lua_pushstring(L, base);
    int top = lua_gettop(L);
    mapsuper_at(L, top - 1, top);
    lua_pop(L, 2);
}

// Pushes a new box (weak values) and records it among the boxes.
void push_new_box(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "__mode");
    lua_pushstring(L, "v");
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
    push_registry(L, kBoxes);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    // The box's number for the index of boxes by pointer: ids[n] = box and
    // ids[box] = n.
    push_fast(L, LUA_REGISTRYINDEX, kFastBoxIds);
    if (lua_istable(L, -1)) {
        int ids = lua_gettop(L);
        int n = static_cast<int>(lua_objlen(L, ids)) + 1;
        lua_pushvalue(L, -2);
        lua_rawseti(L, ids, n);
        lua_pushvalue(L, -2);
        lua_pushinteger(L, n);
        lua_rawset(L, ids);
    }
    lua_pop(L, 1);
}

// The userdata that owns the state's SeenIndex: the index goes with it.
int seen_index_gc(lua_State* L) {
    auto** slot = static_cast<SeenIndex**>(lua_touserdata(L, 1));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// With T's metatable under B's metatable (or nil) on the stack: gives T the
// box of B, or a new weak-valued box.
void set_ubox(lua_State* L) {
    int mt = lua_gettop(L) - 1;
    if (lua_istable(L, -1)) {
        push_class_box(L, mt + 1);
    } else {
        lua_pushnil(L);
    }
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        push_new_box(L);
    }
    lua_pushstring(L, kUbox);
    lua_pushvalue(L, -2);
    lua_rawset(L, mt);
    set_fast(L, mt, kFastUbox);
}

// Sets the metatable of name's metatable to base's (the common class for
// no base) and gives it base's box; name and base are Lua strings at those
// stack indexes. A class with no base that has a metatable keeps it.
void mapinheritance_at(lua_State* L, int name, int base) {
    lua_pushvalue(L, name);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    bool noBase = lua_objlen(L, base) == 0;
    if (noBase && lua_getmetatable(L, -1)) {
        lua_pop(L, 2);
        return;
    }
    flat_reset(L);
    if (noBase)
        lua_pushstring(L, kCommonClass);
    else
        lua_pushvalue(L, base);
    lua_rawget(L, LUA_REGISTRYINDEX);
    set_ubox(L);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

void push_collector(lua_State* L, const char* type, lua_CFunction col) {
    if (!col) return;
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, ".collector");
        lua_pushcfunction(L, col);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

int const_array(lua_State* L) { return luaL_error(L, "value of const array cannot be changed"); }

// current[key] as a table, created (or replacing a non-table) when missing.
void push_subtable(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, key);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
}

// Raises a Lua error whose message is the text alone (no position).
int raise_plain(lua_State* L, const char* text) {
    lua_pushstring(L, text);
    return lua_error(L);
}

// Whether Lua must never own the object at lo: engine objects that the
// registry gave to Lua (rooted) and objects typed as reference-counted.
bool is_refcounted(lua_State* L, int lo, void* ptr) {
    int top = lua_gettop(L);
    bool result = false;
    push_registry(L, kValueRoot);
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1)) result = true;
    lua_settop(L, top);
    if (!result) {
        Twin twin(kRefCountedRoot);
        result = lua_isusertype(L, lo, kRefCountedRoot) || lua_isusertype(L, lo, twin.text);
    }
    lua_settop(L, top);
    return result;
}

}  // namespace

void bridge_open(lua_State* L) {
    int top = lua_gettop(L);
    push_registry(L, kOpened);
    if (lua_isboolean(L, -1)) {
        lua_settop(L, top);
        return;
    }
    lua_pop(L, 1);

    lua_pushstring(L, kOpened);
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_newtable(L);
    lua_pushstring(L, kValueRoot);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    set_fast(L, LUA_REGISTRYINDEX, kFastValueRoot);

    lua_pushstring(L, kBoxes);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    set_fast(L, LUA_REGISTRYINDEX, kFastBoxIds);
    push_new_box(L);
    lua_pushstring(L, kUbox);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    set_fast(L, LUA_REGISTRYINDEX, kFastUbox);

    // Sized for the two metatables of every class a launch registers, so it
    // doesn't grow step by step on the way.
    lua_createtable(L, 0, 1024);
    lua_pushstring(L, kSuper);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    set_fast(L, LUA_REGISTRYINDEX, kFastSuper);
    lua_pushstring(L, kGc);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushstring(L, kCopied);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);

    auto** seen = static_cast<SeenIndex**>(lua_newuserdata(L, sizeof(SeenIndex*)));
    *seen = nullptr;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, seen_index_gc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    *seen = new SeenIndex;
    set_fast(L, LUA_REGISTRYINDEX, kFastSeen);

    lua_pushstring(L, kGcEvent);
    push_registry(L, kGc);
    push_registry(L, kSuper);
    push_fast(L, LUA_REGISTRYINDEX, kFastSeen);
    push_fast(L, LUA_REGISTRYINDEX, kFastBoxIds);
    lua_pushcclosure(L, bridge_class_gc_event, 4);
    lua_rawset(L, LUA_REGISTRYINDEX);

    bridge_newmetatable(L, kCommonClass);

    bridge_beginmodule(L, nullptr);
    bridge_module(L, "bridge", 0);
    bridge_beginmodule(L, "bridge");
    bridge_function(L, "type", bridge_bnd_type);
    bridge_function(L, "takeownership", bridge_bnd_takeownership);
    bridge_function(L, "releaseownership", bridge_bnd_releaseownership);
    bridge_function(L, "cast", bridge_bnd_cast);
    bridge_function(L, "isnull", bridge_bnd_isnulluserdata);
    bridge_function(L, "inherit", bridge_bnd_inherit);
    bridge_function(L, "setpeer", bridge_bnd_setpeer);
    bridge_function(L, "getpeer", bridge_bnd_getpeer);
    bridge_function(L, "getcfunction", bridge_bnd_getcfunction);
    bridge_endmodule(L);
    bridge_endmodule(L);
    lua_settop(L, top);
}

void bridge_usertype(lua_State* L, const char* type) { bridge_usertype_sized(L, type, 0); }

void bridge_usertype_sized(lua_State* L, const char* type, int members) {
    if (!type) return;
    Twin twin(type);
    if (bridge_newmetatable(L, twin.text) && bridge_newmetatable(L, type, members)) mapsuper(L, type, twin.text);
}

void bridge_module(lua_State* L, const char* name, int hasvar) {
    if (name) {
        lua_pushstring(L, name);
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, name);
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
    } else {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    }
    if (hasvar && !bridge_ismodulemetatable(L)) {
        lua_newtable(L);
        bridge_moduleevents(L);
        if (lua_getmetatable(L, -2)) lua_setmetatable(L, -2);  // keep the previous metatable below
        lua_setmetatable(L, -2);
    }
    lua_pop(L, 1);
}

void bridge_beginmodule(lua_State* L, const char* name) {
    if (!name) {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        return;
    }
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        // Not a module: writes go to a table nobody holds instead of failing.
        lua_pop(L, 1);
        lua_newtable(L);
        return;
    }
    lua_pushstring(L, ".isclass");
    lua_rawget(L, -2);
    bool isClass = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (isClass && lua_getmetatable(L, -1)) lua_remove(L, -2);
}

void bridge_endmodule(lua_State* L) { lua_pop(L, 1); }

void bridge_cclass(lua_State* L, const char* lname, const char* name, const char* base, lua_CFunction col) {
    if (!base) base = "";
    Twin cname(name);
    Twin cbase(base);
    // The four names become Lua strings once, for every step below.
    int module = lua_gettop(L);
    lua_pushstring(L, name);
    lua_pushstring(L, base);
    lua_pushstring(L, cname.text);
    lua_pushstring(L, cbase.text);
    const int tname = module + 1, tbase = module + 2, tcname = module + 3, tcbase = module + 4;
    mapinheritance_at(L, tname, tbase);
    mapinheritance_at(L, tcname, tname);
    mapsuper_at(L, tcname, tcbase);
    mapsuper_at(L, tname, tbase);

    lua_pushstring(L, lname);
    push_collector(L, name, col);
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, tname);
    lua_rawget(L, LUA_REGISTRYINDEX);  // the metatable of name
    lua_setmetatable(L, -2);
    lua_pushstring(L, ".isclass");
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_rawset(L, module);
    push_collector(L, cname.text, col);
    lua_settop(L, module);
}

void bridge_function(lua_State* L, const char* name, lua_CFunction func) {
    flat_reset(L);
    bridge_function_in_run(L, name, func);
}

void bridge_function_in_run(lua_State* L, const char* name, lua_CFunction func) {
    lua_pushstring(L, name);
    lua_pushcfunction(L, func);
    lua_rawset(L, -3);
}

void bridge_constant(lua_State* L, const char* name, lua_Number value) {
    flat_reset(L);
    lua_pushstring(L, name);
    lua_pushnumber(L, value);
    lua_rawset(L, -3);
}

void bridge_variable(lua_State* L, const char* name, lua_CFunction get, lua_CFunction set) {
    flat_reset(L);
    push_subtable(L, ".get");
    lua_pushstring(L, name);
    lua_pushcfunction(L, get);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    if (set) {
        push_subtable(L, ".set");
        lua_pushstring(L, name);
        lua_pushcfunction(L, set);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
}

void bridge_array(lua_State* L, const char* name, lua_CFunction get, lua_CFunction set) {
    flat_reset(L);
    push_subtable(L, ".get");
    lua_pushstring(L, name);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -2);
    lua_pushstring(L, "__index");
    lua_pushcfunction(L, get);
    lua_rawset(L, -3);
    lua_pushstring(L, "__newindex");
    lua_pushcfunction(L, set ? set : const_array);
    lua_rawset(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void bridge_addbase(lua_State* L, const char* name, const char* base) {
    Twin cname(name);
    Twin cbase(base);
    mapsuper(L, cname.text, cbase.text);
    mapsuper(L, name, base);
}

int bridge_register_gc(lua_State* L, int lo) {
    lo = absindex(L, lo);
    void* value = object_pointer(L, lo);
    if (!value) return 0;
    int top = lua_gettop(L);
    int registered = 0;
    push_registry(L, kGc);
    lua_pushlightuserdata(L, value);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushlightuserdata(L, value);
        if (push_class_metatable(L, lo)) {
            lua_rawset(L, -3);
            registered = 1;
        }
    }
    lua_settop(L, top);
    return registered;
}

void* bridge_take_owned(lua_State* L, int lo, const char* type) {
    lo = absindex(L, lo);
    void* value = object_pointer(L, lo);
    if (!value || !type) return nullptr;
    int top = lua_gettop(L);
    bool ofClass = false;
    if (push_class_metatable(L, lo)) {
        int mt = lua_gettop(L);
        // The class itself (or its const twin), or a class that derives from it.
        lua_pushvalue(L, mt);
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (const char* name = lua_tostring(L, -1))
            ofClass = std::strcmp(name, type) == 0 || std::strcmp(name, Twin(type).text) == 0;
        lua_pop(L, 1);
        if (!ofClass) {
            lua_pushstring(L, type);
            ofClass = derives_from(L, mt, lua_gettop(L));
        }
    }
    lua_settop(L, top);
    if (!ofClass) return nullptr;
    push_registry(L, kGc);
    lua_pushlightuserdata(L, value);
    lua_rawget(L, -2);
    bool owned = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (owned) {
        lua_pushlightuserdata(L, value);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_settop(L, top);
    if (!owned) return nullptr;
    // Every userdata of the object goes dead before the memory does.
    bridge_clear_object(L, value);
    return value;
}

int bridge_default_collect(lua_State* L) {
    void* value = bridge_collected_object(L);
    push_registry(L, kCopied);
    lua_pushlightuserdata(L, value);
    lua_rawget(L, -2);
    bool copied = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (copied) {
        lua_pushlightuserdata(L, value);
        lua_pushnil(L);
        lua_rawset(L, -3);
        std::free(value);
    }
    lua_pop(L, 1);
    return 0;
}

void* bridge_copy(lua_State* L, void* value, unsigned int size) {
    void* clone = std::malloc(size ? size : 1);
    if (!clone) bridge_error(L, "insuficient memory", nullptr);
    if (value && size) std::memcpy(clone, value, size);
    push_registry(L, kCopied);
    lua_pushlightuserdata(L, clone);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return clone;
}

int bridge_dobuffer(lua_State* L, char* B, unsigned int size, const char* name) {
    int status = luaL_loadbuffer(L, B, size, name);
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    return status;
}

void bridge_value_root_add(lua_State* L, void* ptr) {
    push_fast(L, LUA_REGISTRYINDEX, kFastValueRoot);
    lua_pushlightuserdata(L, ptr);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

void bridge_value_root_remove(lua_State* L, void* ptr) {
    push_fast(L, LUA_REGISTRYINDEX, kFastValueRoot);
    lua_pushlightuserdata(L, ptr);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

namespace {

// Clears the userdata of ptr in the box at box (absolute), if it holds one:
// its pointer becomes null, its peer goes and the box forgets it.
void clear_in_box(lua_State* L, int box, void* ptr) {
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, box);
    if (lua_type(L, -1) == LUA_TUSERDATA && object_pointer(L, -1) == ptr) {
        *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
        bridge_drop_peer(L, -1);
        lua_pushlightuserdata(L, ptr);
        lua_pushnil(L);
        lua_rawset(L, box);
    }
    lua_pop(L, 1);
}

// Clears ptr in every box.
void clear_in_all_boxes(lua_State* L, void* ptr) {
    push_registry(L, kBoxes);
    if (lua_istable(L, -1)) {
        int boxes = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, boxes)) {
            lua_pop(L, 1);
            int box = lua_gettop(L);  // the key
            clear_in_box(L, box, ptr);
            lua_settop(L, box);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

// --- the index of boxes by pointer ---

size_t SeenIndex::slot_of(uint64_t address) const {
    size_t mask = slots_.size() - 1;
    for (size_t i = home(address);; i = (i + 1) & mask) {
        uint64_t s = slots_[i];
        if (s == 0 || (s & kAddressBits) == address) return i;
    }
}

unsigned SeenIndex::find(const void* ptr) const {
    auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ptr));
    if (address == 0 || (address & ~kAddressBits) != 0) {
        if (wide_.empty()) return 0;
        auto it = wide_.find(ptr);
        return it == wide_.end() ? 0 : it->second;
    }
    if (count_ == 0) return 0;
    uint64_t s = slots_[slot_of(address)];
    return static_cast<unsigned>(s >> 48);
}

void SeenIndex::set(const void* ptr, unsigned number) {
    auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ptr));
    if (address == 0 || (address & ~kAddressBits) != 0) {
        wide_[ptr] = number;
        return;
    }
    if ((count_ + 1) * 4 > slots_.size() * 3) resize(slots_.empty() ? 16 : slots_.size() * 2);
    size_t i = slot_of(address);
    if (slots_[i] == 0) ++count_;
    slots_[i] = address | (static_cast<uint64_t>(number) << 48);
}

void SeenIndex::erase(const void* ptr) {
    auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ptr));
    if (address == 0 || (address & ~kAddressBits) != 0) {
        wide_.erase(ptr);
        return;
    }
    if (count_ == 0) return;
    size_t mask = slots_.size() - 1;
    size_t i = slot_of(address);
    if (slots_[i] == 0) return;
    // Backward-shift deletion: each later slot of the run moves into the
    // hole unless its home lies after the hole (cyclically).
    for (size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
        size_t k = home(slots_[j] & kAddressBits);
        bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (!stays) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = 0;
    --count_;
    // Shrinks when an eighth full, so that a wave of objects leaves no
    // large array behind.
    if (slots_.size() > 16 && count_ * 8 < slots_.size()) resize(slots_.size() / 2);
}

size_t SeenIndex::bytes() const { return slots_.capacity() * sizeof(uint64_t) + wide_.size() * (sizeof(void*) * 4); }

void SeenIndex::resize(size_t capacity) {
    std::vector<uint64_t> old;
    old.swap(slots_);
    slots_.assign(capacity, 0);
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (uint64_t s : old)
        if (s != 0) slots_[slot_of(s & kAddressBits)] = s;
}

SeenIndex* bridge_detail::seen_index_at(lua_State* L, int lo) {
    if (lua_type(L, lo) != LUA_TUSERDATA) return nullptr;
    return *static_cast<SeenIndex**>(lua_touserdata(L, lo));
}

SeenIndex* bridge_detail::seen_index(lua_State* L) {
    push_fast(L, LUA_REGISTRYINDEX, kFastSeen);
    SeenIndex* index = seen_index_at(L, -1);
    lua_pop(L, 1);
    return index;
}

namespace {

// The number of the box at box (absolute); kSeveral for a box without one,
// which the index then treats as boxes of several families.
unsigned box_number(lua_State* L, int box) {
    push_fast(L, LUA_REGISTRYINDEX, kFastBoxIds);
    unsigned n = SeenIndex::kSeveral;
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, box);
        lua_rawget(L, -2);
        lua_Integer id = lua_isnumber(L, -1) ? lua_tointeger(L, -1) : 0;
        if (id > 0 && id < static_cast<lua_Integer>(SeenIndex::kSeveral)) n = static_cast<unsigned>(id);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return n;
}

// Pushes the box numbered n (ids at ids), or nil.
void push_box_numbered(lua_State* L, int ids, unsigned n) {
    if (lua_istable(L, ids))
        lua_rawgeti(L, ids, static_cast<int>(n));
    else
        lua_pushnil(L);
}

// Whether the box numbered n still holds a userdata for ptr.
bool box_holds(lua_State* L, int ids, unsigned n, void* ptr) {
    push_box_numbered(L, ids, n);
    bool holds = false;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, ptr);
        lua_rawget(L, -2);
        holds = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return holds;
}

}  // namespace

void bridge_detail::note_in_box(lua_State* L, int box, void* ptr) {
    SeenIndex* index = seen_index(L);
    if (!index) return;
    unsigned number = box_number(L, box);
    unsigned known = index->find(ptr);
    if (known == number || known == SeenIndex::kSeveral) return;
    if (known == 0) {
        index->set(ptr, number);
        return;
    }
    // Another box knew the pointer: several, while that one still holds it.
    push_fast(L, LUA_REGISTRYINDEX, kFastBoxIds);
    bool several = box_holds(L, lua_gettop(L), known, ptr);
    lua_pop(L, 1);
    index->set(ptr, several ? SeenIndex::kSeveral : number);
}

void bridge_detail::forget_collected(lua_State* L, int seen, int ids, void* ptr) {
    SeenIndex* index = seen_index_at(L, seen);
    if (!index) return;
    unsigned known = index->find(ptr);
    if (known == 0 || known == SeenIndex::kSeveral) return;
    // The collected userdata has left its box already; a new one for the
    // same pointer may have taken its place there since.
    if (!box_holds(L, ids, known, ptr)) index->erase(ptr);
}

void bridge_clear_object(lua_State* L, void* ptr) {
    if (!ptr) return;
    SeenIndex* index = seen_index(L);
    if (!index) {
        bridge_value_root_remove(L, ptr);
        clear_in_all_boxes(L, ptr);
        return;
    }
    unsigned known = index->find(ptr);
    if (known == 0) return;  // no userdata of the pointer is alive
    int top = lua_gettop(L);
    bridge_value_root_remove(L, ptr);
    if (known != SeenIndex::kSeveral) {
        push_fast(L, LUA_REGISTRYINDEX, kFastBoxIds);
        push_box_numbered(L, top + 1, known);
        if (lua_istable(L, -1))
            clear_in_box(L, lua_gettop(L), ptr);
        else
            clear_in_all_boxes(L, ptr);
    } else {
        clear_in_all_boxes(L, ptr);
    }
    // The clearing may have run Lua code (a peer's release): look again.
    if (SeenIndex* still = seen_index(L)) still->erase(ptr);
    lua_settop(L, top);
}

void bridge_detail::flat_reset(lua_State* L) {
    // No table: nothing was filled since the last reset (registration
    // resets often, so this must cost next to nothing).
    push_fast(L, LUA_REGISTRYINDEX, kFastFlatFilled);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    int filled = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, filled)) {
        lua_pop(L, 1);
        push_fast(L, lua_gettop(L), kFastFlat);
        int members = lua_gettop(L);
        if (lua_istable(L, members)) {
            // Emptied in place: the metatable's __index holds this table.
            lua_pushnil(L);
            while (lua_next(L, members)) {
                lua_pop(L, 1);
                lua_pushvalue(L, -1);
                lua_pushnil(L);
                lua_rawset(L, members);
            }
        }
        // Back to the function lookup, which decides again whether the
        // member table can serve as __index.
        lua_pushliteral(L, "__index");
        push_index_fn(L, members - 1);
        if (lua_isnil(L, -1))
            lua_pop(L, 2);
        else
            lua_rawset(L, members - 1);
        lua_settop(L, members - 1);
    }
    lua_pushnil(L);
    set_fast(L, LUA_REGISTRYINDEX, kFastFlatFilled);
    lua_settop(L, filled - 1);
}

void bridge_members_changed(lua_State* L) { flat_reset(L); }

void bridge_detail::push_super_entry(lua_State* L, int mt) {
    mt = absindex(L, mt);
    push_fast(L, LUA_REGISTRYINDEX, kFastSuper);
    lua_pushvalue(L, mt);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 8);  // room for the names of a few bases
        lua_pushvalue(L, mt);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

void bridge_drop_peer(lua_State* L, int lo) {
    lo = absindex(L, lo);
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setfenv(L, lo);
    peer_changed(L, lo);
}

// --- the global table "bridge" ---

int bridge_bnd_type(lua_State* L) {
    bridge_typename(L, lua_gettop(L));
    return 1;
}

int bridge_bnd_takeownership(lua_State* L) {
    int success = 0;
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_getmetatable(L, 1)) {
        lua_pop(L, 1);
        lua_gc(L, LUA_GCCOLLECT, 0);
        void* ptr = object_pointer(L, 1);
        // Reference-counted engine objects belong to the engine: collecting
        // them here would free an object that the engine still counts.
        if (ptr && !is_refcounted(L, 1, ptr)) success = bridge_register_gc(L, 1);
    }
    lua_pushboolean(L, success);
    return 1;
}

int bridge_bnd_releaseownership(lua_State* L) {
    int done = 0;
    if (lua_type(L, 1) == LUA_TUSERDATA) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        void* ptr = object_pointer(L, 1);
        int top = lua_gettop(L);
        push_registry(L, kGc);
        int gc = lua_gettop(L);
        lua_pushlightuserdata(L, ptr);
        lua_rawget(L, gc);
        if (push_class_metatable(L, 1) && lua_rawequal(L, -1, -2)) {
            lua_pushlightuserdata(L, ptr);
            lua_pushnil(L);
            lua_rawset(L, gc);
            done = 1;
        }
        lua_settop(L, top);
    }
    lua_pushboolean(L, done);
    return 1;
}

// Only a typed object whose registered type is the target or derives from it
// is cast: anything else (a light userdata, an unrelated class) gives nil, so
// a cast never lets the methods of a class reach an object of another.
int bridge_bnd_cast(lua_State* L) {
    const char* s = bridge_tostring(L, 2, nullptr);
    bridge_Error err;
    void* v = nullptr;
    if (s && lua_type(L, 1) == LUA_TUSERDATA && bridge_isusertype(L, 1, s, 0, &err))
        v = bridge_tousertype(L, 1, nullptr);
    if (v)
        bridge_pushusertype(L, v, s);
    else
        lua_pushnil(L);
    return 1;
}

int bridge_bnd_isnulluserdata(lua_State* L) {
    int lo = lua_gettop(L);
    bool isNull = true;
    if (lo > 0) {
        void* record = nullptr;
        if (record_at(L, lo, &record))
            isNull = record == nullptr;
        else if (lua_type(L, lo) == LUA_TUSERDATA)
            isNull = object_pointer(L, lo) == nullptr;
        else if (lua_islightuserdata(L, lo))
            isNull = lua_touserdata(L, lo) == nullptr;
    }
    lua_pushboolean(L, isNull);
    return 1;
}

int bridge_bnd_inherit(lua_State* L) {
    if (!lua_istable(L, 1)) return raise_plain(L, "Invalid argument #1 to inherit: table expected.");
    lua_pushstring(L, ".c_instance");
    lua_pushvalue(L, 2);
    lua_rawset(L, 1);
    return 0;
}

int bridge_bnd_setpeer(lua_State* L) {
    lua_settop(L, 2);  // a missing peer reads as nil
    if (!lua_isuserdata(L, 1)) return raise_plain(L, "Invalid argument #1 to setpeer: userdata expected.");
    if (lua_isnil(L, 2)) {
        lua_pop(L, 1);
        lua_pushvalue(L, LUA_REGISTRYINDEX);
    } else if (!lua_istable(L, 2)) {
        return raise_plain(L, "Invalid argument #2 to setpeer: table expected.");
    }
    lua_setfenv(L, 1);
    peer_changed(L, 1);
    return 0;
}

int bridge_bnd_getpeer(lua_State* L) {
    int lo = lua_gettop(L);
    if (lo == 0 || lua_type(L, lo) != LUA_TUSERDATA) {
        lua_pushnil(L);
        return 1;
    }
    lua_getfenv(L, lo);
    if (lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    return 1;
}

int bridge_bnd_getcfunction(lua_State* L) {
    if (!lua_isstring(L, 2)) return raise_plain(L, "Invalid argument #2 to getcfunction: string expected.");
    if (!push_class_metatable(L, 1))
        return raise_plain(L, "Invalid argument #1 to getcfunction: class or object expected.");
    bool found = walk_chain(L, [L](int level) {
        lua_pushstring(L, ".backup");
        lua_rawget(L, level);
        if (!lua_istable(L, -1)) return false;
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        return !lua_isnil(L, -1);
    });
    return found ? 1 : 0;
}
