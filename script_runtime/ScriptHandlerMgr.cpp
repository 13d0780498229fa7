/*
 * Keeps one registry of the Lua handlers attached to engine objects and exposes it to Lua as the
 * class "ScriptHandlerMgr". getInstance creates the registry on first use; adding, removing and
 * looking up all work on the object's vector of (kind, handler id) pairs, and each removal takes
 * the pair out of the map before the id goes to the installed script engine for release.
 * LuaCallFunc stores its Lua function's id under CALLFUNC, and clone reads that id to register a
 * reallocated one for the copy. The Lua functions check their arguments through the bridge,
 * convert the kind with luaconv_checked_int32 and forward to the registry.
 */
#include "script_runtime/ScriptHandlerMgr.h"

#include <new>

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/RuntimeMessages.h"

namespace cc {

namespace {

// Null until the first getInstance, and null again after destroyInstance.
ScriptHandlerMgr* g_handlerMgr = nullptr;

// Handler functions live in the function registry; they leave it through the
// installed script engine.
void releaseHandler(int handler) {
    // With no script engine installed, the id leaves the registry without being passed anywhere.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        engine->removeScriptHandler(handler);
}

}  // namespace

// --- ScheduleHandlerDelegate ---

ScheduleHandlerDelegate* ScheduleHandlerDelegate::create() {
    // autorelease is called only on an object that was actually allocated; nothrow new gives null
    // instead of throwing.
    auto* delegate = new (std::nothrow) ScheduleHandlerDelegate();
    if (delegate) delegate->autorelease();
    return delegate;
}

// --- LuaCallFunc ---

LuaCallFunc* LuaCallFunc::create(const std::function<void(void*, Node*)>& func) {
    auto* action = new (std::nothrow) LuaCallFunc();
    if (!action) return nullptr;
    action->initWithFunction(func);
    action->autorelease();
    return action;
}

// Always returns true; an empty function makes execute fall back to CallFuncN::execute.
bool LuaCallFunc::initWithFunction(const std::function<void(void*, Node*)>& func) {
    _functionLua = func;
    return true;
}

void LuaCallFunc::execute() {
    if (_functionLua)
        _functionLua(static_cast<void*>(this), getTarget());
    else
        CallFuncN::execute();
}

// The handler look-up comes first, so an action without a CALLFUNC handler yields null before
// anything is allocated.
LuaCallFunc* LuaCallFunc::clone() const {
    ScriptHandlerMgr* mgr = ScriptHandlerMgr::getInstance();
    int handler = mgr->getObjectHandler(const_cast<LuaCallFunc*>(this), ScriptHandlerKind::CALLFUNC);
    if (handler == 0) return nullptr;
    auto* copy = new (std::nothrow) LuaCallFunc();
    if (!copy) return nullptr;
    if (_functionLua) copy->initWithFunction(_functionLua);
    copy->autorelease();
    // The copy gets an id of its own from reallocateScriptHandler, so removing either action's
    // pair releases only that action's id; with no engine installed the copy is registered under
    // -1.
    int newHandler = -1;
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        newHandler = engine->reallocateScriptHandler(handler);
    mgr->addObjectHandler(copy, newHandler, ScriptHandlerKind::CALLFUNC);
    return copy;
}

// --- ScriptHandlerMgr ---

ScriptHandlerMgr::~ScriptHandlerMgr() = default;

// Creation is lazy and takes no lock; init only empties the map.
ScriptHandlerMgr* ScriptHandlerMgr::getInstance() {
    if (!g_handlerMgr) {
        g_handlerMgr = new ScriptHandlerMgr();
        g_handlerMgr->init();
    }
    return g_handlerMgr;
}

void ScriptHandlerMgr::destroyInstance() {
    delete g_handlerMgr;
    g_handlerMgr = nullptr;
}

void ScriptHandlerMgr::init() { _mapObjectHandlers.clear(); }

// Removing first keeps one pair per kind and releases the replaced id; the new pair goes to the
// end, so re-adding a kind moves it after the others, which changes the last pair that
// addCustomHandler reads.
void ScriptHandlerMgr::addObjectHandler(void* object, int handler, ScriptHandlerKind kind) {
    if (!object) return;
    removeObjectHandler(object, kind);
    _mapObjectHandlers[object].emplace_back(kind, handler);
}

// Only the first pair of the kind is removed; the object's entry stays in the map even when its
// vector becomes empty.
void ScriptHandlerMgr::removeObjectHandler(void* object, ScriptHandlerKind kind) {
    if (!object) return;
    auto entry = _mapObjectHandlers.find(object);
    if (entry == _mapObjectHandlers.end()) return;
    auto& pairs = entry->second;
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (it->first == kind) {
            int handler = it->second;
            pairs.erase(it);  // before the release, which may run Lua
            releaseHandler(handler);
            return;
        }
    }
}

// 0 doubles as "none", so a stored id of 0 reads the same as no handler.
int ScriptHandlerMgr::getObjectHandler(void* object, ScriptHandlerKind kind) {
    if (!object) return 0;
    auto entry = _mapObjectHandlers.find(object);
    if (entry == _mapObjectHandlers.end()) return 0;
    for (const auto& pair : entry->second)
        if (pair.first == kind) return pair.second;
    return 0;
}

// The vector is moved out and the entry erased before any release, so Lua run by a release finds
// the object gone and cannot change the vector being walked.
void ScriptHandlerMgr::removeObjectAllHandlers(void* object) {
    if (!object) return;
    auto entry = _mapObjectHandlers.find(object);
    if (entry == _mapObjectHandlers.end()) return;
    VecHandlerPairs pairs = std::move(entry->second);
    _mapObjectHandlers.erase(entry);
    for (const auto& pair : pairs) releaseHandler(pair.second);
}

// The new kind follows the last pair, not the largest: a last pair of kind 10003 gives 10004.
// Unlike addObjectHandler, nothing of that kind is removed first. A null object stores nothing and
// still returns the base kind.
ScriptHandlerKind ScriptHandlerMgr::addCustomHandler(void* object, int handler) {
    if (!object) return ScriptHandlerKind::CUSTOM_HANDLER_BASE;
    auto& pairs = _mapObjectHandlers[object];
    ScriptHandlerKind kind = ScriptHandlerKind::CUSTOM_HANDLER_BASE;
    if (!pairs.empty()) kind = static_cast<ScriptHandlerKind>(static_cast<int>(pairs.back().first) + 1);
    pairs.emplace_back(kind, handler);
    return kind;
}

}  // namespace cc

// --- the Lua class "ScriptHandlerMgr" ---

using cc::ScriptHandlerMgr;

// Called on the class table (a usertable check) with no further arguments; pushes the registry
// typed as "ScriptHandlerMgr".
static int bridge_cc_ScriptHandlerMgr_getInstance00(lua_State* L) {
    bridge_Error err;
    if (!bridge_isusertable(L, 1, "ScriptHandlerMgr", 0, &err) || !bridge_isnoobj(L, 2, &err)) {
        bridge_error(L, BINDING_CONVERSION_ERROR("getInstance"), &err);
        return 0;
    }
    bridge_pushusertype(L, ScriptHandlerMgr::getInstance(), "ScriptHandlerMgr");
    return 1;
}

// Takes (registry, cc.Ref object, function, kind).
static int bridge_cc_ScriptHandlerMgr_registerScriptHandler00(lua_State* L) {
    bridge_Error err;
    if (!bridge_isusertype(L, 1, "ScriptHandlerMgr", 0, &err) || !bridge_isusertype(L, 2, "cc.Ref", 0, &err) ||
        !luaref_is_function(L, 3, "LUA_FUNCTION", 0, &err) || !bridge_isnumber(L, 4, 0, &err) ||
        !bridge_isnoobj(L, 5, &err)) {
        bridge_error(L, BINDING_CONVERSION_ERROR("registerScriptHandler"), &err);
        return 0;
    }
    auto* self = static_cast<ScriptHandlerMgr*>(bridge_tousertype(L, 1, nullptr));
    if (!self) {
        bridge_error(L, "invalid 'scriptHanlderMgr' in function 'bridge_cc_ScriptHandlerMgr_registerScriptHandler00'\n",
                     nullptr);
        return 0;
    }
    void* object = bridge_tousertype(L, 2, nullptr);
    // Without an object nothing is registered, so no function is referenced
    // (a reference nobody holds could never be released).
    if (!object) return 0;
    int handler = luaref_ref_function(L, 3, 0);
    // The kind is truncated and keeps its low 32 bits: 4294967301 (2^32 + 5) gives 5, and NaN
    // gives 0.
    int kind = luaconv_checked_int32(bridge_tonumber(L, 4, 0));
    self->addObjectHandler(object, handler, kind);
    return 0;
}

static int bridge_cc_ScriptHandlerMgr_unregisterScriptHandler00(lua_State* L) {
    bridge_Error err;
    if (!bridge_isusertype(L, 1, "ScriptHandlerMgr", 0, &err) || !bridge_isusertype(L, 2, "cc.Ref", 0, &err) ||
        !bridge_isnumber(L, 3, 0, &err) || !bridge_isnoobj(L, 4, &err)) {
        bridge_error(L, BINDING_CONVERSION_ERROR("unregisterScriptHandler"), &err);
        return 0;
    }
    auto* self = static_cast<ScriptHandlerMgr*>(bridge_tousertype(L, 1, nullptr));
    if (!self) {
        bridge_error(L,
                     "invalid 'scriptHanlderMgr' in function 'bridge_cc_ScriptHandlerMgr_unregisterScriptHandler00'\n",
                     nullptr);
        return 0;
    }
    // A nil object reaches removeObjectHandler as null, which it ignores.
    void* object = bridge_tousertype(L, 2, nullptr);
    int kind = luaconv_checked_int32(bridge_tonumber(L, 3, 0));
    self->removeObjectHandler(object, kind);
    return 0;
}

static int bridge_cc_ScriptHandlerMgr_removeObjectAllHandlers00(lua_State* L) {
    bridge_Error err;
    if (!bridge_isusertype(L, 1, "ScriptHandlerMgr", 0, &err) || !bridge_isusertype(L, 2, "cc.Ref", 0, &err) ||
        !bridge_isnoobj(L, 3, &err)) {
        bridge_error(L, BINDING_CONVERSION_ERROR("removeObjectAllHandlers"), &err);
        return 0;
    }
    auto* self = static_cast<ScriptHandlerMgr*>(bridge_tousertype(L, 1, nullptr));
    if (!self) {
        bridge_error(L,
                     "invalid 'scriptHanlderMgr' in function 'bridge_cc_ScriptHandlerMgr_removeObjectAllHandlers00'\n",
                     nullptr);
        return 0;
    }
    self->removeObjectAllHandlers(bridge_tousertype(L, 2, nullptr));
    return 0;
}

void bridge_script_handler_mgr_reg_types(lua_State* L) {
    bridge_usertype(L, "ScheduleHandlerDelegate");
    bridge_usertype(L, "ScriptHandlerMgr");
}

// Opens the bridge and declares the types, then defines the class in the global module (null name)
// with its four functions; the two endmodule calls close the class and then the global module.
// Returns 1.
int bridge_script_handler_mgr_open(lua_State* L) {
    bridge_open(L);
    bridge_script_handler_mgr_reg_types(L);
    bridge_module(L, nullptr, 0);
    bridge_beginmodule(L, nullptr);
    bridge_cclass(L, "ScriptHandlerMgr", "ScriptHandlerMgr", "", nullptr);
    bridge_beginmodule(L, "ScriptHandlerMgr");
    bridge_function(L, "getInstance", bridge_cc_ScriptHandlerMgr_getInstance00);
    bridge_function(L, "registerScriptHandler", bridge_cc_ScriptHandlerMgr_registerScriptHandler00);
    bridge_function(L, "unregisterScriptHandler", bridge_cc_ScriptHandlerMgr_unregisterScriptHandler00);
    bridge_function(L, "removeObjectAllHandlers", bridge_cc_ScriptHandlerMgr_removeObjectAllHandlers00);
    bridge_endmodule(L);
    bridge_endmodule(L);
    return 1;
}
