// Expands a module's class list (included right after this header) into the
// forward declarations of its classes, their aliases and Lua names, the
// module's tag and the declarations of the per-class registration functions.
// Included by the module header; no include guard, by design.
#include "binding_templates/Declare.h"
#include "binding_templates/LuaName.h"

namespace BINDING_NS {
struct Tag;
}

#define BINDING_CLASS(Ns, Cls, luaName, Base) \
    namespace Ns {                            \
    class Cls;                                \
    }                                         \
    BINDING_LUA_NAME(Ns::Cls, luaName)        \
    namespace BINDING_NS {                    \
    using Cls = ::Ns::Cls;                    \
    }                                         \
    int BINDING_SYMBOL(Cls, register)(lua_State * L);
#define BINDING_CLASS_BY_NAME(Ns, Cls, luaName, Base) BINDING_CLASS(Ns, Cls, luaName, Base)
#define BINDING_OWNED_CLASS(Ns, Cls, luaName, Base) \
    BINDING_CLASS(Ns, Cls, luaName, Base)           \
    int BINDING_SYMBOL(Cls, collect)(lua_State * L);
#define BINDING_MODULE_CLASS(Cls, Type, luaName, Base, Maps, Collector, luaModule) \
    BINDING_CLASS_AS(Cls, Type, luaName, Base, Maps, Collector)
#define BINDING_CLASS_AS(Cls, Type, luaName, Base, Maps, Collector) \
    BINDING_LUA_NAME(Type, luaName)                                 \
    namespace BINDING_NS {                                          \
    using Cls = Type;                                               \
    }                                                               \
    int BINDING_SYMBOL(Cls, register)(lua_State * L);
#define BINDING_TYPE(Ns, Cls, luaName) \
    namespace Ns {                     \
    class Cls;                         \
    }                                  \
    BINDING_LUA_NAME(Ns::Cls, luaName)

int BINDING_MODULE_SYMBOL_(register_all)(lua_State* L);
