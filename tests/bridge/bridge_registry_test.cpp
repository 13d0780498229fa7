// Registry layout, class tables, ownership and the global table "bridge".
#include <cstdlib>
#include <cstring>

#include "bridge_test_util.h"

using RegistryTest = BridgeState;

// A second bridge_open must leave the stack empty and keep the same registry root table and the
// same "bridge" global.
TEST_F(RegistryTest, OpenTwiceChangesNothing) {
    lua_getfield(L, LUA_REGISTRYINDEX, "bridge_value_root");
    // lua_topointer gives the tables' identities, so the comparison after reopening checks for the
    // same tables, not equal contents.
    const void* root = lua_topointer(L, -1);
    lua_getglobal(L, "bridge");
    const void* module = lua_topointer(L, -1);
    lua_pop(L, 2);
    bridge_open(L);
    EXPECT_EQ(lua_gettop(L), 0);
    lua_getfield(L, LUA_REGISTRYINDEX, "bridge_value_root");
    lua_getglobal(L, "bridge");
    EXPECT_EQ(lua_topointer(L, -2), root);
    EXPECT_EQ(lua_topointer(L, -1), module);
    lua_pop(L, 2);
}

// Registering a known type again keeps both its metatable and its "const " twin.
TEST_F(RegistryTest, UsertypeTwiceKeepsTheMetatablesAndTwinsAreCut) {
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Node");
    lua_getfield(L, LUA_REGISTRYINDEX, "const t.Node");
    const void* mt = lua_topointer(L, -2);
    const void* twin = lua_topointer(L, -1);
    lua_pop(L, 2);
    bridge_usertype(L, "t.Node");
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Node");
    lua_getfield(L, LUA_REGISTRYINDEX, "const t.Node");
    EXPECT_EQ(lua_topointer(L, -2), mt);
    EXPECT_EQ(lua_topointer(L, -1), twin);
    lua_pop(L, 2);

    // A 130-character name is expected to give a twin named "const " plus the first 120
    // characters, 126 characters in all.
    std::string longName(130, 'x');
    bridge_usertype(L, longName.c_str());
    std::string twinName = "const " + longName.substr(0, 120);
    lua_getfield(L, LUA_REGISTRYINDEX, twinName.c_str());
    EXPECT_TRUE(lua_istable(L, -1));
    // The twin's metatable is the key here. lua_rawget pops it and pushes the name it maps to in
    // the registry, so only one slot is popped afterwards.
    lua_rawget(L, LUA_REGISTRYINDEX);  // reverse map: metatable -> name
    EXPECT_STREQ(lua_tostring(L, -1), twinName.c_str());
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), 0);
}

// Expects each class metatable's entry in bridge_super to list every ancestor and its const twin
// plus an empty name, six for t.Sprite. It also checks the metatable chain up to
// bridge_commonclass, and that the weak-valued bridge_ubox table is shared by one family only.
TEST_F(RegistryTest, SuperEntriesChainAndSharedBox) {
    EXPECT_EQ(run(R"(
        local reg = debug.getregistry()
        local super = reg.bridge_super
        local s = super[reg["t.Sprite"]]
        local expected = { ["const t.Sprite"] = true, ["t.Node"] = true, ["const t.Node"] = true,
                           ["t.Base"] = true, ["const t.Base"] = true, [""] = true }
        local n = 0
        for k, v in pairs(s) do n = n + 1; assert(expected[k], "unexpected super " .. k) end
        assert(n == 6, "super count " .. n)
        -- the twin's entry holds the twin chain
        local cs = super[reg["const t.Sprite"]]
        assert(cs["const t.Node"] and cs["const t.Base"] and not cs["t.Node"])
        assert(getmetatable(reg["t.Sprite"]) == reg["t.Node"])
        assert(getmetatable(reg["t.Node"]) == reg["t.Base"])
        assert(getmetatable(reg["t.Base"]) == reg.bridge_commonclass)
        assert(getmetatable(reg["const t.Sprite"]) == reg["t.Sprite"])
        local box = rawget(reg["t.Base"], "bridge_ubox")
        assert(type(box) == "table" and getmetatable(box).__mode == "v")
        for _, n in ipairs { "t.Node", "t.Sprite", "const t.Base", "const t.Node", "const t.Sprite" } do
            assert(rawget(reg[n], "bridge_ubox") == box, n)
        end
        assert(rawget(reg["t.Other"], "bridge_ubox") ~= box)
        assert(rawget(reg.bridge_commonclass, "bridge_ubox") == nil)
    )"),
              "");
}

// The class table is expected to hold only ".isclass" as a raw key. Members live in the metatable
// and are reached through lookup, including those of the bases.
TEST_F(RegistryTest, ClassTableIsAProxyMarkedIsClass) {
    EXPECT_EQ(run(R"(
        local reg = debug.getregistry()
        local ct = rawget(t, "Node")
        assert(type(ct) == "table" and rawget(ct, ".isclass") == true)
        assert(getmetatable(ct) == reg["t.Node"])
        assert(rawget(ct, "setPosition") == nil)
        assert(rawget(reg["t.Node"], "setPosition") ~= nil)
        local n = 0
        for _ in pairs(ct) do n = n + 1 end
        assert(n == 1)
        -- methods of the bases are found through the class table
        assert(t.Sprite.getValue == rawget(reg["t.Base"], "getValue"))
        assert(t.Node.spriteOnly == nil)
    )"),
              "");
}

// Entering a class name as a module writes into its class metatable, so the constant is a raw
// field there.
TEST_F(RegistryTest, BeginmoduleEntersTheClassMetatable) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_beginmodule(L, "t");
    bridge_beginmodule(L, "Other");
    bridge_constant(L, "LIMIT", 7);
    bridge_endmodule(L);
    bridge_endmodule(L);
    lua_pop(L, 1);
    EXPECT_EQ(eval("t.Other.LIMIT"), "7");
    EXPECT_EQ(eval("rawget(debug.getregistry()['t.Other'], 'LIMIT')"), "7");
}

// x, a number, is replaced by a table. The existing table y is kept with its contents.
TEST_F(RegistryTest, ModuleReplacesNonTablesAndKeepsTables) {
    run("x = 5; y = { keep = 1 }");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_module(L, "x", 0);
    bridge_module(L, "y", 0);
    lua_pop(L, 1);
    EXPECT_EQ(eval("type(x)"), "table");
    EXPECT_EQ(eval("y.keep"), "1");
}

static int g_counter = 7;
static int counter_get(lua_State* L) {
    lua_pushnumber(L, g_counter);
    return 1;
}
static int counter_set(lua_State* L) {
    g_counter = static_cast<int>(lua_tonumber(L, 2));
    return 0;
}

TEST_F(RegistryTest, ModuleVariablesGoThroughGetterAndSetter) {
    // Reset because the static keeps its value from any earlier run of the test in the process.
    g_counter = 7;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_module(L, "m", 1);
    bridge_beginmodule(L, "m");
    bridge_variable(L, "counter", counter_get, counter_set);
    bridge_endmodule(L);
    bridge_module(L, "m", 1);  // a second declaration keeps one set of events
    lua_pop(L, 1);
    EXPECT_EQ(eval("m.counter"), "7");
    EXPECT_EQ(run("m.counter = 12"), "");
    EXPECT_EQ(g_counter, 12);
    EXPECT_EQ(eval("m.missing"), "nil");
    EXPECT_EQ(run("m.other = 3"), "");
    EXPECT_EQ(eval("rawget(m, 'other')"), "3");
    EXPECT_EQ(eval("getmetatable(getmetatable(m))"), "nil");
}

// --- ownership ---

static int g_deleted = 0;
// The destructor counts deletions, so the test can tell how many times the collector deleted an
// object.
struct Counted : TestObject {
    ~Counted() override { ++g_deleted; }
};
static int collect_counted(lua_State* L) {
    delete static_cast<Counted*>(*static_cast<void**>(lua_touserdata(L, 1)));
    return 0;
}

// Expects bridge_collect_delete<Counted> to run only for the owned object, and the bridge_gc
// records to be empty after collection.
TEST_F(RegistryTest, CollectorRunsOnceForOwnedObjects) {
    g_deleted = 0;
    bridge_usertype(L, "t.Owned");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_cclass(L, "Owned", "t.Owned", "", bridge_collect_delete<Counted>);
    lua_pop(L, 1);
    bridge_pushusertype_and_takeownership(L, new Counted, "t.Owned");
    lua_pop(L, 1);
    bridge_pushusertype(L, new Counted, "t.Owned");  // never owned: not collected
    // The box's first word holds the object pointer. It is read before the pop so the unowned
    // object can be deleted by hand at the end.
    void* notOwned = lua_touserdata(L, -1);
    void* notOwnedPtr = *static_cast<void**>(notOwned);
    lua_pop(L, 1);
    // Two full collections, as in the other tests, before the counts are checked.
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(registryTableSize("bridge_gc"), 0);
    delete static_cast<Counted*>(notOwnedPtr);
    (void)collect_counted;
}

// bridge_copy returns a byte copy of the value. The test expects the owned copy's records to be
// gone from bridge_copied and bridge_gc after collection.
TEST_F(RegistryTest, DefaultCollectorFreesOnlyWhatBridgeCopyAllocated) {
    double value = 2.5;
    void* copy = bridge_copy(L, &value, sizeof value);
    EXPECT_EQ(std::memcmp(copy, &value, sizeof value), 0);
    bridge_pushusertype_and_takeownership(L, copy, "t.Other");
    lua_pop(L, 1);
    // A stack object owned by Lua under a class without collector: freeing
    // it would corrupt memory (the sanitizers would stop the test).
    TestObject onStack(3);
    // With no collector for t.Other, owning this stack object must leave its memory untouched,
    // which the value check afterwards shows.
    bridge_pushusertype_and_takeownership(L, &onStack, "t.Other");
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(registryTableSize("bridge_gc"), 0);
    EXPECT_EQ(registryTableSize("bridge_copied"), 0);
    EXPECT_EQ(onStack.value, 3);
}

TEST_F(RegistryTest, TakeAndReleaseOwnership) {
    TestObject a(1), b(2);
    setGlobalObject("a", &a, "t.Sprite");
    setGlobalObject("b", &b, "t.Other");
    // Ownership can be taken once. A second take, or one on a non-userdata, returns false.
    EXPECT_EQ(eval("bridge.takeownership(a)"), "true");
    EXPECT_EQ(eval("bridge.takeownership(a)"), "false");
    EXPECT_EQ(eval("bridge.takeownership(5)"), "false");
    // owned as t.Sprite: releasing under another metatable fails
    EXPECT_EQ(eval("bridge.releaseownership(b)"), "false");
    // Releasing works once. Repeating it, or releasing a string, returns false, and no bridge_gc
    // entry is left.
    EXPECT_EQ(eval("bridge.releaseownership(a)"), "true");
    EXPECT_EQ(eval("bridge.releaseownership(a)"), "false");
    EXPECT_EQ(eval("bridge.releaseownership('x')"), "false");
    EXPECT_EQ(registryTableSize("bridge_gc"), 0);
}

// Objects whose class derives from cc.Ref, and objects rooted through the fourth argument, are
// expected to refuse ownership. A plain t.Base object accepts it.
TEST_F(RegistryTest, TakeownershipRefusesReferenceCountedObjects) {
    bridge_usertype(L, "cc.Ref");
    bridge_usertype(L, "cc.Node");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_cclass(L, "Ref", "cc.Ref", "", nullptr);
    bridge_cclass(L, "Node", "cc.Node", "cc.Ref", nullptr);
    lua_pop(L, 1);
    TestObject node(1), rooted(2), plain(3);
    setGlobalObject("node", &node, "cc.Node");
    setGlobalObject("rooted", &rooted, "t.Base", true);  // known to the object registry
    setGlobalObject("plain", &plain, "t.Base");
    EXPECT_EQ(eval("bridge.takeownership(node)"), "false");
    EXPECT_EQ(eval("bridge.takeownership(rooted)"), "false");
    EXPECT_EQ(eval("bridge.takeownership(plain)"), "true");
    EXPECT_EQ(eval("bridge.releaseownership(plain)"), "true");
    EXPECT_EQ(registryTableSize("bridge_gc"), 0);
}

// --- the functions of "bridge" ---

TEST_F(RegistryTest, PeersThroughSetpeerAndGetpeer) {
    TestObject o;
    setGlobalObject("o", &o, "t.Node");
    // A peer set with a table is read back by bridge.getpeer and its fields show through the
    // object. Setting nil or omitting the argument removes it.
    EXPECT_EQ(run(R"(
        assert(bridge.getpeer(o) == nil)
        local p = { x = 1 }
        bridge.setpeer(o, p)
        assert(bridge.getpeer(o) == p and o.x == 1)
        bridge.setpeer(o, nil)
        assert(bridge.getpeer(o) == nil and o.x == nil)
        bridge.setpeer(o, p)
        bridge.setpeer(o)  -- a missing peer removes it too
        assert(bridge.getpeer(o) == nil)
        assert(bridge.getpeer(5) == nil)
    )"),
              "");
    // Each bad call is expected to fail with exactly this message.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"bridge.setpeer(o, 5)", "Invalid argument #2 to setpeer: table expected."},
        {"bridge.setpeer(o, 'x')", "Invalid argument #2 to setpeer: table expected."},
        {"bridge.setpeer(5, {})", "Invalid argument #1 to setpeer: userdata expected."},
        {"bridge.getcfunction(t.Node)", "Invalid argument #2 to getcfunction: string expected."},
        {"bridge.getcfunction(5, 'x')", "Invalid argument #1 to getcfunction: class or object expected."},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.code), c.message) << c.code;
    // None of the failed calls left a peer on o.
    EXPECT_EQ(eval("bridge.getpeer(o)"), "nil");
}

// Before any replacement, getcfunction returns no values, and also none for a non-string name.
// Afterwards it returns the native from the class, a subclass and an object.
TEST_F(RegistryTest, GetcfunctionFindsTheBackup) {
    TestObject o;
    setGlobalObject("o", &o, "t.Sprite");
    EXPECT_EQ(run(R"(
        assert(select('#', bridge.getcfunction(t.Node, "setPosition")) == 0)
        assert(select('#', bridge.getcfunction(t.Node, 5)) == 0)
        local native = t.Node.setPosition
        t.Node.setPosition = function() return "lua" end
        assert(bridge.getcfunction(t.Node, "setPosition") == native)
        assert(bridge.getcfunction(t.Sprite, "setPosition") == native)
        assert(bridge.getcfunction(o, "setPosition") == native)
        assert(o:setPosition() == "lua")
    )"),
              "");
}

// dead's box has its pointer cleared, so isnull and cast treat it as empty.
TEST_F(RegistryTest, IsnullTypeAndCast) {
    TestObject o, dead;
    setGlobalObject("o", &o, "t.Sprite");
    setGlobalObject("dead", &dead, "t.Node");
    lua_getglobal(L, "dead");
    *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;  // as the registry clears a freed object
    lua_pop(L, 1);
    struct Case {
        const char* expr;
        const char* result;
    } cases[] = {
        {"bridge.isnull(nil)", "true"},
        {"bridge.isnull(5)", "true"},
        {"bridge.isnull(dead)", "true"},
        {"bridge.isnull(o)", "false"},
        {"bridge.isnull()", "true"},
        {"bridge.type(o)", "t.Sprite"},
        {"bridge.type(t.Node)", "table"},
        {"bridge.type(debug.getregistry()['t.Node'])", "class t.Node"},
        {"bridge.type()", "[no object]"},
        {"bridge.type(1, 'x')", "string"},
        {"bridge.cast(o, 't.Sprite') == o", "true"},
        {"bridge.cast(o, 't.Node') == o", "true"},
        {"bridge.cast(o, 't.Other')", "nil"},  // not a class the object is or derives from
        {"bridge.cast(newproxy(), 't.Node')", "nil"},
        {"bridge.cast(o, 't.Missing')", "nil"},
        {"bridge.cast(o)", "nil"},
        {"bridge.cast(nil, 't.Node')", "nil"},
        {"bridge.cast(dead, 't.Node')", "nil"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

TEST_F(RegistryTest, InheritSetsCInstance) {
    TestObject o(41);
    setGlobalObject("o", &o, "t.Node");
    // bridge.inherit stores the object under ".c_instance" raw in the table.
    EXPECT_EQ(run("local tbl = {}; bridge.inherit(tbl, o); assert(rawget(tbl, '.c_instance') == o)"), "");
    EXPECT_EQ(run("bridge.inherit(5, o)"), "Invalid argument #1 to inherit: table expected.");
}

TEST_F(RegistryTest, ValueRootAddAndRemove) {
    TestObject o;
    // The userdata is pushed so that bridge_value_root_add can take it. The stack is empty
    // afterwards, so add pops what was pushed.
    bridge_pushusertype(L, &o, "t.Node");
    bridge_value_root_add(L, &o);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(registryTableSize("bridge_value_root"), 1);
    bridge_value_root_remove(L, &o);
    EXPECT_EQ(registryTableSize("bridge_value_root"), 0);
}

// bridge_dobuffer returns the status. On failure the error message is left on the stack, hence the
// pops.
TEST_F(RegistryTest, DobufferReportsStatus) {
    char ok[] = "ran = 1";
    char bad[] = "error('boom')";
    char broken[] = "+";
    // sizeof - 1 leaves out the terminating NUL of each buffer.
    EXPECT_EQ(bridge_dobuffer(L, ok, sizeof ok - 1, "ok"), 0);
    EXPECT_EQ(eval("ran"), "1");
    EXPECT_EQ(bridge_dobuffer(L, bad, sizeof bad - 1, "bad"), LUA_ERRRUN);
    lua_pop(L, 1);
    EXPECT_EQ(bridge_dobuffer(L, broken, sizeof broken - 1, "broken"), LUA_ERRSYNTAX);
    lua_pop(L, 1);
}
