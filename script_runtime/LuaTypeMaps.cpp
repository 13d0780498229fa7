#include "script_runtime/LuaTypeMaps.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_set>

#include "base/Ref.h"

std::unordered_map<std::string, std::string> g_luaTypeNames;
std::unordered_map<std::string, std::string> g_luaClassTypes;

const char* luaconv_lua_type_of(const char* rttiName) {
    if (!rttiName) return nullptr;
    // One key buffer for every lookup: no allocation per pushed object.
    static std::string key;
    key.assign(rttiName);
    auto it = g_luaTypeNames.find(key);
    return it == g_luaTypeNames.end() ? nullptr : it->second.c_str();
}

namespace {

// The Lua type names found for run-time types, by the address of their
// type_info: every push of an object asks for its type, and the lookup by
// name (copying and hashing the mangled name) costs more than the rest of a
// push of a known object. Only names found are kept, each as a copy in a
// pool that never lets one go (a few hundred class names at most), so a name
// handed out stays valid whatever happens to the map or the cache. Each
// entry notes the map's size when it was filled: the map only grows while
// classes register, and a change that empties or refills it with other
// classes changes its size and so empties the entries made before.
struct TypeNameCache {
    static constexpr size_t kSlots = 256;
    struct Entry {
        const std::type_info* type = nullptr;
        size_t mapSize = 0;
        const char* name = nullptr;
    };
    Entry entries[kSlots];
    std::unordered_set<std::string> pool;

    static size_t slot(const std::type_info* type) {
        auto bits = reinterpret_cast<uintptr_t>(type);
        return ((bits >> 4) ^ (bits >> 12)) % kSlots;
    }

    const char* find(const std::type_info* type) const {
        const Entry& e = entries[slot(type)];
        return e.type == type && e.mapSize == g_luaTypeNames.size() ? e.name : nullptr;
    }

    const char* keep(const std::type_info* type, const char* name) {
        Entry& e = entries[slot(type)];
        e.type = type;
        e.mapSize = g_luaTypeNames.size();
        e.name = pool.emplace(name).first->c_str();
        return e.name;
    }
};

// Never destroyed: a push may come while the process ends.
TypeNameCache& type_name_cache() {
    static TypeNameCache* cache = new TypeNameCache;
    return *cache;
}

}  // namespace

template <>
const char* luaconv_type_name<cc::Ref>(cc::Ref* object, const char* defaultName) {
    if (!object) return nullptr;
    const std::type_info* type = &typeid(*object);
    TypeNameCache& cache = type_name_cache();
    if (const char* known = cache.find(type)) return known;
    const char* found = luaconv_lua_type_of(type->name());
    if (!found) return defaultName;
    return cache.keep(type, found);
}
