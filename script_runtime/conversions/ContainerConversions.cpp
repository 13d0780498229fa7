/*
 * Converts in both directions between Lua tables and the engine's containers: Lua values to
 * cc::Value with its vector and maps, and to the legacy __Array and __Dictionary with their scalar
 * boxes, then those back to Lua tables. Each public entry point checks its arguments, makes the
 * index absolute and starts a fresh Path or a depth of 0 or 1, then hands off to a recursive
 * reader or filler in the anonymous namespace. Readers walk tables with lua_objlen or lua_next and
 * drop what cannot be converted rather than failing. Fillers write into the table on top of the
 * stack and renumber list positions so no gaps appear.
 */
#include "script_runtime/conversions/ContainerConversions.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "base/Ref.h"
#include "deprecated/Array.h"
#include "deprecated/Boxes.h"
#include "deprecated/Dictionary.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/ValueConversions.h"

using luaconv_detail::kMaxDepth;
using namespace luaconv_table;

namespace {

// The containers being converted, outermost first. A container that is
// already on the path would recurse forever, and the path is bounded, so
// each level also makes sure the Lua stack has room for its work.
class Path {
public:
    // Returns false, adding nothing, when kMaxDepth levels are already open, when the Lua stack
    // cannot grow by 8 slots, or when container is already on the path; the caller then leaves
    // that container out. Every true return must be matched by one leave once the container is
    // done, or later levels see a stale entry.
    bool enter(lua_State* L, const void* container) {
        if (_depth >= kMaxDepth || !lua_checkstack(L, 8)) return false;
        for (int i = 0; i < _depth; ++i)
            if (_items[i] == container) return false;
        _items[_depth++] = container;
        return true;
    }
    void leave() { --_depth; }

private:
    // Only slots 0 to _depth - 1 are live, so a container that was entered and left may appear
    // again as a sibling without counting as a cycle.
    const void* _items[kMaxDepth];
    int _depth = 0;
};

std::string keyText(lua_State* L, int keyIndex) {
    // A copy of the key: lua_tolstring would turn a number key into a string
    // in place and break the walk of lua_next.
    lua_pushvalue(L, keyIndex);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    // Built from the length, so keys with embedded zero bytes stay whole; a number key 3 becomes
    // "3".
    std::string key(s, len);
    lua_pop(L, 1);
    return key;
}

// Only these two kinds have a text form; boolean, table and userdata keys are skipped by both map
// readers.
bool isKey(lua_State* L, int keyIndex) {
    int t = lua_type(L, keyIndex);
    return t == LUA_TSTRING || t == LUA_TNUMBER;
}

// The leading integer of a text, as atoi reads it, keeping the low 32 bits
// where it does not fit.
int intKeyOf(const std::string& text) {
    errno = 0;
    // strtoll stops at the first non-digit: "12abc" gives 12, "abc" gives 0 and "1.5" gives 1, so
    // distinct Lua keys can share one int key and the later one walked wins. "4294967297" gives 1
    // through the 32-bit truncation.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

// Whether element 1 of the table at lo is not nil: such a table is a list.
bool looksLikeList(lua_State* L, int lo) {
    // lua_gettable lets a metatable's __index answer for element 1; {nil, 2} has a nil first
    // element and so is read as a map.
    lua_pushinteger(L, 1);
    lua_gettable(L, lo);
    bool list = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return list;
}

// An engine object: a userdata of "cc.Ref" or of a class derived from it
// (other userdata, such as files, hold pointers that are no engine objects).
bool isEngineObject(lua_State* L, int lo) { return lua_isuserdata(L, lo) && lua_isusertype(L, lo, "cc.Ref"); }

// ---------------------------------------------------------------------------
// Lua -> cc::Value
// ---------------------------------------------------------------------------

bool readValue(lua_State* L, int lo, cc::Value* out, Path& path);

bool readVector(lua_State* L, int lo, cc::ValueVector* out, Path& path) {
    // The table's address identifies it, so a table that lists itself is read once and its inner
    // occurrence is dropped.
    if (!path.enter(L, lua_topointer(L, lo))) return false;
    size_t n = lua_objlen(L, lo);
    // Nil elements and elements that do not convert (userdata, functions, a nested table already
    // on the path) are dropped without a gap: {1, f, 3} with f a function gives a two-element
    // vector.
    for (size_t i = 1; i <= n; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, lo);
        cc::Value v;
        if (!lua_isnil(L, -1) && readValue(L, lua_gettop(L), &v, path)) out->push_back(std::move(v));
        lua_pop(L, 1);
    }
    path.leave();
    return true;
}

template <typename Map, typename KeyOf>
bool readMap(lua_State* L, int lo, Map* out, Path& path, KeyOf keyOf) {
    if (!path.enter(L, lua_topointer(L, lo))) return false;
    lua_pushnil(L);
    // lua_next leaves the key at valueIndex - 1 and the value on top; popping only the value keeps
    // the key for the next step.
    while (lua_next(L, lo)) {
        int valueIndex = lua_gettop(L);
        if (isKey(L, valueIndex - 1)) {
            cc::Value v;
            // An existing key is replaced, so a string key "1" and a number key 1 write the same
            // entry.
            if (readValue(L, valueIndex, &v, path)) (*out)[keyOf(keyText(L, valueIndex - 1))] = std::move(v);
        }
        lua_pop(L, 1);
    }
    path.leave();
    return true;
}

std::string sameText(const std::string& s) { return s; }

bool readValue(lua_State* L, int lo, cc::Value* out, Path& path) {
    switch (lua_type(L, lo)) {
        case LUA_TTABLE:
            // The list test decides the whole table: in a vector read the string keys of {10, x =
            // 1} are lost, and in a map read integer keys become decimal text.
            if (looksLikeList(L, lo)) {
                cc::ValueVector v;
                // A nested table already on the path, or past kMaxDepth, makes this false so the
                // caller drops it instead of storing an empty container.
                if (!readVector(L, lo, &v, path)) return false;
                *out = cc::Value(std::move(v));
            } else {
                cc::ValueMap m;
                if (!readMap(L, lo, &m, path, sameText)) return false;
                *out = cc::Value(std::move(m));
            }
            return true;
        case LUA_TSTRING: {
            std::string s;
            luaconv_read_string(L, lo, &s);
            *out = cc::Value(s);
            return true;
        }
        case LUA_TBOOLEAN: {
            bool b = false;
            luaconv_read_bool(L, lo, &b);
            *out = cc::Value(b);
            return true;
        }
        // Every Lua number is stored as a double, so 3 arrives as a DOUBLE value, not INTEGER.
        case LUA_TNUMBER: *out = cc::Value(static_cast<double>(bridge_tonumber(L, lo, 0))); return true;
        default: return false;
    }
}

// ---------------------------------------------------------------------------
// cc::Value -> Lua
// ---------------------------------------------------------------------------

bool pushValue(lua_State* L, const cc::Value& value, int depth);

void fillVector(lua_State* L, const cc::ValueVector& vector, int depth) {
    // i counts only stored elements, so a skipped value closes the gap: values [1, none, 2] give
    // the Lua list {1, 2}.
    lua_Integer i = 1;
    for (const cc::Value& v : vector) {
        lua_pushinteger(L, i);
        // On false nothing was pushed, so the pop removes just the key.
        if (pushValue(L, v, depth)) {
            lua_rawset(L, -3);
            ++i;
        } else {
            lua_pop(L, 1);
        }
    }
}

void fillMap(lua_State* L, const cc::ValueMap& map, int depth) {
    for (const auto& kv : map) {
        lua_pushlstring(L, kv.first.data(), kv.first.size());
        if (pushValue(L, kv.second, depth))
            lua_rawset(L, -3);
        else
            lua_pop(L, 1);
    }
}

void fillIntKeyMap(lua_State* L, const cc::ValueMapIntKey& map, int depth) {
    for (const auto& kv : map) {
        // Key 7 is read in Lua as t["7"], not t[7].
        std::string key = std::to_string(kv.first);
        lua_pushlstring(L, key.data(), key.size());
        if (pushValue(L, kv.second, depth))
            lua_rawset(L, -3);
        else
            lua_pop(L, 1);
    }
}

// Pushes one value; false (nothing pushed) for none, bytes and containers
// beyond the depth limit.
bool pushValue(lua_State* L, const cc::Value& value, int depth) {
    switch (value.getType()) {
        case cc::Value::Type::INTEGER: lua_pushinteger(L, value.asInt()); return true;
        case cc::Value::Type::FLOAT:
        case cc::Value::Type::DOUBLE: lua_pushnumber(L, value.asDouble()); return true;
        case cc::Value::Type::BOOLEAN: lua_pushboolean(L, value.asBool() ? 1 : 0); return true;
        case cc::Value::Type::STRING: {
            std::string s = value.asString();
            lua_pushlstring(L, s.data(), s.size());
            return true;
        }
        case cc::Value::Type::VECTOR:
        case cc::Value::Type::MAP:
        case cc::Value::Type::INT_KEY_MAP:
            // depth counts the tables already open above; at kMaxDepth the container is left out
            // whole. The 8 free slots cover the table, key and value each level adds.
            if (depth >= kMaxDepth || !lua_checkstack(L, 8)) return false;
            lua_newtable(L);
            if (value.getType() == cc::Value::Type::VECTOR)
                fillVector(L, value.asValueVector(), depth + 1);
            else if (value.getType() == cc::Value::Type::MAP)
                fillMap(L, value.asValueMap(), depth + 1);
            else
                fillIntKeyMap(L, value.asIntKeyMap(), depth + 1);
            return true;
        // NONE, BYTES and any other type give no Lua value.
        default: return false;
    }
}

// ---------------------------------------------------------------------------
// Lua -> legacy containers
// ---------------------------------------------------------------------------

bool readArray(lua_State* L, int lo, cc::__Array** out, Path& path);
bool readDictionary(lua_State* L, int lo, cc::__Dictionary** out, Path& path);

// One element of an array or dictionary as an engine object (new ones are
// autoreleased); null when it gives none.
cc::Ref* readElement(lua_State* L, int lo, Path& path) {
    switch (lua_type(L, lo)) {
        case LUA_TUSERDATA:
            // Only userdata whose class is cc.Ref or derived from it are taken, and their pointer
            // is used as a cc::Ref* directly.
            if (!isEngineObject(L, lo)) return nullptr;
            return static_cast<cc::Ref*>(bridge_tousertype(L, lo, nullptr));
        case LUA_TTABLE:
            if (looksLikeList(L, lo)) {
                cc::__Array* a = nullptr;
                // An empty nested table leaves a null even on success, so it is skipped rather
                // than stored; the same holds for a dictionary with no string or number key.
                return readArray(L, lo, &a, path) ? a : nullptr;
            } else {
                cc::__Dictionary* d = nullptr;
                return readDictionary(L, lo, &d, path) ? d : nullptr;
            }
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, lo, &len);
            return cc::__String::create(std::string(s, len));
        }
        case LUA_TBOOLEAN: return cc::__Bool::create(lua_toboolean(L, lo) != 0);
        // Numbers become __Double boxes here, while luaconv_read_args_array makes __Integer boxes.
        case LUA_TNUMBER: return cc::__Double::create(lua_tonumber(L, lo));
        default: return nullptr;
    }
}

// The capacity reserved up front: the length of a sparse table may be far
// larger than what it holds, so a longer array grows as it fills.
constexpr size_t kMaxReservedCapacity = 1024;

bool readArray(lua_State* L, int lo, cc::__Array** out, Path& path) {
    size_t n = lua_objlen(L, lo);
    // An empty list returns before path.enter and before any array exists, so *out keeps what it
    // held.
    if (n == 0) return true;
    if (!path.enter(L, lua_topointer(L, lo))) return false;
    // A list of length 5000 reserves 1024 slots; one of length 10 reserves 10.
    cc::__Array* array = cc::__Array::createWithCapacity(
        static_cast<ptrdiff_t>(n < kMaxReservedCapacity ? n : kMaxReservedCapacity));
    // Every return after a successful enter must leave the level again.
    if (!array) {
        path.leave();
        return false;
    }
    for (size_t i = 1; i <= n; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, lo);
        if (!lua_isnil(L, -1))
            if (cc::Ref* element = readElement(L, lua_gettop(L), path)) array->addObject(element);
        lua_pop(L, 1);
    }
    path.leave();
    *out = array;
    return true;
}

bool readDictionary(lua_State* L, int lo, cc::__Dictionary** out, Path& path) {
    if (!path.enter(L, lua_topointer(L, lo))) return false;
    cc::__Dictionary* dict = nullptr;
    lua_pushnil(L);
    while (lua_next(L, lo)) {
        int valueIndex = lua_gettop(L);
        if (isKey(L, valueIndex - 1)) {
            // Made at the first usable key only, so a table whose keys are all booleans or tables
            // gives a null *out with a true return.
            if (!dict) dict = cc::__Dictionary::create();
            std::string key = keyText(L, valueIndex - 1);
            if (cc::Ref* element = readElement(L, valueIndex, path)) dict->setObject(element, key);
        }
        lua_pop(L, 1);
    }
    path.leave();
    *out = dict;
    return true;
}

// ---------------------------------------------------------------------------
// Legacy containers -> Lua
// ---------------------------------------------------------------------------

void fillArray(lua_State* L, cc::__Array* array, Path& path);
void fillDictionary(lua_State* L, cc::__Dictionary* dict, Path& path);

// Pushes one element; false (nothing pushed) for an element that has no Lua
// form, and for a container that is nested too deep or contains itself.
bool pushElement(lua_State* L, cc::Ref* object, Path& path) {
    // Checked before the box casts, so a registered class is always pushed as its userdata,
    // whatever it derives from.
    if (const char* luaType = luaconv_lua_type_of(typeid(*object).name())) {
        // The object's userdata holds the object under the rules of the
        // registry; no reference is added (nothing would ever give it back).
        luaref_push_object(L, object->_objectId, &object->_luaId, object, luaType);
        return true;
    }
    if (auto* s = dynamic_cast<cc::__String*>(object)) {
        lua_pushlstring(L, s->_string.data(), s->_string.size());
        return true;
    }
    if (auto* d = dynamic_cast<cc::__Dictionary*>(object)) {
        // Containers pass through the path as tables do when read: a dictionary holding itself, or
        // nesting past kMaxDepth, yields false and the entry is left out.
        if (!path.enter(L, d)) return false;
        lua_newtable(L);
        fillDictionary(L, d, path);
        path.leave();
        return true;
    }
    if (auto* a = dynamic_cast<cc::__Array*>(object)) {
        if (!path.enter(L, a)) return false;
        lua_newtable(L);
        fillArray(L, a, path);
        path.leave();
        return true;
    }
    if (auto* v = dynamic_cast<cc::__Double*>(object)) {
        lua_pushnumber(L, v->getValue());
        return true;
    }
    if (auto* v = dynamic_cast<cc::__Float*>(object)) {
        lua_pushnumber(L, v->getValue());
        return true;
    }
    // Only __Integer becomes a Lua integer; __Double and __Float become numbers.
    if (auto* v = dynamic_cast<cc::__Integer*>(object)) {
        lua_pushinteger(L, v->getValue());
        return true;
    }
    if (auto* v = dynamic_cast<cc::__Bool*>(object)) {
        lua_pushboolean(L, v->getValue() ? 1 : 0);
        return true;
    }
    // An object of an unregistered class that is no box gives nothing.
    return false;
}

void fillArray(lua_State* L, cc::__Array* array, Path& path) {
    lua_Integer i = 1;
    for (cc::Ref* object : *array) {
        // Elements after the first null pointer never reach Lua.
        if (!object) break;
        lua_pushinteger(L, i);
        if (pushElement(L, object, path)) {
            lua_rawset(L, -3);
            ++i;
        } else {
            lua_pop(L, 1);
        }
    }
}

void fillDictionary(lua_State* L, cc::__Dictionary* dict, Path& path) {
    // An INT dictionary gives integer Lua keys, unlike fillIntKeyMap, which writes decimal text.
    bool intKeys = dict->getType() == cc::__Dictionary::DictType::INT;
    for (const cc::DictElement& e : dict->getElements()) {
        if (intKeys)
            lua_pushinteger(L, static_cast<lua_Integer>(e.getIntKey()));
        else
            lua_pushstring(L, e.getStrKey());
        if (pushElement(L, e.getObject(), path))
            lua_rawset(L, -3);
        else
            lua_pop(L, 1);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Public entry points
// ---------------------------------------------------------------------------

bool luaconv_read_value(lua_State* L, int lo, cc::Value* out, const char*) {
    if (!L || !out) return false;
    // An absent argument is no error: true with *out unchanged.
    if (!present(L, lo)) return true;
    Path path;
    // The result is dropped, so nil, userdata or a function also return true with *out unchanged.
    readValue(L, bridge_absindex(L, lo), out, path);
    return true;
}

bool luaconv_read_value_map(lua_State* L, int lo, cc::ValueMap* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    Path path;
    // With an empty path, readMap fails only when the stack cannot grow; no list test is made, so
    // {1, 2} is read as keys "1" and "2".
    return readMap(L, bridge_absindex(L, lo), out, path, sameText);
}

bool luaconv_read_value_map_int_key(lua_State* L, int lo, cc::ValueMapIntKey* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    Path path;
    return readMap(L, bridge_absindex(L, lo), out, path, intKeyOf);
}

bool luaconv_read_value_vector(lua_State* L, int lo, cc::ValueVector* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    Path path;
    // No list test here either: string keys are ignored and a table like {a = 1} appends nothing.
    return readVector(L, bridge_absindex(L, lo), out, path);
}

void luaconv_push_value(lua_State* L, const cc::Value& value) {
    if (!L) return;
    // A top-level none or bytes value, or one whose stack check fails, still leaves one value:
    // nil.
    if (!pushValue(L, value, 0)) lua_pushnil(L);
}

void luaconv_push_value_map(lua_State* L, const cc::ValueMap& map) {
    if (!L) return;
    lua_checkstack(L, 8);
    lua_newtable(L);
    // The new table is level 0, so the fill starts at depth 1, as luaconv_push_value gives a
    // top-level container.
    fillMap(L, map, 1);
}

void luaconv_push_value_map_int_key(lua_State* L, const cc::ValueMapIntKey& map) {
    if (!L) return;
    lua_checkstack(L, 8);
    lua_newtable(L);
    fillIntKeyMap(L, map, 1);
}

void luaconv_push_value_vector(lua_State* L, const cc::ValueVector& vector) {
    if (!L) return;
    lua_checkstack(L, 8);
    lua_newtable(L);
    fillVector(L, vector, 1);
}

bool luaconv_read_array(lua_State* L, int lo, cc::__Array** out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    Path path;
    return readArray(L, bridge_absindex(L, lo), out, path);
}

bool luaconv_read_dictionary(lua_State* L, int lo, cc::__Dictionary** out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    Path path;
    return readDictionary(L, bridge_absindex(L, lo), out, path);
}

void luaconv_push_array(lua_State* L, cc::__Array* array) {
    if (!L) return;
    lua_checkstack(L, 8);
    lua_newtable(L);
    Path path;
    // A table is pushed even for a null array; entering the root first stops an array that holds
    // itself from being expanded again inside.
    if (array && path.enter(L, array)) fillArray(L, array, path);
}

void luaconv_push_dictionary(lua_State* L, cc::__Dictionary* dict) {
    if (!L) return;
    lua_checkstack(L, 8);
    lua_newtable(L);
    Path path;
    if (dict && path.enter(L, dict)) fillDictionary(L, dict, path);
}

bool luaconv_read_args_array(lua_State* L, int argc, cc::__Array** out) {
    if (!L || !out || argc == 0) return false;
    // *out is set before the loop, so a failure part way leaves it holding the objects read so
    // far.
    cc::__Array* array = cc::__Array::create();
    *out = array;
    // Arguments start at 2; with argc 3 and only 2 values on the stack, only index 2 is read.
    int last = argc + 1 < lua_gettop(L) ? argc + 1 : lua_gettop(L);
    for (int i = 2; i <= last; ++i) {
        switch (lua_type(L, i)) {
            case LUA_TNUMBER: {
                double d = 0;
                luaconv_read_number(L, i, &d);
                // luaconv_checked_int32 turns the double into the int that __Integer holds.
                array->addObject(cc::__Integer::create(luaconv_checked_int32(d)));
                break;
            }
            case LUA_TSTRING: {
                size_t len = 0;
                const char* s = lua_tolstring(L, i, &len);
                array->addObject(cc::__String::create(std::string(s, len)));
                break;
            }
            case LUA_TUSERDATA:
            case LUA_TLIGHTUSERDATA: {
                bridge_Error err;
                // Light userdata pass the same check; any userdata that is not cc.Ref ends the
                // read with false, while booleans, tables and nil fall to default and are skipped.
                if (!bridge_isusertype(L, i, "cc.Ref", 0, &err)) return false;
                // A destroyed object holds no pointer and is skipped.
                if (void* p = bridge_tousertype(L, i, nullptr)) array->addObject(static_cast<cc::Ref*>(p));
                break;
            }
            default: break;
        }
    }
    return true;
}

bool luaconv_read_args_value_vector(lua_State* L, int argc, cc::ValueVector* out) {
    if (!L || !out || argc == 0) return false;
    int last = argc + 1 < lua_gettop(L) ? argc + 1 : lua_gettop(L);
    for (int i = 2; i <= last; ++i) {
        // A fresh Path per argument, so the same table passed twice is read both times, not
        // treated as a cycle.
        Path path;
        cc::Value v;
        if (readValue(L, i, &v, path)) out->push_back(std::move(v));
    }
    return true;
}
