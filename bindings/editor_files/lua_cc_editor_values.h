// Readers and pushers that the editor-file bindings need beyond the shared
// ones: lists of numbers, and maps of name to object (pushed as tables keyed
// by name, each object under its most-derived registered Lua type).
#pragma once
#include <string>
#include <vector>

#include "base/Map.h"
#include "base/Value.h"

#include "script_runtime/conversions/ContainerConversions.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Binding.h"

namespace binding {

// Lists of numbers: entries that are no numbers are skipped.
template <>
struct Arg<std::vector<int>> {
    using Holder = std::vector<int>;
    static bool read(lua_State* L, int i, Holder& out) { return luaconv_read_std_vector_int(L, i, &out); }
    static const Holder& pass(const Holder& v) { return v; }
};
template <>
struct Arg<std::vector<float>> {
    using Holder = std::vector<float>;
    static bool read(lua_State* L, int i, Holder& out) { return luaconv_read_std_vector_float(L, i, &out); }
    static Holder& pass(Holder& v) { return v; }
};

// Any value a cc::Value can hold.
template <>
struct Arg<cc::Value> {
    using Holder = cc::Value;
    static bool read(lua_State* L, int i, Holder& out) { return luaconv_read_value(L, i, &out); }
    static const Holder& pass(const Holder& v) { return v; }
};

template <class T>
struct ValuePusher<cc::Map<std::string, T*>> {
    static constexpr bool exists = true;
    static void push(lua_State* L, const cc::Map<std::string, T*>& map) { luaconv_push_map<T>(L, map); }
};

}  // namespace binding
