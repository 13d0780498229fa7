// The one way a binding file declares its bindings. A file includes its
// module's header, which names the module once (BINDING_MODULE) and expands
// the module's class list; then each bound method is one statement that
// defines the binding function lua_<module>_<Class>_<method> and enters the
// method, in the order of the statements, into its class table:
//
//   BIND(Node, setTag, Member, F<&cc::Node::setTag>)
//   BIND(Node, setPosition, MemberOverloaded, F<sig<void(float, float)>(&cc::Node::setPosition)>,
//        F<sig<void(const cc::Vec2&)>(&cc::Node::setPosition)>)
//   BIND_AS(Director, end, "endToLua", Member, F<&cc::Director::end>)   // Lua name differs
//   BIND_NEW(Touch, New<>)                                              // "new"
//   BIND_MANUAL(ScrollMenu, create) { ...hand-made body... }
//   BIND_EXTEND_FORM(MenuItem, registerScriptTapHandler,                 // a hand-made
//                    F<&binding::store_handler<cc::MenuItem, K::MENU_CLICKED>>)  // addition
//   BIND_EXTEND_FORMS(Widget, addClickEventListener, Self, Member, F<&addClick>)  // its messages
//
// Class is the class's name in the module's list; forms are listed
// explicitly, in the order they are tried (Binding.h gives the shapes).
#pragma once
#include <string>

#include "binding_templates/Binding.h"
#include "binding_templates/Manual.h"

#ifndef BINDING_MODULE
#error "a binding file names its module (BINDING_MODULE) before this header"
#endif

#define BINDING_CAT_(a, b) a##b
#define BINDING_CAT(a, b) BINDING_CAT_(a, b)
#define BINDING_STR_(x) #x
#define BINDING_STR(x) BINDING_STR_(x)

// The namespace that holds the module's class aliases and its tag.
#define BINDING_NS BINDING_CAT(binding_module_, BINDING_MODULE)
// lua_<module>_<Class>_<suffix>, as its messages and the linker name it.
#define BINDING_SYMBOL(Cls, suffix) \
    BINDING_CAT(BINDING_CAT(BINDING_CAT(lua_, BINDING_MODULE), _), BINDING_CAT(Cls, BINDING_CAT(_, suffix)))
// lua_<module>_<name>: the module-level functions (register_all, extend_all).
#define BINDING_MODULE_SYMBOL(name) BINDING_CAT(BINDING_CAT(lua_, BINDING_MODULE), BINDING_CAT(_, name))

// Enters a declared method into its class's list when the program starts.
#define BINDING_DECLARE_INTO_(Tag, Cls, symbol, ...)                          \
    namespace {                                                               \
    const ::binding::Declared BINDING_CAT(declared_, symbol){                 \
        ::binding::declared_methods<Tag, BINDING_NS::Cls>(), __VA_ARGS__};    \
    }
#define BINDING_DECLARE_METHOD_(Cls, symbol, ...) BINDING_DECLARE_INTO_(BINDING_NS::Tag, Cls, symbol, __VA_ARGS__)

#define BINDING_DEFINE_(Cls, symbol, luaName, message, K, ...)                                           \
    int symbol(lua_State* L) {                                                                          \
        return ::binding::dispatch<BINDING_NS::Cls, ::binding::Kind::K, __VA_ARGS__>(L, message,         \
                                                                                   BINDING_STR(symbol)); \
    }                                                                                                   \
    BINDING_DECLARE_METHOD_(Cls, symbol, LUA_METHOD(luaName, symbol, BINDING_NS::Cls, K, __VA_ARGS__))

// A method whose Lua name, symbol suffix and message name are one.
#define BIND(Cls, method, K, ...) \
    BINDING_DEFINE_(Cls, BINDING_SYMBOL(Cls, method), #method, #method, K, __VA_ARGS__)
// A method whose Lua name differs from its symbol suffix (the messages use the suffix).
#define BIND_AS(Cls, method, luaName, K, ...) \
    BINDING_DEFINE_(Cls, BINDING_SYMBOL(Cls, method), luaName, #method, K, __VA_ARGS__)
// The constructor "new": lua_<module>_<Class>_constructor, named by its class in messages.
#define BIND_NEW(Cls, ...) \
    BINDING_DEFINE_(Cls, BINDING_SYMBOL(Cls, constructor), "new", #Cls, Constructor, __VA_ARGS__)
// A hand-made binding: the statement is followed by its body, { ... }, which
// receives lua_State* L and returns the number of results.
#define BIND_MANUAL(Cls, method) BINDING_MANUAL_(Cls, BINDING_SYMBOL(Cls, method), method)
#define BINDING_MANUAL_(Cls, symbol, method)                                 \
    int symbol(lua_State* L);                                                \
    BINDING_DECLARE_METHOD_(Cls, symbol, LUA_MANUAL(#method, symbol))        \
    int symbol(lua_State* L)

// A hand-made binding entered under a Lua name that differs from its symbol
// suffix ("new_local", ".call").
#define BIND_MANUAL_AS(Cls, method, luaName) BINDING_MANUAL_AS_(Cls, BINDING_SYMBOL(Cls, method), luaName)
#define BINDING_MANUAL_AS_(Cls, symbol, luaName)                             \
    int symbol(lua_State* L);                                                \
    BINDING_DECLARE_METHOD_(Cls, symbol, LUA_MANUAL(luaName, symbol))        \
    int symbol(lua_State* L)

// Enters a hand-made binding lua_<module>_<Class>_<method> of the class,
// defined elsewhere or by an earlier statement (and declared before this
// one), under a Lua name: the class table gets the name when the class
// registers, in statement order (a later entry of the same name replaces the
// earlier one).
#define BIND_DECLARED(Cls, method, luaName) BINDING_DECLARED_(Cls, BINDING_SYMBOL(Cls, method), luaName, __COUNTER__)
#define BINDING_DECLARED_(Cls, symbol, luaName, n)                                                     \
    namespace {                                                                                         \
    const ::binding::Declared BINDING_CAT(declared_also_, n){                                           \
        ::binding::declared_methods<BINDING_NS::Tag, BINDING_NS::Cls>(), LUA_MANUAL(luaName, symbol)}; \
    }

// A variable of the class: getter and setter are lua_CFunctions (the setter
// nullptr for a read-only variable). The class registers its variables, in
// statement order, before its functions.
#define BIND_VARIABLE(Cls, luaName, getter, setter) BINDING_VARIABLE_(Cls, luaName, getter, setter, __COUNTER__)
#define BINDING_VARIABLE_(Cls, luaName, getter, setter, n)                                             \
    namespace {                                                                                         \
    const ::binding::DeclaredVariable BINDING_CAT(declared_variable_, n){                               \
        ::binding::declared_variables<BINDING_NS::Tag, BINDING_NS::Cls>(),                              \
        LUA_VARIABLE(luaName, getter, setter)};                                                         \
    }

// A hand-made addition to a class that the module's list registers (the
// hand-written bindings beside the generated ones): like BIND_MANUAL, but the
// function enters the class's extension, lua_<module>_<Class>_extend, which
// the module's extension list runs after the module is registered.
#define BIND_EXTEND(Cls, method) BINDING_EXTEND_(Cls, BINDING_SYMBOL(Cls, method), method)
#define BINDING_EXTEND_(Cls, symbol, method)                                                        \
    int symbol(lua_State* L);                                                                       \
    BINDING_DECLARE_INTO_(::binding::Extension<BINDING_NS::Tag>, Cls, symbol, LUA_MANUAL(#method, symbol)) \
    int symbol(lua_State* L)

// A hand-made addition whose body is one form: a free function taking self
// first (binding::call_manual_form gives its self, count and read handling,
// with the hand-made messages under "<Lua class>:<method>"). A parameter of
// type binding::Handler takes the Lua function as a handler id:
//   void registerTap(cc::MenuItem* item, binding::Handler h);
//   BIND_EXTEND_FORM(MenuItem, registerScriptTapHandler, F<&registerTap>)
#define BIND_EXTEND_FORM(Cls, method, ...) BIND_EXTEND_FORMS(Cls, method, Self, Manual, __VA_ARGS__)

// The same with the order of self, the count message and one or more forms
// (the first whose count is the argument count is called):
//   BIND_EXTEND_FORMS(Widget, addClickEventListener, Self, Member, F<&addClick>)
//   BIND_EXTEND_FORMS(EventListenerKeyboard, create, Static, Manual, F<&create>)
//   BIND_EXTEND_FORMS(ArmatureDataManager, addArmatureFileInfoAsync, Self, OfQuoted,
//                     F<&loadAsync>, F<&loadAsyncWithFiles>)
// Order: Self (self, then the count), CountThenSelf, Static (no self: the
// forms are functions without it). Message, with the format of Messages.h
// it takes and the name it gives (for a class listed as Widget, Lua name
// "ccui.Widget", the full name is "ccui.Widget:<method>"):
//   Manual         kManualCount, full name        "<full> has wrong number ...\n"
//   Member         kManualMemberCount, full name  "<full> has wrong number ... \n"
//   MemberBare     kManualMemberCount, the method "addEventListener has ... \n"
//   Overloaded     kManualOverloadedCount, full name
//   Of             BINDING_COUNT_OF, full name    "<full> function of Widget has ..."
//   OfWide         BINDING_COUNT_OF_WIDE, full name
//   OfQuoted       BINDING_COUNT_OF, the method quoted "'addEventListener' function of Widget has ..."
//   ShortOfQuoted  BINDING_SHORT_COUNT_OF, the method quoted
#define BIND_EXTEND_FORMS(Cls, method, Order, Message, ...) \
    BINDING_EXTEND_FORMS_(Cls, BINDING_SYMBOL(Cls, method), method, Order, Message, __VA_ARGS__)
// An addition that replaces a generated method, with the symbol
// lua_<module>_<Class>_<method>_manual beside the generated one.
#define BIND_REPLACE_FORMS(Cls, method, Order, Message, ...) \
    BINDING_EXTEND_FORMS_(Cls, BINDING_SYMBOL(Cls, BINDING_CAT(method, _manual)), method, Order, Message, __VA_ARGS__)
#define BINDING_EXTEND_FORMS_(Cls, symbol, method, Order, Message, ...)                                  \
    BINDING_EXTEND_(Cls, symbol, method) {                                                              \
        static const std::string name = ::binding::manual_name<BINDING_NS::Cls>(#method);              \
        static constexpr ::binding::CountMessage message = BINDING_COUNT_##Message(Cls, method);        \
        return ::binding::call_manual_form<BINDING_NS::Cls, ::binding::SelfOrder::Order, __VA_ARGS__>(  \
            L, name.c_str(), message);                                                                  \
    }
#define BINDING_COUNT_Manual(Cls, method) {::binding::messages::kManualCount, nullptr}
#define BINDING_COUNT_Member(Cls, method) {::binding::messages::kManualMemberCount, nullptr}
#define BINDING_COUNT_MemberBare(Cls, method) {::binding::messages::kManualMemberCount, #method}
#define BINDING_COUNT_Overloaded(Cls, method) {::binding::messages::kManualOverloadedCount, nullptr}
#define BINDING_COUNT_Of(Cls, method) {BINDING_COUNT_OF("%s", #Cls), nullptr}
#define BINDING_COUNT_OfWide(Cls, method) {BINDING_COUNT_OF_WIDE("%s", #Cls), nullptr}
#define BINDING_COUNT_OfQuoted(Cls, method) {BINDING_COUNT_OF("%s", #Cls), "'" #method "'"}
#define BINDING_COUNT_ShortOfQuoted(Cls, method) {BINDING_SHORT_COUNT_OF("%s", #Cls), "'" #method "'"}

// lua_<module>_extend_all over the array of extensions that an extension list
// expands to (expand/extension_order.h): each in order; returns 0.
#define BIND_EXTEND_ALL(extensions)                                                         \
    int BINDING_MODULE_SYMBOL(extend_all)(lua_State * L) {                                  \
        return ::binding::extend_module(L, extensions, sizeof(extensions) / sizeof(extensions[0])); \
    }

// The module registration lua_<module>_register_all over the array of class
// registrations that the module's list expands to (expand/order.h).
#define BIND_REGISTER_ALL(luaModule, classes)                                           \
    int BINDING_MODULE_SYMBOL(register_all)(lua_State * L) {                            \
        return ::binding::register_module(L, luaModule, classes, sizeof(classes) / sizeof(classes[0])); \
    }

// The vocabulary of forms, unqualified in binding files.
namespace binding::forms {
using ::binding::Expect;
using ::binding::F;
using ::binding::New;
using ::binding::sig;
}  // namespace binding::forms
using namespace binding::forms;
