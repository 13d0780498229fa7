/*
 * Converts engine records to and from Lua tables by pairing each record with a constant field
 * table, which readFields and writeFields walk in key order. Most records go through the generic
 * readRecord and pushRecord. The font definition is read by hand because flag keys decide whether
 * its shadow and stroke members are read. The two physics query records are only pushed, each with
 * its own keys. Readers take the table at any stack index and leave the stack as they found it;
 * pushers leave one new value on top.
 */
#include "script_runtime/conversions/RecordConversions.h"

#include <iterator>
#include <string>

#include "3d/MeshTypes.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsTypes.h"
#include "renderer/GLProgramTypes.h"
#include "text/FontTypes.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/RecordFields.h"
#include "script_runtime/conversions/ValueConversions.h"

using namespace luaconv_table;

namespace {

using cc::FontDefinition;
using cc::FontShadow;
using cc::FontStroke;
using K = FieldKind;

// The keys of each record in the order the readers read them and the pushers
// write them.

// The font definition's keys around its two effects; each effect has a flag
// key ("shadowEnabled", "strokeEnabled") that decides whether its members are
// read.
constexpr RecordField<FontDefinition> kFontFields[] = {
    field<&FontDefinition::_fontName>("fontName", K::Text),
    field<&FontDefinition::_fontSize>("fontSize", K::IntOrNil, 32),
    field<&FontDefinition::_alignment>("fontAlignmentH", K::IntOrNil),
    field<&FontDefinition::_vertAlignment>("fontAlignmentV", K::IntOrNil),
    field<&FontDefinition::_fontFillColor>("fontFillColor", K::Color3BIfSet),
    field<&FontDefinition::_dimensions>("fontDimensions", K::SizeIfSet),
};
// The flags sit outside the field tables because each one decides whether its effect's members are
// read; the pusher writes each flag just before its effect's members.
constexpr const char* kShadowFlag = "shadowEnabled";
constexpr const char* kStrokeFlag = "strokeEnabled";
// Shadow members keep their current value when their key is nil, so they hold either the defaults
// set by the reader or what the record already held.
constexpr RecordField<FontShadow> kShadowFields[] = {
    field<&FontShadow::_shadowOffset>("shadowOffset", K::SizeIfSet),
    field<&FontShadow::_shadowBlur>("shadowBlur", K::FloatIfSet),
    field<&FontShadow::_shadowOpacity>("shadowOpacity", K::FloatIfSet),
};
constexpr RecordField<FontStroke> kStrokeFields[] = {
    field<&FontStroke::_strokeColor>("strokeColor", K::Color3BIfSet),
    field<&FontStroke::_strokeSize>("strokeSize", K::FloatIfSet),
};

// "customGlyphs" is copied into the configuration: the Lua string may be
// collected as soon as the binding returns.
constexpr RecordField<cc::_ttfConfig> kTtfFields[] = {
    field<&cc::_ttfConfig::fontFilePath>("fontFilePath", K::Text),
    field<&cc::_ttfConfig::fontSize>("fontSize", K::Int),
    field<&cc::_ttfConfig::glyphs>("glyphs", K::Int, 1),
    field<&cc::_ttfConfig::customGlyphs>("customGlyphs", K::Text),
    field<&cc::_ttfConfig::distanceFieldEnabled>("distanceFieldEnabled", K::Bool),
    field<&cc::_ttfConfig::outlineSize>("outlineSize", K::Int),
};

// Location and size are signed and type unsigned; a missing key, or a value that is no number,
// gives 0.
constexpr RecordField<cc::Uniform> kUniformFields[] = {
    field<&cc::Uniform::location>("location", K::Int),
    field<&cc::Uniform::size>("size", K::Int),
    field<&cc::Uniform::type>("type", K::Uint),
    field<&cc::Uniform::name>("name", K::Text),
};

constexpr RecordField<cc::VertexAttrib> kVertexAttribFields[] = {
    field<&cc::VertexAttrib::index>("index", K::Uint),
    field<&cc::VertexAttrib::size>("size", K::Int),
    field<&cc::VertexAttrib::type>("type", K::Uint),
    field<&cc::VertexAttrib::name>("name", K::Text),
};

// Every mesh attribute key is an OrNil kind, so nil gives 0 and any other value goes through
// lua_tonumber.
constexpr RecordField<cc::MeshAttributeInfo> kMeshAttributeFields[] = {
    field<&cc::MeshAttributeInfo::size>("size", K::IntOrNil),
    field<&cc::MeshAttributeInfo::type>("type", K::UintOrNil),
    field<&cc::MeshAttributeInfo::vertexAttrib>("vertexAttrib", K::IntOrNil),
    field<&cc::MeshAttributeInfo::attribSizeBytes>("attribSizeBytes", K::IntOrNil),
};

// A missing key gives a material value of 0.
constexpr RecordField<cc::PhysicsMaterial> kPhysicsMaterialFields[] = {
    field<&cc::PhysicsMaterial::density>("density", K::FloatOrNil),
    field<&cc::PhysicsMaterial::restitution>("restitution", K::FloatOrNil),
    field<&cc::PhysicsMaterial::friction>("friction", K::FloatOrNil),
};

// The font definition's key count: its fields, both effects and their flags.
constexpr int kFontKeys = static_cast<int>(std::size(kFontFields) + 1 + std::size(kShadowFields) + 1 +
                                           std::size(kStrokeFields));

}  // namespace

bool luaconv_read_font_definition(lua_State* L, int lo, cc::FontDefinition* out, const char*) {
    if (!L || !out || !isTable(L, lo)) return false;
    lo = bridge_absindex(L, lo);
    // Both effects start off and the fill colour starts white, because the flags may be missing
    // and Color3BIfSet keeps the member on nil; with {fontSize = nil}, for example, fontSize reads
    // 32 and the fill stays white.
    out->_shadow._shadowEnabled = false;
    out->_stroke._strokeEnabled = false;
    out->_fontFillColor = cc::Color3B::WHITE;
    readFields(L, lo, *out, kFontFields);

    // The shadow members are read whenever the flag is there, true or false;
    // turning the shadow on first gives them their defaults.
    getField(L, lo, kShadowFlag);
    if (!lua_isnil(L, -1)) {
        // lua_gettop gives the flag's absolute index; a flag that is no boolean fails the read and
        // leaves the effect off, as set above.
        luaconv_read_bool(L, lua_gettop(L), &out->_shadow._shadowEnabled);
        if (out->_shadow._shadowEnabled) {
            out->_shadow._shadowOffset = cc::Size(5, 5);
            out->_shadow._shadowBlur = 1;
            out->_shadow._shadowOpacity = 1;
        }
        // With the flag false the members are still read over what the record held, so
        // {shadowEnabled = false, shadowBlur = 3} stores a blur of 3 with the shadow off.
        readFields(L, lo, out->_shadow, kShadowFields);
    }
    lua_pop(L, 1);

    // The stroke members are read only when the flag turns the stroke on.
    getField(L, lo, kStrokeFlag);
    if (!lua_isnil(L, -1)) {
        luaconv_read_bool(L, lua_gettop(L), &out->_stroke._strokeEnabled);
        // Unlike the shadow, a false flag leaves every stroke member as the record already held
        // it.
        if (out->_stroke._strokeEnabled) {
            out->_stroke._strokeSize = 1;
            out->_stroke._strokeColor = cc::Color3B::BLUE;
            readFields(L, lo, out->_stroke, kStrokeFields);
        }
    }
    lua_pop(L, 1);
    return true;
}

void luaconv_push_font_definition(lua_State* L, const cc::FontDefinition& def) {
    if (!L) return;
    // Presized for 13 keys: 6 font fields, 3 shadow members, 2 stroke members and the two flags.
    // Each effect's members are written even when its flag is false.
    lua_createtable(L, 0, kFontKeys);
    writeFields(L, def, kFontFields);
    setBool(L, kShadowFlag, def._shadow._shadowEnabled);
    writeFields(L, def._shadow, kShadowFields);
    setBool(L, kStrokeFlag, def._stroke._strokeEnabled);
    writeFields(L, def._stroke, kStrokeFields);
}

bool luaconv_read_ttf_config(lua_State* L, int lo, cc::_ttfConfig* out, const char*) {
    // Through readRecord, glyphs falls back to 1 and the other integers to 0 when their key is
    // missing or holds no number; fontFilePath and customGlyphs take the text of a string or
    // number.
    return readRecord(L, lo, out, kTtfFields);
}

void luaconv_push_ttf_config(lua_State* L, const cc::_ttfConfig& config) { pushRecord(L, config, kTtfFields); }

bool luaconv_read_uniform(lua_State* L, int lo, cc::Uniform* out, const char*) {
    return readRecord(L, lo, out, kUniformFields);
}

void luaconv_push_uniform(lua_State* L, const cc::Uniform& uniform) { pushRecord(L, uniform, kUniformFields); }

bool luaconv_read_vertex_attrib(lua_State* L, int lo, cc::VertexAttrib* out, const char*) {
    return readRecord(L, lo, out, kVertexAttribFields);
}

void luaconv_push_vertex_attrib(lua_State* L, const cc::VertexAttrib& attrib) {
    pushRecord(L, attrib, kVertexAttribFields);
}

bool luaconv_read_mesh_attribute(lua_State* L, int lo, cc::MeshAttributeInfo* out, const char*) {
    // The index is compared with the top as it is given.
    if (!L || lua_gettop(L) < lo) return false;
    // Past that check this is the generic read, and each key left nil sets its member to 0.
    return readRecord(L, lo, out, kMeshAttributeFields);
}

void luaconv_push_mesh_attribute(lua_State* L, const cc::MeshAttributeInfo& attrib) {
    pushRecord(L, attrib, kMeshAttributeFields);
}

bool luaconv_read_physics_material(lua_State* L, int lo, cc::PhysicsMaterial* out, const char*) {
    return readRecord(L, lo, out, kPhysicsMaterialFields);
}

void luaconv_push_physics_material(lua_State* L, const cc::PhysicsMaterial& material) {
    pushRecord(L, material, kPhysicsMaterialFields);
}

void luaconv_push_physics_contact_data(lua_State* L, const cc::PhysicsContactInfo* data) {
    if (!L) return;
    // A null record pushes nil rather than nothing, so the stack grows by one either way.
    if (!data) {
        lua_pushnil(L);
        return;
    }
    // A count outside the record's storage would read past the points.
    int count = data->count;
    // Clamped into [0, POINT_MAX]: a count of -1 pushes an empty points list, and a larger count
    // pushes POINT_MAX points.
    if (count < 0) count = 0;
    if (count > cc::PhysicsContactInfo::POINT_MAX) count = cc::PhysicsContactInfo::POINT_MAX;
    // Three keys: the points list, the normal, and POINT_MAX itself so that Lua code can see the
    // capacity.
    lua_createtable(L, 0, 3);
    luaconv_push_vec2_array(L, data->points, count);
    setTable(L, "points");
    luaconv_push_vec2(L, data->normal);
    setTable(L, "normal");
    setNumber(L, "POINT_MAX", cc::PhysicsContactInfo::POINT_MAX);
}

void luaconv_push_physics_ray_cast_info(lua_State* L, const cc::PhysicsRayCastInfo& info) {
    if (!L) return;
    // Presized for six keys; "shape" is left out when the record has no shape, so Lua sees nil
    // there.
    lua_createtable(L, 0, 6);
    if (cc::Ref* shape = info.shape) {
        // The shape goes through the object-reference layer under the type name "cc.PhysicsShape",
        // with its object id and the address of its Lua id passed along.
        luaref_push_object(L, shape->_objectId, &shape->_luaId, shape, "cc.PhysicsShape");
        setTable(L, "shape");
    }
    luaconv_push_vec2(L, info.start);
    setTable(L, "start");
    luaconv_push_vec2(L, info.end);
    // The end point is stored under the key "ended".
    setTable(L, "ended");
    luaconv_push_vec2(L, info.contact);
    setTable(L, "contact");
    luaconv_push_vec2(L, info.normal);
    setTable(L, "normal");
    setNumber(L, "fraction", info.fraction);
}
