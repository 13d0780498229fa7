// The launched Lua state shared by the C++ tests of bindings: the script
// engine installed as the engine's, the stack emptied before and after each
// test and the autorelease pool drained after it.
#pragma once
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "base/Ref.h"

#include "bridge/bridge.h"

#include "script_runtime/conversions/ObjectConversions.h"

namespace test_support {

struct Launched : ::testing::Test {
    lua_State* L = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Runs code; "" on success, else the error message. Empties the stack.
    std::string run(const std::string& code);
    // The value of a Lua expression through tostring, or "error: " and the
    // message. Leaves the stack as it was.
    std::string eval(const std::string& expr);

    // Hands an engine object to Lua as a global, typed by its declared class.
    template <class T>
    void give(const char* global, T* object, const char* luaType) {
        luaconv_push_object<T>(L, luaType, object);
        lua_setglobal(L, global);
    }

    // The engine object in a Lua global: read as luaType when one is given,
    // else whatever object the global holds, as T. Null when it is no such
    // object (or a dead one).
    template <class T>
    T* global(const char* name, const char* luaType = nullptr) {
        lua_getglobal(L, name);
        T* out = nullptr;
        if (luaType) {
            if (!luaconv_read_object<T>(L, -1, luaType, &out)) out = nullptr;
        } else {
            out = dynamic_cast<T*>(static_cast<cc::Ref*>(bridge_tousertype(L, -1, nullptr)));
        }
        lua_pop(L, 1);
        return out;
    }

    // Runs n frames of the director.
    static void frames(int n);

    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// A chunk that fails unless the collector runs: it makes garbage of many
// times the launched heap and checks that the heap stays near its size.
inline constexpr const char* kCollectorRuns =
    "local before = collectgarbage('count'); local peak = before;"
    "for i = 1, 500000 do local t = {i, i, i, i}; if i % 1000 == 0 then"
    "  peak = math.max(peak, collectgarbage('count')) end end;"
    "assert(peak < before * 3, string.format('heap grew from %d to %d KiB', before, peak))";

}  // namespace test_support
