// Member lookup remembers what it found per class; these cases change the
// members, the chain and the peers after a lookup and expect the change to
// show at once. Self checks remember what passed per class.
#include <cstring>

#include "bridge_test_util.h"

namespace {

int returns_node(lua_State* L) {
    lua_pushstring(L, "node");
    return 1;
}
int returns_base(lua_State* L) {
    lua_pushstring(L, "base");
    return 1;
}

char g_typeBuffer[32];
int check_buffer_type(lua_State* L) {
    bridge_toself(L, g_typeBuffer, "check");
    lua_pushboolean(L, 1);
    return 1;
}

// Runs body with the current table set to the class metatable of type.
template <class Body>
void inClass(lua_State* L, const char* type, Body body) {
    luaL_getmetatable(L, type);
    body();
    lua_pop(L, 1);
}

}  // namespace

class LookupTest : public BridgeState {
protected:
    void SetUp() override {
        BridgeState::SetUp();
        setGlobalObject("a", &sprite, "t.Sprite");
        setGlobalObject("b", &other, "t.Sprite");
        setGlobalObject("n", &node, "t.Node");
    }
    TestObject sprite{7}, other{8}, node{9};
};

TEST_F(LookupTest, MembersRegisteredAfterALookupAreFoundThroughDerivedClasses) {
    ASSERT_EQ(eval("a:getValue()"), "7");  // found in t.Base, remembered for t.Sprite
    ASSERT_EQ(eval("a.later"), "nil");
    inClass(L, "t.Base", [&] { bridge_function(L, "later", returns_base); });
    EXPECT_EQ(eval("a:later()"), "base");
    // An override registered on t.Node now hides t.Base's for sprites too.
    inClass(L, "t.Node", [&] { bridge_function(L, "getValue", returns_node); });
    EXPECT_EQ(eval("a:getValue()"), "node");
    EXPECT_EQ(eval("n:getValue()"), "node");
    // A direct write into a metatable, announced by its writer.
    inClass(L, "t.Sprite", [&] {
        lua_pushstring(L, "getValue");
        lua_pushcfunction(L, returns_base);
        lua_rawset(L, -3);
        bridge_members_changed(L);
    });
    EXPECT_EQ(eval("a:getValue()"), "base");
    EXPECT_EQ(eval("n:getValue()"), "node");
}

TEST_F(LookupTest, ScriptChangesOfClassTablesShowAtOnce) {
    EXPECT_EQ(run(R"(
        assert(a:getValue() == 7 and n:getValue() == 9)
        t.Base.getValue = function() return "script" end
        assert(a:getValue() == "script" and n:getValue() == "script")
        t.Sprite.getValue = function() return "sprite" end
        assert(a:getValue() == "sprite" and n:getValue() == "script")
        t.Sprite.getValue = nil
        assert(a:getValue() == "script")
    )"),
              "");
}

TEST_F(LookupTest, PeerFieldsShadowRememberedMethods) {
    EXPECT_EQ(run(R"(
        assert(a:getValue() == 7)
        a.getValue = function() return "peer" end
        assert(a:getValue() == "peer" and b:getValue() == 8)
        bridge.setpeer(a, nil)
        assert(a:getValue() == 7)
        bridge.setpeer(b, {getValue = function() return "set" end})
        assert(b:getValue() == "set")
    )"),
              "");
}

TEST_F(LookupTest, AChangedBaseChangesLookupAtOnce) {
    bridge_usertype(L, "t.Late");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_beginmodule(L, "t");
    bridge_cclass(L, "Late", "t.Late", "t.Node", nullptr);
    bridge_endmodule(L);
    lua_pop(L, 1);
    TestObject late{3};
    setGlobalObject("late", &late, "t.Late");
    ASSERT_EQ(eval("late:setPosition(4) or late:getValue()"), "4");
    // The class moves under t.Other: t.Node's members are gone from it.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_beginmodule(L, "t");
    bridge_cclass(L, "Late", "t.Late", "t.Other", nullptr);
    bridge_endmodule(L);
    lua_pop(L, 1);
    EXPECT_EQ(eval("late.setPosition"), "nil");
}

TEST_F(LookupTest, InheritedTablesAndSelfChecks) {
    EXPECT_EQ(run(R"(
        local T = {}
        bridge.inherit(T, a)
        assert(t.Base.getValue(T) == 7)
        assert(a:getValue() == 7)
        bridge.inherit(T, n)
        assert(t.Base.getValue(T) == 9)
    )"),
              "");
}

TEST_F(LookupTest, ARememberedSelfCheckIsTiedToTheNameNotOnlyItsAddress) {
    lua_pushcfunction(L, check_buffer_type);
    lua_setglobal(L, "check");
    std::strcpy(g_typeBuffer, "t.Node");
    EXPECT_EQ(eval("check(a)"), "true");
    std::strcpy(g_typeBuffer, "t.Other");
    std::string message = eval("check(a)");
    EXPECT_NE(message.find("'t.Other' expected, got 't.Sprite'"), std::string::npos) << message;
    // Many type names in turn on one class: the remembered set is bounded and stays right.
    const char* names[] = {"t.Base", "t.Node", "t.Sprite", "const t.Base", "const t.Node", "const t.Sprite", "t.Base"};
    for (const char* name : names) {
        std::strcpy(g_typeBuffer, name);
        EXPECT_EQ(eval("check(a)"), "true") << name;
    }
    std::strcpy(g_typeBuffer, "t.Other");
    EXPECT_NE(eval("check(a)").find("expected"), std::string::npos);
}

namespace {
int g_lookupCount = 0;
int lookup_count_get(lua_State* L) {
    lua_pushnumber(L, ++g_lookupCount);
    return 1;
}
}  // namespace

// Objects with and without a peer share a class but not the way a member is
// found: what a script sees must not tell them apart.
TEST_F(LookupTest, APeerComingAndGoingKeepsTheClassAndTheOrder) {
    EXPECT_EQ(run(R"(
        local mt = getmetatable(b)
        for i = 1, 3 do assert(a:getValue() == 7) end      -- lookups remembered
        a.tag = "x"                                          -- a gets a peer
        assert(getmetatable(a) == mt and bridge.type(a) == "t.Sprite")
        assert(a.tag == "x" and a:getValue() == 7 and b.tag == nil)
        a.spriteOnly = function() return "peer" end
        assert(a:spriteOnly() == "peer" and b:spriteOnly() ~= "peer")
        assert(a == a and a ~= b)
        bridge.setpeer(a, nil)
        assert(a.tag == nil and a:spriteOnly() ~= "peer" and getmetatable(a) == mt)
        -- a peer set on an object pushed again as its base stays first
        bridge.setpeer(a, {getValue = function() return "p" end})
        local asNode = bridge.cast(a, "t.Node")
        assert(asNode == a and asNode:getValue() == "p")
        assert(bridge.type(asNode) == "t.Sprite")
    )"),
              "");
}

TEST_F(LookupTest, VariablesAddedLaterAreReadOnEveryAccess) {
    ASSERT_EQ(eval("a:getValue()"), "7");
    ASSERT_EQ(eval("a.count"), "nil");
    inClass(L, "t.Node", [&] { bridge_variable(L, "count", lookup_count_get, nullptr); });
    g_lookupCount = 0;
    EXPECT_EQ(eval("a.count + a.count + n.count"), "6");
    EXPECT_EQ(eval("a:getValue()"), "7");
}

TEST_F(LookupTest, SelfChecksFollowAChangeOfClassAndRefuseForeignUserdata) {
    lua_pushcfunction(L, check_buffer_type);
    lua_setglobal(L, "check");
    // A userdata of another library, of an object box's size and zeroed.
    std::memset(lua_newuserdata(L, 3 * sizeof(void*)), 0, 3 * sizeof(void*));
    lua_setglobal(L, "foreign");
    TestObject loose{5};
    setGlobalObject("o", &loose, "t.Other");
    std::strcpy(g_typeBuffer, "t.Other");
    EXPECT_EQ(eval("check(o)"), "true");
    std::string message = eval("check(foreign)");
    EXPECT_NE(message.find("'t.Other' expected, got 'userdata'"), std::string::npos) << message;
    // The same address pushed as t.Sprite: no longer a t.Other.
    setGlobalObject("o", &loose, "t.Sprite");
    message = eval("check(o)");
    EXPECT_NE(message.find("'t.Other' expected, got 't.Sprite'"), std::string::npos) << message;
    std::strcpy(g_typeBuffer, "t.Node");
    EXPECT_EQ(eval("check(o)"), "true");
    bridge_clear_object(L, &loose);
    message = eval("check(o)");
    EXPECT_NE(message.find("the t.Node object was destroyed"), std::string::npos) << message;
}

TEST_F(LookupTest, AScriptThatEmptiesClassMetatablesBreaksNoObject) {
    ASSERT_EQ(eval("a:getValue()"), "7");
    // Every key that is no event or member: the bridge's own records.
    ASSERT_EQ(eval("(function() local mt = getmetatable(a); local keys = {}"
                   "for k in pairs(mt) do if type(k) ~= 'string' then keys[#keys + 1] = k end end;"
                   "for _, k in ipairs(keys) do mt[k] = nil end; collectgarbage(); collectgarbage();"
                   "return #keys > 0 end)()"),
              "true");
    EXPECT_EQ(eval("a:getValue()"), "7");
    EXPECT_EQ(eval("b:getValue()"), "8");
    EXPECT_EQ(eval("n:getValue()"), "9");
    // Peers, pushes, casts and comparisons after the same emptying of every
    // class metatable's records.
    ASSERT_EQ(eval("(function() local mt = getmetatable(a); while mt do local keys = {}"
                   "  for k in pairs(mt) do if type(k) ~= 'string' then keys[#keys + 1] = k end end;"
                   "  for _, k in ipairs(keys) do mt[k] = nil end; mt = getmetatable(mt) end;"
                   "  collectgarbage(); return true end)()"),
              "true");
    EXPECT_EQ(eval("(function() a.extra = 4; return a.extra + a:getValue() end)()"), "11");
    TestObject fresh{6};
    setGlobalObject("f", &fresh, "t.Sprite");
    EXPECT_EQ(eval("f:getValue()"), "6");
    EXPECT_EQ(eval("tostring(bridge.cast(f, 't.Node') ~= nil) .. tostring(f == f) .. tostring(a == b)"),
              "truetruefalse");
    setGlobalObject("n", &node, "t.Node");
    EXPECT_EQ(eval("n:getValue()"), "9");
    setGlobalObject("again", &sprite, "t.Sprite");
    EXPECT_EQ(eval("tostring(rawequal(again, a)) .. again.extra"), "true4") << "one userdata per object, peer kept";
    EXPECT_EQ(eval("(function() a, b, n, f, again = nil; collectgarbage(); collectgarbage(); return true end)()"),
              "true");
}
