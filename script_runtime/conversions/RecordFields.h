// Records with named keys read from and written to Lua tables by a table of
// fields: one constant entry per key, in the order of the record's keys, and
// one loop for each direction.
//
//   constexpr RecordField<cc::PhysicsMaterial> kMaterialFields[] = {
//       field<&cc::PhysicsMaterial::density>("density", FieldKind::FloatOrNil),
//       ...
//   };
//   readRecord(L, lo, out, kMaterialFields);   // false for no table
//   pushRecord(L, material, kMaterialFields);  // a new table, keys in order
//
// An entry names the key, the member, how the key's value is read (the
// kind) and the value a missing key gives (the kinds that have one). A kind
// that does not suit the member's type does not compile. A member of a
// member is named by the path to it:
//   field<&cc::Rect::origin, &cc::Vec2::x>("x", FieldKind::FloatOrNil)
#pragma once
#include <lua.hpp>

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "base/Types.h"
#include "math/Size.h"

#include "script_runtime/NumberConv.h"
#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/ValueConversions.h"

namespace luaconv_table {

// How a field's value is read. The pushers write every kind the same way: a
// number, a string, a boolean or a nested table.
enum class FieldKind {
    Text,          // a string or number as its text; anything else the empty text
    Int,           // a number (numeric strings too) as an integer; anything else the default
    Uint,          // as Int, unsigned
    Bool,          // a boolean's value; anything else false
    IntOrNil,      // nil gives the default; any other value lua_tonumber as an integer
    UintOrNil,     // as IntOrNil, unsigned
    FloatOrNil,    // nil gives the default; any other value lua_tonumber as a float
    FloatIfSet,    // a value that is not nil lua_tonumber as a float; nil keeps the member
    Color3BIfSet,  // a value that is not nil read as {r, g, b}; nil or no table keeps the member
    SizeIfSet,     // a value that is not nil read as {width, height}; likewise
};

template <class Record>
struct RecordField {
    const char* key;
    FieldKind kind;
    double def;
    // Reads the value at index into the member; the value stays on the stack.
    void (*read)(lua_State* L, int value, Record& record, FieldKind kind, double def);
    // Sets t[key] to the member on the table on top of the stack.
    void (*write)(lua_State* L, const char* key, const Record& record);
};

namespace record_detail {

template <class T>
struct MemberOf;
template <class R, class M>
struct MemberOf<M R::*> {
    using Record = R;
    using Type = M;
};

template <auto Member>
using RecordOf = typename MemberOf<decltype(Member)>::Record;

// The member at the end of the path from a record: record.*Member.*Inner...
template <auto Member, auto... Inner, class Record>
constexpr auto& memberAt(Record& record) {
    return ((record.*Member).*....*Inner);
}

template <auto Member, auto... Inner>
using TypeOf = std::remove_reference_t<decltype(memberAt<Member, Inner...>(std::declval<RecordOf<Member>&>()))>;

template <class M>
constexpr bool isSigned = std::is_enum<M>::value || (std::is_integral<M>::value && std::is_signed<M>::value);
template <class M>
constexpr bool isUnsigned = std::is_integral<M>::value&& std::is_unsigned<M>::value && !std::is_same<M, bool>::value;
template <class M>
constexpr bool isText = std::is_assignable<M&, const std::string&>::value && !std::is_arithmetic<M>::value;

// Whether a member of type M can hold a field of this kind.
template <class M>
constexpr bool suits(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text: return isText<M>;
        case FieldKind::Int:
        case FieldKind::IntOrNil: return isSigned<M>;
        case FieldKind::Uint:
        case FieldKind::UintOrNil: return isUnsigned<M>;
        case FieldKind::Bool: return std::is_same<M, bool>::value;
        case FieldKind::FloatOrNil:
        case FieldKind::FloatIfSet: return std::is_same<M, float>::value;
        case FieldKind::Color3BIfSet: return std::is_same<M, cc::Color3B>::value;
        case FieldKind::SizeIfSet: return std::is_same<M, cc::Size>::value;
    }
    return false;
}

constexpr bool hasDefault(FieldKind kind) {
    return kind == FieldKind::Int || kind == FieldKind::Uint || kind == FieldKind::IntOrNil ||
           kind == FieldKind::UintOrNil || kind == FieldKind::FloatOrNil;
}

template <auto Member, auto... Inner>
void readMember(lua_State* L, int value, RecordOf<Member>& record, FieldKind kind, double def) {
    using M = TypeOf<Member, Inner...>;
    M& m = memberAt<Member, Inner...>(record);
    if constexpr (std::is_same<M, cc::Color3B>::value) {
        if (!lua_isnil(L, value)) luaconv_read_color3b(L, value, &m);
    } else if constexpr (std::is_same<M, cc::Size>::value) {
        if (!lua_isnil(L, value)) luaconv_read_size(L, value, &m);
    } else if constexpr (std::is_same<M, bool>::value) {
        m = boolAt(L, value);
    } else if constexpr (std::is_same<M, float>::value) {
        if (!lua_isnil(L, value))
            m = luaconv_to_float(lua_tonumber(L, value));
        else if (kind == FieldKind::FloatOrNil)
            m = static_cast<float>(def);
    } else if constexpr (isSigned<M>) {
        m = static_cast<M>(kind == FieldKind::Int ? intAt(L, value, static_cast<int>(def))
                                                  : luaconv_checked_int32(numberAt(L, value, def)));
    } else if constexpr (isUnsigned<M>) {
        m = static_cast<M>(kind == FieldKind::Uint ? uintAt(L, value, static_cast<unsigned int>(def))
                                                   : luaconv_checked_uint32(numberAt(L, value, def)));
    } else {
        m = textAt(L, value);
    }
}

template <auto Member, auto... Inner>
void writeMember(lua_State* L, const char* key, const RecordOf<Member>& record) {
    using M = TypeOf<Member, Inner...>;
    const M& m = memberAt<Member, Inner...>(record);
    if constexpr (std::is_same<M, cc::Color3B>::value) {
        luaconv_push_color3b(L, m);
        setTable(L, key);
    } else if constexpr (std::is_same<M, cc::Size>::value) {
        luaconv_push_size(L, m);
        setTable(L, key);
    } else if constexpr (std::is_same<M, bool>::value) {
        setBool(L, key, m);
    } else if constexpr (std::is_enum<M>::value) {
        setNumber(L, key, static_cast<double>(static_cast<typename std::underlying_type<M>::type>(m)));
    } else if constexpr (std::is_arithmetic<M>::value) {
        setNumber(L, key, static_cast<double>(m));
    } else if constexpr (std::is_same<M, std::string>::value) {
        setString(L, key, m.data(), m.size());
    } else {
        // A text that may be null: written as the empty string.
        const char* text = m.c_str();
        setString(L, key, text ? text : "");
    }
}

}  // namespace record_detail

// The entry for one key. A kind the member cannot hold, or a default on a
// kind that has none, stops the compilation of a constant table.
template <auto Member, auto... Inner>
constexpr RecordField<record_detail::RecordOf<Member>> field(const char* key, FieldKind kind, double def = 0.0) {
    using M = record_detail::TypeOf<Member, Inner...>;
    return record_detail::suits<M>(kind) && (def == 0.0 || record_detail::hasDefault(kind))
               ? RecordField<record_detail::RecordOf<Member>>{key, kind, def,
                                                              &record_detail::readMember<Member, Inner...>,
                                                              &record_detail::writeMember<Member, Inner...>}
               : throw "the field's kind does not suit its member";
}

// Reads every field from the table at the absolute index table, in order,
// with ordinary indexing.
template <class Record, size_t N>
void readFields(lua_State* L, int table, Record& record, const RecordField<Record> (&fields)[N]) {
    for (const RecordField<Record>& f : fields) {
        getField(L, table, f.key);
        f.read(L, lua_gettop(L), record, f.kind, f.def);
        lua_pop(L, 1);
    }
}

// Writes every field into the table on top of the stack, in order.
template <class Record, size_t N>
void writeFields(lua_State* L, const Record& record, const RecordField<Record> (&fields)[N]) {
    for (const RecordField<Record>& f : fields) f.write(L, f.key, record);
}

// The reader of a record: false for a null state or output and for a value
// that is no table, before anything is written.
template <class Record, size_t N>
bool readRecord(lua_State* L, int lo, Record* out, const RecordField<Record> (&fields)[N]) {
    if (!L || !out || !isTable(L, lo)) return false;
    readFields(L, bridge_absindex(L, lo), *out, fields);
    return true;
}

namespace record_detail {

template <auto Read, class Record>
void readConstantField(lua_State* L, int table, Record& record, const char* key, FieldKind kind, double def) {
    getField(L, table, key);
    Read(L, lua_gettop(L), record, kind, def);
    lua_pop(L, 1);
}

template <const auto& Fields, class Record, size_t... I>
void readConstantFields(lua_State* L, int table, Record& record, std::index_sequence<I...>) {
    (readConstantField<Fields[I].read>(L, table, record, Fields[I].key, Fields[I].kind, Fields[I].def), ...);
}

template <auto Write, class Record>
void writeConstantField(lua_State* L, const char* key, const Record& record) {
    Write(L, key, record);
}

template <const auto& Fields, class Record, size_t... I>
void writeConstantFields(lua_State* L, const Record& record, std::index_sequence<I...>) {
    (writeConstantField<Fields[I].write>(L, Fields[I].key, record), ...);
}

}  // namespace record_detail

// readRecord of a constant table named as the template argument,
// readRecord<kFields>(L, lo, out): the same reads, each a direct call the
// compiler can inline, for the small records that are read most often.
template <const auto& Fields, class Record>
bool readRecord(lua_State* L, int lo, Record* out) {
    if (!L || !out || !isTable(L, lo)) return false;
    record_detail::readConstantFields<Fields>(L, bridge_absindex(L, lo), *out,
                                              std::make_index_sequence<std::size(Fields)>{});
    return true;
}

// The pusher of a record: a new table with the fields.
template <class Record, size_t N>
void pushRecord(lua_State* L, const Record& record, const RecordField<Record> (&fields)[N]) {
    if (!L) return;
    lua_createtable(L, 0, static_cast<int>(N));
    writeFields(L, record, fields);
}

// pushRecord of a constant table named as the template argument,
// pushRecord<kFields>(L, record), each write a direct call.
template <const auto& Fields, class Record>
void pushRecord(lua_State* L, const Record& record) {
    if (!L) return;
    lua_createtable(L, 0, static_cast<int>(std::size(Fields)));
    record_detail::writeConstantFields<Fields>(L, record, std::make_index_sequence<std::size(Fields)>{});
}

}  // namespace luaconv_table
