// The binding shapes on a few engine members, declared as a module of their
// own that registers a test class under the program's cc.Node.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <typeinfo>
#include <vector>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "events/Touch.h"

#include "script_runtime/LuaRef.h"

#include "tests/support/launched.h"

namespace test_binding {
// The same Node subclass as in the registered test class: its members give the parameter shapes,
// and create hands back an object owned by the current autorelease pool.
class Widget : public cc::Node {
public:
    static Widget* create() {
        auto* w = new Widget();
        w->autorelease();
        return w;
    }
    int scale = 0;
    void setScaleTo(int s) { scale = s; }
    int twice(int a) const { return 2 * a; }
    std::string join(const std::string& a, const char* b) { return a + b; }
    unsigned char lowByte(unsigned char b) { return b; }
};
}  // namespace test_binding

// The module name: generated functions carry it, as lua_shapes_Widget_setTag in the messages and
// lua_shapes_register_all in SetUp.
#define BINDING_MODULE shapes
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/declarations.h"
#include "tests/binding_templates/binding/shape_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

using test_binding::Widget;

namespace {
// A free function taking self first, the removeChild form with one argument after self.
void removeChild1(cc::Node* self, cc::Node* child) { self->removeChild(child); }
}  // namespace

// BIND takes the same kinds and forms as LUA_BINDING, without the binding:: prefix; the function
// names come from the module name. Each class is listed in shape_classes.inc, expanded once for
// declarations, once for registrations and once into kClasses.
BIND(Widget, setPosition, MemberOverloaded, F<sig<void(float, float)>(&cc::Node::setPosition)>,
     F<sig<void(const cc::Vec2&)>(&cc::Node::setPosition)>)
BIND(Widget, getPosition, Member, F<sig<const cc::Vec2&() const>(&cc::Node::getPosition)>)
BIND(Widget, setTag, Member, F<&cc::Node::setTag>)
BIND(Widget, removeChild, Member, F<&removeChild1>, F<&cc::Node::removeChild>)
BIND(Widget, addChild, MemberOverloaded, F<sig<void(cc::Node*)>(&cc::Node::addChild)>,
     F<sig<void(cc::Node*, int)>(&cc::Node::addChild)>, F<sig<void(cc::Node*, int, int)>(&cc::Node::addChild)>,
     F<sig<void(cc::Node*, int, const std::string&)>(&cc::Node::addChild)>, Expect<3>)
BIND(Widget, getParent, Member, F<sig<cc::Node*()>(&cc::Node::getParent)>)
BIND(Widget, twice, Member, F<&Widget::twice>)
BIND(Widget, join, Member, F<&Widget::join>)
BIND(Widget, lowByte, Member, F<&Widget::lowByte>)
BIND(Widget, create, Static, F<&Widget::create>)
BIND(Widget, make, StaticOverloaded, F<&Widget::create>, F<sig<Widget*()>(&Widget::create)>)
BIND_NEW(Touch, New<>)

// clang-format off
#include "binding_templates/expand/registrations.h"
#include "tests/binding_templates/binding/shape_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "tests/binding_templates/binding/shape_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace
// Makes lua_shapes_register_all, which runs the registration functions of kClasses in their order
// under the cc module of the table on top.
BIND_REGISTER_ALL("cc", kClasses)

namespace {

// The launched fixture supplies L, run, global and endsWith; SetUp adds the shapes module to that
// launched state.
struct BindingTest : test_support::Launched {
    void SetUp() override {
        Launched::SetUp();
        // The module goes into the table on top, here the globals.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_shapes_register_all(L);
        lua_settop(L, 0);
    }
};

TEST_F(BindingTest, FormsAreChosenByCountAndReadByType) {
    EXPECT_EQ(run("w = cc.Widget:create(); w:setPosition(3, 4); local p = w:getPosition();"
                  "assert(p.x == 3 and p.y == 4)"),
              "");
    EXPECT_EQ(run("w:setPosition({x = 5, y = 6}); local p = w:getPosition(); assert(p.x == 5 and p.y == 6)"), "");
    // '21' is converted to the number 21 before twice sees it.
    EXPECT_EQ(run("assert(w:twice('21') == 42)"), "") << "numeric strings read as numbers";
    EXPECT_EQ(run("assert(w:join('a', 'b') == 'ab')"), "");
    // 300 keeps its low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(run("assert(w:lowByte(300) == 44)"), "") << "byte parameters keep 8 bits";
    EXPECT_EQ(run("c = cc.Widget:create(); w:addChild(c, 1, '7'); assert(c:getParent() == w)"), "");
    EXPECT_EQ(run("w:removeChild(c); assert(c:getParent() == nil)"), "") << "the default form";
}

// Strings that Lua reads as numbers are taken, with spaces around them or in hex ('0x10' is 16);
// any other type, or a string that is no number, makes both setPosition forms refuse the call.
TEST_F(BindingTest, FloatParametersTakeNumbersAndNumericStringsOnly) {
    ASSERT_EQ(run("w = cc.Widget:create()"), "");
    struct Case {
        const char* x;
        // The value pushed as the chunk's argument; nil makes the chunk expect an error.
        const char* expected;  // the x read back, or null where the value is refused
    } cases[] = {
        {"2.5", "2.5"},    {"0", "0"},       {"-0.0", "0"},      {"'0'", "0"},    {"' 7 '", "7"},
        {"'0x10'", "16"},  {"0/0", "nan"},   {"'abc'", nullptr}, {"''", nullptr}, {"{}", nullptr},
        {"true", nullptr}, {"nil", nullptr}, {"w", nullptr},
    };
    for (const Case& c : cases) {
        // Resets the position first, so a refused value cannot pass on the old x; NaN is found by
        // x ~= x and any zero prints as '0', so -0.0 and 0 compare alike.
        std::string code =
            "local expect = ...; w:setPosition(-1, -1); w:setPosition(" + std::string(c.x) +
            ", 1); local x = w:getPosition().x; local got = x ~= x and 'nan' or (x == 0 and '0' or tostring(x));"
            "if got ~= expect then error('read ' .. got) end";
        ASSERT_EQ(luaL_loadstring(L, code.c_str()), 0) << c.x;
        if (c.expected)
            lua_pushstring(L, c.expected);
        else
            lua_pushnil(L);
        // The one argument given is the expected reading, seen by the chunk as ...
        int failed = lua_pcall(L, 1, 0, 0);
        std::string err = failed ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        if (c.expected)
            EXPECT_EQ(err, "") << c.x;
        else
            EXPECT_TRUE(endsWith(err, "cc.Widget:setPosition has wrong number of arguments: 2, was expecting 1 \n"))
                << c.x << " gave: " << err;
    }
}

// The same messages as the registered test class; only setTag's function name carries the module
// name.
TEST_F(BindingTest, CountAndConversionMessages) {
    struct Case {
        const char* code;
        const char* tail;
    } cases[] = {
        {"cc.Widget:create():setPosition(3)",
         "cc.Widget:setPosition has wrong number of arguments: 1, was expecting 1 \n"},
        {"cc.Widget:create():setPosition('a', 2)",
         "cc.Widget:setPosition has wrong number of arguments: 2, was expecting 1 \n"},
        {"cc.Widget:create():removeChild()",
         "cc.Widget:removeChild has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.Widget.create()", "cc.Widget:create has wrong number of arguments: -1, was expecting 0\n "},
        {"cc.Widget:make(1, 2)", "cc.Widget:make has wrong number of arguments: 2, was expecting 0"},
        {"cc.Touch:new(1)", "cc.Touch:Touch has wrong number of arguments: 1, was expecting 0 \n"},
        {"local w = cc.Widget:create(); w:addChild(cc.Widget:create(), 0, {})",
         "cc.Widget:addChild has wrong number of arguments: 3, was expecting 3 \n"},
        {"cc.Widget:create():addChild()", "cc.Widget:addChild has wrong number of arguments: 0, was expecting 3 \n"},
        {"cc.Widget:create():setTag('x')", "invalid arguments in function 'lua_shapes_Widget_setTag'"},
    };
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_TRUE(endsWith(err, c.tail)) << c.code << " gave: " << err;
    }
}

// Self must be a live object of the class: nil, a table, a Touch and a freed Widget each raise an
// error.
TEST_F(BindingTest, SelfMustBeALiveObjectOfTheClass) {
    EXPECT_NE(run("cc.Widget.setTag(nil, 1)"), "");
    EXPECT_NE(run("cc.Widget.setTag({}, 1)"), "");
    EXPECT_NE(run("cc.Widget.setTag(cc.Touch:new(), 1)"), "");
    EXPECT_EQ(run("dead = cc.Widget:create()"), "");
    cc::PoolManager::getInstance()->getCurrentPool()->clear();  // the engine frees it
    EXPECT_NE(run("dead:setTag(1)"), "");
}

TEST_F(BindingTest, ConstructorsPushAnAutoreleasedObject) {
    EXPECT_EQ(run("t = cc.Touch:new(); assert(t ~= nil)"), "");
    // global reads the object behind the userdata in t, or null.
    auto* touch = global<cc::Touch>("t");
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(cc::PoolManager::getInstance()->getCurrentPool()->contains(touch));
}

// Methods are listed in BIND order, so methods[0] is setPosition and methods[3] removeChild.
TEST_F(BindingTest, RegisteredClassesCanBeListed) {
    const binding::ClassInfo* widget = nullptr;
    for (const auto& c : binding::registered_classes())
        if (c.luaName == "cc.Widget") widget = &c;
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->base, "cc.Node");
    EXPECT_EQ(widget->methods[0].counts, (std::vector<int>{2, 1}));
    EXPECT_EQ(widget->methods[3].counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(g_luaClassTypes["Widget"], "cc.Widget");
    EXPECT_EQ(g_luaTypeNames[typeid(Widget).name()], "cc.Widget");
}

}  // namespace

namespace {

// Only its typeid is used, and both A and B share it.
struct Listed {};
int listed_method(lua_State*) { return 0; }
const std::vector<binding::Method> kNoMethods;
// One Member method, so a replacing entry can be told from the first one by its method count.
const std::vector<binding::Method> kOneMethod{{"f", listed_method, binding::Kind::Member, {0}, nullptr, -1, {}}};

int register_a(lua_State* L) {
    return binding::register_class(L, "A", "t.A", nullptr, typeid(Listed), kNoMethods,
                                   binding::TypeMaps::ClassTypesOnly);
}
// Registers A again under the same names, now with one method.
int register_a_again(lua_State* L) {
    return binding::register_class(L, "A", "t.A", nullptr, typeid(Listed), kOneMethod,
                                   binding::TypeMaps::ClassTypesOnly);
}
int register_b(lua_State* L) {
    // B names t.A as its base.
    return binding::register_class(L, "B", "t.B", "t.A", typeid(Listed), kNoMethods, binding::TypeMaps::ClassTypesOnly);
}

std::vector<std::string> listed_names() {
    std::vector<std::string> names;
    for (const binding::ClassInfo& c : binding::registered_classes()) names.push_back(c.luaName);
    return names;
}

}  // namespace

// A fresh state, apart from the engine's, so only the t classes are registered in it.
TEST(ClassListTest, ASecondRegistrationReplacesTheFirstAndComesLast) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaref_open(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);  // the modules go into the globals
    // The list is emptied first, so it holds only what this test registers.
    binding::registered_classes().clear();
    const lua_CFunction order[] = {register_a, register_b, register_a_again};
    // A, B and then A again, all into module t.
    binding::register_module(L, "t", order, 3);
    // The second A replaced the first and moved to the end, after B.
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"t.B", "t.A"}));
    EXPECT_EQ(binding::registered_classes().back().methods.size(), 1u) << "the later entry is kept";

    // A launch after a launch registers everything again: still one entry per name.
    for (int i = 0; i < 50; ++i) binding::register_module(L, "t", order, 3);
    // Fifty more runs of all three still leave one entry per name, in the same order.
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"t.B", "t.A"}));

    // A list that a caller emptied starts over.
    binding::registered_classes().clear();
    // order + 1 with a count of 1 registers only B, and order with a count of 1 only the first A.
    binding::register_module(L, "t", order + 1, 1);
    binding::register_module(L, "t", order, 1);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"t.B", "t.A"}));
    // The last A came from register_a, which passes kNoMethods.
    EXPECT_TRUE(binding::registered_classes().back().methods.empty());
    lua_close(L);
}
