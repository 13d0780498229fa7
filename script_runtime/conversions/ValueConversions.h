// Conversions between Lua values and the engine's numbers, texts, geometry and
// colour values.
//
// Readers take (state, stack index, output, Lua name of the calling method)
// and return whether they could read; they never raise or report, and leave
// the message to the binding. Table readers read every key through ordinary
// indexing (a missing key reads as 0). Pushers push exactly one value: a new
// table for every record type, nothing for a null state.
//
// Every integer width is read through the checked helpers of NumberConv.h:
// truncation toward zero, the low bits of the target width, 0 for NaN and
// infinities. Signed ints (luaconv_read_int32, luaconv_read_long and
// luaconv_read_ssize) keep the low bits from -2^31 up to below 2^32, take the
// nearest end of the int range beyond it (infinities too) and refuse NaN.
#pragma once
#include <lua.hpp>

#include <string>
#include <vector>

namespace cc {
class Vec2;
class Vec3;
class Vec4;
class Quaternion;
class Size;
class Rect;
class Mat4;
struct Color3B;
struct Color4B;
struct Color4F;
struct BlendFunc;
struct AffineTransform;
}  // namespace cc

// Numbers (numeric strings accepted, nil refused), booleans and texts.
bool luaconv_read_number(lua_State* L, int lo, double* outValue, const char* funcName = "");
bool luaconv_read_int32(lua_State* L, int lo, int* outValue, const char* funcName = "");
bool luaconv_read_long(lua_State* L, int lo, long* outValue, const char* funcName = "");
bool luaconv_read_ssize(lua_State* L, int lo, long* outValue, const char* funcName = "");
bool luaconv_read_long_long(lua_State* L, int lo, long long* outValue, const char* funcName = "");
bool luaconv_read_uint32(lua_State* L, int lo, unsigned int* outValue, const char* funcName = "");
bool luaconv_read_ulong(lua_State* L, int lo, unsigned long* outValue, const char* funcName = "");
bool luaconv_read_ushort(lua_State* L, int lo, unsigned short* outValue, const char* funcName = "");
// The reader of byte parameters (opacity, alpha, colour components): keeps the
// low 8 bits, so 300 reads as 44.
bool luaconv_read_uint16(lua_State* L, int lo, unsigned short* outValue, const char* funcName = "");
// nil reads as false; any value but nil and booleans fails.
bool luaconv_read_bool(lua_State* L, int lo, bool* outValue, const char* funcName = "");
// nil reads as the empty text; a number as its text (also in its stack slot).
bool luaconv_read_string(lua_State* L, int lo, std::string* outValue, const char* funcName = "");
// The text at lo, def when absent, and the empty text where there is none.
const char* luaconv_to_cstring(lua_State* L, int lo, const char* def);

// Geometry and colours.
bool luaconv_read_vec2(lua_State* L, int lo, cc::Vec2* outValue, const char* funcName = "");
bool luaconv_read_point(lua_State* L, int lo, cc::Vec2* outValue, const char* funcName = "");
bool luaconv_read_vec3(lua_State* L, int lo, cc::Vec3* outValue, const char* funcName = "");
bool luaconv_read_vec4(lua_State* L, int lo, cc::Vec4* outValue, const char* funcName = "");
bool luaconv_read_quaternion(lua_State* L, int lo, cc::Quaternion* outValue, const char* funcName = "");
bool luaconv_read_size(lua_State* L, int lo, cc::Size* outValue, const char* funcName = "");
bool luaconv_read_rect(lua_State* L, int lo, cc::Rect* outValue, const char* funcName = "");
bool luaconv_read_color3b(lua_State* L, int lo, cc::Color3B* outValue, const char* funcName = "");
bool luaconv_read_color4b(lua_State* L, int lo, cc::Color4B* outValue, const char* funcName = "");
bool luaconv_read_color4f(lua_State* L, int lo, cc::Color4F* outValue, const char* funcName = "");
bool luaconv_read_blend_func(lua_State* L, int lo, cc::BlendFunc* outValue, const char* funcName = "");
// Every key is required; fails at the first missing one (the earlier fields
// are then written already).
bool luaconv_read_affine_transform(lua_State* L, int lo, cc::AffineTransform* outValue, const char* funcName = "");
// A list of exactly sixteen numbers, in the matrix's memory order.
bool luaconv_read_mat4(lua_State* L, int lo, cc::Mat4* outValue, const char* funcName = "");

void luaconv_push_vec2(lua_State* L, const cc::Vec2& v);
void luaconv_push_point(lua_State* L, const cc::Vec2& v);
void luaconv_push_vec3(lua_State* L, const cc::Vec3& v);
void luaconv_push_vec4(lua_State* L, const cc::Vec4& v);
void luaconv_push_quaternion(lua_State* L, const cc::Quaternion& q);
void luaconv_push_size(lua_State* L, const cc::Size& s);
void luaconv_push_rect(lua_State* L, const cc::Rect& r);
void luaconv_push_color3b(lua_State* L, const cc::Color3B& c);
void luaconv_push_color4b(lua_State* L, const cc::Color4B& c);
void luaconv_push_color4f(lua_State* L, const cc::Color4F& c);
void luaconv_push_blend_func(lua_State* L, const cc::BlendFunc& f);
void luaconv_push_affine_transform(lua_State* L, const cc::AffineTransform& t);
void luaconv_push_mat4(lua_State* L, const cc::Mat4& m);

// Lists of numbers and texts: elements 1 to the table's length that have the
// right kind are appended (the vector is not cleared); others are skipped.
bool luaconv_read_std_vector_float(lua_State* L, int lo, std::vector<float>* out, const char* funcName = "");
bool luaconv_read_std_vector_int(lua_State* L, int lo, std::vector<int>* out, const char* funcName = "");
bool luaconv_read_std_vector_ushort(lua_State* L, int lo, std::vector<unsigned short>* out, const char* funcName = "");
bool luaconv_read_std_vector_string(lua_State* L, int lo, std::vector<std::string>* out, const char* funcName = "");
void luaconv_push_std_vector_float(lua_State* L, const std::vector<float>& v);
void luaconv_push_std_vector_int(lua_State* L, const std::vector<int>& v);
void luaconv_push_std_vector_ushort(lua_State* L, const std::vector<unsigned short>& v);
void luaconv_push_std_vector_string(lua_State* L, const std::vector<std::string>& v);

// A list of {x, y} tables. On success with points the caller owns *points and
// frees it with delete[]; an empty list leaves both outputs untouched. Fails,
// with nothing allocated, when an element is not a table.
bool luaconv_read_vec2_array(lua_State* L, int lo, cc::Vec2** points, int* numPoints, const char* funcName = "");
void luaconv_push_vec2_array(lua_State* L, const cc::Vec2* points, int count);
