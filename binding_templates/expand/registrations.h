// Expands a module's class list (included right after this header) into the
// per-class registration functions lua_<module>_<Class>_register. Each checks
// at compile time that the base is a base of the class, and registers the
// variables and then the methods that the module's files declared for the
// class, each in their order. The classes must be complete here.
// No include guard, by design.
#include <type_traits>

#define BINDING_REGISTER_TYPE_(Cls, Type, luaName, Base, maps, collector, luaModule)                            \
    static_assert(::binding::BaseFits<Base, Type>::value, luaName ": the listed base is no base of the class"); \
    int BINDING_SYMBOL(Cls, register)(lua_State * L) {                                                          \
        return ::binding::register_class(L,                                                                     \
                                         ::binding::ClassSpec{#Cls, luaName, ::binding::BaseName<Base>::value,  \
                                                              typeid(Type), maps, collector, luaModule},        \
                                         ::binding::declared_methods<BINDING_NS::Tag, Type>(),                  \
                                         ::binding::declared_variables<BINDING_NS::Tag, Type>());               \
    }
#define BINDING_REGISTER_CLASS_(Ns, Cls, luaName, Base, maps) \
    BINDING_REGISTER_TYPE_(Cls, ::Ns::Cls, luaName, Base, maps, nullptr, nullptr)
#define BINDING_CLASS(Ns, Cls, luaName, Base) BINDING_REGISTER_CLASS_(Ns, Cls, luaName, Base, ::binding::TypeMaps::Both)
#define BINDING_CLASS_BY_NAME(Ns, Cls, luaName, Base) \
    BINDING_REGISTER_CLASS_(Ns, Cls, luaName, Base, ::binding::TypeMaps::ClassTypesOnly)
// A plain class whose objects made by new belong to Lua (binding::push_owned):
// its collector deletes them, and nothing else (see bridge_collect_owned).
#define BINDING_OWNED_CLASS(Ns, Cls, luaName, Base)                                                                \
    int BINDING_SYMBOL(Cls, collect)(lua_State * L) { return bridge_collect_owned<::Ns::Cls>(L, luaName); }        \
    BINDING_REGISTER_TYPE_(Cls, ::Ns::Cls, luaName, Base, ::binding::TypeMaps::Both, BINDING_SYMBOL(Cls, collect), \
                           nullptr)
// A class whose C++ type is named apart from the class (Type), with the type
// maps it enters (a binding::TypeMaps name) and its collector (nullptr for none).
#define BINDING_CLASS_AS(Cls, Type, luaName, Base, Maps, Collector) \
    BINDING_REGISTER_TYPE_(Cls, Type, luaName, Base, ::binding::TypeMaps::Maps, Collector, nullptr)
// As BINDING_CLASS_AS, for a class registered apart from its module's
// registration: its registration makes and enters luaModule in the globals
// itself, and leaves the stack as it was.
#define BINDING_MODULE_CLASS(Cls, Type, luaName, Base, Maps, Collector, luaModule) \
    BINDING_REGISTER_TYPE_(Cls, Type, luaName, Base, ::binding::TypeMaps::Maps, Collector, luaModule)
#define BINDING_TYPE(Ns, Cls, luaName)
