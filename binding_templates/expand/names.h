// Expands another module's class list (included right after this header) into
// the forward declarations and Lua names of its classes only: what a module
// needs of the modules its bases and parameters come from.
// No include guard, by design.
#include "binding_templates/LuaName.h"

#define BINDING_CLASS(Ns, Cls, luaName, Base) \
    namespace Ns {                            \
    class Cls;                                \
    }                                         \
    BINDING_LUA_NAME(Ns::Cls, luaName)
#define BINDING_CLASS_BY_NAME(Ns, Cls, luaName, Base) BINDING_CLASS(Ns, Cls, luaName, Base)
#define BINDING_OWNED_CLASS(Ns, Cls, luaName, Base) BINDING_CLASS(Ns, Cls, luaName, Base)
#define BINDING_CLASS_AS(Cls, Type, luaName, Base, Maps, Collector) BINDING_LUA_NAME(Type, luaName)
#define BINDING_MODULE_CLASS(Cls, Type, luaName, Base, Maps, Collector, luaModule) BINDING_LUA_NAME(Type, luaName)
#define BINDING_TYPE(Ns, Cls, luaName) BINDING_CLASS(Ns, Cls, luaName, void)
