// Module "cc": the bindings of cc.Director, cc.Scheduler and cc.Timer.
#include "2d/Node.h"
#include "2d/Scene.h"
#include "actions/ActionManager.h"
#include "base/Console.h"
#include "base/Scheduler.h"
#include "director/Director.h"
#include "events/EventDispatcher.h"
#include "platform/GLView.h"
#include "renderer/TextureCache.h"

#include "bindings/cc/lua_cc_module.h"

using cc::Director;
using cc::MATRIX_STACK_TYPE;

// Each line here publishes one engine method to Lua under the class and method name it gives, and
// the F<> template carries the argument reading and the result pushing, so these lines add no
// checks of their own. Member forms act on the object the script calls through, while Static forms
// such as getInstance take no object. Director::end is the only one that appears under another
// name, endToLua. BIND_NEW gives cc.Scheduler a Lua constructor from New<>, which takes no
// arguments.
BIND(Director, pause, Member, F<&Director::pause>)
BIND(Director, setEventDispatcher, Member, F<&Director::setEventDispatcher>)
BIND(Director, setContentScaleFactor, Member, F<&Director::setContentScaleFactor>)
BIND(Director, getContentScaleFactor, Member, F<&Director::getContentScaleFactor>)
BIND(Director, getWinSizeInPixels, Member, F<&Director::getWinSizeInPixels>)
BIND(Director, getDeltaTime, Member, F<&Director::getDeltaTime>)
BIND(Director, setGLDefaultValues, Member, F<&Director::setGLDefaultValues>)
BIND(Director, setActionManager, Member, F<&Director::setActionManager>)
BIND(Director, setAlphaBlending, Member, F<&Director::setAlphaBlending>)
BIND(Director, popToRootScene, Member, F<&Director::popToRootScene>)
BIND(Director, loadMatrix, Member, F<&Director::loadMatrix>)
BIND(Director, getNotificationNode, Member, F<&Director::getNotificationNode>)
BIND(Director, getWinSize, Member, F<&Director::getWinSize>)
BIND(Director, getTextureCache, Member, F<&Director::getTextureCache>)
BIND(Director, isSendCleanupToScene, Member, F<&Director::isSendCleanupToScene>)
BIND(Director, getVisibleOrigin, Member, F<&Director::getVisibleOrigin>)
BIND(Director, mainLoop, Member, F<&Director::mainLoop>)
BIND(Director, setDepthTest, Member, F<&Director::setDepthTest>)
BIND(Director, getFrameRate, Member, F<&Director::getFrameRate>)
BIND(Director, getSecondsPerFrame, Member, F<&Director::getSecondsPerFrame>)
BIND(Director, resetMatrixStack, Member, F<&Director::resetMatrixStack>)
BIND(Director, convertToUI, Member, F<&Director::convertToUI>)
BIND(Director, pushMatrix, Member, F<&Director::pushMatrix>)
BIND(Director, setDefaultValues, Member, F<&Director::setDefaultValues>)
BIND(Director, init, Member, F<&Director::init>)
BIND(Director, setScheduler, Member, F<&Director::setScheduler>)
BIND(Director, startAnimation, Member, F<&Director::startAnimation>)
BIND(Director, getOpenGLView, Member, F<&Director::getOpenGLView>)
BIND(Director, getRunningScene, Member, F<&Director::getRunningScene>)
BIND(Director, setViewport, Member, F<&Director::setViewport>)
BIND(Director, stopAnimation, Member, F<&Director::stopAnimation>)
BIND(Director, popToSceneStackLevel, Member, F<&Director::popToSceneStackLevel>)
BIND(Director, resume, Member, F<&Director::resume>)
BIND(Director, isNextDeltaTimeZero, Member, F<&Director::isNextDeltaTimeZero>)
BIND_AS(Director, end, "endToLua", Member, F<&Director::end>)
BIND(Director, setOpenGLView, Member, F<&Director::setOpenGLView>)
BIND(Director, convertToGL, Member, F<&Director::convertToGL>)
BIND(Director, purgeCachedData, Member, F<&Director::purgeCachedData>)
BIND(Director, getTotalFrames, Member, F<&Director::getTotalFrames>)
BIND(Director, runWithScene, Member, F<&Director::runWithScene>)
BIND(Director, setNotificationNode, Member, F<&Director::setNotificationNode>)
BIND(Director, drawScene, Member, F<&Director::drawScene>)
BIND(Director, getMatrix, Member, F<&Director::getMatrix>)
BIND(Director, popScene, Member, F<&Director::popScene>)
BIND(Director, loadIdentityMatrix, Member, F<&Director::loadIdentityMatrix>)
BIND(Director, isDisplayStats, Member, F<&Director::isDisplayStats>)
BIND(Director, setProjection, Member, F<&Director::setProjection>)
BIND(Director, getConsole, Member, F<&Director::getConsole>)
BIND(Director, multiplyMatrix, Member, F<&Director::multiplyMatrix>)
BIND(Director, getZEye, Member, F<&Director::getZEye>)
BIND(Director, setNextDeltaTimeZero, Member, F<&Director::setNextDeltaTimeZero>)
BIND(Director, popMatrix, Member, F<&Director::popMatrix>)
BIND(Director, getVisibleSize, Member, F<&Director::getVisibleSize>)
BIND(Director, getScheduler, Member, F<&Director::getScheduler>)
BIND(Director, pushScene, Member, F<&Director::pushScene>)
BIND(Director, getAnimationInterval, Member, F<&Director::getAnimationInterval>)
BIND(Director, isPaused, Member, F<&Director::isPaused>)
BIND(Director, setDisplayStats, Member, F<&Director::setDisplayStats>)
BIND(Director, getEventDispatcher, Member, F<&Director::getEventDispatcher>)
BIND(Director, replaceScene, Member, F<&Director::replaceScene>)
BIND(Director, setAnimationInterval, Member, F<&Director::setAnimationInterval>)
BIND(Director, getActionManager, Member, F<&Director::getActionManager>)
BIND(Director, getInstance, Static, F<&Director::getInstance>)

BIND_NEW(Scheduler, New<>)
BIND(Scheduler, setTimeScale, Member, F<&cc::Scheduler::setTimeScale>)
BIND(Scheduler, getTimeScale, Member, F<&cc::Scheduler::getTimeScale>)

BIND(Timer, getInterval, Member, F<&cc::Timer::getInterval>)
BIND(Timer, setupTimerWithInterval, Member, F<&cc::Timer::setupTimerWithInterval>)
BIND(Timer, setInterval, Member, F<&cc::Timer::setInterval>)
BIND(Timer, update, Member, F<&cc::Timer::update>)
BIND(Timer, trigger, Member, F<&cc::Timer::trigger>)
BIND(Timer, cancel, Member, F<&cc::Timer::cancel>)
