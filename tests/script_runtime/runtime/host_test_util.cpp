/*
 * Sets up the shared fixture for the runtime tests. Each test starts the engine, takes its Lua
 * stack, registers a small set of engine classes and their run-time type names through the bridge,
 * and loads Lua helpers. The helpers format values and append each handler call to the global
 * "calls". run, recorder, takeCalls and the registry counters all restore the stack top, so tests
 * can compare stack heights after them. TearDown drains the autorelease pool before the base
 * TearDown runs, so created objects die within the test.
 */
#include "host_test_util.h"

#include <typeinfo>

#include "2d/Layer.h"
#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "actions/ActionInstant.h"
#include "base/AutoreleasePool.h"
#include "events/Event.h"
#include "events/Touch.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"

namespace {

int node_getTag(lua_State* L) {
    // bridge_toself checks that self is a live cc.Node. For a destroyed one it raises the "the
    // cc.Node object was destroyed" error the luaref tests expect.
    auto* self = static_cast<cc::Node*>(bridge_toself(L, "cc.Node", "cc.Node:getTag"));
    lua_pushnumber(L, self->getTag());
    return 1;
}

// The user type is registered before the class is declared. An empty base makes the class a root
// of its own.
void declare(lua_State* L, const char* shortName, const char* type, const char* base) {
    bridge_usertype(L, type);
    bridge_cclass(L, shortName, type, base, nullptr);
}

}  // namespace

void register_host_test_classes(lua_State* L) {
    bridge_open(L);
    // The globals table is the target in which the cc and ccs modules are created. It is popped at
    // the end.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    declare(L, "Ref", "cc.Ref", "");
    declare(L, "Node", "cc.Node", "cc.Ref");
    // Reopens Node's class table so that getTag is added as a method.
    bridge_beginmodule(L, "Node");
    bridge_function(L, "getTag", node_getTag);
    bridge_endmodule(L);
    declare(L, "Layer", "cc.Layer", "cc.Node");
    declare(L, "MenuItem", "cc.MenuItem", "cc.Node");
    declare(L, "Touch", "cc.Touch", "cc.Ref");
    declare(L, "Event", "cc.Event", "cc.Ref");
    declare(L, "EventCustom", "cc.EventCustom", "cc.Event");
    declare(L, "Action", "cc.Action", "cc.Ref");
    declare(L, "TableView", "cc.TableView", "cc.Node");
    declare(L, "TableViewCell", "cc.TableViewCell", "cc.Node");
    declare(L, "Director", "cc.Director", "");  // a root of its own, as the real one
    bridge_endmodule(L);
    bridge_module(L, "ccs", 0);
    bridge_beginmodule(L, "ccs");
    declare(L, "Armature", "ccs.Armature", "cc.Node");
    declare(L, "Bone", "ccs.Bone", "cc.Node");
    bridge_endmodule(L);
    lua_pop(L, 1);
    // Keys are typeid names, so an object's dynamic type can be mapped to its Lua class. cc.Ref
    // and the classes without an entry fall back to the default type of a push.
    g_luaTypeNames[typeid(cc::Node).name()] = "cc.Node";
    g_luaTypeNames[typeid(cc::Layer).name()] = "cc.Layer";
    g_luaTypeNames[typeid(cc::MenuItem).name()] = "cc.MenuItem";
    g_luaTypeNames[typeid(cc::Touch).name()] = "cc.Touch";
    g_luaTypeNames[typeid(cc::Event).name()] = "cc.Event";
    g_luaTypeNames[typeid(cc::EventCustom).name()] = "cc.EventCustom";
}

void HostState::SetUp() {
    Launched::SetUp();
    engine = cc::LuaEngine::getInstance();
    stack = engine->getLuaStack();
    register_host_test_classes(L);
    // describe renders userdata as its type, with "(null)" once freed. Tables become lists in
    // braces and strings are quoted. make_recorder returns a closure that appends "(args)" to
    // calls and returns its result.
    const char* helpers = R"lua(
        calls = {}
        function describe(v)
            local t = type(v)
            if t == "userdata" then
                return bridge.type(v) .. (bridge.isnull(v) and "(null)" or "")
            elseif t == "table" then
                local parts = {}
                for i = 1, #v do parts[i] = describe(v[i]) end
                return "{" .. table.concat(parts, ",") .. "}"
            elseif t == "string" then
                return '"' .. v .. '"'
            end
            return tostring(v)
        end
        function make_recorder(result)
            return function(...)
                local parts = {}
                for i = 1, select("#", ...) do parts[i] = describe((select(i, ...))) end
                calls[#calls + 1] = "(" .. table.concat(parts, " ") .. ")"
                return result
            end
        end
    )lua";
    ASSERT_EQ(run(helpers), "");
}

void HostState::TearDown() {
    drain();
    Launched::TearDown();
}

std::string HostState::run(const std::string& code) {
    int top = lua_gettop(L);
    std::string result;
    // The chunk name "=test" makes messages start with "test:1:". A non-string error gets a fixed
    // text.
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") || lua_pcall(L, 0, 0, 0)) {
        const char* m = lua_tostring(L, -1);
        result = m ? m : "(error object)";
    }
    lua_settop(L, top);
    return result;
}

int HostState::recorder(const char* result) {
    // result is pasted in as Lua source, so the default "nil" and "'same'" are expressions.
    std::string code = std::string("return make_recorder(") + result + ")";
    int top = lua_gettop(L);
    // On failure the error is reported and 0 is returned, which no reference uses.
    if (luaL_dostring(L, code.c_str())) {
        ADD_FAILURE() << lua_tostring(L, -1);
        lua_settop(L, top);
        return 0;
    }
    // The closure is at the top of the stack and is referenced from there.
    int id = luaref_ref_function(L, lua_gettop(L), 0);
    lua_settop(L, top);
    return id;
}

std::string HostState::takeCalls() {
    // Read and then cleared, so each call reports only calls made since the last one.
    std::string result = eval("table.concat(calls, ' | ')");
    run("calls = {}");
    return result;
}

// Counts every key with lua_next, because the length operator would miss non-sequence keys. A
// missing or non-table entry counts 0.
int HostState::registryTableSize(const char* key) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    int n = 0;
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            ++n;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return n;
}

int HostState::refBoxSize() {
    // Collects fully first, so counts taken at different moments compare a settled state.
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_getfield(L, LUA_REGISTRYINDEX, "cc.Ref");
    lua_getfield(L, -1, "bridge_ubox");
    int n = 0;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        ++n;
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return n;
}

// Clearing the current pool releases autoreleased objects, which frees the nodes the tests made
// with create().
void HostState::drain() { cc::PoolManager::getInstance()->getCurrentPool()->clear(); }
