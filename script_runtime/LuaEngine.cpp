#include "script_runtime/LuaEngine.h"

#include "base/NotificationCenter.h"
#include "base/PlainObjects.h"

#include "bridge/bridge.h"

#include "script_runtime/ScriptHandlerMgr.h"

namespace cc {

namespace {
LuaEngine* g_engine = nullptr;

// An engine object that is not reference counted is going: the userdata that
// scripts hold for it become dead objects.
void forgetPlainObject(void* object) {
    if (g_engine && g_engine->getLuaStack() && g_engine->getLuaStack()->getLuaState())
        bridge_clear_object(g_engine->getLuaStack()->getLuaState(), object);
}
}  // namespace

LuaEngine* LuaEngine::getInstance() {
    if (!g_engine) {
        g_engine = new LuaEngine();
        g_engine->init();
    }
    return g_engine;
}

void LuaEngine::destroyInstanceForTests() {
    if (ScriptEngineManager::getInstance()->getScriptEngine() == g_engine)
        ScriptEngineManager::getInstance()->removeScriptEngine();
    delete g_engine;
}

LuaEngine::~LuaEngine() {
    if (getPlainObjectGoneHook() == forgetPlainObject) setPlainObjectGoneHook(nullptr);
    if (_stack) _stack->release();
    _stack = nullptr;
    if (g_engine == this) g_engine = nullptr;
}

bool LuaEngine::init() {
    _stack = LuaStack::create();
    _stack->retain();
    setPlainObjectGoneHook(forgetPlainObject);
    return true;
}

void LuaEngine::removeScriptObject(Ref* object) {
    _stack->removeScriptObject(object);
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(object);
}

void LuaEngine::removeScriptHandler(int handler) { _stack->removeScriptHandler(handler); }

namespace {
// Brings the main state back to the top an operation found: whatever the
// operation left above it goes, and nothing below it is touched. The main
// state's current frame may belong to a coroutine.resume that runs the caller
// (it then holds the coroutine), or to native code that called in. Called
// only once the operation returned, never while a Lua error unwinds, so that
// the error value stays where Lua looks for it.
void restoreTop(lua_State* L, int top) {
    if (lua_gettop(L) > top) lua_settop(L, top);
}
}  // namespace

int LuaEngine::reallocateScriptHandler(int handler) {
    lua_State* L = _stack->getLuaState();
    int top = lua_gettop(L);
    int id = _stack->reallocateScriptHandler(handler);
    restoreTop(L, top);
    return id;
}

int LuaEngine::executeString(const char* code) {
    lua_State* L = _stack->getLuaState();
    int top = lua_gettop(L);
    int result = _stack->executeString(code);
    restoreTop(L, top);
    return result;
}

int LuaEngine::executeScriptFile(const char* filename) {
    lua_State* L = _stack->getLuaState();
    int top = lua_gettop(L);
    int result = _stack->executeScriptFile(filename);
    restoreTop(L, top);
    return result;
}

int LuaEngine::executeGlobalFunction(const char* functionName) {
    lua_State* L = _stack->getLuaState();
    int top = lua_gettop(L);
    int result = _stack->executeGlobalFunction(functionName);
    restoreTop(L, top);
    return result;
}

// While a script runs the assertion becomes a Lua error and this does not
// return; outside one nothing was pushed.
bool LuaEngine::handleAssert(const char* message) {
    lua_State* L = _stack->getLuaState();
    int top = lua_gettop(L);
    bool handled = _stack->handleAssert(message);
    restoreTop(L, top);
    return handled;
}

bool LuaEngine::parseConfig(int configType, const std::string& text) {
    lua_State* L = _stack->getLuaState();
    lua_getglobal(L, "__onParseConfig");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    _stack->pushInt(configType);
    _stack->pushString(text.c_str(), int(text.size() > 0x7fffffff ? 0x7fffffff : text.size()));
    return _stack->executeFunction(2) != 0;
}

void LuaEngine::addSearchPath(const char* path) { _stack->addSearchPath(path); }
void LuaEngine::addLuaLoader(lua_CFunction loader) { _stack->addLuaLoader(loader); }
int LuaEngine::reloadModule(const char* moduleName) { return _stack->reloadModule(moduleName); }

int LuaEngine::executeNotificationEvent(__NotificationCenter* center, const char* name) {
    if (!center || !name) return 0;
    int handler = center->getObserverHandlerByName(name);
    if (!handler) return 0;
    return _stack->callHandler(handler, name);
}

int LuaEngine::executeSchedule(int handler, float elapsed, Node*) { return _stack->callHandler(handler, elapsed); }

int LuaEngine::executeEvent(int handler, const char* eventName, Ref* source, const char* sourceClassName) {
    if (source)
        return _stack->callHandler(handler, eventName, LuaObject{source, sourceClassName ? sourceClassName : "cc.Ref"});
    return _stack->callHandler(handler, eventName);
}

}  // namespace cc
