// Helpers shared by the parts of the bridge runtime.
#pragma once
#include <cstdio>

#include "script_runtime/bridge/bridge.h"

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

// The root type of reference-counted engine objects: Lua never owns them.
constexpr const char* kRefCountedRoot = "cc.Ref";

// An absolute index for a stack index (pseudo-indices stay as they are).
inline int absindex(lua_State* L, int lo) {
    return (lo < 0 && lo > LUA_REGISTRYINDEX) ? lua_gettop(L) + lo + 1 : lo;
}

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

// The pointer held by the full userdata at lo; null for anything else.
inline void* object_pointer(lua_State* L, int lo) {
    if (lua_type(L, lo) != LUA_TUSERDATA) return nullptr;
    if (lua_objlen(L, lo) < sizeof(void*)) return nullptr;
    return *static_cast<void**>(lua_touserdata(L, lo));
}

// "const " followed by at most 120 characters of name.
struct Twin {
    char text[128];
    explicit Twin(const char* name) { std::snprintf(text, sizeof text, "const %.120s", name ? name : ""); }
};

void pushusertype_core(lua_State* L, void* value, const char* type, bool root);

}  // namespace bridge_detail
