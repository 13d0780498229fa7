/*
 * Fixture for tests that drive Lua through the engine: SetUp installs the LuaEngine as the script
 * engine and keeps its lua_State with an empty stack. run and eval execute code and return text,
 * frames steps the director's main loop, and TearDown empties the stack and the current
 * autorelease pool.
 */
#include "tests/support/launched.h"

#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"

#include "script_runtime/LuaEngine.h"

namespace test_support {

void Launched::SetUp() {
    cc::LuaEngine* engine = cc::LuaEngine::getInstance();
    cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
    L = engine->getLuaStack()->getLuaState();
    lua_settop(L, 0);
}

void Launched::TearDown() {
    lua_settop(L, 0);
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
}

std::string Launched::run(const std::string& code) {
    std::string err;
    if (luaL_dostring(L, code.c_str()) != 0) {
        const char* text = lua_tostring(L, -1);
        // An empty result means success; otherwise it holds the error message.
        err = text ? text : "(an error that is not a string)";
    }
    lua_settop(L, 0);
    return err;
}

std::string Launched::eval(const std::string& expr) {
    int top = lua_gettop(L);
    std::string code = "return tostring(" + expr + ")";
    std::string result;
    if (luaL_dostring(L, code.c_str()) != 0) {
        const char* text = lua_tostring(L, -1);
        result = std::string("error: ") + (text ? text : "(an error that is not a string)");
    } else {
        result = lua_tostring(L, -1);
    }
    // Restores the stack height recorded on entry, dropping the result or the error.
    lua_settop(L, top);
    return result;
}

void Launched::frames(int n) {
    for (int i = 0; i < n; ++i) cc::Director::getInstance()->mainLoop();
}

}  // namespace test_support
