/*
 * Checks the tagged value type that carries strings, numbers, booleans, arrays, dictionaries and
 * engine objects into Lua. A nested dictionary is pushed through the engine's Lua stack and read
 * back with Lua asserts. The other tests check reference counts on object values through copy and
 * assignment, and that copying an array gives a separate array.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include "base/Ref.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaTaggedValue.h"

namespace {
struct Thing : cc::Ref {};

// Runs a Lua check on the value just pushed (argument v).
void expect_lua(lua_State* L, const char* check) {
    std::string code = std::string("local v = ...; ") + check;
    ASSERT_EQ(luaL_loadstring(L, code.c_str()), 0);
    // Moves the loaded chunk below the pushed value so pcall calls it with v as its one argument;
    // the call pops both, which is why the stack is empty again at the end of the test.
    lua_insert(L, -2);
    ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0) << lua_tostring(L, -1);
}
}  // namespace

TEST(TaggedValue, PushesEveryKind) {
    cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
    lua_State* L = stack->getLuaState();
    lua_settop(L, 0);

    LuaTaggedValueArray list{LuaTaggedValue::stringValue("a"), LuaTaggedValue::stringValue(std::string("b")),
                             LuaTaggedValue::intValue(3)};
    // The null C string under none reaches Lua as the empty string, as the last assert checks.
    LuaTaggedValueDict dict{{"list", LuaTaggedValue::arrayValue(list)},
                            {"half", LuaTaggedValue::floatValue(0.5f)},
                            {"yes", LuaTaggedValue::booleanValue(true)},
                            {"empty", LuaTaggedValue::dictValue({})},
                            {"none", LuaTaggedValue::stringValue(static_cast<const char*>(nullptr))}};
    stack->pushLuaTaggedValue(LuaTaggedValue::dictValue(dict));
    expect_lua(L,
               "assert(v.list[1] == 'a' and v.list[2] == 'b' and v.list[3] == 3 and #v.list == 3);"
               "assert(v.half == 0.5); assert(v.yes == true);"
               "assert(type(v.empty) == 'table' and next(v.empty) == nil); assert(v.none == '')");
    stack->pushLuaTaggedValue(LuaTaggedValue::arrayValue({}));
    expect_lua(L, "assert(type(v) == 'table' and next(v) == nil)");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(TaggedValue, ObjectValuesHoldAReference) {
    Thing* thing = new Thing();
    {
        LuaTaggedValue a = LuaTaggedValue::ccobjectValue(thing, "cc.Ref");
        // The new Thing starts with one reference and the tagged value adds its own, giving 2.
        EXPECT_EQ(thing->getReferenceCount(), 2u);
        LuaTaggedValue b(a);
        EXPECT_EQ(thing->getReferenceCount(), 3u);
        LuaTaggedValue c = LuaTaggedValue::intValue(1);
        c = b;
        LuaTaggedValue& same = c;  // assigning a value to itself keeps its one reference
        c = same;
        // a, b and c each hold one reference, plus the creator's: 4. The int that c held before
        // took none.
        EXPECT_EQ(thing->getReferenceCount(), 4u);
        EXPECT_EQ(c.getObjectTypename(), "cc.Ref");
    }
    // Leaving the scope destroys a, b and c, which leaves only the creator's reference; it is
    // released next.
    EXPECT_EQ(thing->getReferenceCount(), 1u);
    thing->release();
}

TEST(TaggedValue, CopiesAreDeep) {
    LuaTaggedValue a = LuaTaggedValue::arrayValue({LuaTaggedValue::stringValue("x")});
    LuaTaggedValue b = a;
    // Different addresses show that b owns its own array and does not share a's.
    EXPECT_NE(&a.arrayValue(), &b.arrayValue());
    EXPECT_EQ(b.arrayValue().front().stringValue(), "x");
}
