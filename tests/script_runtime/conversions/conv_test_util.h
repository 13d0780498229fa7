// A Lua state with the bridge and the object registry open, and a small family
// of engine test classes registered the way the bindings register theirs:
//   cc.Ref <- cc.Node <- cc.Sprite, cc.Label, cc.Layer;  cc.Ref <- cc.Action
// plus TestUnnamed (a node class without an entry in g_luaTypeNames) and
// cc.Plain (a class that is not reference counted).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/Ref.h"
#include "base/ScriptSupport.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"

class TestNode : public cc::Ref {
public:
    static TestNode* create() { return new TestNode(); }
};
class TestSprite : public TestNode {};
class TestLabel : public TestNode {};
class TestLayer : public TestNode {};
class TestUnnamed : public TestNode {};
class TestAction : public cc::Ref {};

// Not reference counted, with virtual functions (like the application).
class TestPlain {
public:
    virtual ~TestPlain() = default;
};
class TestPlainDerived : public TestPlain {};

// Forgets objects in Lua when the engine frees them, as the script engine does.
class RegistryScriptEngine : public cc::ScriptEngineProtocol {
public:
    explicit RegistryScriptEngine(lua_State* L) : L(L) {}
    void removeScriptObject(cc::Ref* object) override;
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    int sendEvent(cc::ScriptEvent*) override { return 0; }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(int, const std::string&) override { return false; }

private:
    lua_State* L;
};

class ConvState : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs "return <expr>" and leaves its one result on the stack.
    void push(const std::string& expr);
    // Runs a chunk; "" on success, else the error message.
    std::string run(const std::string& code);
    // Sets a global to the object, pushed as the bindings push it.
    void setGlobal(const char* name, cc::Ref* object, const char* luaType = "cc.Ref");
    // The Lua class of the value on top of the stack ("" for no object).
    std::string typeOfTop();
    // Frees an engine object the way the engine does: Lua forgets it first.
    void destroy(cc::Ref* object);

    lua_State* L = nullptr;
    RegistryScriptEngine* engine = nullptr;
};
