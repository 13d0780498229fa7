// Drawing with point arrays on cc.DrawNode, the one setBlendFunc of the eight
// renderable classes, the descendants of a sprite batch node and the texture
// parameters of cc.Texture2D.
#include <lua.hpp>

#include <memory>
#include <new>

#include "2d/AtlasNode.h"
#include "2d/DrawNode.h"
#include "2d/Layer.h"
#include "2d/MotionStreak.h"
#include "2d/Particle.h"
#include "2d/Sprite.h"
#include "actions/ActionIntervals.h"
#include "renderer/Texture2D.h"

#include "script_runtime/NumberConv.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/cc/lua_cc_module.h"

using binding::messages::kManualCount;
using binding::messages::kManualMemberCount;

namespace {

// The first `count` {x, y} elements of the table at index, read one by one
// and stored as they come (a count larger than the table never allocates
// more than the table holds). False at the first element that does not read,
// or when memory runs out.
class Vertices {
public:
    // Reads elements 1 to count in order. On success size() equals count, because any element that
    // does not read stops the loop with false.
    bool read(lua_State* L, int index, unsigned int count) {
        // lua_rawgeti pushes onto the stack below, so a negative index would point at the wrong
        // slot after the first push. Turning it into an absolute index keeps it steady.
        index = bridge_absindex(L, index);
        if (!lua_istable(L, index)) return false;
        for (unsigned int i = 1; i <= count; ++i) {
            lua_rawgeti(L, index, static_cast<int>(i));
            cc::Vec2 point;
            // Only a table counts as a point, so a number or string element fails here before the
            // vec2 reader sees it.
            bool ok = lua_istable(L, -1) && luaconv_read_vec2(L, -1, &point);
            // The element is popped before the result is checked, so the stack is balanced on both
            // the success path and the failure path.
            lua_pop(L, 1);
            // A failed element leaves the points read so far in the object, but every caller drops
            // the object on false.
            if (!ok || !push(point)) return false;
        }
        return true;
    }
    const cc::Vec2* data() const { return _data.get(); }
    unsigned int size() const { return _size; }

private:
    // Appends one point and grows the buffer first if it is full. It returns false only when the
    // new buffer cannot be allocated.
    bool push(const cc::Vec2& point) {
        if (_size == _capacity) {
            // The first growth makes 16 slots, and after that the size doubles: 16, 32, 64.
            // Reading 40 points therefore grows three times and ends with 64 slots.
            unsigned int capacity = _capacity ? _capacity * 2 : 16;
            // The nothrow new gives null when memory runs out, so the failure is reported as false
            // rather than thrown through the Lua call.
            std::unique_ptr<cc::Vec2[]> grown(new (std::nothrow) cc::Vec2[capacity]);
            if (!grown) return false;
            // The points are copied before the move, because assigning to _data frees the old
            // buffer.
            for (unsigned int i = 0; i < _size; ++i) grown[i] = _data[i];
            _data = std::move(grown);
            _capacity = capacity;
        }
        _data[_size++] = point;
        return true;
    }

    // Holds _capacity slots, of which the first _size are filled. It is null until the first push.
    std::unique_ptr<cc::Vec2[]> _data;
    unsigned int _size = 0;
    unsigned int _capacity = 0;
};

// The control points of a curve from the table at index; null when they do not read.
cc::PointArray* curve_points(lua_State* L, int index, const char* name) {
    cc::Vec2* points = nullptr;
    int count = 0;
    if (!luaconv_read_vec2_array(L, index, &points, &count, name)) return nullptr;
    // Frees the point buffer with delete[] on every return path, including when the PointArray
    // cannot be created.
    std::unique_ptr<cc::Vec2[]> owned(points);
    // The array is sized for count points up front, and the loop then adds them in table order.
    cc::PointArray* array = cc::PointArray::create(count);
    if (!array) return nullptr;
    for (int i = 0; i < count; ++i) array->addControlPoint(points[i]);
    return array;
}

// A count that does not read comes back as 0. Callers treat 0 as a bad call and raise the count
// message.
unsigned int read_count(lua_State* L, int index, const char* name) {
    unsigned int count = 0;
    if (!luaconv_read_uint32(L, index, &count, name)) count = 0;
    return count;
}

// ------------------------------------------------------------------ cc.DrawNode

BIND_EXTEND(DrawNode, drawPolygon) {
    const char* name = "cc.DrawNode:drawPolygon";
    auto* node = binding::self_as<cc::DrawNode>(L, "cc.DrawNode", name);
    // The count leaves out self, so the five arguments are points, count, fill colour, border
    // width and border colour at indexes 2 to 6.
    int argc = binding::arg_count(L);
    if (argc != 5) binding::raise_manual_count(L, name, argc, 5);
    // lua_tonumber gives 0 for a value that is not a number, so a missing or non-numeric count
    // ends in the same count error as a wrong number of arguments.
    unsigned int count = luaconv_checked_uint32(lua_tonumber(L, 3));
    if (count == 0) binding::raise_manual_count(L, name, argc, 5);
    Vertices vertices;
    // Points that do not read end the call with nothing drawn and no Lua error.
    if (!vertices.read(L, 2, count)) return 0;
    cc::Color4F fill, border;
    double width = 0;
    if (!luaconv_read_color4f(L, 4, &fill, name) || !luaconv_read_number(L, 5, &width, name) ||
        !luaconv_read_color4f(L, 6, &border, name))
        return 0;
    // vertices.size() equals the count here, because read succeeds only when every requested point
    // read.
    node->drawPolygon(vertices.data(), static_cast<int>(vertices.size()), fill, static_cast<float>(width), border);
    return 0;
}

// node:<method>(points, count, color): the count's points drawn in one colour.
template <void (cc::DrawNode::*Draw)(const cc::Vec2*, unsigned int, const cc::Color4F&)>
int drawPointsInColor(lua_State* L, const char* name) {
    auto* node = binding::self_as<cc::DrawNode>(L, "cc.DrawNode", name);
    // The three arguments are the points at index 2, the count at 3 and the colour at 4.
    int argc = binding::check_count(L, {kManualMemberCount, name}, 3);
    unsigned int count = read_count(L, 3, name);
    // A count of 0, whether given or from a failed read, raises the count message rather than
    // drawing an empty shape.
    if (count == 0) binding::raise_count(L, {kManualMemberCount, name}, argc, 3);
    Vertices vertices;
    if (!vertices.read(L, 2, count)) return 0;
    cc::Color4F color;
    if (!luaconv_read_color4f(L, 4, &color, name)) return 0;
    (node->*Draw)(vertices.data(), vertices.size(), color);
    return 0;
}

BIND_EXTEND(DrawNode, drawSolidPoly) {
    return drawPointsInColor<&cc::DrawNode::drawSolidPoly>(L, "cc.DrawNode:drawSolidPoly");
}

BIND_EXTEND(DrawNode, drawPoly) {
    const char* name = "cc.DrawNode:drawPoly";
    auto* node = binding::self_as<cc::DrawNode>(L, "cc.DrawNode", name);
    // The arguments are points, count, the closed flag and the colour, so the colour is read from
    // index 5.
    int argc = binding::check_count(L, {kManualMemberCount, name}, 4);
    unsigned int count = read_count(L, 3, name);
    if (count == 0) binding::raise_count(L, {kManualMemberCount, name}, argc, 4);
    Vertices vertices;
    if (!vertices.read(L, 2, count)) return 0;
    bool closed = false;
    cc::Color4F color;
    // The closed flag must read as a boolean. If it or the colour fails, nothing is drawn.
    if (!luaconv_read_bool(L, 4, &closed, name) || !luaconv_read_color4f(L, 5, &color, name)) return 0;
    node->drawPoly(vertices.data(), vertices.size(), closed, color);
    return 0;
}

BIND_EXTEND(DrawNode, drawCardinalSpline) {
    const char* name = "cc.DrawNode:drawCardinalSpline";
    auto* node = binding::self_as<cc::DrawNode>(L, "cc.DrawNode", name);
    binding::check_count(L, {kManualMemberCount, name}, 4);
    // Unlike the polygon methods, the curve methods take no count: every point in the table
    // becomes a control point.
    cc::PointArray* points = curve_points(L, 2, name);
    if (!points) return 0;
    double tension = 0;
    unsigned int segments = 0;
    cc::Color4F color;
    // The segment count is read as an unsigned 32-bit value and passed on as is, so 0 is not
    // rejected here.
    if (!luaconv_read_number(L, 3, &tension, name) || !luaconv_read_uint32(L, 4, &segments, name) ||
        !luaconv_read_color4f(L, 5, &color, name))
        return 0;
    node->drawCardinalSpline(points, static_cast<float>(tension), segments, color);
    return 0;
}

BIND_EXTEND(DrawNode, drawCatmullRom) {
    const char* name = "cc.DrawNode:drawCatmullRom";
    auto* node = binding::self_as<cc::DrawNode>(L, "cc.DrawNode", name);
    // The arguments are the points, the segment count and the colour. There is no tension, unlike
    // drawCardinalSpline.
    binding::check_count(L, {kManualMemberCount, name}, 3);
    cc::PointArray* points = curve_points(L, 2, name);
    if (!points) return 0;
    unsigned int segments = 0;
    cc::Color4F color;
    if (!luaconv_read_uint32(L, 3, &segments, name) || !luaconv_read_color4f(L, 4, &color, name)) return 0;
    node->drawCatmullRom(points, segments, color);
    return 0;
}

BIND_EXTEND(DrawNode, drawPoints) { return drawPointsInColor<&cc::DrawNode::drawPoints>(L, "cc.DrawNode:drawPoints"); }

// ------------------------------------------------------------------ setBlendFunc

// setBlendFunc(src, dst) of every class that blends: both factors must read
// as numbers, else nothing changes.
template <class T>
int setBlendFuncWrapper(lua_State* L, const char* luaName, const char* method) {
    auto* object = binding::self_as<T>(L, luaName, method);
    // The count message names only the method, so the same text serves every class below.
    binding::check_count(L, {kManualCount, "'setBlendFunc'"}, 2);
    int src = 0, dst = 0;
    // The factors are read as signed 32-bit numbers and then cast to GLenum. A factor that does
    // not read leaves the blend function unchanged.
    if (!luaconv_read_int32(L, 2, &src, method) || !luaconv_read_int32(L, 3, &dst, method)) return 0;
    object->setBlendFunc(cc::BlendFunc(static_cast<GLenum>(src), static_cast<GLenum>(dst)));
    return 0;
}

// Every class that blends goes through setBlendFuncWrapper. Only the Lua class name and the method
// name used in messages differ between them.
BIND_EXTEND(DrawNode, setBlendFunc) {
    return setBlendFuncWrapper<cc::DrawNode>(L, "cc.DrawNode", "cc.DrawNode:setBlendFunc");
}
BIND_EXTEND(Sprite, setBlendFunc) { return setBlendFuncWrapper<cc::Sprite>(L, "cc.Sprite", "cc.Sprite:setBlendFunc"); }
BIND_EXTEND(LayerColor, setBlendFunc) {
    return setBlendFuncWrapper<cc::LayerColor>(L, "cc.LayerColor", "cc.LayerColor:setBlendFunc");
}
BIND_EXTEND(ParticleSystem, setBlendFunc) {
    return setBlendFuncWrapper<cc::ParticleSystem>(L, "cc.ParticleSystem", "cc.ParticleSystem:setBlendFunc");
}
BIND_EXTEND(MotionStreak, setBlendFunc) {
    return setBlendFuncWrapper<cc::MotionStreak>(L, "cc.MotionStreak", "cc.MotionStreak:setBlendFunc");
}
BIND_EXTEND(AtlasNode, setBlendFunc) {
    return setBlendFuncWrapper<cc::AtlasNode>(L, "cc.AtlasNode", "cc.AtlasNode:setBlendFunc");
}
BIND_EXTEND(ParticleBatchNode, setBlendFunc) {
    return setBlendFuncWrapper<cc::ParticleBatchNode>(L, "cc.ParticleBatchNode", "cc.ParticleBatchNode:setBlendFunc");
}

// ------------------------------------------------------------------ cc.Texture2D

BIND_EXTEND(Texture2D, setTexParameters) {
    auto* texture = binding::self_as<cc::Texture2D>(L, "cc.Texture2D", "cc.Texture2D:setTexParameters");
    // The four numbers are the texture parameters, in the order TexParams declares them, at
    // indexes 2 to 5.
    binding::check_count(L, binding::CountMessage{BINDING_SHORT_COUNT_OF("'setTexParameters'", "Texture2D")}, 4);
    // bridge_tonumber is given 0 as its default, so a value that is not a number becomes 0 and
    // raises no error.
    cc::Texture2D::TexParams params{luaconv_checked_uint32(bridge_tonumber(L, 2, 0)),
                                    luaconv_checked_uint32(bridge_tonumber(L, 3, 0)),
                                    luaconv_checked_uint32(bridge_tonumber(L, 4, 0)),
                                    luaconv_checked_uint32(bridge_tonumber(L, 5, 0))};
    texture->setTexParameters(params);
    return 0;
}

// ------------------------------------------------------------------ cc.SpriteBatchNode

// The batch node's sprites in drawing order. The list takes no reference of
// its own: the sprites are the batch node's children and Lua roots what it
// holds.
BIND_EXTEND(SpriteBatchNode, getDescendants) {
    const char* name = "cc.SpriteBatchNode:getDescendants";
    auto* batch = binding::self_as<cc::SpriteBatchNode>(L, "cc.SpriteBatchNode", name);
    binding::check_count(L, {kManualMemberCount, name}, 0);
    std::vector<cc::Sprite*> sprites = batch->getDescendants();
    // The result table is filled from index 1 with no gaps.
    lua_newtable(L);
    int position = 1;
    for (cc::Sprite* sprite : sprites) {
        // Null entries are skipped, and position advances only when a sprite is stored, so the
        // indexes stay contiguous. Three sprites with one null give a table of two.
        if (!sprite) continue;
        // The push is given the cc.Sprite class name, so each sprite reaches Lua with the
        // cc.Sprite methods.
        luaconv_push_object<cc::Sprite>(L, "cc.Sprite", sprite);
        lua_rawseti(L, -2, position++);
    }
    return 1;
}

// The batch node uses the same shared wrapper as the other classes that blend.
BIND_EXTEND(SpriteBatchNode, setBlendFunc) {
    return setBlendFuncWrapper<cc::SpriteBatchNode>(L, "cc.SpriteBatchNode", "cc.SpriteBatchNode:setBlendFunc");
}

}  // namespace
