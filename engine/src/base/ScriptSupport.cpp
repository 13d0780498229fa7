/*
 * A single process-wide manager keeps one script engine pointer and forwards node events, script
 * events and assertion messages to it. Each forwarder returns 0 or false while no engine is set,
 * and destroyInstance only drops that pointer.
 */
#include "base/ScriptSupport.h"

namespace cc {

ScriptEngineManager* ScriptEngineManager::getInstance() {
    static ScriptEngineManager* instance = new ScriptEngineManager();
    return instance;
}

void ScriptEngineManager::destroyInstance() { getInstance()->removeScriptEngine(); }

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) { _scriptEngine = engine; }

void ScriptEngineManager::removeScriptEngine() { _scriptEngine = nullptr; }

int ScriptEngineManager::sendNodeEvent(Ref* node, int action) {
    ScriptEngineProtocol* engine = getInstance()->getScriptEngine();
    if (!engine || !node) return 0;
    // The event carries the address of the local action, so the engine can read it only until
    // sendEvent returns.
    ScriptEventData data(node, &action);
    ScriptEvent event(NODE_EVENT, &data);
    return engine->sendEvent(&event);
}

int ScriptEngineManager::sendEventToScript(ScriptEvent& event) {
    ScriptEngineProtocol* engine = getInstance()->getScriptEngine();
    return engine ? engine->sendEvent(&event) : 0;
}

bool ScriptEngineManager::handleAssert(const char* message) {
    ScriptEngineProtocol* engine = getInstance()->getScriptEngine();
    return engine ? engine->handleAssert(message) : false;
}

}  // namespace cc
