// Class additions with forms the generated bindings lack: camera unprojection,
// the orbit camera's spherical radius, the reverses of camera and grid
// actions, the touches of the view, the two shapes of Label:createWithTTF and
// the tile-map helpers (gids with flags, whole tile arrays, tile properties).
// The node geometry additions live with the other cc.Node additions.
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "2d/Camera.h"
#include "actions/ActionGrid.h"
#include "actions/ActionIntervals.h"
#include "events/Touch.h"
#include "platform/GLView.h"
#include "text/Label.h"
#include "tilemap/TMX.h"

#include "script_runtime/NumberConv.h"
#include "script_runtime/conversions/ContainerConversions.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/RecordConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/cc/lua_cc_module.h"

using binding::messages::kArrayAllocation;
using binding::messages::kEmptyTable;
using binding::messages::kManualMemberCount;
using binding::messages::kManualStaticCount;

namespace {

// Alignments outside the engine's values fall back to the first one.
cc::TextHAlignment h_alignment(lua_Number n) {
    // The Lua number is first narrowed by luaconv_checked_int32. Only 0, 1 and 2 are cast to the
    // enum, so 3 or -1 become LEFT while 1 becomes enum value 1.
    int32_t v = luaconv_checked_int32(n);
    return v >= 0 && v <= 2 ? static_cast<cc::TextHAlignment>(v) : cc::TextHAlignment::LEFT;
}

// The vertical alignment follows the same rule: values outside 0..2 become TOP, and an in-range
// value is cast directly.
cc::TextVAlignment v_alignment(lua_Number n) {
    int32_t v = luaconv_checked_int32(n);
    return v >= 0 && v <= 2 ? static_cast<cc::TextVAlignment>(v) : cc::TextVAlignment::TOP;
}

// ------------------------------------------------------------------ cameras

BIND_EXTEND(Camera, unproject) {
    const char* name = "cc.Camera:unproject";
    auto* camera = binding::self_as<cc::Camera>(L, "cc.Camera", name);
    binding::check_count(L, {kManualMemberCount, name}, 3);
    cc::Size viewport;
    cc::Vec3 source, destination;
    // Argument 2 must be a table before the size is read. If that check or any of the three reads
    // fails, the function returns zero results.
    if (!lua_istable(L, 2) || !luaconv_read_size(L, 2, &viewport, name) || !luaconv_read_vec3(L, 3, &source, name) ||
        !luaconv_read_vec3(L, 4, &destination, name))
        return 0;
    // unproject writes into destination through the pointer, so the vector read from argument 4 is
    // only its starting content, and the written vector is what Lua gets back.
    camera->unproject(viewport, &source, &destination);
    luaconv_push_vec3(L, destination);
    return 1;
}

BIND_EXTEND(OrbitCamera, sphericalRadius) {
    const char* name = "cc.OrbitCamera:sphericalRadius";
    auto* camera = binding::self_as<cc::OrbitCamera>(L, "cc.OrbitCamera", name);
    binding::check_count(L, {kManualMemberCount, name}, 3);
    double values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!luaconv_read_number(L, 2 + i, &values[i], name)) return 0;
    float radius = static_cast<float>(values[0]), zenith = static_cast<float>(values[1]),
          azimuth = static_cast<float>(values[2]);
    // The three floats are passed by address and the engine may overwrite them. The call returns
    // the resulting radius, zenith and azimuth in that order.
    camera->sphericalRadius(&radius, &zenith, &azimuth);
    lua_pushnumber(L, radius);
    lua_pushnumber(L, zenith);
    lua_pushnumber(L, azimuth);
    return 3;
}

// Both reverse additions share this helper. It requires no arguments after self and pushes
// whatever reverse() returns under the same Lua class name as self.
template <class Action>
int reverse_action(lua_State* L, const char* luaName, const char* name) {
    auto* action = binding::self_as<Action>(L, luaName, name);
    binding::check_count(L, {kManualMemberCount, name}, 0);
    luaconv_push_object<Action>(L, luaName, action->reverse());
    return 1;
}

BIND_EXTEND(ActionCamera, reverse) {
    return reverse_action<cc::ActionCamera>(L, "cc.ActionCamera", "cc.ActionCamera:reverse");
}

BIND_EXTEND(GridAction, reverse) { return reverse_action<cc::GridAction>(L, "cc.GridAction", "cc.GridAction:reverse"); }

// ------------------------------------------------------------------ cc.GLView

BIND_EXTEND(GLView, getAllTouches) {
    const char* name = "cc.GLView:getAllTouches";
    auto* view = binding::self_as<cc::GLView>(L, "cc.GLView", name);
    binding::check_count(L, {kManualMemberCount, name}, 0);
    std::vector<cc::Touch*> touches = view->getAllTouches();
    lua_newtable(L);
    int position = 1;
    for (cc::Touch* touch : touches) {
        // Null entries are skipped and position only advances after a push, so the Lua array has
        // no holes: touches {t1, null, t2} become {1 = t1, 2 = t2}.
        if (!touch) continue;
        luaconv_push_object<cc::Touch>(L, "cc.Touch", touch);
        lua_rawseti(L, -2, position++);
    }
    return 1;
}

// ------------------------------------------------------------------ cc.Label

// The configuration shape: ({fontFilePath = ..., fontSize = ...}, text
// [, alignment [, max line width]]).
BIND_EXTEND(Label, createWithTTF) {
    const char* name = "cc.Label:createWithTTF";
    // Counts(2, 4) accepts the configuration table and the text plus up to two optional arguments.
    // These sit at stack positions 4 and 5, after the class at position 1.
    binding::check_count(L, {kManualStaticCount, name}, binding::Counts(2, 4));
    cc::TTFConfig config;
    std::string text;
    if (!luaconv_read_ttf_config(L, 2, &config, name) || !luaconv_read_string(L, 3, &text, name)) return 0;
    // A missing alignment reads as 1 and a missing max line width as 0. The alignment then passes
    // through the 0..2 rule of h_alignment.
    cc::TextHAlignment alignment = h_alignment(bridge_tonumber(L, 4, 1));
    int maxLineWidth = luaconv_checked_int32(bridge_tonumber(L, 5, 0));
    luaconv_push_object<cc::Label>(L, "cc.Label", cc::Label::createWithTTF(config, text, alignment, maxLineWidth));
    return 1;
}

// The general shape, (text, font file, size [, dimensions [, horizontal
// [, vertical]]]), called on the class; every other call goes to the
// configuration shape above. This is the function stored last under the name.
BIND_EXTEND_AS(Label, createWithTTF01, "createWithTTF") {
    int argc = binding::arg_count(L);
    bridge_Error err;
    // argc counts arguments after the class, so the checks cover positions 2 to 7.
    // Label:createWithTTF("hi", "a.ttf", 24) has argc 3, two strings and a number, so it takes
    // this shape. A call whose argument 2 is a table fails the string test instead.
    bool general = bridge_isusertable(L, 1, "cc.Label", 0, &err) && argc >= 3 && argc <= 6 &&
                   bridge_isstring(L, 2, 0, &err) && bridge_isstring(L, 3, 0, &err) && bridge_isnumber(L, 4, 0, &err) &&
                   (argc < 4 || bridge_istable(L, 5, 0, &err)) && (argc < 5 || bridge_isnumber(L, 6, 0, &err)) &&
                   (argc < 6 || bridge_isnumber(L, 7, 0, &err));
    // Every call that does not match the general shape, wrong counts included, goes to the
    // configuration function, and that function's own count check reports the error.
    if (!general) return lua_cc_Label_createWithTTF(L);
    const char* text = bridge_tostring(L, 2, "");
    const char* font = bridge_tostring(L, 3, "");
    float size = static_cast<float>(bridge_tonumber(L, 4, 0));
    cc::Size dimensions = cc::Size::ZERO;
    if (argc >= 4) luaconv_read_size(L, 5, &dimensions, "lua_cc_Label_createWithTTF");
    // Missing alignments read as 0, which both helpers keep as enum value 0.
    cc::TextHAlignment h = h_alignment(bridge_tonumber(L, 6, 0));
    cc::TextVAlignment v = v_alignment(bridge_tonumber(L, 7, 0));
    luaconv_push_object<cc::Label>(L, "cc.Label",
                                   cc::Label::createWithTTF(text ? text : "", font ? font : "", size, dimensions, h,
                                                            v));
    return 1;
}

// ------------------------------------------------------------------ tile maps

BIND_EXTEND(TMXTiledMap, getPropertiesForGID) {
    const char* name = "cc.TMXTiledMap:getPropertiesForGID";
    auto* map = binding::self_as<cc::TMXTiledMap>(L, "cc.TMXTiledMap", name);
    binding::check_count(L, {kManualMemberCount, name}, 1);
    int gid = 0;
    if (!luaconv_read_int32(L, 2, &gid, name)) return 0;
    cc::Value value = map->getPropertiesForGID(gid);
    // A null Value is pushed as nil instead of being converted.
    if (value.isNull())
        lua_pushnil(L);
    else
        luaconv_push_value(L, value);
    return 1;
}

// layer:getTileGIDAt({x, y} [, flags]) -> gid, flags (0 without the second argument).
BIND_EXTEND(TMXLayer, getTileGIDAt) {
    const char* name = "cc.TMXLayer:getTileGIDAt";
    auto* layer = binding::self_as<cc::TMXLayer>(L, "cc.TMXLayer", name);
    int argc = binding::check_count(L, {kManualMemberCount, name}, binding::Counts(1, 2));
    cc::Vec2 position;
    if (!luaconv_read_vec2(L, 2, &position, name)) return 0;
    // Without the flags argument the engine gets a null flags pointer, and the second result is a
    // fixed 0.
    if (argc == 1) {
        lua_pushnumber(L, layer->getTileGIDAt(position, nullptr));
        lua_pushnumber(L, 0);
        return 2;
    }
    int initial = 0;
    if (!luaconv_read_int32(L, 3, &initial, name)) return 0;
    // The signed input is reinterpreted through uint32_t, so -1 becomes the all-ones 32-bit
    // pattern. The flags after the call are returned as the second result.
    cc::TMXTileFlags flags = static_cast<cc::TMXTileFlags>(static_cast<uint32_t>(initial));
    uint32_t gid = layer->getTileGIDAt(position, &flags);
    lua_pushnumber(L, gid);
    lua_pushnumber(L, static_cast<uint32_t>(flags));
    return 2;
}

// layer:setTiles(gids): the layer takes the array; a table shorter than the
// layer leaves the remaining tiles empty.
BIND_EXTEND(TMXLayer, setTiles) {
    const char* name = "cc.TMXLayer:setTiles";
    auto* layer = binding::self_as<cc::TMXLayer>(L, "cc.TMXLayer", name);
    binding::check_count(L, {kManualMemberCount, name}, 1);
    size_t n = lua_istable(L, 2) ? lua_objlen(L, 2) : 0;
    // A non-table argument counts as length 0, so it raises the same empty-table error as {}.
    if (n == 0) return luaL_error(L, kEmptyTable);
    // The array holds at least as many entries as the layer has tiles, and calloc zeroes it. A
    // 10-entry table on a 100-tile layer therefore leaves entries 10 to 99 (zero-based) at 0.
    size_t count = std::max(n, layer->getTileCount());
    auto* tiles = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (!tiles) return luaL_error(L, kArrayAllocation, "uint32_t array", "lua_cc_TMXLayer_setTiles");
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, 2, static_cast<int>(i));  // raw: no metamethod can raise while the array is ours
        // A non-number entry reads as 0 through lua_tonumber. The checked 64-bit value is then cut
        // to its low 32 bits.
        tiles[i - 1] = static_cast<uint32_t>(luaconv_checked_int64(lua_tonumber(L, -1)));
        lua_pop(L, 1);
    }
    layer->setTiles(tiles);
    return 0;
}

}  // namespace
