// Expands a module's extension list (included right after this header): one
// line BINDING_EXTENSION(Class) per class with hand-made additions, in the
// order they are installed. Defines lua_<module>_<Class>_extend for each,
// which raw-sets the class's BIND_EXTEND functions into its class table.
// No include guard, by design.
#define BINDING_EXTENSION(Cls)                                                                      \
    void BINDING_SYMBOL(Cls, extend)(lua_State * L) {                                               \
        ::binding::extend_class(                                                                    \
            L, ::binding::LuaName<BINDING_NS::Cls>::value,                                          \
            ::binding::declared_methods<::binding::Extension<BINDING_NS::Tag>, BINDING_NS::Cls>()); \
    }
