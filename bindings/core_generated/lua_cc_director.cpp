// Module "cc": the bindings of cc.Director, cc.Scheduler and cc.Timer.
#include "2d/Node.h"
#include "2d/Scene.h"
#include "actions/ActionManager.h"
#include "base/Console.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "events/EventDispatcher.h"
#include "platform/GLView.h"
#include "renderer/TextureCache.h"
#include "script_runtime/binding/Binding.h"

using binding::F;
using binding::sig;
using cc::Director;
using cc::MATRIX_STACK_TYPE;

// Each list holds one line per Lua method, in class-table order:
// X(class, Lua name, symbol suffix, engine method named in messages, kind, forms...).
// CC_BIND_DECLARE turns a line into its binding function, CC_BIND_LINE into its
// class-table entry.
#define CC_BIND_DECLARE(Cls, luaName, sym, method, K, ...) \
    LUA_BINDING(lua_cc_##Cls##_##sym, cc::Cls, method, K, __VA_ARGS__)
// Each entry ends in a comma, so expanding a whole list inside the braces of a register call
// yields a comma-separated initializer; C++ brace lists accept the comma left after the last
// entry. CC_BIND_DECLARE ignores luaName, while this macro uses both luaName and the symbol. So
// X(Director, "endToLua", end, end, ...) defines lua_cc_Director_end and enters it in the table as
// "endToLua".
#define CC_BIND_LINE(Cls, luaName, sym, method, K, ...) \
    LUA_METHOD(luaName, lua_cc_##Cls##_##sym, cc::Cls, K, __VA_ARGS__),

// getInstance, at the end, is the list's only Static entry. Director::end is the only entry whose
// Lua name differs from its symbol: it is entered as "endToLua", because end is a Lua reserved
// word and director:end() would not parse. No constructor line is listed, so the Director table
// gets no "new". Every method here is named by plain F<&Director::...>; an overloaded engine
// method added to the list would need sig<...> to pick one form, as the other binding files do.
#define DIRECTOR_METHODS(X)                                                                               \
    X(Director, "pause", pause, pause, Member, F<&Director::pause>)                                                 \
    X(Director, "setEventDispatcher", setEventDispatcher, setEventDispatcher, Member, F<&Director::setEventDispatcher>) \
    X(Director, "setContentScaleFactor", setContentScaleFactor, setContentScaleFactor, Member,                      \
      F<&Director::setContentScaleFactor>)                                                                \
    X(Director, "getContentScaleFactor", getContentScaleFactor, getContentScaleFactor, Member,                      \
      F<&Director::getContentScaleFactor>)                                                                \
    X(Director, "getWinSizeInPixels", getWinSizeInPixels, getWinSizeInPixels, Member, F<&Director::getWinSizeInPixels>) \
    X(Director, "getDeltaTime", getDeltaTime, getDeltaTime, Member, F<&Director::getDeltaTime>)                     \
    X(Director, "setGLDefaultValues", setGLDefaultValues, setGLDefaultValues, Member, F<&Director::setGLDefaultValues>) \
    X(Director, "setActionManager", setActionManager, setActionManager, Member, F<&Director::setActionManager>)     \
    X(Director, "setAlphaBlending", setAlphaBlending, setAlphaBlending, Member, F<&Director::setAlphaBlending>)     \
    X(Director, "popToRootScene", popToRootScene, popToRootScene, Member, F<&Director::popToRootScene>)             \
    X(Director, "loadMatrix", loadMatrix, loadMatrix, Member, F<&Director::loadMatrix>)                             \
    X(Director, "getNotificationNode", getNotificationNode, getNotificationNode, Member,                            \
      F<&Director::getNotificationNode>)                                                                  \
    X(Director, "getWinSize", getWinSize, getWinSize, Member, F<&Director::getWinSize>)                             \
    X(Director, "getTextureCache", getTextureCache, getTextureCache, Member, F<&Director::getTextureCache>)         \
    X(Director, "isSendCleanupToScene", isSendCleanupToScene, isSendCleanupToScene, Member,                         \
      F<&Director::isSendCleanupToScene>)                                                                 \
    X(Director, "getVisibleOrigin", getVisibleOrigin, getVisibleOrigin, Member, F<&Director::getVisibleOrigin>)     \
    X(Director, "mainLoop", mainLoop, mainLoop, Member, F<&Director::mainLoop>)                                     \
    X(Director, "setDepthTest", setDepthTest, setDepthTest, Member, F<&Director::setDepthTest>)                     \
    X(Director, "getFrameRate", getFrameRate, getFrameRate, Member, F<&Director::getFrameRate>)                     \
    X(Director, "getSecondsPerFrame", getSecondsPerFrame, getSecondsPerFrame, Member, F<&Director::getSecondsPerFrame>) \
    X(Director, "resetMatrixStack", resetMatrixStack, resetMatrixStack, Member, F<&Director::resetMatrixStack>)     \
    X(Director, "convertToUI", convertToUI, convertToUI, Member, F<&Director::convertToUI>)                         \
    X(Director, "pushMatrix", pushMatrix, pushMatrix, Member, F<&Director::pushMatrix>)                             \
    X(Director, "setDefaultValues", setDefaultValues, setDefaultValues, Member, F<&Director::setDefaultValues>)     \
    X(Director, "init", init, init, Member, F<&Director::init>)                                                     \
    X(Director, "setScheduler", setScheduler, setScheduler, Member, F<&Director::setScheduler>)                     \
    X(Director, "startAnimation", startAnimation, startAnimation, Member, F<&Director::startAnimation>)             \
    X(Director, "getOpenGLView", getOpenGLView, getOpenGLView, Member, F<&Director::getOpenGLView>)                 \
    X(Director, "getRunningScene", getRunningScene, getRunningScene, Member, F<&Director::getRunningScene>)         \
    X(Director, "setViewport", setViewport, setViewport, Member, F<&Director::setViewport>)                         \
    X(Director, "stopAnimation", stopAnimation, stopAnimation, Member, F<&Director::stopAnimation>)                 \
    X(Director, "popToSceneStackLevel", popToSceneStackLevel, popToSceneStackLevel, Member,                         \
      F<&Director::popToSceneStackLevel>)                                                                 \
    X(Director, "resume", resume, resume, Member, F<&Director::resume>)                                             \
    X(Director, "isNextDeltaTimeZero", isNextDeltaTimeZero, isNextDeltaTimeZero, Member,                            \
      F<&Director::isNextDeltaTimeZero>)                                                                  \
    X(Director, "endToLua", end, end, Member, F<&Director::end>)                                                    \
    X(Director, "setOpenGLView", setOpenGLView, setOpenGLView, Member, F<&Director::setOpenGLView>)                 \
    X(Director, "convertToGL", convertToGL, convertToGL, Member, F<&Director::convertToGL>)                         \
    X(Director, "purgeCachedData", purgeCachedData, purgeCachedData, Member, F<&Director::purgeCachedData>)         \
    X(Director, "getTotalFrames", getTotalFrames, getTotalFrames, Member, F<&Director::getTotalFrames>)             \
    X(Director, "runWithScene", runWithScene, runWithScene, Member, F<&Director::runWithScene>)                     \
    X(Director, "setNotificationNode", setNotificationNode, setNotificationNode, Member,                            \
      F<&Director::setNotificationNode>)                                                                  \
    X(Director, "drawScene", drawScene, drawScene, Member, F<&Director::drawScene>)                                 \
    X(Director, "getMatrix", getMatrix, getMatrix, Member, F<&Director::getMatrix>)                                 \
    X(Director, "popScene", popScene, popScene, Member, F<&Director::popScene>)                                     \
    X(Director, "loadIdentityMatrix", loadIdentityMatrix, loadIdentityMatrix, Member, F<&Director::loadIdentityMatrix>) \
    X(Director, "isDisplayStats", isDisplayStats, isDisplayStats, Member, F<&Director::isDisplayStats>)             \
    X(Director, "setProjection", setProjection, setProjection, Member, F<&Director::setProjection>)                 \
    X(Director, "getConsole", getConsole, getConsole, Member, F<&Director::getConsole>)                             \
    X(Director, "multiplyMatrix", multiplyMatrix, multiplyMatrix, Member, F<&Director::multiplyMatrix>)             \
    X(Director, "getZEye", getZEye, getZEye, Member, F<&Director::getZEye>)                                         \
    X(Director, "setNextDeltaTimeZero", setNextDeltaTimeZero, setNextDeltaTimeZero, Member,                         \
      F<&Director::setNextDeltaTimeZero>)                                                                 \
    X(Director, "popMatrix", popMatrix, popMatrix, Member, F<&Director::popMatrix>)                                 \
    X(Director, "getVisibleSize", getVisibleSize, getVisibleSize, Member, F<&Director::getVisibleSize>)             \
    X(Director, "getScheduler", getScheduler, getScheduler, Member, F<&Director::getScheduler>)                     \
    X(Director, "pushScene", pushScene, pushScene, Member, F<&Director::pushScene>)                                 \
    X(Director, "getAnimationInterval", getAnimationInterval, getAnimationInterval, Member,                         \
      F<&Director::getAnimationInterval>)                                                                 \
    X(Director, "isPaused", isPaused, isPaused, Member, F<&Director::isPaused>)                                     \
    X(Director, "setDisplayStats", setDisplayStats, setDisplayStats, Member, F<&Director::setDisplayStats>)         \
    X(Director, "getEventDispatcher", getEventDispatcher, getEventDispatcher, Member, F<&Director::getEventDispatcher>) \
    X(Director, "replaceScene", replaceScene, replaceScene, Member, F<&Director::replaceScene>)                     \
    X(Director, "setAnimationInterval", setAnimationInterval, setAnimationInterval, Member,                         \
      F<&Director::setAnimationInterval>)                                                                 \
    X(Director, "getActionManager", getActionManager, getActionManager, Member, F<&Director::getActionManager>)     \
    X(Director, "getInstance", getInstance, getInstance, Static, F<&Director::getInstance>)

// The constructor line binds binding::Ctor<cc::Scheduler> rather than an engine method, appears in
// Lua as "new" and uses Scheduler as its message name. The other two lines are the time-scale
// getter and setter.
#define SCHEDULER_METHODS(X)                                                                   \
    X(Scheduler, "new", constructor, Scheduler, Constructor, binding::Ctor<cc::Scheduler>)                \
    X(Scheduler, "setTimeScale", setTimeScale, setTimeScale, Member, F<&cc::Scheduler::setTimeScale>)     \
    X(Scheduler, "getTimeScale", getTimeScale, getTimeScale, Member, F<&cc::Scheduler::getTimeScale>)

// Timer lists six Member entries and no constructor or creator line, so its class table gets no
// "new". The Lua names all match the engine methods, setupTimerWithInterval included.
#define TIMER_METHODS(X)                                                                                   \
    X(Timer, "getInterval", getInterval, getInterval, Member, F<&cc::Timer::getInterval>)                         \
    X(Timer, "setupTimerWithInterval", setupTimerWithInterval, setupTimerWithInterval, Member,                    \
      F<&cc::Timer::setupTimerWithInterval>)                                                               \
    X(Timer, "setInterval", setInterval, setInterval, Member, F<&cc::Timer::setInterval>)                         \
    X(Timer, "update", update, update, Member, F<&cc::Timer::update>)                                             \
    X(Timer, "trigger", trigger, trigger, Member, F<&cc::Timer::trigger>)                                         \
    X(Timer, "cancel", cancel, cancel, Member, F<&cc::Timer::cancel>)

// These expansions must stay above the register functions. Each list expanded here defines the
// lua_cc_<Cls>_<sym> functions that the CC_BIND_LINE expansions below refer to by name, and C++
// requires them to be declared before that use. A line added to one of the lists gets both its
// binding function and its class-table entry from that single edit.
DIRECTOR_METHODS(CC_BIND_DECLARE)
SCHEDULER_METHODS(CC_BIND_DECLARE)
TIMER_METHODS(CC_BIND_DECLARE)

int lua_cc_Director_register(lua_State* L) {
    // Director is the only class in this file registered with an empty base name; Scheduler and
    // Timer give "cc.Ref". Its entries come from the same list that defined its bindings, so the
    // table keeps the list's order.
    return binding::register_class<cc::Director>(L, "Director", "", {DIRECTOR_METHODS(CC_BIND_LINE)});
}

int lua_cc_Scheduler_register(lua_State* L) {
    // Scheduler's table holds the constructor as "new", followed by the two time-scale entries, in
    // list order.
    return binding::register_class<cc::Scheduler>(L, "Scheduler", "cc.Ref", {SCHEDULER_METHODS(CC_BIND_LINE)});
}

int lua_cc_Timer_register(lua_State* L) {
    // Timer's table holds its six member entries in list order, with "cc.Ref" as the base name.
    return binding::register_class<cc::Timer>(L, "Timer", "cc.Ref", {TIMER_METHODS(CC_BIND_LINE)});
}
