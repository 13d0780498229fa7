// Module "cc": the ease actions. Every creator reads its inner action as a
// cc.ActionInterval that must be there (ActionArg): nil or a destroyed action
// raises an argument error.
#include "actions/ActionEase.h"

#include "bindings/cc/lua_cc_action_arg.h"
#include "bindings/cc/lua_cc_module.h"

using binding::holds_action;

// ---------------------------------------------------------------- bases

BIND(ActionEase, getInnerAction, Member, F<&cc::ActionEase::getInnerAction>)

BIND(EaseRateAction, getRate, Member, F<&cc::EaseRateAction::getRate>)
BIND(EaseRateAction, setRate, Member, F<&cc::EaseRateAction::setRate>)

BIND(EaseElastic, getPeriod, Member, F<&cc::EaseElastic::getPeriod>)
BIND(EaseElastic, setPeriod, Member, F<&cc::EaseElastic::setPeriod>)

BIND(EaseBezierAction, create, Static, F<holds_action<&cc::EaseBezierAction::create>>)
BIND(EaseBezierAction, setBezierParamer, Member, F<&cc::EaseBezierAction::setBezierParamer>)

// ---------------------------------------------------------------- creators with one form

BIND(EaseExponentialIn, create, Static, F<holds_action<&cc::EaseExponentialIn::create>>)

BIND(EaseExponentialOut, create, Static, F<holds_action<&cc::EaseExponentialOut::create>>)

BIND(EaseExponentialInOut, create, Static, F<holds_action<&cc::EaseExponentialInOut::create>>)

BIND(EaseSineIn, create, Static, F<holds_action<&cc::EaseSineIn::create>>)

BIND(EaseSineOut, create, Static, F<holds_action<&cc::EaseSineOut::create>>)

BIND(EaseSineInOut, create, Static, F<holds_action<&cc::EaseSineInOut::create>>)

BIND(EaseBackIn, create, Static, F<holds_action<&cc::EaseBackIn::create>>)

BIND(EaseBackOut, create, Static, F<holds_action<&cc::EaseBackOut::create>>)

BIND(EaseBackInOut, create, Static, F<holds_action<&cc::EaseBackInOut::create>>)

BIND(EaseQuadraticActionIn, create, Static, F<holds_action<&cc::EaseQuadraticActionIn::create>>)

BIND(EaseQuadraticActionOut, create, Static, F<holds_action<&cc::EaseQuadraticActionOut::create>>)

BIND(EaseQuadraticActionInOut, create, Static, F<holds_action<&cc::EaseQuadraticActionInOut::create>>)

BIND(EaseQuarticActionIn, create, Static, F<holds_action<&cc::EaseQuarticActionIn::create>>)

BIND(EaseQuarticActionOut, create, Static, F<holds_action<&cc::EaseQuarticActionOut::create>>)

BIND(EaseQuarticActionInOut, create, Static, F<holds_action<&cc::EaseQuarticActionInOut::create>>)

BIND(EaseQuinticActionIn, create, Static, F<holds_action<&cc::EaseQuinticActionIn::create>>)

BIND(EaseQuinticActionOut, create, Static, F<holds_action<&cc::EaseQuinticActionOut::create>>)

BIND(EaseQuinticActionInOut, create, Static, F<holds_action<&cc::EaseQuinticActionInOut::create>>)

BIND(EaseCircleActionIn, create, Static, F<holds_action<&cc::EaseCircleActionIn::create>>)

BIND(EaseCircleActionOut, create, Static, F<holds_action<&cc::EaseCircleActionOut::create>>)

BIND(EaseCircleActionInOut, create, Static, F<holds_action<&cc::EaseCircleActionInOut::create>>)

BIND(EaseCubicActionIn, create, Static, F<holds_action<&cc::EaseCubicActionIn::create>>)

BIND(EaseCubicActionOut, create, Static, F<holds_action<&cc::EaseCubicActionOut::create>>)

BIND(EaseCubicActionInOut, create, Static, F<holds_action<&cc::EaseCubicActionInOut::create>>)

BIND(EaseBounceIn, create, Static, F<holds_action<&cc::EaseBounceIn::create>>)

BIND(EaseBounceOut, create, Static, F<holds_action<&cc::EaseBounceOut::create>>)

BIND(EaseBounceInOut, create, Static, F<holds_action<&cc::EaseBounceInOut::create>>)

BIND(EaseIn, create, Static, F<holds_action<&cc::EaseIn::create>>)

BIND(EaseOut, create, Static, F<holds_action<&cc::EaseOut::create>>)

BIND(EaseInOut, create, Static, F<holds_action<&cc::EaseInOut::create>>)

// ---------------------------------------------------------------- elastic creators

BIND(EaseElasticIn, create, StaticOverloaded,
     F<holds_action<sig<cc::EaseElasticIn*(cc::ActionInterval*)>(&cc::EaseElasticIn::create)>>,
     F<holds_action<sig<cc::EaseElasticIn*(cc::ActionInterval*, float)>(&cc::EaseElasticIn::create)>>)

BIND(EaseElasticOut, create, StaticOverloaded,
     F<holds_action<sig<cc::EaseElasticOut*(cc::ActionInterval*)>(&cc::EaseElasticOut::create)>>,
     F<holds_action<sig<cc::EaseElasticOut*(cc::ActionInterval*, float)>(&cc::EaseElasticOut::create)>>)

BIND(EaseElasticInOut, create, StaticOverloaded,
     F<holds_action<sig<cc::EaseElasticInOut*(cc::ActionInterval*)>(&cc::EaseElasticInOut::create)>>,
     F<holds_action<sig<cc::EaseElasticInOut*(cc::ActionInterval*, float)>(&cc::EaseElasticInOut::create)>>)
