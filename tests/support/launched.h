// The launched Lua state shared by the C++ tests of bindings: the script
// engine installed as the engine's, the stack emptied before and after each
// test and the autorelease pool drained after it.
#pragma once
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "script_runtime/conversions/ObjectConversions.h"

namespace test_support {

struct Launched : ::testing::Test {
    lua_State* L = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Runs code; "" on success, else the error message. Empties the stack.
    std::string run(const std::string& code);

    // Hands an engine object to Lua as a global, typed by its declared class.
    template <class T>
    void give(const char* global, T* object, const char* luaType) {
        luaconv_push_object<T>(L, luaType, object);
        lua_setglobal(L, global);
    }

    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

}  // namespace test_support
