// The binding shapes on a few engine members, registered as a test class.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "events/Touch.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/binding/Binding.h"

namespace test_binding {
// A Node subclass whose members give the bindings below their parameter shapes: an int, a
// std::string reference beside a const char*, and an unsigned char; create hands back an object
// that the current autorelease pool owns.
struct Widget : cc::Node {
    static Widget* create() {
        auto* w = new Widget();
        // The object sits in the current pool, so the tests can make the engine free it by
        // clearing that pool while a script still holds its userdata.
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

// Names the Lua class of each C++ type; the messages checked below begin with these names, as in
// cc.Widget:setPosition.
BINDING_LUA_NAME(cc::Node, "cc.Node")
BINDING_LUA_NAME(cc::Touch, "cc.Touch")
BINDING_LUA_NAME(test_binding::Widget, "cc.Widget")

using test_binding::Widget;

namespace {

// A free function whose first parameter is self, used as the first form of removeChild: it takes
// one argument after self, where cc::Node::removeChild, the second form, takes two, which is why
// the class list shows counts {1, 2}.
void removeChild1(cc::Node* self, cc::Node* child) { self->removeChild(child); }

// Each LUA_BINDING makes a lua_CFunction from a kind and its forms; sig<...> picks one overload of
// an overloaded member by its exact signature. setPosition takes two floats or one Vec2, so a call
// is matched by its argument count and then by the types read; on addChild, Expect<3> is the count
// its messages name.
LUA_BINDING(lua_cc_Widget_setPosition, Widget, setPosition, MemberOverloaded,
            binding::F<binding::sig<void(float, float)>(&cc::Node::setPosition)>,
            binding::F<binding::sig<void(const cc::Vec2&)>(&cc::Node::setPosition)>)
LUA_BINDING(lua_cc_Widget_getPosition, Widget, getPosition, Member, binding::F<binding::sig<const cc::Vec2&() const>(&cc::Node::getPosition)>)
LUA_BINDING(lua_cc_Widget_setTag, Widget, setTag, Member, binding::F<&cc::Node::setTag>)
LUA_BINDING(lua_cc_Widget_removeChild, Widget, removeChild, Member, binding::F<&removeChild1>,
            binding::F<&cc::Node::removeChild>)
LUA_BINDING(lua_cc_Widget_addChild, Widget, addChild, MemberOverloaded,
            binding::F<binding::sig<void(cc::Node*)>(&cc::Node::addChild)>,
            binding::F<binding::sig<void(cc::Node*, int)>(&cc::Node::addChild)>,
            binding::F<binding::sig<void(cc::Node*, int, int)>(&cc::Node::addChild)>,
            binding::F<binding::sig<void(cc::Node*, int, const std::string&)>(&cc::Node::addChild)>,
            binding::Expect<3>)
LUA_BINDING(lua_cc_Widget_getParent, Widget, getParent, Member,
            binding::F<binding::sig<cc::Node*()>(&cc::Node::getParent)>)
LUA_BINDING(lua_cc_Widget_twice, Widget, twice, Member, binding::F<&Widget::twice>)
LUA_BINDING(lua_cc_Widget_join, Widget, join, Member, binding::F<&Widget::join>)
LUA_BINDING(lua_cc_Widget_lowByte, Widget, lowByte, Member, binding::F<&Widget::lowByte>)
LUA_BINDING(lua_cc_Widget_create, Widget, create, Static, binding::F<&Widget::create>)
LUA_BINDING(lua_cc_Widget_make, Widget, make, StaticOverloaded, binding::F<&Widget::create>,
            binding::F<binding::sig<Widget*()>(&Widget::create)>)
LUA_BINDING(lua_cc_Touch_constructor, cc::Touch, Touch, Constructor, binding::Ctor<cc::Touch>)

int register_widget(lua_State* L) {
    // Registration goes into the table on top of the stack, which SetUp makes the globals; the cc
    // module is made there and stays open for the classes below until bridge_endmodule.
    bridge_open(L);
    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    // cc.Node is registered first, with no methods, so that Widget can name it as its base.
    binding::register_class<cc::Node>(L, "Node", "", {});
    // The LUA_METHOD entries repeat each binding's kind and forms, from which the class list takes
    // its counts (methods[0] is setPosition, methods[3] removeChild); the LUA_MANUAL entries pass
    // only a name and a function.
    binding::register_class<Widget>(
        L, "Widget", "cc.Node",
        {
            LUA_METHOD("setPosition", lua_cc_Widget_setPosition, Widget, MemberOverloaded,
                       binding::F<binding::sig<void(float, float)>(&cc::Node::setPosition)>,
                       binding::F<binding::sig<void(const cc::Vec2&)>(&cc::Node::setPosition)>),
            LUA_METHOD("getPosition", lua_cc_Widget_getPosition, Widget, Member, binding::F<binding::sig<const cc::Vec2&() const>(&cc::Node::getPosition)>),
            LUA_METHOD("setTag", lua_cc_Widget_setTag, Widget, Member, binding::F<&cc::Node::setTag>),
            LUA_METHOD("removeChild", lua_cc_Widget_removeChild, Widget, Member, binding::F<&removeChild1>,
                       binding::F<&cc::Node::removeChild>),
            LUA_MANUAL("addChild", lua_cc_Widget_addChild),
            LUA_MANUAL("getParent", lua_cc_Widget_getParent),
            LUA_MANUAL("twice", lua_cc_Widget_twice),
            LUA_MANUAL("join", lua_cc_Widget_join),
            LUA_MANUAL("lowByte", lua_cc_Widget_lowByte),
            LUA_MANUAL("create", lua_cc_Widget_create),
            LUA_MANUAL("make", lua_cc_Widget_make),
        });
    // Scripts reach the constructor as new, yet its count message names the binding, Touch, as the
    // message test expects.
    binding::register_class<cc::Touch>(L, "Touch", "", {LUA_MANUAL("new", lua_cc_Touch_constructor)});
    bridge_endmodule(L);
    return 1;
}

// Every test shares the engine's one Lua state, so globals set by one run, such as w and c, are
// there for the next, and each SetUp registers the classes again into that state.
struct BindingTest : ::testing::Test {
    lua_State* L = cc::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    void SetUp() override {
        // The LuaEngine becomes the script engine before any class is registered or any object
        // made.
        cc::ScriptEngineManager::getInstance()->setScriptEngine(cc::LuaEngine::getInstance());
        lua_settop(L, 0);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        register_widget(L);
        lua_settop(L, 0);
    }
    // Runs code; returns "" on success, else the error message.
    std::string run(const std::string& code) {
        std::string err;
        // On failure luaL_dostring leaves the message on top; the stack is emptied either way, so
        // each run starts from an empty stack.
        if (luaL_dostring(L, code.c_str()) != 0) err = lua_tostring(L, -1);
        lua_settop(L, 0);
        return err;
    }
    // Only the end of a message is compared, since Lua errors may carry a prefix before the
    // binding's text.
    static bool ends_with(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

}  // namespace

TEST_F(BindingTest, FormsAreChosenByCountAndReadByType) {
    EXPECT_EQ(run("w = cc.Widget:create(); w:setPosition(3, 4); local p = w:getPosition();"
                  "assert(p.x == 3 and p.y == 4)"),
              "");
    EXPECT_EQ(run("w:setPosition({x = 5, y = 6}); local p = w:getPosition(); assert(p.x == 5 and p.y == 6)"), "");
    // '21' is read as the number 21, so twice gives 42.
    EXPECT_EQ(run("assert(w:twice('21') == 42)"), "") << "numeric strings read as numbers";
    EXPECT_EQ(run("assert(w:join('a', 'b') == 'ab')"), "");
    // Only the low 8 bits of 300 survive the unsigned char parameter: 300 - 256 = 44.
    EXPECT_EQ(run("assert(w:lowByte(300) == 44)"), "") << "byte parameters keep 8 bits";
    // Three arguments choose one of the three-argument addChild forms; getParent then gives a
    // value equal to w.
    EXPECT_EQ(run("c = cc.Widget:create(); w:addChild(c, 1, '7'); assert(c:getParent() == w)"), "");
    // With one argument after self the removeChild1 form is taken.
    EXPECT_EQ(run("w:removeChild(c); assert(c:getParent() == nil)"), "") << "the default form";
}

// A form whose count matches but whose types do not still gives the count message
// (setPosition('a', 2) reports 2); create called with a dot has no class table as self and reports
// -1; setTag, a single form, reports a failed conversion by its function's name.
TEST_F(BindingTest, CountAndConversionMessages) {
    struct Case {
        const char* code;
        const char* tail;
    } cases[] = {
        {"cc.Widget:create():setPosition(3)", "cc.Widget:setPosition has wrong number of arguments: 1, was expecting 1 \n"},
        {"cc.Widget:create():setPosition('a', 2)", "cc.Widget:setPosition has wrong number of arguments: 2, was expecting 1 \n"},
        {"cc.Widget:create():removeChild()", "cc.Widget:removeChild has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.Widget.create()", "cc.Widget:create has wrong number of arguments: -1, was expecting 0\n "},
        {"cc.Widget:make(1, 2)", "cc.Widget:make has wrong number of arguments: 2, was expecting 0"},
        {"cc.Touch:new(1)", "cc.Touch:Touch has wrong number of arguments: 1, was expecting 0 \n"},
        {"local w = cc.Widget:create(); w:addChild(cc.Widget:create(), 0, {})", "cc.Widget:addChild has wrong number of arguments: 3, was expecting 3 \n"},
        {"cc.Widget:create():addChild()", "cc.Widget:addChild has wrong number of arguments: 0, was expecting 3 \n"},
        {"cc.Widget:create():setTag('x')", "invalid arguments in function 'lua_cc_Widget_setTag'"},
    };
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_TRUE(ends_with(err, c.tail)) << c.code << " gave: " << err;
    }
}

// Self is refused when it is nil, a plain table, an object of another class, or an object the
// engine freed.
TEST_F(BindingTest, SelfMustBeALiveObjectOfTheClass) {
    EXPECT_NE(run("cc.Widget.setTag(nil, 1)"), "");
    EXPECT_NE(run("cc.Widget.setTag({}, 1)"), "");
    EXPECT_NE(run("cc.Widget.setTag(cc.Touch:new(), 1)"), "");
    EXPECT_EQ(run("dead = cc.Widget:create()"), "");
    // The userdata in dead outlives its object, so the next call must raise an error.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();  // the engine frees it
    EXPECT_NE(run("dead:setTag(1)"), "");
}

TEST_F(BindingTest, ConstructorsPushAnAutoreleasedObject) {
    EXPECT_EQ(run("t = cc.Touch:new(); assert(t ~= nil)"), "");
    lua_getglobal(L, "t");
    auto* touch = static_cast<cc::Touch*>(bridge_tousertype(L, -1, nullptr));
    ASSERT_NE(touch, nullptr);
    // The object made by new is in the current autorelease pool.
    EXPECT_TRUE(cc::PoolManager::getInstance()->getCurrentPool()->contains(touch));
    lua_settop(L, 0);
}

// The class list keeps, per class, its Lua name, its base and, per method, the argument count of
// each form in order; the two maps lead from the short name and from the C++ type name to the Lua
// name.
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
