#include "script_runtime/conversions/RecordConversions.h"

#include <string>

#include "2d/FontTypes.h"
#include "3d/MeshTypes.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsTypes.h"
#include "renderer/GLProgramTypes.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/bridge/bridge.h"
#include "script_runtime/conversions/ConvSupport.h"
#include "script_runtime/conversions/ValueConversions.h"

using namespace luaconv_detail;

namespace {

bool isTable(lua_State* L, int lo) {
    bridge_Error err;
    return bridge_istable(L, lo, 0, &err) != 0;
}

// Pushes table[key] (ordinary indexing); the caller pops it.
void getField(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_gettable(L, table);
}

// The text of a string or number field, else the empty text.
std::string fieldText(lua_State* L, int table, const char* key) {
    getField(L, table, key);
    std::string text;
    if (lua_isstring(L, -1)) {
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        text.assign(s, len);
    }
    lua_pop(L, 1);
    return text;
}

// A number field (numeric strings too) as an integer, else def.
int fieldInt(lua_State* L, int table, const char* key, int def) {
    getField(L, table, key);
    int v = lua_isnumber(L, -1) ? luaconv_checked_int32(lua_tonumber(L, -1)) : def;
    lua_pop(L, 1);
    return v;
}

unsigned int fieldUint(lua_State* L, int table, const char* key) {
    getField(L, table, key);
    unsigned int v = lua_isnumber(L, -1) ? luaconv_checked_uint32(lua_tonumber(L, -1)) : 0u;
    lua_pop(L, 1);
    return v;
}

void setTable(lua_State* L, const char* key) {
    // The value is on top, the table below it.
    lua_pushstring(L, key);
    lua_insert(L, -2);
    lua_rawset(L, -3);
}

}  // namespace

bool luaconv_read_font_definition(lua_State* L, int lo, cc::FontDefinition* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    lo = absIndex(L, lo);
    out->_shadow._shadowEnabled = false;
    out->_stroke._strokeEnabled = false;
    out->_fontFillColor = cc::Color3B::WHITE;

    getField(L, lo, "fontName");
    if (lua_isstring(L, -1)) {
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        out->_fontName.assign(s, len);
    } else {
        out->_fontName.clear();
    }
    lua_pop(L, 1);

    getField(L, lo, "fontSize");
    out->_fontSize = lua_isnil(L, -1) ? 32 : luaconv_checked_int32(lua_tonumber(L, -1));
    lua_pop(L, 1);

    getField(L, lo, "fontAlignmentH");
    out->_alignment = static_cast<cc::TextHAlignment>(lua_isnil(L, -1) ? 0 : luaconv_checked_int32(lua_tonumber(L, -1)));
    lua_pop(L, 1);

    getField(L, lo, "fontAlignmentV");
    out->_vertAlignment =
        static_cast<cc::TextVAlignment>(lua_isnil(L, -1) ? 0 : luaconv_checked_int32(lua_tonumber(L, -1)));
    lua_pop(L, 1);

    getField(L, lo, "fontFillColor");
    if (!lua_isnil(L, -1)) luaconv_read_color3b(L, lua_gettop(L), &out->_fontFillColor);
    lua_pop(L, 1);

    getField(L, lo, "fontDimensions");
    if (!lua_isnil(L, -1)) luaconv_read_size(L, lua_gettop(L), &out->_dimensions);
    lua_pop(L, 1);

    getField(L, lo, "shadowEnabled");
    if (!lua_isnil(L, -1)) {
        luaconv_read_bool(L, lua_gettop(L), &out->_shadow._shadowEnabled);
        if (out->_shadow._shadowEnabled) {
            out->_shadow._shadowOffset = cc::Size(5, 5);
            out->_shadow._shadowBlur = 1;
            out->_shadow._shadowOpacity = 1;
        }
        getField(L, lo, "shadowOffset");
        if (!lua_isnil(L, -1)) luaconv_read_size(L, lua_gettop(L), &out->_shadow._shadowOffset);
        lua_pop(L, 1);
        getField(L, lo, "shadowBlur");
        if (!lua_isnil(L, -1)) out->_shadow._shadowBlur = toFloat(lua_tonumber(L, -1));
        lua_pop(L, 1);
        getField(L, lo, "shadowOpacity");
        if (!lua_isnil(L, -1)) out->_shadow._shadowOpacity = toFloat(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    getField(L, lo, "strokeEnabled");
    if (!lua_isnil(L, -1)) {
        luaconv_read_bool(L, lua_gettop(L), &out->_stroke._strokeEnabled);
        if (out->_stroke._strokeEnabled) {
            out->_stroke._strokeSize = 1;
            out->_stroke._strokeColor = cc::Color3B::BLUE;
            getField(L, lo, "strokeColor");
            if (!lua_isnil(L, -1)) luaconv_read_color3b(L, lua_gettop(L), &out->_stroke._strokeColor);
            lua_pop(L, 1);
            getField(L, lo, "strokeSize");
            if (!lua_isnil(L, -1)) out->_stroke._strokeSize = toFloat(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return true;
}

void luaconv_push_font_definition(lua_State* L, const cc::FontDefinition& def) {
    if (!L) return;
    lua_createtable(L, 0, 13);
    setString(L, "fontName", def._fontName.data(), def._fontName.size());
    setNumber(L, "fontSize", def._fontSize);
    setNumber(L, "fontAlignmentH", static_cast<int>(def._alignment));
    setNumber(L, "fontAlignmentV", static_cast<int>(def._vertAlignment));
    luaconv_push_color3b(L, def._fontFillColor);
    setTable(L, "fontFillColor");
    luaconv_push_size(L, def._dimensions);
    setTable(L, "fontDimensions");
    setBool(L, "shadowEnabled", def._shadow._shadowEnabled);
    luaconv_push_size(L, def._shadow._shadowOffset);
    setTable(L, "shadowOffset");
    setNumber(L, "shadowBlur", def._shadow._shadowBlur);
    setNumber(L, "shadowOpacity", def._shadow._shadowOpacity);
    setBool(L, "strokeEnabled", def._stroke._strokeEnabled);
    luaconv_push_color3b(L, def._stroke._strokeColor);
    setTable(L, "strokeColor");
    setNumber(L, "strokeSize", def._stroke._strokeSize);
}

bool luaconv_read_ttf_config(lua_State* L, int lo, cc::_ttfConfig* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    lo = absIndex(L, lo);
    out->fontFilePath = fieldText(L, lo, "fontFilePath");
    out->fontSize = fieldInt(L, lo, "fontSize", 0);
    out->glyphs = static_cast<cc::GlyphCollection>(fieldInt(L, lo, "glyphs", 1));
    // Copied into the configuration: the Lua string may be collected as soon
    // as the binding returns.
    out->customGlyphs = fieldText(L, lo, "customGlyphs");
    getField(L, lo, "distanceFieldEnabled");
    out->distanceFieldEnabled = lua_isboolean(L, -1) && lua_toboolean(L, -1);
    lua_pop(L, 1);
    out->outlineSize = fieldInt(L, lo, "outlineSize", 0);
    return true;
}

void luaconv_push_ttf_config(lua_State* L, const cc::_ttfConfig& config) {
    if (!L) return;
    lua_createtable(L, 0, 6);
    setString(L, "fontFilePath", config.fontFilePath.data(), config.fontFilePath.size());
    setNumber(L, "fontSize", config.fontSize);
    setNumber(L, "glyphs", static_cast<int>(config.glyphs));
    const char* glyphs = config.customGlyphs.c_str();
    lua_pushstring(L, "customGlyphs");
    lua_pushstring(L, glyphs ? glyphs : "");
    lua_rawset(L, -3);
    setBool(L, "distanceFieldEnabled", config.distanceFieldEnabled);
    setNumber(L, "outlineSize", config.outlineSize);
}

bool luaconv_read_uniform(lua_State* L, int lo, cc::Uniform* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    lo = absIndex(L, lo);
    out->location = fieldInt(L, lo, "location", 0);
    out->size = fieldInt(L, lo, "size", 0);
    out->type = fieldUint(L, lo, "type");
    out->name = fieldText(L, lo, "name");
    return true;
}

void luaconv_push_uniform(lua_State* L, const cc::Uniform& uniform) {
    if (!L) return;
    lua_createtable(L, 0, 4);
    setNumber(L, "location", uniform.location);
    setNumber(L, "size", uniform.size);
    setNumber(L, "type", uniform.type);
    setString(L, "name", uniform.name.data(), uniform.name.size());
}

bool luaconv_read_vertex_attrib(lua_State* L, int lo, cc::VertexAttrib* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    lo = absIndex(L, lo);
    out->index = fieldUint(L, lo, "index");
    out->size = fieldInt(L, lo, "size", 0);
    out->type = fieldUint(L, lo, "type");
    out->name = fieldText(L, lo, "name");
    return true;
}

void luaconv_push_vertex_attrib(lua_State* L, const cc::VertexAttrib& attrib) {
    if (!L) return;
    lua_createtable(L, 0, 4);
    setNumber(L, "index", attrib.index);
    setNumber(L, "size", attrib.size);
    setNumber(L, "type", attrib.type);
    setString(L, "name", attrib.name.data(), attrib.name.size());
}

bool luaconv_read_mesh_attribute(lua_State* L, int lo, cc::MeshAttributeInfo* out, const char*) {
    if (!L || !out || lua_gettop(L) < lo || !isTable(L, lo)) return false;
    lo = absIndex(L, lo);
    out->size = luaconv_checked_int32(fieldNumber(L, lo, "size"));
    out->type = luaconv_checked_uint32(fieldNumber(L, lo, "type"));
    out->vertexAttrib = luaconv_checked_int32(fieldNumber(L, lo, "vertexAttrib"));
    out->attribSizeBytes = luaconv_checked_int32(fieldNumber(L, lo, "attribSizeBytes"));
    return true;
}

void luaconv_push_mesh_attribute(lua_State* L, const cc::MeshAttributeInfo& attrib) {
    if (!L) return;
    lua_createtable(L, 0, 4);
    setNumber(L, "size", attrib.size);
    setNumber(L, "type", attrib.type);
    setNumber(L, "vertexAttrib", attrib.vertexAttrib);
    setNumber(L, "attribSizeBytes", attrib.attribSizeBytes);
}

bool luaconv_read_physics_material(lua_State* L, int lo, cc::PhysicsMaterial* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    lo = absIndex(L, lo);
    out->density = toFloat(fieldNumber(L, lo, "density"));
    out->restitution = toFloat(fieldNumber(L, lo, "restitution"));
    out->friction = toFloat(fieldNumber(L, lo, "friction"));
    return true;
}

void luaconv_push_physics_material(lua_State* L, const cc::PhysicsMaterial& material) {
    if (!L) return;
    lua_createtable(L, 0, 3);
    setNumber(L, "density", material.density);
    setNumber(L, "restitution", material.restitution);
    setNumber(L, "friction", material.friction);
}

void luaconv_push_physics_contact_data(lua_State* L, const cc::PhysicsContactInfo* data) {
    if (!L) return;
    if (!data) {
        lua_pushnil(L);
        return;
    }
    // A count outside the record's storage would read past the points.
    int count = data->count;
    if (count < 0) count = 0;
    if (count > cc::PhysicsContactInfo::POINT_MAX) count = cc::PhysicsContactInfo::POINT_MAX;
    lua_createtable(L, 0, 3);
    luaconv_push_vec2_array(L, data->points, count);
    setTable(L, "points");
    luaconv_push_vec2(L, data->normal);
    setTable(L, "normal");
    setNumber(L, "POINT_MAX", cc::PhysicsContactInfo::POINT_MAX);
}

void luaconv_push_physics_ray_cast_info(lua_State* L, const cc::PhysicsRayCastInfo& info) {
    if (!L) return;
    lua_createtable(L, 0, 6);
    if (cc::Ref* shape = info.shape) {
        luaref_push_object(L, shape->_objectId, &shape->_luaId, shape, "cc.PhysicsShape");
        setTable(L, "shape");
    }
    luaconv_push_vec2(L, info.start);
    setTable(L, "start");
    luaconv_push_vec2(L, info.end);
    setTable(L, "ended");
    luaconv_push_vec2(L, info.contact);
    setTable(L, "contact");
    luaconv_push_vec2(L, info.normal);
    setTable(L, "normal");
    setNumber(L, "fraction", info.fraction);
}
