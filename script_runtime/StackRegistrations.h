// The registrations that LuaStack::init runs once it has opened a state: a
// table that the layer above (the application) hands down, so that the
// runtime names nothing that stands above it.
#pragma once
#include <lua.hpp>

#include <cstddef>

namespace cc {

// The functions run in order, each with the globals table on top of the stack.
struct StackRegistrations {
    const lua_CFunction* functions;
    size_t count;
};

// Sets the table that every later LuaStack::init runs (null: none, and init
// registers only the runtime's own "ScriptHandlerMgr" class). The table must
// outlive every Lua stack.
void setStackRegistrations(const StackRegistrations* table);
const StackRegistrations* getStackRegistrations();

}  // namespace cc
