// Module "cc": the ease actions. Every creator reads its inner action as a
// cc.ActionInterval (nil reads as a null action, which the engine refuses: the
// creator then gives nil).
#include "actions/ActionEase.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;

// ---------------------------------------------------------------- bases

CC_BINDING(cc::ActionEase, ActionEase, getInnerAction, Member, F<&cc::ActionEase::getInnerAction>)
int lua_cc_ActionEase_register(lua_State* L) {
    // ActionEase gives "cc.ActionInterval" as its base. Every other class in this file names
    // either "cc.ActionEase" or one of EaseRateAction, EaseElastic and EaseBounce, so
    // getInnerAction is listed only here. ActionEase has no create entry of its own.
    return binding::register_class<cc::ActionEase>(L, "ActionEase", "cc.ActionInterval",
                                                   {CC_LINE(ActionEase, getInnerAction)});
}

// The rate getter and setter are declared on EaseRateAction only. EaseIn, EaseOut and EaseInOut
// name "cc.EaseRateAction" as their base and list nothing but their create.
CC_BINDING(cc::EaseRateAction, EaseRateAction, getRate, Member, F<&cc::EaseRateAction::getRate>)
CC_BINDING(cc::EaseRateAction, EaseRateAction, setRate, Member, F<&cc::EaseRateAction::setRate>)
int lua_cc_EaseRateAction_register(lua_State* L) {
    // EaseRateAction lists no creator, only the two rate entries, under the base name
    // "cc.ActionEase".
    return binding::register_class<cc::EaseRateAction>(
        L, "EaseRateAction", "cc.ActionEase", {CC_LINE(EaseRateAction, getRate), CC_LINE(EaseRateAction, setRate)});
}

// The period getter and setter are declared on EaseElastic only. The three elastic creators at the
// end of this file name "cc.EaseElastic" as their base.
CC_BINDING(cc::EaseElastic, EaseElastic, getPeriod, Member, F<&cc::EaseElastic::getPeriod>)
CC_BINDING(cc::EaseElastic, EaseElastic, setPeriod, Member, F<&cc::EaseElastic::setPeriod>)
int lua_cc_EaseElastic_register(lua_State* L) {
    // Like EaseRateAction, EaseElastic lists no creator, only its two period entries.
    return binding::register_class<cc::EaseElastic>(
        L, "EaseElastic", "cc.ActionEase", {CC_LINE(EaseElastic, getPeriod), CC_LINE(EaseElastic, setPeriod)});
}

// EaseBounce is registered with an empty entry list and adds no methods of its own. The three
// bounce creators further down name "cc.EaseBounce" as their base.
int lua_cc_EaseBounce_register(lua_State* L) {
    return binding::register_class<cc::EaseBounce>(L, "EaseBounce", "cc.ActionEase", {});
}

// EaseBezierAction is the only base here that lists its own create. It sits beside
// setBezierParamer, which keeps the engine method's spelling; both bind a single form without sig.
CC_BINDING(cc::EaseBezierAction, EaseBezierAction, create, Static, F<&cc::EaseBezierAction::create>)
CC_BINDING(cc::EaseBezierAction, EaseBezierAction, setBezierParamer, Member,
           F<&cc::EaseBezierAction::setBezierParamer>)
int lua_cc_EaseBezierAction_register(lua_State* L) {
    return binding::register_class<cc::EaseBezierAction>(
        L, "EaseBezierAction", "cc.ActionEase",
        {CC_LINE(EaseBezierAction, create), CC_LINE(EaseBezierAction, setBezierParamer)});
}

// ---------------------------------------------------------------- creators with one form

CC_BINDING(cc::EaseExponentialIn, EaseExponentialIn, create, Static, F<&cc::EaseExponentialIn::create>)
int lua_cc_EaseExponentialIn_register(lua_State* L) {
    // From here on, each class pairs one CC_BINDING of create with a register call that names it
    // through CC_LINE. CC_LINE calls the line maker that CC_BINDING defines, so the binding must
    // come first, and a CC_LINE with no matching binding fails to compile. Each of these creators
    // binds the engine's create with plain F<&...> as its single form.
    return binding::register_class<cc::EaseExponentialIn>(L, "EaseExponentialIn", "cc.ActionEase", {CC_LINE(EaseExponentialIn, create)});
}

// Same pattern as EaseExponentialIn: one create form, registered under the class name without its
// cc:: prefix.
CC_BINDING(cc::EaseExponentialOut, EaseExponentialOut, create, Static, F<&cc::EaseExponentialOut::create>)
int lua_cc_EaseExponentialOut_register(lua_State* L) {
    return binding::register_class<cc::EaseExponentialOut>(L, "EaseExponentialOut", "cc.ActionEase", {CC_LINE(EaseExponentialOut, create)});
}

// The exponential, sine, back, quadratic, quartic, quintic, circle and cubic creators all name
// "cc.ActionEase" as their base.
CC_BINDING(cc::EaseExponentialInOut, EaseExponentialInOut, create, Static, F<&cc::EaseExponentialInOut::create>)
int lua_cc_EaseExponentialInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseExponentialInOut>(L, "EaseExponentialInOut", "cc.ActionEase", {CC_LINE(EaseExponentialInOut, create)});
}

// Each sine class, like the other groups, is its own table with only create; In, Out and InOut
// share no entries beyond those of "cc.ActionEase".
CC_BINDING(cc::EaseSineIn, EaseSineIn, create, Static, F<&cc::EaseSineIn::create>)
int lua_cc_EaseSineIn_register(lua_State* L) {
    return binding::register_class<cc::EaseSineIn>(L, "EaseSineIn", "cc.ActionEase", {CC_LINE(EaseSineIn, create)});
}

CC_BINDING(cc::EaseSineOut, EaseSineOut, create, Static, F<&cc::EaseSineOut::create>)
int lua_cc_EaseSineOut_register(lua_State* L) {
    return binding::register_class<cc::EaseSineOut>(L, "EaseSineOut", "cc.ActionEase", {CC_LINE(EaseSineOut, create)});
}

CC_BINDING(cc::EaseSineInOut, EaseSineInOut, create, Static, F<&cc::EaseSineInOut::create>)
int lua_cc_EaseSineInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseSineInOut>(L, "EaseSineInOut", "cc.ActionEase", {CC_LINE(EaseSineInOut, create)});
}

// The back group follows the same three-class pattern; each create takes only its inner action
// through the binding's single form.
CC_BINDING(cc::EaseBackIn, EaseBackIn, create, Static, F<&cc::EaseBackIn::create>)
int lua_cc_EaseBackIn_register(lua_State* L) {
    return binding::register_class<cc::EaseBackIn>(L, "EaseBackIn", "cc.ActionEase", {CC_LINE(EaseBackIn, create)});
}

CC_BINDING(cc::EaseBackOut, EaseBackOut, create, Static, F<&cc::EaseBackOut::create>)
int lua_cc_EaseBackOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBackOut>(L, "EaseBackOut", "cc.ActionEase", {CC_LINE(EaseBackOut, create)});
}

CC_BINDING(cc::EaseBackInOut, EaseBackInOut, create, Static, F<&cc::EaseBackInOut::create>)
int lua_cc_EaseBackInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBackInOut>(L, "EaseBackInOut", "cc.ActionEase", {CC_LINE(EaseBackInOut, create)});
}

// Lua names keep "Action" wherever the C++ class name has it, so this class appears as
// "EaseQuadraticActionIn", not "EaseQuadraticIn".
CC_BINDING(cc::EaseQuadraticActionIn, EaseQuadraticActionIn, create, Static, F<&cc::EaseQuadraticActionIn::create>)
int lua_cc_EaseQuadraticActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseQuadraticActionIn>(L, "EaseQuadraticActionIn", "cc.ActionEase", {CC_LINE(EaseQuadraticActionIn, create)});
}

CC_BINDING(cc::EaseQuadraticActionOut, EaseQuadraticActionOut, create, Static, F<&cc::EaseQuadraticActionOut::create>)
int lua_cc_EaseQuadraticActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuadraticActionOut>(L, "EaseQuadraticActionOut", "cc.ActionEase", {CC_LINE(EaseQuadraticActionOut, create)});
}

CC_BINDING(cc::EaseQuadraticActionInOut, EaseQuadraticActionInOut, create, Static, F<&cc::EaseQuadraticActionInOut::create>)
int lua_cc_EaseQuadraticActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuadraticActionInOut>(L, "EaseQuadraticActionInOut", "cc.ActionEase", {CC_LINE(EaseQuadraticActionInOut, create)});
}

// The quartic and quintic groups follow the same naming, with "Action" kept in each Lua name.
CC_BINDING(cc::EaseQuarticActionIn, EaseQuarticActionIn, create, Static, F<&cc::EaseQuarticActionIn::create>)
int lua_cc_EaseQuarticActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseQuarticActionIn>(L, "EaseQuarticActionIn", "cc.ActionEase", {CC_LINE(EaseQuarticActionIn, create)});
}

CC_BINDING(cc::EaseQuarticActionOut, EaseQuarticActionOut, create, Static, F<&cc::EaseQuarticActionOut::create>)
int lua_cc_EaseQuarticActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuarticActionOut>(L, "EaseQuarticActionOut", "cc.ActionEase", {CC_LINE(EaseQuarticActionOut, create)});
}

CC_BINDING(cc::EaseQuarticActionInOut, EaseQuarticActionInOut, create, Static, F<&cc::EaseQuarticActionInOut::create>)
int lua_cc_EaseQuarticActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuarticActionInOut>(L, "EaseQuarticActionInOut", "cc.ActionEase", {CC_LINE(EaseQuarticActionInOut, create)});
}

CC_BINDING(cc::EaseQuinticActionIn, EaseQuinticActionIn, create, Static, F<&cc::EaseQuinticActionIn::create>)
int lua_cc_EaseQuinticActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseQuinticActionIn>(L, "EaseQuinticActionIn", "cc.ActionEase", {CC_LINE(EaseQuinticActionIn, create)});
}

CC_BINDING(cc::EaseQuinticActionOut, EaseQuinticActionOut, create, Static, F<&cc::EaseQuinticActionOut::create>)
int lua_cc_EaseQuinticActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuinticActionOut>(L, "EaseQuinticActionOut", "cc.ActionEase", {CC_LINE(EaseQuinticActionOut, create)});
}

CC_BINDING(cc::EaseQuinticActionInOut, EaseQuinticActionInOut, create, Static, F<&cc::EaseQuinticActionInOut::create>)
int lua_cc_EaseQuinticActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseQuinticActionInOut>(L, "EaseQuinticActionInOut", "cc.ActionEase", {CC_LINE(EaseQuinticActionInOut, create)});
}

// The circle group, like the others, registers each class separately, with its create as the only
// entry.
CC_BINDING(cc::EaseCircleActionIn, EaseCircleActionIn, create, Static, F<&cc::EaseCircleActionIn::create>)
int lua_cc_EaseCircleActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseCircleActionIn>(L, "EaseCircleActionIn", "cc.ActionEase", {CC_LINE(EaseCircleActionIn, create)});
}

CC_BINDING(cc::EaseCircleActionOut, EaseCircleActionOut, create, Static, F<&cc::EaseCircleActionOut::create>)
int lua_cc_EaseCircleActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCircleActionOut>(L, "EaseCircleActionOut", "cc.ActionEase", {CC_LINE(EaseCircleActionOut, create)});
}

CC_BINDING(cc::EaseCircleActionInOut, EaseCircleActionInOut, create, Static, F<&cc::EaseCircleActionInOut::create>)
int lua_cc_EaseCircleActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCircleActionInOut>(L, "EaseCircleActionInOut", "cc.ActionEase", {CC_LINE(EaseCircleActionInOut, create)});
}

// The cubic group is the last to name "cc.ActionEase" directly; the classes after it name a more
// specific base.
CC_BINDING(cc::EaseCubicActionIn, EaseCubicActionIn, create, Static, F<&cc::EaseCubicActionIn::create>)
int lua_cc_EaseCubicActionIn_register(lua_State* L) {
    return binding::register_class<cc::EaseCubicActionIn>(L, "EaseCubicActionIn", "cc.ActionEase", {CC_LINE(EaseCubicActionIn, create)});
}

CC_BINDING(cc::EaseCubicActionOut, EaseCubicActionOut, create, Static, F<&cc::EaseCubicActionOut::create>)
int lua_cc_EaseCubicActionOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCubicActionOut>(L, "EaseCubicActionOut", "cc.ActionEase", {CC_LINE(EaseCubicActionOut, create)});
}

CC_BINDING(cc::EaseCubicActionInOut, EaseCubicActionInOut, create, Static, F<&cc::EaseCubicActionInOut::create>)
int lua_cc_EaseCubicActionInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseCubicActionInOut>(L, "EaseCubicActionInOut", "cc.ActionEase", {CC_LINE(EaseCubicActionInOut, create)});
}

// The bounce creators name "cc.EaseBounce" as their base rather than "cc.ActionEase", and
// EaseBounce itself lists no entries.
CC_BINDING(cc::EaseBounceIn, EaseBounceIn, create, Static, F<&cc::EaseBounceIn::create>)
int lua_cc_EaseBounceIn_register(lua_State* L) {
    return binding::register_class<cc::EaseBounceIn>(L, "EaseBounceIn", "cc.EaseBounce", {CC_LINE(EaseBounceIn, create)});
}

CC_BINDING(cc::EaseBounceOut, EaseBounceOut, create, Static, F<&cc::EaseBounceOut::create>)
int lua_cc_EaseBounceOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBounceOut>(L, "EaseBounceOut", "cc.EaseBounce", {CC_LINE(EaseBounceOut, create)});
}

CC_BINDING(cc::EaseBounceInOut, EaseBounceInOut, create, Static, F<&cc::EaseBounceInOut::create>)
int lua_cc_EaseBounceInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseBounceInOut>(L, "EaseBounceInOut", "cc.EaseBounce", {CC_LINE(EaseBounceInOut, create)});
}

// EaseIn, EaseOut and EaseInOut each list only a single-form create; the rate entries sit on
// "cc.EaseRateAction", their base.
CC_BINDING(cc::EaseIn, EaseIn, create, Static, F<&cc::EaseIn::create>)
int lua_cc_EaseIn_register(lua_State* L) {
    return binding::register_class<cc::EaseIn>(L, "EaseIn", "cc.EaseRateAction", {CC_LINE(EaseIn, create)});
}

CC_BINDING(cc::EaseOut, EaseOut, create, Static, F<&cc::EaseOut::create>)
int lua_cc_EaseOut_register(lua_State* L) {
    return binding::register_class<cc::EaseOut>(L, "EaseOut", "cc.EaseRateAction", {CC_LINE(EaseOut, create)});
}

CC_BINDING(cc::EaseInOut, EaseInOut, create, Static, F<&cc::EaseInOut::create>)
int lua_cc_EaseInOut_register(lua_State* L) {
    return binding::register_class<cc::EaseInOut>(L, "EaseInOut", "cc.EaseRateAction", {CC_LINE(EaseInOut, create)});
}

// ---------------------------------------------------------------- elastic creators

CC_BINDING(cc::EaseElasticIn, EaseElasticIn, create, StaticOverloaded,
           F<sig<cc::EaseElasticIn*(cc::ActionInterval*)>(&cc::EaseElasticIn::create)>,
           F<sig<cc::EaseElasticIn*(cc::ActionInterval*, float)>(&cc::EaseElasticIn::create)>)
int lua_cc_EaseElasticIn_register(lua_State* L) {
    // Unlike the Static creators above, this create uses the StaticOverloaded kind with two forms:
    // the inner action alone, or the inner action with a float. sig<...> selects each engine
    // overload by its exact signature, which taking the address of the overloaded create requires.
    return binding::register_class<cc::EaseElasticIn>(L, "EaseElasticIn", "cc.EaseElastic", {CC_LINE(EaseElasticIn, create)});
}

// Each sig must carry this class's own return type, EaseElasticOut*, for the cast to match its
// create; copying a sig from EaseElasticIn unchanged would select no overload and fail to compile.
CC_BINDING(cc::EaseElasticOut, EaseElasticOut, create, StaticOverloaded,
           F<sig<cc::EaseElasticOut*(cc::ActionInterval*)>(&cc::EaseElasticOut::create)>,
           F<sig<cc::EaseElasticOut*(cc::ActionInterval*, float)>(&cc::EaseElasticOut::create)>)
int lua_cc_EaseElasticOut_register(lua_State* L) {
    // Registered under "cc.EaseElastic", so its single create entry sits beside the inherited
    // period getter and setter.
    return binding::register_class<cc::EaseElasticOut>(L, "EaseElasticOut", "cc.EaseElastic", {CC_LINE(EaseElasticOut, create)});
}

// Same two forms as the other elastic creators, with EaseElasticInOut* as the return type in both
// sigs.
CC_BINDING(cc::EaseElasticInOut, EaseElasticInOut, create, StaticOverloaded,
           F<sig<cc::EaseElasticInOut*(cc::ActionInterval*)>(&cc::EaseElasticInOut::create)>,
           F<sig<cc::EaseElasticInOut*(cc::ActionInterval*, float)>(&cc::EaseElasticInOut::create)>)
int lua_cc_EaseElasticInOut_register(lua_State* L) {
    // The last registration here; like the other two elastic classes it names "cc.EaseElastic",
    // where the period entries are listed.
    return binding::register_class<cc::EaseElasticInOut>(L, "EaseElasticInOut", "cc.EaseElastic", {CC_LINE(EaseElasticInOut, create)});
}
