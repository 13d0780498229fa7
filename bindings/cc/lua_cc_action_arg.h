// The action argument of the bindings that run an action or hold one: a
// node's runAction, the action manager's addAction, the wrappers of one action
// (Repeat, RepeatForever, Speed, TargetedAction and the eases, their creators
// and setInnerAction). nil would otherwise read as no action, and so would an
// action whose engine object was destroyed (made at load time and run later
// without a retain): the engine then did nothing and said nothing, and the
// script believed its action runs. Either raises a Lua error naming the
// argument. Any other value that is no action fails the reading, as for
// every object parameter. The calls that stop or remove an action keep the
// plain reading: there is nothing to stop.
#pragma once
#include <lua.hpp>

#include <utility>

#include "actions/Action.h"

#include "bindings/cc/lua_cc_module.h"

// An action parameter of class T (cc::Action or one derived from it).
template <class T>
struct ActionArg {
    T* action;
};

namespace binding {

inline const char* action_arg_problem(lua_State* L, int i) {
    return lua_isnil(L, i) ? "the action is nil" : "the action's cc.Action object was destroyed";
}

template <class T>
struct Arg<ActionArg<T>> {
    using Holder = T*;
    static bool read(lua_State* L, int i, Holder& out) {
        out = nullptr;
        if (!luaconv_read_object<T>(L, i, LuaName<T>::value, &out)) return false;
        if (!out) luaL_argerror(L, i, action_arg_problem(L, i));
        return true;
    }
    static ActionArg<T> pass(Holder v) { return ActionArg<T>{v}; }
};

// A function whose first parameter is an action, bound with that parameter
// read as an ActionArg: F<&holds_action<&cc::EaseIn::create>>.
template <auto Fn>
struct HoldsAction;

template <class R, class A, class... Rest, R (*Fn)(A*, Rest...)>
struct HoldsAction<Fn> {
    static R call(ActionArg<A> action, Rest... rest) { return Fn(action.action, std::forward<Rest>(rest)...); }
};

template <auto Fn>
constexpr auto holds_action = &HoldsAction<Fn>::call;

}  // namespace binding
