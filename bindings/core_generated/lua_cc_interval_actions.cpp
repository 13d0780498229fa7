// Module "cc": the interval and instant actions, among them this engine
// build's CustomRotateBy.
#include "2d/Node.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;

// ---------------------------------------------------------------- creators with one form

CC_BINDING(cc::MoveBy, MoveBy, create, Static, F<&cc::MoveBy::create>)
int lua_cc_MoveBy_register(lua_State* L) {
    // Each registration below gives register_class the Lua state, the class's Lua name, a dotted
    // name it is registered under, and the list of entries made by CC_LINE from the CC_BINDING
    // with the same class and method names. It returns the int that register_class gives back.
    // Here MoveBy's single static create forwards straight to cc::MoveBy::create with its
    // arguments unchanged.
    return binding::register_class<cc::MoveBy>(L, "MoveBy", "cc.ActionInterval", {CC_LINE(MoveBy, create)});
}

CC_BINDING(cc::MoveTo, MoveTo, create, Static, F<&cc::MoveTo::create>)
int lua_cc_MoveTo_register(lua_State* L) {
    // MoveTo is registered under cc.MoveBy rather than cc.ActionInterval; that string names the
    // MoveBy entry registered just above in the cc module.
    return binding::register_class<cc::MoveTo>(L, "MoveTo", "cc.MoveBy", {CC_LINE(MoveTo, create)});
}

CC_BINDING(cc::JumpBy, JumpBy, create, Static, F<&cc::JumpBy::create>)
int lua_cc_JumpBy_register(lua_State* L) {
    return binding::register_class<cc::JumpBy>(L, "JumpBy", "cc.ActionInterval", {CC_LINE(JumpBy, create)});
}

CC_BINDING(cc::JumpTo, JumpTo, create, Static, F<&cc::JumpTo::create>)
int lua_cc_JumpTo_register(lua_State* L) {
    // JumpTo likewise sits under cc.JumpBy, the entry registered just before it.
    return binding::register_class<cc::JumpTo>(L, "JumpTo", "cc.JumpBy", {CC_LINE(JumpTo, create)});
}

CC_BINDING(cc::SkewTo, SkewTo, create, Static, F<&cc::SkewTo::create>)
int lua_cc_SkewTo_register(lua_State* L) {
    return binding::register_class<cc::SkewTo>(L, "SkewTo", "cc.ActionInterval", {CC_LINE(SkewTo, create)});
}

CC_BINDING(cc::SkewBy, SkewBy, create, Static, F<&cc::SkewBy::create>)
int lua_cc_SkewBy_register(lua_State* L) {
    // For skews the pairing runs the other way: SkewBy is registered under cc.SkewTo, not SkewTo
    // under SkewBy.
    return binding::register_class<cc::SkewBy>(L, "SkewBy", "cc.SkewTo", {CC_LINE(SkewBy, create)});
}

CC_BINDING(cc::FadeTo, FadeTo, create, Static, F<&cc::FadeTo::create>)
int lua_cc_FadeTo_register(lua_State* L) {
    // FadeTo is entered under cc.ActionInterval. FadeIn and FadeOut further down both name
    // cc.FadeTo as theirs.
    return binding::register_class<cc::FadeTo>(L, "FadeTo", "cc.ActionInterval", {CC_LINE(FadeTo, create)});
}

CC_BINDING(cc::TintTo, TintTo, create, Static, F<&cc::TintTo::create>)
int lua_cc_TintTo_register(lua_State* L) {
    return binding::register_class<cc::TintTo>(L, "TintTo", "cc.ActionInterval", {CC_LINE(TintTo, create)});
}

CC_BINDING(cc::Blink, Blink, create, Static, F<&cc::Blink::create>)
int lua_cc_Blink_register(lua_State* L) {
    return binding::register_class<cc::Blink>(L, "Blink", "cc.ActionInterval", {CC_LINE(Blink, create)});
}

CC_BINDING(cc::ProgressTo, ProgressTo, create, Static, F<&cc::ProgressTo::create>)
int lua_cc_ProgressTo_register(lua_State* L) {
    return binding::register_class<cc::ProgressTo>(L, "ProgressTo", "cc.ActionInterval", {CC_LINE(ProgressTo, create)});
}

CC_BINDING(cc::ProgressFromTo, ProgressFromTo, create, Static, F<&cc::ProgressFromTo::create>)
int lua_cc_ProgressFromTo_register(lua_State* L) {
    return binding::register_class<cc::ProgressFromTo>(L, "ProgressFromTo", "cc.ActionInterval", {CC_LINE(ProgressFromTo, create)});
}

CC_BINDING(cc::Place, Place, create, Static, F<&cc::Place::create>)
int lua_cc_Place_register(lua_State* L) {
    // From Place through StopGrid, the actions are registered under cc.ActionInstant instead of
    // cc.ActionInterval, and each exposes only the engine's own create.
    return binding::register_class<cc::Place>(L, "Place", "cc.ActionInstant", {CC_LINE(Place, create)});
}

CC_BINDING(cc::FlipX, FlipX, create, Static, F<&cc::FlipX::create>)
int lua_cc_FlipX_register(lua_State* L) {
    return binding::register_class<cc::FlipX>(L, "FlipX", "cc.ActionInstant", {CC_LINE(FlipX, create)});
}

CC_BINDING(cc::FlipY, FlipY, create, Static, F<&cc::FlipY::create>)
int lua_cc_FlipY_register(lua_State* L) {
    return binding::register_class<cc::FlipY>(L, "FlipY", "cc.ActionInstant", {CC_LINE(FlipY, create)});
}

CC_BINDING(cc::ReuseGrid, ReuseGrid, create, Static, F<&cc::ReuseGrid::create>)
int lua_cc_ReuseGrid_register(lua_State* L) {
    return binding::register_class<cc::ReuseGrid>(L, "ReuseGrid", "cc.ActionInstant", {CC_LINE(ReuseGrid, create)});
}

CC_BINDING(cc::Hide, Hide, create, Static, F<&cc::Hide::create>)
int lua_cc_Hide_register(lua_State* L) {
    return binding::register_class<cc::Hide>(L, "Hide", "cc.ActionInstant", {CC_LINE(Hide, create)});
}

CC_BINDING(cc::Show, Show, create, Static, F<&cc::Show::create>)
int lua_cc_Show_register(lua_State* L) {
    return binding::register_class<cc::Show>(L, "Show", "cc.ActionInstant", {CC_LINE(Show, create)});
}

CC_BINDING(cc::ToggleVisibility, ToggleVisibility, create, Static, F<&cc::ToggleVisibility::create>)
int lua_cc_ToggleVisibility_register(lua_State* L) {
    return binding::register_class<cc::ToggleVisibility>(L, "ToggleVisibility", "cc.ActionInstant", {CC_LINE(ToggleVisibility, create)});
}

CC_BINDING(cc::StopGrid, StopGrid, create, Static, F<&cc::StopGrid::create>)
int lua_cc_StopGrid_register(lua_State* L) {
    return binding::register_class<cc::StopGrid>(L, "StopGrid", "cc.ActionInstant", {CC_LINE(StopGrid, create)});
}

// ---------------------------------------------------------------- fades

CC_BINDING(cc::FadeIn, FadeIn, create, Static, F<&cc::FadeIn::create>)
CC_BINDING(cc::FadeIn, FadeIn, setReverseAction, Member, F<&cc::FadeIn::setReverseAction>)
int lua_cc_FadeIn_register(lua_State* L) {
    // Besides its static create, FadeIn binds setReverseAction as a Member entry, so that call
    // needs a FadeIn instance as its receiver.
    return binding::register_class<cc::FadeIn>(L, "FadeIn", "cc.FadeTo",
                                               {CC_LINE(FadeIn, create), CC_LINE(FadeIn, setReverseAction)});
}

CC_BINDING(cc::FadeOut, FadeOut, create, Static, F<&cc::FadeOut::create>)
CC_BINDING(cc::FadeOut, FadeOut, setReverseAction, Member, F<&cc::FadeOut::setReverseAction>)
int lua_cc_FadeOut_register(lua_State* L) {
    // FadeOut mirrors FadeIn, with the same parent name cc.FadeTo and the same two entries.
    return binding::register_class<cc::FadeOut>(L, "FadeOut", "cc.FadeTo",
                                                {CC_LINE(FadeOut, create), CC_LINE(FadeOut, setReverseAction)});
}

// ---------------------------------------------------------------- irregular creators

namespace {
// The colour deltas are read as integers and keep their low 16 bits.
cc::TintBy* tintByCreate(float duration, int r, int g, int b) {
    // Worked number: r = 40000 becomes 40000 − 65536 = −25536, while values from −32768 to 32767
    // pass through unchanged. The duration is forwarded as given.
    return cc::TintBy::create(duration, short(r), short(g), short(b));
}
// Supplies true for the engine creator's single flag, so a call with no arguments gets a
// RemoveSelf built as create(true).
cc::RemoveSelf* removeSelfCreate0() { return cc::RemoveSelf::create(true); }
}  // namespace

// TintBy's create goes through tintByCreate instead of the engine function, so the Lua arguments
// are read as int and narrowed there.
CC_BINDING(cc::TintBy, TintBy, create, Static, F<&tintByCreate>)
int lua_cc_TintBy_register(lua_State* L) {
    return binding::register_class<cc::TintBy>(L, "TintBy", "cc.ActionInterval", {CC_LINE(TintBy, create)});
}

// Two forms are listed: removeSelfCreate0 first, for the call with no arguments, then
// cc::RemoveSelf::create, which takes its flag directly.
CC_BINDING(cc::RemoveSelf, RemoveSelf, create, Static, F<&removeSelfCreate0>, F<&cc::RemoveSelf::create>)
int lua_cc_RemoveSelf_register(lua_State* L) {
    return binding::register_class<cc::RemoveSelf>(L, "RemoveSelf", "cc.ActionInstant",
                                                   {CC_LINE(RemoveSelf, create)});
}

// Three forms are picked by signature: three floats, two floats, and a float with a cc::Vec3. The
// last two have the same count and differ only in the type of the second argument.
CC_BINDING(cc::RotateBy, RotateBy, create, StaticOverloaded,
           F<sig<cc::RotateBy*(float, float, float)>(&cc::RotateBy::create)>,
           F<sig<cc::RotateBy*(float, float)>(&cc::RotateBy::create)>,
           F<sig<cc::RotateBy*(float, const cc::Vec3&)>(&cc::RotateBy::create)>)
int lua_cc_RotateBy_register(lua_State* L) {
    return binding::register_class<cc::RotateBy>(L, "RotateBy", "cc.ActionInterval", {CC_LINE(RotateBy, create)});
}

// RotateTo binds the same three signatures as RotateBy. Unlike MoveTo or JumpTo, it is registered
// under cc.ActionInterval rather than under its By counterpart.
CC_BINDING(cc::RotateTo, RotateTo, create, StaticOverloaded,
           F<sig<cc::RotateTo*(float, float, float)>(&cc::RotateTo::create)>,
           F<sig<cc::RotateTo*(float, float)>(&cc::RotateTo::create)>,
           F<sig<cc::RotateTo*(float, const cc::Vec3&)>(&cc::RotateTo::create)>)
int lua_cc_RotateTo_register(lua_State* L) {
    return binding::register_class<cc::RotateTo>(L, "RotateTo", "cc.ActionInterval", {CC_LINE(RotateTo, create)});
}

// ScaleTo's forms differ by count alone: two, three or four floats.
CC_BINDING(cc::ScaleTo, ScaleTo, create, StaticOverloaded,
           F<sig<cc::ScaleTo*(float, float, float)>(&cc::ScaleTo::create)>,
           F<sig<cc::ScaleTo*(float, float)>(&cc::ScaleTo::create)>,
           F<sig<cc::ScaleTo*(float, float, float, float)>(&cc::ScaleTo::create)>)
int lua_cc_ScaleTo_register(lua_State* L) {
    return binding::register_class<cc::ScaleTo>(L, "ScaleTo", "cc.ActionInterval", {CC_LINE(ScaleTo, create)});
}

CC_BINDING(cc::ScaleBy, ScaleBy, create, StaticOverloaded,
           F<sig<cc::ScaleBy*(float, float, float)>(&cc::ScaleBy::create)>,
           F<sig<cc::ScaleBy*(float, float)>(&cc::ScaleBy::create)>,
           F<sig<cc::ScaleBy*(float, float, float, float)>(&cc::ScaleBy::create)>)
int lua_cc_ScaleBy_register(lua_State* L) {
    // ScaleBy repeats ScaleTo's three float signatures and is registered under cc.ScaleTo.
    return binding::register_class<cc::ScaleBy>(L, "ScaleBy", "cc.ScaleTo", {CC_LINE(ScaleBy, create)});
}

// One form, with the shape of an overloaded static: a failed reading ends in the
// count message.
CC_BINDING(cc::CustomRotateBy, CustomRotateBy, create, StaticOverloaded, F<&cc::CustomRotateBy::create>)
int lua_cc_CustomRotateBy_register(lua_State* L) {
    // The single form is cc::CustomRotateBy::create passed without sig, so its parameters come
    // from that function's own declaration.
    return binding::register_class<cc::CustomRotateBy>(L, "CustomRotateBy", "cc.ActionInterval",
                                                       {CC_LINE(CustomRotateBy, create)});
}

// ---------------------------------------------------------------- splines

namespace {
// A null point array never reaches the engine: the initialisation reports false.
bool splineInit(cc::CardinalSplineTo* a, float duration, cc::PointArray* points, float tension) {
    // Serves as CardinalSplineTo's initWithDuration entry; the duration and tension go to the
    // engine unchanged.
    return points ? a->initWithDuration(duration, points, tension) : false;
}
bool catmullRomToInit(cc::CatmullRomTo* a, float duration, cc::PointArray* points) {
    // Follows the same null rule as splineInit, but the engine form it calls takes no tension
    // parameter.
    return points ? a->initWithDuration(duration, points) : false;
}
bool catmullRomByInit(cc::CatmullRomBy* a, float duration, cc::PointArray* points) {
    return points ? a->initWithDuration(duration, points) : false;
}
void updatePosition1(cc::CardinalSplineTo* a, const cc::Vec2& position) {
    // The engine call receives a local copy of position, so whatever it does to its argument never
    // reaches the caller's Vec2, which is taken by const reference.
    cc::Vec2 p = position;
    a->updatePosition(p);
}
}  // namespace

// LUA_BINDING names the generated function lua_cc_CardinalSplineTo_constructor explicitly. The
// LUA_METHOD entry in the registration below repeats that same name, class, kind and
// binding::Ctor.
LUA_BINDING(lua_cc_CardinalSplineTo_constructor, cc::CardinalSplineTo, CardinalSplineTo, Constructor,
            binding::Ctor<cc::CardinalSplineTo>)
CC_BINDING(cc::CardinalSplineTo, CardinalSplineTo, getPoints, Member, F<&cc::CardinalSplineTo::getPoints>)
CC_BINDING(cc::CardinalSplineTo, CardinalSplineTo, initWithDuration, Member, F<&splineInit>)
CC_BINDING(cc::CardinalSplineTo, CardinalSplineTo, updatePosition, Member, F<&updatePosition1>)
int lua_cc_CardinalSplineTo_register(lua_State* L) {
    // Registered under cc.ActionInterval with four entries: a constructor entered as "new" and
    // three members. Of those members, initWithDuration and updatePosition go through the wrappers
    // above rather than the engine methods.
    return binding::register_class<cc::CardinalSplineTo>(
        L, "CardinalSplineTo", "cc.ActionInterval",
        {
            LUA_METHOD("new", lua_cc_CardinalSplineTo_constructor, cc::CardinalSplineTo, Constructor,
                       binding::Ctor<cc::CardinalSplineTo>),
            CC_LINE(CardinalSplineTo, getPoints),
            CC_LINE(CardinalSplineTo, initWithDuration),
            CC_LINE(CardinalSplineTo, updatePosition),
        });
}

LUA_BINDING(lua_cc_CardinalSplineBy_constructor, cc::CardinalSplineBy, CardinalSplineBy, Constructor,
            binding::Ctor<cc::CardinalSplineBy>)
int lua_cc_CardinalSplineBy_register(lua_State* L) {
    // CardinalSplineBy binds only its own "new" constructor, built the same way as
    // CardinalSplineTo's, and is registered under cc.CardinalSplineTo.
    return binding::register_class<cc::CardinalSplineBy>(
        L, "CardinalSplineBy", "cc.CardinalSplineTo",
        {LUA_METHOD("new", lua_cc_CardinalSplineBy_constructor, cc::CardinalSplineBy, Constructor,
                    binding::Ctor<cc::CardinalSplineBy>)});
}

CC_BINDING(cc::CatmullRomTo, CatmullRomTo, initWithDuration, Member, F<&catmullRomToInit>)
int lua_cc_CatmullRomTo_register(lua_State* L) {
    // CatmullRomTo has no constructor entry of its own here. It binds only the tension-free
    // initWithDuration and sits under cc.CardinalSplineTo.
    return binding::register_class<cc::CatmullRomTo>(L, "CatmullRomTo", "cc.CardinalSplineTo",
                                                     {CC_LINE(CatmullRomTo, initWithDuration)});
}

CC_BINDING(cc::CatmullRomBy, CatmullRomBy, initWithDuration, Member, F<&catmullRomByInit>)
int lua_cc_CatmullRomBy_register(lua_State* L) {
    // CatmullRomBy sits under cc.CardinalSplineBy, matching the To/By split of the cardinal
    // splines, and has its own tension-free initWithDuration.
    return binding::register_class<cc::CatmullRomBy>(L, "CatmullRomBy", "cc.CardinalSplineBy",
                                                     {CC_LINE(CatmullRomBy, initWithDuration)});
}

// Created by the hand-written additions; no functions of their own here.
int lua_cc_BezierBy_register(lua_State* L) {
    // The empty braces give register_class an empty entry list.
    return binding::register_class<cc::BezierBy>(L, "BezierBy", "cc.ActionInterval", {});
}
int lua_cc_BezierTo_register(lua_State* L) {
    // BezierTo is registered under cc.BezierBy, with no entries of its own.
    return binding::register_class<cc::BezierTo>(L, "BezierTo", "cc.BezierBy", {});
}
