/*
 * Converts single Lua values, small geometry and colour records, number and string lists, and
 * point arrays to and from engine types. Numbers go through readNumberArg and then a NumberConv
 * converter for the target type. Records go through the constant field tables below and the
 * template readRecord and pushRecord, whose per-field reads are direct calls. The affine transform
 * and the matrix are converted by hand, because the first needs every key and the second is a
 * 16-element list. Readers return false before writing when the argument itself is of the wrong
 * kind, and leave the stack as they found it.
 */
#include "script_runtime/conversions/ValueConversions.h"

#include <climits>
#include <cmath>
#include <memory>
#include <new>

#include "base/Types.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

#include "bridge/bridge.h"

#include "script_runtime/NumberConv.h"
#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/RecordFields.h"

using namespace luaconv_table;

namespace {

// The shared start of the number readers: the value as a double.
bool readNumberArg(lua_State* L, int lo, double* d) {
    if (!L || lo == 0 || !present(L, lo)) return false;  // index 0 reads as absent here
    // One conversion for every number but zero; zero (or a failed
    // conversion) asks whether the value is a number at all.
    lua_Number v = lua_tonumber(L, lo);
    // lua_tonumber returns 0 for any value that is no number, so only a 0 needs the second test:
    // the string "abc" converts to 0 and is refused, while 0 or the string "0" passes.
    if (v == 0 && !lua_isnumber(L, lo)) return false;
    *d = v;
    return true;
}

// The start of the list readers: a present table (the index is compared with
// the top as it is given).
bool listArg(lua_State* L, int lo) { return lua_gettop(L) >= lo && isTable(L, lo); }

// The records read and written by their field tables: the keys in the order
// the readers read them and the pushers write them. A missing key, or a value
// that is no number, reads 0.
using K = FieldKind;

// Vector and quaternion keys are single letters; each missing key reads 0 rather than keeping the
// member, so {x = 2} reads as (2, 0).
constexpr RecordField<cc::Vec2> kVec2Fields[] = {
    field<&cc::Vec2::x>("x", K::FloatOrNil),
    field<&cc::Vec2::y>("y", K::FloatOrNil),
};

constexpr RecordField<cc::Vec3> kVec3Fields[] = {
    field<&cc::Vec3::x>("x", K::FloatOrNil),
    field<&cc::Vec3::y>("y", K::FloatOrNil),
    field<&cc::Vec3::z>("z", K::FloatOrNil),
};

constexpr RecordField<cc::Vec4> kVec4Fields[] = {
    field<&cc::Vec4::x>("x", K::FloatOrNil),
    field<&cc::Vec4::y>("y", K::FloatOrNil),
    field<&cc::Vec4::z>("z", K::FloatOrNil),
    field<&cc::Vec4::w>("w", K::FloatOrNil),
};

constexpr RecordField<cc::Quaternion> kQuaternionFields[] = {
    field<&cc::Quaternion::x>("x", K::FloatOrNil),
    field<&cc::Quaternion::y>("y", K::FloatOrNil),
    field<&cc::Quaternion::z>("z", K::FloatOrNil),
    field<&cc::Quaternion::w>("w", K::FloatOrNil),
};

constexpr RecordField<cc::Size> kSizeFields[] = {
    field<&cc::Size::width>("width", K::FloatOrNil),
    field<&cc::Size::height>("height", K::FloatOrNil),
};

// The rect is flat in Lua: x and y reach the origin's members and width and height the size's,
// through two-member paths, so {x = 1, width = 4} reads as origin (1, 0) and size (4, 0).
constexpr RecordField<cc::Rect> kRectFields[] = {
    field<&cc::Rect::origin, &cc::Vec2::x>("x", K::FloatOrNil),
    field<&cc::Rect::origin, &cc::Vec2::y>("y", K::FloatOrNil),
    field<&cc::Rect::size, &cc::Size::width>("width", K::FloatOrNil),
    field<&cc::Rect::size, &cc::Size::height>("height", K::FloatOrNil),
};

// The colour bytes keep the low 8 bits of the integer part.
constexpr RecordField<cc::Color3B> kColor3BFields[] = {
    field<&cc::Color3B::r>("r", K::UintOrNil),
    field<&cc::Color3B::g>("g", K::UintOrNil),
    field<&cc::Color3B::b>("b", K::UintOrNil),
};

// Alpha is read like the colour bytes, so a missing alpha gives 0, not full opacity.
constexpr RecordField<cc::Color4B> kColor4BFields[] = {
    field<&cc::Color4B::r>("r", K::UintOrNil),
    field<&cc::Color4B::g>("g", K::UintOrNil),
    field<&cc::Color4B::b>("b", K::UintOrNil),
    field<&cc::Color4B::a>("a", K::UintOrNil),
};

// Each missing channel, alpha included, reads 0.
constexpr RecordField<cc::Color4F> kColor4FFields[] = {
    field<&cc::Color4F::r>("r", K::FloatOrNil),
    field<&cc::Color4F::g>("g", K::FloatOrNil),
    field<&cc::Color4F::b>("b", K::FloatOrNil),
    field<&cc::Color4F::a>("a", K::FloatOrNil),
};

// src and dst are read as unsigned numbers; nil gives 0.
constexpr RecordField<cc::BlendFunc> kBlendFuncFields[] = {
    field<&cc::BlendFunc::src>("src", K::UintOrNil),
    field<&cc::BlendFunc::dst>("dst", K::UintOrNil),
};

}  // namespace

// ---------------------------------------------------------------------------
// Numbers, booleans, texts
// ---------------------------------------------------------------------------

bool luaconv_read_number(lua_State* L, int lo, double* outValue, const char*) {
    double d;
    // outValue is written only after the argument converts, so a failed read leaves it as it was.
    if (!outValue || !readNumberArg(L, lo, &d)) return false;
    *outValue = d;
    return true;
}

// Signed ints refuse NaN, which names no integer, as they refuse a value that
// is no number; see luaconv_saturated_int32 for the rest.
bool luaconv_read_int32(lua_State* L, int lo, int* outValue, const char*) {
    double d;
    if (!outValue || !readNumberArg(L, lo, &d) || std::isnan(d)) return false;
    *outValue = luaconv_saturated_int32(d);
    return true;
}

bool luaconv_read_long(lua_State* L, int lo, long* outValue, const char*) {
    double d;
    // Read as luaconv_read_int32 reads: NaN is refused and the value goes through the same int32
    // conversion.
    if (!outValue || !readNumberArg(L, lo, &d) || std::isnan(d)) return false;
    *outValue = luaconv_saturated_int32(d);
    return true;
}

bool luaconv_read_ssize(lua_State* L, int lo, long* outValue, const char* funcName) {
    // The ssize reader shares the long reader, conversion included.
    return luaconv_read_long(L, lo, outValue, funcName);
}

bool luaconv_read_long_long(lua_State* L, int lo, long long* outValue, const char*) {
    double d;
    // There is no NaN test here, unlike the int and long readers; the double goes to
    // luaconv_checked_int64 as it is.
    if (!outValue || !readNumberArg(L, lo, &d)) return false;
    *outValue = luaconv_checked_int64(d);
    return true;
}

bool luaconv_read_uint32(lua_State* L, int lo, unsigned int* outValue, const char*) {
    double d;
    // The unsigned readers pass any number, negative or NaN, to their checked converter.
    if (!outValue || !readNumberArg(L, lo, &d)) return false;
    *outValue = luaconv_checked_uint32(d);
    return true;
}

bool luaconv_read_ulong(lua_State* L, int lo, unsigned long* outValue, const char*) {
    double d;
    if (!outValue || !readNumberArg(L, lo, &d)) return false;
    *outValue = luaconv_checked_uint32(d);
    return true;
}

bool luaconv_read_ushort(lua_State* L, int lo, unsigned short* outValue, const char*) {
    double d;
    if (!outValue || !readNumberArg(L, lo, &d)) return false;
    *outValue = luaconv_checked_uint16(d);
    return true;
}

bool luaconv_read_uint16(lua_State* L, int lo, unsigned short* outValue, const char*) {
    double d;
    if (!outValue || !readNumberArg(L, lo, &d)) return false;
    *outValue = luaconv_checked_uint8(d);
    return true;
}

bool luaconv_read_bool(lua_State* L, int lo, bool* outValue, const char*) {
    if (!L || !outValue) return false;
    bridge_Error err;
    // The bridge fills the error record, and it is not used here; a value the bridge does not take
    // as a boolean fails with the output untouched.
    if (!bridge_isboolean(L, lo, 0, &err)) return false;
    *outValue = bridge_toboolean(L, lo, 0) != 0;
    return true;
}

bool luaconv_read_string(lua_State* L, int lo, std::string* outValue, const char*) {
    if (!L || !outValue) return false;
    bridge_Error err;
    if (!bridge_isstring(L, lo, 0, &err)) return false;
    // bridge_tostring turns a number into its text in its stack slot.
    if (!bridge_tostring(L, lo, nullptr)) {
        // A conversion that yields no text still succeeds, with an empty result.
        outValue->clear();
        return true;
    }
    // lua_tolstring also gives the length, so a text with embedded zero bytes is copied whole.
    size_t len = 0;
    const char* s = lua_tolstring(L, lo, &len);
    outValue->assign(s, len);
    return true;
}

const char* luaconv_to_cstring(lua_State* L, int lo, const char* def) {
    // Never returns null: a null state or a failed conversion gives the empty literal, and def is
    // handed to bridge_tostring.
    if (!L) return "";
    const char* s = bridge_tostring(L, lo, def);
    return s ? s : "";
}

// ---------------------------------------------------------------------------
// Geometry and colours
// ---------------------------------------------------------------------------

bool luaconv_read_vec2(lua_State* L, int lo, cc::Vec2* outValue, const char*) {
    // This is the template form of readRecord: the field table is a template argument, so each of
    // the two reads is a direct call.
    return readRecord<kVec2Fields>(L, lo, outValue);
}

bool luaconv_read_point(lua_State* L, int lo, cc::Vec2* outValue, const char* funcName) {
    // Points are Vec2 values and are read with the same keys.
    return luaconv_read_vec2(L, lo, outValue, funcName);
}

bool luaconv_read_vec3(lua_State* L, int lo, cc::Vec3* outValue, const char*) {
    return readRecord<kVec3Fields>(L, lo, outValue);
}

bool luaconv_read_vec4(lua_State* L, int lo, cc::Vec4* outValue, const char*) {
    return readRecord<kVec4Fields>(L, lo, outValue);
}

bool luaconv_read_quaternion(lua_State* L, int lo, cc::Quaternion* outValue, const char*) {
    return readRecord<kQuaternionFields>(L, lo, outValue);
}

bool luaconv_read_size(lua_State* L, int lo, cc::Size* outValue, const char*) {
    return readRecord<kSizeFields>(L, lo, outValue);
}

bool luaconv_read_rect(lua_State* L, int lo, cc::Rect* outValue, const char*) {
    return readRecord<kRectFields>(L, lo, outValue);
}

bool luaconv_read_color3b(lua_State* L, int lo, cc::Color3B* outValue, const char*) {
    return readRecord<kColor3BFields>(L, lo, outValue);
}

bool luaconv_read_color4b(lua_State* L, int lo, cc::Color4B* outValue, const char*) {
    return readRecord<kColor4BFields>(L, lo, outValue);
}

bool luaconv_read_color4f(lua_State* L, int lo, cc::Color4F* outValue, const char*) {
    return readRecord<kColor4FFields>(L, lo, outValue);
}

bool luaconv_read_blend_func(lua_State* L, int lo, cc::BlendFunc* outValue, const char*) {
    return readRecord<kBlendFuncFields>(L, lo, outValue);
}

bool luaconv_read_affine_transform(lua_State* L, int lo, cc::AffineTransform* outValue, const char*) {
    if (!L || !outValue || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    // Unlike the field-table readers, a nil key fails the read, and the members before it keep the
    // values already stored: {a = 1} sets a to 1 and returns false at b.
    static const char* const keys[6] = {"a", "b", "c", "d", "tx", "ty"};
    float* fields[6] = {&outValue->a, &outValue->b, &outValue->c, &outValue->d, &outValue->tx, &outValue->ty};
    for (int i = 0; i < 6; ++i) {
        getField(L, lo, keys[i]);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
        *fields[i] = luaconv_to_float(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    return true;
}

bool luaconv_read_mat4(lua_State* L, int lo, cc::Mat4* outValue, const char*) {
    if (!L || !outValue || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    // Exactly 16 elements are required, so a 15- or 17-element list is refused before anything is
    // written.
    if (lua_objlen(L, lo) != 16) return false;
    for (int i = 1; i <= 16; ++i) {
        lua_pushinteger(L, i);
        lua_gettable(L, lo);
        bridge_Error err;
        // Elements are read with ordinary indexing, and one that is no number stores 0 in its
        // slot.
        outValue->m[i - 1] = bridge_isnumber(L, -1, 0, &err) ? luaconv_to_float(lua_tonumber(L, -1)) : 0.f;
        lua_pop(L, 1);
    }
    return true;
}

// Uses the template pushRecord, so the table gets x and then y and is presized for two keys.
void luaconv_push_vec2(lua_State* L, const cc::Vec2& v) { pushRecord<kVec2Fields>(L, v); }

void luaconv_push_point(lua_State* L, const cc::Vec2& v) { luaconv_push_vec2(L, v); }

void luaconv_push_vec3(lua_State* L, const cc::Vec3& v) { pushRecord<kVec3Fields>(L, v); }

void luaconv_push_vec4(lua_State* L, const cc::Vec4& v) { pushRecord<kVec4Fields>(L, v); }

void luaconv_push_quaternion(lua_State* L, const cc::Quaternion& q) { pushRecord<kQuaternionFields>(L, q); }

void luaconv_push_size(lua_State* L, const cc::Size& s) { pushRecord<kSizeFields>(L, s); }

void luaconv_push_rect(lua_State* L, const cc::Rect& r) { pushRecord<kRectFields>(L, r); }
// The colour pushers write the raw byte or float values under the same keys their readers take.
void luaconv_push_color3b(lua_State* L, const cc::Color3B& c) { pushRecord<kColor3BFields>(L, c); }
void luaconv_push_color4b(lua_State* L, const cc::Color4B& c) { pushRecord<kColor4BFields>(L, c); }
void luaconv_push_color4f(lua_State* L, const cc::Color4F& c) { pushRecord<kColor4FFields>(L, c); }
void luaconv_push_blend_func(lua_State* L, const cc::BlendFunc& f) { pushRecord<kBlendFuncFields>(L, f); }

void luaconv_push_affine_transform(lua_State* L, const cc::AffineTransform& t) {
    if (!L) return;
    lua_createtable(L, 0, 6);
    setNumber(L, "a", t.a);
    setNumber(L, "b", t.b);
    setNumber(L, "c", t.c);
    setNumber(L, "d", t.d);
    setNumber(L, "tx", t.tx);
    setNumber(L, "ty", t.ty);
}

void luaconv_push_mat4(lua_State* L, const cc::Mat4& m) {
    if (!L) return;
    // Sixteen array slots are filled at keys 1 to 16 by rawset on the new table, so the result has
    // the length that luaconv_read_mat4 requires.
    lua_createtable(L, 16, 0);
    for (int i = 0; i < 16; ++i) {
        lua_pushinteger(L, i + 1);
        lua_pushnumber(L, m.m[i]);
        lua_rawset(L, -3);
    }
}

// ---------------------------------------------------------------------------
// Standard vectors
// ---------------------------------------------------------------------------

namespace {

template <typename T, typename Convert>
bool readNumberList(lua_State* L, int lo, std::vector<T>* out, Convert convert) {
    // The list readers append to *out without clearing it, so a caller that reuses a vector gets
    // its old elements first.
    if (!L || !out || !listArg(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    // lua_objlen gives the border of the array part, and each index from 1 up to it is read with
    // ordinary indexing.
    size_t n = lua_objlen(L, lo);
    for (size_t i = 1; i <= n; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, lo);
        // An element that lua_isnumber refuses is skipped rather than failing the read, so {1,
        // "x", 3} appends the conversions of 1 and 3.
        if (lua_isnumber(L, -1)) out->push_back(convert(bridge_tonumber(L, -1, 0)));
        lua_pop(L, 1);
    }
    return true;
}

template <typename T>
void pushNumberList(lua_State* L, const std::vector<T>& v) {
    if (!L) return;
    // The preallocation is capped at INT_MAX because lua_createtable takes an int; the loop still
    // writes every element.
    lua_createtable(L, static_cast<int>(v.size() > INT_MAX ? INT_MAX : v.size()), 0);
    lua_Integer i = 1;
    for (const T& x : v) {
        lua_pushinteger(L, i++);
        lua_pushnumber(L, static_cast<lua_Number>(x));
        lua_rawset(L, -3);
    }
}

}  // namespace

bool luaconv_read_std_vector_float(lua_State* L, int lo, std::vector<float>* out, const char*) {
    // The number list readers differ only in the converter applied to each double.
    return readNumberList(L, lo, out, [](double d) { return luaconv_to_float(d); });
}

bool luaconv_read_std_vector_int(lua_State* L, int lo, std::vector<int>* out, const char*) {
    return readNumberList(L, lo, out, [](double d) { return static_cast<int>(luaconv_checked_int32(d)); });
}

bool luaconv_read_std_vector_ushort(lua_State* L, int lo, std::vector<unsigned short>* out, const char*) {
    return readNumberList(L, lo, out, [](double d) { return static_cast<unsigned short>(luaconv_checked_uint16(d)); });
}

bool luaconv_read_std_vector_string(lua_State* L, int lo, std::vector<std::string>* out, const char*) {
    if (!L || !out || !listArg(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    size_t n = lua_objlen(L, lo);
    for (size_t i = 1; i <= n; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, lo);
        std::string s;
        // lua_isstring accepts strings and numbers; an element it refuses, or one that
        // luaconv_read_string fails on, is skipped.
        if (lua_isstring(L, -1) && luaconv_read_string(L, -1, &s)) out->push_back(std::move(s));
        lua_pop(L, 1);
    }
    return true;
}

void luaconv_push_std_vector_float(lua_State* L, const std::vector<float>& v) { pushNumberList(L, v); }
void luaconv_push_std_vector_int(lua_State* L, const std::vector<int>& v) { pushNumberList(L, v); }
void luaconv_push_std_vector_ushort(lua_State* L, const std::vector<unsigned short>& v) { pushNumberList(L, v); }

void luaconv_push_std_vector_string(lua_State* L, const std::vector<std::string>& v) {
    if (!L) return;
    lua_createtable(L, static_cast<int>(v.size() > INT_MAX ? INT_MAX : v.size()), 0);
    lua_Integer i = 1;
    for (const std::string& s : v) {
        lua_pushinteger(L, i++);
        lua_pushlstring(L, s.data(), s.size());
        lua_rawset(L, -3);
    }
}

// ---------------------------------------------------------------------------
// Point arrays
// ---------------------------------------------------------------------------

bool luaconv_read_vec2_array(lua_State* L, int lo, cc::Vec2** points, int* numPoints, const char*) {
    if (!L || !points || !numPoints || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    size_t n = lua_objlen(L, lo);
    // An empty table succeeds without writing *points or *numPoints, so both keep whatever the
    // caller set.
    if (n == 0) return true;
    // The count is handed back as an int, so a longer length is refused.
    if (n > static_cast<size_t>(INT_MAX)) return false;
    // Check every element before allocating: the length of a sparse table
    // can be far larger than what it holds, and the allocation is sized by it.
    for (size_t i = 1; i <= n; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, lo);
        bool ok = lua_istable(L, -1);
        lua_pop(L, 1);
        if (!ok) return false;
    }
    // Owned here until the end, so a Lua error raised by an __index on the way
    // frees it as the error unwinds.
    std::unique_ptr<cc::Vec2[]> array(new (std::nothrow) cc::Vec2[n]);
    if (!array) return false;
    for (size_t i = 1; i <= n; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, lo);
        if (!lua_istable(L, -1)) {  // an __index that changed its mind
            lua_pop(L, 1);
            return false;
        }
        luaconv_read_vec2(L, lua_gettop(L), &array[i - 1]);
        lua_pop(L, 1);
    }
    *points = array.release();
    *numPoints = static_cast<int>(n);
    return true;
}

void luaconv_push_vec2_array(lua_State* L, const cc::Vec2* points, int count) {
    if (!L) return;
    // A negative count gives an empty table, and a null points pointer still leaves that empty
    // table on the stack.
    lua_createtable(L, count > 0 ? count : 0, 0);
    if (!points) return;
    for (int i = 0; i < count; ++i) {
        lua_pushinteger(L, i + 1);
        luaconv_push_vec2(L, points[i]);
        lua_rawset(L, -3);
    }
}
