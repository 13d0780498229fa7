// The declaration statements (BIND, BIND_AS, BIND_NEW, BIND_MANUAL,
// BIND_EXTEND and their kin), the class list and the Lua-function reader, on
// a test module registered into a state without any other binding; and the
// check that docs/bindings.md lists the words Declare.h defines.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "base/Ref.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"

#include "binding_templates/Binding.h"

#include "tests/support/launched.h"

namespace test_module {
// A reference-counted engine class bound as test.Counter: add and get work on value, and handler
// keeps the last id that store, keep or slot received.
class Counter : public cc::Ref {
public:
    explicit Counter(int start = 0) : value(start) {}
    // Returns an autoreleased object starting at zero, so test.Counter:create() yields a counter
    // whose get() is 0.
    static Counter* create() {
        auto* c = new Counter();
        c->autorelease();
        return c;
    }
    void add(int n) { value += n; }
    int get() const { return value; }
    // Only the id of the Handler is kept; the tests push the function back by that id to check
    // that it still refers to a Lua function.
    void store(binding::Handler h) { handler = h.id; }
    int value;
    int handler = 0;
};
// Derives from Counter so that test.Twice gets add through its base: add(1) then twice(2) gives 1
// + 2*2 = 5.
class Twice : public Counter {
public:
    void addTwice(int n) { value += 2 * n; }
};
// A plain value that Lua owns when new made it; alive counts the boxes.
class Box {
public:
    // Construction and destruction move alive in step, so the tests can see a deletion by
    // comparing alive before and after a collection.
    Box() { ++alive; }
    ~Box() { --alive; }
    int width = 1;
    static int alive;
};
// Starts at zero, but the static box that Box:shared makes also counts, so the tests compare
// counts rather than expecting zero.
int Box::alive = 0;
// The tests expect this type under test.Tally, with test.Counter as its base and tally_collect as
// the collector in its metatable.
class Tallied : public Counter {};
// The tests expect the class Legacy for this tag, with base "Old" and no entry in either type map.
struct LegacyTag {};
// Its value is the base name that the tests expect to find in Legacy's class info.
struct OldBase {
    static constexpr const char* value = "Old";
};
// The tests expect this class under a module named late, not under test.
struct Late {};
}  // namespace test_module

namespace {
int tally_collections = 0;
// A collector that counts its calls and pushes no results; the tests compare its address with the
// metatable's collector field.
int tally_collect(lua_State*) {
    ++tally_collections;
    return 0;
}
}  // namespace

// The symbols the tests check, such as lua_test_Counter_add and lua_test_register_all, carry this
// module name.
#define BINDING_MODULE test
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/declarations.h"
#include "tests/binding_templates/binding_declare/test_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
#include "binding_templates/Manual.h"

using test_module::Counter;
using test_module::Twice;

// The order of these statements is the order of Counter's method list: add get create new store.
// BIND_NEW is listed as "new" under the symbol suffix constructor, and New<int> makes new() with
// no argument fail with "expecting 1".
BIND(Counter, add, Member, F<&Counter::add>)
BIND(Counter, get, Member, F<&Counter::get>)
BIND(Counter, create, Static, F<&Counter::create>)
BIND_NEW(Counter, New<int>)
BIND(Counter, store, Member, F<&Counter::store>)
BIND_NEW(Twice, New<>)
BIND_AS(Twice, addTwice, "twice", Member, F<&Twice::addTwice>)
BIND_MANUAL(Twice, name) {
    // The manual body pushes its own result and returns the count of results, here one string.
    lua_pushstring(L, "twice");
    return 1;
}
// Hand-made additions declared by one form.
void keep(Counter* c, binding::Handler h, int n) {
    // Both fields are written only if every argument reads; a failed read leaves value and handler
    // as they were.
    c->handler = h.id;
    c->value = n;
}
// Self order with the FullName message: the count excludes self, so keep(f) reports "1, was
// expecting 2". The second line binds value to get, and its int result is pushed by its type.
BIND_EXTEND_FORMS(Counter, keep, Self, FullName, F<&keep>)
BIND_EXTEND_FORMS(Counter, value, Self, FullName, F<&Counter::get>)
BIND_EXTEND(Counter, reset) {
    // self_as checks that argument 1 is a test.Counter before anything else, and check_count
    // counts arguments after self, so reset(1) reports "1, was expecting 0".
    auto* c = binding::self_as<Counter>(L, "test.Counter", "test.Counter:reset");
    binding::check_count(L, "test.Counter:reset", 0);
    c->value = 0;
    return 0;
}

// The pieces of the hand-made forms: one addition per count message, the
// orders of self, several counts, the any-value arguments, slot handlers and
// results that may be none.
void noop(Counter*) {}
// Each of these additions selects one count message, and the forms test expects one exact text for
// each; only the message differs, since noop takes no arguments.
BIND_EXTEND_FORMS(Counter, m_fullName, Self, FullName, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_trailingSpace, Self, FullNameTrailingSpace, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_method, Self, MethodTrailingSpace, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_noNewline, Self, FullNameNoNewline, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_ofClass, Self, FullNameOfClass, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_twoSpaces, Self, FullNameOfClassTwoSpaces, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_quoted, Self, QuotedOfClass, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_noHas, Self, QuotedOfClassNoHas, F<&noop>)
BIND_EXTEND_FORMS(Counter, m_replaced, Self, FullName, F<&noop>)
BIND_EXTEND_FORMS(Counter, countFirst, CountThenSelf, FullName, F<&noop>)
Counter* made() { return Counter::create(); }
// A static form takes no self, so the class table passed by the colon call stands first and is not
// counted: make(1) reports "1, was expecting 0".
BIND_EXTEND_FORMS(Counter, make, Static, FullName, F<&made>)
// pick(a) and pick(a, b, c): the form of the count; two arguments match none.
int pickOne(Counter*, int a) { return a; }
// Adds the three values, so pick(1, 2, 3) gives 6.
int pickThree(Counter*, int a, int b, int c) { return a + b + c; }
// Two forms under one name, chosen by the argument count: one argument calls pickOne and three
// call pickThree. The message names the smallest count, 1, and pick('x') returns nothing because
// the read fails.
BIND_EXTEND_FORMS(Counter, pick, Self, FullName, F<&pickThree>, F<&pickOne>)
std::string readAny(Counter*, binding::AnyNumber n, binding::AnyText t, binding::AnyBool b) {
    // Joins the three reads: readAny('12', 34, 0) gives "12.000000|34|true", since the string
    // converts to a number, the number to text, and 0 is true in Lua. std::to_string prints six
    // decimals.
    return std::to_string(n.value) + "|" + t.value + "|" + (b.value ? "true" : "false");
}
BIND_EXTEND_FORMS(Counter, readAny, Self, FullName, F<&readAny>)
int valueAt(Counter*, binding::LuaValue v) { return v.index * 100 + lua_type(v.L, v.index); }
BIND_EXTEND_FORMS(Counter, valueAt, Self, FullName, F<&valueAt>)
enum TestSlot { kTestSlot = -7000 };
// The SlotHandler id is copied into handler so the test can compare it with the id that the
// handler manager keeps for the slot.
void slot(Counter* c, binding::SlotHandler<kTestSlot> h, int n) {
    c->handler = h.id;
    c->value = n;
}
BIND_EXTEND_FORMS(Counter, slot, Self, FullName, F<&slot>)
binding::OrNothing<Counter> maybe(Counter* c, bool some) { return {some ? c : nullptr}; }
BIND_EXTEND_FORMS(Counter, maybe, Self, FullName, F<&maybe>)
// Additions that replace generated methods of the same name: a body under a
// symbol suffix of its own, and forms (whose function carries "_manual").
BIND_EXTEND_AS(Counter, create_again, "create") {
    lua_pushnumber(L, 90);
    return 1;
}
// After extension, test.Counter.store is lua_test_Counter_store_manual, which returns "replaced"
// and still requires one argument.
std::string storeReplaced(Counter* c, binding::Handler h) {
    c->handler = h.id;
    return "replaced";
}
BIND_EXTEND_FORMS(Counter, store, Self, FullName, F<&storeReplaced>)

using test_module::Box;

// push_owned hands the new Box to Lua, so collecting its userdata deletes it and alive returns to
// its earlier count.
BIND_MANUAL_AS(Box, constructor, "new") { return binding::push_owned(L, new Box()); }
// A box that Lua does not own: collecting its userdata leaves it alone.
BIND_MANUAL(Box, shared) {
    // The static box outlives every state and is pushed without ownership, so collection never
    // deletes it and its width stays 1.
    static Box kept;
    bridge_pushusertype(L, &kept, "test.Box");
    return 1;
}
// Reads the Box from argument 1 and pushes its width as a number.
int box_width(lua_State* L) {
    lua_pushnumber(L, static_cast<Box*>(bridge_tousertype(L, 1, nullptr))->width);
    return 1;
}
int box_set_width(lua_State* L) {
    // Stores argument 2 converted to int as the new width.
    static_cast<Box*>(bridge_tousertype(L, 1, nullptr))->width = int(lua_tonumber(L, 2));
    return 0;
}
// The area is the width squared: width 3 gives 9 and width 2 gives 4.
int box_area(lua_State* L) {
    int w = static_cast<Box*>(bridge_tousertype(L, 1, nullptr))->width;
    lua_pushnumber(L, w * w);
    return 1;
}
// Variables are listed in statement order, width then area; the nullptr setter makes area
// read-only, with an empty setSymbol and a null set.
BIND_VARIABLE(Box, "width", box_width, box_set_width)
BIND_VARIABLE(Box, "area", box_area, nullptr)

BIND_MANUAL_AS(Legacy, first, "make") {
    lua_pushstring(L, "first");
    return 1;
}
// As the later entry, this body is what test.Legacy.make() calls, so the result is "second".
BIND_MANUAL_AS(Legacy, second, "make") {
    lua_pushstring(L, "second");
    return 1;
}
// Adds the Lua name "old" for the existing first body, listed after both make entries, so
// test.Legacy.old() gives "first".
BIND_DECLARED(Legacy, first, "old")

// clang-format off
#include "binding_templates/expand/registrations.h"
#include "tests/binding_templates/binding_declare/test_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "tests/binding_templates/binding_declare/test_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace
// Defines lua_test_register_all, which registers the classes of kClasses into the table on top of
// the stack; SetUp passes the globals table.
BIND_REGISTER_ALL("test", kClasses)

// clang-format off
#include "binding_templates/expand/extensions.h"
#include "tests/binding_templates/binding_declare/test_extensions.inc"
#include "binding_templates/expand/end.h"
// clang-format on
namespace {
// clang-format off
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "tests/binding_templates/binding_declare/test_extensions.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace
// Defines lua_test_extend_all; the extensions are absent from the class tables until it is called,
// and with a null state it does nothing and returns 0.
BIND_EXTEND_ALL(kExtensions)

namespace {

// Each test starts from a launched state where only the test module is registered; L, run, eval,
// global and endsWith come from Launched.
struct DeclareTest : test_support::Launched {
    void SetUp() override {
        Launched::SetUp();
        // The globals table is pushed as the target of registration, so the module appears as the
        // global test.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_test_register_all(L);
        // Empties the stack so every test starts with nothing on it.
        lua_settop(L, 0);
    }
};

// A linear search by Lua name that returns a pointer into the registered list, or nullptr when no
// class has that name.
const binding::ClassInfo* find_class(const std::string& luaName) {
    for (const binding::ClassInfo& c : binding::registered_classes())
        if (c.luaName == luaName) return &c;
    return nullptr;
}

TEST_F(DeclareTest, ClassTablesHoldTheStatementsInOrderWithTheListedBase) {
    const binding::ClassInfo* counter = find_class("test.Counter");
    const binding::ClassInfo* twice = find_class("test.Twice");
    ASSERT_TRUE(counter && twice);
    std::string names, symbols;
    for (const binding::Method& m : counter->methods) {
        names += std::string(m.name) + " ";
        symbols += std::string(m.symbol) + " ";
    }
    // Each name is followed by a space, hence the trailing space in the expected text.
    EXPECT_EQ(names, "add get create new store ");
    EXPECT_EQ(symbols,
              "lua_test_Counter_add lua_test_Counter_get lua_test_Counter_create lua_test_Counter_constructor "
              "lua_test_Counter_store ");
    EXPECT_EQ(counter->base, "");
    EXPECT_EQ(twice->base, "test.Counter");
    // Twice lists new, twice and name in statement order, so index 1 is the BIND_AS entry with Lua
    // name "twice".
    ASSERT_EQ(twice->methods.size(), 3u);
    EXPECT_STREQ(twice->methods[1].name, "twice");
    EXPECT_STREQ(twice->methods[1].symbol, "lua_test_Twice_addTwice");
    EXPECT_EQ(twice->methods[2].kind, binding::Kind::Manual);
    // Index 4 is store, whose Handler parameter stands at argument position 1.
    EXPECT_EQ(counter->methods[4].callbacks, std::vector<int>{1}) << "a Lua-function parameter counts as a callback";
}

TEST_F(DeclareTest, BoundMethodsCallTheEngineAndInheritThroughTheListedBase) {
    // new(5) passes 5 to the int constructor, and add(2) brings it to 7.
    EXPECT_EQ(run("local c = test.Counter:new(5); c:add(2); assert(c:get() == 7)"), "");
    EXPECT_EQ(run("local c = test.Counter:create(); assert(c:get() == 0)"), "");
    EXPECT_EQ(
        run("local t = test.Twice:new(); t:add(1); t:twice(2); assert(t:get() == 5); assert(t:name() == 'twice')"), "");
}

TEST_F(DeclareTest, StatementsRaiseTheMessagesOfTheirShape) {
    struct Case {
        const char* code;
        const char* tail;
    } cases[] = {
        {"test.Counter:new(1):add()", "test.Counter:add has wrong number of arguments: 0, was expecting 1 \n"},
        {"test.Counter:new(1):add({})", "invalid arguments in function 'lua_test_Counter_add'"},
        {"test.Counter:new()", "test.Counter:Counter has wrong number of arguments: 0, was expecting 1 \n"},
        {"test.Counter:create(1)", "test.Counter:create has wrong number of arguments: 1, was expecting 0\n "},
        {"test.Twice:new():twice('x')", "invalid arguments in function 'lua_test_Twice_addTwice'"},
    };
    // Only the end of each error is checked, since run's error text can begin with a location
    // prefix.
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_TRUE(endsWith(err, c.tail)) << c.code << " gave: " << err;
    }
}

TEST_F(DeclareTest, ALuaFunctionArgumentIsTakenAsAHandlerOnlyWhenEveryArgumentReads) {
    // Stores the counter as a global so that global<Counter> can fetch its C++ object afterwards.
    ASSERT_EQ(run("counter = test.Counter:new(0); counter:store(function() return 42 end)"), "");
    auto* c = global<Counter>("counter");
    ASSERT_NE(c, nullptr);
    int first = c->handler;
    ASSERT_GT(first, 0);
    luaref_push_function_by_refid(L, first);
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_settop(L, 0);

    // A number in place of the function fails the read, so store is not called.
    EXPECT_TRUE(endsWith(run("counter:store(1)"), "invalid arguments in function 'lua_test_Counter_store'"));
    EXPECT_EQ(c->handler, first) << "a failed call stores nothing";
    ASSERT_EQ(run("counter:store(function() end)"), "");
    // Handler ids follow one another, so first + 1 shows that the failed call reserved no id.
    EXPECT_EQ(c->handler, first + 1) << "the failed call took no handler id";
}

TEST_F(DeclareTest, ObjectsThatNewMadeForLuaAreDeletedWhenCollected) {
    ASSERT_EQ(run("shared = test.Box:shared()"), "");
    int before = Box::alive;
    // b is local to the chunk, so the box becomes garbage once run returns.
    ASSERT_EQ(run("local b = test.Box:new(); b.width = 3; assert(b.width == 3 and b.area == 9)"), "");
    // Two full cycles leave time for finalizers that one pass only marks.
    EXPECT_EQ(run("collectgarbage('collect'); collectgarbage('collect')"), "");
    EXPECT_EQ(Box::alive, before) << "the collector deleted the box";
    // Dropping the last reference to the shared box makes its userdata collectable.
    ASSERT_EQ(run("shared = nil; collectgarbage('collect')"), "");
    EXPECT_EQ(Box::alive, before) << "a box Lua does not own is not deleted";
    EXPECT_EQ(run("local s = test.Box:shared(); assert(s.width == 1)"), "") << "and it is still there";
}

TEST_F(DeclareTest, VariablesAreListedInOrderAndServedByTheirFunctions) {
    const binding::ClassInfo* box = find_class("test.Box");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->variables.size(), 2u);
    EXPECT_STREQ(box->variables[0].name, "width");
    EXPECT_STREQ(box->variables[0].getSymbol, "box_width");
    EXPECT_STREQ(box->variables[0].setSymbol, "box_set_width");
    EXPECT_STREQ(box->variables[1].name, "area");
    EXPECT_STREQ(box->variables[1].setSymbol, "");
    EXPECT_EQ(box->variables[1].set, nullptr);
    ASSERT_EQ(run("box = test.Box:new(); box.width = 2"), "");
    EXPECT_EQ(eval("box.area"), "4") << "the getter reads what the setter wrote";
    // The result is ignored; only the effect on width is checked.
    run("box.area = 100");
    EXPECT_EQ(eval("box.width"), "2") << "a read-only variable has no setter to change the object";
}

// typeName tells whether g_luaTypeNames, keyed by the type_info name, maps to the Lua name, and
// className whether g_luaClassTypes, keyed by the C++ name, does.
TEST_F(DeclareTest, ListLinesGiveTheTypeMapsCollectorAndBaseTheyName) {
    const binding::ClassInfo* tally = find_class("test.Tally");
    const binding::ClassInfo* legacy = find_class("Legacy");
    const binding::ClassInfo* box = find_class("test.Box");
    ASSERT_TRUE(tally && legacy && box);
    struct Case {
        const char* luaName;
        const std::type_info& type;
        const char* name;
        bool typeName, className;
    } cases[] = {
        {"test.Counter", typeid(Counter), "Counter", true, true},
        {"test.Box", typeid(Box), "Box", true, true},
        {"test.Tally", typeid(test_module::Tallied), "Tally", true, false},
        {"Legacy", typeid(test_module::LegacyTag), "Legacy", false, false},
        {"late.Late", typeid(test_module::Late), "Late", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.luaName);
        auto t = g_luaTypeNames.find(c.type.name());
        EXPECT_EQ(t != g_luaTypeNames.end() && t->second == c.luaName, c.typeName);
        auto n = g_luaClassTypes.find(c.name);
        EXPECT_EQ(n != g_luaClassTypes.end() && n->second == c.luaName, c.className);
    }
    EXPECT_EQ(tally->base, "test.Counter");
    EXPECT_EQ(legacy->base, "Old") << "a named base is listed as it is named";
    // Tally reaches Counter's add through its base, while Legacy's base Old supplies no add.
    EXPECT_EQ(run("assert(test.Tally.add == test.Counter.add); assert(test.Legacy.add == nil)"), "");

    // The collector of each class metatable, as the list line gives it.
    auto collector = [&](const char* luaName) {
        // The metatable is looked up by Lua name; lua_tocfunction gives nullptr when the field is
        // absent or not a C function.
        luaL_getmetatable(L, luaName);
        lua_getfield(L, -1, ".collector");
        lua_CFunction f = lua_tocfunction(L, -1);
        lua_settop(L, 0);
        return f;
    };
    EXPECT_EQ(collector("test.Tally"), &tally_collect);
    EXPECT_EQ(collector("test.Box"), &lua_test_Box_collect);
    EXPECT_EQ(collector("test.Counter"), nullptr);
    EXPECT_EQ(collector("Legacy"), nullptr);
}

TEST_F(DeclareTest, ALaterEntryOfANameReplacesTheEarlierAndBothAreListed) {
    const binding::ClassInfo* legacy = find_class("Legacy");
    ASSERT_NE(legacy, nullptr);
    std::string listed;
    for (const binding::Method& m : legacy->methods) listed += std::string(m.name) + "=" + m.symbol + " ";
    EXPECT_EQ(listed, "make=lua_test_Legacy_first make=lua_test_Legacy_second old=lua_test_Legacy_first ");
    // The later "make" entry is the one left in the table.
    EXPECT_EQ(eval("test.Legacy.make()"), "second");
    EXPECT_EQ(eval("test.Legacy.old()"), "first");
}

TEST_F(DeclareTest, AModuleClassEntersItsOwnModuleWhateverTheStackHolds) {
    EXPECT_EQ(run("assert(type(late.Late) == 'table' and test.Late == nil)"), "");
    // Registered again from a stack that holds something else: same place,
    // and the stack is left as it was.
    lua_newtable(L);
    // A table and the number 7 stand on the stack to show that registration does not use whatever
    // the stack holds.
    lua_pushinteger(L, 7);
    // Registration leaves its stack as it found it: two items, with 7 on top.
    EXPECT_EQ(lua_test_Late_register(L), 1);
    EXPECT_EQ(lua_gettop(L), 2);
    EXPECT_EQ(lua_tointeger(L, -1), 7);
    lua_settop(L, 0);
    EXPECT_EQ(run("assert(type(late.Late) == 'table')"), "");
}

TEST_F(DeclareTest, ExtensionsJoinTheirClassTableWhenTheModuleExtends) {
    // reset is not in the class table yet, so calling it raises an error.
    EXPECT_NE(run("test.Counter:new(3):reset()"), "") << "no extension before extend_all";
    EXPECT_EQ(lua_test_extend_all(L), 0);
    EXPECT_EQ(run("local c = test.Counter:new(3); c:reset(); assert(c:get() == 0)"), "");
    EXPECT_TRUE(endsWith(run("test.Counter:new(3):reset(1)"),
                         "test.Counter:reset has wrong number of arguments: 1, was expecting 0\n"));
    // With no state there is nothing to extend, and the call still returns 0.
    EXPECT_EQ(lua_test_extend_all(nullptr), 0) << "no state: nothing to extend";

    // An addition under the name of a generated method replaces it in the
    // class table, beside the generated function.
    EXPECT_EQ(eval("test.Counter:create()"), "90");
    // The replaced store takes the function as a handler and returns the string.
    EXPECT_EQ(eval("test.Counter:new(0):store(function() end)"), "replaced");
    EXPECT_TRUE(endsWith(run("test.Counter:new(0):store()"),
                         "test.Counter:store has wrong number of arguments: 0, was expecting 1\n"));
    lua_getglobal(L, "test");
    lua_getfield(L, -1, "Counter");
    lua_getfield(L, -1, "create");
    // The table holds the addition's own function, not the generated lua_test_Counter_create.
    EXPECT_TRUE(lua_tocfunction(L, -1) == &lua_test_Counter_create_again);
    lua_getfield(L, -2, "store");
    EXPECT_TRUE(lua_tocfunction(L, -1) == &lua_test_Counter_store_manual);
    lua_settop(L, 0);
}

TEST_F(DeclareTest, OneFormAdditionsKeepTheHandMadeMessagesAndTakeAnyHandler) {
    ASSERT_EQ(lua_test_extend_all(L), 0);
    ASSERT_EQ(run("counter = test.Counter:new(0); counter:keep(function() end, 3)"), "");
    auto* c = global<Counter>("counter");
    ASSERT_NE(c, nullptr);
    int first = c->handler;
    ASSERT_GT(first, 0);
    EXPECT_EQ(c->value, 3);
    // get's int result is pushed as a number and prints as 3.
    EXPECT_EQ(eval("counter:value()"), "3") << "a result is pushed by its type";

    // A value that is no function is taken as id 0, as hand-made bindings take it.
    ASSERT_EQ(run("counter:keep(nil, 4)"), "");
    // nil is no function, so the Handler carries id 0 and keep still runs.
    EXPECT_EQ(c->handler, 0);
    EXPECT_EQ(c->value, 4);

    // A failed read calls nothing, raises nothing and takes no id.
    ASSERT_EQ(run("counter:keep(function() end, 'x')"), "");
    EXPECT_EQ(c->value, 4);
    ASSERT_EQ(run("counter:keep(function() end, 5)"), "");
    // The failed read took no id, so the next stored function got first + 1.
    EXPECT_EQ(c->handler, first + 1) << "the failed call took no handler id";

    struct Case {
        const char* code;
        const char* tail;
    } cases[] = {
        {"counter:keep(function() end)", "test.Counter:keep has wrong number of arguments: 1, was expecting 2\n"},
        {"counter:value(1)", "test.Counter:value has wrong number of arguments: 1, was expecting 0\n"},
    };
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_TRUE(endsWith(err, c.tail)) << c.code << " gave: " << err;
    }
    // Self is checked first, with the message a hand-made body gives.
    std::string self = run("test.Counter.keep(nil)");
    std::string manual = run("test.Counter.reset(nil)");
    ASSERT_NE(self, "");
    // Each search starts from the beginning again; this ends because "keep" does not contain
    // "reset".
    for (size_t at = manual.find("reset"); at != std::string::npos; at = manual.find("reset"))
        manual.replace(at, 5, "keep");
    EXPECT_EQ(self, manual);
}

TEST_F(DeclareTest, FormAdditionsRaiseTheCountMessageTheyName) {
    ASSERT_EQ(lua_test_extend_all(L), 0);
    ASSERT_EQ(run("counter = test.Counter:new(0)"), "");
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"counter:m_fullName(1)", "test.Counter:m_fullName has wrong number of arguments: 1, was expecting 0\n"},
        {"counter:m_trailingSpace(1)",
         "test.Counter:m_trailingSpace has wrong number of arguments: 1, was expecting 0 \n"},
        {"counter:m_method(1)", "m_method has wrong number of arguments: 1, was expecting 0 \n"},
        {"counter:m_noNewline(1)", "test.Counter:m_noNewline has wrong number of arguments: 1, was expecting 0"},
        {"counter:m_ofClass(1)",
         "test.Counter:m_ofClass function of Counter has wrong number of arguments: 1, was expecting 0\n"},
        {"counter:m_twoSpaces(1)",
         "test.Counter:m_twoSpaces function of Counter  has wrong number of arguments: 1, was expecting 0\n"},
        {"counter:m_quoted(1)", "'m_quoted' function of Counter has wrong number of arguments: 1, was expecting 0\n"},
        {"counter:m_noHas(1, 2)", "'m_noHas' function of Counter wrong number of arguments: 2, was expecting 0\n"},
        {"counter:m_replaced(1)", "test.Counter:m_replaced has wrong number of arguments: 1, was expecting 0\n"},
        // Several forms: the smallest count is the one expected.
        {"counter:pick()", "test.Counter:pick has wrong number of arguments: 0, was expecting 1\n"},
        {"counter:pick(1, 2)", "test.Counter:pick has wrong number of arguments: 2, was expecting 1\n"},
        // The order of self: the count first, then self.
        {"test.Counter.countFirst(nil, 1)",
         "test.Counter:countFirst has wrong number of arguments: 1, was expecting 0\n"},
        {"test.Counter.countFirst(nil)", "invalid self in function 'test.Counter:countFirst'"},
        {"test.Counter.m_fullName(nil, 1)", "invalid self in function 'test.Counter:m_fullName'"},
        // A static form takes no self: the class table stands first.
        {"test.Counter:make(1)", "test.Counter:make has wrong number of arguments: 1, was expecting 0\n"},
    };
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_NE(err.find(c.message), std::string::npos) << c.code << " gave: " << err;
        // Invalid-self errors can carry text after the named function, so for them only
        // containment is checked.
        if (err.find("invalid self") == std::string::npos) {
            EXPECT_TRUE(endsWith(err, c.message)) << c.code << " gave: " << err;
        }
    }
    // Through a dot call, 5 stands where the class table would and is not counted, so make still
    // runs and returns a counter.
    EXPECT_EQ(eval("test.Counter.make(5) ~= nil"), "true") << "a static form ignores its first argument";
    // No arguments besides self satisfy the count of zero, and self is a counter, so the call
    // succeeds.
    EXPECT_EQ(run("counter:countFirst()"), "");
    // The function of an addition of forms carries the suffix, so that it may
    // stand beside a generated method of the same name.
    lua_getglobal(L, "counter");
    lua_getfield(L, -1, "m_replaced");
    // The method is looked up through the instance, which reaches the class table holding the
    // _manual function.
    EXPECT_TRUE(lua_tocfunction(L, -1) == &lua_test_Counter_m_replaced_manual);
    lua_settop(L, 0);
}

TEST_F(DeclareTest, FormAdditionsCallTheFormOfTheCountAndReadAnyValueAsTheBridgeDoes) {
    ASSERT_EQ(lua_test_extend_all(L), 0);
    ASSERT_EQ(run("counter = test.Counter:new(0)"), "");
    struct Case {
        const char* expr;
        const char* value;
    } cases[] = {
        {"counter:pick(4)", "4"},
        {"counter:pick(1, 2, 3)", "6"},
        {"select('#', counter:pick('x'))", "0"},  // a failed read gives no result
        {"counter:readAny(nil, nil, nil)", "0.000000||false"},
        {"counter:readAny('12', 34, 0)", "12.000000|34|true"},
        {"counter:readAny({}, {}, false)", "0.000000||false"},
        {"counter:readAny(true, print, 'no')", "0.000000||true"},
        {"counter:valueAt('s')", "204"},  // index 2, LUA_TSTRING
        {"counter:valueAt(nil)", "200"},
        {"select('#', counter:maybe(false))", "0"},
        {"counter:maybe(true) == counter", "true"},
    };
    // eval gives the printed text of the expression, so the expected values are strings.
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.value) << c.expr;
}

TEST_F(DeclareTest, ASlotHandlerIsKeptUnderSelfReplacedAndDroppedByAnyOtherValue) {
    ASSERT_EQ(lua_test_extend_all(L), 0);
    ASSERT_EQ(run("counter = test.Counter:new(0); first = function() end; counter:slot(first, 1)"), "");
    auto* c = global<Counter>("counter");
    ASSERT_NE(c, nullptr);
    // The handler manager keeps slot handlers per object and slot key; the test reads it to see
    // what slot left there.
    auto* handlers = cc::ScriptHandlerMgr::getInstance();
    auto heldFunction = [&](int id) {
        luaref_push_function_by_refid(L, id);
        bool held = lua_isfunction(L, -1);
        lua_pop(L, 1);
        return held;
    };
    // The id kept under the slot is the one the function received through SlotHandler.
    int first = handlers->getObjectHandler(c, kTestSlot);
    ASSERT_GT(first, 0);
    EXPECT_EQ(c->handler, first) << "the function receives the id it keeps";
    EXPECT_TRUE(heldFunction(first));

    struct Step {
        const char* code;
        bool kept;  // a function is kept under the slot
        int value;  // what the call set
    } steps[] = {
        {"counter:slot(function() end, 2)", true, 2},    // replaces, releasing the first
        {"counter:slot(function() end, 'x')", true, 2},  // a failed read keeps nothing new
        {"counter:slot(5, 3)", false, 3},                // no function: the slot is emptied
        {"counter:slot(function() end, 4)", true, 4},
        {"counter:slot(nil, 5)", false, 5},
    };
    int previous = first;
    for (const Step& step : steps) {
        ASSERT_EQ(run(step.code), "") << step.code;
        int now = handlers->getObjectHandler(c, kTestSlot);
        EXPECT_EQ(now != 0, step.kept) << step.code;
        EXPECT_EQ(c->value, step.value) << step.code;
        // Whenever the kept id changes from a non-zero one, the earlier function must no longer be
        // held by its id.
        if (now != previous && previous) {
            EXPECT_FALSE(heldFunction(previous)) << step.code << ": the old id is released";
        }
        if (now) {
            EXPECT_TRUE(heldFunction(now)) << step.code;
        }
        previous = now;
    }
    // By now the first function has been replaced and released.
    EXPECT_FALSE(heldFunction(first));
    ASSERT_EQ(run("counter:slot(function() end, 6)"), "");
    int kept = handlers->getObjectHandler(c, kTestSlot);
    EXPECT_TRUE(endsWith(run("counter:slot(function() end)"),
                         "test.Counter:slot has wrong number of arguments: 1, was expecting 2\n"));
    // A nil self fails before the handler is read, so the kept id stays.
    EXPECT_NE(run("test.Counter.slot(nil, function() end, 7)"), "");
    EXPECT_EQ(handlers->getObjectHandler(c, kTestSlot), kept) << "a wrong count or self takes no id";
    EXPECT_TRUE(heldFunction(kept));
    // Removes this counter's handlers from the manager, which outlives the test.
    handlers->removeObjectAllHandlers(c);
}

// Reads a file under DECLARE_TEST_SOURCE_ROOT; a missing file yields an empty string, which the
// vocabulary test stops on.
std::string source_text(const std::string& path) {
    std::ifstream in(std::string(DECLARE_TEST_SOURCE_ROOT) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects the first capture group of every match into a set, so repeats count once and the words
// come out sorted.
std::set<std::string> matches(const std::string& text, const char* pattern) {
    std::set<std::string> found;
    std::regex re(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) found.insert((*it)[1]);
    return found;
}

// Joins the words with a trailing space, for the failure messages.
std::string joined(const std::set<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += w + " ";
    return out;
}

// The public words of Declare.h (its macros not ending in '_', the message
// selectors of BIND_EXTEND_FORMS, the orders, the forms it exports) are the
// words that the vocabulary table of docs/bindings.md lists.
TEST(Vocabulary, TheDocumentedWordsAreThoseDeclareDefines) {
    std::string declare = source_text("binding_templates/Declare.h");
    std::string manual = source_text("binding_templates/Manual.h");
    std::string docs = source_text("docs/bindings.md");
    ASSERT_FALSE(declare.empty() || manual.empty() || docs.empty());

    std::set<std::string> defined;
    // The name must be followed by a space or '(' to count, and names ending in '_' are skipped.
    for (const std::string& name : matches(declare, R"(#define ([A-Z][A-Z0-9_]*)[ (])"))
        if (name.back() != '_') defined.insert(name);
    // Adds the selector word X of each BINDING_MESSAGE_X_( macro, such as FullName.
    for (const std::string& word : matches(declare, R"(#define BINDING_MESSAGE_([A-Za-z]+)_\()")) defined.insert(word);
    for (const std::string& word : matches(declare, R"(using ::binding::(\w+);)")) defined.insert(word);
    std::smatch orders;
    // The self orders come from the enumerators of SelfOrder in Manual.h.
    ASSERT_TRUE(std::regex_search(manual, orders, std::regex(R"(enum class SelfOrder \{([^}]*)\})")));
    std::string list = orders[1];
    for (const std::string& word : matches(list, R"((\w+))")) defined.insert(word);

    // The section runs from its heading to the next "## " heading, or to the end of the file when
    // there is none.
    size_t from = docs.find("\n## The binding vocabulary\n");
    ASSERT_NE(from, std::string::npos);
    size_t to = docs.find("\n## ", from + 1);
    std::string section = docs.substr(from, to == std::string::npos ? std::string::npos : to - from);
    // A listed word is the backticked first cell of a table row.
    std::set<std::string> listed = matches(section, R"(\n\| `(\w+)` \|)");

    std::set<std::string> undocumented, unknown;
    for (const std::string& w : defined)
        if (!listed.count(w)) undocumented.insert(w);
    for (const std::string& w : listed)
        if (!defined.count(w)) unknown.insert(w);
    EXPECT_TRUE(undocumented.empty()) << "defined, not listed: " << joined(undocumented);
    EXPECT_TRUE(unknown.empty()) << "listed, not defined: " << joined(unknown);
    // A floor on the count, so that regexes that match nothing cannot pass with two empty sets.
    EXPECT_GE(defined.size(), 20u) << joined(defined);
}

}  // namespace
