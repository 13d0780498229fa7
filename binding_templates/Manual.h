// Helpers for the hand-made bindings (BIND_MANUAL and BIND_EXTEND bodies):
// the few steps they share with the generated shapes, so that their messages
// stay the same.
#pragma once
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <string>
#include <type_traits>

#include "base/Ref.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "binding_templates/Binding.h"
#include "binding_templates/Messages.h"

namespace binding {

// The number of arguments after self.
inline int arg_count(lua_State* L) { return lua_gettop(L) - 1; }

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

// The count message of a hand-made binding: format (a count message of
// Messages.h) takes the name, then the second string when one is given (the
// method of kMemberCount, the binding's symbol of kManualCountIn), then the
// count and the expected count; a format that spells out its names takes the
// counts alone (name null). A declared form's message leaves name null for
// the full name "<Lua class>:<method>".
struct CountMessage {
    const char* format = messages::kManualCount;
    const char* name = nullptr;
    const char* second = nullptr;
};

// The argument counts a hand-made body accepts: one count, or a range.
struct Counts {
    int least;
    int most;
    constexpr Counts(int count) : least(count), most(count) {}
    constexpr Counts(int from, int to) : least(from), most(to) {}
    static constexpr Counts at_least(int count) { return Counts(count, INT_MAX); }
    constexpr bool has(int argc) const { return argc >= least && argc <= most; }
};

// Raises the count message with the count and the count it expects (which a
// message may give apart from the counts accepted). Never returns.
[[noreturn]] void raise_count(lua_State* L, const CountMessage& message, int argc, int expected);

// The argument count after self; raises the count message, expecting the
// given count, unless the accepted counts have it.
inline int check_count(lua_State* L, const CountMessage& message, Counts accepted, int expected) {
    int argc = arg_count(L);
    if (!accepted.has(argc)) raise_count(L, message, argc, expected);
    return argc;
}
// The same, expecting the least accepted count.
inline int check_count(lua_State* L, const CountMessage& message, Counts accepted) {
    return check_count(L, message, accepted, accepted.least);
}
// The plain hand-made count message ("<name> has wrong number of arguments:
// <argc>, was expecting <expected>\n"), for one expected count.
inline int check_count(lua_State* L, const char* name, int expected) {
    return check_count(L, CountMessage{messages::kManualCount, name}, expected);
}
[[noreturn]] inline void raise_manual_count(lua_State* L, const char* name, int argc, int expected) {
    raise_count(L, CountMessage{messages::kManualCount, name}, argc, expected);
}

// Where a hand-made form takes self: before the count (as most bodies do),
// after it, or not at all (a creator, called on the class table).
enum class SelfOrder { Self, CountThenSelf, Static };

// The body of a hand-made addition declared with forms (BIND_EXTEND_FORMS):
// self a live C (the messages of self_as) where the order takes it, the first
// form whose count is the argument count (else the count message, expecting
// the smallest count), each argument read by its type (ManualArg: a handler
// argument reads any value). A failed read calls nothing and gives no result,
// as the hand-written bodies do.
template <class C, SelfOrder Order, class... Forms>
int call_manual_form(lua_State* L, const char* name, const CountMessage& message) {
    constexpr bool member = Order != SelfOrder::Static;
    C* self = nullptr;
    if constexpr (Order == SelfOrder::Self) self = self_as<C>(L, LuaName<C>::value, name);
    int argc = arg_count(L);
    constexpr int counts[] = {Forms::template count<member>()...};
    int at = 0, expected = counts[0];
    while (at < int(sizeof...(Forms)) && counts[at] != argc) expected = std::min(expected, counts[at++]);
    if (at == int(sizeof...(Forms)))
        raise_count(L, {message.format, message.name ? message.name : name, message.second}, argc, expected);
    if constexpr (Order == SelfOrder::CountThenSelf) self = self_as<C>(L, LuaName<C>::value, name);
    int pushed = kReadFailed, form = 0;
    ((form++ == at
          ? ((Forms::template callbacks<member>() > 0 ? (void)(g_callbackSite = CallbackSite{nullptr, name}) : (void)0),
             (void)(pushed = Forms::template invoke<C, member, ManualArg>(L, self)))
          : (void)0),
     ...);
    return pushed == kReadFailed ? 0 : pushed;
}

// Argument types of the hand-made forms that read any value, as the hand-made
// bodies read them with the bridge: a form with only these never fails.
// AnyNumber: the number or numeric string, else 0 (bridge_tonumber).
struct AnyNumber {
    double value;
};
// AnyText: the string or number as text, else "" (bridge_tostring).
struct AnyText {
    std::string value;
};
// AnyBool: false for nil, false and a missing value, else true (bridge_toboolean).
struct AnyBool {
    bool value;
};
// LuaValue: the value itself, for a body that reads it in its own way (its
// handler ids taken where it decides, several ids from one function).
struct LuaValue {
    lua_State* L;
    int index;
};
template <>
struct ManualArg<AnyNumber> {
    using Holder = AnyNumber;
    static bool read(lua_State* L, int i, Holder& out) {
        out.value = bridge_tonumber(L, i, 0);
        return true;
    }
    static AnyNumber pass(const Holder& h) { return h; }
};
template <>
struct ManualArg<AnyText> {
    using Holder = AnyText;
    static bool read(lua_State* L, int i, Holder& out) {
        const char* text = bridge_tostring(L, i, "");
        out.value = text ? text : "";
        return true;
    }
    static const AnyText& pass(const Holder& h) { return h; }
};
template <>
struct ManualArg<AnyBool> {
    using Holder = AnyBool;
    static bool read(lua_State* L, int i, Holder& out) {
        out.value = bridge_toboolean(L, i, 0) != 0;
        return true;
    }
    static AnyBool pass(const Holder& h) { return h; }
};
template <>
struct ManualArg<LuaValue> {
    using Holder = LuaValue;
    static bool read(lua_State* L, int i, Holder& out) {
        out = LuaValue{L, i};
        return true;
    }
    static LuaValue pass(const Holder& h) { return h; }
};

// A handler argument that keeps its function under (self, Slot) in
// ScriptHandlerMgr, replacing (and releasing) the one kept there before; the
// function receives the id. Any value reads: one that is no function keeps
// id 0, which drops the stored function. The id is taken and kept once every
// argument has read, before the call. Slot is a ScriptHandlerKind or an int
// kind of the module's own (a widget's listener slots); self is argument 1,
// so the form takes self.
template <auto Slot>
struct SlotHandler {
    int id;
};
template <auto Slot>
struct ManualArg<SlotHandler<Slot>> {
    using Holder = ManualArg<Handler>::Holder;
    static bool read(lua_State* L, int i, Holder& out) { return ManualArg<Handler>::read(L, i, out); }
    static SlotHandler<Slot> pass(const Holder& h) {
        int id = ManualArg<Handler>::pass(h).id;
        void* self = bridge_tousertype(h.L, 1, nullptr);
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(self, id, static_cast<int>(Slot));
        return {id};
    }
};

// A form result: the object pushed by its type, or no result for null (the
// hand-made creators that return nothing when the engine made nothing).
template <class T>
struct OrNothing {
    T* object;
};
template <class T>
struct CustomResult<OrNothing<T>> : std::true_type {};
template <class T>
struct Invoke<OrNothing<T>> {
    template <class Call>
    static int run(lua_State* L, Call&& call) {
        OrNothing<T> r = call();
        if (!r.object) return 0;
        Result<T*>::push(L, r.object);
        return 1;
    }
};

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
