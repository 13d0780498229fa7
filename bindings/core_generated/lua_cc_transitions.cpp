// Module "cc": the scene transitions. The incoming scene is read as a cc.Scene
// and an orientation as an integer.
#include "2d/Transition.h"
#include "actions/ActionInterval.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;
using Orientation = cc::TransitionScene::Orientation;

// ---------------------------------------------------------------- bases

CC_BINDING(cc::TransitionScene, TransitionScene, create, Static, F<&cc::TransitionScene::create>)
CC_BINDING(cc::TransitionScene, TransitionScene, finish, Member, F<&cc::TransitionScene::finish>)
CC_BINDING(cc::TransitionScene, TransitionScene, hideOutShowIn, Member, F<&cc::TransitionScene::hideOutShowIn>)
int lua_cc_TransitionScene_register(lua_State* L) {
    // Registers the root transition under the Lua name TransitionScene with cc.Scene as its base
    // name. It exposes create as a static entry and finish and hideOutShowIn as member entries.
    // Every other class in this file names cc.TransitionScene or one of its descendants as its
    // base.
    return binding::register_class<cc::TransitionScene>(
        L, "TransitionScene", "cc.Scene",
        {CC_LINE(TransitionScene, create), CC_LINE(TransitionScene, finish), CC_LINE(TransitionScene, hideOutShowIn)});
}

// Only create is bound for the oriented base. The orientation-taking forms are bound on the six
// flip and zoom-flip classes at the end of the file.
CC_BINDING(cc::TransitionSceneOriented, TransitionSceneOriented, create, Static,
           F<&cc::TransitionSceneOriented::create>)
int lua_cc_TransitionSceneOriented_register(lua_State* L) {
    // The six oriented leaves below name cc.TransitionSceneOriented as their base. That makes this
    // class the middle link between them and cc.TransitionScene.
    return binding::register_class<cc::TransitionSceneOriented>(L, "TransitionSceneOriented", "cc.TransitionScene",
                                                                {CC_LINE(TransitionSceneOriented, create)});
}

// The easing interface is a second engine base of the transitions that have
// it, and no Lua class derives from it: self is any live object whose engine
// class has that base.
int lua_cc_TransitionEaseScene_easeActionWithAction(lua_State* L) {
    // The symbol string names this function in the error text of both the self check and the
    // argument conversion.
    const char* symbol = "lua_cc_TransitionEaseScene_easeActionWithAction";
    // Per the note above, no Lua class derives from TransitionEaseScene, so self cannot be read
    // under that name. It is accepted as any cc.Ref and narrowed on the next line.
    cc::Ref* ref = luaconv_object_of_class(L, 1, "cc.Ref");
    // A dynamic_cast is required because the easing interface is a second engine base. Getting
    // from Ref to it means a sideways cast through the object's full type. The result is null when
    // that type lacks the base, and a null ref also casts to null.
    auto* self = dynamic_cast<cc::TransitionEaseScene*>(ref);
    // luaL_error raises a Lua error and does not return normally. The return only satisfies the
    // int result type.
    if (!self) return luaL_error(L, "invalid self in function '%s': a transition with an easing expected", symbol);
    // The count leaves out self at stack index 1. So t:easeActionWithAction(a) gives argc 1, and
    // t:easeActionWithAction() gives 0.
    int argc = lua_gettop(L) - 1;
    // The error report carries the Member kind, the class and method names, the count received and
    // the single argument expected.
    if (argc != 1) binding::raise_count(L, binding::Kind::Member, "cc.TransitionEaseScene", "easeActionWithAction", argc, 1);
    cc::ActionInterval* action = nullptr;
    // Argument 2 must convert to cc.ActionInterval. Otherwise raise_conversion reports the failure
    // under this function's symbol.
    if (!luaconv_read_object<cc::ActionInterval>(L, 2, "cc.ActionInterval", &action)) binding::raise_conversion(L, symbol);
    // The engine's return value is pushed as a cc.ActionInterval, which gives the Lua caller
    // exactly one result.
    luaconv_push_object<cc::ActionInterval>(L, "cc.ActionInterval", self->easeActionWithAction(action));
    return 1;
}
// The empty base name matches the note above. The class's only entry is the hand-written function
// rather than a CC_BINDING, so the self check runs by dynamic type rather than by Lua class.
int lua_cc_TransitionEaseScene_register(lua_State* L) {
    return binding::register_class<cc::TransitionEaseScene>(
        L, "TransitionEaseScene", "",
        {LUA_MANUAL("easeActionWithAction", lua_cc_TransitionEaseScene_easeActionWithAction)});
}

// ---------------------------------------------------------------- creators with one form

CC_BINDING(cc::TransitionRotoZoom, TransitionRotoZoom, create, Static, F<&cc::TransitionRotoZoom::create>)
int lua_cc_TransitionRotoZoom_register(lua_State* L) {
    // RotoZoom exposes only the static create and sits directly under cc.TransitionScene.
    return binding::register_class<cc::TransitionRotoZoom>(L, "TransitionRotoZoom", "cc.TransitionScene",
        {CC_LINE(TransitionRotoZoom, create)});
}

// JumpZoom follows the same single-create shape as RotoZoom.
CC_BINDING(cc::TransitionJumpZoom, TransitionJumpZoom, create, Static, F<&cc::TransitionJumpZoom::create>)
int lua_cc_TransitionJumpZoom_register(lua_State* L) {
    return binding::register_class<cc::TransitionJumpZoom>(L, "TransitionJumpZoom", "cc.TransitionScene",
        {CC_LINE(TransitionJumpZoom, create)});
}

// CrossFade likewise binds create alone under cc.TransitionScene.
CC_BINDING(cc::TransitionCrossFade, TransitionCrossFade, create, Static, F<&cc::TransitionCrossFade::create>)
int lua_cc_TransitionCrossFade_register(lua_State* L) {
    return binding::register_class<cc::TransitionCrossFade>(L, "TransitionCrossFade", "cc.TransitionScene",
        {CC_LINE(TransitionCrossFade, create)});
}

// TurnOffTiles binds easeActionWithAction as a member of its own class. Lua calls on it go through
// this generated binding rather than the cast path in the hand-written function.
CC_BINDING(cc::TransitionTurnOffTiles, TransitionTurnOffTiles, create, Static, F<&cc::TransitionTurnOffTiles::create>)
CC_BINDING(cc::TransitionTurnOffTiles, TransitionTurnOffTiles, easeActionWithAction, Member, F<&cc::TransitionTurnOffTiles::easeActionWithAction>)
int lua_cc_TransitionTurnOffTiles_register(lua_State* L) {
    // Entry lists are ordered by method name, so create comes before easeActionWithAction.
    return binding::register_class<cc::TransitionTurnOffTiles>(L, "TransitionTurnOffTiles", "cc.TransitionScene",
        {CC_LINE(TransitionTurnOffTiles, create), CC_LINE(TransitionTurnOffTiles, easeActionWithAction)});
}

// ShrinkGrow binds the same two entries as TurnOffTiles: create and its own easeActionWithAction.
CC_BINDING(cc::TransitionShrinkGrow, TransitionShrinkGrow, create, Static, F<&cc::TransitionShrinkGrow::create>)
CC_BINDING(cc::TransitionShrinkGrow, TransitionShrinkGrow, easeActionWithAction, Member, F<&cc::TransitionShrinkGrow::easeActionWithAction>)
int lua_cc_TransitionShrinkGrow_register(lua_State* L) {
    // Like TurnOffTiles, ShrinkGrow is registered directly under cc.TransitionScene.
    return binding::register_class<cc::TransitionShrinkGrow>(L, "TransitionShrinkGrow", "cc.TransitionScene",
        {CC_LINE(TransitionShrinkGrow, create), CC_LINE(TransitionShrinkGrow, easeActionWithAction)});
}

// MoveInL adds a member action binding alongside create and easeActionWithAction. It serves as the
// base for the R, T and B variants below.
CC_BINDING(cc::TransitionMoveInL, TransitionMoveInL, create, Static, F<&cc::TransitionMoveInL::create>)
CC_BINDING(cc::TransitionMoveInL, TransitionMoveInL, action, Member, F<&cc::TransitionMoveInL::action>)
CC_BINDING(cc::TransitionMoveInL, TransitionMoveInL, easeActionWithAction, Member, F<&cc::TransitionMoveInL::easeActionWithAction>)
int lua_cc_TransitionMoveInL_register(lua_State* L) {
    // The three entries are listed in name order: action, create, easeActionWithAction.
    return binding::register_class<cc::TransitionMoveInL>(L, "TransitionMoveInL", "cc.TransitionScene",
        {CC_LINE(TransitionMoveInL, action), CC_LINE(TransitionMoveInL, create), CC_LINE(TransitionMoveInL, easeActionWithAction)});
}

// MoveInR binds only create. Its action and easeActionWithAction entries exist on
// TransitionMoveInL, the base it names.
CC_BINDING(cc::TransitionMoveInR, TransitionMoveInR, create, Static, F<&cc::TransitionMoveInR::create>)
int lua_cc_TransitionMoveInR_register(lua_State* L) {
    // The base name cc.TransitionMoveInL must match the name registered for MoveInL above.
    return binding::register_class<cc::TransitionMoveInR>(L, "TransitionMoveInR", "cc.TransitionMoveInL",
        {CC_LINE(TransitionMoveInR, create)});
}

// MoveInT has the same create-only shape as MoveInR.
CC_BINDING(cc::TransitionMoveInT, TransitionMoveInT, create, Static, F<&cc::TransitionMoveInT::create>)
int lua_cc_TransitionMoveInT_register(lua_State* L) {
    // MoveInT also names cc.TransitionMoveInL as its base.
    return binding::register_class<cc::TransitionMoveInT>(L, "TransitionMoveInT", "cc.TransitionMoveInL",
        {CC_LINE(TransitionMoveInT, create)});
}

// MoveInB completes the group of create-only MoveIn variants.
CC_BINDING(cc::TransitionMoveInB, TransitionMoveInB, create, Static, F<&cc::TransitionMoveInB::create>)
int lua_cc_TransitionMoveInB_register(lua_State* L) {
    // MoveInB names cc.TransitionMoveInL as its base, as R and T do.
    return binding::register_class<cc::TransitionMoveInB>(L, "TransitionMoveInB", "cc.TransitionMoveInL",
        {CC_LINE(TransitionMoveInB, create)});
}

// SlideInL mirrors MoveInL: it binds action, create and easeActionWithAction, and it is the base
// of the other SlideIn variants.
CC_BINDING(cc::TransitionSlideInL, TransitionSlideInL, create, Static, F<&cc::TransitionSlideInL::create>)
CC_BINDING(cc::TransitionSlideInL, TransitionSlideInL, action, Member, F<&cc::TransitionSlideInL::action>)
CC_BINDING(cc::TransitionSlideInL, TransitionSlideInL, easeActionWithAction, Member, F<&cc::TransitionSlideInL::easeActionWithAction>)
int lua_cc_TransitionSlideInL_register(lua_State* L) {
    // SlideInL is registered directly under cc.TransitionScene.
    return binding::register_class<cc::TransitionSlideInL>(L, "TransitionSlideInL", "cc.TransitionScene",
        {CC_LINE(TransitionSlideInL, action), CC_LINE(TransitionSlideInL, create), CC_LINE(TransitionSlideInL, easeActionWithAction)});
}

// Unlike MoveInR, SlideInR binds action against its own class. It still leaves
// easeActionWithAction to the SlideInL base.
CC_BINDING(cc::TransitionSlideInR, TransitionSlideInR, create, Static, F<&cc::TransitionSlideInR::create>)
CC_BINDING(cc::TransitionSlideInR, TransitionSlideInR, action, Member, F<&cc::TransitionSlideInR::action>)
int lua_cc_TransitionSlideInR_register(lua_State* L) {
    // The entry list holds action and create only.
    return binding::register_class<cc::TransitionSlideInR>(L, "TransitionSlideInR", "cc.TransitionSlideInL",
        {CC_LINE(TransitionSlideInR, action), CC_LINE(TransitionSlideInR, create)});
}

// SlideInT has the same two entries as SlideInR.
CC_BINDING(cc::TransitionSlideInT, TransitionSlideInT, create, Static, F<&cc::TransitionSlideInT::create>)
CC_BINDING(cc::TransitionSlideInT, TransitionSlideInT, action, Member, F<&cc::TransitionSlideInT::action>)
int lua_cc_TransitionSlideInT_register(lua_State* L) {
    // SlideInT is registered under cc.TransitionSlideInL.
    return binding::register_class<cc::TransitionSlideInT>(L, "TransitionSlideInT", "cc.TransitionSlideInL",
        {CC_LINE(TransitionSlideInT, action), CC_LINE(TransitionSlideInT, create)});
}

// SlideInB also binds its own action alongside create.
CC_BINDING(cc::TransitionSlideInB, TransitionSlideInB, create, Static, F<&cc::TransitionSlideInB::create>)
CC_BINDING(cc::TransitionSlideInB, TransitionSlideInB, action, Member, F<&cc::TransitionSlideInB::action>)
int lua_cc_TransitionSlideInB_register(lua_State* L) {
    // SlideInB is the last of the three variants that name cc.TransitionSlideInL as their base.
    return binding::register_class<cc::TransitionSlideInB>(L, "TransitionSlideInB", "cc.TransitionSlideInL",
        {CC_LINE(TransitionSlideInB, action), CC_LINE(TransitionSlideInB, create)});
}

// SplitCols binds action, create and easeActionWithAction, and it is the base for SplitRows.
CC_BINDING(cc::TransitionSplitCols, TransitionSplitCols, create, Static, F<&cc::TransitionSplitCols::create>)
CC_BINDING(cc::TransitionSplitCols, TransitionSplitCols, action, Member, F<&cc::TransitionSplitCols::action>)
CC_BINDING(cc::TransitionSplitCols, TransitionSplitCols, easeActionWithAction, Member, F<&cc::TransitionSplitCols::easeActionWithAction>)
int lua_cc_TransitionSplitCols_register(lua_State* L) {
    // SplitCols is registered directly under cc.TransitionScene.
    return binding::register_class<cc::TransitionSplitCols>(L, "TransitionSplitCols", "cc.TransitionScene",
        {CC_LINE(TransitionSplitCols, action), CC_LINE(TransitionSplitCols, create), CC_LINE(TransitionSplitCols, easeActionWithAction)});
}

// SplitRows binds only create. Its other entries are on SplitCols.
CC_BINDING(cc::TransitionSplitRows, TransitionSplitRows, create, Static, F<&cc::TransitionSplitRows::create>)
int lua_cc_TransitionSplitRows_register(lua_State* L) {
    // SplitRows names cc.TransitionSplitCols as its base.
    return binding::register_class<cc::TransitionSplitRows>(L, "TransitionSplitRows", "cc.TransitionSplitCols",
        {CC_LINE(TransitionSplitRows, create)});
}

// FadeTR binds actionWithSize instead of action, plus create and its own easeActionWithAction.
CC_BINDING(cc::TransitionFadeTR, TransitionFadeTR, create, Static, F<&cc::TransitionFadeTR::create>)
CC_BINDING(cc::TransitionFadeTR, TransitionFadeTR, actionWithSize, Member, F<&cc::TransitionFadeTR::actionWithSize>)
CC_BINDING(cc::TransitionFadeTR, TransitionFadeTR, easeActionWithAction, Member, F<&cc::TransitionFadeTR::easeActionWithAction>)
int lua_cc_TransitionFadeTR_register(lua_State* L) {
    // The three entries are listed in name order: actionWithSize, create, easeActionWithAction.
    return binding::register_class<cc::TransitionFadeTR>(L, "TransitionFadeTR", "cc.TransitionScene",
        {CC_LINE(TransitionFadeTR, actionWithSize), CC_LINE(TransitionFadeTR, create), CC_LINE(TransitionFadeTR, easeActionWithAction)});
}

// FadeBL binds create only, like the other FadeTR variants.
CC_BINDING(cc::TransitionFadeBL, TransitionFadeBL, create, Static, F<&cc::TransitionFadeBL::create>)
int lua_cc_TransitionFadeBL_register(lua_State* L) {
    // FadeBL names cc.TransitionFadeTR as its base.
    return binding::register_class<cc::TransitionFadeBL>(L, "TransitionFadeBL", "cc.TransitionFadeTR",
        {CC_LINE(TransitionFadeBL, create)});
}

// FadeUp repeats the create-only FadeTR pattern.
CC_BINDING(cc::TransitionFadeUp, TransitionFadeUp, create, Static, F<&cc::TransitionFadeUp::create>)
int lua_cc_TransitionFadeUp_register(lua_State* L) {
    // FadeUp is registered under cc.TransitionFadeTR.
    return binding::register_class<cc::TransitionFadeUp>(L, "TransitionFadeUp", "cc.TransitionFadeTR",
        {CC_LINE(TransitionFadeUp, create)});
}

// FadeDown is the last create-only FadeTR variant.
CC_BINDING(cc::TransitionFadeDown, TransitionFadeDown, create, Static, F<&cc::TransitionFadeDown::create>)
int lua_cc_TransitionFadeDown_register(lua_State* L) {
    // FadeDown names cc.TransitionFadeTR as its base.
    return binding::register_class<cc::TransitionFadeDown>(L, "TransitionFadeDown", "cc.TransitionFadeTR",
        {CC_LINE(TransitionFadeDown, create)});
}

// TransitionProgress binds create and is the base of the six progress variants.
CC_BINDING(cc::TransitionProgress, TransitionProgress, create, Static, F<&cc::TransitionProgress::create>)
int lua_cc_TransitionProgress_register(lua_State* L) {
    // TransitionProgress is registered directly under cc.TransitionScene.
    return binding::register_class<cc::TransitionProgress>(L, "TransitionProgress", "cc.TransitionScene",
        {CC_LINE(TransitionProgress, create)});
}

// RadialCCW binds only create.
CC_BINDING(cc::TransitionProgressRadialCCW, TransitionProgressRadialCCW, create, Static, F<&cc::TransitionProgressRadialCCW::create>)
int lua_cc_TransitionProgressRadialCCW_register(lua_State* L) {
    // RadialCCW is registered under cc.TransitionProgress.
    return binding::register_class<cc::TransitionProgressRadialCCW>(L, "TransitionProgressRadialCCW", "cc.TransitionProgress",
        {CC_LINE(TransitionProgressRadialCCW, create)});
}

// RadialCW binds only create.
CC_BINDING(cc::TransitionProgressRadialCW, TransitionProgressRadialCW, create, Static, F<&cc::TransitionProgressRadialCW::create>)
int lua_cc_TransitionProgressRadialCW_register(lua_State* L) {
    // RadialCW names cc.TransitionProgress as its base.
    return binding::register_class<cc::TransitionProgressRadialCW>(L, "TransitionProgressRadialCW", "cc.TransitionProgress",
        {CC_LINE(TransitionProgressRadialCW, create)});
}

// Horizontal binds only create.
CC_BINDING(cc::TransitionProgressHorizontal, TransitionProgressHorizontal, create, Static, F<&cc::TransitionProgressHorizontal::create>)
int lua_cc_TransitionProgressHorizontal_register(lua_State* L) {
    // Horizontal is registered under cc.TransitionProgress.
    return binding::register_class<cc::TransitionProgressHorizontal>(L, "TransitionProgressHorizontal", "cc.TransitionProgress",
        {CC_LINE(TransitionProgressHorizontal, create)});
}

// Vertical binds only create.
CC_BINDING(cc::TransitionProgressVertical, TransitionProgressVertical, create, Static, F<&cc::TransitionProgressVertical::create>)
int lua_cc_TransitionProgressVertical_register(lua_State* L) {
    // Vertical names cc.TransitionProgress as its base.
    return binding::register_class<cc::TransitionProgressVertical>(L, "TransitionProgressVertical", "cc.TransitionProgress",
        {CC_LINE(TransitionProgressVertical, create)});
}

// InOut binds only create.
CC_BINDING(cc::TransitionProgressInOut, TransitionProgressInOut, create, Static, F<&cc::TransitionProgressInOut::create>)
int lua_cc_TransitionProgressInOut_register(lua_State* L) {
    // InOut is registered under cc.TransitionProgress.
    return binding::register_class<cc::TransitionProgressInOut>(L, "TransitionProgressInOut", "cc.TransitionProgress",
        {CC_LINE(TransitionProgressInOut, create)});
}

// OutIn is the last progress variant and binds only create.
CC_BINDING(cc::TransitionProgressOutIn, TransitionProgressOutIn, create, Static, F<&cc::TransitionProgressOutIn::create>)
int lua_cc_TransitionProgressOutIn_register(lua_State* L) {
    // OutIn names cc.TransitionProgress as its base.
    return binding::register_class<cc::TransitionProgressOutIn>(L, "TransitionProgressOutIn", "cc.TransitionProgress",
        {CC_LINE(TransitionProgressOutIn, create)});
}

// ---------------------------------------------------------------- page turn, fade

CC_BINDING(cc::TransitionPageTurn, TransitionPageTurn, actionWithSize, Member,
           F<&cc::TransitionPageTurn::actionWithSize>)
CC_BINDING(cc::TransitionPageTurn, TransitionPageTurn, create, Static, F<&cc::TransitionPageTurn::create>)
CC_BINDING(cc::TransitionPageTurn, TransitionPageTurn, initWithDuration, Member,
           F<sig<bool(float, cc::Scene*, bool)>(&cc::TransitionPageTurn::initWithDuration)>)
int lua_cc_TransitionPageTurn_register(lua_State* L) {
    // initWithDuration is bound through sig, which fixes the form taking a float, a scene and a
    // bool. Lua therefore reaches only that form of the engine method, as a member on an existing
    // page-turn object.
    return binding::register_class<cc::TransitionPageTurn>(
        L, "TransitionPageTurn", "cc.TransitionScene",
        {CC_LINE(TransitionPageTurn, actionWithSize), CC_LINE(TransitionPageTurn, create),
         CC_LINE(TransitionPageTurn, initWithDuration)});
}

// Both engine create forms, one without and one with a Color3B, are bound under the single Lua
// name create as a StaticOverloaded entry. Each sig picks one form, so two-argument and
// three-argument calls each have a matching form.
CC_BINDING(cc::TransitionFade, TransitionFade, create, StaticOverloaded,
           F<sig<cc::TransitionFade*(float, cc::Scene*)>(&cc::TransitionFade::create)>,
           F<sig<cc::TransitionFade*(float, cc::Scene*, const cc::Color3B&)>(&cc::TransitionFade::create)>)
int lua_cc_TransitionFade_register(lua_State* L) {
    // Despite having two C++ forms, TransitionFade still has one create entry in its list.
    return binding::register_class<cc::TransitionFade>(L, "TransitionFade", "cc.TransitionScene",
                                                       {CC_LINE(TransitionFade, create)});
}

// ---------------------------------------------------------------- oriented transitions

CC_BINDING(cc::TransitionFlipX, TransitionFlipX, create, StaticOverloaded,
           F<sig<cc::TransitionFlipX*(float, cc::Scene*)>(&cc::TransitionFlipX::create)>,
           F<sig<cc::TransitionFlipX*(float, cc::Scene*, Orientation)>(&cc::TransitionFlipX::create)>)
int lua_cc_TransitionFlipX_register(lua_State* L) {
    // FlipX exposes one overloaded create, in a form without an orientation and a form with one.
    // Per the module note, the orientation is read as an integer.
    return binding::register_class<cc::TransitionFlipX>(L, "TransitionFlipX", "cc.TransitionSceneOriented", {CC_LINE(TransitionFlipX, create)});
}

// FlipY binds the same pair of create forms as FlipX, selected by the same two sig signatures.
CC_BINDING(cc::TransitionFlipY, TransitionFlipY, create, StaticOverloaded,
           F<sig<cc::TransitionFlipY*(float, cc::Scene*)>(&cc::TransitionFlipY::create)>,
           F<sig<cc::TransitionFlipY*(float, cc::Scene*, Orientation)>(&cc::TransitionFlipY::create)>)
int lua_cc_TransitionFlipY_register(lua_State* L) {
    // FlipY is registered under cc.TransitionSceneOriented.
    return binding::register_class<cc::TransitionFlipY>(L, "TransitionFlipY", "cc.TransitionSceneOriented", {CC_LINE(TransitionFlipY, create)});
}

// FlipAngular also binds create with and without an Orientation third argument.
CC_BINDING(cc::TransitionFlipAngular, TransitionFlipAngular, create, StaticOverloaded,
           F<sig<cc::TransitionFlipAngular*(float, cc::Scene*)>(&cc::TransitionFlipAngular::create)>,
           F<sig<cc::TransitionFlipAngular*(float, cc::Scene*, Orientation)>(&cc::TransitionFlipAngular::create)>)
int lua_cc_TransitionFlipAngular_register(lua_State* L) {
    // FlipAngular names cc.TransitionSceneOriented as its base.
    return binding::register_class<cc::TransitionFlipAngular>(L, "TransitionFlipAngular", "cc.TransitionSceneOriented", {CC_LINE(TransitionFlipAngular, create)});
}

// ZoomFlipX follows the flip pattern: scene-only and oriented create forms.
CC_BINDING(cc::TransitionZoomFlipX, TransitionZoomFlipX, create, StaticOverloaded,
           F<sig<cc::TransitionZoomFlipX*(float, cc::Scene*)>(&cc::TransitionZoomFlipX::create)>,
           F<sig<cc::TransitionZoomFlipX*(float, cc::Scene*, Orientation)>(&cc::TransitionZoomFlipX::create)>)
int lua_cc_TransitionZoomFlipX_register(lua_State* L) {
    // ZoomFlipX is registered under cc.TransitionSceneOriented.
    return binding::register_class<cc::TransitionZoomFlipX>(L, "TransitionZoomFlipX", "cc.TransitionSceneOriented", {CC_LINE(TransitionZoomFlipX, create)});
}

// ZoomFlipY binds the same two create forms, the second taking the Orientation alias declared at
// the top of the file.
CC_BINDING(cc::TransitionZoomFlipY, TransitionZoomFlipY, create, StaticOverloaded,
           F<sig<cc::TransitionZoomFlipY*(float, cc::Scene*)>(&cc::TransitionZoomFlipY::create)>,
           F<sig<cc::TransitionZoomFlipY*(float, cc::Scene*, Orientation)>(&cc::TransitionZoomFlipY::create)>)
int lua_cc_TransitionZoomFlipY_register(lua_State* L) {
    // ZoomFlipY names cc.TransitionSceneOriented as its base.
    return binding::register_class<cc::TransitionZoomFlipY>(L, "TransitionZoomFlipY", "cc.TransitionSceneOriented", {CC_LINE(TransitionZoomFlipY, create)});
}

// ZoomFlipAngular is the last oriented class and binds the same create pair.
CC_BINDING(cc::TransitionZoomFlipAngular, TransitionZoomFlipAngular, create, StaticOverloaded,
           F<sig<cc::TransitionZoomFlipAngular*(float, cc::Scene*)>(&cc::TransitionZoomFlipAngular::create)>,
           F<sig<cc::TransitionZoomFlipAngular*(float, cc::Scene*, Orientation)>(&cc::TransitionZoomFlipAngular::create)>)
int lua_cc_TransitionZoomFlipAngular_register(lua_State* L) {
    // ZoomFlipAngular is the sixth class registered under cc.TransitionSceneOriented.
    return binding::register_class<cc::TransitionZoomFlipAngular>(L, "TransitionZoomFlipAngular", "cc.TransitionSceneOriented", {CC_LINE(TransitionZoomFlipAngular, create)});
}
