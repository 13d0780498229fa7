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
//   BIND_EXTEND(Node, registerScriptHandler) { ...hand-made addition... }
//   BIND_EXTEND_FORMS(MenuItem, registerScriptTapHandler, Self, FullName,  // an addition
//                     F<&binding::store_handler<cc::MenuItem, K::MENU_CLICKED>>)  // of forms
//
// Class is the class's name in the module's list; forms are listed
// explicitly, in the order they are tried (Binding.h gives the shapes).
// The public words are the macros below whose names do not end in '_', the
// orders and messages of BIND_EXTEND_FORMS and the forms of binding::forms;
// docs/bindings.md lists the same (a test compares the two).
#pragma once
#include <string>

#include "binding_templates/Binding.h"
#include "binding_templates/Manual.h"

#ifndef BINDING_MODULE
#error "a binding file names its module (BINDING_MODULE) before this header"
#endif

#define BINDING_PASTE_(a, b) a##b
#define BINDING_CAT_(a, b) BINDING_PASTE_(a, b)
#define BINDING_QUOTE_(x) #x
#define BINDING_STR_(x) BINDING_QUOTE_(x)

// The namespace that holds the module's class aliases and its tag (a class
// registration written by hand reads the module's declared methods through
// BINDING_NS::Tag).
#define BINDING_NS BINDING_CAT_(binding_module_, BINDING_MODULE)
// lua_<module>_<Class>_<suffix>, as its messages and the linker name it: the
// name of a function written by hand for BIND_VARIABLE or BIND_DECLARED.
#define BINDING_SYMBOL(Cls, suffix) \
    BINDING_CAT_(BINDING_CAT_(BINDING_CAT_(lua_, BINDING_MODULE), _), BINDING_CAT_(Cls, BINDING_CAT_(_, suffix)))
// lua_<module>_<name>: the module-level functions (register_all, extend_all).
#define BINDING_MODULE_SYMBOL_(name) BINDING_CAT_(BINDING_CAT_(lua_, BINDING_MODULE), BINDING_CAT_(_, name))

// Enters a declared method into its class's list when the program starts.
#define BINDING_DECLARE_INTO_(Tag, Cls, symbol, ...)                                                               \
    namespace {                                                                                                    \
    const ::binding::Declared BINDING_CAT_(declared_, symbol){::binding::declared_methods<Tag, BINDING_NS::Cls>(), \
                                                              __VA_ARGS__};                                        \
    }
#define BINDING_DECLARE_METHOD_(Cls, symbol, ...) BINDING_DECLARE_INTO_(BINDING_NS::Tag, Cls, symbol, __VA_ARGS__)
#define BINDING_DECLARE_EXTENSION_(Cls, symbol, ...) \
    BINDING_DECLARE_INTO_(::binding::Extension<BINDING_NS::Tag>, Cls, symbol, __VA_ARGS__)

#define BINDING_DEFINE_(Cls, symbol, luaName, message, K, ...)                                              \
    int symbol(lua_State* L) {                                                                              \
        return ::binding::dispatch<BINDING_NS::Cls, ::binding::Kind::K, __VA_ARGS__>(L, message,            \
                                                                                     BINDING_STR_(symbol)); \
    }                                                                                                       \
    BINDING_DECLARE_METHOD_(Cls, symbol, luaName, symbol, ::binding::Kind::K,                               \
                            ::binding::FormTable<::binding::Kind::K, __VA_ARGS__>::row, BINDING_STR_(symbol))

// A method whose Lua name, symbol suffix and message name are one.
#define BIND(Cls, method, K, ...) BINDING_DEFINE_(Cls, BINDING_SYMBOL(Cls, method), #method, #method, K, __VA_ARGS__)
// A method whose Lua name differs from its symbol suffix (the messages use the
// suffix; a constructor's, as BIND_NEW's, name its class).
#define BIND_AS(Cls, method, luaName, K, ...)                  \
    BINDING_DEFINE_(Cls, BINDING_SYMBOL(Cls, method), luaName, \
                    ::binding::Kind::K == ::binding::Kind::Constructor ? #Cls : #method, K, __VA_ARGS__)
// The constructor "new": lua_<module>_<Class>_constructor, named by its class in messages.
#define BIND_NEW(Cls, ...) BINDING_DEFINE_(Cls, BINDING_SYMBOL(Cls, constructor), "new", #Cls, Constructor, __VA_ARGS__)

// A hand-made function lua_<module>_<Class>_<suffix>, entered under a Lua
// name by Declare (the class table, or the class's extension); the statement
// is followed by its body, { ... }, which receives lua_State* L and returns
// the number of results.
// (The symbol is expanded before LUA_MANUAL quotes it.)
#define BINDING_HAND_MADE_(Declare, Cls, suffix, luaName) \
    BINDING_HAND_MADE_AT_(Declare, Cls, BINDING_SYMBOL(Cls, suffix), luaName)
#define BINDING_HAND_MADE_AT_(Declare, Cls, symbol, luaName) \
    int symbol(lua_State* L);                                \
    Declare(Cls, symbol, LUA_MANUAL(luaName, symbol)) int symbol(lua_State* L)

// A hand-made binding: the statement is followed by its body, { ... }.
#define BIND_MANUAL(Cls, method) BINDING_HAND_MADE_(BINDING_DECLARE_METHOD_, Cls, method, #method)
// A hand-made binding entered under a Lua name that differs from its symbol
// suffix ("new" for lua_<module>_<Class>_constructor, "new_local", ".call").
#define BIND_MANUAL_AS(Cls, method, luaName) BINDING_HAND_MADE_(BINDING_DECLARE_METHOD_, Cls, method, luaName)

// Enters a hand-made binding lua_<module>_<Class>_<method> of the class,
// defined elsewhere or by an earlier statement (and declared before this
// one), under a Lua name: the class table gets the name when the class
// registers, in statement order (a later entry of the same name replaces the
// earlier one).
#define BIND_DECLARED(Cls, method, luaName) BINDING_DECLARED_(Cls, BINDING_SYMBOL(Cls, method), luaName, __COUNTER__)
#define BINDING_DECLARED_(Cls, symbol, luaName, n)                                                             \
    namespace {                                                                                                \
    const ::binding::Declared BINDING_CAT_(declared_also_,                                                     \
                                           n){::binding::declared_methods<BINDING_NS::Tag, BINDING_NS::Cls>(), \
                                              LUA_MANUAL(luaName, symbol)};                                    \
    }

// A variable of the class: getter and setter are lua_CFunctions (the setter
// nullptr for a read-only variable). The class registers its variables, in
// statement order, before its functions.
#define BIND_VARIABLE(Cls, luaName, getter, setter) BINDING_VARIABLE_(Cls, luaName, getter, setter, __COUNTER__)
#define BINDING_VARIABLE_(Cls, luaName, getter, setter, n)                                                         \
    namespace {                                                                                                    \
    const ::binding::DeclaredVariable BINDING_CAT_(declared_variable_, n){                                         \
        ::binding::declared_variables<BINDING_NS::Tag, BINDING_NS::Cls>(), LUA_VARIABLE(luaName, getter, setter)}; \
    }

// A hand-made addition to a class that the module's list registers (the
// hand-written bindings beside the generated ones): like BIND_MANUAL, but the
// function enters the class's extension, lua_<module>_<Class>_extend, which
// the module's extension list runs after the module is registered.
#define BIND_EXTEND(Cls, method) BINDING_HAND_MADE_(BINDING_DECLARE_EXTENSION_, Cls, method, #method)
// The same under a Lua name that differs from its symbol suffix: a second
// function under one name, or one that replaces a generated method of the
// module (lua_cc_FileUtils_getStringFromFile_manual beside the generated
// lua_cc_FileUtils_getStringFromFile).
#define BIND_EXTEND_AS(Cls, suffix, luaName) BINDING_HAND_MADE_(BINDING_DECLARE_EXTENSION_, Cls, suffix, luaName)

// A hand-made addition whose body is forms: free functions, self first where
// the order takes it (binding::call_manual_form gives the self, count and read
// handling, with the hand-made messages under "<Lua class>:<method>"). The
// function is lua_<module>_<Class>_<method>_manual, so that an addition may
// replace a generated method of the same name. A parameter of type
// binding::Handler takes the Lua function as a handler id:
//   void registerTap(cc::MenuItem* item, binding::Handler h);
//   BIND_EXTEND_FORMS(MenuItem, registerScriptTapHandler, Self, FullName, F<&registerTap>)
//   BIND_EXTEND_FORMS(EventListenerKeyboard, create, Static, FullName, F<&create>)
//   BIND_EXTEND_FORMS(ArmatureDataManager, addArmatureFileInfoAsync, Self, QuotedOfClass,
//                     F<&loadAsync>, F<&loadAsyncWithFiles>)
// Several forms: the first whose count is the argument count is called.
// Order: Self (self, then the count), CountThenSelf, Static (no self: the
// forms are functions without it). Message: the count message, named after
// what it says (for a class listed as Widget, Lua name "ccui.Widget"; the
// formats are those of Messages.h):
//   FullName                  "ccui.Widget:<method> has wrong number of arguments: 1, was expecting 0\n"
//   FullNameTrailingSpace     "ccui.Widget:<method> has ... 0 \n"
//   MethodTrailingSpace       "<method> has ... 0 \n"
//   FullNameNoNewline         "ccui.Widget:<method> has ... 0"
//   FullNameOfClass           "ccui.Widget:<method> function of Widget has ...\n"
//   FullNameOfClassTwoSpaces  "ccui.Widget:<method> function of Widget  has ...\n"
//   QuotedOfClass             "'<method>' function of Widget has ...\n"
//   QuotedOfClassNoHas        "'<method>' function of Widget wrong number of arguments: ...\n"
#define BIND_EXTEND_FORMS(Cls, method, Order, Message, ...)                                                            \
    BINDING_HAND_MADE_(BINDING_DECLARE_EXTENSION_, Cls, BINDING_CAT_(method, _manual), #method) {                      \
        static const std::string name = ::binding::manual_name<BINDING_NS::Cls>(#method);                              \
        static constexpr ::binding::CountMessage message = BINDING_MESSAGE_##Message##_(Cls, method);                  \
        return ::binding::call_manual_form<BINDING_NS::Cls, ::binding::SelfOrder::Order, __VA_ARGS__>(L, name.c_str(), \
                                                                                                      message);        \
    }
#define BINDING_MESSAGE_FullName_(Cls, method) \
    { ::binding::messages::kManualCount, nullptr }
#define BINDING_MESSAGE_FullNameTrailingSpace_(Cls, method) \
    { ::binding::messages::kManualMemberCount, nullptr }
#define BINDING_MESSAGE_MethodTrailingSpace_(Cls, method) \
    { ::binding::messages::kManualMemberCount, #method }
#define BINDING_MESSAGE_FullNameNoNewline_(Cls, method) \
    { ::binding::messages::kManualOverloadedCount, nullptr }
#define BINDING_MESSAGE_FullNameOfClass_(Cls, method) \
    { BINDING_COUNT_OF("%s", #Cls), nullptr }
#define BINDING_MESSAGE_FullNameOfClassTwoSpaces_(Cls, method) \
    { BINDING_COUNT_OF_WIDE("%s", #Cls), nullptr }
#define BINDING_MESSAGE_QuotedOfClass_(Cls, method) \
    { BINDING_COUNT_OF("%s", #Cls), "'" #method "'" }
#define BINDING_MESSAGE_QuotedOfClassNoHas_(Cls, method) \
    { BINDING_SHORT_COUNT_OF("%s", #Cls), "'" #method "'" }

// lua_<module>_extend_all over the array of extensions that an extension list
// expands to (expand/extension_order.h): each in order; returns 0.
#define BIND_EXTEND_ALL(extensions)                                                                 \
    int BINDING_MODULE_SYMBOL_(extend_all)(lua_State * L) {                                         \
        return ::binding::extend_module(L, extensions, sizeof(extensions) / sizeof(extensions[0])); \
    }

// The module registration lua_<module>_register_all over the array of class
// registrations that the module's list expands to (expand/order.h).
#define BIND_REGISTER_ALL(luaModule, classes)                                                           \
    int BINDING_MODULE_SYMBOL_(register_all)(lua_State * L) {                                           \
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
