// Class and module events: lookup, peers, variables, operators, calls, backup.
#include "bridge_test_util.h"

namespace {

// Getter bound to the variable "value": the object comes at stack index 1, and its value field is
// returned as one Lua number.
int value_get(lua_State* L) {
    auto* o = static_cast<TestObject*>(bridge_tousertype(L, 1, nullptr));
    lua_pushnumber(L, o->value);
    return 1;
}
// Setter for "value": the new value is at stack index 2 and the cast truncates it, so 42.7 would
// store 42. Returning 0 pushes nothing back to Lua.
int value_set(lua_State* L) {
    auto* o = static_cast<TestObject*>(bridge_tousertype(L, 1, nullptr));
    o->value = static_cast<int>(lua_tonumber(L, 2));
    return 0;
}
// Takes no account of its arguments, so t.Node.kind, t.Sprite.kind and a.kind all read the same
// "static".
int static_get(lua_State* L) {
    lua_pushstring(L, "static");
    return 1;
}

// Shared by the "items" and "fixed" arrays. Lua indices 1 to 3 map to slots 0 to 2. The tests
// write into it, and nothing here restores it.
int g_items[3] = {10, 20, 30};
// Array read: the index is at stack position 2, behind the proxy. c.items[2] gives i = 2 and reads
// g_items[1], which is 20. An index of 0 or 4 raises "index out of range".
int items_get(lua_State* L) {  // (proxy, index)
    int i = static_cast<int>(lua_tonumber(L, 2));
    if (i < 1 || i > 3) return luaL_error(L, "index out of range");
    lua_pushnumber(L, g_items[i - 1]);
    return 1;
}
// Array write: the index is at 2 and the value at 3. So c.items[3] = 33 stores into g_items[2].
int items_set(lua_State* L) {
    int i = static_cast<int>(lua_tonumber(L, 2));
    if (i < 1 || i > 3) return luaL_error(L, "index out of range");
    g_items[i - 1] = static_cast<int>(lua_tonumber(L, 3));
    return 0;
}
// Handler for ".geti". It formats the numeric key, so c[3] gives "item 3". a['4'] also gives "item
// 4" because lua_tonumber converts the numeric string.
int geti(lua_State* L) {
    lua_pushfstring(L, "item %d", static_cast<int>(lua_tonumber(L, 2)));
    return 1;
}
// Handler for ".add". It expects the object at 1 and the other operand at 2, so a + 4 with value 1
// gives 5. The cases below expect 1 + a to fail.
int add_op(lua_State* L) {
    auto* o = static_cast<TestObject*>(bridge_tousertype(L, 1, nullptr));
    lua_pushnumber(L, o->value + lua_tonumber(L, 2));
    return 1;
}
// Handler for ".eq". It is true only when both sides are objects with equal values: a and b both
// hold 1, so a == b holds, while a (1) == c (2) does not.
int eq_op(lua_State* L) {
    auto* a = static_cast<TestObject*>(bridge_tousertype(L, 1, nullptr));
    auto* b = static_cast<TestObject*>(bridge_tousertype(L, 2, nullptr));
    lua_pushboolean(L, a && b && a->value == b->value);
    return 1;
}
// Upvalue 1 is the t.Sprite metatable captured when the closure was built. Comparing stack slot 1
// with it shows whether the call received that metatable, and n counts the arguments after it. So
// t.Sprite(1, 2) gives "mt 2".
int call_op(lua_State* L) {  // receives the class metatable first
    int n = lua_gettop(L) - 1;
    bool isMetatable = lua_rawequal(L, 1, lua_upvalueindex(1));
    lua_pushfstring(L, "%s %d", isMetatable ? "mt" : "other", n);
    return 1;
}

}  // namespace

// a and b are distinct objects with equal values, so equality through ".eq" can be told apart from
// identity. c has a different value and is pushed as t.Node, one level above t.Sprite.
class EventsTest : public BridgeState {
protected:
    void SetUp() override {
        BridgeState::SetUp();
        a = new TestObject(1);
        b = new TestObject(1);
        c = new TestObject(2);
        setGlobalObject("a", a, "t.Sprite");
        setGlobalObject("b", b, "t.Sprite");
        setGlobalObject("c", c, "t.Node");
    }
    // The base teardown runs first, while the objects its userdata point to still exist. Only then
    // are they deleted.
    void TearDown() override {
        BridgeState::TearDown();
        delete a;
        delete b;
        delete c;
    }
    TestObject *a, *b, *c;
};

// Expects an assignment of an unknown name on an object to go to that object's own peer. So b does
// not see a.x, and a function stored there shadows the class method for a alone.
TEST_F(EventsTest, FieldsGoToThePeerOfOneObject) {
    EXPECT_EQ(run(R"(
        a.x = 5
        assert(a.x == 5 and b.x == nil)
        a.setPosition = function() return "own" end
        assert(a:setPosition() == "own")
        assert(b.setPosition == t.Node.setPosition)
        assert(bridge.getpeer(a).x == 5)
    )"),
              "");
}

// Expects the first Lua function assigned over a native member to push the native into the class
// metatable's ".backup". A second assignment keeps that native rather than f. Subclass objects
// such as a see the replacement too.
TEST_F(EventsTest, ReplacingAClassMemberKeepsTheNativeInBackup) {
    EXPECT_EQ(run(R"(
        local reg = debug.getregistry()
        local native = t.Node.setPosition
        local f = function() return "f" end
        local g = function() return "g" end
        t.Node.setPosition = f
        assert(rawget(reg["t.Node"], ".backup").setPosition == native)
        assert(a:setPosition() == "f" and c:setPosition() == "f")
        t.Node.setPosition = g
        assert(rawget(reg["t.Node"], ".backup").setPosition == native)
        assert(bridge.getcfunction(t.Node, "setPosition") == native)
        assert(c:setPosition() == "g")
    )"),
              "");
}

// The backup is expected at the level that held the native (t.Node), not at t.Sprite where the
// assignment was made. So c, a t.Node, still sees the native.
TEST_F(EventsTest, ReplacingAnInheritedMemberOnASubclass) {
    EXPECT_EQ(run(R"(
        local reg = debug.getregistry()
        local native = t.Node.setPosition
        t.Sprite.setPosition = function() return "g" end
        assert(rawget(reg["t.Node"], ".backup").setPosition == native)
        assert(rawget(reg["t.Sprite"], ".backup") == nil)
        assert(a:setPosition() == "g")
        assert(c.setPosition == native)
        assert(bridge.getcfunction(t.Sprite, "setPosition") == native)
        -- a new member is stored without backup and seen by subclasses
        t.Node.LIMIT = 9
        assert(rawget(reg["t.Node"], ".backup").LIMIT == nil)
        assert(a.LIMIT == 9 and c.LIMIT == 9 and t.Sprite.LIMIT == 9)
    )"),
              "");
}

TEST_F(EventsTest, NumericKeysUseOnlyIndexOperators) {
    // A raw string is stored under numeric key 1 in t.Node's metatable. c[1] and c['1'] still read
    // nil, so numeric keys are expected never to read raw metatable entries.
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Node");
    lua_pushnumber(L, 1);
    lua_pushstring(L, "raw one");
    lua_rawset(L, -3);
    lua_pop(L, 1);
    EXPECT_EQ(eval("c[1]"), "nil");
    EXPECT_EQ(eval("c['1']"), "nil");
    // ".geti" goes on t.Base, two levels above t.Sprite. It then answers numeric reads for both c
    // (t.Node) and a (t.Sprite).
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Base");
    lua_pushstring(L, ".geti");
    lua_pushcfunction(L, geti);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    EXPECT_EQ(eval("c[3]"), "item 3");
    EXPECT_EQ(eval("a['4']"), "item 4");
    // without ".seti" on the object's own metatable, numeric stores go to the peer
    EXPECT_EQ(run("c[7] = 'p'"), "");
    EXPECT_EQ(eval("bridge.getpeer(c)[7]"), "p");
}

TEST_F(EventsTest, ClassVariablesAndArrays) {
    // The module path starts from the table of globals. "Node" inside "t" enters t.Node's class
    // metatable, and the final pop removes the globals again.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_beginmodule(L, "t");
    bridge_beginmodule(L, "Node");
    bridge_variable(L, "value", value_get, value_set);
    // With a null setter, "kind" is read-only, and an assignment to it lands in the object's peer
    // instead.
    bridge_variable(L, "kind", static_get, nullptr);
    // Reading c.items yields a proxy table that holds ".self" and is kept in the peer. So two
    // reads give the very same table.
    bridge_array(L, "items", items_get, items_set);
    // With a null setter, a store through this array raises an error and g_items[0] keeps its 10.
    bridge_array(L, "fixed", items_get, nullptr);
    bridge_endmodule(L);
    bridge_endmodule(L);
    lua_pop(L, 1);
    EXPECT_EQ(eval("a.value"), "1");  // inherited by t.Sprite
    EXPECT_EQ(run("a.value = 42"), "");
    EXPECT_EQ(a->value, 42);
    EXPECT_EQ(eval("t.Node.kind"), "static");
    EXPECT_EQ(eval("a.kind"), "static");
    EXPECT_EQ(run("a.kind = 1"), "");  // no setter: a field of the peer
    EXPECT_EQ(eval("a.kind"), "1");
    EXPECT_EQ(eval("c.items[2]"), "20");
    EXPECT_EQ(run("c.items[3] = 33"), "");
    EXPECT_EQ(g_items[2], 33);
    EXPECT_EQ(eval("rawequal(c.items, c.items)"), "true");  // cached in the peer
    EXPECT_EQ(eval("rawget(c.items, '.self') ~= nil"), "true");
    EXPECT_EQ(run("c.fixed[1] = 0"), "test:1: value of const array cannot be changed");
    EXPECT_EQ(g_items[0], 10);
}

// Variables, index operators and backups held two levels up (t.Base) are
// found from t.Sprite objects and class tables, as from the level itself.
TEST_F(EventsTest, WhatTheTopOfTheChainHoldsIsFoundFromTheBottom) {
    // Registers both variables on t.Base, so they must be found through two levels of metatables
    // from t.Sprite and from the class tables.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_beginmodule(L, "t");
    bridge_beginmodule(L, "Base");
    bridge_variable(L, "value", value_get, value_set);
    bridge_variable(L, "kind", static_get, nullptr);
    bridge_endmodule(L);
    bridge_endmodule(L);
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Base");
    lua_pushstring(L, ".geti");
    lua_pushcfunction(L, geti);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    // The first assignment adds a new member. The second replaces it, so the first function is
    // expected to be the one bridge.getcfunction returns ("base"), while normal lookup sees
    // "again".
    EXPECT_EQ(run("t.Base.LEVEL = function() return 'base' end"), "");
    EXPECT_EQ(run("t.Base.LEVEL = function() return 'again' end"), "");
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"a.value", "1"},
        {"c.value", "2"},
        {"a.kind", "static"},
        {"t.Sprite.kind", "static"},
        {"t.Node.kind", "static"},
        {"a[5]", "item 5"},
        {"a.LEVEL()", "again"},
        {"t.Sprite.LEVEL()", "again"},
        {"bridge.getcfunction(a, 'LEVEL')()", "base"},
        {"bridge.getcfunction(t.Sprite, 'LEVEL')()", "base"},
        {"select('#', bridge.getcfunction(t.Sprite, 'nothing'))", "0"},
        {"t.Sprite.nothing", "nil"},
        {"a.nothing", "nil"},
    };
    // The streamed expression names the failing case.
    for (const auto& cs : cases) EXPECT_EQ(eval(cs.expression), cs.value) << cs.expression;
    EXPECT_EQ(run("a.value = 9"), "");
    EXPECT_EQ(a->value, 9);
    EXPECT_EQ(eval("bridge.getpeer(a)"), "nil");  // the setter took it, not the peer
}

TEST_F(EventsTest, OperatorsEqualityAndCalls) {
    // ".add" is placed on t.Base and used from a, a t.Sprite.
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Base");
    lua_pushstring(L, ".add");
    lua_pushcfunction(L, add_op);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    EXPECT_EQ(eval("a + 4"), "5");
    EXPECT_EQ(eval("a == b"), "false");  // no ".eq" yet
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Node");
    lua_pushstring(L, ".eq");
    lua_pushcfunction(L, eq_op);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Sprite");
    // The key sits on top of the metatable. lua_pushvalue(L, -2) copies the t.Sprite metatable so
    // it becomes call_op's upvalue, and lua_rawset then stores the closure in that same metatable.
    lua_pushstring(L, ".call");
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, call_op, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    EXPECT_EQ(eval("a == b"), "true");
    EXPECT_EQ(eval("a == c"), "false");
    EXPECT_EQ(eval("t.Sprite(1, 2)"), "mt 2");
    // No ".sub" or ".lt" exists, and ".add" only serves the object on the left. a() is expected to
    // fail even though t.Sprite has ".call", which is only used for calls of the class table, as
    // in t.Sprite(1, 2).
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"return a - 1", "test:1: Attempt to perform operation on an invalid operand"},
        {"return 1 + a", "test:1: Attempt to perform operation on an invalid operand"},
        {"return a < b", "test:1: Attempt to perform operation on an invalid operand"},
        {"return a()", "test:1: Attempt to call a non-callable object."},
        {"return t.Node()", "test:1: Attempt to call a non-callable object."},
    };
    for (const auto& cs : cases) EXPECT_EQ(run(cs.code), cs.message) << cs.code;
}

// Missing names read nil from objects and class tables alike. getValue is found on t.Base from
// both.
TEST_F(EventsTest, IndexOfOtherValuesAndMissingNames) {
    EXPECT_EQ(eval("a.nothing"), "nil");
    EXPECT_EQ(eval("t.Sprite.nothing"), "nil");
    EXPECT_EQ(eval("t.Sprite.getValue ~= nil"), "true");
    EXPECT_EQ(eval("a:getValue()"), "1");
}
