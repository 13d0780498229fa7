// One declaration per binding of module "cc": CC_BINDING declares the binding
// function lua_cc_<Name>_<method> and the maker of its class-table line, which
// CC_LINE calls in the class's registration.
#pragma once
#include "script_runtime/binding/Binding.h"

// Declares lua_cc_<Name>_<symbol>, named "<Lua class>:<message>" in its
// messages, and the maker of its class-table line.
#define CC_BINDING_NAMED(Cls, Name, symbol, message, K, ...)                        \
    LUA_BINDING(lua_cc_##Name##_##symbol, Cls, message, K, __VA_ARGS__)             \
    static ::binding::Method line_##Name##_##symbol(const char* luaName) {          \
        return LUA_METHOD(luaName, lua_cc_##Name##_##symbol, Cls, K, __VA_ARGS__);  \
    }
#define CC_BINDING(Cls, Name, method, K, ...) CC_BINDING_NAMED(Cls, Name, method, method, K, __VA_ARGS__)
#define CC_LINE(Name, method) line_##Name##_##method(#method)
