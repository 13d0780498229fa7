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
    // The bindings end the userdata of a callback record themselves as its
    // callback returns, and never index it: the hook need not look for it.
    setPlainObjectGoneHook(forgetPlainObject, false);
    return true;
}

void LuaEngine::removeScriptObject(Ref* object) {
    _stack->removeScriptObject(object);
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(object);
}

void LuaEngine::removeScriptHandler(int handler) { _stack->removeScriptHandler(handler); }

int LuaEngine::reallocateScriptHandler(int handler) {
    int id = _stack->reallocateScriptHandler(handler);
    _stack->clean();
    return id;
}

int LuaEngine::executeString(const char* code) {
    int result = _stack->executeString(code);
    _stack->clean();
    return result;
}

int LuaEngine::executeScriptFile(const char* filename) {
    int result = _stack->executeScriptFile(filename);
    _stack->clean();
    return result;
}

int LuaEngine::executeGlobalFunction(const char* functionName) {
    int result = _stack->executeGlobalFunction(functionName);
    _stack->clean();
    return result;
}

bool LuaEngine::handleAssert(const char* message) {
    bool handled = _stack->handleAssert(message);
    _stack->clean();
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

int LuaEngine::executeSchedule(int handler, float elapsed, Node*) {
    return _stack->callHandler(handler, elapsed);
}

int LuaEngine::executeEvent(int handler, const char* eventName, Ref* source, const char* sourceClassName) {
    if (source) return _stack->callHandler(handler, eventName, LuaObject{source, sourceClassName ? sourceClassName : "cc.Ref"});
    return _stack->callHandler(handler, eventName);
}

}  // namespace cc
