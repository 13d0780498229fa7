// The script engine the engine library talks to. It owns the Lua stack and
// empties it after every operation that ran Lua for the engine.
#pragma once
#include <string>

#include "base/ScriptSupport.h"

#include "script_runtime/LuaStack.h"

namespace cc {

class LuaEngine : public ScriptEngineProtocol {
public:
    static LuaEngine* getInstance();
    // Tests only: forgets the singleton so that the next getInstance starts anew.
    static void destroyInstanceForTests();

    // The order of the virtual operations is fixed.
    ~LuaEngine() override;
    int getScriptType() override { return kScriptTypeLua; }
    void removeScriptObject(Ref* object) override;
    void removeScriptHandler(int handler) override;
    int reallocateScriptHandler(int handler) override;
    int executeString(const char* code) override;
    int executeScriptFile(const char* filename) override;
    int executeGlobalFunction(const char* functionName) override;
    int sendEvent(ScriptEvent* event) override;
    bool handleAssert(const char* message) override;
    bool parseConfig(int configType, const std::string& text) override;
    void addSearchPath(const char* path) override;
    void addLuaLoader(lua_CFunction loader) override;
    int reloadModule(const char* moduleName) override;
    int executeNodeEvent(Node* node, int action) override { return 0; }
    int executeMenuItemEvent(MenuItem* item) override { return 0; }
    int executeNotificationEvent(__NotificationCenter* center, const char* name) override;
    int executeCallFuncActionEvent(CallFunc* action, Ref* target) override { return 0; }
    int executeSchedule(int handler, float elapsed, Node* node) override;
    int executeLayerTouchesEvent(Layer*, int, const std::vector<Touch*>&) override { return 0; }
    int executeLayerTouchEvent(Layer*, int, Touch*) override { return 0; }
    int executeLayerKeypadEvent(Layer*, int) override { return 0; }
    int executeAccelerometerEvent(Layer*, Acceleration*) override { return 0; }
    int executeEvent(int handler, const char* eventName, Ref* source, const char* sourceClassName) override;
    int handleEvent(ScriptHandlerKind kind, void* data, int numResults,
                    const std::function<void(lua_State*, int)>& reader) override;
    int handleEvent(ScriptHandlerKind kind, void* data) override;

    bool init();
    LuaStack* getLuaStack() const { return _stack; }

protected:
    LuaEngine() : _stack(nullptr) {}

private:
    LuaStack* _stack;
};

// A handler call (LuaStack::callHandler) on the script engine's stack; 0
// without a stack.
template <class... A>
int callScriptHandler(int handler, const A&... args) {
    LuaStack* stack = LuaEngine::getInstance()->getLuaStack();
    return stack ? stack->callHandler(handler, args...) : 0;
}

// The same, after which the handler id is released: for the callbacks that
// run their function once.
template <class... A>
int callScriptHandlerOnce(int handler, const A&... args) {
    LuaEngine* engine = LuaEngine::getInstance();
    LuaStack* stack = engine->getLuaStack();
    if (!stack) return 0;
    int result = stack->callHandler(handler, args...);
    engine->removeScriptHandler(handler);
    return result;
}

}  // namespace cc
