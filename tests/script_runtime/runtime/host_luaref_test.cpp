// The object and function registry, with engine objects and their death.
#include <typeinfo>
#include <vector>

#include "2d/Layer.h"
#include "2d/Node.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "host_test_util.h"

using cc::Node;

namespace {

// A reference-counted class the type maps do not know.
class Unregistered : public cc::Ref {
public:
    // Tests create these with new and release them by hand, while Node::create objects are freed
    // by drain().
    Unregistered() = default;
};

}  // namespace

using LuaRefTest = HostState;

TEST_F(LuaRefTest, SamePushGivesSameUserdataAndKeepsTheFirstRecords) {
    Node* node = Node::create();
    // The second push asks for the wider cc.Ref. It gives the same userdata and leaves the
    // recorded type at the first push's cc.Node.
    ASSERT_EQ(luaref_push_object(L, node->_objectId, &node->_luaId, node, "cc.Node"), 0);
    ASSERT_EQ(luaref_push_object(L, node->_objectId, &node->_luaId, node, "cc.Ref"), 0);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    // The first push stores the object id in the Lua id slot.
    EXPECT_EQ(node->_luaId, node->_objectId);
    lua_setglobal(L, "n");
    lua_pop(L, 1);
    EXPECT_EQ(eval("debug.getregistry().luaref_refid_type_mapping[" + std::to_string(node->_luaId) + "]"), "cc.Node");
    EXPECT_EQ(eval("bridge.type(n)"), "cc.Node");
    // Two pushes of one object root a single userdata.
    EXPECT_EQ(registryTableSize("bridge_value_root"), 1);
    // Both pushed values have been consumed, one by setglobal and one by pop.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaRefTest, PushesUnderTheMostDerivedRegisteredType) {
    cc::Layer* layer = cc::Layer::create();
    // Asked for cc.Node, the push still yields cc.Layer, because the type map has an entry for
    // Layer's run-time type. The recorded type is cc.Layer too.
    stack->pushObject(layer, "cc.Node");
    EXPECT_STREQ(bridge_typename(L, -1), "cc.Layer");
    lua_settop(L, 0);
    EXPECT_EQ(eval("debug.getregistry().luaref_refid_type_mapping[" + std::to_string(layer->_luaId) + "]"), "cc.Layer");
    EXPECT_STREQ(luaconv_type_name<cc::Ref>(layer, "x"), "cc.Layer");
    // A null object has no type name. An object whose class has no map entry gets the default that
    // was passed in.
    EXPECT_EQ(luaconv_type_name<cc::Ref>(nullptr, "x"), nullptr);
    Unregistered* u = new Unregistered();
    EXPECT_STREQ(luaconv_type_name<cc::Ref>(u, "cc.Ref"), "cc.Ref");
    u->release();
}

// Pushes of an object Lua knows take a quick way when its rooted userdata
// wears the type already; each step's result must still be the full push's:
// the one userdata, its class (kept when it derives from the type asked
// for, narrowed otherwise), its peer, and one root entry.
TEST_F(LuaRefTest, PushesOfAKnownObjectKeepItsUserdataClassPeerAndRoot) {
    struct Step {
        const char* given;   // the default type of the push
        const char* script;  // run with the pushed object as "o", or null
        const char* type;    // bridge.type of the result
    };
    struct Case {
        const char* what;
        bool registered;  // a cc.Node, else a class the type maps do not know
        std::vector<Step> steps;
    };
    // In the unknown-class case, cc.Ref gives cc.Ref and cc.Node narrows it to cc.Node. A later
    // cc.Ref keeps cc.Node, because cc.Node derives from cc.Ref.
    const std::vector<Case> cases = {
        {"same type", true, {{"cc.Node", nullptr, "cc.Node"}, {"cc.Node", nullptr, "cc.Node"}}},
        {"a peer",
         true,
         {{"cc.Node", "o.extra = 7", "cc.Node"},
          {"cc.Node", "assert(o.extra == 7)", "cc.Node"},
          {"cc.Node", "assert(o.extra == 7)", "cc.Node"}}},
        {"unknown class, wider then narrower then wider",
         false,
         {{"cc.Ref", nullptr, "cc.Ref"},
          {"cc.Node", nullptr, "cc.Node"},
          {"cc.Ref", nullptr, "cc.Node"},
          {"cc.Node", nullptr, "cc.Node"}}},
        {"cast to a base in between",
         true,
         {{"cc.Node", "b = bridge.cast(o, 'cc.Ref')", "cc.Node"}, {"cc.Node", nullptr, "cc.Node"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Baseline of rooted userdata, so each case can check that the object adds exactly one
        // entry.
        int root = registryTableSize("bridge_value_root");
        // A Node finds its class through the type map. An Unregistered object only has the default
        // passed to each push.
        cc::Ref* object = c.registered ? static_cast<cc::Ref*>(Node::create()) : new Unregistered();
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.given);
            ASSERT_EQ(luaref_push_object(L, object->_objectId, &object->_luaId, object, s.given), 0);
            if (lua_gettop(L) > 1) {
                EXPECT_TRUE(lua_rawequal(L, 1, 2)) << "one userdata";
            }
            lua_pushvalue(L, -1);
            // The global o lets the step's script reach the pushed userdata. It also lets the case
            // check afterwards that o became null.
            lua_setglobal(L, "o");
            if (s.script) {
                EXPECT_EQ(run(s.script), "");
            }
            EXPECT_STREQ(bridge_typename(L, -1), s.type);
            lua_pop(L, 1);
            lua_settop(L, 1);
            // However many steps push the object, it stays rooted once.
            EXPECT_EQ(registryTableSize("bridge_value_root"), root + 1);
        }
        lua_settop(L, 0);
        // Removing by id unroots the userdata and makes o null. The Lua id is zeroed because the
        // registry no longer knows it.
        EXPECT_EQ(luaref_remove_object_by_refid(L, object->_luaId), 0);
        object->_luaId = 0;
        EXPECT_EQ(registryTableSize("bridge_value_root"), root);
        EXPECT_EQ(eval("bridge.isnull(o)"), "true");
        // Nodes are freed by the fixture's drain. The unknown class was made with new and is
        // released here.
        if (!c.registered) object->release();
        // Clears the globals, so the next case cannot see this case's userdata.
        run("o, b = nil, nil");
    }
}

// The Lua type of a class follows the type map when it is refilled, also
// after pushes found the type before.
TEST_F(LuaRefTest, TheTypeOfAClassFollowsARefilledTypeMap) {
    Node* node = Node::create();
    EXPECT_STREQ(luaconv_type_name<cc::Ref>(node, "cc.Ref"), "cc.Node");
    // A copy, so the map can be emptied and refilled within the test and then restored for the
    // tests after it.
    auto saved = g_luaTypeNames;
    // With the map empty, the default type is returned. Refilling it with a different name for
    // Node is picked up at once, so nothing found earlier is reused.
    g_luaTypeNames.clear();
    EXPECT_STREQ(luaconv_type_name<cc::Ref>(node, "cc.Ref"), "cc.Ref");
    g_luaTypeNames[typeid(Node).name()] = "cc.Layer";
    EXPECT_STREQ(luaconv_type_name<cc::Ref>(node, "cc.Ref"), "cc.Layer");
    g_luaTypeNames = saved;
    EXPECT_STREQ(luaconv_type_name<cc::Ref>(node, "cc.Ref"), "cc.Node");
}

TEST_F(LuaRefTest, NullObjectOrSlotPushesNil) {
    int slot = 0;
    // A null object or a null id slot pushes nil and returns -1. The slot is left untouched.
    EXPECT_EQ(luaref_push_object(L, 1, &slot, nullptr, "cc.Node"), -1);
    Node* node = Node::create();
    EXPECT_EQ(luaref_push_object(L, 1, nullptr, node, "cc.Node"), -1);
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_TRUE(lua_isnil(L, 1) && lua_isnil(L, 2));
    EXPECT_EQ(slot, 0);
    lua_settop(L, 0);
}

TEST_F(LuaRefTest, FreedObjectIsClearedUnrootedAndLosesPeerAndHandlers) {
    int baseRoot = registryTableSize("bridge_value_root");
    int baseFunctions = registryTableSize("luaref_refid_function_mapping");
    Node* node = Node::create();
    node->setTag(5);
    stack->pushObject(node, "cc.Node");
    lua_setglobal(L, "saved");
    // The field lands in the node's peer table, which is also kept in the global peer.
    ASSERT_EQ(run("saved.field = 1; peer = bridge.getpeer(saved)"), "");
    EXPECT_EQ(eval("saved:getTag()"), "5");
    int handler = recorder();
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(node, handler, cc::ScriptHandlerKind::NODE);
    // The object cast to a base dies with it; a cast into another hierarchy is refused.
    ASSERT_EQ(
        run("other = bridge.cast(saved, 'cc.Ref'); assert(other); assert(bridge.cast(saved, 'cc.Director') == nil)"),
        "");
    // Draining frees the node. Everything attached to it is then checked: userdata and cast copy
    // become null, peer detached, rooting and records gone, handler released.
    drain();  // the engine frees the node

    EXPECT_EQ(eval("bridge.isnull(saved)"), "true");
    EXPECT_EQ(eval("bridge.isnull(other)"), "true");
    EXPECT_EQ(eval("bridge.getpeer(saved)"), "nil");
    EXPECT_EQ(eval("saved.field"), "nil");
    // The detached peer keeps its fields as an ordinary table.
    EXPECT_EQ(eval("peer.field"), "1");  // the old peer is just a table now
    // Methods check self through bridge_toself, which raises the "destroyed" error even when
    // called with the cast copy.
    EXPECT_EQ(run("saved:getTag()"),
              "test:1: invalid self in function 'cc.Node:getTag': the cc.Node object was destroyed");
    EXPECT_EQ(run("cc.Node.getTag(other)"),
              "test:1: invalid self in function 'cc.Node:getTag': the cc.Node object was destroyed");
    EXPECT_EQ(registryTableSize("bridge_value_root"), baseRoot);
    // Both records are empty only because no other object is alive in Lua at this point.
    EXPECT_EQ(registryTableSize("luaref_refid_ptr_mapping"), 0);
    EXPECT_EQ(registryTableSize("luaref_refid_type_mapping"), 0);
    EXPECT_EQ(registryTableSize("luaref_refid_function_mapping"), baseFunctions);
    EXPECT_TRUE(cc::ScriptHandlerMgr::getInstance()->objectHandlers().empty());
}

TEST_F(LuaRefTest, TenThousandCyclesLeaveTheTablesAsTheyWere) {
    int root = registryTableSize("bridge_value_root");
    int functions = registryTableSize("luaref_refid_function_mapping");
    int box = refBoxSize();
    for (int i = 0; i < 10000; ++i) {
        Node* node = Node::create();
        stack->pushObject(node, "cc.Node");
        // Setting a field on the userdata stores it in its peer, so each cycle also creates and
        // must drop a peer.
        lua_pushnumber(L, i);
        lua_setfield(L, -2, "index");  // a field in its peer
        lua_pop(L, 1);
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(node, recorder(), cc::ScriptHandlerKind::NODE);
        // Each node is freed in its own cycle, with a handler and a peer attached.
        drain();
    }
    EXPECT_EQ(registryTableSize("luaref_refid_ptr_mapping"), 0);
    EXPECT_EQ(registryTableSize("luaref_refid_type_mapping"), 0);
    EXPECT_EQ(registryTableSize("bridge_value_root"), root);
    EXPECT_EQ(registryTableSize("luaref_refid_function_mapping"), functions);
    // The box size is compared after a full collection, so freed userdata must leave no entry
    // behind.
    EXPECT_EQ(refBoxSize(), box);
    EXPECT_TRUE(cc::ScriptHandlerMgr::getInstance()->objectHandlers().empty());
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaRefTest, RemovalResults) {
    // Results: id 0 gives -1, and an unknown id gives -2 with nothing printed.
    EXPECT_EQ(luaref_remove_object_by_refid(L, 0), -1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(luaref_remove_object_by_refid(L, 987654), -2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Recorded under a type without metatable: nothing was pushed, no userdata.
    Unregistered* u = new Unregistered();
    // A type with no registered metatable pushes nil, yet the id is recorded. Removing it then
    // gives -3.
    luaref_push_object(L, u->_objectId, &u->_luaId, u, "cc.NotRegistered");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(luaref_remove_object_by_refid(L, u->_luaId), -3);

    // Recorded without a type.
    Unregistered* v = new Unregistered();
    // Recording without a type makes removal return -1 and print a line naming the id.
    luaref_push_object(L, v->_objectId, &v->_luaId, v, nullptr);
    lua_pop(L, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(luaref_remove_object_by_refid(L, v->_luaId), -1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("[LUA ERROR] remove CCObject with NULL type, refid: " + std::to_string(v->_luaId), 0), 0u)
        << out;
    EXPECT_EQ(lua_gettop(L), 0);
    // Zeroed because removal already forgot these ids. The objects are then released by hand, as
    // they were made with new.
    u->_luaId = v->_luaId = 0;  // already forgotten
    u->release();
    v->release();
}

TEST_F(LuaRefTest, FunctionReferences) {
    ASSERT_EQ(run("f = function() return 1 end"), "");
    lua_getglobal(L, "f");
    lua_pushnumber(L, 3);
    // Slot 1 holds the function and slot 2 a number. Referencing the number returns 0 and uses no
    // id, so the next success is a + 1.
    int a = luaref_ref_function(L, 1, 0);
    int none = luaref_ref_function(L, 2, 0);
    int b = luaref_ref_function(L, 1, 0);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(b, a + 1);  // a failed reference does not take an id
    EXPECT_GE(a, 1);
    lua_settop(L, 0);
    luaref_push_function_by_refid(L, a);
    lua_getglobal(L, "f");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);
    // Removing a leaves b, which references the same function, still pushable.
    luaref_remove_function_by_refid(L, a);
    luaref_push_function_by_refid(L, a);
    EXPECT_TRUE(lua_isnil(L, -1));
    luaref_push_function_by_refid(L, b);
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_settop(L, 0);
}

TEST_F(LuaRefTest, FunctionAndTableTests) {
    lua_pushnumber(L, 1);
    ASSERT_EQ(run("g = function() end"), "");
    lua_getglobal(L, "g");
    bridge_Error err{0, 0, nullptr};
    // Positive and negative indices of one function both pass and leave err.type null.
    EXPECT_EQ(luaref_is_function(L, 2, "LUA_FUNCTION", 0, &err), 1);
    EXPECT_EQ(luaref_is_function(L, -1, "LUA_FUNCTION", 0, &err), 1);
    EXPECT_EQ(err.type, nullptr);
    // On a number, the error names "[not function]" and the index checked.
    EXPECT_EQ(luaref_is_function(L, 1, "LUA_FUNCTION", 0, &err), 0);
    EXPECT_STREQ(err.type, "[not function]");
    EXPECT_EQ(err.index, 1);
    // Slot 3 is empty. With the fourth argument 1 it still fails, and err.index records 3.
    EXPECT_EQ(luaref_is_function(L, 3, "LUA_FUNCTION", 1, &err), 0);
    EXPECT_EQ(err.index, 3);
    // A failed table check reports the expected type name, "table".
    EXPECT_EQ(luaref_is_table(L, 1, "", 0, &err), 0);
    EXPECT_STREQ(err.type, "table");
    lua_settop(L, 0);
}

TEST_F(LuaRefTest, DumpStack) {
    lua_pushboolean(L, 1);
    lua_pushnumber(L, 2.5);
    lua_pushstring(L, "s");
    lua_newtable(L);
    testing::internal::CaptureStdout();
    // Lists from the top down with negative indices and ends with a blank line. A null label
    // leaves the text after "stack: " empty, which is how two is built from one.
    luaref_dump_stack(L, "here");
    luaref_dump_stack(L, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    std::string one =
        "Total [4] in lua stack: here\n  [-1] table\n  [-2] string s\n  [-3] number 2.5\n  [-4] boolean true\n\n";
    std::string two = one;
    two.replace(two.find("here"), 4, "");
    EXPECT_EQ(out, one + two);
    lua_settop(L, 0);
}
