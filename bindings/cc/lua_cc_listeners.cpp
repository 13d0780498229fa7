// Event listeners that call Lua functions: create, registerScriptHandler and
// clone for the keyboard, mouse and both touch listeners, and the creators of
// acceleration and custom listeners that take the Lua function directly.
//
// A registered function is kept as a handler id in ScriptHandlerMgr under
// (listener, kind); the listener's callback slot for that kind gets a small
// native closure that hands the engine's arguments, typed, to the listener
// event of its kind (ListenerKinds.h), which finds and calls the function.
#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/Acceleration.h"
#include "base/ScriptSupport.h"
#include "events/Event.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "bindings/cc/lua_cc_module.h"
#include "binding_templates/Manual.h"
#include "script_runtime/ListenerKinds.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/ScriptEvents.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "bridge/bridge.h"
#include "script_runtime/conversions/ObjectConversions.h"

using cc::ScriptHandlerKind;

// The callback installed into one slot of one listener. The call operators
// match the slot signatures of the keyboard, mouse and both touch listeners.
// Every operator reads its captures before Lua runs, since the Lua function may
// replace the very slot that holds this closure.
struct ListenerCallbackClosure {
    cc::EventListener* listener;
    ScriptHandlerKind kind;

    void operator()(cc::EventKeyboard::KeyCode code, cc::Event* event) const {
        cc::sendListenerKeyboard(listener, kind, static_cast<int>(code), event);
    }
    void operator()(cc::Event* event) const { cc::sendListenerMouse(listener, kind, event); }
    // Touch began claims the touch when the Lua function answers true or a
    // non-zero number; the other one-by-one slots drop the answer.
    bool operator()(cc::Touch* touch, cc::Event* event) const {
        return cc::sendListenerTouch(listener, kind, touch, event) != 0;
    }
    // The touches are read into a Lua table before the function runs, so the
    // function may change the event's list.
    void operator()(const std::vector<cc::Touch*>& touches, cc::Event* event) const {
        cc::sendListenerTouches(listener, kind, touches, event);
    }
};

namespace {

// ---------------------------------------------------------------------------
// Per-class facts: the Lua names, the kinds in the order clone copies them,
// and the slot each kind drives.
// ---------------------------------------------------------------------------

using K = ScriptHandlerKind;

template <class T>
struct ListenerClass;

template <>
struct ListenerClass<cc::EventListenerKeyboard> {
    static constexpr const char* luaName = "cc.EventListenerKeyboard";
    static constexpr const char* createName = "cc.EventListenerKeyboard:create";
    static constexpr const char* registerName = "cc.EventListenerKeyboard:registerScriptHandler";
    static constexpr const char* cloneName = "cc.EventListenerKeyboard:clone";
    static constexpr K cloneKinds[] = {K::EVENT_KEYBOARD_PRESSED, K::EVENT_KEYBOARD_RELEASED};
    static bool install(cc::EventListenerKeyboard* l, K kind) {
        ListenerCallbackClosure closure{l, kind};
        switch (kind) {
            case K::EVENT_KEYBOARD_PRESSED: l->onKeyPressed = closure; return true;
            case K::EVENT_KEYBOARD_RELEASED: l->onKeyReleased = closure; return true;
            default: return false;
        }
    }
    static void copyExtras(const cc::EventListenerKeyboard*, cc::EventListenerKeyboard*) {}
};

template <>
struct ListenerClass<cc::EventListenerMouse> {
    static constexpr const char* luaName = "cc.EventListenerMouse";
    static constexpr const char* createName = "cc.EventListenerMouse:create";
    static constexpr const char* registerName = "cc.EventListenerMouse:registerScriptHandler";
    static constexpr const char* cloneName = "cc.EventListenerMouse:clone";
    static constexpr K cloneKinds[] = {K::EVENT_MOUSE_DOWN, K::EVENT_MOUSE_MOVE, K::EVENT_MOUSE_WHEEL, K::EVENT_MOUSE_UP};
    static bool install(cc::EventListenerMouse* l, K kind) {
        ListenerCallbackClosure closure{l, kind};
        switch (kind) {
            case K::EVENT_MOUSE_DOWN: l->onMouseDown = closure; return true;
            case K::EVENT_MOUSE_UP: l->onMouseUp = closure; return true;
            case K::EVENT_MOUSE_MOVE: l->onMouseMove = closure; return true;
            case K::EVENT_MOUSE_WHEEL: l->onMouseScroll = closure; return true;
            default: return false;
        }
    }
    static void copyExtras(const cc::EventListenerMouse*, cc::EventListenerMouse*) {}
};

template <>
struct ListenerClass<cc::EventListenerTouchOneByOne> {
    static constexpr const char* luaName = "cc.EventListenerTouchOneByOne";
    static constexpr const char* createName = "cc.EventListenerTouchOneByOne:create";
    static constexpr const char* registerName = "cc.EventListenerTouchOneByOne:registerScriptHandler";
    static constexpr const char* cloneName = "cc.EventListenerTouchOneByOne:clone";
    static constexpr K cloneKinds[] = {K::EVENT_TOUCH_BEGAN, K::EVENT_TOUCH_MOVED, K::EVENT_TOUCH_ENDED, K::EVENT_TOUCH_CANCELLED};
    static bool install(cc::EventListenerTouchOneByOne* l, K kind) {
        ListenerCallbackClosure closure{l, kind};
        switch (kind) {
            case K::EVENT_TOUCH_BEGAN: l->onTouchBegan = closure; return true;
            case K::EVENT_TOUCH_MOVED: l->onTouchMoved = closure; return true;
            case K::EVENT_TOUCH_ENDED: l->onTouchEnded = closure; return true;
            case K::EVENT_TOUCH_CANCELLED: l->onTouchCancelled = closure; return true;
            default: return false;
        }
    }
    static void copyExtras(const cc::EventListenerTouchOneByOne* from, cc::EventListenerTouchOneByOne* to) {
        to->setSwallowTouches(from->isSwallowTouches());
    }
};

template <>
struct ListenerClass<cc::EventListenerTouchAllAtOnce> {
    static constexpr const char* luaName = "cc.EventListenerTouchAllAtOnce";
    static constexpr const char* createName = "cc.EventListenerTouchAllAtOnce:create";
    static constexpr const char* registerName = "cc.EventListenerTouchAllAtOnce:registerScriptHandler";
    static constexpr const char* cloneName = "cc.EventListenerTouchAllAtOnce:clone";
    static constexpr K cloneKinds[] = {K::EVENT_TOUCHES_BEGAN, K::EVENT_TOUCHES_MOVED, K::EVENT_TOUCHES_ENDED, K::EVENT_TOUCHES_CANCELLED};
    static bool install(cc::EventListenerTouchAllAtOnce* l, K kind) {
        ListenerCallbackClosure closure{l, kind};
        switch (kind) {
            case K::EVENT_TOUCHES_BEGAN: l->onTouchesBegan = closure; return true;
            case K::EVENT_TOUCHES_MOVED: l->onTouchesMoved = closure; return true;
            case K::EVENT_TOUCHES_ENDED: l->onTouchesEnded = closure; return true;
            case K::EVENT_TOUCHES_CANCELLED: l->onTouchesCancelled = closure; return true;
            default: return false;
        }
    }
    static void copyExtras(const cc::EventListenerTouchAllAtOnce*, cc::EventListenerTouchAllAtOnce*) {}
};

// Each class drives only kinds whose events carry its payload.
template <class T>
constexpr bool drivesOnly(cc::ListenerPayload payload) {
    for (K k : ListenerClass<T>::cloneKinds)
        if (cc::listenerPayload(k) != payload) return false;
    return true;
}
static_assert(drivesOnly<cc::EventListenerKeyboard>(cc::ListenerPayload::Keyboard));
static_assert(drivesOnly<cc::EventListenerMouse>(cc::ListenerPayload::Mouse));
static_assert(drivesOnly<cc::EventListenerTouchOneByOne>(cc::ListenerPayload::Touch));
static_assert(drivesOnly<cc::EventListenerTouchAllAtOnce>(cc::ListenerPayload::Touches));

// The integer part of argument 3 as a handler kind; a value outside the int
// range (or NaN) gives -1, which no class drives.
int kindArgument(lua_State* L) {
    int64_t kind = luaconv_checked_int64(bridge_tonumber(L, 3, 0));
    return kind >= 0 && kind <= 0x7fffffff ? static_cast<int>(kind) : -1;
}

template <class T>
int createListener(lua_State* L) {
    using C = ListenerClass<T>;
    int argc = lua_gettop(L) - 1;
    if (argc != 0) binding::raise_manual_count(L, C::createName, argc, 0);
    T* listener = T::create();
    if (!listener) return 0;
    luaconv_push_object<T>(L, C::luaName, listener);
    return 1;
}

template <class T>
int registerScriptHandler(lua_State* L) {
    using C = ListenerClass<T>;
    int argc = lua_gettop(L) - 1;
    if (argc != 2) binding::raise_manual_count(L, C::registerName, argc, 2);
    auto* listener = binding::self_as<T>(L, C::luaName, C::registerName);
    int handler = luaref_ref_function(L, 2, 0);
    int kind = kindArgument(L);
    // Only a kind that drives one of the class's slots is stored; the slot's
    // previous callback, whatever it was, is replaced.
    for (K k : C::cloneKinds) {
        if (static_cast<int>(k) != kind) continue;
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler, k);
        C::install(listener, k);
        break;
    }
    return 0;
}

// Gives the new listener its own id for the source's function of one kind and
// a slot callback that reports the new listener.
template <class T>
void cloneHandlers(T* source, T* copy, K kind) {
    if (!source || !copy) return;
    cc::ScriptHandlerMgr* handlers = cc::ScriptHandlerMgr::getInstance();
    int handler = handlers->getObjectHandler(source, kind);
    if (!handler) return;
    cc::ScriptEngineProtocol* engine = cc::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return;
    int fresh = engine->reallocateScriptHandler(handler);
    handlers->addObjectHandler(copy, fresh, kind);
    ListenerClass<T>::install(copy, kind);
}

template <class T>
int cloneListener(lua_State* L) {
    using C = ListenerClass<T>;
    int argc = lua_gettop(L) - 1;
    if (argc != 0) binding::raise_manual_count(L, C::cloneName, argc, 0);
    auto* source = binding::self_as<T>(L, C::luaName, C::cloneName);
    T* copy = T::create();
    if (!copy) return 0;
    for (K kind : C::cloneKinds) cloneHandlers<T>(source, copy, kind);
    C::copyExtras(source, copy);
    luaconv_push_object<T>(L, C::luaName, copy);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Handler copies for clones
// ---------------------------------------------------------------------------

void cloneKeyboardListenerHandlers(cc::EventListenerKeyboard* source, cc::EventListenerKeyboard* copy, int kind) {
    cloneHandlers(source, copy, static_cast<K>(kind));
}
void cloneMouseListenerHandlers(cc::EventListenerMouse* source, cc::EventListenerMouse* copy, int kind) {
    cloneHandlers(source, copy, static_cast<K>(kind));
}
void cloneTouchListenerHandlers(cc::EventListenerTouchOneByOne* source, cc::EventListenerTouchOneByOne* copy,
                                int kind) {
    cloneHandlers(source, copy, static_cast<K>(kind));
}
void cloneTouchesListenerHandlers(cc::EventListenerTouchAllAtOnce* source, cc::EventListenerTouchAllAtOnce* copy,
                                  int kind) {
    cloneHandlers(source, copy, static_cast<K>(kind));
}

// ---------------------------------------------------------------------------
// Listeners built around one forwarding callback
// ---------------------------------------------------------------------------

// The engine builds these listeners from a callback, so the callback learns
// which listener it belongs to once the listener exists: it reads it from a
// cell filled right after creation. The engine's clone copies the callback, so
// a clone may call it after the listener it was built for is gone: the cell
// also keeps that listener's object id, and the callback runs only while the
// object registry still maps the id to the same listener.
struct ListenerCell {
    cc::Ref* listener = nullptr;
    int objectId = 0;

    void set(cc::Ref* l) {
        listener = l;
        objectId = l ? l->_objectId : 0;
    }
    bool alive() const {
        if (!listener) return false;
        lua_State* L = cc::LuaEngine::getInstance()->getLuaStack()->getLuaState();
        lua_pushliteral(L, "luaref_refid_ptr_mapping");
        lua_rawget(L, LUA_REGISTRYINDEX);
        bool same = false;
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, objectId);
            same = lua_touserdata(L, -1) == static_cast<void*>(listener);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return same;
    }
};

cc::EventListenerAcceleration* LuaAccelerationListenerFactory() {
    auto owner = std::make_shared<ListenerCell>();
    auto* listener = cc::EventListenerAcceleration::create([owner](cc::Acceleration* acceleration, cc::Event* event) {
        if (!owner->alive()) return;
        cc::sendListenerAcceleration(owner->listener, acceleration, event);
    });
    owner->set(listener);
    return listener;
}

cc::EventListenerCustom* LuaCustomListenerFactory(const std::string& eventName) {
    auto owner = std::make_shared<ListenerCell>();
    auto* listener = cc::EventListenerCustom::create(eventName, [owner](cc::EventCustom* event) {
        if (!owner->alive()) return;
        cc::sendListenerCustom(owner->listener, event);
    });
    owner->set(listener);
    return listener;
}

// ---------------------------------------------------------------------------
// Lua methods
// ---------------------------------------------------------------------------

BIND_EXTEND(EventListenerKeyboard, create) { return createListener<cc::EventListenerKeyboard>(L); }
BIND_EXTEND(EventListenerKeyboard, registerScriptHandler) {
    return registerScriptHandler<cc::EventListenerKeyboard>(L);
}
BIND_EXTEND(EventListenerKeyboard, clone) { return cloneListener<cc::EventListenerKeyboard>(L); }

BIND_EXTEND(EventListenerMouse, create) { return createListener<cc::EventListenerMouse>(L); }
BIND_EXTEND(EventListenerMouse, registerScriptHandler) {
    return registerScriptHandler<cc::EventListenerMouse>(L);
}
BIND_EXTEND(EventListenerMouse, clone) { return cloneListener<cc::EventListenerMouse>(L); }

BIND_EXTEND(EventListenerTouchOneByOne, create) { return createListener<cc::EventListenerTouchOneByOne>(L); }
BIND_EXTEND(EventListenerTouchOneByOne, registerScriptHandler) {
    return registerScriptHandler<cc::EventListenerTouchOneByOne>(L);
}
BIND_EXTEND(EventListenerTouchOneByOne, clone) { return cloneListener<cc::EventListenerTouchOneByOne>(L); }

BIND_EXTEND(EventListenerTouchAllAtOnce, create) {
    return createListener<cc::EventListenerTouchAllAtOnce>(L);
}
BIND_EXTEND(EventListenerTouchAllAtOnce, registerScriptHandler) {
    return registerScriptHandler<cc::EventListenerTouchAllAtOnce>(L);
}
BIND_EXTEND(EventListenerTouchAllAtOnce, clone) {
    return cloneListener<cc::EventListenerTouchAllAtOnce>(L);
}

// cc.EventListenerAcceleration:create(fn)
BIND_EXTEND(EventListenerAcceleration, create) {
    int argc = lua_gettop(L) - 1;
    if (argc != 1) binding::raise_manual_count(L, "cc.EventListenerAcceleration:create", argc, 1);
    int handler = luaref_ref_function(L, 2, 0);
    cc::EventListenerAcceleration* listener = LuaAccelerationListenerFactory();
    if (listener)
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler, ScriptHandlerKind::EVENT_ACCELERATION);
    luaconv_push_object<cc::EventListenerAcceleration>(L, "cc.EventListenerAcceleration", listener);
    return 1;
}

// cc.EventListenerCustom:create(eventName, fn)
BIND_EXTEND(EventListenerCustom, create) {
    int argc = lua_gettop(L) - 1;
    if (argc != 2) binding::raise_manual_count(L, "cc.EventListenerCustom:create", argc, 2);
    const char* name = bridge_tostring(L, 2, "");
    std::string eventName = name ? name : "";
    int handler = luaref_ref_function(L, 3, 0);
    cc::EventListenerCustom* listener = LuaCustomListenerFactory(eventName);
    if (listener) cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler, ScriptHandlerKind::EVENT_CUSTOM);
    luaconv_push_object<cc::EventListenerCustom>(L, "cc.EventListenerCustom", listener);
    return 1;
}

// ---------------------------------------------------------------------------
// Class additions
// ---------------------------------------------------------------------------

