// The script engine's own Lua state with a few engine classes registered
// through the bridge, and Lua helpers that record what handlers receive.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "script_runtime/LuaEngine.h"

#include "tests/support/launched.h"

class HostState : public test_support::Launched {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk named "test" (its messages start "test:1:"); "" on
    // success, else the error message. Leaves the stack as it was.
    std::string run(const std::string& code);
    // A new handler id for a Lua function that records its arguments in
    // "calls" and returns result.
    int recorder(const char* result = "nil");
    // The recorded calls, joined by " | ", and forgets them.
    std::string takeCalls();
    int registryTableSize(const char* key);
    // Entries of the box of the "cc.Ref" hierarchy (after a full collection).
    int refBoxSize();
    // Runs the autorelease pool.
    void drain();

    cc::LuaEngine* engine = nullptr;
    cc::LuaStack* stack = nullptr;
};

// Registers stand-ins for the engine classes that the tests push:
// cc.Ref, cc.Node (getTag), cc.Layer, cc.MenuItem, cc.Touch, cc.Event,
// cc.EventCustom, cc.Action, cc.TableView, cc.TableViewCell, cc.Director
// (no base), ccs.Armature,
// ccs.Bone; with their run-time type names where the engine has the class.
void register_host_test_classes(lua_State* L);
