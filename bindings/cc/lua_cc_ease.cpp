// Module "cc": the ease actions. Every creator reads its inner action as a
// cc.ActionInterval (nil reads as a null action, which the engine refuses: the
// creator then gives nil).
#include "actions/ActionEase.h"

#include "bindings/cc/lua_cc_module.h"

// ---------------------------------------------------------------- bases

BIND(ActionEase, getInnerAction, Member, F<&cc::ActionEase::getInnerAction>)

BIND(EaseRateAction, getRate, Member, F<&cc::EaseRateAction::getRate>)
BIND(EaseRateAction, setRate, Member, F<&cc::EaseRateAction::setRate>)

BIND(EaseElastic, getPeriod, Member, F<&cc::EaseElastic::getPeriod>)
BIND(EaseElastic, setPeriod, Member, F<&cc::EaseElastic::setPeriod>)

BIND(EaseBezierAction, create, Static, F<&cc::EaseBezierAction::create>)
BIND(EaseBezierAction, setBezierParamer, Member, F<&cc::EaseBezierAction::setBezierParamer>)

// ---------------------------------------------------------------- creators with one form

BIND(EaseExponentialIn, create, Static, F<&cc::EaseExponentialIn::create>)

BIND(EaseExponentialOut, create, Static, F<&cc::EaseExponentialOut::create>)

BIND(EaseExponentialInOut, create, Static, F<&cc::EaseExponentialInOut::create>)

BIND(EaseSineIn, create, Static, F<&cc::EaseSineIn::create>)

BIND(EaseSineOut, create, Static, F<&cc::EaseSineOut::create>)

BIND(EaseSineInOut, create, Static, F<&cc::EaseSineInOut::create>)

BIND(EaseBackIn, create, Static, F<&cc::EaseBackIn::create>)

BIND(EaseBackOut, create, Static, F<&cc::EaseBackOut::create>)

BIND(EaseBackInOut, create, Static, F<&cc::EaseBackInOut::create>)

BIND(EaseQuadraticActionIn, create, Static, F<&cc::EaseQuadraticActionIn::create>)

BIND(EaseQuadraticActionOut, create, Static, F<&cc::EaseQuadraticActionOut::create>)

BIND(EaseQuadraticActionInOut, create, Static, F<&cc::EaseQuadraticActionInOut::create>)

BIND(EaseQuarticActionIn, create, Static, F<&cc::EaseQuarticActionIn::create>)

BIND(EaseQuarticActionOut, create, Static, F<&cc::EaseQuarticActionOut::create>)

BIND(EaseQuarticActionInOut, create, Static, F<&cc::EaseQuarticActionInOut::create>)

BIND(EaseQuinticActionIn, create, Static, F<&cc::EaseQuinticActionIn::create>)

BIND(EaseQuinticActionOut, create, Static, F<&cc::EaseQuinticActionOut::create>)

BIND(EaseQuinticActionInOut, create, Static, F<&cc::EaseQuinticActionInOut::create>)

BIND(EaseCircleActionIn, create, Static, F<&cc::EaseCircleActionIn::create>)

BIND(EaseCircleActionOut, create, Static, F<&cc::EaseCircleActionOut::create>)

BIND(EaseCircleActionInOut, create, Static, F<&cc::EaseCircleActionInOut::create>)

BIND(EaseCubicActionIn, create, Static, F<&cc::EaseCubicActionIn::create>)

BIND(EaseCubicActionOut, create, Static, F<&cc::EaseCubicActionOut::create>)

BIND(EaseCubicActionInOut, create, Static, F<&cc::EaseCubicActionInOut::create>)

BIND(EaseBounceIn, create, Static, F<&cc::EaseBounceIn::create>)

BIND(EaseBounceOut, create, Static, F<&cc::EaseBounceOut::create>)

BIND(EaseBounceInOut, create, Static, F<&cc::EaseBounceInOut::create>)

BIND(EaseIn, create, Static, F<&cc::EaseIn::create>)

BIND(EaseOut, create, Static, F<&cc::EaseOut::create>)

BIND(EaseInOut, create, Static, F<&cc::EaseInOut::create>)

// ---------------------------------------------------------------- elastic creators

BIND(EaseElasticIn, create, StaticOverloaded,
     F<sig<cc::EaseElasticIn*(cc::ActionInterval*)>(&cc::EaseElasticIn::create)>,
     F<sig<cc::EaseElasticIn*(cc::ActionInterval*, float)>(&cc::EaseElasticIn::create)>)

BIND(EaseElasticOut, create, StaticOverloaded,
     F<sig<cc::EaseElasticOut*(cc::ActionInterval*)>(&cc::EaseElasticOut::create)>,
     F<sig<cc::EaseElasticOut*(cc::ActionInterval*, float)>(&cc::EaseElasticOut::create)>)

BIND(EaseElasticInOut, create, StaticOverloaded,
     F<sig<cc::EaseElasticInOut*(cc::ActionInterval*)>(&cc::EaseElasticInOut::create)>,
     F<sig<cc::EaseElasticInOut*(cc::ActionInterval*, float)>(&cc::EaseElasticInOut::create)>)
