// A Lua state with the bridge open and a small class family of test objects:
//   t.Base  (no base)  <- t.Node <- t.Sprite,   and the unrelated t.Other.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "bridge/bridge.h"

struct TestObject {
    explicit TestObject(int v = 0) : value(v) {}
    virtual ~TestObject() = default;
    int value;
};

class BridgeState : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk; "" on success, else the error message.
    std::string run(const std::string& code);
    // Runs "return <expr>" and gives the result as text (tostring), or the error.
    std::string eval(const std::string& expr);
    // Sets global name to the object pushed as type.
    void setGlobalObject(const char* name, void* object, const char* type, bool rooted = false);
    // Lua's count of entries in a registry table.
    int registryTableSize(const char* key);

    lua_State* L = nullptr;
};

// Member binding used by the test classes: getValue / setValue.
int test_getValue(lua_State* L);
int test_setValue(lua_State* L);
// Registers the test classes in module "t".
void register_test_classes(lua_State* L);
