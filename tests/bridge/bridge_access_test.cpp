// Argument tests, reads, pushes, the self access and error messages.
#include "bridge/bridge_transient.h"

#include "bridge_test_util.h"

// Fixture that binds four globals, sprite, node, base and other, to TestObjects of values 1 to 4
// under the class names t.Sprite, t.Node, t.Base and t.Other, so that each test can reach them
// from Lua code and from C.
class AccessTest : public BridgeState {
protected:
    void SetUp() override {
        BridgeState::SetUp();
        setGlobalObject("sprite", &spriteObj, "t.Sprite");
        setGlobalObject("node", &nodeObj, "t.Node");
        setGlobalObject("base", &baseObj, "t.Base");
        setGlobalObject("other", &otherObj, "t.Other");
    }
    // Pushes the value of a Lua expression as the only stack value.
    void pushExpr(const char* expr) {
        // Clearing the stack first makes the expression's value land at index 1, which every
        // caller passes to the function under test.
        lua_settop(L, 0);
        std::string code = std::string("return ") + expr;
        // An ASSERT failure here returns only from this helper, not from the test; the calling
        // loop then runs on with whatever is on the stack.
        ASSERT_EQ(luaL_loadstring(L, code.c_str()), 0);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    }
    // The values are what getValue reports: SelfAccessChecksTypeAndLife expects "1" for sprite and
    // "2" for node.
    TestObject spriteObj{1}, nodeObj{2}, baseObj{3}, otherObj{4};
};

// Selects which bridge_is* argument test apply() runs, so that one case table can cover them all.
enum class Check { Boolean, Number, String, Table, Userdata, Usertype, Usertable, Value, NoObj };

// Both class tests are fixed to "t.Node". NoObj takes no default flag, so def is ignored for it.
// The final -1 is reached only by a value outside the enum.
static int apply(lua_State* L, Check t, int lo, int def, bridge_Error* err) {
    switch (t) {
        case Check::Boolean: return bridge_isboolean(L, lo, def, err);
        case Check::Number: return bridge_isnumber(L, lo, def, err);
        case Check::String: return bridge_isstring(L, lo, def, err);
        case Check::Table: return bridge_istable(L, lo, def, err);
        case Check::Userdata: return bridge_isuserdata(L, lo, def, err);
        case Check::Usertype: return bridge_isusertype(L, lo, "t.Node", def, err);
        case Check::Usertable: return bridge_isusertable(L, lo, "t.Node", def, err);
        case Check::Value: return bridge_isvalue(L, lo, def, err);
        case Check::NoObj: return bridge_isnoobj(L, lo, err);
    }
    return -1;
}

TEST_F(AccessTest, ArgumentTestsAcceptAndReject) {
    // With def 0, nil is rejected by Number, Table and NoObj but accepted by String, Boolean,
    // Userdata, Usertype and Value. Usertype takes sprite and node but not base or other, and
    // Usertable takes only the t.Node class table in either of its forms.
    struct Case {
        Check test;
        const char* expr;
        int accepted;
        const char* expected;  // type name on failure
    } cases[] = {
        {Check::Number, "'12'", 1, nullptr},
        {Check::Number, "12", 1, nullptr},
        {Check::Number, "nil", 0, "number"},
        {Check::Number, "'x'", 0, "number"},
        {Check::String, "nil", 1, nullptr},
        {Check::String, "12", 1, nullptr},
        {Check::String, "{}", 0, "string"},
        {Check::Boolean, "nil", 1, nullptr},
        {Check::Boolean, "false", 1, nullptr},
        {Check::Boolean, "0", 0, "boolean"},
        {Check::Table, "nil", 0, "table"},
        {Check::Table, "{}", 1, nullptr},
        {Check::Userdata, "nil", 1, nullptr},
        {Check::Userdata, "node", 1, nullptr},
        {Check::Userdata, "1", 0, "userdata"},
        {Check::Usertype, "nil", 1, nullptr},
        {Check::Usertype, "sprite", 1, nullptr},
        {Check::Usertype, "node", 1, nullptr},
        {Check::Usertype, "{ ['.c_instance'] = node }", 1, nullptr},
        {Check::Usertype, "base", 0, "t.Node"},
        {Check::Usertype, "other", 0, "t.Node"},
        {Check::Usertype, "3", 0, "t.Node"},
        {Check::Usertype, "t.Node", 0, "t.Node"},
        {Check::Usertype, "io.stdout", 0, "t.Node"},
        {Check::Usertable, "t.Node", 1, nullptr},
        {Check::Usertable, "debug.getregistry()['t.Node']", 1, nullptr},
        {Check::Usertable, "debug.getregistry()['const t.Node']", 1, nullptr},
        {Check::Usertable, "t.Sprite", 0, "t.Node"},
        {Check::Usertable, "node", 0, "t.Node"},
        {Check::Usertable, "1", 0, "t.Node"},
        {Check::Value, "nil", 1, nullptr},
        {Check::NoObj, "nil", 0, "[no object]"},
    };
    for (const auto& c : cases) {
        pushExpr(c.expr);
        // Seeding err with -99 and "untouched" shows whether a test wrote it: an accepted case
        // must leave index at -99.
        bridge_Error err{-99, -99, "untouched"};
        EXPECT_EQ(apply(L, c.test, 1, 0, &err), c.accepted) << c.expr;
        // Even where a test replaces the value in its slot, it must not add or remove stack
        // values.
        EXPECT_EQ(lua_gettop(L), 1) << c.expr;  // the stack stays as it was
        if (c.accepted) {
            EXPECT_EQ(err.index, -99) << c.expr;
        } else {
            // On rejection the record names the argument index, marks it as no array (0) and gives
            // the expected type name; for NoObj that name is "[no object]".
            EXPECT_EQ(err.index, 1) << c.expr;
            EXPECT_EQ(err.array, 0) << c.expr;
            EXPECT_STREQ(err.type, c.expected) << c.expr;
        }
    }
}

// The table wraps the sprite userdata under '.c_instance'. A passing t.Node test swaps the table
// for that userdata in slot 1, so later reads see the object itself.
TEST_F(AccessTest, CInstanceTableIsReplacedInItsSlot) {
    pushExpr("{ ['.c_instance'] = sprite }");
    bridge_Error err;
    ASSERT_EQ(bridge_isusertype(L, 1, "t.Node", 0, &err), 1);
    EXPECT_EQ(lua_type(L, 1), LUA_TUSERDATA);
    EXPECT_EQ(bridge_tousertype(L, 1, nullptr), &spriteObj);
}

// With only one value on the stack, index 2 is absent. def 1 accepts it and def 0 rejects it, and
// the rejection writes index 2.
TEST_F(AccessTest, AbsentArgumentsFollowTheDefaultFlag) {
    lua_settop(L, 0);
    lua_pushnumber(L, 1);
    for (Check t : {Check::Boolean, Check::Number, Check::String, Check::Table, Check::Userdata, Check::Usertype,
                    Check::Usertable, Check::Value}) {
        bridge_Error err{0, 0, nullptr};
        EXPECT_EQ(apply(L, t, 2, 1, &err), 1) << static_cast<int>(t);
        EXPECT_EQ(apply(L, t, 2, 0, &err), 0) << static_cast<int>(t);
        EXPECT_EQ(err.index, 2);
    }
    bridge_Error err{0, 0, nullptr};
    // The no-object test accepts the absent index. bridge_isvaluenil rejects it without writing a
    // type name into err.
    EXPECT_EQ(bridge_isnoobj(L, 2, &err), 1);
    EXPECT_EQ(bridge_isvaluenil(L, 2, &err), 0);
    EXPECT_EQ(err.type, nullptr);
    lua_pushnil(L);
    // Once a nil fills index 2, bridge_isvaluenil accepts it, and the test still expects err.type
    // to hold "value".
    EXPECT_EQ(bridge_isvaluenil(L, 2, &err), 1);
    EXPECT_STREQ(err.type, "value");
    EXPECT_EQ(lua_gettop(L), 2);
}

// Each case checks the first three elements (the 3 passed at the call). A failing element sets
// array to 1 and names the element type, while a non-table argument gives array 0 and "table".
TEST_F(AccessTest, ArrayTests) {
    struct Case {
        const char* expr;
        int (*test)(lua_State*, int, int, int, bridge_Error*);
        int def;
        int accepted;
        int array;
        const char* expected;
    } cases[] = {
        {"{1, '2', 3}", bridge_isnumberarray, 0, 1, 0, nullptr},
        {"{1, 'x', 3}", bridge_isnumberarray, 0, 0, 1, "number"},
        {"{1, nil, 3}", bridge_isnumberarray, 0, 0, 1, "number"},
        {"{1, nil, 3}", bridge_isnumberarray, 1, 1, 0, nullptr},
        {"5", bridge_isnumberarray, 0, 0, 0, "table"},
        {"{true, nil, false}", bridge_isbooleanarray, 0, 1, 0, nullptr},
        {"{true, 1, false}", bridge_isbooleanarray, 0, 0, 1, "boolean"},
        {"{'a', 2, nil}", bridge_isstringarray, 0, 1, 0, nullptr},
        {"{'a', {}, 'c'}", bridge_isstringarray, 0, 0, 1, "string"},
        {"{{}, {}, {}}", bridge_istablearray, 0, 1, 0, nullptr},
        {"{{}, 1, {}}", bridge_istablearray, 0, 0, 1, "table"},
        {"{node, nil, io.stdout}", bridge_isuserdataarray, 0, 1, 0, nullptr},
        {"{node, 2, node}", bridge_isuserdataarray, 0, 0, 1, "userdata"},
        {"{}", bridge_isvaluearray, 0, 1, 0, nullptr},
        {"nil", bridge_isvaluearray, 0, 0, 0, "table"},
    };
    for (const auto& c : cases) {
        pushExpr(c.expr);
        bridge_Error err{-99, -99, "untouched"};
        // The third argument is the element count. In {'a', 2, nil} only indices 1 to 3 are read,
        // and the missing third element counts as nil.
        EXPECT_EQ(c.test(L, 1, 3, c.def, &err), c.accepted) << c.expr;
        EXPECT_EQ(lua_gettop(L), 1) << c.expr;
        if (!c.accepted) {
            EXPECT_EQ(err.array, c.array) << c.expr;
            EXPECT_STREQ(err.type, c.expected) << c.expr;
        }
    }
    // Only two elements are checked. The number 5 at element 2 fails the t.Node test, so the type
    // is the class name and array is 1.
    pushExpr("{node, 5}");
    bridge_Error err{-99, -99, "untouched"};
    EXPECT_EQ(bridge_isusertypearray(L, 1, "t.Node", 2, 0, &err), 0);
    EXPECT_STREQ(err.type, "t.Node");
    EXPECT_EQ(err.array, 1);
}

// Stack layout for the reads: 1 = 12, 2 = nil, 3 = "7.5", 4 = light userdata, 5 = the node
// userdata.
TEST_F(AccessTest, Reads) {
    lua_settop(L, 0);
    lua_pushnumber(L, 12);
    lua_pushnil(L);
    lua_pushstring(L, "7.5");
    lua_pushlightuserdata(L, &nodeObj);
    lua_getglobal(L, "node");
    // Reading a number as a string converts the value in its stack slot, as lua_tolstring does.
    EXPECT_STREQ(bridge_tostring(L, 1, "d"), "12");
    EXPECT_EQ(lua_type(L, 1), LUA_TSTRING);  // converted in its slot
    // The default applies only to an absent index (9): a present nil gives nullptr for strings, 0
    // for numbers and 0 for booleans.
    EXPECT_EQ(bridge_tostring(L, 2, "d"), nullptr);
    EXPECT_STREQ(bridge_tostring(L, 9, "d"), "d");
    EXPECT_EQ(bridge_tonumber(L, 3, 0), 7.5);
    EXPECT_EQ(bridge_tonumber(L, 2, 4), 0);
    EXPECT_EQ(bridge_tonumber(L, 9, 4), 4);
    EXPECT_EQ(bridge_toboolean(L, 2, 1), 0);
    EXPECT_EQ(bridge_toboolean(L, 9, 1), 1);
    // bridge_tovalue returns the index itself when a value is there, e.g. 3, and the default 0
    // when index 9 is empty.
    EXPECT_EQ(bridge_tovalue(L, 3, 0), 3);
    EXPECT_EQ(bridge_tovalue(L, 9, 0), 0);
    TestObject def;
    // Only index 9, which is absent, yields the default object. nil, a string and a light userdata
    // each yield nullptr.
    EXPECT_EQ(bridge_tousertype(L, 9, &def), &def);
    EXPECT_EQ(bridge_tousertype(L, 2, &def), nullptr);
    EXPECT_EQ(bridge_tousertype(L, 3, &def), nullptr);
    EXPECT_EQ(bridge_tousertype(L, 4, &def), nullptr);  // a light userdata is no object
    EXPECT_EQ(bridge_tousertype(L, 5, nullptr), &nodeObj);
    // A negative index resolves to the same slot 5, giving the same object.
    EXPECT_EQ(bridge_tousertype(L, -1, nullptr), &nodeObj);
    // bridge_touserdata gives the raw pointer of a light userdata and the object pointer of a full
    // one.
    EXPECT_EQ(bridge_touserdata(L, 4, nullptr), &nodeObj);
    EXPECT_EQ(bridge_touserdata(L, 5, nullptr), &nodeObj);
    EXPECT_EQ(lua_gettop(L), 5);
}

// Fields 1 to 7 are set under integer keys in the table at slot 1. Field 6 is pushed with a null
// string, and its reads give the defaults, so it holds no value. Field 7 copies the value at stack
// index 2.
TEST_F(AccessTest, FieldReadsAndPushes) {
    pushExpr("{}");
    bridge_pushfieldnumber(L, 1, 1, 2.5);
    bridge_pushfieldstring(L, 1, 2, "s");
    bridge_pushfieldboolean(L, 1, 3, 1);
    bridge_pushfieldusertype(L, 1, 4, &nodeObj, "t.Node");
    bridge_pushfielduserdata(L, 1, 5, &baseObj);
    bridge_pushfieldstring(L, 1, 6, nullptr);
    lua_pushstring(L, "v");
    bridge_pushfieldvalue(L, 1, 7, 2);
    // Removes "v" so that only the table remains before the reads.
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(bridge_tofieldnumber(L, 1, 1, 0), 2.5);
    EXPECT_EQ(bridge_tofieldnumber(L, 1, 6, 9), 9);
    EXPECT_STREQ(bridge_tofieldstring(L, 1, 2, nullptr), "s");
    EXPECT_EQ(bridge_tofieldboolean(L, 1, 3), 1);
    EXPECT_EQ(bridge_tofieldboolean(L, 1, 6), 0);
    EXPECT_EQ(bridge_tofieldusertype(L, 1, 4, nullptr), &nodeObj);
    // Field 5 was pushed as plain userdata, so reading it as a usertype gives nullptr, while
    // bridge_tofielduserdata returns the pointer.
    EXPECT_EQ(bridge_tofieldusertype(L, 1, 5, nullptr), nullptr);
    EXPECT_EQ(bridge_tofielduserdata(L, 1, 5, nullptr), &baseObj);
    // bridge_tofieldvalue reports 1 for a present field and the default 0 for field 6, which holds
    // nothing.
    EXPECT_EQ(bridge_tofieldvalue(L, 1, 7, 0), 1);
    EXPECT_EQ(bridge_tofieldvalue(L, 1, 6, 0), 0);
    lua_setglobal(L, "tbl");
    // tbl[4] equals the global node because pushing an already-bound pointer returns the same
    // userdata.
    EXPECT_EQ(eval("tbl[4] == node and tbl[7] == 'v'"), "true");
}

// Pushing one pointer twice yields one userdata. A more derived class name (t.Sprite) upgrades its
// type, while a base or const name leaves it a t.Sprite.
TEST_F(AccessTest, PushIdentityUpgradeAndNil) {
    TestObject o;
    bridge_pushusertype(L, &o, "t.Node");
    bridge_pushusertype(L, &o, "t.Sprite");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    bridge_pushusertype(L, &o, "t.Node");  // stays a sprite
    bridge_pushusertype(L, &o, "const t.Sprite");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    EXPECT_STREQ(bridge_typename(L, -1), "t.Sprite");
    lua_settop(L, 0);
    // A null pointer, a null type name, an unknown class (rooted or not), a null string and a null
    // userdata each push nil. A rooted push that fails adds nothing to the bridge_value_root
    // registry table.
    bridge_pushusertype(L, nullptr, "t.Node");
    bridge_pushusertype(L, &o, nullptr);
    bridge_pushusertype(L, &o, "t.Missing");
    bridge_pushusertype_rooted(L, &o, "t.Missing");
    bridge_pushstring(L, nullptr);
    bridge_pushuserdata(L, nullptr);
    ASSERT_EQ(lua_gettop(L), 6);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(lua_isnil(L, i)) << i;
    EXPECT_EQ(registryTableSize("bridge_value_root"), 0);
}

// A rooted push keeps the userdata, and the field set through it, alive across a full collection
// even with no stack reference. A later push of the same pointer finds it, still typed t.Sprite.
TEST_F(AccessTest, RootedPushesKeepTheUserdataAlive) {
    TestObject o;
    bridge_pushusertype_rooted(L, &o, "t.Sprite");
    lua_pushstring(L, "field");
    lua_pushnumber(L, 3);
    // settable on the userdata stores the field in the object's peer, which is read back after the
    // collection.
    lua_settable(L, -3);  // a field in the object's peer
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
    bridge_pushusertype_rooted(L, &o, "t.Node");
    lua_getfield(L, -1, "field");
    EXPECT_EQ(lua_tonumber(L, -1), 3);
    EXPECT_STREQ(bridge_typename(L, -2), "t.Sprite");
    lua_settop(L, 0);
    // Unrooted userdata go with the collector; the box does not hold them.
    TestObject loose;
    bridge_pushusertype(L, &loose, "t.Other");
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // Looks the pointer up through registry["t.Other"]["bridge_ubox"][light userdata &loose]; a
    // collected userdata leaves nil there.
    lua_getfield(L, LUA_REGISTRYINDEX, "t.Other");
    lua_getfield(L, -1, "bridge_ubox");
    lua_pushlightuserdata(L, &loose);
    lua_rawget(L, -2);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
}

// Class tables reached through globals report "table", while the registry entry reports "class
// t.Node". A userdata with another library's metatable reports "[undefined]", and one with no
// metatable reports "userdata".
TEST_F(AccessTest, Typenames) {
    struct Case {
        const char* expr;
        const char* name;
    } cases[] = {
        {"sprite", "t.Sprite"},
        {"t.Node", "table"},
        {"debug.getregistry()['t.Node']", "class t.Node"},
        {"io.stdout", "[undefined]"},
        {"newproxy()", "userdata"},
        {"12", "number"},
        {"nil", "nil"},
        {"print", "function"},
    };
    for (const auto& c : cases) {
        pushExpr(c.expr);
        EXPECT_STREQ(bridge_typename(L, 1), c.name) << c.expr;
        // bridge_typename leaves one extra value on the stack, which the next pushExpr clears.
        EXPECT_EQ(lua_gettop(L), 2);
    }
    lua_settop(L, 0);
    // On an empty stack, index 1 reports "[no object]".
    EXPECT_STREQ(bridge_typename(L, 1), "[no object]");
}

// Closure that raises through bridge_error using its five upvalues: the message, the error index,
// the array flag, the type name and whether to pass the record at all.
static int raise_with(lua_State* L) {
    const char* msg = lua_tostring(L, lua_upvalueindex(1));
    bridge_Error err{static_cast<int>(lua_tonumber(L, lua_upvalueindex(2))),
                     static_cast<int>(lua_tonumber(L, lua_upvalueindex(3))), lua_tostring(L, lua_upvalueindex(4))};
    // When the fifth upvalue is false, nullptr is passed and the message is used as given.
    bridge_error(L, msg, lua_toboolean(L, lua_upvalueindex(5)) ? &err : nullptr);
    return 0;
}

// With a record, "#f" messages gain "argument #N is 'actual'; 'expected' expected" and "#v"
// messages gain "value is ...". array 1 wraps both names in "array of". The actual name comes from
// the call's argument N, e.g. '[no object]' for the absent fourth argument of f(1). Messages
// without a record appear verbatim after the chunk place, and % sequences stay as written.
TEST_F(AccessTest, ErrorMessages) {
    struct Case {
        const char* msg;
        int index, array;
        const char* type;
        bool withRecord;
        const char* call;
        const char* message;
    } cases[] = {
        {"#ferror in function 'create'.", 2, 0, "string", true, "f(1, 5)",
         "test:1: error in function 'create'.\n     argument #2 is 'number'; 'string' expected.\n"},
        {"#ferror in function 'create'.", 3, 1, "number", true, "f(1, 2, 'x')",
         "test:1: error in function 'create'.\n     argument #3 is array of 'string'; array of 'number' expected.\n"},
        {"#ferror in function 'create'.", 2, 0, "t.Node", true, "f(1, sprite)",
         "test:1: error in function 'create'.\n     argument #2 is 't.Sprite'; 't.Node' expected.\n"},
        {"#ferror in function 'create'.", 4, 0, "number", true, "f(1)",
         "test:1: error in function 'create'.\n     argument #4 is '[no object]'; 'number' expected.\n"},
        {"#vbad value", 1, 0, "table", true, "f(true)",
         "test:1: bad value\n     value is 'boolean'; 'table' expected.\n"},
        {"#vbad value", 1, 1, "table", true, "f(true)",
         "test:1: bad value\n     value is array of 'boolean'; array of 'table' expected.\n"},
        {"invalid arguments in function 'lua_cc_Node_setPositionX'", 0, 0, "", false, "f()",
         "test:1: invalid arguments in function 'lua_cc_Node_setPositionX'"},
        {"100% sure %s", 0, 0, "", false, "f()", "test:1: 100% sure %s"},
    };
    for (const auto& c : cases) {
        lua_pushstring(L, c.msg);
        lua_pushnumber(L, c.index);
        lua_pushnumber(L, c.array);
        lua_pushstring(L, c.type);
        lua_pushboolean(L, c.withRecord);
        // The five upvalues are pushed in the order raise_with reads them, 1 to 5.
        lua_pushcclosure(L, raise_with, 5);
        lua_setglobal(L, "f");
        EXPECT_EQ(run(c.call), c.message) << c.msg;
    }
}

// A t.Node bound to "dead" has the object pointer in the first slot of its userdata set to null,
// which the self check reports as a destroyed object.
TEST_F(AccessTest, SelfAccessChecksTypeAndLife) {
    TestObject dead(5);
    setGlobalObject("dead", &dead, "t.Node");
    lua_getglobal(L, "dead");
    *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
    lua_pop(L, 1);
    // Methods of t.Base resolve for sprite and node through their classes, and setValue writes
    // into the bound TestObject.
    EXPECT_EQ(eval("sprite:getValue()"), "1");
    EXPECT_EQ(eval("node:getValue()"), "2");
    EXPECT_EQ(run("sprite:setValue(9)"), "");
    EXPECT_EQ(spriteObj.value, 9);
    EXPECT_EQ(eval("t.Sprite.spriteOnly(sprite)"), "sprite");
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"t.Base.getValue(nil)", "test:1: invalid self in function 't.Base:getValue': 't.Base' expected, got 'nil'"},
        {"t.Base.getValue()",
         "test:1: invalid self in function 't.Base:getValue': 't.Base' expected, got '[no object]'"},
        {"t.Base.getValue(5)", "test:1: invalid self in function 't.Base:getValue': 't.Base' expected, got 'number'"},
        {"t.Base.getValue(other)",
         "test:1: invalid self in function 't.Base:getValue': 't.Base' expected, got 't.Other'"},
        {"t.Base.getValue(t.Node)",
         "test:1: invalid self in function 't.Base:getValue': 't.Base' expected, got 'table'"},
        {"t.Base.getValue(io.stdout)",
         "test:1: invalid self in function 't.Base:getValue': 't.Base' expected, got '[undefined]'"},
        {"t.Sprite.spriteOnly(node)",
         "test:1: invalid self in function 't.Sprite:spriteOnly': 't.Sprite' expected, got 't.Node'"},
        {"dead:getValue()", "test:1: invalid self in function 't.Base:getValue': the t.Base object was destroyed"},
        {"t.Base.setValue(bridge.cast(newproxy(), 't.Node'))",
         "test:1: invalid self in function 't.Base:setValue': 't.Base' expected, got 'nil'"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.code), c.message) << c.code;
    // The failing self check stops setValue from running, so the dead object keeps its value 5.
    EXPECT_EQ(dead.value, 5);
}

// Slots: 1 = sprite, 2 = nil, 3 = other, 4 absent. nil passes with def 0 while the absent slot 4
// needs def 1, and the t.Other object is rejected.
TEST_F(AccessTest, ConversionSideUsertypeTest) {
    lua_settop(L, 0);
    lua_getglobal(L, "sprite");
    lua_pushnil(L);
    lua_getglobal(L, "other");
    EXPECT_TRUE(luaconv_is_usertype(L, 1, "t.Node", 0));
    EXPECT_TRUE(luaconv_is_usertype(L, 2, "t.Node", 0));
    EXPECT_FALSE(luaconv_is_usertype(L, 3, "t.Node", 0));
    EXPECT_TRUE(luaconv_is_usertype(L, 4, "t.Node", 1));
    EXPECT_FALSE(luaconv_is_usertype(L, 4, "t.Node", 0));
    EXPECT_EQ(lua_gettop(L), 3);
}

// Records: values for objects valid during one call. They find the methods
// of their class and its bases, are typed and tested as their class, are
// dead once ended and never the same value twice; anything else that is a
// light userdata still cannot be indexed.
TEST_F(AccessTest, RecordsAreTheirClassWhileLiveAndDeadForGoodOnceEnded) {
    // bridge_records returns the same pointer on each call for a state. Kinds are stable per class
    // name, differ between classes and are 0 for an unknown class.
    bridge_Records* records = bridge_records(L);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(bridge_records(L), records);
    int kind = bridge_record_kind(L, records, "t.Sprite");
    ASSERT_GT(kind, 0);
    EXPECT_EQ(bridge_record_kind(L, records, "t.Sprite"), kind);
    EXPECT_NE(bridge_record_kind(L, records, "t.Node"), kind);
    EXPECT_EQ(bridge_record_kind(L, records, "t.NoSuchClass"), 0);
    lua_settop(L, 0);

    TestObject held{7};
    // A record is a light userdata, yet it converts to the held object and passes as a t.Sprite,
    // and so as a t.Node, but not as a t.Other.
    bridge_push_record(L, records, kind, &held);
    lua_setglobal(L, "r");
    lua_getglobal(L, "r");
    int r = lua_gettop(L);
    ASSERT_EQ(lua_type(L, r), LUA_TLIGHTUSERDATA);
    EXPECT_EQ(bridge_tousertype(L, r, nullptr), &held);
    EXPECT_EQ(bridge_touserdata(L, r, nullptr), &held);
    EXPECT_TRUE(lua_isusertype(L, r, "t.Node"));
    EXPECT_FALSE(lua_isusertype(L, r, "t.Other"));
    struct Case {
        const char* expr;
        const char* live;
        const char* dead;
    } cases[] = {
        {"type(r)", "userdata", "userdata"},
        {"bridge.type(r)", "t.Sprite", "t.Sprite"},
        {"r:getValue()", "7", "invalid self in function 't.Base:getValue': the t.Base object was destroyed"},
        {"(function() r:setValue(9) return r:getValue() end)()", "9",
         "invalid self in function 't.Base:setValue': the t.Base object was destroyed"},
        {"r.spriteOnly ~= nil", "true", "true"},
        {"r.noSuchMember", "nil", "nil"},
        {"bridge.isnull(r)", "false", "true"},
        {"(function() r.field = 1 end)()",
         "a t.Sprite record takes no fields: it is valid only during the call it was handed to",
         "a t.Sprite record takes no fields: it is valid only during the call it was handed to"},
        {"node.getValue(r)", "9", "invalid self in function 't.Base:getValue': the t.Base object was destroyed"},
    };
    // The prefixes are stripped in order, so "error: test:1: msg" loses both.
    auto message = [](std::string s) {  // an error's text without "error: " and the chunk's place
        for (const char* prefix : {"error: ", "test:1: "})
            if (s.rfind(prefix, 0) == 0) s = s.substr(std::string(prefix).size());
        return s;
    };
    // Case order matters: the setValue case stores 9 in held, which the later node.getValue(r)
    // case reads back.
    for (const Case& c : cases) EXPECT_EQ(message(eval(c.expr)), c.live) << c.expr;
    // After bridge_end_record the same value r no longer converts to an object. Its type and
    // member lookup still work, while method calls report a destroyed object.
    bridge_end_record(L, records, r);
    EXPECT_EQ(bridge_tousertype(L, r, nullptr), nullptr);
    for (const Case& c : cases) EXPECT_EQ(message(eval(c.expr)), c.dead) << c.expr;

    // The next record of the same object is another value; the kept one stays dead.
    bridge_push_record(L, records, kind, &held);
    lua_setglobal(L, "next");
    EXPECT_EQ(eval("rawequal(r, next)"), "false");
    EXPECT_EQ(eval("next:getValue()"), "9");
    EXPECT_EQ(eval("bridge.isnull(r)"), "true");
    // Nothing pushed for a null object or an unknown kind.
    bridge_push_record(L, records, kind, nullptr);
    bridge_push_record(L, records, 0, &held);
    bridge_push_record(L, records, 200, &held);
    EXPECT_TRUE(lua_isnil(L, -1) && lua_isnil(L, -2) && lua_isnil(L, -3));

    // A light userdata that is no record is no object, and indexing it fails.
    lua_pushlightuserdata(L, &held);
    lua_setglobal(L, "plain");
    EXPECT_EQ(message(eval("plain.x")), "attempt to index a userdata value");
    EXPECT_EQ(message(eval("(function() plain.x = 1 end)()")), "attempt to index a userdata value");
    EXPECT_EQ(message(eval("bridge.type(plain)")), "userdata");
    lua_getglobal(L, "plain");
    EXPECT_EQ(bridge_tousertype(L, -1, nullptr), nullptr);
    EXPECT_FALSE(lua_isusertype(L, -1, "t.Base"));
}
