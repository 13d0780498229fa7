// Readers and pushers of the engine value types, picked by parameter and
// result type in the binding templates.
#pragma once
#include "base/Types.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
#include "text/FontTypes.h"

#include "script_runtime/conversions/ContainerConversions.h"
#include "script_runtime/conversions/RecordConversions.h"

namespace binding {

// Specializes both ValueReader and ValuePusher for T and sets exists to true in each, so the
// binding templates can tell a supported value type apart from one with no specialization. read
// returns the reader's bool unchanged. The macro is undefined right after its list so that it
// stays out of the files that include this header.
#define BINDING_VALUE_TYPE(T, reader, pusher)                                       \
    template <>                                                                     \
    struct ValueReader<T> {                                                         \
        static constexpr bool exists = true;                                        \
        static bool read(lua_State* L, int i, T* out) { return reader(L, i, out); } \
    };                                                                              \
    template <>                                                                     \
    struct ValuePusher<T> {                                                         \
        static constexpr bool exists = true;                                        \
        static void push(lua_State* L, const T& v) { pusher(L, v); }                \
    };

// Each row gives the type both a reader and a pusher, so it can be a parameter as well as a
// result. For example, a cc::Vec2 parameter is read through luaconv_read_vec2, and a cc::Vec2
// result is pushed through luaconv_push_vec2.
BINDING_VALUE_TYPE(cc::Vec2, luaconv_read_vec2, luaconv_push_vec2)
BINDING_VALUE_TYPE(cc::Vec3, luaconv_read_vec3, luaconv_push_vec3)
BINDING_VALUE_TYPE(cc::Vec4, luaconv_read_vec4, luaconv_push_vec4)
BINDING_VALUE_TYPE(cc::Size, luaconv_read_size, luaconv_push_size)
BINDING_VALUE_TYPE(cc::Rect, luaconv_read_rect, luaconv_push_rect)
BINDING_VALUE_TYPE(cc::Color3B, luaconv_read_color3b, luaconv_push_color3b)
BINDING_VALUE_TYPE(cc::Color4B, luaconv_read_color4b, luaconv_push_color4b)
BINDING_VALUE_TYPE(cc::Color4F, luaconv_read_color4f, luaconv_push_color4f)
BINDING_VALUE_TYPE(cc::Mat4, luaconv_read_mat4, luaconv_push_mat4)
BINDING_VALUE_TYPE(cc::ValueMap, luaconv_read_value_map, luaconv_push_value_map)
BINDING_VALUE_TYPE(cc::ValueMapIntKey, luaconv_read_value_map_int_key, luaconv_push_value_map_int_key)
BINDING_VALUE_TYPE(cc::ValueVector, luaconv_read_value_vector, luaconv_push_value_vector)
BINDING_VALUE_TYPE(cc::FontDefinition, luaconv_read_font_definition, luaconv_push_font_definition)
BINDING_VALUE_TYPE(cc::_ttfConfig, luaconv_read_ttf_config, luaconv_push_ttf_config)

#undef BINDING_VALUE_TYPE

// Push-only values.
template <>
struct ValuePusher<cc::AffineTransform> {
    // Only a ValuePusher is specialized here, with no ValueReader, so the templates find
    // AffineTransform usable as a result only.
    static constexpr bool exists = true;
    static void push(lua_State* L, const cc::AffineTransform& v) { luaconv_push_affine_transform(L, v); }
};
template <>
struct ValuePusher<cc::Value> {
    // Like AffineTransform, cc::Value has a pusher but no reader in this header.
    static constexpr bool exists = true;
    static void push(lua_State* L, const cc::Value& v) { luaconv_push_value(L, v); }
};

// Vectors of bound objects.
template <class T>
struct ValueReader<cc::Vector<T*>> {
    // A partial specialization that matches a cc::Vector of any pointer type. It passes the
    // pointee type T, not T*, to the conversion template.
    static constexpr bool exists = true;
    static bool read(lua_State* L, int i, cc::Vector<T*>* out) { return luaconv_read_vector<T>(L, i, out); }
};
template <class T>
struct ValuePusher<cc::Vector<T*>> {
    // Takes the vector by const reference and hands the pointee type T on to luaconv_push_vector.
    static constexpr bool exists = true;
    static void push(lua_State* L, const cc::Vector<T*>& v) { luaconv_push_vector<T>(L, v); }
};

}  // namespace binding
