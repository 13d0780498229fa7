// Records: engine values that are valid for one call only (a contact's solve
// record), handed to scripts without allocating anything.
//
// A record is a light userdata whose value no other record ever had: the top
// bit marks it (no user-space address has it), the low bits name its kind
// (the class it wears) and the bits between are a serial number that counts
// up for the life of the state. The state's records keep the serials of the
// records that are live, each with its object; ending a record removes its
// serial, so a value a script kept is dead for good, and no later record is
// the same value. Light userdata share one metatable in a Lua state: the one
// set here finds a record's methods in its class and refuses anything else,
// as Lua itself refuses to index a light userdata.
//
// Where a pointer has fewer than 64 bits the serials would run out, so there
// a record is a full userdata made for the call (bridge_push_transient) and
// cleared when it ends.
#include <cstdint>
#include <vector>

#include "bridge/bridge_internal.h"
#include "bridge/bridge_transient.h"

using namespace bridge_detail;

namespace {

// Registry: the full userdata that owns the state's records.
inline const char kFastRecords = 0;

constexpr bool kLightRecords = sizeof(uintptr_t) >= 8;
constexpr int kKindBits = 8;
constexpr uintptr_t kKindMask = (uintptr_t(1) << kKindBits) - 1;
constexpr uintptr_t kRecordTag = uintptr_t(1) << (sizeof(uintptr_t) * 8 - 1);
constexpr uint64_t kLastSerial = (uint64_t(1) << (sizeof(uintptr_t) * 8 - 1 - kKindBits)) - 1;

}  // namespace

struct bridge_Records {
    struct Live {
        uint64_t serial;
        void* object;
    };
    // The records of calls still running, the innermost last.
    std::vector<Live> live;
    // Kind k (from 1) at k - 1: the registry reference of its class metatable.
    std::vector<int> kinds;
    uint64_t lastSerial = 0;

    // The place of the live record of the serial in live; live.size() when
    // it has ended.
    size_t liveIndex(uint64_t serial) const {
        for (size_t i = live.size(); i-- > 0;)
            if (live[i].serial == serial) return i;
        return live.size();
    }
};

namespace {

int records_gc(lua_State* L) {
    auto** slot = static_cast<bridge_Records**>(lua_touserdata(L, 1));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

bridge_Records* find_records(lua_State* L) {
    push_fast(L, LUA_REGISTRYINDEX, kFastRecords);
    bridge_Records* records = nullptr;
    if (lua_type(L, -1) == LUA_TUSERDATA) records = *static_cast<bridge_Records**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return records;
}

// The serial and kind of the record at lo; false for any other value.
bool decode(lua_State* L, int lo, uint64_t* serial, int* kind) {
    if (!kLightRecords || lua_type(L, lo) != LUA_TLIGHTUSERDATA) return false;
    auto v = reinterpret_cast<uintptr_t>(lua_touserdata(L, lo));
    if (!(v & kRecordTag) || !(v & kKindMask)) return false;
    *serial = uint64_t((v & ~kRecordTag) >> kKindBits);
    *kind = int(v & kKindMask);
    return true;
}

// The state's records when the value at lo is one of their records (its
// serial and kind go to serial and kind); null for any other value.
bridge_Records* records_of(lua_State* L, int lo, uint64_t* serial, int* kind) {
    if (!decode(L, lo, serial, kind)) return nullptr;
    bridge_Records* records = find_records(L);
    return records && size_t(*kind) <= records->kinds.size() ? records : nullptr;
}

int refuse_index(lua_State* L) { return luaL_error(L, "attempt to index a userdata value"); }

// __index of light userdata: a record's members are those of its class and
// its bases (raw fields of their metatables, as an object's are).
int record_index(lua_State* L) {
    if (!record_class_at(L, 1)) return refuse_index(L);
    bool found = walk_chain(L, [L](int level) {
        lua_pushvalue(L, 2);
        lua_rawget(L, level);
        return !lua_isnil(L, -1);
    });
    if (!found) lua_pushnil(L);
    return 1;
}

// __newindex of light userdata: a record has no fields of its own.
int record_newindex(lua_State* L) {
    if (!record_class_at(L, 1)) return refuse_index(L);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
    return luaL_error(L, "a %s record takes no fields: it is valid only during the call it was handed to", name);
}

}  // namespace

bridge_Records* bridge_records(lua_State* L) {
    if (bridge_Records* records = find_records(L)) return records;
    auto** slot = static_cast<bridge_Records**>(lua_newuserdata(L, sizeof(bridge_Records*)));
    *slot = nullptr;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, records_gc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    *slot = new bridge_Records;
    set_fast(L, LUA_REGISTRYINDEX, kFastRecords);
    if (kLightRecords) {
        lua_pushlightuserdata(L, nullptr);
        lua_createtable(L, 0, 2);
        lua_pushcfunction(L, record_index);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, record_newindex);
        lua_setfield(L, -2, "__newindex");
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    }
    return find_records(L);
}

int bridge_record_kind(lua_State* L, bridge_Records* records, const char* type) {
    if (!records || !type) return 0;
    lua_getfield(L, LUA_REGISTRYINDEX, type);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 0;
    }
    for (size_t k = 0; k < records->kinds.size(); ++k) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, records->kinds[k]);
        bool same = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 1);
        if (same) {
            lua_pop(L, 1);
            return int(k + 1);
        }
    }
    if (records->kinds.size() >= kKindMask) {
        lua_pop(L, 1);
        return 0;
    }
    records->kinds.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    return int(records->kinds.size());
}

void bridge_push_record(lua_State* L, bridge_Records* records, int kind, void* value) {
    if (!records || !value || kind < 1 || size_t(kind) > records->kinds.size()) {
        lua_pushnil(L);
        return;
    }
    if (!kLightRecords || records->lastSerial >= kLastSerial) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, records->kinds[size_t(kind) - 1]);
        bridge_push_transient(L, value, -1);
        lua_remove(L, -2);
        return;
    }
    uint64_t serial = ++records->lastSerial;
    records->live.push_back({serial, value});
    auto v = kRecordTag | (uintptr_t(serial) << kKindBits) | uintptr_t(kind);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(v));
}

void bridge_end_record(lua_State* L, bridge_Records* records, int lo) {
    uint64_t serial;
    int kind;
    if (!decode(L, lo, &serial, &kind)) {
        if (lua_type(L, lo) == LUA_TUSERDATA) bridge_clear_userdata(L, lo);
        return;
    }
    if (!records) return;
    size_t at = records->liveIndex(serial);
    if (at < records->live.size()) records->live.erase(records->live.begin() + long(at));
}

bool bridge_detail::record_at(lua_State* L, int lo, void** object) {
    uint64_t serial;
    int kind;
    bridge_Records* records = records_of(L, lo, &serial, &kind);
    if (!records) return false;
    size_t at = records->liveIndex(serial);
    if (object) *object = at < records->live.size() ? records->live[at].object : nullptr;
    return true;
}

bool bridge_detail::record_class_at(lua_State* L, int lo) {
    uint64_t serial;
    int kind;
    bridge_Records* records = records_of(L, lo, &serial, &kind);
    if (!records) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, records->kinds[size_t(kind) - 1]);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}
