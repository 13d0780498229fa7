// The shared table helpers and the field-table record reader: how each kind
// of field reads every sort of Lua value, ordinary against raw indexing, and
// the order in which keys are read and written.
#include <string>

#include "text/FontTypes.h"

#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/RecordFields.h"

#include "conv_test_util.h"

namespace {

using namespace luaconv_table;
using TableFields = ConvState;

enum class Mode { Off = 0, On = 4 };

// One member per kind, with marks that show whether a read kept them.
struct Sample {
    std::string text = "kept";
    int number = -7;
    unsigned int count = 7;
    bool flag = true;
    int orNil = -7;
    unsigned int countOrNil = 7;
    Mode mode = Mode::Off;
    float weight = -7;
    float scale = -7;
    cc::Color3B color = cc::Color3B(1, 2, 3);
    cc::Size size = cc::Size(-7, -7);
};

constexpr RecordField<Sample> kSampleFields[] = {
    field<&Sample::text>("text", FieldKind::Text),
    field<&Sample::number>("number", FieldKind::Int, 5),
    field<&Sample::count>("count", FieldKind::Uint, 6),
    field<&Sample::flag>("flag", FieldKind::Bool),
    field<&Sample::orNil>("orNil", FieldKind::IntOrNil, 32),
    field<&Sample::countOrNil>("countOrNil", FieldKind::UintOrNil, 9),
    field<&Sample::mode>("mode", FieldKind::IntOrNil),
    field<&Sample::weight>("weight", FieldKind::FloatOrNil, 0.5),
    field<&Sample::scale>("scale", FieldKind::FloatIfSet),
    field<&Sample::color>("color", FieldKind::Color3BIfSet),
    field<&Sample::size>("size", FieldKind::SizeIfSet),
};

// Every field given the same Lua value, read into a fresh sample.
Sample readAll(lua_State* L, const char* value) {
    std::string code = "local v = " + std::string(value) +
                       " return {text = v, number = v, count = v, flag = v, orNil = v, countOrNil = v,"
                       " mode = v, weight = v, scale = v, color = v, size = v}";
    luaL_loadstring(L, code.c_str());
    lua_call(L, 0, 1);
    Sample s;
    readFields(L, lua_gettop(L), s, kSampleFields);
    lua_pop(L, 1);
    return s;
}

TEST_F(TableFields, EachKindReadsEveryKindOfValue) {
    struct Case {
        const char* value;
        std::string text;
        int number;
        unsigned int count;
        bool flag;
        int orNil;
        unsigned int countOrNil;
        Mode mode;
        float weight;
        float scale;
        cc::Color3B color;
        cc::Size size;
    };
    const cc::Color3B kept(1, 2, 3);
    const cc::Size keptSize(-7, -7);
    const Case cases[] = {
        // nil: the defaults, and the *IfSet members untouched.
        {"nil", "", 5, 6, false, 32, 9, Mode::Off, 0.5f, -7, kept, keptSize},
        // A number: Int truncates toward zero, Uint keeps the low 32 bits.
        {"-2.9", "-2.9", -2, 4294967294u, false, -2, 4294967294u, static_cast<Mode>(-2), -2.9f, -2.9f, kept, keptSize},
        {"4", "4", 4, 4, false, 4, 4, Mode::On, 4, 4, kept, keptSize},
        // A numeric string passes as a number and as a text.
        {"'12'", "12", 12, 12, false, 12, 12, static_cast<Mode>(12), 12, 12, kept, keptSize},
        // A boolean is no number: Int gives its default, IntOrNil reads it as 0.
        {"true", "", 5, 6, true, 0, 0, Mode::Off, 0, 0, kept, keptSize},
        {"false", "", 5, 6, false, 0, 0, Mode::Off, 0, 0, kept, keptSize},
        // A table fills the nested members; every other member reads it as no value.
        {"{r = 10, g = 20, b = 30, width = 3, height = 4}", "", 5, 6, false, 0, 0, Mode::Off, 0, 0,
         cc::Color3B(10, 20, 30), cc::Size(3, 4)},
        {"'text'", "text", 5, 6, false, 0, 0, Mode::Off, 0, 0, kept, keptSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Sample s = readAll(L, c.value);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.number, c.number);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.flag, c.flag);
        EXPECT_EQ(s.orNil, c.orNil);
        EXPECT_EQ(s.countOrNil, c.countOrNil);
        EXPECT_EQ(s.mode, c.mode);
        EXPECT_EQ(s.weight, c.weight);
        EXPECT_EQ(s.scale, c.scale);
        EXPECT_EQ(s.color, c.color);
        EXPECT_EQ(s.size, c.size);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(TableFields, FieldsAreReadInTableOrderThroughIndexAndWrittenBack) {
    // A proxy whose __index logs each key it is asked for.
    ASSERT_EQ(run("log = {} proxy = setmetatable({}, {__index = function(_, k) log[#log + 1] = k"
                  " return ({text = 'x', number = 3, color = {r = 1, g = 1, b = 1}})[k] end})"),
              "");
    lua_getglobal(L, "proxy");
    Sample s;
    readFields(L, 1, s, kSampleFields);
    EXPECT_EQ(s.text, "x");
    EXPECT_EQ(s.number, 3);
    EXPECT_EQ(s.color, cc::Color3B(1, 1, 1));
    lua_settop(L, 0);
    EXPECT_EQ(run("assert(table.concat(log, ',') == 'text,number,count,flag,orNil,countOrNil,mode,weight,scale,"
                  "color,size', table.concat(log, ','))"),
              "");

    // The pusher writes every field, nested records as tables, and the
    // reader gets the same record back.
    s.flag = true;
    s.mode = Mode::On;
    s.size = cc::Size(8, 9);
    pushRecord(L, s, kSampleFields);
    lua_setglobal(L, "t");
    EXPECT_EQ(run("local n = 0 for _ in pairs(t) do n = n + 1 end assert(n == 11, n)"
                  "assert(t.text == 'x' and t.number == 3 and t.count == 6 and t.flag == true and t.mode == 4)"
                  "assert(t.color.r == 1 and t.size.width == 8 and t.weight == 0.5 and t.scale == -7)"),
              "");
    lua_getglobal(L, "t");
    Sample back;
    ASSERT_TRUE(readRecord(L, 1, &back, kSampleFields));
    EXPECT_EQ(back.text, s.text);
    EXPECT_EQ(back.count, s.count);
    EXPECT_EQ(back.mode, s.mode);
    EXPECT_EQ(back.scale, s.scale);
    EXPECT_EQ(back.size, s.size);
    lua_settop(L, 0);
    push("3");
    EXPECT_FALSE(readRecord(L, 1, &back, kSampleFields));
    EXPECT_FALSE(readRecord(L, 1, static_cast<Sample*>(nullptr), kSampleFields));
}

TEST_F(TableFields, KindsSuitOnlyTheirMemberTypes) {
    using record_detail::suits;
    static_assert(suits<std::string>(FieldKind::Text) && suits<cc::OwnedText>(FieldKind::Text), "");
    static_assert(!suits<int>(FieldKind::Text) && !suits<bool>(FieldKind::Text), "");
    static_assert(suits<int>(FieldKind::Int) && suits<Mode>(FieldKind::IntOrNil), "");
    static_assert(!suits<unsigned int>(FieldKind::Int) && !suits<int>(FieldKind::Uint), "");
    static_assert(!suits<bool>(FieldKind::Uint) && !suits<bool>(FieldKind::Int), "");
    static_assert(!suits<double>(FieldKind::FloatOrNil) && !suits<int>(FieldKind::FloatIfSet), "");
    static_assert(!suits<cc::Size>(FieldKind::Color3BIfSet) && !suits<cc::Color3B>(FieldKind::SizeIfSet), "");
    static_assert(!record_detail::hasDefault(FieldKind::FloatIfSet) && record_detail::hasDefault(FieldKind::Uint), "");
    // The same checks at run time, so that a change to them shows here too.
    EXPECT_TRUE(suits<float>(FieldKind::FloatIfSet));
    EXPECT_FALSE(suits<float>(FieldKind::Int));
}

TEST_F(TableFields, OrdinaryAndRawIndexingStayApart) {
    push("setmetatable({own = 1}, {__index = {inherited = '2.5', flag = true}})");
    struct Case {
        const char* key;
        double number;  // fieldNumber with default 9
        int integer;    // fieldInt with default 9
        std::string text;
        bool flag;
        bool rawNil;
    };
    const Case cases[] = {
        {"own", 1, 1, "1", false, false},
        {"inherited", 2.5, 2, "2.5", false, true},
        {"flag", 0, 9, "", true, true},
        {"missing", 9, 9, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fieldNumber(L, 1, c.key, 9), c.number);
        EXPECT_EQ(fieldInt(L, 1, c.key, 9), c.integer);
        EXPECT_EQ(fieldUint(L, 1, c.key, 9), static_cast<unsigned int>(c.integer));
        EXPECT_EQ(fieldText(L, 1, c.key), c.text);
        EXPECT_EQ(fieldBool(L, 1, c.key), c.flag);
        rawField(L, 1, c.key);
        EXPECT_EQ(lua_isnil(L, -1) != 0, c.rawNil);
        lua_pop(L, 1);
        getField(L, 1, c.key);
        EXPECT_EQ(lua_isnil(L, -1) != 0, std::string(c.key) == "missing");
        lua_pop(L, 1);
        EXPECT_EQ(lua_gettop(L), 1);
    }
}

TEST_F(TableFields, PresenceOfIndexes) {
    push("1");
    push("2");
    struct Case {
        int index;
        bool present;
    };
    const Case cases[] = {
        {1, true},
        {2, true},
        {3, false},
        {-1, true},
        {-2, true},
        {-3, false},
        {0, true},
        {LUA_REGISTRYINDEX, true},
        {LUA_GLOBALSINDEX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(present(L, c.index), c.present);
    }
}

TEST_F(TableFields, SettersWriteRawIntoTheTableOnTop) {
    // A __newindex that would swallow writes: the setters go past it.
    push("setmetatable({}, {__newindex = function() error('no ordinary set') end})");
    setNumber(L, "n", 2.5);
    setString(L, "bytes", "a\0b", 3);
    setString(L, "text", "a\0b");
    setBool(L, "yes", true);
    setFunction(L, "f", [](lua_State* L) {
        lua_pushinteger(L, 42);
        return 1;
    });
    lua_newtable(L);
    setNumber(L, "x", 1);
    setTable(L, "inner");
    EXPECT_EQ(lua_gettop(L), 1);
    lua_setglobal(L, "t");
    EXPECT_EQ(run("assert(t.n == 2.5 and t.bytes == 'a\\0b' and #t.bytes == 3 and t.text == 'a')"
                  "assert(t.yes == true and t.f() == 42 and t.inner.x == 1)"),
              "");
}

}  // namespace
