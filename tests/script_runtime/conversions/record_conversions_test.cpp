// Font, TrueType, GL program, mesh and physics records.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "3d/MeshTypes.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsTypes.h"
#include "renderer/GLProgramTypes.h"
#include "text/FontTypes.h"

#include "script_runtime/conversions/RecordConversions.h"

#include "conv_test_util.h"

namespace {

using RecordConv = ConvState;

// Derived only to have a dynamic type of its own that can be mapped in g_luaTypeNames.
class TestShape : public cc::PhysicsShape {};

TEST_F(RecordConv, FontDefinitionDefaultsAndEffectFlags) {
    struct Case {
        const char* expr;
        std::string name;
        int size;
        bool shadow;
        float shadowBlur;
        float shadowOffset;  // width and height alike
        bool stroke;
        float strokeSize;
        cc::Color3B strokeColor;
    };
    const cc::Color3B black(0, 0, 0);
    // An empty table gives an empty name, size 32, and both effects off. A number name reads as
    // text, and 20.9 truncates to 20. A disabled shadow still keeps its blur, while a disabled
    // stroke keeps nothing. A 1 is not a boolean, so it leaves the shadow off. Turning an effect
    // on supplies its defaults (blur 1 and offset 5; size 1 and blue). The colour component 300
    // becomes 300 mod 256 = 44.
    const Case cases[] = {
        {"{}", "", 32, false, 0, 0, false, 0, black},
        {"{fontName = 12, fontSize = 20.9}", "12", 20, false, 0, 0, false, 0, black},
        {"{shadowEnabled = false, shadowBlur = 3}", "", 32, false, 3, 0, false, 0, black},
        {"{shadowEnabled = true}", "", 32, true, 1, 5, false, 0, black},
        {"{shadowEnabled = true, shadowOffset = {width = 2, height = 2}, shadowBlur = 0.5}", "", 32, true, 0.5f, 2,
         false, 0, black},
        {"{shadowEnabled = 1, shadowBlur = 2}", "", 32, false, 2, 0, false, 0, black},
        {"{strokeEnabled = false, strokeSize = 4}", "", 32, false, 0, 0, false, 0, black},
        {"{strokeEnabled = true}", "", 32, false, 0, 0, true, 1, cc::Color3B::BLUE},
        {"{strokeEnabled = true, strokeSize = 3, strokeColor = {r = 1, g = 2, b = 300}}", "", 32, false, 0, 0, true, 3,
         cc::Color3B(1, 2, 44)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        cc::FontDefinition def;
        // The record starts with both flags on and a non-white fill. This shows that the reader
        // overwrites these fields rather than keeping them.
        def._shadow._shadowEnabled = true;
        def._stroke._strokeEnabled = true;
        def._fontFillColor = cc::Color3B(1, 1, 1);
        ASSERT_TRUE(luaconv_read_font_definition(L, 1, &def));
        EXPECT_EQ(def._fontName, c.name);
        EXPECT_EQ(def._fontSize, c.size);
        // Both alignments are reset to 0 in every case.
        EXPECT_EQ(static_cast<int>(def._alignment), 0);
        EXPECT_EQ(static_cast<int>(def._vertAlignment), 0);
        EXPECT_EQ(def._fontFillColor, cc::Color3B::WHITE);
        EXPECT_EQ(def._shadow._shadowEnabled, c.shadow);
        EXPECT_EQ(def._shadow._shadowBlur, c.shadowBlur);
        EXPECT_EQ(def._shadow._shadowOffset, cc::Size(c.shadowOffset, c.shadowOffset));
        EXPECT_EQ(def._stroke._strokeEnabled, c.stroke);
        EXPECT_EQ(def._stroke._strokeSize, c.strokeSize);
        EXPECT_EQ(def._stroke._strokeColor, c.strokeColor);
        // The reader leaves the table where it was, with nothing added.
        EXPECT_EQ(lua_gettop(L), 1);
    }
    lua_settop(L, 0);
    push("5");
    cc::FontDefinition def;
    // A number is not a table, and index 2 is empty.
    EXPECT_FALSE(luaconv_read_font_definition(L, 1, &def));
    EXPECT_FALSE(luaconv_read_font_definition(L, 2, &def));
}

TEST_F(RecordConv, FontDefinitionRoundTrip) {
    cc::FontDefinition def;
    def._fontName = "Arial";
    def._fontSize = 24;
    def._alignment = cc::TextHAlignment::RIGHT;
    def._vertAlignment = cc::TextVAlignment::BOTTOM;
    def._dimensions = cc::Size(100, 50);
    def._fontFillColor = cc::Color3B(10, 20, 30);
    def._shadow._shadowEnabled = true;
    def._shadow._shadowOffset = cc::Size(3, 4);
    def._shadow._shadowBlur = 2;
    def._shadow._shadowOpacity = 0.5f;
    def._stroke._strokeEnabled = true;
    def._stroke._strokeColor = cc::Color3B(7, 8, 9);
    def._stroke._strokeSize = 2.5f;
    // Leaves the table at index 1, which the reader then takes back.
    luaconv_push_font_definition(L, def);
    cc::FontDefinition back;
    ASSERT_TRUE(luaconv_read_font_definition(L, 1, &back));
    EXPECT_EQ(back._fontName, "Arial");
    EXPECT_EQ(back._fontSize, 24);
    EXPECT_EQ(back._alignment, cc::TextHAlignment::RIGHT);
    EXPECT_EQ(back._vertAlignment, cc::TextVAlignment::BOTTOM);
    EXPECT_EQ(back._dimensions, def._dimensions);
    EXPECT_EQ(back._fontFillColor, def._fontFillColor);
    EXPECT_TRUE(back._shadow._shadowEnabled);
    EXPECT_EQ(back._shadow._shadowOffset, def._shadow._shadowOffset);
    EXPECT_EQ(back._shadow._shadowBlur, 2);
    EXPECT_EQ(back._shadow._shadowOpacity, 0.5f);
    EXPECT_TRUE(back._stroke._strokeEnabled);
    EXPECT_EQ(back._stroke._strokeColor, def._stroke._strokeColor);
    EXPECT_EQ(back._stroke._strokeSize, 2.5f);
    // The Lua field names differ from the members: the fill colour is fontFillColor and
    // _dimensions is fontDimensions.
    lua_setglobal(L, "fd");
    EXPECT_EQ(run("assert(fd.strokeEnabled == true and fd.shadowEnabled == true)"
                  "assert(fd.fontFillColor.g == 20 and fd.fontDimensions.width == 100)"),
              "");
}

TEST_F(RecordConv, TtfConfigKeepsItsOwnCopyOfTheCustomGlyphs) {
    push("{}");
    // The config starts with non-default values, so reading {} must reset every field.
    cc::_ttfConfig config("x.ttf", 12, cc::GlyphCollection::CUSTOM, "abc", true, 3);
    ASSERT_TRUE(luaconv_read_ttf_config(L, 1, &config));
    EXPECT_EQ(config.fontFilePath, "");
    EXPECT_EQ(config.fontSize, 0);
    // An empty table gives the NEHE glyph set, and customGlyphs becomes an empty string, not null.
    EXPECT_EQ(config.glyphs, cc::GlyphCollection::NEHE);
    ASSERT_NE(config.customGlyphs.c_str(), nullptr);
    EXPECT_STREQ(config.customGlyphs, "");
    EXPECT_FALSE(config.distanceFieldEnabled);
    EXPECT_EQ(config.outlineSize, 0);

    // The glyph text is built at run time so that only the table holds it;
    // once the table is gone and collected the configuration still has it.
    lua_settop(L, 0);
    push(
        "{fontFilePath = 'f.ttf', fontSize = '18', glyphs = 3, customGlyphs = ('xyz'):rep(3),"
        " distanceFieldEnabled = 1, outlineSize = 2.7}");
    // The table is dropped right after the read, so the checks below only pass if the config holds
    // text of its own.
    ASSERT_TRUE(luaconv_read_ttf_config(L, 1, &config));
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // Allocates many fresh strings between two full collections, so memory freed from the table's
    // string can be reused.
    run("local junk = {} for i = 1, 1000 do junk[i] = ('q'):rep(9) .. i end");
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(config.fontFilePath, "f.ttf");
    // The text '18' converts to 18, glyphs 3 gives CUSTOM, and outlineSize 2.7 truncates to 2.
    EXPECT_EQ(config.fontSize, 18);
    EXPECT_EQ(config.glyphs, cc::GlyphCollection::CUSTOM);
    EXPECT_STREQ(config.customGlyphs, "xyzxyzxyz");
    EXPECT_FALSE(config.distanceFieldEnabled);  // 1 is no boolean
    EXPECT_EQ(config.outlineSize, 2);

    // Copies of the configuration are independent.
    cc::_ttfConfig copy = config;
    config.customGlyphs = "other";
    // Assigning new glyph text to the original does not reach the copy.
    EXPECT_STREQ(copy.customGlyphs, "xyzxyzxyz");

    // A config built from just a path and a size pushes empty customGlyphs, glyph set 0, no
    // distance field and outline size 0.
    luaconv_push_ttf_config(L, cc::_ttfConfig("a.ttf", 9));
    lua_setglobal(L, "cfg");
    EXPECT_EQ(run("assert(cfg.customGlyphs == '' and cfg.fontFilePath == 'a.ttf' and cfg.fontSize == 9)"
                  "assert(cfg.glyphs == 0 and cfg.distanceFieldEnabled == false and cfg.outlineSize == 0)"),
              "");
    lua_settop(L, 0);
    push("nil");
    // nil is not a table, so the read fails.
    EXPECT_FALSE(luaconv_read_ttf_config(L, 1, &config));
}

TEST_F(RecordConv, UniformVertexAttribAndMeshAttribute) {
    // One table feeds both readers, and each takes the keys it knows. size is given as text and
    // still converts to 2.
    push("{location = 3, size = '2', type = 5126, name = 'u_color', index = -1}");
    cc::Uniform u;
    cc::VertexAttrib a;
    ASSERT_TRUE(luaconv_read_uniform(L, 1, &u));
    ASSERT_TRUE(luaconv_read_vertex_attrib(L, 1, &a));
    EXPECT_EQ(u.location, 3);
    EXPECT_EQ(u.size, 2);
    EXPECT_EQ(u.type, 5126u);
    EXPECT_EQ(u.name, "u_color");
    // index -1 wraps to 4294967295 (2^32 - 1) in the unsigned field.
    EXPECT_EQ(a.index, 4294967295u);
    EXPECT_EQ(a.name, "u_color");

    lua_settop(L, 0);
    push("{}");
    // Reading {} over the filled uniform resets location and type to 0 and name to empty.
    ASSERT_TRUE(luaconv_read_uniform(L, 1, &u));
    EXPECT_EQ(u.location, 0);
    EXPECT_EQ(u.type, 0u);
    EXPECT_EQ(u.name, "");

    lua_settop(L, 0);
    push("{size = 3, type = 5126, vertexAttrib = 1, attribSizeBytes = 12}");
    MeshAttributeInfo m;
    ASSERT_TRUE(luaconv_read_mesh_attribute(L, 1, &m));
    EXPECT_EQ(m.size, 3);
    EXPECT_EQ(m.type, 5126u);
    EXPECT_EQ(m.vertexAttrib, 1);
    EXPECT_EQ(m.attribSizeBytes, 12);
    // Index 2 is empty, so the read fails.
    EXPECT_FALSE(luaconv_read_mesh_attribute(L, 2, &m));

    lua_settop(L, 0);
    // Pushes three tables, read back from indexes 1, 2 and 3.
    luaconv_push_uniform(L, u);
    luaconv_push_vertex_attrib(L, a);
    luaconv_push_mesh_attribute(L, m);
    cc::Uniform u2;
    cc::VertexAttrib a2;
    MeshAttributeInfo m2;
    ASSERT_TRUE(luaconv_read_uniform(L, 1, &u2));
    ASSERT_TRUE(luaconv_read_vertex_attrib(L, 2, &a2));
    ASSERT_TRUE(luaconv_read_mesh_attribute(L, 3, &m2));
    EXPECT_EQ(u2.name, u.name);
    EXPECT_EQ(a2.index, a.index);
    EXPECT_EQ(a2.type, a.type);
    EXPECT_EQ(m2.attribSizeBytes, 12);
}

TEST_F(RecordConv, PhysicsRecords) {
    push("{density = 2, friction = '0.25'}");
    // The material starts at 9 for every field, so the missing restitution shows a reset to 0. The
    // text friction '0.25' converts to 0.25.
    cc::PhysicsMaterial mat(9, 9, 9);
    ASSERT_TRUE(luaconv_read_physics_material(L, 1, &mat));
    EXPECT_EQ(mat.density, 2);
    EXPECT_EQ(mat.restitution, 0);
    EXPECT_EQ(mat.friction, 0.25f);
    lua_settop(L, 0);
    luaconv_push_physics_material(L, cc::PhysicsMaterial(1, 2, 3));
    ASSERT_TRUE(luaconv_read_physics_material(L, 1, &mat));
    // Restitution is the second constructor argument, 2.
    EXPECT_EQ(mat.restitution, 2);

    lua_settop(L, 0);
    cc::PhysicsContactInfo contact;
    contact.count = 2;
    contact.points[0] = cc::Vec2(1, 2);
    contact.points[1] = cc::Vec2(3, 4);
    contact.normal = cc::Vec2(0, 1);
    // A count of 2 gives a points list of two entries.
    luaconv_push_physics_contact_data(L, &contact);
    lua_setglobal(L, "c");
    contact.count = 1000;  // a corrupt count reads no further than the record
    // A count of 1000 is cut to the record's four points, which matches POINT_MAX in the script
    // below.
    luaconv_push_physics_contact_data(L, &contact);
    lua_setglobal(L, "big");
    // A null contact pushes nil.
    luaconv_push_physics_contact_data(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_EQ(run("assert(#c.points == 2 and c.points[2].x == 3 and c.normal.y == 1 and c.POINT_MAX == 4)"
                  "assert(#big.points == 4)"),
              "");

    lua_settop(L, 0);
    auto* shape = new TestShape();
    g_luaTypeNames[typeid(TestShape).name()] = "cc.Node";  // any registered class will do
    cc::PhysicsRayCastInfo info;
    info.shape = shape;
    info.end = cc::Vec2(5, 6);
    info.fraction = 0.5f;
    // The shape field is pushed under its dynamic class.
    luaconv_push_physics_ray_cast_info(L, info);
    lua_getfield(L, -1, "shape");
    EXPECT_EQ(typeOfTop(), "cc.Node");
    lua_pop(L, 1);
    lua_setglobal(L, "hit");
    // A null shape leaves out the shape field, while contact, normal and fraction are still
    // pushed.
    info.shape = nullptr;
    luaconv_push_physics_ray_cast_info(L, info);
    lua_setglobal(L, "miss");
    // The end point appears in Lua as "ended", and the unset start stays at the origin.
    EXPECT_EQ(run("assert(hit.ended.x == 5 and hit.ended.y == 6 and hit.fraction == 0.5 and hit.start.x == 0)"
                  "assert(miss.shape == nil and miss.contact and miss.normal and miss.fraction == 0.5)"),
              "");
    destroy(shape);
}

// A reader given the value at index 1, and a pusher given a default record.
template <class Record, bool (*Read)(lua_State*, int, Record*, const char*)>
bool readFirst(lua_State* L) {
    // A fresh default record for each call, so no read depends on an earlier case.
    Record record;
    return Read(L, 1, &record, "");
}
template <class Record, void (*Push)(lua_State*, const Record&)>
void pushDefault(lua_State* L) {
    // Leaves exactly one table, the pushed default record.
    Push(L, Record());
}

// The keys of each record, as the readers ask for them (through __index, in
// order) and as the pushers write them.
TEST_F(RecordConv, ReadersAskForTheRecordKeysInOrderAndPushersWriteThem) {
    struct Case {
        const char* record;
        bool (*read)(lua_State* L);
        void (*push)(lua_State* L);
        const char* keys;
    };
    // Keys are listed in the order the reader asks for them. The pusher is checked against the
    // same set, sorted.
    const Case cases[] = {
        {"font definition", readFirst<cc::FontDefinition, luaconv_read_font_definition>,
         pushDefault<cc::FontDefinition, luaconv_push_font_definition>,
         "fontName,fontSize,fontAlignmentH,fontAlignmentV,fontFillColor,fontDimensions,shadowEnabled,shadowOffset,"
         "shadowBlur,shadowOpacity,strokeEnabled,strokeColor,strokeSize"},
        {"TrueType configuration", readFirst<cc::_ttfConfig, luaconv_read_ttf_config>,
         pushDefault<cc::_ttfConfig, luaconv_push_ttf_config>,
         "fontFilePath,fontSize,glyphs,customGlyphs,distanceFieldEnabled,outlineSize"},
        {"uniform", readFirst<cc::Uniform, luaconv_read_uniform>, pushDefault<cc::Uniform, luaconv_push_uniform>,
         "location,size,type,name"},
        {"vertex attribute", readFirst<cc::VertexAttrib, luaconv_read_vertex_attrib>,
         pushDefault<cc::VertexAttrib, luaconv_push_vertex_attrib>, "index,size,type,name"},
        {"mesh attribute", readFirst<MeshAttributeInfo, luaconv_read_mesh_attribute>,
         pushDefault<MeshAttributeInfo, luaconv_push_mesh_attribute>, "size,type,vertexAttrib,attribSizeBytes"},
        {"physics material", readFirst<cc::PhysicsMaterial, luaconv_read_physics_material>,
         pushDefault<cc::PhysicsMaterial, luaconv_push_physics_material>, "density,restitution,friction"},
    };
    // The proxy and log are rebuilt each case, so the log holds only the current reader's keys.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Both effect flags on, so that every key of the font definition is read.
        ASSERT_EQ(run("log = {} proxy = setmetatable({}, {__index = function(_, k) log[#log + 1] = k"
                      " return ({shadowEnabled = true, strokeEnabled = true})[k] end})"),
                  "");
        lua_settop(L, 0);
        // The proxy is empty, so every field read goes through __index. It logs the key and
        // returns true only for the two flags; every other key gives nil.
        lua_getglobal(L, "proxy");
        EXPECT_TRUE(c.read(L));
        // The reader neither pops the proxy nor leaves anything above it.
        EXPECT_EQ(lua_gettop(L), 1);
        lua_settop(L, 0);
        push("table.concat(log, ',')");
        // The log joined with commas gives the reader's keys in request order.
        EXPECT_EQ(std::string(lua_tostring(L, -1)), c.keys);
        lua_settop(L, 0);

        c.push(L);
        EXPECT_EQ(lua_gettop(L), 1);
        lua_setglobal(L, "pushed");
        // Collects the pushed table's keys through pairs and sorts them in Lua, because pairs
        // gives no fixed order.
        push(
            "(function() local k = {} for key in pairs(pushed) do k[#k + 1] = key end table.sort(k)"
            " return table.concat(k, ',') end)()");
        std::vector<std::string> expected;
        std::stringstream keys(c.keys);
        // Splits the expected list on commas and sorts it the same way. For example,
        // "density,restitution,friction" becomes "density,friction,restitution".
        for (std::string key; std::getline(keys, key, ',');) expected.push_back(key);
        std::sort(expected.begin(), expected.end());
        std::string sorted;
        for (const std::string& key : expected) sorted += (sorted.empty() ? "" : ",") + key;
        // The pushed keys must match the read keys exactly, with none missing and none extra.
        EXPECT_EQ(std::string(lua_tostring(L, -1)), sorted);
        lua_settop(L, 0);
    }
}

// Records differ in what a value that is no number gives: the TrueType
// configuration's numbers take their default, the font definition's size and
// the mesh attribute read it as 0 and keep the default for nil alone.
TEST_F(RecordConv, ANonNumberGivesTheDefaultOnlyWhereTheRecordSaysSo) {
    struct Case {
        const char* expr;
        int (*read)(lua_State* L);
        int expected;
    };
    // Reads only the glyph set of a TrueType config.
    auto glyphs = [](lua_State* L) {
        cc::_ttfConfig c;
        luaconv_read_ttf_config(L, 1, &c);
        return static_cast<int>(c.glyphs);
    };
    auto fontSize = [](lua_State* L) {
        cc::FontDefinition d;
        luaconv_read_font_definition(L, 1, &d);
        return d._fontSize;
    };
    auto meshSize = [](lua_State* L) {
        MeshAttributeInfo m;
        // Preset to 7, so the {} row shows that nil gives the reader's 0, not the value already in
        // the record.
        m.size = 7;
        luaconv_read_mesh_attribute(L, 1, &m);
        return static_cast<int>(m.size);
    };
    // For glyphs, true and 'x' give the default 1, while '2' converts to 2. For fontSize, true and
    // 'x' give 0, and only an absent key gives 32. The mesh size is 0 for true and for nil alike.
    const Case cases[] = {
        {"{glyphs = true}", glyphs, 1},    {"{glyphs = 'x'}", glyphs, 1},
        {"{glyphs = '2'}", glyphs, 2},     {"{fontSize = true}", fontSize, 0},
        {"{fontSize = 'x'}", fontSize, 0}, {"{}", fontSize, 32},
        {"{size = true}", meshSize, 0},    {"{}", meshSize, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        EXPECT_EQ(c.read(L), c.expected);
    }
}

}  // namespace
