// Hand-written additions that hand Lua functions to the engine: node events,
// per-frame updates, menu item taps, scheduler entries and call-func actions.
#include <lua.hpp>

#include <functional>
#include <memory>

#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "manual/cc/lua_cc_extend.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/bridge/bridge.h"
#include "script_runtime/conversions/ValueConversions.h"

namespace {

// Filled with the method name, the argument count received without self, and the count expected.
const char* const kCountMessage = "%s has wrong number of arguments: %d, was expecting %d\n";

// Argument 1 as an alive object of the Lua class (a Lua error otherwise).
template <class T>
T* self_as(lua_State* L, const char* luaClass, const char* method) {
    // The pointer is cast through cc::Ref, so the conversion to T goes through the engine's base
    // class.
    return static_cast<T*>(static_cast<cc::Ref*>(bridge_toself(L, luaClass, method)));
}

// ------------------------------------------------------------------ cc.Node

int lua_cc_Node_registerScriptHandler(lua_State* L) {
    const char* name = "cc.Node:registerScriptHandler";
    auto* node = self_as<cc::Node>(L, "cc.Node", name);
    // Stack slot 1 holds self, so argc counts only the arguments after it.
    int argc = lua_gettop(L) - 1;
    if (argc != 1) return luaL_error(L, kCountMessage, name, argc, 1);
    // A registry reference to the function in slot 2 is stored for this node under the NODE kind.
    // unregisterScriptHandler removes it by the same node and kind.
    int handler = luaref_ref_function(L, 2, 0);
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(node, handler, cc::ScriptHandlerKind::NODE);
    return 0;
}

int lua_cc_Node_unregisterScriptHandler(lua_State* L) {
    const char* name = "cc.Node:unregisterScriptHandler";
    auto* node = self_as<cc::Node>(L, "cc.Node", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 0) return luaL_error(L, kCountMessage, name, argc, 0);
    cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(node, cc::ScriptHandlerKind::NODE);
    return 0;
}

int lua_cc_Node_scheduleUpdateWithPriorityLua(lua_State* L) {
    const char* name = "cc.Node:scheduleUpdateWithPriorityLua";
    auto* node = self_as<cc::Node>(L, "cc.Node", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 2) return luaL_error(L, kCountMessage, name, argc, 2);
    int priority = 0;
    // The priority in slot 3 is read before the function is referenced, so a bad priority returns
    // without making a reference.
    if (!luaconv_read_int32(L, 3, &priority, name)) return 0;
    int handler = luaref_ref_function(L, 2, 0);
    node->scheduleUpdateWithPriorityLua(handler, priority);
    return 0;
}

int lua_cc_Node_unscheduleUpdate(lua_State* L) {
    const char* name = "cc.Node:unscheduleUpdate";
    auto* node = self_as<cc::Node>(L, "cc.Node", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 0) return luaL_error(L, kCountMessage, name, argc, 0);
    node->unscheduleUpdate();
    return 0;
}

// ------------------------------------------------------------------ cc.MenuItem

int lua_cc_MenuItem_registerScriptTapHandler(lua_State* L) {
    const char* name = "cc.MenuItem:registerScriptTapHandler";
    auto* item = self_as<cc::MenuItem>(L, "cc.MenuItem", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 1) return luaL_error(L, kCountMessage, name, argc, 1);
    // Follows the same pattern as node handlers, with the function kept under the MENU_CLICKED
    // kind for this item.
    int handler = luaref_ref_function(L, 2, 0);
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(item, handler, cc::ScriptHandlerKind::MENU_CLICKED);
    return 0;
}

int lua_cc_MenuItem_unregisterScriptTapHandler(lua_State* L) {
    const char* name = "cc.MenuItem:unregisterScriptTapHandler";
    auto* item = self_as<cc::MenuItem>(L, "cc.MenuItem", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 0) return luaL_error(L, kCountMessage, name, argc, 0);
    cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(item, cc::ScriptHandlerKind::MENU_CLICKED);
    return 0;
}

// ------------------------------------------------------------------ cc.Scheduler

int lua_cc_Scheduler_scheduleScriptFunc(lua_State* L) {
    const char* name = "cc.Scheduler:scheduleScriptFunc";
    auto* scheduler = self_as<cc::Scheduler>(L, "cc.Scheduler", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 3) return luaL_error(L, kCountMessage, name, argc, 3);
    // The slots hold the function, the interval and the paused flag. The entry id goes back to Lua
    // for unscheduleScriptEntry.
    int handler = luaref_ref_function(L, 2, 0);
    float interval = static_cast<float>(bridge_tonumber(L, 3, 0));
    bool paused = bridge_toboolean(L, 4, 0) != 0;
    unsigned int id = scheduler->scheduleScriptFunc(static_cast<unsigned int>(handler), interval, paused);
    bridge_pushnumber(L, id);
    return 1;
}

int lua_cc_Scheduler_unscheduleScriptEntry(lua_State* L) {
    const char* name = "cc.Scheduler:unscheduleScriptEntry";
    auto* scheduler = self_as<cc::Scheduler>(L, "cc.Scheduler", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 1) return luaL_error(L, kCountMessage, name, argc, 1);
    double id = bridge_tonumber(L, 2, 0);
    // Ids are positive; anything else names no entry (and would not convert).
    if (!(id >= 1 && id <= 4294967295.0)) return 0;
    scheduler->unscheduleScriptEntry(static_cast<unsigned int>(id));
    return 0;
}

// ------------------------------------------------------------------ cc.CallFunc

// The extra value handed to cc.CallFunc:create. It travels with the first run
// of the action only: copies of the action (clone) share this record, so the
// reference is read and released exactly once whichever copy runs first.
struct CallFuncExtra {
    // The Lua state that owns the reference.
    lua_State* L;
    // Registry reference to the extra value.
    int ref;
    // Stays true until some run of the action has consumed the extra value.
    bool pending;
};

// The function object kept in a cc::LuaCallFunc. The action it serves is the
// one execute hands in, so a clone reaches its own handler.
struct CallFuncClosure {
    bool hasExtra;
    lua_State* L;
    std::shared_ptr<CallFuncExtra> extra;

    void operator()(void* actionPointer, cc::Node* target) const {
        auto* action = static_cast<cc::LuaCallFunc*>(actionPointer);
        // The handler is looked up by the action passed in, so each copy uses the handler
        // registered for it. With no handler, nothing runs.
        int handler = cc::ScriptHandlerMgr::getInstance()->getObjectHandler(action, cc::ScriptHandlerKind::CALLFUNC);
        if (handler == 0) return;
        cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
        // Runs only when the engine's current Lua state is the one the action was created in.
        if (!stack || stack->getLuaState() != L) return;
        if (target)
            stack->pushObject(target, "cc.Node");
        else
            stack->pushNil();
        int argc = 1;
        bool release = false;
        // Only a table is passed as a second argument. Any other value is popped, but its
        // reference is still released after the call.
        if (hasExtra && extra && extra->pending) {
            extra->pending = false;
            release = true;
            lua_rawgeti(L, LUA_REGISTRYINDEX, extra->ref);
            if (lua_istable(L, -1))
                argc = 2;
            else
                lua_pop(L, 1);
        }
        // The reference is released after the call, so the value stays reachable while the handler
        // runs; clean then resets the stack.
        stack->executeFunctionByHandler(handler, argc);
        if (release) luaL_unref(L, LUA_REGISTRYINDEX, extra->ref);
        stack->clean();
    }
};

int lua_cc_CallFunc_create(lua_State* L) {
    const char* name = "cc.CallFunc:create";
    int argc = lua_gettop(L) - 1;
    // Accepts one or two arguments, but the message states 1 either way.
    if (argc != 1 && argc != 2) return luaL_error(L, kCountMessage, name, argc, 1);
    int handler = luaref_ref_function(L, 2, 0);
    CallFuncClosure closure{false, L, nullptr};
    if (argc == 2) {
        // The extra value is copied to the top, and luaL_ref pops it into the registry, keeping it
        // alive until the first run.
        lua_pushvalue(L, 3);
        int ref = luaL_ref(L, LUA_REGISTRYINDEX);
        closure.hasExtra = true;
        closure.extra = std::make_shared<CallFuncExtra>(CallFuncExtra{L, ref, true});
    }
    auto* action = new cc::LuaCallFunc();
    action->initWithFunction(closure);
    action->autorelease();
    // The handler is keyed by the action pointer, which is where the closure looks it up.
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(action, handler, cc::ScriptHandlerKind::CALLFUNC);
    // Pushes the new action to Lua as a cc.CallFunc, which is the one returned value.
    luaref_push_object(L, action->_objectId, &action->_luaId, static_cast<cc::Ref*>(action), "cc.CallFunc");
    return 1;
}

}  // namespace

// Adds the node methods above to the cc.Node class in Lua. A null state does nothing.
void lua_cc_Node_extend(lua_State* L) {
    static const lua_cc_ExtendEntry entries[] = {
        {"registerScriptHandler", lua_cc_Node_registerScriptHandler},
        {"unregisterScriptHandler", lua_cc_Node_unregisterScriptHandler},
        {"scheduleUpdateWithPriorityLua", lua_cc_Node_scheduleUpdateWithPriorityLua},
        {"unscheduleUpdate", lua_cc_Node_unscheduleUpdate},
    };
    if (L) lua_cc_extend_class(L, "cc.Node", entries);
}

// Adds the tap handler methods to cc.MenuItem in the same way.
void lua_cc_MenuItem_extend(lua_State* L) {
    static const lua_cc_ExtendEntry entries[] = {
        {"registerScriptTapHandler", lua_cc_MenuItem_registerScriptTapHandler},
        {"unregisterScriptTapHandler", lua_cc_MenuItem_unregisterScriptTapHandler},
    };
    if (L) lua_cc_extend_class(L, "cc.MenuItem", entries);
}

// Adds the script entry methods to cc.Scheduler in the same way.
void lua_cc_Scheduler_extend(lua_State* L) {
    static const lua_cc_ExtendEntry entries[] = {
        {"scheduleScriptFunc", lua_cc_Scheduler_scheduleScriptFunc},
        {"unscheduleScriptEntry", lua_cc_Scheduler_unscheduleScriptEntry},
    };
    if (L) lua_cc_extend_class(L, "cc.Scheduler", entries);
}

// Adds create, which accepts an optional extra table, to cc.CallFunc.
void lua_cc_CallFunc_extend(lua_State* L) {
    static const lua_cc_ExtendEntry entries[] = {
        {"create", lua_cc_CallFunc_create},
    };
    if (L) lua_cc_extend_class(L, "cc.CallFunc", entries);
}
