// Expands a module's class list (included right after this header) into the
// per-class registration functions lua_<module>_<Class>_register. Each checks
// at compile time that the base is a base of the class, and registers the
// methods that the module's files declared for the class, in their order.
// The classes must be complete here. No include guard, by design.
#include <type_traits>

#define BINDING_REGISTER_CLASS_(Ns, Cls, luaName, Base, maps)                                             \
    static_assert(std::is_void<Base>::value || std::is_base_of<Base, ::Ns::Cls>::value,                  \
                  luaName ": the listed base is no base of the class");                                  \
    int BINDING_SYMBOL(Cls, register)(lua_State * L) {                                                   \
        return ::binding::register_class(L, #Cls, luaName, ::binding::BaseName<Base>::value,             \
                                         typeid(::Ns::Cls),                                              \
                                         ::binding::declared_methods<BINDING_NS::Tag, ::Ns::Cls>(), maps); \
    }
#define BINDING_CLASS(Ns, Cls, luaName, Base) \
    BINDING_REGISTER_CLASS_(Ns, Cls, luaName, Base, ::binding::TypeMaps::Both)
#define BINDING_CLASS_BY_NAME(Ns, Cls, luaName, Base) \
    BINDING_REGISTER_CLASS_(Ns, Cls, luaName, Base, ::binding::TypeMaps::ClassTypesOnly)
#define BINDING_TYPE(Ns, Cls, luaName)
