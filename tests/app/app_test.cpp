/*
 * Tests the app delegate. It checks the requested GL context bits, and that each move to the
 * background stops animation and pauses audio while returning to the foreground resumes them. It
 * also checks that launching installs the Lua engine, decrypts signed resources with the script
 * key and runs the entry script found in the working folder.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "xxtea.h"

#include "audio/SimpleAudioEngine.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/KVRResEncrypt.h"

#include "script_runtime/LuaEngine.h"

#include "app/AppDelegate.h"
#include "app/Registrations.h"

#include "tests/support/launched.h"

TEST(App, ContextAttributesAndBackgroundMoves) {
    AppDelegate app;
    app.initGLContextAttrs();
    cc::GLContextAttrs a = cc::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    cc::Director* director = cc::Director::getInstance();
    sound::SimpleAudioEngine* audio = sound::SimpleAudioEngine::getInstance();
    // The singletons keep counting across tests, so stops and pauses are compared as differences
    // from these starting values.
    int stops = director->stopAnimationCount(), pauses = audio->pauseCount();
    app.onEnterBackground();
    app.onEnterBackground();
    EXPECT_EQ(director->stopAnimationCount(), stops + 2);
    EXPECT_EQ(audio->pauseCount(), pauses + 2);
    EXPECT_FALSE(director->isAnimating());
    app.onEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    // Unlike the other counts, the resume count is compared as an absolute value, so this relies
    // on no earlier resume in the process.
    EXPECT_EQ(audio->resumeCount(), 1);
}

TEST(App, LaunchInstallsTheEngineAndBothKeys) {
    // A fresh temporary folder becomes the working directory, so the files written below by
    // relative name are the ones the launch finds.
    char tmpl[] = "/tmp/app_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The tests after this one run in the folder they started in, not in a
    // removed one.
    char* previous = getcwd(nullptr, 0);
    ASSERT_NE(previous, nullptr);
    ASSERT_EQ(chdir(tmpl), 0);

    // A resource encrypted with the script key and the resource sign.
    const std::string key = app_script_key();
    ASSERT_EQ(key.size(), 11u);
    unsigned int n = 0;
    unsigned char* c = xxtea_encrypt(reinterpret_cast<const unsigned char*>("level data"), 10,
                                     reinterpret_cast<const unsigned char*>(key.data()), 11, &n);
    FILE* f = fopen("level.dat", "wb");
    // The file holds the sign bytes followed by the ciphertext; reading it back must strip the
    // sign and decrypt it to the plain text.
    fwrite("resource", 1, 8, f);
    fwrite(c, 1, n, f);
    fclose(f);
    free(c);
    f = fopen("mainEntry.lua", "wb");
    fputs("entry_ran = true", f);
    fclose(f);

    AppDelegate app;
    // Launching must run mainEntry.lua from the working folder, which sets the global checked
    // below.
    EXPECT_TRUE(app.onLaunchFinished());
    cc::LuaEngine* engine = cc::LuaEngine::getInstance();
    EXPECT_EQ(cc::ScriptEngineManager::getInstance()->getScriptEngine(), engine);
    EXPECT_TRUE(engine->getLuaStack()->isXXTeaEnabled());
    EXPECT_EQ(cc::FileUtils::getInstance()->getStringFromFile("level.dat"), "level data");

    lua_State* L = engine->getLuaStack()->getLuaState();
    lua_getglobal(L, "entry_ran");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    // Opening all modules a second time must still succeed.
    EXPECT_EQ(lua_cc_open_all_modules(L), 1) << "the module entries can run again";
    EXPECT_EQ(luaL_dostring(L, test_support::kCollectorRuns), 0) << "the collector runs after the module entries";
    // The Lua stack is emptied before the test leaves.
    lua_settop(L, 0);
    // The previous folder is restored first, so that removing the temporary folder does not leave
    // later tests in a deleted directory.
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
    (void)system((std::string("rm -rf '") + tmpl + "'").c_str());
}
