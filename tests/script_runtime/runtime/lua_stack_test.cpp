#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "deprecated/Array.h"
#include "deprecated/Boxes.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"

#include "tests/support/launched.h"

using cc::LuaEngine;
using cc::LuaStack;

namespace {

struct StackTest : test_support::Launched {
    LuaEngine* engine = LuaEngine::getInstance();
    LuaStack* stack = engine->getLuaStack();

    void SetUp() override {
        Launched::SetUp();
        cc::LogSink::getInstance()->clear();
    }
    // Pushes the global function name and runs the protected call.
    int call(const char* global, int nargs = 0) {
        lua_getglobal(L, global);
        if (nargs) lua_insert(L, -(nargs + 1));
        return stack->executeFunction(nargs);
    }
    int ref(const char* global) {
        lua_getglobal(L, global);
        int id = luaref_ref_function(L, lua_gettop(L), 0);
        lua_pop(L, 1);
        return id;
    }
};

TEST_F(StackTest, ReleasePrintLogsTabSeparatedTextsAndPrintWritesNothing) {
    ASSERT_EQ(run("release_print(1, nil, true, {}, 'x', print, 2.5)"), "");
    ASSERT_EQ(run("print('this goes nowhere', 1)"), "");
    const auto& lines = cc::LogSink::getInstance()->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[LUA-print] 1\tnil\ttrue\ttable\tx\tfunction\t2.5");
}

TEST_F(StackTest, ProtectedCallResults) {
    struct Case {
        const char* body;
        int expected;
    } cases[] = {
        {"return '7'", 7},    {"return 7.9", 7}, {"return -7.9", -7},    {"return true", 1},
        {"return false", 0},  {"return {}", 0},  {"return nil", 0},      {"", 0},
        {"error('boom')", 0}, {"return 0/0", 0}, {"return 2^32 + 5", 5}, {"return 1/0", 0},
    };
    for (const Case& c : cases) {
        std::string code = std::string("function f() ") + c.body + " end";
        ASSERT_EQ(run(code), "") << c.body;
        lua_pushinteger(L, 42);  // below the function: must survive the call
        EXPECT_EQ(call("f"), c.expected) << c.body;
        ASSERT_EQ(lua_gettop(L), 1) << c.body;
        EXPECT_EQ(lua_tointeger(L, 1), 42);
        lua_settop(L, 0);
    }
}

TEST_F(StackTest, ErrorsGoToTheTracebackHandler) {
    ASSERT_EQ(run("seen = nil; function __G__TRACKBACK__(msg) seen = msg; return msg end; function f(a) error('bad ' "
                  ".. a) end"),
              "");
    lua_pushstring(L, "arg");
    EXPECT_EQ(call("f", 1), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    ASSERT_EQ(run("assert(seen:find('bad arg'), seen)"), "");

    // A non-function is popped with its arguments.
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    lua_pushinteger(L, 3);
    EXPECT_EQ(stack->executeFunction(2), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    ASSERT_EQ(run("__G__TRACKBACK__ = nil"), "");
}

TEST_F(StackTest, TheTracebackHandlerIsTheGlobalOfTheMoment) {
    // The global is looked up at every call as lua_getglobal finds it:
    // replaced, removed, or given by a metatable of the globals table.
    ASSERT_EQ(run("got = {}; function f() error('bad') end; "
                  "function A(m) got[#got + 1] = 'A' return m end; function B(m) got[#got + 1] = 'B' return m end"),
              "");
    struct Step {
        const char* set;
        const char* seen;  // who took the message of this step's call
        bool reported;     // written to standard error instead
    } steps[] = {
        {"__G__TRACKBACK__ = A", "A", false},
        {"__G__TRACKBACK__ = B", "B", false},
        {"__G__TRACKBACK__ = nil", "", true},
        {"setmetatable(_G, {__index = function(t, k) if k == '__G__TRACKBACK__' then return A end end})", "A", false},
        {"__G__TRACKBACK__ = B", "B", false},
        {"__G__TRACKBACK__ = 'not a function'", "", true},
        {"__G__TRACKBACK__ = nil; setmetatable(_G, nil)", "", true},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(run(std::string(step.set) + "; got = {}"), "") << step.set;
        testing::internal::CaptureStderr();
        EXPECT_EQ(call("f"), 0) << step.set;
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(eval("table.concat(got)"), step.seen) << step.set;
        EXPECT_EQ(report.find("bad") != std::string::npos, step.reported) << step.set << ": " << report;
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(StackTest, HandlerCallsMakeNoGarbage) {
    // With or without a script's traceback handler, a call allocates nothing
    // that outlives it (the message handler is made once, not per call).
    for (const char* traceback : {"__G__TRACKBACK__ = nil", "function __G__TRACKBACK__(m) return m end"}) {
        ASSERT_EQ(run(std::string(traceback) + "; function h(a) return a end"), "");
        int id = ref("h");
        stack->pushInt(1);
        EXPECT_EQ(stack->executeFunctionByHandler(id, 1), 1);  // first use
        lua_gc(L, LUA_GCSTOP, 0);
        int before = lua_gc(L, LUA_GCCOUNT, 0) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
        for (int i = 0; i < 1000; ++i) {
            stack->pushInt(i);
            EXPECT_EQ(stack->executeFunctionByHandler(id, 1), i);
        }
        int grown = lua_gc(L, LUA_GCCOUNT, 0) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0) - before;
        lua_gc(L, LUA_GCRESTART, 0);
        EXPECT_LT(grown, 1024) << traceback;
        EXPECT_EQ(lua_gettop(L), 0);
    }
    ASSERT_EQ(run("__G__TRACKBACK__ = nil"), "");
}

TEST_F(StackTest, ExecuteStringAndScriptFileReturnZeroOnFailure) {
    EXPECT_EQ(engine->executeString("this is not lua"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(engine->executeString("return 3"), 3);
    EXPECT_EQ(engine->executeScriptFile("no_such_script_anywhere"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(stack->reloadModule(""), 1);
    EXPECT_EQ(stack->reloadModule(nullptr), 1);
}

TEST_F(StackTest, HandlerCallsEmptyTheStack) {
    ASSERT_EQ(run("got = nil; function h(a, b) got = a + b; return got end"), "");
    int id = ref("h");
    ASSERT_GT(id, 0);
    stack->pushInt(2);
    stack->pushInt(3);
    EXPECT_EQ(stack->executeFunctionByHandler(id, 2), 5);
    EXPECT_EQ(lua_gettop(L), 0);

    lua_pushinteger(L, 9);
    EXPECT_EQ(stack->executeFunctionByHandler(999999, 1), 0) << "an id without a function";
    EXPECT_EQ(lua_gettop(L), 0);

    EXPECT_EQ(engine->executeSchedule(0, 0.5f, nullptr), 0);
    ASSERT_EQ(run("function tick(dt) ticked = dt end"), "");
    EXPECT_EQ(engine->executeSchedule(ref("tick"), 0.5f, nullptr), 0);
    ASSERT_EQ(run("assert(ticked == 0.5)"), "");
}

// Records handed to handlers for one call: the value each holds, read back
// by the script through record_value.
struct Record {
    int value;
};
cc::LuaRecordKind g_recordKind{"t.Record"};
cc::LuaRecordKind g_unknownKind{"t.NoSuchClass"};
int g_handler = 0;
Record g_inner{4};

int recordValue(lua_State* L) {
    if (lua_isnil(L, 1)) {
        lua_pushliteral(L, "nil");
    } else if (auto* r = static_cast<Record*>(bridge_tousertype(L, 1, nullptr))) {
        lua_pushinteger(L, r->value);
    } else {
        lua_pushliteral(L, "dead");
    }
    return 1;
}

// A handler call made from inside a handler, with a record of the same kind.
int callInner(lua_State*) {
    cc::LuaStack* s = cc::LuaEngine::getInstance()->getLuaStack();
    s->callHandler(g_handler, cc::LuaRecord{&g_inner, &g_recordKind}, 0);
    return 0;
}

TEST_F(StackTest, RecordsLiveOnlyDuringTheirCall) {
    bridge_usertype(L, "t.Record");
    lua_register(L, "record_value", recordValue);
    lua_register(L, "call_inner", callInner);
    ASSERT_EQ(run("kept, seen, after, earlier, calls = {}, {}, {}, {}, 0\n"
                  "function h(r, nested)\n"
                  "  calls = calls + 1\n"
                  "  local n = calls\n"
                  "  local e = {}\n"
                  "  for i = 1, n - 1 do e[i] = record_value(kept[i]) end\n"
                  "  earlier[n] = table.concat(e, ' ')\n"
                  "  kept[n] = r; seen[n] = record_value(r)\n"
                  "  if nested > 0 then call_inner() end\n"
                  "  after[n] = record_value(r)\n"
                  "  return 5\n"
                  "end"),
              "");
    g_handler = ref("h");
    Record a{1}, b{2}, c{3};
    struct Call {
        Record* record;
        cc::LuaRecordKind* kind;
        int nested;
        const char* seen;     // what the handler read from its record, call by call
        const char* after;    // the same at the handler's end, after any call made inside it
        const char* earlier;  // what the records kept before hold at the start of the last call
    } calls[] = {
        {&a, &g_recordKind, 0, "1", "1", ""},
        {&b, &g_recordKind, 0, "1 2", "1 2", "dead"},
        // The outer record lives on past the inner call; the inner call sees it live.
        {&c, &g_recordKind, 1, "1 2 3 4", "1 2 3 4", "dead dead 3"},
        {&a, &g_recordKind, 0, "1 2 3 4 1", "1 2 3 4 1", "dead dead dead dead"},
        {&b, &g_unknownKind, 0, "1 2 3 4 1 nil", "1 2 3 4 1 nil", "dead dead dead dead dead"},
        {nullptr, &g_recordKind, 0, "1 2 3 4 1 nil nil", "1 2 3 4 1 nil nil", "dead dead dead dead dead nil"},
    };
    for (const Call& call : calls) {
        lua_pushinteger(L, 42);  // below the frame: must survive the call
        EXPECT_EQ(stack->callHandler(g_handler, cc::LuaRecord{call.record, call.kind}, call.nested), 5);
        ASSERT_EQ(lua_gettop(L), 1);
        EXPECT_EQ(lua_tointeger(L, 1), 42);
        lua_settop(L, 0);
        EXPECT_EQ(eval("table.concat(seen, ' ')"), call.seen);
        EXPECT_EQ(eval("table.concat(after, ' ')"), call.after);
        EXPECT_EQ(eval("earlier[calls]"), call.earlier);
    }
    // Every record a script kept is dead once its call returned, for good:
    // each call had a userdata of its own.
    EXPECT_EQ(eval("(function() local t = {} for i = 1, calls do t[i] = record_value(kept[i]) end "
                   "return table.concat(t, ' ') end)()"),
              "dead dead dead dead dead nil nil");
    EXPECT_EQ(eval("(function() for i = 1, 5 do for j = i + 1, 5 do "
                   "if rawequal(kept[i], kept[j]) then return i .. ' ' .. j end end end return 'none' end)()"),
              "none");

    // An id without a function calls nothing and leaves the kind's userdata dead.
    EXPECT_EQ(stack->callHandler(999999, cc::LuaRecord{&a, &g_recordKind}, 0), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(eval("record_value(kept[1])"), "dead");
    ASSERT_EQ(run("kept, seen, after, earlier, h = nil, nil, nil, nil, nil"), "");

    // A function of variable arguments sees the record; one without
    // parameters cannot. Neither one's calls nor those of a function that
    // takes the record make garbage: a record is no allocation.
    ASSERT_EQ(run("seen, quiet, taken = nil, 0, 0\n"
                  "function every(...) seen = select('#', ...) .. ' ' .. record_value((...)) end\n"
                  "function none() quiet = quiet + 1 end\n"
                  "function takes(r) if r then taken = taken + 1 end end"),
              "");
    int every = ref("every"), none = ref("none"), takes = ref("takes");
    stack->callHandler(every, cc::LuaRecord{&a, &g_recordKind}, 0);
    EXPECT_EQ(eval("seen"), "2 1");
    for (int handler : {none, takes}) {
        stack->callHandler(handler, cc::LuaRecord{&a, &g_recordKind}, 0);  // its parameters are read once
        lua_gc(L, LUA_GCSTOP, 0);
        int before = lua_gc(L, LUA_GCCOUNTB, 0) + 1024 * lua_gc(L, LUA_GCCOUNT, 0);
        for (int i = 0; i < 200; ++i) stack->callHandler(handler, cc::LuaRecord{&a, &g_recordKind}, 0);
        int grown = lua_gc(L, LUA_GCCOUNTB, 0) + 1024 * lua_gc(L, LUA_GCCOUNT, 0) - before;
        lua_gc(L, LUA_GCRESTART, 0);
        EXPECT_EQ(grown, 0) << "bytes for 200 calls of handler " << handler;
    }
    EXPECT_EQ(eval("quiet .. ' ' .. taken"), "201 201");
}

TEST_F(StackTest, ExecuteFunctionWithReader) {
    ASSERT_EQ(run("function two(a) return a, a * 2 end"), "");
    int id = ref("two");
    std::vector<double> got;
    stack->pushInt(21);
    EXPECT_TRUE(stack->executeFunction(id, 1, 2, [&](lua_State* s, int n) {
        for (int i = n; i >= 1; --i) got.push_back(lua_tonumber(s, -i));
        lua_pop(s, n);
    }));
    EXPECT_EQ(got, (std::vector<double>{21, 42}));
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_TRUE(stack->executeFunction(123456, 0, 1, nullptr)) << "no function: true, nothing called";

    ASSERT_EQ(run("function bad() error('x') end"), "");
    EXPECT_FALSE(stack->executeFunction(ref("bad"), 0, 1, nullptr));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(StackTest, ExecuteFunctionToArrayAddsTheLastResultFirst) {
    ASSERT_EQ(run("function many() return true, 2.5, 'three', nil end"), "");
    cc::__Array* results = cc::__Array::create();
    EXPECT_TRUE(stack->executeFunctionToArray(ref("many"), 0, 4, *results));
    ASSERT_EQ(results->count(), 3) << "nil adds nothing";
    EXPECT_EQ(dynamic_cast<cc::__String*>(results->getObjectAtIndex(0))->getCString(), std::string("three"));
    EXPECT_DOUBLE_EQ(dynamic_cast<cc::__Double*>(results->getObjectAtIndex(1))->getValue(), 2.5);
    EXPECT_TRUE(dynamic_cast<cc::__Bool*>(results->getObjectAtIndex(2))->getValue());
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_FALSE(stack->executeFunctionToArray(ref("many"), 0, 0, *results));
}

static int assert_from_native(lua_State* L) {
    LuaEngine::getInstance()->getLuaStack()->handleAssert(lua_tostring(L, 1));
    return 0;
}

TEST_F(StackTest, AssertionsBecomeLuaErrorsOnlyWhileAScriptRuns) {
    EXPECT_FALSE(stack->handleAssert("outside"));
    lua_register(L, "native_assert", assert_from_native);
    ASSERT_EQ(run("msg = nil; function __G__TRACKBACK__(m) msg = m end; function f() native_assert('boom') end"), "");
    EXPECT_EQ(call("f"), 0);
    ASSERT_EQ(run("assert(msg:find('ASSERT FAILED ON LUA EXECUTE: boom', 1, true), msg); __G__TRACKBACK__ = nil"), "");
    EXPECT_EQ(stack->callDepth(), 0);
}

TEST_F(StackTest, KeyAndSignNeedBoth) {
    stack->setXXTeaKeyAndSign("key", 3, "SIGN", 0);
    EXPECT_FALSE(stack->isXXTeaEnabled());
    stack->setXXTeaKeyAndSign("key", 3, "SIGN", 4);
    EXPECT_TRUE(stack->isXXTeaEnabled());
    stack->cleanupXXTeaKeyAndSign();
    EXPECT_FALSE(stack->isXXTeaEnabled());
}

TEST_F(StackTest, ParseConfigCallsTheScriptHook) {
    EXPECT_FALSE(engine->parseConfig(1, "x"));
    ASSERT_EQ(run("function __onParseConfig(kind, text) return kind == 1 and text == 'cfg' end"), "");
    lua_pushinteger(L, 5);
    EXPECT_TRUE(engine->parseConfig(1, "cfg"));
    EXPECT_FALSE(engine->parseConfig(2, "cfg"));
    EXPECT_EQ(lua_gettop(L), 1) << "the stack is left as it was";
    ASSERT_EQ(run("function __onParseConfig() error('x') end"), "");
    EXPECT_FALSE(engine->parseConfig(1, "cfg"));
    ASSERT_EQ(run("__onParseConfig = nil"), "");
}

TEST_F(StackTest, ReallocatedHandlersCallTheSameFunction) {
    ASSERT_EQ(run("function f() return 11 end"), "");
    int id = ref("f");
    int copy = engine->reallocateScriptHandler(id);
    EXPECT_GT(copy, id);
    EXPECT_EQ(lua_gettop(L), 0);
    stack->removeScriptHandler(id);
    EXPECT_EQ(stack->executeFunctionByHandler(copy, 0), 11);
    EXPECT_EQ(stack->executeFunctionByHandler(id, 0), 0);
    EXPECT_EQ(engine->reallocateScriptHandler(id), -1);
}

// The engine's own operations leave what lies below them on the stack: a
// coroutine.resume frame or a caller's values are not theirs to drop.
TEST_F(StackTest, EngineOperationsKeepTheValuesBelowThem) {
    ASSERT_EQ(run("function g() return 4 end; function f() end"), "");
    int id = ref("f");
    struct Case {
        const char* name;
        std::function<void()> op;
    } cases[] = {
        {"reallocateScriptHandler", [&] { EXPECT_GT(engine->reallocateScriptHandler(id), 0); }},
        {"reallocateScriptHandler of no function", [&] { EXPECT_EQ(engine->reallocateScriptHandler(999999), -1); }},
        {"executeString", [&] { EXPECT_EQ(engine->executeString("return 3"), 3); }},
        {"executeString that fails to load", [&] { EXPECT_EQ(engine->executeString("this is not lua"), 0); }},
        {"executeString that raises", [&] { EXPECT_EQ(engine->executeString("error('x')"), 0); }},
        {"executeScriptFile", [&] { EXPECT_EQ(engine->executeScriptFile("no_such_script_anywhere"), 0); }},
        {"executeGlobalFunction", [&] { EXPECT_EQ(engine->executeGlobalFunction("g"), 4); }},
        {"executeGlobalFunction of no function", [&] { EXPECT_EQ(engine->executeGlobalFunction("nothing"), 0); }},
        {"handleAssert outside a script", [&] { EXPECT_FALSE(engine->handleAssert("outside")); }},
    };
    for (const Case& c : cases) {
        lua_pushstring(L, "below");
        lua_pushinteger(L, 7);
        c.op();
        ASSERT_EQ(lua_gettop(L), 2) << c.name;
        EXPECT_STREQ(lua_tostring(L, 1), "below") << c.name;
        EXPECT_EQ(lua_tointeger(L, 2), 7) << c.name;
        lua_settop(L, 0);
    }
}

int g_copiedHandler = 0;

// engine_op(name): runs one of the engine's own operations on the main state,
// from whatever coroutine calls it.
int engine_op(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    LuaEngine* engine = LuaEngine::getInstance();
    if (name == "reallocateScriptHandler")
        engine->reallocateScriptHandler(g_copiedHandler);
    else if (name == "executeString")
        engine->executeString("return 1");
    else if (name == "executeScriptFile")
        engine->executeScriptFile("no_such_script_anywhere");
    else if (name == "executeGlobalFunction")
        engine->executeGlobalFunction("tostring");
    else if (name == "handleAssert")
        engine->handleAssert("outside");  // raises: a script is running
    return 0;
}

// Inside a nested coroutine, the operations leave the main state's frame of
// coroutine.resume alone: the outer coroutine, held only there, survives a
// collection (a weak table tells; a freed coroutine would often go on
// working from memory not yet reused) and returns its values.
TEST_F(StackTest, EngineOperationsInANestedCoroutineKeepTheOuterOne) {
    ASSERT_EQ(run("function f() end"), "");
    g_copiedHandler = ref("f");
    lua_register(L, "engine_op", engine_op);
    for (const char* op :
         {"reallocateScriptHandler", "executeString", "executeScriptFile", "executeGlobalFunction", "handleAssert"}) {
        std::string code = std::string("local op = '") + op + "'\n" + R"(
            local weak = setmetatable({}, {__mode = 'k'})
            local ok, a, b = coroutine.resume(coroutine.create(function(x)
              weak[coroutine.running()] = true
              local inner = coroutine.create(function()
                pcall(engine_op, op)
                pcall(engine_op, op)
                collectgarbage('collect')
                collectgarbage('collect')
                alive = next(weak) ~= nil
                coroutine.yield()
              end)
              assert(coroutine.resume(inner))
              collectgarbage('collect')
              collectgarbage('collect')
              local y = coroutine.yield(x + 1)
              return y
            end), 41)
            got = tostring(alive) .. ' ' .. tostring(ok) .. ' ' .. tostring(a) .. ' ' .. tostring(b))";
        ASSERT_EQ(run(code), "") << op;
        EXPECT_EQ(eval("got"), "true true 42 nil") << op << ": the outer coroutine lives, and resume gives its values";
    }
}

TEST_F(StackTest, PushesOfPlainValues) {
    stack->pushFloat(0.5f);
    stack->pushLong(1L << 40);
    stack->pushString("ab\0cd", 5);
    stack->pushString(nullptr);
    stack->pushObject(nullptr, "cc.Node");
    EXPECT_EQ(lua_gettop(L), 5);
    EXPECT_DOUBLE_EQ(lua_tonumber(L, 1), 0.5);
    EXPECT_DOUBLE_EQ(lua_tonumber(L, 2), double(1L << 40));
    size_t len = 0;
    lua_tolstring(L, 3, &len);
    EXPECT_EQ(len, 5u);
    EXPECT_TRUE(lua_isnil(L, 4));
    EXPECT_TRUE(lua_isnil(L, 5)) << "a null object pushes nil";
}

TEST_F(StackTest, TheCollectorRunsAfterLaunch) {
    // It waited while the modules registered.
    ASSERT_EQ(run(test_support::kCollectorRuns), "");
}

TEST_F(StackTest, ACModuleThatAScriptRequiresFindsTheLuaApi) {
    // The interpreter is linked into the program; a C module from the system's
    // Lua path (LuaFileSystem here) calls the program's Lua API.
    ASSERT_EQ(run("local lfs = require('lfs'); assert(type(lfs.currentdir()) == 'string')"), "");
}

}  // namespace
