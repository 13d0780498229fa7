#include "app/AppDelegate.h"

#include <cstring>

#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Director.h"
#include "network/HttpClient.h"
#include "platform/GLView.h"
#include "platform/KVRResEncrypt.h"
#include "script_runtime/LuaEngine.h"
#include "app/Registrations.h"

#ifndef GAME_HOST_SCRIPT_KEY
#error "GAME_HOST_SCRIPT_KEY must be set by the build"
#endif

namespace {
constexpr char kScriptKey[] = GAME_HOST_SCRIPT_KEY;
static_assert(sizeof(kScriptKey) == 12, "the script key has exactly 11 characters");
constexpr char kResourceSign[] = "resource";
constexpr char kScriptSign[] = "XXTEA";
constexpr char kEntryScript[] = "mainEntry.luac";
}  // namespace

const char* app_script_key() { return kScriptKey; }

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    sound::SimpleAudioEngine::end();
    cc::experimental::AudioEngine::end();
    cc::network::HttpClient::destroyInstance();
}

void AppDelegate::initGLContextAttrs() {
    cc::GLContextAttrs attrs = {8, 8, 8, 8, 24, 8};
    cc::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::onLaunchFinished() {
    app::install_registrations();
    cc::LuaEngine* engine = cc::LuaEngine::getInstance();
    cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);

    KVRResEncrypt::getInstance()->setXXTeaKeyAndSign(kScriptKey, 11, kResourceSign, 8);
    cc::LuaStack* stack = engine->getLuaStack();
    stack->setXXTeaKeyAndSign(kScriptKey, 11, kScriptSign, 5);

    lua_cc_open_all_modules(stack->getLuaState());

    return engine->executeScriptFile(kEntryScript) == 0;
}

void AppDelegate::onEnterBackground() {
    cc::Director::getInstance()->stopAnimation();
    sound::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::onEnterForeground() {
    cc::Director::getInstance()->startAnimation();
    sound::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}
