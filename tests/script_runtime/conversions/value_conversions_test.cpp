// Readers and pushers of numbers, texts, geometry and colours.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Types.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

#include "script_runtime/conversions/ValueConversions.h"

#include "conv_test_util.h"

namespace {

using ValueConv = ConvState;

// The signed int readers (int32, long, ssize) keep the low bits from -2^31 up
// to below 2^32, take the nearest end of the int range beyond (infinities
// too) and refuse NaN; the others keep the low bits of their width.
TEST_F(ValueConv, IntegerReadersTruncateKeepLowBitsAndNeverMisbehave) {
    // These are the ends the signed readers clamp to: "2^32 + 5" reads as kMax through int32, long
    // and ssize, while the uint32 reader keeps its low 32 bits and gives 5.
    const int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* expr;
        bool ok;
        int int32;
        long long int64;
        unsigned uint32;
        unsigned short ushort;
        // Worked values: 300 becomes 300 - 256 = 44, -1 becomes 255, and 65537 becomes 1 here and
        // in the ushort column alike.
        unsigned short byte;         // luaconv_read_uint16 keeps 8 bits
        // Only the "0/0" case sets this: the signed readers return false on NaN, while every other
        // reader accepts it and gives 0.
        bool signedRefused = false;  // the signed readers alone refuse it
    };
    // Traces through the table. "2^32 - 0.5" truncates to 4294967295, whose low 32 bits are -1 as
    // an int. "-2^31 - 1" is -2147483649 as int64, whose low 32 bits are 2147483647 and low 16
    // bits 65535. "2^70 + 2^40" keeps only 2^40 in 64 bits. Infinities give 0 to every reader but
    // the signed ones.
    const Case cases[] = {
        {"3.9", true, 3, 3, 3u, 3, 3},
        {"-2.7", true, -2, -2, 4294967294u, 65534, 254},
        {"300", true, 300, 300, 300u, 300, 44},
        {"65537", true, 65537, 65537, 65537u, 1, 1},
        {"-1", true, -1, -1, 4294967295u, 65535, 255},
        {"'12'", true, 12, 12, 12u, 12, 12},
        {"' 0x10 '", true, 16, 16, 16u, 16, 16},
        {"2^32 + 5", true, kMax, 4294967301LL, 5u, 5, 5},
        {"2^32", true, kMax, 4294967296LL, 0u, 0, 0},
        {"2^32 - 0.5", true, -1, 4294967295LL, 4294967295u, 65535, 255},
        {"0xFFFFFFFF", true, -1, 4294967295LL, 4294967295u, 65535, 255},
        {"2^31", true, kMin, 2147483648LL, 2147483648u, 0, 0},
        {"-2^31 - 0.5", true, kMin, -2147483648LL, 2147483648u, 0, 0},
        {"-2^31 - 1", true, kMin, -2147483649LL, 2147483647u, 65535, 255},
        {"2^70 + 2^40", true, kMax, 1099511627776LL, 0u, 0, 0},
        {"-2^70", true, kMin, 0, 0u, 0, 0},
        {"0/0", true, 0, 0, 0u, 0, 0, true},
        {"1/0", true, kMax, 0, 0u, 0, 0},
        {"-1/0", true, kMin, 0, 0u, 0, 0},
        {"nil", false, 0, 0, 0u, 0, 0},
        {"'abc'", false, 0, 0, 0u, 0, 0},
        {"true", false, 0, 0, 0u, 0, 0},
        {"{}", false, 0, 0, 0u, 0, 0},
    };
    // Each case starts from an empty stack, so the value always sits at index 1 and the same slot
    // feeds all eight readers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        // Every output starts at 99, so a reader that writes on failure shows up as a changed
        // value.
        int i32 = 99;
        long lng = 99;
        long ssz = 99;
        long long i64 = 99;
        unsigned u32 = 99;
        unsigned long ulng = 99;
        unsigned short u16 = 99, b = 99;
        // The three signed readers share one expected outcome, which differs from the rest only
        // for NaN.
        const bool signedOk = c.ok && !c.signedRefused;
        EXPECT_EQ(luaconv_read_int32(L, 1, &i32, "t"), signedOk);
        EXPECT_EQ(luaconv_read_long(L, 1, &lng, "t"), signedOk);
        EXPECT_EQ(luaconv_read_ssize(L, 1, &ssz, "t"), signedOk);
        EXPECT_EQ(luaconv_read_long_long(L, 1, &i64, "t"), c.ok);
        EXPECT_EQ(luaconv_read_uint32(L, 1, &u32, "t"), c.ok);
        EXPECT_EQ(luaconv_read_ulong(L, 1, &ulng, "t"), c.ok);
        EXPECT_EQ(luaconv_read_ushort(L, 1, &u16, "t"), c.ok);
        EXPECT_EQ(luaconv_read_uint16(L, 1, &b, "t"), c.ok);
        // A refused value must leave the outputs as they were; only the int32 and uint32 outputs
        // are checked for this.
        if (!c.ok) {
            EXPECT_EQ(i32, 99);
            EXPECT_EQ(u32, 99u);
            continue;
        }
        // When only the signed readers refuse the value, their outputs must still hold 99 while
        // the others have been written.
        if (signedOk) {
            EXPECT_EQ(i32, c.int32);
            EXPECT_EQ(lng, c.int32);
            EXPECT_EQ(ssz, c.int32);
        } else {
            EXPECT_EQ(i32, 99);
            EXPECT_EQ(lng, 99);
        }
        EXPECT_EQ(i64, c.int64);
        EXPECT_EQ(u32, c.uint32);
        // The ulong reader is held to the uint32 column, so it keeps the low 32 bits too: "2^32 +
        // 5" gives 5 here as well.
        EXPECT_EQ(ulng, c.uint32);
        EXPECT_EQ(u16, c.ushort);
        EXPECT_EQ(b, c.byte);
        // No reader may leave anything pushed: the single value is still the whole stack.
        EXPECT_EQ(lua_gettop(L), 1);
    }
}

// An index above the top counts as absent and gives false, even for the string reader, which
// otherwise accepts nil.
TEST_F(ValueConv, ScalarReadersRefuseAbsentArgumentsAndNullOutputs) {
    push("5");
    int i = 0;
    double d = 0;
    bool flag = true;
    std::string s = "keep";
    EXPECT_FALSE(luaconv_read_int32(L, 2, &i));
    EXPECT_FALSE(luaconv_read_number(L, 2, &d));
    EXPECT_FALSE(luaconv_read_bool(L, 2, &flag));
    EXPECT_FALSE(luaconv_read_string(L, 2, &s));
    // The refused read must not clear or overwrite the caller's string.
    EXPECT_EQ(s, "keep");
    // A null output pointer or a null state is refused with false, not dereferenced.
    EXPECT_FALSE(luaconv_read_int32(L, 1, nullptr));
    EXPECT_FALSE(luaconv_read_int32(nullptr, 1, &i));
}

// The number reader converts numeric strings, so '1e3' reads as 1000.
TEST_F(ValueConv, NumberBoolAndStringReaders) {
    double d = 0;
    push("'1e3'");
    EXPECT_TRUE(luaconv_read_number(L, -1, &d));
    EXPECT_EQ(d, 1000.0);

    struct BoolCase {
        const char* expr;
        bool ok;
        bool value;
    };
    // Only nil, false and true are accepted, and nil reads as false; 0, the string 'true' and
    // tables are refused rather than judged by Lua truthiness.
    const BoolCase bools[] = {{"nil", true, false}, {"false", true, false},   {"true", true, true},
                              {"0", false, false},  {"'true'", false, false}, {"{}", false, false}};
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        // The output starts as the opposite of the expected value, so a successful read must
        // really have written it.
        bool v = !c.value;
        EXPECT_EQ(luaconv_read_bool(L, 1, &v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }

    struct StringCase {
        const char* expr;
        bool ok;
        std::string value;
    };
    // nil gives an empty string with success, a number is turned into its text, and an embedded
    // zero byte is kept, giving length 3.
    const StringCase strings[] = {{"nil", true, ""},
                                  {"7", true, "7"},
                                  {"'a\\0b'", true, std::string("a\0b", 3)},
                                  {"true", false, ""},
                                  {"{}", false, ""}};
    for (const StringCase& c : strings) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        std::string v = "x";
        EXPECT_EQ(luaconv_read_string(L, 1, &v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    // A number read as a text becomes that text in its stack slot.
    lua_settop(L, 0);
    push("7");
    std::string seven;
    luaconv_read_string(L, 1, &seven);
    EXPECT_EQ(lua_type(L, 1), LUA_TSTRING);

    lua_settop(L, 0);
    push("nil");
    // nil at a present index gives the empty string, while an absent index gives the supplied
    // default.
    EXPECT_STREQ(luaconv_to_cstring(L, 1, "def"), "");
    EXPECT_STREQ(luaconv_to_cstring(L, 2, "def"), "def");
}

// Missing keys and values that are not numbers give 0, numeric strings are converted, the array
// part and extra keys are ignored, __index is followed, and doubles too large for a float become
// float infinities.
TEST_F(ValueConv, GeometryReadersTakeKeysWithDefaultsOfZero) {
    struct Case {
        const char* expr;
        bool ok;
        float x, y;
    };
    const Case cases[] = {
        {"{x = 3}", true, 3, 0},
        {"{1, 2}", true, 0, 0},
        {"{x = '4', y = 'a'}", true, 4, 0},
        {"{x = 1.5, y = -2, z = 9}", true, 1.5f, -2},
        {"setmetatable({}, {__index = {x = 7, y = 8}})", true, 7, 8},
        {"{x = 1e300, y = -1e300}", true, std::numeric_limits<float>::infinity(),
         -std::numeric_limits<float>::infinity()},
        {"nil", false, 0, 0},
        {"5", false, 0, 0},
        {"'x'", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        // Both outputs start at -1, so a refused value can be told apart from one that was read.
        cc::Vec2 v(-1, -1);
        EXPECT_EQ(luaconv_read_vec2(L, 1, &v), c.ok);
        cc::Vec2 p(-1, -1);
        // The point reader takes the same slot through -1 and must agree with the vec2 reader.
        EXPECT_EQ(luaconv_read_point(L, -1, &p), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(p, v);
        EXPECT_EQ(lua_gettop(L), 1);
    }
    cc::Vec2 v;
    lua_settop(L, 0);
    // With an empty stack, index 1 is absent and the reader returns false.
    EXPECT_FALSE(luaconv_read_vec2(L, 1, &v));  // absent

    lua_settop(L, 0);
    // One table feeds every reader, and each takes only its own keys; the rect, for example, takes
    // x, y, width and height.
    push("{x = 1, y = 2, z = 3, w = 4, width = 5, height = 6}");
    cc::Vec3 v3;
    cc::Vec4 v4;
    cc::Quaternion q;
    cc::Size size;
    cc::Rect rect;
    ASSERT_TRUE(luaconv_read_vec3(L, 1, &v3));
    ASSERT_TRUE(luaconv_read_vec4(L, 1, &v4));
    ASSERT_TRUE(luaconv_read_quaternion(L, 1, &q));
    ASSERT_TRUE(luaconv_read_size(L, 1, &size));
    ASSERT_TRUE(luaconv_read_rect(L, 1, &rect));
    EXPECT_EQ(v3, cc::Vec3(1, 2, 3));
    EXPECT_EQ(v4.w, 4);
    EXPECT_EQ(q.z, 3);
    EXPECT_EQ(q.w, 4);
    EXPECT_EQ(size, cc::Size(5, 6));
    EXPECT_EQ(rect.origin, cc::Vec2(1, 2));
    EXPECT_EQ(rect.size, cc::Size(5, 6));
}

// Each reader reads all of its keys, and a key that is not a number gives 0. With the __index that
// returns #k, each member gets the length of its key name: x gives 1, width 5 and height 6.
TEST_F(ValueConv, VectorQuaternionAndSizeReadersReadEveryKeyOrNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* expr;
        bool ok;
        float xyzw[4];
        float size[2];  // width, height
    };
    const Case cases[] = {
        {"{}", true, {0, 0, 0, 0}, {0, 0}},
        {"{x = 'a', y = true, z = '4', w = {}, width = '2.5', height = false}", true, {0, 0, 4, 0}, {2.5f, 0}},
        {"setmetatable({}, {__index = function(t, k) return #k end})", true, {1, 1, 1, 1}, {5, 6}},
        {"{x = 1e300, y = -1e300, z = -0.5, w = 2.75, width = -1, height = 1e300}",
         true,
         {inf, -inf, -0.5f, 2.75f},
         {-1, inf}},
        {"nil", false, {}, {}},
        {"5", false, {}, {}},
        {"'x'", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        // The string below the record checks that no reader disturbs lower slots, and that indexes
        // 2 and -1 name the same value.
        lua_pushliteral(L, "below");
        push(c.expr);
        cc::Vec2 v2(-9, -9);
        cc::Vec3 v3(-9, -9, -9);
        cc::Vec4 v4(-9, -9, -9, -9);
        cc::Quaternion q(-9, -9, -9, -9);
        cc::Size size(-9, -9);
        EXPECT_EQ(luaconv_read_vec2(L, -1, &v2), c.ok);
        EXPECT_EQ(luaconv_read_vec3(L, 2, &v3), c.ok);
        EXPECT_EQ(luaconv_read_vec4(L, -1, &v4), c.ok);
        EXPECT_EQ(luaconv_read_quaternion(L, 2, &q), c.ok);
        EXPECT_EQ(luaconv_read_size(L, -1, &size), c.ok);
        EXPECT_EQ(lua_gettop(L), 2);
        EXPECT_STREQ(lua_tostring(L, 1), "below");
        // On failure each output must still hold -9.
        const float* x = c.ok ? c.xyzw : nullptr;
        const float untouched[4] = {-9, -9, -9, -9};
        if (!x) x = untouched;
        EXPECT_EQ(v2, cc::Vec2(x[0], x[1]));
        EXPECT_EQ(v3, cc::Vec3(x[0], x[1], x[2]));
        EXPECT_EQ(v4, cc::Vec4(x[0], x[1], x[2], x[3]));
        EXPECT_EQ(q.x, x[0]);
        EXPECT_EQ(q.y, x[1]);
        EXPECT_EQ(q.z, x[2]);
        EXPECT_EQ(q.w, x[3]);
        EXPECT_EQ(size, c.ok ? cc::Size(c.size[0], c.size[1]) : cc::Size(-9, -9));
    }

    // The keys are read in the order of the record's members.
    lua_settop(L, 0);
    // This __index appends each key to the global order and returns nil, so every member reads as
    // 0 and the log records the read order.
    push("setmetatable({}, {__index = function(t, k) order = (order or '') .. k .. ' ' end})");
    cc::Vec2 v2;
    cc::Vec4 v4;
    cc::Size size;
    ASSERT_TRUE(luaconv_read_vec2(L, 1, &v2));
    ASSERT_TRUE(luaconv_read_vec4(L, 1, &v4));
    ASSERT_TRUE(luaconv_read_size(L, 1, &size));
    // The read order is x y for vec2, then x y z w for vec4, then width height for size.
    EXPECT_EQ(run("assert(order == 'x y x y z w width height ', order)"), "");

    // No state or no record: false.
    EXPECT_FALSE(luaconv_read_vec3(nullptr, 1, nullptr));
    // A null output is refused even when the value is a readable table.
    EXPECT_FALSE(luaconv_read_quaternion(L, 1, nullptr));
    EXPECT_FALSE(luaconv_read_size(L, 1, nullptr));
}

// Colour bytes keep the low 8 bits of the truncated value: 256 gives 0, -1 gives 255, 12.9 gives
// 12 and 511 gives 255. The blend dst of -1 keeps 32 bits and gives 4294967295.
TEST_F(ValueConv, ColourAndBlendReadersKeepTheLowBitsOfTheirFields) {
    push("{r = 256, g = -1, b = 12.9, a = 511, src = 1, dst = -1}");
    cc::Color3B c3;
    cc::Color4B c4;
    cc::BlendFunc blend;
    ASSERT_TRUE(luaconv_read_color3b(L, 1, &c3));
    ASSERT_TRUE(luaconv_read_color4b(L, 1, &c4));
    ASSERT_TRUE(luaconv_read_blend_func(L, 1, &blend));
    EXPECT_EQ(c3, cc::Color3B(0, 255, 12));
    EXPECT_EQ(c4, cc::Color4B(0, 255, 12, 255));
    EXPECT_EQ(blend.src, 1u);
    EXPECT_EQ(blend.dst, 4294967295u);

    // The Color3B pusher writes r, g and b and no a key.
    luaconv_push_color3b(L, c3);
    lua_setglobal(L, "pushed");
    EXPECT_EQ(run("assert(pushed.r == 0 and pushed.g == 255 and pushed.b == 12 and pushed.a == nil)"), "");

    lua_settop(L, 0);
    // Color4F takes its values as they stand, with no clamping: a = 2 stays 2.
    push("{r = 0.25, g = 0.5, b = 1, a = 2}");
    cc::Color4F f;
    ASSERT_TRUE(luaconv_read_color4f(L, 1, &f));
    EXPECT_EQ(f, cc::Color4F(0.25f, 0.5f, 1, 2));
}

// Every key is read with ordinary indexing; nil and values that are no
// numbers give 0, and each member is written. A value that is no table
// leaves the record as it was.
TEST_F(ValueConv, RectColourAndBlendReadersReadEveryKeyOrNothing) {
    // Worked values: a = 300 is 44 as a byte but 300 as a float. g = 256.9 truncates to 256 and
    // becomes byte 0. b = 2^40 + 3 keeps 3. The #k __index gives 1 for each colour key and 3 for
    // src and dst.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* expr;
        bool ok;
        float rect[4];           // x, y, width, height
        unsigned char bytes[4];  // r, g, b, a as Color4B (Color3B: the first three)
        float floats[4];         // r, g, b, a as Color4F
        unsigned blend[2];       // src, dst
    };
    const Case cases[] = {
        {"{}", true, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}},
        {"{x = 'a', y = true, width = {}, height = '4', r = '7', g = 'z', b = false, a = 300, src = '1', dst = {}}",
         true,
         {0, 0, 0, 4},
         {7, 0, 0, 44},
         {7, 0, 0, 300},
         {1, 0}},
        {"setmetatable({}, {__index = function(t, k) return #k end})",
         true,
         {1, 1, 5, 6},
         {1, 1, 1, 1},
         {1, 1, 1, 1},
         {3, 3}},
        {"{x = 1e300, y = -1e300, width = -0.5, height = 2.75, r = -1, g = 256.9, b = 2^40 + 3, a = 12.5,"
         " src = -1, dst = 2^32 + 5}",
         true,
         {inf, -inf, -0.5f, 2.75f},
         {255, 0, 3, 12},
         {-1, 256.9f, 1099511627779.f, 12.5f},
         {4294967295u, 5}},
        {"nil", false, {}, {}, {}, {}},
        {"5", false, {}, {}, {}, {}},
        {"'x'", false, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        // The sentinel string and the mixed use of 2 and -1 check the same things as in the vector
        // test.
        lua_pushliteral(L, "below");
        push(c.expr);
        const cc::Rect before(-9, -9, -9, -9);
        cc::Rect rect = before;
        cc::Color3B c3(9, 9, 9);
        cc::Color4B c4(9, 9, 9, 9);
        cc::Color4F c4f(-9, -9, -9, -9);
        cc::BlendFunc blend(9, 9);
        EXPECT_EQ(luaconv_read_rect(L, -1, &rect), c.ok);
        EXPECT_EQ(luaconv_read_color3b(L, 2, &c3), c.ok);
        EXPECT_EQ(luaconv_read_color4b(L, -1, &c4), c.ok);
        EXPECT_EQ(luaconv_read_color4f(L, 2, &c4f), c.ok);
        EXPECT_EQ(luaconv_read_blend_func(L, -1, &blend), c.ok);
        EXPECT_EQ(lua_gettop(L), 2);
        EXPECT_STREQ(lua_tostring(L, 1), "below");
        // A value that is not a table leaves every record exactly as it was.
        if (!c.ok) {
            EXPECT_TRUE(rect.equals(before));
            EXPECT_EQ(c3, cc::Color3B(9, 9, 9));
            EXPECT_EQ(c4, cc::Color4B(9, 9, 9, 9));
            EXPECT_EQ(c4f, cc::Color4F(-9, -9, -9, -9));
            EXPECT_EQ(blend, cc::BlendFunc(9, 9));
            continue;
        }
        EXPECT_EQ(rect.origin.x, c.rect[0]);
        EXPECT_EQ(rect.origin.y, c.rect[1]);
        EXPECT_EQ(rect.size.width, c.rect[2]);
        EXPECT_EQ(rect.size.height, c.rect[3]);
        EXPECT_EQ(c3, cc::Color3B(c.bytes[0], c.bytes[1], c.bytes[2]));
        EXPECT_EQ(c4, cc::Color4B(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]));
        EXPECT_EQ(c4f, cc::Color4F(c.floats[0], c.floats[1], c.floats[2], c.floats[3]));
        EXPECT_EQ(blend.src, c.blend[0]);
        EXPECT_EQ(blend.dst, c.blend[1]);
    }

    // The keys are read in the order of the record's members.
    lua_settop(L, 0);
    push("setmetatable({}, {__index = function(t, k) order = (order or '') .. k .. ' ' end})");
    cc::Rect rect;
    cc::Color4B c4;
    cc::BlendFunc blend;
    ASSERT_TRUE(luaconv_read_rect(L, 1, &rect));
    ASSERT_TRUE(luaconv_read_color4b(L, 1, &c4));
    ASSERT_TRUE(luaconv_read_blend_func(L, 1, &blend));
    // The rect is read as x y width height, the Color4B as r g b a, and the blend as src dst.
    EXPECT_EQ(run("assert(order == 'x y width height r g b a src dst ', order)"), "");

    // No state or no record: false.
    EXPECT_FALSE(luaconv_read_rect(nullptr, 1, &rect));
    EXPECT_FALSE(luaconv_read_color4f(L, 1, nullptr));
    EXPECT_FALSE(luaconv_read_blend_func(L, 1, nullptr));
}

// Each pusher adds exactly one table, so the nine tables sit at 1 to 9 in the order they were
// pushed.
TEST_F(ValueConv, PushersRoundTripThroughTheReaders) {
    int top = lua_gettop(L);
    luaconv_push_vec2(L, cc::Vec2(1.5f, -2));
    luaconv_push_vec3(L, cc::Vec3(1, 2, 3));
    luaconv_push_vec4(L, cc::Vec4(1, 2, 3, 4));
    luaconv_push_quaternion(L, cc::Quaternion(0.5f, 0.25f, 0, 1));
    luaconv_push_size(L, cc::Size(30, 40));
    luaconv_push_rect(L, cc::Rect(1, 2, 3, 4));
    luaconv_push_color4b(L, cc::Color4B(1, 2, 3, 4));
    luaconv_push_color4f(L, cc::Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    luaconv_push_blend_func(L, cc::BlendFunc(GL_SRC_ALPHA, GL_ONE));
    ASSERT_EQ(lua_gettop(L), top + 9);
    cc::Vec2 v2;
    cc::Vec3 v3;
    cc::Vec4 v4;
    cc::Quaternion q;
    cc::Size s;
    cc::Rect r;
    cc::Color4B c4;
    cc::Color4F c4f;
    cc::BlendFunc bf;
    ASSERT_TRUE(luaconv_read_vec2(L, 1, &v2));
    ASSERT_TRUE(luaconv_read_vec3(L, 2, &v3));
    ASSERT_TRUE(luaconv_read_vec4(L, 3, &v4));
    ASSERT_TRUE(luaconv_read_quaternion(L, 4, &q));
    ASSERT_TRUE(luaconv_read_size(L, 5, &s));
    ASSERT_TRUE(luaconv_read_rect(L, 6, &r));
    ASSERT_TRUE(luaconv_read_color4b(L, 7, &c4));
    ASSERT_TRUE(luaconv_read_color4f(L, 8, &c4f));
    ASSERT_TRUE(luaconv_read_blend_func(L, 9, &bf));
    EXPECT_EQ(v2, cc::Vec2(1.5f, -2));
    EXPECT_EQ(v3, cc::Vec3(1, 2, 3));
    // For vec4 only the sum of the members is checked.
    EXPECT_EQ(v4.x + v4.y + v4.z + v4.w, 10);
    EXPECT_EQ(q.x, 0.5f);
    EXPECT_EQ(q.y, 0.25f);
    EXPECT_EQ(q.w, 1);
    EXPECT_EQ(s, cc::Size(30, 40));
    EXPECT_EQ(r.origin, cc::Vec2(1, 2));
    EXPECT_EQ(r.size, cc::Size(3, 4));
    EXPECT_EQ(c4, cc::Color4B(1, 2, 3, 4));
    EXPECT_EQ(c4f, cc::Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(bf, cc::BlendFunc(GL_SRC_ALPHA, GL_ONE));

    // Pushed tables use plain keys only.
    lua_pushvalue(L, 6);
    lua_setglobal(L, "rect");
    EXPECT_EQ(run("local n = 0 for k in pairs(rect) do n = n + 1 end "
                  "assert(n == 4 and rect.x == 1 and rect.y == 2 and rect.width == 3 and rect.height == 4)"),
              "");
}

// A record that lacks ty is refused, yet the members read before the missing key have already been
// written. So a, d and tx change while ty keeps its -1.
TEST_F(ValueConv, AffineTransformNeedsEveryKey) {
    push("{a = 1, b = 2, c = 3, d = 4, tx = 5}");
    cc::AffineTransform t{};
    t.tx = 0;
    t.ty = -1;
    EXPECT_FALSE(luaconv_read_affine_transform(L, 1, &t));
    EXPECT_EQ(t.a, 1);
    EXPECT_EQ(t.d, 4);
    EXPECT_EQ(t.tx, 5);
    EXPECT_EQ(t.ty, -1);
    EXPECT_EQ(lua_gettop(L), 1);

    lua_settop(L, 0);
    // A table pushed with all six members reads back whole, and the stack stays at the one table.
    luaconv_push_affine_transform(L, cc::AffineTransformMake(1, 2, 3, 4, 5, 6));
    cc::AffineTransform back{};
    ASSERT_TRUE(luaconv_read_affine_transform(L, 1, &back));
    EXPECT_EQ(lua_gettop(L), 1);
    const float expected[6] = {1, 2, 3, 4, 5, 6};
    const float got[6] = {back.a, back.b, back.c, back.d, back.tx, back.ty};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

// The matrix reader needs sixteen entries: fifteen are refused and so is a string. Entries that
// are not numbers give 0, and '16' is converted. Lua entry k lands in m[k - 1].
TEST_F(ValueConv, Mat4IsAListOfSixteenNumbers) {
    cc::Mat4 m;
    push("{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15}");
    EXPECT_FALSE(luaconv_read_mat4(L, 1, &m));
    lua_settop(L, 0);
    push("'0123456789abcdef'");
    EXPECT_FALSE(luaconv_read_mat4(L, 1, &m));
    lua_settop(L, 0);
    push("{1,2,'x',4,5,6,7,8,9,10,11,12,13,14,15,'16'}");
    ASSERT_TRUE(luaconv_read_mat4(L, 1, &m));
    EXPECT_EQ(m.m[1], 2);
    EXPECT_EQ(m.m[2], 0);
    EXPECT_EQ(m.m[15], 16);

    lua_settop(L, 0);
    luaconv_push_mat4(L, m);
    cc::Mat4 back;
    ASSERT_TRUE(luaconv_read_mat4(L, 1, &back));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.m[i], m.m[i]) << i;
}

// The vector readers append to what the vector already holds, keeping "old". The string reader
// takes strings and numbers, writing 2.5 as "2.5"; the float and int readers take numbers only,
// and the int reader truncates 2.5 to 2. Booleans and tables are skipped by every reader.
TEST_F(ValueConv, StandardVectorsAppendTheElementsOfTheirKind) {
    push("{'a', 1, true, 'b', {}, 2.5}");
    std::vector<std::string> strings{"old"};
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<unsigned short> shorts;
    ASSERT_TRUE(luaconv_read_std_vector_string(L, 1, &strings));
    ASSERT_TRUE(luaconv_read_std_vector_float(L, 1, &floats));
    ASSERT_TRUE(luaconv_read_std_vector_int(L, 1, &ints));
    EXPECT_EQ(strings, (std::vector<std::string>{"old", "a", "1", "b", "2.5"}));
    EXPECT_EQ(floats, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));

    lua_settop(L, 0);
    // The ushort vector keeps 16 low bits: -1 gives 65535 and 65537 gives 1, and NaN gives 0.
    push("{-1, 65537, 0/0}");
    ASSERT_TRUE(luaconv_read_std_vector_ushort(L, 1, &shorts));
    EXPECT_EQ(shorts, (std::vector<unsigned short>{65535, 1, 0}));

    // Index 2 is above the top and is refused; a number in place of a table is refused as well.
    EXPECT_FALSE(luaconv_read_std_vector_int(L, 2, &ints));  // above the top
    lua_settop(L, 0);
    push("5");
    EXPECT_FALSE(luaconv_read_std_vector_int(L, 1, &ints));

    lua_settop(L, 0);
    luaconv_push_std_vector_string(L, {"x", "y"});
    luaconv_push_std_vector_int(L, {3, 4, 5});
    luaconv_push_std_vector_float(L, {0.5f});
    luaconv_push_std_vector_ushort(L, {});
    // lua_setglobal pops the top value, so the last table pushed, the ushort one, is named first;
    // the names are given in reverse push order.
    lua_setglobal(L, "us");
    lua_setglobal(L, "fs");
    lua_setglobal(L, "is");
    lua_setglobal(L, "ss");
    EXPECT_EQ(run("assert(#ss == 2 and ss[1] == 'x' and ss[2] == 'y')"
                  "assert(#is == 3 and is[3] == 5) assert(fs[1] == 0.5) assert(next(us) == nil)"),
              "");
}

// An empty table succeeds yet writes neither output: points stays null and count stays -1.
TEST_F(ValueConv, PointArrays) {
    cc::Vec2* points = nullptr;
    int count = -1;
    push("{}");
    EXPECT_TRUE(luaconv_read_vec2_array(L, 1, &points, &count));
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(count, -1);

    lua_settop(L, 0);
    // A single element that is not a table makes the whole read fail, and no array is handed back.
    push("{{x = 1, y = 2}, 5}");
    EXPECT_FALSE(luaconv_read_vec2_array(L, 1, &points, &count));
    EXPECT_EQ(points, nullptr);

    lua_settop(L, 0);
    // A missing key in an element reads as 0, so {y = 4} becomes (0, 4).
    push("{{x = 1, y = 2}, {y = 4}}");
    ASSERT_TRUE(luaconv_read_vec2_array(L, 1, &points, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(points[0], cc::Vec2(1, 2));
    EXPECT_EQ(points[1], cc::Vec2(0, 4));
    EXPECT_EQ(lua_gettop(L), 1);

    lua_settop(L, 0);
    // The caller owns the array and frees it with delete[]. The pushed table keeps its own
    // numbers, so the array can be freed before the table is read back.
    luaconv_push_vec2_array(L, points, count);
    delete[] points;
    points = nullptr;
    cc::Vec2* back = nullptr;
    ASSERT_TRUE(luaconv_read_vec2_array(L, 1, &back, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(back[1], cc::Vec2(0, 4));
    delete[] back;
}

// The sparse table holds only 30 entries, yet its length border is 2^29. The reader must return
// false and leave points null rather than size an allocation from that border.
TEST_F(ValueConv, PointArrayLengthOfASparseTableSizesNoAllocation) {
    // The length operator may report a border far beyond what the table
    // holds; the reader must not allocate for it.
    // Explicit keys of a constructor go to the hash part, where the length
    // operator follows 1, 2, 4, ... up to the last of them.
    std::string ctor = "{";
    // k doubles from 1 to 2^29, giving the keys 1, 2, 4, and so on: 30 entries in all.
    for (long long k = 1; k <= (1LL << 29); k *= 2) ctor += "[" + std::to_string(k) + "] = {}, ";
    push(ctor + "}");
    // This guards the premise: the reported length really is far beyond the 30 stored entries.
    ASSERT_GT(lua_objlen(L, 1), 100000000u);
    cc::Vec2* points = nullptr;
    int count = 0;
    EXPECT_FALSE(luaconv_read_vec2_array(L, 1, &points, &count));
    EXPECT_EQ(points, nullptr);
}

}  // namespace
