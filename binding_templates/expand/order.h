// Expands a module's class list (included right after this header, inside an
// array initialiser) into its registration functions in list order.
// No include guard, by design.
#define BINDING_CLASS(Ns, Cls, luaName, Base) BINDING_SYMBOL(Cls, register),
#define BINDING_CLASS_BY_NAME(Ns, Cls, luaName, Base) BINDING_SYMBOL(Cls, register),
#define BINDING_OWNED_CLASS(Ns, Cls, luaName, Base) BINDING_SYMBOL(Cls, register),
#define BINDING_CLASS_AS(Cls, Type, luaName, Base, Maps, Collector) BINDING_SYMBOL(Cls, register),
#define BINDING_MODULE_CLASS(Cls, Type, luaName, Base, Maps, Collector, luaModule) BINDING_SYMBOL(Cls, register),
#define BINDING_TYPE(Ns, Cls, luaName)
