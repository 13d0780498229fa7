// Table "cc.DrawPrimitives": the engine's immediate-mode drawing for scripts.
// Each function tests its arguments, converts them and makes one engine call.
#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <new>

#include "actions/ActionIntervals.h"
#include "renderer/DrawPrimitives.h"

#include "bridge/bridge.h"

#include "script_runtime/NumberConv.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Messages.h"

#include "bindings/gl/lua_cc_gl.h"
#include "bindings/gl/lua_cc_gl_support.h"

using binding::messages::kManualConversion;

namespace dp = cc::DrawPrimitives;

namespace {

[[noreturn]] void argumentError(lua_State* L, const char* name, bridge_Error* err) {
    char message[96];
    std::snprintf(message, sizeof message, kManualConversion, name);
    bridge_error(L, message, err);
    __builtin_unreachable();
}

// Tests the arguments against kinds, one letter each: 't' a table (point,
// colour, point list), 'n' a number, 'b' a boolean (nil counts as false but
// must be given), 'o' a number that may be left out; nothing may follow.
void check(lua_State* L, const char* name, const char* kinds) {
    bridge_Error err{};
    int index = 1;
    for (const char* k = kinds; *k; ++k, ++index) {
        bool ok = false;
        switch (*k) {
            case 't': ok = bridge_istable(L, index, 0, &err); break;
            case 'n': ok = bridge_isnumber(L, index, 0, &err); break;
            case 'b': ok = bridge_isboolean(L, index, 0, &err); break;
            case 'o': ok = bridge_isnumber(L, index, 1, &err); break;
            default: break;
        }
        if (!ok) argumentError(L, name, &err);
    }
    if (!bridge_isnoobj(L, index, &err)) argumentError(L, name, &err);
}

cc::Vec2 point(lua_State* L, int index) {
    cc::Vec2 v;
    luaconv_read_vec2(L, index, &v);
    return v;
}

cc::Color4F color(lua_State* L, int index) {
    cc::Color4F c;
    luaconv_read_color4f(L, index, &c);
    return c;
}

float number(lua_State* L, int index) { return glbind::toFloat(lua_tonumber(L, index)); }
unsigned int count(lua_State* L, int index) { return luaconv_checked_uint32(lua_tonumber(L, index)); }
// A segment count: below 1 (or NaN) gives 0 and beyond 32 bits the largest
// count, both of which the engine refuses, rather than wrapping into range.
unsigned int segments(lua_State* L, int index) {
    const double d = lua_tonumber(L, index);
    if (!(d >= 1.0)) return 0;
    if (d >= 4294967295.0) return 4294967295u;
    return static_cast<unsigned int>(d);
}
float optional(lua_State* L, int index) { return lua_gettop(L) >= index ? number(L, index) : 1.f; }

// Entries 1 to n of the point list at index 1. The array grows as entries are
// read, so a huge n with a short list costs nothing; the first entry that is
// not a table raises the function's argument error.
struct Points {
    std::unique_ptr<cc::Vec2[]> data;
    unsigned int size = 0;
};

bool readPoints(lua_State* L, const char* name, unsigned int n, Points* out) {
    unsigned int capacity = 0;
    for (unsigned int i = 1; i <= n; ++i) {
        lua_pushnumber(L, i);
        lua_gettable(L, 1);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            bridge_Error err{1, 1, "table"};
            argumentError(L, name, &err);
        }
        if (out->size == capacity) {
            unsigned int grown = capacity ? (capacity > n / 2 ? n : capacity * 2) : (n < 16 ? n : 16);
            std::unique_ptr<cc::Vec2[]> bigger(new (std::nothrow) cc::Vec2[grown]);
            if (!bigger) {
                lua_pop(L, 1);
                return false;
            }
            for (unsigned int k = 0; k < out->size; ++k) bigger[k] = out->data[k];
            out->data = std::move(bigger);
            capacity = grown;
        }
        luaconv_read_vec2(L, lua_gettop(L), &out->data[out->size++]);
        lua_pop(L, 1);
    }
    return true;
}

// The list at index 1 as a point array; null (nothing drawn) for a list with
// an entry that is not a table.
cc::PointArray* splinePoints(lua_State* L) {
    cc::Vec2* read = nullptr;
    int n = 0;
    if (!luaconv_read_vec2_array(L, 1, &read, &n)) return nullptr;
    std::unique_ptr<cc::Vec2[]> points(read);
    cc::PointArray* array = cc::PointArray::create(n);
    if (!array) return nullptr;
    for (int i = 0; i < n; ++i) array->addControlPoint(points[i]);
    return array;
}

}  // namespace

#define DP_FN(name) int lua_cc_gl_DrawPrimitives_##name(lua_State* L)

DP_FN(drawPoint) {
    check(L, "drawPoint", "t");
    dp::drawPoint(point(L, 1));
    return 0;
}

DP_FN(drawPoints) {
    check(L, "drawPoints", "tn");
    const unsigned int n = count(L, 2);
    if (n == 0) return 0;
    Points points;
    if (!readPoints(L, "drawPoints", n, &points)) return 0;
    dp::drawPoints(points.data.get(), points.size);
    return 0;
}

DP_FN(drawLine) {
    check(L, "drawLine", "tt");
    dp::drawLine(point(L, 1), point(L, 2));
    return 0;
}

DP_FN(drawRect) {
    check(L, "drawRect", "tt");
    dp::drawRect(point(L, 1), point(L, 2));
    return 0;
}

DP_FN(drawSolidRect) {
    check(L, "drawSolidRect", "ttt");
    dp::drawSolidRect(point(L, 1), point(L, 2), color(L, 3));
    return 0;
}

DP_FN(drawPoly) {
    check(L, "ccDrawPoly", "tnb");
    const unsigned int n = count(L, 2);
    if (n == 0) return 0;
    Points points;
    if (!readPoints(L, "ccDrawPoly", n, &points)) return 0;
    dp::drawPoly(points.data.get(), points.size, lua_toboolean(L, 3) != 0);
    return 0;
}

DP_FN(drawSolidPoly) {
    check(L, "drawSolidPoly", "tnt");
    const unsigned int n = count(L, 2);
    if (n == 0) return 0;
    Points points;
    if (!readPoints(L, "drawSolidPoly", n, &points)) return 0;
    dp::drawSolidPoly(points.data.get(), points.size, color(L, 3));
    return 0;
}

DP_FN(drawCircle) {
    check(L, "drawCircle", "tnnnboo");
    dp::drawCircle(point(L, 1), number(L, 2), number(L, 3), segments(L, 4), lua_toboolean(L, 5) != 0, optional(L, 6),
                   optional(L, 7));
    return 0;
}

DP_FN(drawSolidCircle) {
    check(L, "drawSolidCircle", "tnnnoo");
    dp::drawSolidCircle(point(L, 1), number(L, 2), number(L, 3), segments(L, 4), optional(L, 5), optional(L, 6));
    return 0;
}

DP_FN(drawQuadBezier) {
    check(L, "drawQuadBezier", "tttn");
    dp::drawQuadBezier(point(L, 1), point(L, 2), point(L, 3), segments(L, 4));
    return 0;
}

DP_FN(drawCubicBezier) {
    check(L, "drawCubicBezier", "ttttn");
    dp::drawCubicBezier(point(L, 1), point(L, 2), point(L, 3), point(L, 4), segments(L, 5));
    return 0;
}

DP_FN(drawCatmullRom) {
    check(L, "drawCatmullRom", "tn");
    cc::PointArray* points = splinePoints(L);
    if (points) dp::drawCatmullRom(points, segments(L, 2));
    return 0;
}

DP_FN(drawCardinalSpline) {
    check(L, "drawCardinalSpline", "tnn");
    cc::PointArray* points = splinePoints(L);
    if (points) dp::drawCardinalSpline(points, number(L, 2), segments(L, 3));
    return 0;
}

DP_FN(drawColor4B) {
    check(L, "drawColor4B", "nnnn");
    auto byte = [&](int i) { return luaconv_checked_uint8(lua_tonumber(L, i)); };
    dp::setDrawColor4B(byte(1), byte(2), byte(3), byte(4));
    return 0;
}

DP_FN(drawColor4F) {
    check(L, "drawColor4F", "nnnn");
    dp::setDrawColor4F(number(L, 1), number(L, 2), number(L, 3), number(L, 4));
    return 0;
}

DP_FN(setPointSize) {
    check(L, "setPointSize", "n");
    dp::setPointSize(number(L, 1));
    return 0;
}
