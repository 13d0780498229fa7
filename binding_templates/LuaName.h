// The Lua type name of each bound C++ class, known at compile time so that a
// binding can read and push its objects without a look-up.
#pragma once

namespace binding {

template <class T>
struct LuaName;

}  // namespace binding

// Declares the Lua name of a bound class. Use at global scope.
#define BINDING_LUA_NAME(Cls, name)                \
    namespace binding {                            \
    template <>                                    \
    struct LuaName<Cls> {                          \
        static constexpr const char* value = name; \
    };                                             \
    }
