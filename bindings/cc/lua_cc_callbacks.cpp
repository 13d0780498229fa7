// Hand-written additions that hand Lua functions to the engine: node events,
// per-frame updates, menu item taps, scheduler entries and call-func actions.
#include <lua.hpp>

#include <functional>
#include <memory>

#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "math/AffineTransform.h"
#include "renderer/TextureCache.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/cc/lua_cc_module.h"

using binding::messages::kManualMemberCount;

namespace {

// ------------------------------------------------------------------ cc.Node

using K = cc::ScriptHandlerKind;

// node:scheduleUpdateWithPriorityLua(fn, priority): the priority reads first;
// the function is taken once it has.
void scheduleUpdateLua(cc::Node* node, binding::Handler handler, int priority) {
    node->scheduleUpdateWithPriorityLua(handler.id, priority);
}

BIND_EXTEND_FORMS(Node, registerScriptHandler, Self, FullName, F<&binding::store_handler<cc::Node, K::NODE>>)
BIND_EXTEND_FORMS(Node, unregisterScriptHandler, Self, FullName, F<&binding::remove_handler<cc::Node, K::NODE>>)
BIND_EXTEND_FORMS(Node, scheduleUpdateWithPriorityLua, Self, FullName, F<&scheduleUpdateLua>)
BIND_EXTEND_FORMS(Node, unscheduleUpdate, Self, FullName, F<&cc::Node::unscheduleUpdate>)

// Node geometry in both argument shapes (a table, or separate numbers).

BIND_EXTEND(Node, getPosition) {
    const char* name = "cc.Node:getPosition";
    auto* node = binding::self_as<cc::Node>(L, "cc.Node", name);
    binding::check_count(L, {BINDING_COUNT_IN("%s", "Node"), name}, binding::Counts(0, 2), 0);
    float x = static_cast<float>(bridge_tonumber(L, 2, 0));
    float y = static_cast<float>(bridge_tonumber(L, 3, 0));
    node->getPosition(&x, &y);
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    return 2;
}

BIND_EXTEND(Node, setContentSize) {
    const char* name = "cc.Node:setContentSize";
    auto* node = binding::self_as<cc::Node>(L, "cc.Node", name);
    if (binding::check_count(L, {kManualMemberCount, name}, binding::Counts(1, 2)) == 1) {
        cc::Size size;
        if (luaconv_read_size(L, 2, &size, name) && lua_istable(L, 2)) node->setContentSize(size);
        return 0;
    }
    double width = 0, height = 0;
    if (luaconv_read_number(L, 2, &width, name) && luaconv_read_number(L, 3, &height, name))
        node->setContentSize(cc::Size(static_cast<float>(width), static_cast<float>(height)));
    return 0;
}

BIND_EXTEND(Node, setAnchorPoint) {
    const char* name = "cc.Node:setAnchorPoint";
    auto* node = binding::self_as<cc::Node>(L, "cc.Node", name);
    if (binding::check_count(L, {kManualMemberCount, name}, binding::Counts(1, 2)) == 1) {
        cc::Vec2 anchor;
        if (luaconv_read_vec2(L, 2, &anchor, name)) node->setAnchorPoint(anchor);
        return 0;
    }
    double x = 0, y = 0;
    if (luaconv_read_number(L, 2, &x, name) && luaconv_read_number(L, 3, &y, name))
        node->setAnchorPoint(cc::Vec2(static_cast<float>(x), static_cast<float>(y)));
    return 0;
}

// cc.Node:enumerateChildren(name, fn): the function is released after its
// first call, so only the first child the engine reports reaches it.
void enumerateChildren(cc::Node* node, binding::AnyText childName, binding::Handler handler) {
    int id = handler.id;
    node->enumerateChildren(childName.value, [id](cc::Node* child) {
        return cc::callScriptHandlerOnce(id, cc::LuaObject{child, "cc.Node"}) != 0;
    });
}

BIND_EXTEND_FORMS(Node, enumerateChildren, Self, MethodTrailingSpace, F<&enumerateChildren>)

// setAdditionalTransform({a, b, c, d, tx, ty}) or a 16-number matrix.
BIND_EXTEND(Node, setAdditionalTransform) {
    const char* name = "cc.Node:setAdditionalTransform";
    auto* node = binding::self_as<cc::Node>(L, "cc.Node", name);
    binding::check_count(L, {kManualMemberCount, name}, 1);
    cc::AffineTransform affine;
    if (luaconv_read_affine_transform(L, 2, &affine, name)) {
        node->setAdditionalTransform(affine);
        return 0;
    }
    cc::Mat4 matrix;
    if (luaconv_read_mat4(L, 2, &matrix, name)) {
        node->setAdditionalTransform(&matrix);
        return 0;
    }
    // A single argument that is neither form gets the count message too.
    binding::raise_count(L, {kManualMemberCount, name}, 1, 1);
}

// ------------------------------------------------------------------ cc.MenuItem

BIND_EXTEND_FORMS(MenuItem, registerScriptTapHandler, Self, FullName,
                  F<&binding::store_handler<cc::MenuItem, K::MENU_CLICKED>>)
BIND_EXTEND_FORMS(MenuItem, unregisterScriptTapHandler, Self, FullName,
                  F<&binding::remove_handler<cc::MenuItem, K::MENU_CLICKED>>)

// ------------------------------------------------------------------ cc.Scheduler

unsigned int scheduleScriptFunc(cc::Scheduler* scheduler, binding::Handler handler, binding::AnyNumber interval,
                                binding::AnyBool paused) {
    return scheduler->scheduleScriptFunc(static_cast<unsigned int>(handler.id), static_cast<float>(interval.value),
                                         paused.value);
}

void unscheduleScriptEntry(cc::Scheduler* scheduler, binding::AnyNumber id) {
    // Ids are positive; anything else names no entry (and would not convert).
    if (!(id.value >= 1 && id.value <= 4294967295.0)) return;
    scheduler->unscheduleScriptEntry(static_cast<unsigned int>(id.value));
}

BIND_EXTEND_FORMS(Scheduler, scheduleScriptFunc, Self, FullName, F<&scheduleScriptFunc>)
BIND_EXTEND_FORMS(Scheduler, unscheduleScriptEntry, Self, FullName, F<&unscheduleScriptEntry>)

// ------------------------------------------------------------------ cc.CallFunc

// The extra value handed to cc.CallFunc:create. It travels with the first run
// of the action only: copies of the action (clone) share this record, so the
// reference is read and released exactly once whichever copy runs first.
// An action that never runs still drops the reference when its last copy is
// freed, as long as the Lua state that holds it is the script engine's.
struct CallFuncExtra {
    lua_State* L;
    int ref;
    bool pending = true;
    CallFuncExtra(lua_State* state, int reference) : L(state), ref(reference) {}
    CallFuncExtra(const CallFuncExtra&) = delete;
    CallFuncExtra& operator=(const CallFuncExtra&) = delete;
    ~CallFuncExtra() {
        if (!pending) return;
        auto* engine = dynamic_cast<cc::LuaEngine*>(cc::ScriptEngineManager::getInstance()->getScriptEngine());
        cc::LuaStack* stack = engine ? engine->getLuaStack() : nullptr;
        if (stack && stack->getLuaState() == L) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    }
};

// The function object kept in a cc::LuaCallFunc. The action it serves is the
// one execute hands in, so a clone reaches its own handler.
struct CallFuncClosure {
    bool hasExtra;
    lua_State* L;
    std::shared_ptr<CallFuncExtra> extra;

    void operator()(void* actionPointer, cc::Node* target) const {
        auto* action = static_cast<cc::LuaCallFunc*>(actionPointer);
        int handler = cc::ScriptHandlerMgr::getInstance()->getObjectHandler(action, cc::ScriptHandlerKind::CALLFUNC);
        if (handler == 0) return;
        cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
        if (!stack) return;
        // The script engine's state, whichever thread made the action: the
        // registry is shared by all of them.
        lua_State* L = stack->getLuaState();
        cc::LuaObject node{target, "cc.Node"};
        // The extra table goes with the first call only, and only while it is a table.
        bool release = hasExtra && extra && extra->pending;
        if (release) extra->pending = false;
        bool withTable = false;
        if (release) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, extra->ref);
            withTable = lua_istable(L, -1);
            lua_pop(L, 1);
        }
        if (withTable)
            stack->callHandler(handler, node,
                               cc::luaPush([this](lua_State* S) { lua_rawgeti(S, LUA_REGISTRYINDEX, extra->ref); }));
        else
            stack->callHandler(handler, node);
        if (release) luaL_unref(L, LUA_REGISTRYINDEX, extra->ref);
    }
};

// cc.CallFunc:create(fn[, extra]): the action runs fn(node[, extra]).
cc::CallFunc* makeCallFunc(int handler, lua_State* L, int extraIndex) {
    cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
    lua_State* main = stack ? stack->getLuaState() : L;
    CallFuncClosure closure{false, main, nullptr};
    if (extraIndex) {
        lua_pushvalue(L, extraIndex);
        int ref = luaL_ref(L, LUA_REGISTRYINDEX);
        closure.hasExtra = true;
        closure.extra = std::make_shared<CallFuncExtra>(main, ref);
    }
    auto* action = new cc::LuaCallFunc();
    action->initWithFunction(closure);
    action->autorelease();
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(action, handler, cc::ScriptHandlerKind::CALLFUNC);
    return action;
}

cc::CallFunc* createCallFunc(binding::Handler handler) { return makeCallFunc(handler.id, nullptr, 0); }
cc::CallFunc* createCallFuncWithExtra(binding::Handler handler, binding::LuaValue extra) {
    return makeCallFunc(handler.id, extra.L, extra.index);
}

BIND_EXTEND_FORMS(CallFunc, create, Static, FullName, F<&createCallFunc>, F<&createCallFuncWithExtra>)

// ------------------------------------------------------------------ cc.TextureCache

// cache:addImageAsync(path, fn): fn(texture) once, in a later frame; nil when
// the file is missing or is no image. The function is released after its
// call. Only a string is a path.
void addImageAsync(cc::TextureCache* cache, binding::LuaValue path, binding::Handler handler) {
    const char* text = lua_type(path.L, path.index) == LUA_TSTRING ? bridge_tostring(path.L, path.index, "") : "";
    int id = handler.id;
    cache->addImageAsync(text ? text : "", [id](cc::Texture2D* texture) {
        cc::callScriptHandlerOnce(id, cc::LuaObject{texture, "cc.Texture2D"});
    });
}

BIND_EXTEND_FORMS(TextureCache, addImageAsync, Self, FullNameOfClass, F<&addImageAsync>)

}  // namespace
