// The user-default bindings, on the engine's one store pushed into the Lua
// state of the script engine (scripts reach it through a hand-written entry).
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>

#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

#include "bindings/cc/lua_cc_module.h"

#include "tests/support/launched.h"

namespace {

// Fixture that gives each test its own temporary writable folder and a fresh UserDefault store,
// which the test's Lua code reaches as the global ud.
struct UserDefaultBindings : test_support::Launched {
    std::string dir;
    void SetUp() override {
        Launched::SetUp();
        // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the name of
        // the folder it made; a null return means no folder exists and the test stops here.
        char pattern[] = "/tmp/platform-binding-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The trailing slash matters because the store's file path is the folder plus the file
        // name, as the later check against dir + "UserDefault.xml" shows.
        dir = std::string(pattern) + "/";
        cc::FileUtils::getInstance()->setWritablePath(dir);
        // Destroying the singleton first makes the next getInstance build a store against the new
        // writable path rather than reuse one left over from an earlier test.
        cc::UserDefault::destroyInstance();
        give("ud", cc::UserDefault::getInstance(), "cc.UserDefault");
    }
    void TearDown() override {
        // The store is dropped before its folder is removed, so the next test starts from a new
        // instance.
        cc::UserDefault::destroyInstance();
        cc::FileUtils::getInstance()->setWritablePath("");  // the default holds the test's folder
        cc::FileUtils::getInstance()->removeDirectory(dir);
        Launched::TearDown();
    }
};

// Test: each typed setter reaches UserDefault.xml through flush, and a store rebuilt from that
// file reads the same values back, with the given defaults for absent keys.
TEST_F(UserDefaultBindings, TypedValuesReachTheFile) {
    EXPECT_EQ(run("ud:setIntegerForKey('level', 12); ud:setBoolForKey('sound', true);"
                  "ud:setFloatForKey('volume', 0.5); ud:setDoubleForKey('precise', 0.125);"
                  "ud:setStringForKey('name', 'hero'); ud:setStringForKey('n', 42); ud:flush()"),
              "");
    // Both file queries are called on the class table, not on ud; an empty string from run means
    // the chunk raised no error.
    EXPECT_EQ(run("assert(cc.UserDefault:isXMLFileExist() == true)"
                  "assert(cc.UserDefault:getXMLFilePath() == '" +
                  dir + "UserDefault.xml')"),
              "");
    // Destroying the store drops its in-memory values, so the new instance can only answer from
    // what flush wrote; the old global ud is stale, so the new one is pushed.
    cc::UserDefault::destroyInstance();  // read back from the file
    luaconv_push_object<cc::UserDefault>(L, "cc.UserDefault", cc::UserDefault::getInstance());
    lua_setglobal(L, "ud");
    EXPECT_EQ(run("assert(ud:getIntegerForKey('level') == 12)"
                  "assert(ud:getIntegerForKey('absent', 7) == 7)"
                  "assert(ud:getBoolForKey('sound') == true)"
                  "assert(ud:getBoolForKey('absent', nil) == false, 'nil reads as false')"
                  "assert(ud:getFloatForKey('volume') == 0.5)"
                  "assert(ud:getDoubleForKey('precise', 1) == 0.125)"
                  "assert(ud:getStringForKey('name') == 'hero')"
                  "assert(ud:getStringForKey('n') == '42', 'numbers read as their text')"
                  "assert(ud:getStringForKey('absent', 'dflt') == 'dflt')"),
              "");
}

// Test: each bad call must fail with text that ends with, or contains, the expected tail. Getters
// report an expected count of 1 even when a default of the wrong type is given, and the static
// query puts its space after the newline.
TEST_F(UserDefaultBindings, FailedGettersReportTheCountMessageWithOne) {
    struct Case {
        const char* code;
        const char* tail;
    } cases[] = {
        {"ud:getIntegerForKey('level', 'not a number')",
         "cc.UserDefault:getIntegerForKey has wrong number of arguments: 2, was expecting 1 \n"},
        {"ud:getFloatForKey()", "cc.UserDefault:getFloatForKey has wrong number of arguments: 0, was expecting 1 \n"},
        {"ud:getStringForKey({})",
         "cc.UserDefault:getStringForKey has wrong number of arguments: 1, was expecting 1 \n"},
        {"ud:getBoolForKey('a', {})",
         "cc.UserDefault:getBoolForKey has wrong number of arguments: 2, was expecting 1 \n"},
        {"ud:getDoubleForKey('a', 1, 2)",
         "cc.UserDefault:getDoubleForKey has wrong number of arguments: 3, was expecting 1 \n"},
        {"ud:setIntegerForKey('k', 'x')", "invalid arguments in function 'lua_cc_UserDefault_setIntegerForKey'"},
        {"ud:setStringForKey('k')",
         "cc.UserDefault:setStringForKey has wrong number of arguments: 1, was expecting 2 \n"},
        {"cc.UserDefault:getXMLFilePath(1)",
         "cc.UserDefault:getXMLFilePath has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.UserDefault.flush(cc.FileUtils:getInstance())", "flush"},
    };
    // The find fallback lets the flush case pass on any error text that mentions flush.
    for (const Case& c : cases) {
        std::string err = run(c.code);
        EXPECT_TRUE(endsWith(err, c.tail) || (!err.empty() && err.find(c.tail) != std::string::npos))
            << c.code << " gave: " << err;
    }
    // setIntegerForKey('k', 'x') failed on conversion, so key k must still be unset and the
    // default -1 comes back.
    EXPECT_EQ(cc::UserDefault::getInstance()->getIntegerForKey("k", -1), -1) << "a failed set stores nothing";
}

}  // namespace
