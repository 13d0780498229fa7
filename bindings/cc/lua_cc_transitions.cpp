// Module "cc": the scene transitions. The incoming scene is read as a cc.Scene
// and an orientation as an integer.
#include "2d/Transition.h"
#include "actions/ActionInterval.h"

#include "bindings/cc/lua_cc_module.h"

using Orientation = cc::TransitionScene::Orientation;

// ---------------------------------------------------------------- bases

BIND(TransitionScene, create, Static, F<&cc::TransitionScene::create>)
BIND(TransitionScene, finish, Member, F<&cc::TransitionScene::finish>)
BIND(TransitionScene, hideOutShowIn, Member, F<&cc::TransitionScene::hideOutShowIn>)

BIND(TransitionSceneOriented, create, Static, F<&cc::TransitionSceneOriented::create>)

// The easing interface is a second engine base of the transitions that have
// it, and no Lua class derives from it: self is any live object whose engine
// class has that base.
BIND_MANUAL(TransitionEaseScene, easeActionWithAction) {
    // This name appears in both error paths of the function: the invalid-self message and the
    // conversion failure. Keep it in step with the function's registered name so that errors point
    // scripts at the right binding.
    const char* symbol = "lua_cc_TransitionEaseScene_easeActionWithAction";
    // Self is read as any cc.Ref and not as a specific Lua class, so any object registered under
    // cc.Ref gets past this read. Narrowing it to a transition with an easing is left to the cast
    // on the next line.
    cc::Ref* ref = luaconv_object_of_class(L, 1, "cc.Ref");
    // A dynamic_cast is needed because TransitionEaseScene is a second base alongside the Ref
    // side. It finds that base at its own offset, or yields null when the object's engine class
    // lacks it, as with a plain cc.Scene.
    auto* self = dynamic_cast<cc::TransitionEaseScene*>(ref);
    // luaL_error raises a Lua error and does not return. The return only satisfies the function's
    // int result, so nothing after this line runs with a null self.
    if (!self) return luaL_error(L, "invalid self in function '%s': a transition with an easing expected", symbol);
    // Index 1 holds self, so the count leaves it out. For example, t:easeActionWithAction(a)
    // leaves two values on the stack, which gives argc 1, the one accepted count.
    int argc = lua_gettop(L) - 1;
    if (argc != 1)
        binding::raise_count(L, binding::Kind::Member, "cc.TransitionEaseScene", "easeActionWithAction", argc, 1);
    // The action starts as null and is filled only by a successful read at index 2.
    cc::ActionInterval* action = nullptr;
    // The argument must convert to cc.ActionInterval. If it does not, raise_conversion reports the
    // failure under the same symbol as the self check.
    if (!luaconv_read_object<cc::ActionInterval>(L, 2, "cc.ActionInterval", &action))
        binding::raise_conversion(L, symbol);
    // Whatever easeActionWithAction returns is pushed as a cc.ActionInterval. The easing
    // transition works on the action passed in, and that object is what the script receives back.
    luaconv_push_object<cc::ActionInterval>(L, "cc.ActionInterval", self->easeActionWithAction(action));
    // The function reports exactly one result, the eased action left on top of the stack.
    return 1;
}

// ---------------------------------------------------------------- creators with one form

BIND(TransitionRotoZoom, create, Static, F<&cc::TransitionRotoZoom::create>)

BIND(TransitionJumpZoom, create, Static, F<&cc::TransitionJumpZoom::create>)

BIND(TransitionCrossFade, create, Static, F<&cc::TransitionCrossFade::create>)

BIND(TransitionTurnOffTiles, create, Static, F<&cc::TransitionTurnOffTiles::create>)
BIND(TransitionTurnOffTiles, easeActionWithAction, Member, F<&cc::TransitionTurnOffTiles::easeActionWithAction>)

BIND(TransitionShrinkGrow, create, Static, F<&cc::TransitionShrinkGrow::create>)
BIND(TransitionShrinkGrow, easeActionWithAction, Member, F<&cc::TransitionShrinkGrow::easeActionWithAction>)

BIND(TransitionMoveInL, action, Member, F<&cc::TransitionMoveInL::action>)
BIND(TransitionMoveInL, create, Static, F<&cc::TransitionMoveInL::create>)
BIND(TransitionMoveInL, easeActionWithAction, Member, F<&cc::TransitionMoveInL::easeActionWithAction>)

BIND(TransitionMoveInR, create, Static, F<&cc::TransitionMoveInR::create>)

BIND(TransitionMoveInT, create, Static, F<&cc::TransitionMoveInT::create>)

BIND(TransitionMoveInB, create, Static, F<&cc::TransitionMoveInB::create>)

BIND(TransitionSlideInL, action, Member, F<&cc::TransitionSlideInL::action>)
BIND(TransitionSlideInL, create, Static, F<&cc::TransitionSlideInL::create>)
BIND(TransitionSlideInL, easeActionWithAction, Member, F<&cc::TransitionSlideInL::easeActionWithAction>)

BIND(TransitionSlideInR, action, Member, F<&cc::TransitionSlideInR::action>)
BIND(TransitionSlideInR, create, Static, F<&cc::TransitionSlideInR::create>)

BIND(TransitionSlideInT, action, Member, F<&cc::TransitionSlideInT::action>)
BIND(TransitionSlideInT, create, Static, F<&cc::TransitionSlideInT::create>)

BIND(TransitionSlideInB, action, Member, F<&cc::TransitionSlideInB::action>)
BIND(TransitionSlideInB, create, Static, F<&cc::TransitionSlideInB::create>)

BIND(TransitionSplitCols, action, Member, F<&cc::TransitionSplitCols::action>)
BIND(TransitionSplitCols, create, Static, F<&cc::TransitionSplitCols::create>)
BIND(TransitionSplitCols, easeActionWithAction, Member, F<&cc::TransitionSplitCols::easeActionWithAction>)

BIND(TransitionSplitRows, create, Static, F<&cc::TransitionSplitRows::create>)

BIND(TransitionFadeTR, actionWithSize, Member, F<&cc::TransitionFadeTR::actionWithSize>)
BIND(TransitionFadeTR, create, Static, F<&cc::TransitionFadeTR::create>)
BIND(TransitionFadeTR, easeActionWithAction, Member, F<&cc::TransitionFadeTR::easeActionWithAction>)

BIND(TransitionFadeBL, create, Static, F<&cc::TransitionFadeBL::create>)

BIND(TransitionFadeUp, create, Static, F<&cc::TransitionFadeUp::create>)

BIND(TransitionFadeDown, create, Static, F<&cc::TransitionFadeDown::create>)

BIND(TransitionProgress, create, Static, F<&cc::TransitionProgress::create>)

BIND(TransitionProgressRadialCCW, create, Static, F<&cc::TransitionProgressRadialCCW::create>)

BIND(TransitionProgressRadialCW, create, Static, F<&cc::TransitionProgressRadialCW::create>)

BIND(TransitionProgressHorizontal, create, Static, F<&cc::TransitionProgressHorizontal::create>)

BIND(TransitionProgressVertical, create, Static, F<&cc::TransitionProgressVertical::create>)

BIND(TransitionProgressInOut, create, Static, F<&cc::TransitionProgressInOut::create>)

BIND(TransitionProgressOutIn, create, Static, F<&cc::TransitionProgressOutIn::create>)

// ---------------------------------------------------------------- page turn, fade

BIND(TransitionPageTurn, actionWithSize, Member, F<&cc::TransitionPageTurn::actionWithSize>)
BIND(TransitionPageTurn, create, Static, F<&cc::TransitionPageTurn::create>)
BIND(TransitionPageTurn, initWithDuration, Member,
     F<sig<bool(float, cc::Scene*, bool)>(&cc::TransitionPageTurn::initWithDuration)>)

BIND(TransitionFade, create, StaticOverloaded,
     F<sig<cc::TransitionFade*(float, cc::Scene*)>(&cc::TransitionFade::create)>,
     F<sig<cc::TransitionFade*(float, cc::Scene*, const cc::Color3B&)>(&cc::TransitionFade::create)>)

// ---------------------------------------------------------------- oriented transitions

BIND(TransitionFlipX, create, StaticOverloaded,
     F<sig<cc::TransitionFlipX*(float, cc::Scene*)>(&cc::TransitionFlipX::create)>,
     F<sig<cc::TransitionFlipX*(float, cc::Scene*, Orientation)>(&cc::TransitionFlipX::create)>)

BIND(TransitionFlipY, create, StaticOverloaded,
     F<sig<cc::TransitionFlipY*(float, cc::Scene*)>(&cc::TransitionFlipY::create)>,
     F<sig<cc::TransitionFlipY*(float, cc::Scene*, Orientation)>(&cc::TransitionFlipY::create)>)

BIND(TransitionFlipAngular, create, StaticOverloaded,
     F<sig<cc::TransitionFlipAngular*(float, cc::Scene*)>(&cc::TransitionFlipAngular::create)>,
     F<sig<cc::TransitionFlipAngular*(float, cc::Scene*, Orientation)>(&cc::TransitionFlipAngular::create)>)

BIND(TransitionZoomFlipX, create, StaticOverloaded,
     F<sig<cc::TransitionZoomFlipX*(float, cc::Scene*)>(&cc::TransitionZoomFlipX::create)>,
     F<sig<cc::TransitionZoomFlipX*(float, cc::Scene*, Orientation)>(&cc::TransitionZoomFlipX::create)>)

BIND(TransitionZoomFlipY, create, StaticOverloaded,
     F<sig<cc::TransitionZoomFlipY*(float, cc::Scene*)>(&cc::TransitionZoomFlipY::create)>,
     F<sig<cc::TransitionZoomFlipY*(float, cc::Scene*, Orientation)>(&cc::TransitionZoomFlipY::create)>)

BIND(TransitionZoomFlipAngular, create, StaticOverloaded,
     F<sig<cc::TransitionZoomFlipAngular*(float, cc::Scene*)>(&cc::TransitionZoomFlipAngular::create)>,
     F<sig<cc::TransitionZoomFlipAngular*(float, cc::Scene*, Orientation)>(&cc::TransitionZoomFlipAngular::create)>)
