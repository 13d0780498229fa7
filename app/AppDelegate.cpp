#include "app/AppDelegate.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "director/Director.h"
#include "network/HttpClient.h"
#include "platform/GLView.h"
#include "platform/KVRResEncrypt.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaStack.h"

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
constexpr int kEntryFailedExitCode = 4;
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

    const unsigned failedBefore = stack->failedOutermostCalls();
    const unsigned loadFailuresBefore = stack->loadFailures();
    // The file the loader will run for the entry's name, to name it if it fails.
    const std::string entryFile = lua_script_find(stack->getLuaState(), kEntryScript);
    const bool ran = engine->executeScriptFile(kEntryScript) == 0;
    // A scripted run (a frame limit) ends at once when the entry script is
    // missing, does not compile, cannot be decrypted or raises at its top
    // level (a script it requires there that does not load raises too), so
    // that the run's caller sees the game never started. A window keeps
    // running without a scene, as a player would see it.
    const bool failed = stack->failedOutermostCalls() != failedBefore;
    if (failed && getFrameLimit() > 0) {
        const cc::LuaStack::LoadFailure& load = stack->lastLoadFailure();
        const bool entryDidNotLoad = stack->loadFailures() != loadFailuresBefore && load.file == entryFile;
        if (entryFile.empty())
            std::fprintf(stderr,
                         "the entry script (mainEntry.luac or mainEntry.lua) was not found; ending with exit code %d "
                         "(GAME_HOST_FRAMES is set)\n",
                         kEntryFailedExitCode);
        else
            std::fprintf(stderr, "the entry script %s %s; ending with exit code %d (GAME_HOST_FRAMES is set)\n",
                         entryFile.c_str(),
                         !entryDidNotLoad     ? "raised an error at its top level"
                         : load.undecryptable ? "could not be decrypted (wrong key or damaged file)"
                                              : "did not compile",
                         kEntryFailedExitCode);
        std::fflush(stderr);
        setLaunchFailureCode(kEntryFailedExitCode);
        return false;
    }
    return ran;
}

void AppDelegate::onEnterBackground() {
    cc::Director::getInstance()->stopAnimation();
    sound::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::onEnterForeground() {
    cc::Director::getInstance()->startAnimation();
    sound::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}
