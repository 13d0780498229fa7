// Lua tables to and from cc::Value containers and the legacy __Array and
// __Dictionary, with the ownership of the objects they hold.
#include <string>

#include "base/AutoreleasePool.h"
#include "base/Value.h"
#include "deprecated/Array.h"
#include "deprecated/Boxes.h"
#include "deprecated/Dictionary.h"

#include "script_runtime/conversions/ContainerConversions.h"

#include "conv_test_util.h"

namespace {

using cc::Value;
using cc::ValueMap;
using cc::ValueMapIntKey;
using cc::ValueVector;

// Clears the current autorelease pool after each test so objects made by the conversions are
// released before ConvState tears down; drain does the same mid-test so reference counts can be
// checked.
class ContainerConv : public ConvState {
protected:
    void TearDown() override {
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
        ConvState::TearDown();
    }
    static void drain() { cc::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Nesting depth of the Lua value on top of the stack (0 for a non-table).
int luaDepth(lua_State* L) {
    // Works on a copy of the top value: each round counts a table and replaces the copy with its
    // element 1, until that element is no table, which is popped. For {{}} the count is 2 and the
    // stack is left as it was.
    int depth = 0;
    lua_pushvalue(L, -1);
    while (lua_istable(L, -1)) {
        ++depth;
        lua_rawgeti(L, -1, 1);
        lua_remove(L, -2);
    }
    lua_pop(L, 1);
    return depth;
}

// Counts vectors along element 0; a final empty vector counts as one more level. A vector holding
// one empty vector gives 1 from the loop plus 1, so 2; a non-vector gives 0.
int valueDepth(const Value& v) {
    int depth = 0;
    const Value* p = &v;
    while (p->getType() == Value::Type::VECTOR && !p->asValueVector().empty()) {
        ++depth;
        p = &p->asValueVector()[0];
    }
    return depth + (p->getType() == Value::Type::VECTOR ? 1 : 0);
}

TEST_F(ContainerConv, ReadValueFollowsTheValueRule) {
    ValueMap nested{{"b", Value("c")}};
    struct Case {
        const char* expr;
        Value expected;
    };
    const Value unchanged(42);
    // Each case starts from 42 in v; cases that expect unchanged show that nil, userdata and
    // functions are not converted, so v keeps its old value. A table with an array part gives only
    // that part as a vector, an empty table gives an empty map, numbers become doubles, and
    // unconvertible elements are dropped.
    const Case cases[] = {
        {"{1, 2, x = 3}", Value(ValueVector{Value(1.0), Value(2.0)})},
        {"{x = 3}", Value(ValueMap{{"x", Value(3.0)}})},
        {"{}", Value(ValueMap{})},
        {"'s'", Value("s")},
        {"true", Value(true)},
        {"5", Value(5.0)},
        {"{{1}, {a = {b = 'c'}}}",
         Value(ValueVector{Value(ValueVector{Value(1.0)}), Value(ValueMap{{"a", Value(nested)}})})},
        {"{1, io.stdout, print, 'z'}", Value(ValueVector{Value(1.0), Value("z")})},
        {"io.stdout", unchanged},
        {"print", unchanged},
        {"nil", unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        Value v = unchanged;
        EXPECT_TRUE(luaconv_read_value(L, 1, &v));
        EXPECT_EQ(v, c.expected) << v.getDescription();
        // Reading leaves the source value on the stack and pushes nothing.
        EXPECT_EQ(lua_gettop(L), 1);
    }
    Value v = unchanged;
    // Index 5 is above the top of the stack, and this read still succeeds; only a null output
    // pointer makes it fail.
    EXPECT_TRUE(luaconv_read_value(L, 5, &v));  // absent: nothing to read
    EXPECT_EQ(v, unchanged);
    EXPECT_FALSE(luaconv_read_value(L, 1, nullptr));
}

TEST_F(ContainerConv, ValueMapsTakeStringAndNumberKeys) {
    // Array positions become the keys "1" and "2", the number key becomes "2.5"; the boolean key
    // and the userdata value are dropped. Existing entries are kept unless replaced, giving 1, 2,
    // n, 2.5 and keep: five.
    push("{10, 'a', n = true, [true] = 1, u = io.stdout, [2.5] = 'half'}");
    ValueMap map{{"n", Value("old")}, {"keep", Value(1)}};
    ASSERT_TRUE(luaconv_read_value_map(L, 1, &map));
    EXPECT_EQ(map.size(), 5u);
    EXPECT_EQ(map["1"], Value(10.0));
    EXPECT_EQ(map["2"], Value("a"));
    EXPECT_EQ(map["n"], Value(true));  // replaced
    EXPECT_EQ(map["2.5"], Value("half"));
    EXPECT_EQ(map["keep"], Value(1));
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_type(L, 1), LUA_TTABLE);

    lua_settop(L, 0);
    push("{[7] = 1, ['8'] = 2, [2.5] = 3, x = 4, ['99999999999'] = 5}");
    ValueMapIntKey ints;
    // Int keys are made as follows: 2.5 becomes 2, the string '8' becomes 8, the non-numeric 'x'
    // becomes 0, and 99999999999 minus 23 times 4294967296 leaves 1215752191.
    ASSERT_TRUE(luaconv_read_value_map_int_key(L, 1, &ints));
    EXPECT_EQ(ints.size(), 5u);
    EXPECT_EQ(ints[7], Value(1.0));
    EXPECT_EQ(ints[8], Value(2.0));
    EXPECT_EQ(ints[2], Value(3.0));
    EXPECT_EQ(ints[0], Value(4.0));
    EXPECT_EQ(ints[1215752191], Value(5.0));  // the low 32 bits of the key

    lua_settop(L, 0);
    push("{1, nil, 3}");
    ValueVector vec{Value("first")};
    // The vector read appends to what vec already holds and skips the nil hole, so 3 still follows
    // 1.
    ASSERT_TRUE(luaconv_read_value_vector(L, 1, &vec));
    EXPECT_EQ(vec, (ValueVector{Value("first"), Value(1.0), Value(3.0)}));

    lua_settop(L, 0);
    push("'not a table'");
    EXPECT_FALSE(luaconv_read_value_map(L, 1, &map));
    EXPECT_FALSE(luaconv_read_value_map_int_key(L, 1, &ints));
    EXPECT_FALSE(luaconv_read_value_vector(L, 1, &vec));
    // Unlike luaconv_read_value, reading a vector from an absent index fails.
    EXPECT_FALSE(luaconv_read_value_vector(L, 2, &vec));
}

TEST_F(ContainerConv, PushRuleLeavesOutNoneAndBytes) {
    // A none value and an unsigned char value both push nil; an int pushes a number.
    luaconv_push_value(L, Value());
    luaconv_push_value(L, Value(static_cast<unsigned char>(3)));
    luaconv_push_value(L, Value(5));
    EXPECT_TRUE(lua_isnil(L, 1));
    EXPECT_TRUE(lua_isnil(L, 2));
    EXPECT_EQ(lua_tonumber(L, 3), 5);

    lua_settop(L, 0);
    // Inside containers the none and byte elements are left out, so vec has length 2, and int keys
    // arrive in Lua as strings, so ints['5'] is set and ints[5] is not.
    luaconv_push_value_vector(L, ValueVector{Value(), Value(1), Value(static_cast<unsigned char>(2)), Value("s")});
    lua_setglobal(L, "vec");
    luaconv_push_value_map_int_key(L, ValueMapIntKey{{5, Value("five")}});
    lua_setglobal(L, "ints");
    luaconv_push_value_map(L, ValueMap{{"f", Value(1.5f)}, {"b", Value(false)}, {"none", Value()}});
    lua_setglobal(L, "map");
    EXPECT_EQ(run("assert(#vec == 2 and vec[1] == 1 and vec[2] == 's')"
                  "assert(ints['5'] == 'five' and ints[5] == nil)"
                  "assert(map.f == 1.5 and map.b == false and map.none == nil)"),
              "");
}

TEST_F(ContainerConv, NestedValuesRoundTrip) {
    Value original(ValueMap{
        {"list", Value(ValueVector{Value(1.0), Value("two"), Value(ValueMap{{"three", Value(true)}})})},
        {"name", Value("x")},
        {"n", Value(2.5)},
    });
    // The original uses doubles throughout, since numbers read from Lua come back as doubles and
    // only then compare equal.
    luaconv_push_value(L, original);
    Value back;
    ASSERT_TRUE(luaconv_read_value(L, 1, &back));
    EXPECT_EQ(back, original) << back.getDescription();
}

TEST_F(ContainerConv, CyclicTablesAreReadAsFarAsTheyAreFinite) {
    // t[1] and t[3] refer back to t and are left out, so only 'x' remains; in the map, self and
    // the child's parent field are dropped the same way.
    push("(function() local t = {} t[1] = t t[2] = 'x' t[3] = t return t end)()");
    Value v;
    ASSERT_TRUE(luaconv_read_value(L, 1, &v));
    EXPECT_EQ(v, Value(ValueVector{Value("x")}));

    lua_settop(L, 0);
    push("(function() local m = {x = 1} m.self = m m.child = {parent = m, y = 2} return m end)()");
    ValueMap map;
    ASSERT_TRUE(luaconv_read_value_map(L, 1, &map));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["x"], Value(1.0));
    EXPECT_EQ(map["child"], Value(ValueMap{{"y", Value(2.0)}}));

    // Shared, non-cyclic subtables are read at each place.
    lua_settop(L, 0);
    push("(function() local s = {1} return {s, s} end)()");
    ASSERT_TRUE(luaconv_read_value(L, 1, &v));
    EXPECT_EQ(v, Value(ValueVector{Value(ValueVector{Value(1.0)}), Value(ValueVector{Value(1.0)})}));

    lua_settop(L, 0);
    // As an array, the entry t[2] that refers back to t is dropped, leaving 1 and d; d.me is
    // dropped too, so the dictionary keeps only v.
    push("(function() local t = {1} t[2] = t local d = {v = 'x'} d.me = d t[3] = d return t end)()");
    cc::__Array* array = nullptr;
    ASSERT_TRUE(luaconv_read_array(L, 1, &array));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->count(), 2);
    auto* dict = dynamic_cast<cc::__Dictionary*>(array->getObjectAtIndex(1));
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 1u);
    EXPECT_NE(dynamic_cast<cc::__String*>(dict->objectForKey("v")), nullptr);
}

TEST_F(ContainerConv, DeepNestingIsBoundedBothWays) {
    // Twenty thousand nested tables are read only down to a depth between 32 and 100, and reading
    // them as an array also succeeds.
    push("(function() local t = {} for i = 1, 20000 do t = {t} end return t end)()");
    Value v;
    ASSERT_TRUE(luaconv_read_value(L, 1, &v));
    int depth = valueDepth(v);
    EXPECT_GE(depth, 32);
    EXPECT_LE(depth, 100);
    cc::__Array* array = nullptr;
    ASSERT_TRUE(luaconv_read_array(L, 1, &array));

    // A deep engine value pushes a bounded table.
    Value deep(ValueVector{Value(1)});
    // Wrapping the one-element vector 1000 times gives 1001 vector levels, yet the pushed table is
    // again cut to between 32 and 100.
    for (int i = 0; i < 1000; ++i) {
        ValueVector wrap;
        wrap.push_back(std::move(deep));
        deep = Value(std::move(wrap));
    }
    lua_settop(L, 0);
    luaconv_push_value(L, deep);
    ASSERT_EQ(lua_gettop(L), 1);
    depth = luaDepth(L);
    EXPECT_GE(depth, 32);
    EXPECT_LE(depth, 100);

    // So does a legacy array that contains itself.
    cc::__Array* self = cc::__Array::create();
    self->addObject(cc::__Integer::create(1));
    self->addObject(self);
    self->addObject(cc::__String::create("end"));
    lua_settop(L, 0);
    luaconv_push_array(L, self);
    lua_setglobal(L, "a");
    EXPECT_EQ(run("assert(#a == 2 and a[1] == 1 and a[2] == 'end')"), "");
    self->removeObject(self, true);  // break the reference cycle
}

TEST_F(ContainerConv, ReadArrayBoxesScalarsAndRetainsOnlyEngineObjects) {
    auto* sprite = new TestSprite();
    setGlobal("sprite", sprite);
    unsigned before = sprite->getReferenceCount();
    // Numbers, strings and booleans become __Double, __String and __Bool, the sprite is stored
    // itself, tables become __Array or __Dictionary; io.stdout, print and the empty table are
    // dropped, giving six elements.
    push("{1, 's', true, sprite, io.stdout, {1, 2}, {k = 'v'}, {}, print}");
    cc::__Array* array = nullptr;
    ASSERT_TRUE(luaconv_read_array(L, 1, &array));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->count(), 6);
    EXPECT_DOUBLE_EQ(dynamic_cast<cc::__Double*>(array->getObjectAtIndex(0))->getValue(), 1.0);
    EXPECT_STREQ(dynamic_cast<cc::__String*>(array->getObjectAtIndex(1))->getCString(), "s");
    EXPECT_TRUE(dynamic_cast<cc::__Bool*>(array->getObjectAtIndex(2))->getValue());
    EXPECT_EQ(array->getObjectAtIndex(3), sprite);
    EXPECT_EQ(dynamic_cast<cc::__Array*>(array->getObjectAtIndex(4))->count(), 2);
    EXPECT_NE(dynamic_cast<cc::__Dictionary*>(array->getObjectAtIndex(5))->objectForKey("k"), nullptr);
    // The array holds one reference to the sprite; releasing the autoreleased array in drain gives
    // it back.
    EXPECT_EQ(sprite->getReferenceCount(), before + 1);
    drain();  // the array was autoreleased
    EXPECT_EQ(sprite->getReferenceCount(), before);

    lua_settop(L, 0);
    push("{}");
    // An empty table succeeds without writing the output; the 0x1 pointer would show any write.
    cc::__Array* untouched = reinterpret_cast<cc::__Array*>(0x1);
    EXPECT_TRUE(luaconv_read_array(L, 1, &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<cc::__Array*>(0x1));
    lua_settop(L, 0);
    push("7");
    EXPECT_FALSE(luaconv_read_array(L, 1, &array));
    destroy(sprite);
}

TEST_F(ContainerConv, ReadDictionaryKeysByText) {
    // Keys become text, so 2 becomes "2"; the boolean key and the function are dropped, leaving
    // two entries.
    push("{a = 1, [2] = 'x', [true] = 3, f = print}");
    cc::__Dictionary* dict = nullptr;
    ASSERT_TRUE(luaconv_read_dictionary(L, 1, &dict));
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_NE(dynamic_cast<cc::__Double*>(dict->objectForKey("a")), nullptr);
    EXPECT_NE(dynamic_cast<cc::__String*>(dict->objectForKey("2")), nullptr);

    lua_settop(L, 0);
    push("{[true] = 1}");
    // When no entry converts, the output is set to null, unlike luaconv_read_array, which leaves
    // it untouched.
    dict = reinterpret_cast<cc::__Dictionary*>(0x1);
    ASSERT_TRUE(luaconv_read_dictionary(L, 1, &dict));
    EXPECT_EQ(dict, nullptr);
}

TEST_F(ContainerConv, PushArrayConvertsBoxesAndPushesObjectsWithoutKeepingThem) {
    auto* sprite = new TestSprite();
    auto* unnamed = new TestUnnamed();
    cc::__Array* inner = cc::__Array::create();
    inner->addObject(cc::__Integer::create(1));
    cc::__Array* array = cc::__Array::create();
    array->addObject(inner);
    array->addObject(cc::__Bool::create(true));
    array->addObject(sprite);
    array->addObject(unnamed);  // no Lua class and no box: left out
    array->addObject(cc::__Float::create(0.5f));
    cc::__Dictionary* dict = cc::__Dictionary::create();
    dict->setObject(cc::__String::create("v"), "k");
    array->addObject(dict);
    array->addObject(nullptr);
    array->addObject(cc::__String::create("after the null element"));
    // Pushing converts boxes to plain Lua values and pushes the sprite as a cc.Sprite userdata
    // without retaining it, giving it a Lua id; the unnamed object is skipped, and #t == 5 shows
    // nothing after the null element reaches the table.
    unsigned before = sprite->getReferenceCount();

    luaconv_push_array(L, array);
    EXPECT_EQ(sprite->getReferenceCount(), before);
    EXPECT_NE(sprite->_luaId, 0);
    lua_setglobal(L, "t");
    lua_getglobal(L, "t");
    lua_rawgeti(L, -1, 3);
    EXPECT_EQ(typeOfTop(), "cc.Sprite");
    lua_settop(L, 0);
    EXPECT_EQ(run("assert(#t == 5) assert(t[1][1] == 1) assert(t[2] == true) assert(t[4] == 0.5)"
                  "assert(t[5].k == 'v')"),
              "");

    lua_settop(L, 0);
    luaconv_push_dictionary(L, dict);
    // Null containers push empty tables; the three setglobal calls pop in reverse, so nd gets the
    // null dictionary and d the real one.
    luaconv_push_array(L, nullptr);
    luaconv_push_dictionary(L, nullptr);
    lua_setglobal(L, "nd");
    lua_setglobal(L, "na");
    lua_setglobal(L, "d");
    EXPECT_EQ(run("assert(d.k == 'v') assert(next(na) == nil and next(nd) == nil)"), "");
    drain();
    destroy(sprite);
    destroy(unnamed);
}

TEST_F(ContainerConv, ArgumentsIntoArraysAndValueVectors) {
    auto* sprite = new TestSprite();
    setGlobal("sprite", sprite);
    lua_pushnil(L);  // the object the binding was called on
    push("3.9");
    push("'str'");
    push("{1}");
    push("sprite");
    cc::__Array* array = nullptr;
    // Four arguments are read from index 2, past the nil object; 3.9 is boxed as the __Integer 3
    // and the table {1} is left out, giving three elements; a count of 0 fails.
    ASSERT_TRUE(luaconv_read_args_array(L, 4, &array));
    ASSERT_EQ(array->count(), 3);
    EXPECT_EQ(dynamic_cast<cc::__Integer*>(array->getObjectAtIndex(0))->getValue(), 3);
    EXPECT_STREQ(dynamic_cast<cc::__String*>(array->getObjectAtIndex(1))->getCString(), "str");
    EXPECT_EQ(array->getObjectAtIndex(2), sprite);
    EXPECT_FALSE(luaconv_read_args_array(L, 0, &array));

    ValueVector values;
    // The value vector keeps 3.9 as a double and the table as a nested vector, and leaves out the
    // sprite.
    ASSERT_TRUE(luaconv_read_args_value_vector(L, 4, &values));
    ASSERT_EQ(values.size(), 3u);  // the object is left out
    EXPECT_EQ(values[0], Value(3.9));
    EXPECT_EQ(values[2], Value(ValueVector{Value(1.0)}));
    EXPECT_FALSE(luaconv_read_args_value_vector(L, 0, &values));

    // A userdata that is no engine object ends the reading; what came before stays.
    lua_settop(L, 0);
    lua_pushnil(L);
    push("1");
    push("io.stdout");
    push("2");
    array = nullptr;
    // io.stdout stops the reading, so the array exists and holds only the 1 read before it.
    EXPECT_FALSE(luaconv_read_args_array(L, 3, &array));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 1);

    // A destroyed object is skipped.
    drain();
    lua_settop(L, 0);
    lua_pushnil(L);
    push("sprite");
    destroy(sprite);
    array = nullptr;
    ASSERT_TRUE(luaconv_read_args_array(L, 1, &array));
    EXPECT_EQ(array->count(), 0);
    drain();
}

}  // namespace
