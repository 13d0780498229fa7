// Helpers for the hand-made bindings (BIND_MANUAL and BIND_EXTEND bodies):
// the few steps they share with the generated shapes, so that their messages
// stay the same.
#pragma once
#include <lua.hpp>

#include <string>
#include <type_traits>

#include "base/Ref.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "binding_templates/Binding.h"
#include "binding_templates/Messages.h"
#include "bridge/bridge.h"

namespace binding {

// The number of arguments after self.
inline int arg_count(lua_State* L) { return lua_gettop(L) - 1; }

// Raises "<name> has wrong number of arguments: <argc>, was expecting <expected>\n"
// with the full name ("cc.Node:registerScriptHandler"). Never returns.
[[noreturn]] void raise_manual_count(lua_State* L, const char* name, int argc, int expected);

// The argument count; raises the hand-made count message unless it is expected.
inline int check_count(lua_State* L, const char* name, int expected) {
    int argc = arg_count(L);
    if (argc != expected) raise_manual_count(L, name, argc, expected);
    return argc;
}

// Argument 1 as a live T of the Lua class (or derived), with the same
// messages as the generated bindings otherwise. method is the full name.
template <class T>
T* self_as(lua_State* L, const char* luaClass, const char* method) {
    void* p = bridge_toself(L, luaClass, method);
    if constexpr (std::is_base_of<cc::Ref, T>::value)
        return static_cast<T*>(static_cast<cc::Ref*>(p));
    else
        return static_cast<T*>(p);
}

// Argument 1 as a live T of the Lua class, or null without a message.
template <class T>
T* silent_self(lua_State* L, const char* luaClass) {
    bridge_Error err;
    if (lua_gettop(L) < 1 || !bridge_isusertype(L, 1, luaClass, 0, &err)) return nullptr;
    void* p = bridge_tousertype(L, 1, nullptr);
    if constexpr (std::is_base_of<cc::Ref, T>::value)
        return static_cast<T*>(static_cast<cc::Ref*>(p));
    else
        return static_cast<T*>(p);
}

// The Lua function at index as a new handler id; 0 when it is no function.
inline int handler_arg(lua_State* L, int index) { return luaref_ref_function(L, index, 0); }

// The full name of a hand-made addition: "<Lua class>:<method>".
template <class C>
std::string manual_name(const char* method) {
    return std::string(LuaName<C>::value) + ":" + method;
}

// The body of a hand-made addition declared with one form (BIND_EXTEND_FORM):
// self a live C (the messages of self_as), exactly the form's argument count
// (else the hand-made count message), each argument read by its type
// (ManualArg: a handler argument reads any value). A failed read calls
// nothing and gives no result, as the hand-written bodies do.
template <class C, class Form>
int call_manual_form(lua_State* L, const char* name) {
    C* self = self_as<C>(L, LuaName<C>::value, name);
    check_count(L, name, Form::template count<true>());
    int pushed = Form::template invoke<C, true, ManualArg>(L, self);
    return pushed == kReadFailed ? 0 : pushed;
}

// The forms of the usual listener additions: the handler stored under
// (self, Kind), replacing the one stored before; and that handler removed.
template <class C, cc::ScriptHandlerKind Kind>
void store_handler(C* self, Handler handler) {
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(self, handler.id, Kind);
}
template <class C, cc::ScriptHandlerKind Kind>
void remove_handler(C* self) {
    cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(self, Kind);
}

}  // namespace binding
