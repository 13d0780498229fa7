// Module "cc": the interval and instant actions, among them this engine
// build's CustomRotateBy.
#include "2d/Node.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"

#include "bindings/cc/lua_cc_module.h"

// ---------------------------------------------------------------- creators with one form

BIND(MoveBy, create, Static, F<&cc::MoveBy::create>)

BIND(MoveTo, create, Static, F<&cc::MoveTo::create>)

BIND(JumpBy, create, Static, F<&cc::JumpBy::create>)

BIND(JumpTo, create, Static, F<&cc::JumpTo::create>)

BIND(SkewTo, create, Static, F<&cc::SkewTo::create>)

BIND(SkewBy, create, Static, F<&cc::SkewBy::create>)

BIND(FadeTo, create, Static, F<&cc::FadeTo::create>)

BIND(TintTo, create, Static, F<&cc::TintTo::create>)

BIND(Blink, create, Static, F<&cc::Blink::create>)

BIND(ProgressTo, create, Static, F<&cc::ProgressTo::create>)

BIND(ProgressFromTo, create, Static, F<&cc::ProgressFromTo::create>)

BIND(Place, create, Static, F<&cc::Place::create>)

BIND(FlipX, create, Static, F<&cc::FlipX::create>)

BIND(FlipY, create, Static, F<&cc::FlipY::create>)

BIND(ReuseGrid, create, Static, F<&cc::ReuseGrid::create>)

BIND(Hide, create, Static, F<&cc::Hide::create>)

BIND(Show, create, Static, F<&cc::Show::create>)

BIND(ToggleVisibility, create, Static, F<&cc::ToggleVisibility::create>)

BIND(StopGrid, create, Static, F<&cc::StopGrid::create>)

// ---------------------------------------------------------------- fades

BIND(FadeIn, create, Static, F<&cc::FadeIn::create>)
BIND(FadeIn, setReverseAction, Member, F<&cc::FadeIn::setReverseAction>)

BIND(FadeOut, create, Static, F<&cc::FadeOut::create>)
BIND(FadeOut, setReverseAction, Member, F<&cc::FadeOut::setReverseAction>)

// ---------------------------------------------------------------- irregular creators

namespace {
// The colour deltas are read as integers and keep their low 16 bits.
cc::TintBy* tintByCreate(float duration, int r, int g, int b) {
    // short() keeps the low 16 bits of each integer, so 255 stays 255 while 70000 becomes 4464
    // (70000 minus 65536).
    return cc::TintBy::create(duration, short(r), short(g), short(b));
}
// This zero-argument form fixes the argument of RemoveSelf::create to true. The RemoveSelf binding
// below lists it before the engine create, which takes that value from Lua.
cc::RemoveSelf* removeSelfCreate0() { return cc::RemoveSelf::create(true); }
}  // namespace

// Binding the wrapper instead of TintBy::create makes the colour arguments read as int, and the
// narrowing to 16 bits happens afterwards.
BIND(TintBy, create, Static, F<&tintByCreate>)

BIND(RemoveSelf, create, Static, F<&removeSelfCreate0>, F<&cc::RemoveSelf::create>)

BIND(RotateBy, create, StaticOverloaded, F<sig<cc::RotateBy*(float, float, float)>(&cc::RotateBy::create)>,
     F<sig<cc::RotateBy*(float, float)>(&cc::RotateBy::create)>,
     F<sig<cc::RotateBy*(float, const cc::Vec3&)>(&cc::RotateBy::create)>)

BIND(RotateTo, create, StaticOverloaded, F<sig<cc::RotateTo*(float, float, float)>(&cc::RotateTo::create)>,
     F<sig<cc::RotateTo*(float, float)>(&cc::RotateTo::create)>,
     F<sig<cc::RotateTo*(float, const cc::Vec3&)>(&cc::RotateTo::create)>)

BIND(ScaleTo, create, StaticOverloaded, F<sig<cc::ScaleTo*(float, float, float)>(&cc::ScaleTo::create)>,
     F<sig<cc::ScaleTo*(float, float)>(&cc::ScaleTo::create)>,
     F<sig<cc::ScaleTo*(float, float, float, float)>(&cc::ScaleTo::create)>)

BIND(ScaleBy, create, StaticOverloaded, F<sig<cc::ScaleBy*(float, float, float)>(&cc::ScaleBy::create)>,
     F<sig<cc::ScaleBy*(float, float)>(&cc::ScaleBy::create)>,
     F<sig<cc::ScaleBy*(float, float, float, float)>(&cc::ScaleBy::create)>)

// One form, with the shape of an overloaded static: a failed reading ends in the
// count message.
BIND(CustomRotateBy, create, StaticOverloaded, F<&cc::CustomRotateBy::create>)

// ---------------------------------------------------------------- splines

namespace {
// A null point array never reaches the engine: the initialisation reports false.
bool splineInit(cc::CardinalSplineTo* a, float duration, cc::PointArray* points, float tension) {
    // For a null point array, each init wrapper returns false without calling initWithDuration, so
    // the action is left untouched and Lua receives false.
    return points ? a->initWithDuration(duration, points, tension) : false;
}
bool catmullRomToInit(cc::CatmullRomTo* a, float duration, cc::PointArray* points) {
    return points ? a->initWithDuration(duration, points) : false;
}
// CatmullRomBy uses the same null guard, and like CatmullRomTo it passes no tension, unlike
// splineInit.
bool catmullRomByInit(cc::CatmullRomBy* a, float duration, cc::PointArray* points) {
    return points ? a->initWithDuration(duration, points) : false;
}
// The engine receives a local copy of the position, so anything updatePosition writes into its
// argument is never seen by Lua.
void updatePosition1(cc::CardinalSplineTo* a, const cc::Vec2& position) {
    cc::Vec2 p = position;
    a->updatePosition(p);
}
}  // namespace

// CardinalSplineTo is constructed empty with New<>. It gets its duration, points and tension only
// through the initWithDuration binding below, which wraps splineInit and its null check.
BIND_NEW(CardinalSplineTo, New<>)
BIND(CardinalSplineTo, getPoints, Member, F<&cc::CardinalSplineTo::getPoints>)
BIND(CardinalSplineTo, initWithDuration, Member, F<&splineInit>)
BIND(CardinalSplineTo, updatePosition, Member, F<&updatePosition1>)

BIND_NEW(CardinalSplineBy, New<>)

BIND(CatmullRomTo, initWithDuration, Member, F<&catmullRomToInit>)

BIND(CatmullRomBy, initWithDuration, Member, F<&catmullRomByInit>)

// Created by the hand-written additions; no functions of their own here.
