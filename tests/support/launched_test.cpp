// The launched-state fixture itself: what run, eval and global<T> give back,
// and the stack and pool that each test starts and ends with.
#include "tests/support/launched.h"

#include <gtest/gtest.h>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"

namespace {

// Adds nothing, so each TEST_F below runs inside the SetUp and TearDown of Launched.
struct LaunchedFixture : test_support::Launched {};

TEST_F(LaunchedFixture, GlobalReadsBackOnlyALiveObjectOfTheAskedType) {
    // Neither object is retained here, so clearing the pool further down is what ends them while
    // Lua still holds them as globals.
    cc::Node* node = cc::Node::create();
    cc::Sprite* sprite = cc::Sprite::create();
    give("node", node, "cc.Node");
    give("sprite", sprite, "cc.Sprite");
    ASSERT_EQ(run("number = 7; text = 'cc.Node'; tbl = {}"), "");
    EXPECT_EQ(global<cc::Node>("node"), node);
    // Without a Lua type the read is a dynamic_cast from cc::Ref, so a sprite passes as a node and
    // a node fails as a sprite.
    EXPECT_EQ(global<cc::Node>("sprite"), sprite) << "a derived object read as its base";
    EXPECT_EQ(global<cc::Node>("sprite", "cc.Node"), sprite);
    EXPECT_EQ(global<cc::Sprite>("node"), nullptr) << "a base object is no derived one";
    EXPECT_EQ(global<cc::Sprite>("node", "cc.Sprite"), nullptr);
    // Plain values and the unset global, which is nil, must read as null on both paths.
    for (const char* name : {"number", "text", "tbl", "nothing"}) {
        EXPECT_EQ(global<cc::Node>(name), nullptr) << name;
        EXPECT_EQ(global<cc::Node>(name, "cc.Node"), nullptr) << name;
    }
    EXPECT_EQ(lua_gettop(L), 0) << "reading leaves the stack as it was";
    cc::PoolManager::getInstance()->getCurrentPool()->clear();  // both objects go
    EXPECT_EQ(global<cc::Node>("node"), nullptr) << "a dead object reads as none";
    EXPECT_EQ(global<cc::Node>("sprite", "cc.Node"), nullptr);
}

TEST_F(LaunchedFixture, RunGivesTheMessageAndEmptiesTheStack) {
    const struct {
        const char* code;
        const char* message;  // the ending of the message; "" for none
    } cases[] = {
        {"return 1, 2, 3", ""},
        {"error('plain text')", "plain text"},
        {"error({})", "(an error that is not a string)"},
        {"this is not lua", "'=' expected near 'is'"},
    };
    // Messages are compared only by their ending; the first case also shows that values a chunk
    // returns are popped.
    for (const auto& c : cases) {
        std::string err = run(c.code);
        if (*c.message)
            EXPECT_TRUE(endsWith(err, c.message)) << c.code << " gave: " << err;
        else
            EXPECT_EQ(err, "") << c.code;
        EXPECT_EQ(lua_gettop(L), 0) << c.code;
    }
}

TEST_F(LaunchedFixture, EvalGivesTheValueAsTextOrTheError) {
    ASSERT_EQ(run("t = {1, 2, 3}"), "");
    const struct {
        const char* expr;
        const char* value;  // the whole text, or the start of it
        bool whole;
    } cases[] = {
        {"#t", "3", true},           {"1 + 1.5", "2.5", true},    {"nil", "nil", true},      {"'a' .. 'b'", "ab", true},
        {"t[1] == 1", "true", true}, {"t.x.y", "error: ", false}, {"1 +", "error: ", false},
    };
    lua_pushinteger(L, 42);  // under the evaluation: stays where it is
    // 't.x.y' fails when run and '1 +' fails to compile; both are checked only for the 'error: '
    // prefix.
    for (const auto& c : cases) {
        std::string got = eval(c.expr);
        if (c.whole)
            EXPECT_EQ(got, c.value) << c.expr;
        else
            EXPECT_EQ(got.compare(0, std::string(c.value).size(), c.value), 0) << c.expr << " gave: " << got;
        // The pushed 42 stays the only slot after every evaluation, failed ones included.
        ASSERT_EQ(lua_gettop(L), 1) << c.expr;
        EXPECT_EQ(lua_tointeger(L, 1), 42) << c.expr;
    }
}

TEST_F(LaunchedFixture, TheNextTestStartsWithoutTheStackAndPoolOfThisOne) {
    lua_pushinteger(L, 1);
    cc::Node* left = cc::Node::create();
    left->retain();  // kept to see the pool let go of it
    give("left", left, "cc.Node");
    // Two references before the drain, one of them the pool's, as the count of one after it shows.
    ASSERT_EQ(left->getReferenceCount(), 2u);
    // TearDown and SetUp are called by hand to see, within one test, what the next test starts
    // with.
    TearDown();
    SetUp();
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(left->getReferenceCount(), 1u) << "the pool was drained";
    // Releasing the last reference ends the node while the Lua global still refers to it.
    left->release();
    EXPECT_EQ(global<cc::Node>("left"), nullptr) << "scripts see the object go";
}

TEST(Launched, EndsWith) {
    const struct {
        const char* s;
        const char* tail;
        bool expected;
    } cases[] = {
        {"abc", "bc", true},    {"abc", "", true},    {"abc", "abc", true},
        {"abc", "xabc", false}, {"abc", "ab", false}, {"", "a", false},
    };
    // An empty tail always matches, and a tail longer than the string fails on the size check
    // before compare runs.
    for (const auto& c : cases)
        EXPECT_EQ(test_support::Launched::endsWith(c.s, c.tail), c.expected) << c.s << " / " << c.tail;
}

}  // namespace
