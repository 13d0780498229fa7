// Conversions of the engine's records to and from Lua tables with fixed keys:
// font definitions, TrueType configurations, shader uniforms and vertex
// attributes, mesh attributes and the physics records.
#pragma once
#include <lua.hpp>

namespace cc {
struct FontDefinition;
struct _ttfConfig;
struct Uniform;
struct VertexAttrib;
struct MeshAttributeInfo;
struct PhysicsMaterial;
struct PhysicsContactInfo;
struct PhysicsRayCastInfo;
}  // namespace cc

// Readers fail for a null state or output and for a value that is not a
// table, before they write anything; a nested value they cannot read leaves
// its member at its default.
bool luaconv_read_font_definition(lua_State* L, int lo, cc::FontDefinition* out, const char* funcName = "");
// The configuration keeps its own copy of "customGlyphs".
bool luaconv_read_ttf_config(lua_State* L, int lo, cc::_ttfConfig* out, const char* funcName = "");
bool luaconv_read_uniform(lua_State* L, int lo, cc::Uniform* out, const char* funcName = "");
bool luaconv_read_vertex_attrib(lua_State* L, int lo, cc::VertexAttrib* out, const char* funcName = "");
bool luaconv_read_mesh_attribute(lua_State* L, int lo, cc::MeshAttributeInfo* out, const char* funcName = "");
bool luaconv_read_physics_material(lua_State* L, int lo, cc::PhysicsMaterial* out, const char* funcName = "");

void luaconv_push_font_definition(lua_State* L, const cc::FontDefinition& def);
void luaconv_push_ttf_config(lua_State* L, const cc::_ttfConfig& config);
void luaconv_push_uniform(lua_State* L, const cc::Uniform& uniform);
void luaconv_push_vertex_attrib(lua_State* L, const cc::VertexAttrib& attrib);
void luaconv_push_mesh_attribute(lua_State* L, const cc::MeshAttributeInfo& attrib);
void luaconv_push_physics_material(lua_State* L, const cc::PhysicsMaterial& material);
// nil for a null record.
void luaconv_push_physics_contact_data(lua_State* L, const cc::PhysicsContactInfo* data);
void luaconv_push_physics_ray_cast_info(lua_State* L, const cc::PhysicsRayCastInfo& info);
