// The handler registry, its Lua class and the call-func action.
#include "2d/Node.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "host_test_util.h"

using cc::ScriptHandlerKind;
using cc::ScriptHandlerMgr;

namespace {

// Pushes the function registered under id, checks whether it is still a function, then pops it so
// the stack is left as it was. The tests use it to see whether the registry has released an id: in
// FunctionReferences a removed id pushes nil.
bool functionAlive(lua_State* L, int id) {
    luaref_push_function_by_refid(L, id);
    bool alive = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return alive;
}

}  // namespace

using HandlerMgrTest = HostState;

TEST_F(HandlerMgrTest, OneHandlerPerKindAndTheReplacedOneIsReleased) {
    auto* mgr = ScriptHandlerMgr::getInstance();
    int object = 0;
    int first = recorder(), second = recorder(), other = recorder();
    // Three adds to one object. The second NODE add replaces the first. Reading back, the keypad
    // pair comes first and the new NODE pair last, so a replaced pair is dropped and the new one
    // appended rather than written into the old slot.
    mgr->addObjectHandler(&object, first, ScriptHandlerKind::NODE);
    mgr->addObjectHandler(&object, other, 5);
    mgr->addObjectHandler(&object, second, ScriptHandlerKind::NODE);
    const auto& pairs = mgr->objectHandlers().at(&object);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], std::make_pair(ScriptHandlerKind::LAYER_KEYPAD, other));
    EXPECT_EQ(pairs[1], std::make_pair(ScriptHandlerKind::NODE, second));
    // Kind 0 reads back the handler added as NODE.
    EXPECT_EQ(mgr->getObjectHandler(&object, 0), second);
    // The function of the replaced NODE handler has lost its reference.
    EXPECT_FALSE(functionAlive(L, first));
    EXPECT_TRUE(functionAlive(L, second));

    // Removing one kind releases that kind's function, and a later lookup of the kind yields 0.
    mgr->removeObjectHandler(&object, ScriptHandlerKind::NODE);
    EXPECT_FALSE(functionAlive(L, second));
    EXPECT_EQ(mgr->getObjectHandler(&object, 0), 0);
    // Removing all handlers releases the rest and drops the object's entry entirely, not just its
    // pairs.
    mgr->removeObjectAllHandlers(&object);
    EXPECT_FALSE(functionAlive(L, other));
    EXPECT_EQ(mgr->objectHandlers().count(&object), 0u);

    // Null objects and unknown objects are refused quietly.
    mgr->addObjectHandler(nullptr, 1, 0);
    // &first is an address that was never registered, so removing it is a no-op. The final empty()
    // check shows that the nullptr add left no entry either.
    mgr->removeObjectHandler(nullptr, 0);
    mgr->removeObjectAllHandlers(&first);
    EXPECT_EQ(mgr->getObjectHandler(nullptr, 0), 0);
    EXPECT_TRUE(mgr->objectHandlers().empty());
}

TEST_F(HandlerMgrTest, CustomKinds) {
    auto* mgr = ScriptHandlerMgr::getInstance();
    int widget = 0, layer = 0, control = 0;
    // On an object with no pairs, the first custom kind is CUSTOM_HANDLER_BASE, which the next
    // lines treat as 10000. The second is one above it.
    EXPECT_EQ(mgr->addCustomHandler(&widget, 11), ScriptHandlerKind::CUSTOM_HANDLER_BASE);
    EXPECT_EQ(static_cast<int>(mgr->addCustomHandler(&widget, 12)), 10001);
    // Removing both pairs leaves an empty vector in the map. The next custom kind starts from the
    // base again rather than continuing at 10002.
    mgr->removeObjectHandler(&widget, 10000);
    mgr->removeObjectHandler(&widget, 10001);
    ASSERT_EQ(mgr->objectHandlers().count(&widget), 1u);  // the entry stays
    EXPECT_EQ(static_cast<int>(mgr->addCustomHandler(&widget, 13)), 10000);

    // The custom kind is one above the last pair's kind, even far below the base: 5 gives 6.
    mgr->addObjectHandler(&layer, 21, 5);
    EXPECT_EQ(static_cast<int>(mgr->addCustomHandler(&layer, 22)), 6);

    // Two pairs of one kind: the earlier one is found and removed first.
    mgr->addObjectHandler(&control, 31, 7);
    // The last pair is kind 6, so the custom kind is 6 + 1 = 7, not 8. It duplicates the kind-7
    // pair added before.
    mgr->addObjectHandler(&control, 32, 6);
    EXPECT_EQ(static_cast<int>(mgr->addCustomHandler(&control, 33)), 7);
    // With two kind-7 pairs, lookup returns the earlier one (31). After removing kind 7, the later
    // one (33) is found.
    EXPECT_EQ(mgr->getObjectHandler(&control, 7), 31);
    mgr->removeObjectHandler(&control, 7);
    EXPECT_EQ(mgr->getObjectHandler(&control, 7), 33);
}

TEST_F(HandlerMgrTest, LuaClassRegistersAndRemoves) {
    cc::Node* node = cc::Node::create();
    // The node is reached from Lua as the global "node".
    stack->pushObject(node, "cc.Node");
    lua_setglobal(L, "node");
    auto* mgr = ScriptHandlerMgr::getInstance();
    // The script checks that getInstance hands back the same userdata on each call and that
    // registerScriptHandler returns no values. It also passes a fractional kind.
    ASSERT_EQ(run(R"(
        local m = ScriptHandlerMgr:getInstance()
        assert(m == ScriptHandlerMgr:getInstance())
        assert(select("#", m:registerScriptHandler(node, make_recorder(1), 0)) == 0)
        m:registerScriptHandler(node, make_recorder(2), 5.9)
    )"),
              "");
    int nodeHandler = mgr->getObjectHandler(node, 0);
    EXPECT_NE(nodeHandler, 0);
    EXPECT_NE(mgr->getObjectHandler(node, 5), 0);  // 5.9 truncated
    // The handler was made by make_recorder(1), and executing it returns that 1 to C++.
    EXPECT_EQ(stack->executeFunctionByHandler(nodeHandler, 0), 1);
    EXPECT_EQ(run("ScriptHandlerMgr:getInstance():unregisterScriptHandler(node, 0)"), "");
    EXPECT_EQ(mgr->getObjectHandler(node, 0), 0);
    EXPECT_FALSE(functionAlive(L, nodeHandler));
    EXPECT_EQ(run("ScriptHandlerMgr:getInstance():removeObjectAllHandlers(node)"), "");
    EXPECT_EQ(mgr->objectHandlers().count(node), 0u);

    // A nil object registers nothing and references no function.
    // (Other tests of this process may have left their own entries.)
    int functions = registryTableSize("luaref_refid_function_mapping");
    size_t objects = mgr->objectHandlers().size();
    EXPECT_EQ(run("ScriptHandlerMgr:getInstance():registerScriptHandler(nil, function() end, 0)"), "");
    EXPECT_EQ(registryTableSize("luaref_refid_function_mapping"), functions);
    EXPECT_EQ(mgr->objectHandlers().size(), objects);
}

TEST_F(HandlerMgrTest, LuaClassMessages) {
    cc::Node* node = cc::Node::create();
    stack->pushObject(node, "cc.Node");
    lua_setglobal(L, "node");
    ASSERT_EQ(run("m = ScriptHandlerMgr:getInstance()"), "");
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"ScriptHandlerMgr.getInstance(5)",
         "test:1: error in function 'getInstance'.\n     argument #1 is 'number'; 'ScriptHandlerMgr' expected.\n"},
        {"ScriptHandlerMgr:getInstance(1)",
         "test:1: error in function 'getInstance'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"m:registerScriptHandler(node, 5, 0)",
         "test:1: error in function 'registerScriptHandler'.\n     argument #3 is 'number'; '[not function]' "
         "expected.\n"},
        {"m:registerScriptHandler(m, print, 0)",
         "test:1: error in function 'registerScriptHandler'.\n     argument #2 is 'ScriptHandlerMgr'; 'cc.Ref' "
         "expected.\n"},
        {"m:registerScriptHandler(node, print)",
         "test:1: error in function 'registerScriptHandler'.\n     argument #4 is '[no object]'; 'number' "
         "expected.\n"},
        {"m:unregisterScriptHandler(node, 'x')",
         "test:1: error in function 'unregisterScriptHandler'.\n     argument #3 is 'string'; 'number' expected.\n"},
        {"m:removeObjectAllHandlers(node, 1)",
         "test:1: error in function 'removeObjectAllHandlers'.\n     argument #3 is 'number'; '[no object]' "
         "expected.\n"},
        {"ScriptHandlerMgr.registerScriptHandler(nil, node, print, 0)",
         "test:1: invalid 'scriptHanlderMgr' in function 'bridge_cc_ScriptHandlerMgr_registerScriptHandler00'\n"},
        {"ScriptHandlerMgr.unregisterScriptHandler(nil, node, 0)",
         "test:1: invalid 'scriptHanlderMgr' in function 'bridge_cc_ScriptHandlerMgr_unregisterScriptHandler00'\n"},
        {"ScriptHandlerMgr.removeObjectAllHandlers(nil, node)",
         "test:1: invalid 'scriptHanlderMgr' in function 'bridge_cc_ScriptHandlerMgr_removeObjectAllHandlers00'\n"},
    };
    // None of the failing calls may keep a function reference, including the one where print is a
    // valid function but the object is wrong.
    int functions = registryTableSize("luaref_refid_function_mapping");
    for (const auto& c : cases) EXPECT_EQ(run(c.code), c.message) << c.code;
    EXPECT_EQ(registryTableSize("luaref_refid_function_mapping"), functions);
    // The class table carries a raw ".isclass" field. ScheduleHandlerDelegate is reachable through
    // the registry but is not a global.
    EXPECT_EQ(eval("rawget(ScriptHandlerMgr, '.isclass')"), "true");
    EXPECT_EQ(eval("rawget(_G, 'ScheduleHandlerDelegate')"), "nil");
    EXPECT_EQ(eval("type(debug.getregistry().ScheduleHandlerDelegate)"), "table");
}

TEST_F(HandlerMgrTest, CallFuncCloneSharesTheFunctionUnderItsOwnId) {
    auto* mgr = ScriptHandlerMgr::getInstance();
    std::vector<std::pair<void*, cc::Node*>> seen;
    // The callback records its self and target. execute() should supply both, as the checks at the
    // end show.
    auto* action = cc::LuaCallFunc::create([&](void* self, cc::Node* target) { seen.emplace_back(self, target); });
    ASSERT_NE(action, nullptr);
    // Cloning needs a CALLFUNC handler on the original and yields null without one.
    EXPECT_EQ(action->clone(), nullptr);  // no CALLFUNC handler yet

    int handler = recorder("'same'");
    mgr->addObjectHandler(action, handler, ScriptHandlerKind::CALLFUNC);
    // The clone gets its own handler id. Both ids push the raw-equal function.
    cc::LuaCallFunc* copy = action->clone();
    ASSERT_NE(copy, nullptr);
    int copyHandler = mgr->getObjectHandler(copy, ScriptHandlerKind::CALLFUNC);
    EXPECT_NE(copyHandler, 0);
    EXPECT_NE(copyHandler, handler);
    luaref_push_function_by_refid(L, handler);
    luaref_push_function_by_refid(L, copyHandler);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);
    // The ids are independent: removing the original's handlers releases only its id, and the
    // copy's function stays alive.
    mgr->removeObjectAllHandlers(action);
    EXPECT_TRUE(functionAlive(L, copyHandler));
    EXPECT_FALSE(functionAlive(L, handler));

    // The copy runs first, so seen[0] is the copy. Each action passes itself as self and a null
    // target, since neither runs on a node.
    copy->execute();
    action->execute();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, copy);
    EXPECT_EQ(seen[1].first, action);
    EXPECT_EQ(seen[0].second, nullptr);  // not running on a node

    EXPECT_NE(cc::ScheduleHandlerDelegate::create(), nullptr);
}
