// The one road into Lua handlers: LuaStack::callHandler with typed arguments,
// its result, its stack discipline and its error report; and the typed
// events that the bindings call directly, against the records that
// LuaEngine::handleEvent and LuaEngine::sendEvent read.
#include <functional>
#include <string>
#include <vector>

#include "events/Event.h"
#include "events/Touch.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptEvents.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "host_test_util.h"

using cc::ScriptHandlerKind;

namespace {

// Reference-counted but unknown to the type maps, so it is pushed under the name the caller gives.
class PlainObject : public cc::Ref {};

// Integer keys of the registry: the references luaL_ref made.
int registryRefs(lua_State* L) {
    int n = 0;
    lua_pushnil(L);
    // lua_next leaves each key and value on the stack; popping only the value keeps the key for
    // the next step, and the count ends with the stack as it was.
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) == LUA_TNUMBER) ++n;
        lua_pop(L, 1);
    }
    return n;
}

class HandlerCallTest : public HostState {
protected:
    void SetUp() override {
        HostState::SetUp();
        // Zero bytes recorded as \0, so that the recorded calls stay one C string.
        ASSERT_EQ(run(R"(
            local plain = describe
            function describe(v)
                if type(v) == "string" then return '"' .. (v:gsub("%z", "\\0")) .. '"' end
                return plain(v)
            end
        )"),
                  "");
        touch = new cc::Touch();
        event = new cc::EventCustom("e");
        plain = new PlainObject();
    }
    void TearDown() override {
        for (cc::Ref* r : std::vector<cc::Ref*>{touch, event, plain}) r->release();
        // Removes the script error handler that the failure test installs.
        ASSERT_EQ(run("__G__TRACKBACK__ = nil"), "");
        HostState::TearDown();
    }
    cc::Touch* touch = nullptr;
    cc::EventCustom* event = nullptr;
    PlainObject* plain = nullptr;
};

TEST_F(HandlerCallTest, EachArgumentIsPushedByItsType) {
    using cc::LuaBytes;
    using cc::LuaObject;
    // A null const char* is pushed as nil, not as an empty string.
    const char* noText = nullptr;
    const char zeroInside[] = "a\0b";
    LuaTaggedValueDict dict;
    // The entry is keyed by a string, so describe shows the table as {}; read_k below proves that
    // the field is there.
    dict.emplace("k", LuaTaggedValue::intValue(5));
    struct Case {
        const char* name;
        std::function<int(int)> call;
        std::string received;
    } cases[] = {
        {"nothing", [&](int h) { return stack->callHandler(h); }, "()"},
        {"numbers", [&](int h) { return stack->callHandler(h, 3, 0.5f, 0.25, 4000000000u, -5L); },
         "(3 0.5 0.25 4000000000 -5)"},
        {"booleans", [&](int h) { return stack->callHandler(h, true, false); }, "(true false)"},
        {"text", [&](int h) { return stack->callHandler(h, "ab", noText); }, "(\"ab\" nil)"},
        {"text ends at a zero byte", [&](int h) { return stack->callHandler(h, static_cast<const char*>(zeroInside)); },
         "(\"a\")"},
        {"string keeps its bytes", [&](int h) { return stack->callHandler(h, std::string(zeroInside, 3)); },
         "(\"a\\0b\")"},
        {"bytes",
         [&](int h) {
             // Only the given length is pushed, so "xyz" with 2 gives "xy"; null data gives nil
             // whatever the length.
             return stack->callHandler(h, LuaBytes{"xyz", 2}, LuaBytes{nullptr, 4});
         },
         "(\"xy\" nil)"},
        {"objects",
         [&](int h) {
             // The touch is pushed as cc.Touch although cc.Ref is given: a known class wins over
             // the given name, and a null object is nil.
             return stack->callHandler(h, LuaObject{touch, "cc.Ref"}, LuaObject{nullptr, "cc.Touch"});
         },
         "(cc.Touch nil)"},
        {"an unknown class takes the given type",
         [&](int h) {
             return stack->callHandler(h, LuaObject{plain, "cc.Layer"});
         },
         "(cc.Layer)"},
        {"nil", [&](int h) { return stack->callHandler(h, cc::LuaNil{}, 1); }, "(nil 1)"},
        {"a pushed table",
         [&](int h) {
             // The callback pushes its own value in argument order, followed here by "after".
             return stack->callHandler(h, cc::luaPush([](lua_State* S) {
                                           lua_newtable(S);
                                           lua_pushinteger(S, 8);
                                           lua_rawseti(S, -2, 1);
                                       }),
                                       "after");
         },
         "({8} \"after\")"},
        {"tagged values", [&](int h) { return stack->callHandler(h, dict, 2); }, "({} 2)"},
    };
    int handler = recorder("7");
    for (const Case& c : cases) {
        // Each call must restore the stack, so the 42 is checked at height 1 afterwards.
        lua_pushinteger(L, 42);  // below the call: must survive it
        EXPECT_EQ(c.call(handler), 7) << c.name;
        EXPECT_EQ(takeCalls(), c.received) << c.name;
        ASSERT_EQ(lua_gettop(L), 1) << c.name;
        EXPECT_EQ(lua_tointeger(L, 1), 42) << c.name;
        lua_settop(L, 0);
    }
    ASSERT_EQ(run("function read_k(t) return t.k end"), "");
    lua_getglobal(L, "read_k");
    int readK = luaref_ref_function(L, lua_gettop(L), 0);
    lua_settop(L, 0);
    // read_k returns t.k, which is 5, and that becomes the int result.
    EXPECT_EQ(stack->callHandler(readK, dict), 5) << "the dictionary's values are fields";
}

TEST_F(HandlerCallTest, TheFirstResultBecomesTheEnginesInt) {
    struct Case {
        const char* result;
        int expected;
    } cases[] = {
        {"7", 7},   {"7.9", 7}, {"-7.9", -7}, {"'12'", 12}, {"true", 1},     {"false", 0},
        {"'x'", 0}, {"{}", 0},  {"nil", 0},   {"0/0", 0},   {"2^32 + 5", 5},
    };
    for (const Case& c : cases) {
        int handler = recorder(c.result);
        EXPECT_EQ(stack->callHandler(handler, 1), c.expected) << c.result;
        EXPECT_EQ(lua_gettop(L), 0) << c.result;
    }
    // Discards the calls these handlers recorded.
    takeCalls();
}

TEST_F(HandlerCallTest, NoFunctionCallsNothingAndPushesNothing) {
    int handler = recorder("7");
    lua_pushinteger(L, 1);
    // Id 0 and an id with no function both return 0 without pushing anything, so the 1 below is
    // still the top.
    EXPECT_EQ(stack->callHandler(0, "x"), 0);
    EXPECT_EQ(stack->callHandler(999999, "x"), 0) << "an id without a function";
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
    EXPECT_EQ(takeCalls(), "");

    // Released once called: a second call finds no function.
    EXPECT_EQ(cc::callScriptHandlerOnce(handler, 1), 7);
    EXPECT_EQ(cc::callScriptHandler(handler, 2), 0);
    EXPECT_EQ(takeCalls(), "(1)");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlerCallTest, FailuresAreReportedOnceAndLeaveTheStackAsItWas) {
    ASSERT_EQ(run("function fails(a) error('bad ' .. tostring(a)) end"), "");
    lua_getglobal(L, "fails");
    int handler = luaref_ref_function(L, lua_gettop(L), 0);
    lua_settop(L, 0);

    // Without a script's handler: the message with its traceback on standard error.
    lua_pushinteger(L, 42);
    testing::internal::CaptureStderr();
    EXPECT_EQ(stack->callHandler(handler, "one"), 0);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("[LUA ERROR] "), std::string::npos) << report;
    EXPECT_NE(report.find("bad one"), std::string::npos) << report;
    EXPECT_NE(report.find("stack traceback"), std::string::npos) << report;
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 42);
    lua_settop(L, 0);

    // The default message handler is made once, not once per call.
    int refs = registryRefs(L);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) stack->callHandler(handler, i);
    report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("bad 19"), std::string::npos);
    EXPECT_EQ(registryRefs(L), refs);

    // A script's "__G__TRACKBACK__" takes the message; nothing is written.
    ASSERT_EQ(run("seen = nil; function __G__TRACKBACK__(m) seen = m; return m end"), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(stack->callHandler(handler, "two"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(eval("seen").find("bad two"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HandlerCallTest, ResultsGoToTheReader) {
    ASSERT_EQ(run("function two(a) return a, a * 2 end; function bad() error('x') end"), "");
    lua_getglobal(L, "two");
    int two = luaref_ref_function(L, lua_gettop(L), 0);
    lua_getglobal(L, "bad");
    int bad = luaref_ref_function(L, lua_gettop(L), 0);
    lua_settop(L, 0);
    std::vector<double> got;
    auto reader = [&](lua_State* S, int n) {
        for (int i = n; i >= 1; --i) got.push_back(lua_tonumber(S, -i));
        lua_pop(S, n);
    };
    // two(21) returns 21 and 42, and both reach the reader in order.
    EXPECT_TRUE(stack->callHandlerForResults(two, 2, reader, 21));
    EXPECT_EQ(got, (std::vector<double>{21, 42}));
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_TRUE(stack->callHandlerForResults(999999, 1, reader, 1)) << "no function: true, nothing pushed";
    EXPECT_EQ(lua_gettop(L), 0);
    testing::internal::CaptureStderr();
    // A failed call returns false, reports the error, and never calls the reader; got keeps its 2
    // values.
    EXPECT_FALSE(stack->callHandlerForResults(bad, 1, reader));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[LUA ERROR]"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(got.size(), 2u) << "a failed call reads nothing";
}

// What the bindings send directly reaches the handler exactly as the records
// that the script engine's two operations read.
TEST_F(HandlerCallTest, TypedEventsGiveWhatTheRecordsGive) {
    // Each case registers a recorder under its kind on plain; both paths then hit the same
    // handler, so their recorded arguments and results must match.
    auto* mgr = cc::ScriptHandlerMgr::getInstance();
    cc::Touch* t2 = new cc::Touch();
    int index = 5;
    std::vector<double> results;
    auto reader = [&](lua_State* S, int n) {
        for (int i = n; i >= 1; --i) results.push_back(lua_tonumber(S, -i));
        lua_pop(S, n);
    };
    struct Case {
        const char* name;
        int kind;
        std::function<int()> typed;
        std::function<int()> record;
    };
    auto handle = [this](int kind, void* value) {
        cc::ScriptEventData d(plain, value);
        return engine->handleEvent(static_cast<ScriptHandlerKind>(kind), &d);
    };
    cc::ListenerTouchEventData touchRecord(touch, event);
    // The null entry in the middle is skipped on both paths.
    cc::ListenerTouchesEventData touchesRecord({touch, nullptr, t2}, event);
    cc::KeyboardEventData keyRecord(9, event);
    cc::MouseEventData mouseRecord(event);
    // The touch stands in as the cell; only the pointer is passed.
    cc::TableCellEventData cellRecord{reinterpret_cast<cc::extension::TableViewCell*>(touch)};
    cc::TableIndexEventData indexRecord{&index};
    int progress = 30;
    float percent = 0.5f;
    // ASYNC_LOAD selects the load payload, matching what sendArmatureLoadEvent sends.
    cc::ArmatureEventData loadRecord(cc::ArmatureEventData::ASYNC_LOAD, &percent);
    std::vector<Case> cases = {
        {"touch", 41, [&] { return cc::sendListenerTouch(plain, ScriptHandlerKind::EVENT_TOUCH_MOVED, touch, event); },
         [&] { return handle(41, &touchRecord); }},
        {"touches, null entries skipped", 45,
         [&] {
             return cc::sendListenerTouches(plain, ScriptHandlerKind::EVENT_TOUCHES_MOVED, {touch, nullptr, t2}, event);
         },
         [&] { return handle(45, &touchesRecord); }},
        {"key", 38,
         [&] { return cc::sendListenerKeyboard(plain, ScriptHandlerKind::EVENT_KEYBOARD_PRESSED, 9, event); },
         [&] { return handle(38, &keyRecord); }},
        {"mouse", 50, [&] { return cc::sendListenerMouse(plain, ScriptHandlerKind::EVENT_MOUSE_MOVE, event); },
         [&] { return handle(50, &mouseRecord); }},
        {"custom", 37, [&] { return cc::sendListenerCustom(plain, event); }, [&] { return handle(37, event); }},
        {"table cell", 23, [&] { return cc::sendTableViewEvent(plain, ScriptHandlerKind::TABLECELL_TOUCHED, touch); },
         [&] { return handle(23, &cellRecord); }},
        {"assets progress", 31,
         [&] { return cc::sendAssetsManagerEvent(plain, ScriptHandlerKind::ASSETSMANAGER_PROGRESS, 30); },
         [&] { return handle(31, &progress); }},
        {"armature load", 35, [&] { return cc::sendArmatureLoadEvent(plain, 0.5f); },
         [&] { return handle(35, &loadRecord); }},
        {"data source", 28,
         [&] { return cc::sendTableViewDataSourceEvent(plain, ScriptHandlerKind::TABLECELL_AT_INDEX, &index, reader); },
         [&] {
             cc::ScriptEventData d(plain, &indexRecord);
             return engine->handleEvent(ScriptHandlerKind::TABLECELL_AT_INDEX, &d, 1, reader);
         }},
    };
    for (const Case& c : cases) {
        mgr->addObjectHandler(plain, recorder("3"), c.kind);
        int typedResult = c.typed();
        std::string typedCalls = takeCalls();
        int recordResult = c.record();
        EXPECT_NE(typedCalls, "") << c.name;
        EXPECT_EQ(typedCalls, takeCalls()) << c.name;
        EXPECT_EQ(typedResult, recordResult) << c.name;
        EXPECT_EQ(lua_gettop(L), 0) << c.name;
    }
    // Only the data-source case uses the reader, once per path, each time reading the 3 that the
    // recorder returns.
    EXPECT_EQ(results, (std::vector<double>{3, 3}));

    // The events that must carry objects are dropped without them.
    EXPECT_EQ(cc::sendListenerTouch(plain, ScriptHandlerKind::EVENT_TOUCH_MOVED, nullptr, event), 0);
    mgr->addObjectHandler(plain, recorder("3"), 45);
    EXPECT_EQ(cc::sendListenerTouches(plain, ScriptHandlerKind::EVENT_TOUCHES_MOVED, {}, event), 0);
    EXPECT_EQ(cc::sendTableViewEvent(plain, ScriptHandlerKind::TABLECELL_TOUCHED, nullptr), 0);
    EXPECT_EQ(cc::sendTableViewDataSourceEvent(plain, ScriptHandlerKind::TABLECELL_AT_INDEX, nullptr, reader), 0);
    EXPECT_EQ(takeCalls(), "");

    // A common event takes its handler id; an empty class name gives "cc.Ref"
    // (for an object Lua meets here first).
    int handler = recorder("4");
    PlainObject* source = new PlainObject();
    // A std::string keeps the zero byte, so the name arrives as three bytes, and the empty class
    // name gives cc.Ref.
    EXPECT_EQ(cc::sendCommonEvent(handler, std::string("n\0m", 3), source, ""), 4);
    source->release();
    EXPECT_EQ(cc::sendCommonEvent(handler, "alone"), 4);
    // Both calls are recorded in order, separated by " | ".
    EXPECT_EQ(takeCalls(), "(\"n\\0m\" cc.Ref) | (\"alone\")");
    // Drops every handler that was registered on plain during this test.
    mgr->removeObjectAllHandlers(plain);
    t2->release();
}

}  // namespace
