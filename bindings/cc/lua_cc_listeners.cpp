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

#include "bridge/bridge.h"

#include "script_runtime/ListenerKinds.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/ScriptEvents.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/conversions/ObjectConversions.h"

#include "binding_templates/Manual.h"

#include "bindings/cc/lua_cc_module.h"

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
// Per-class facts: the kinds in the order clone copies them, and the slot
// each kind drives.
// ---------------------------------------------------------------------------

using K = ScriptHandlerKind;

template <class T>
struct ListenerClass;

template <>
struct ListenerClass<cc::EventListenerKeyboard> {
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
    static constexpr K cloneKinds[] = {K::EVENT_MOUSE_DOWN, K::EVENT_MOUSE_MOVE, K::EVENT_MOUSE_WHEEL,
                                       K::EVENT_MOUSE_UP};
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
    static constexpr K cloneKinds[] = {K::EVENT_TOUCH_BEGAN, K::EVENT_TOUCH_MOVED, K::EVENT_TOUCH_ENDED,
                                       K::EVENT_TOUCH_CANCELLED};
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
    static constexpr K cloneKinds[] = {K::EVENT_TOUCHES_BEGAN, K::EVENT_TOUCHES_MOVED, K::EVENT_TOUCHES_ENDED,
                                       K::EVENT_TOUCHES_CANCELLED};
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

// The integer part of a handler kind argument; a value outside the int range
// (or NaN) gives -1, which no class drives.
int kindOf(binding::AnyNumber number) {
    int64_t kind = luaconv_checked_int64(number.value);
    return kind >= 0 && kind <= 0x7fffffff ? static_cast<int>(kind) : -1;
}

template <class T>
binding::OrNothing<T> createListener() {
    return {T::create()};
}

// Only a kind that drives one of the class's slots is stored; the slot's
// previous callback, whatever it was, is replaced. (The id of a function given
// with any other kind is taken all the same.)
template <class T>
void registerListenerHandler(T* listener, binding::Handler handler, binding::AnyNumber kindNumber) {
    using C = ListenerClass<T>;
    int kind = kindOf(kindNumber);
    for (K k : C::cloneKinds) {
        if (static_cast<int>(k) != kind) continue;
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler.id, k);
        C::install(listener, k);
        break;
    }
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
binding::OrNothing<T> cloneListener(T* source) {
    using C = ListenerClass<T>;
    T* copy = T::create();
    if (!copy) return {nullptr};
    for (K kind : C::cloneKinds) cloneHandlers<T>(source, copy, kind);
    C::copyExtras(source, copy);
    return {copy};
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

namespace {

// cc.EventListenerAcceleration:create(fn) and cc.EventListenerCustom:create(eventName, fn).
cc::EventListenerAcceleration* createAccelerationListener(binding::Handler handler) {
    cc::EventListenerAcceleration* listener = LuaAccelerationListenerFactory();
    if (listener)
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler.id,
                                                              ScriptHandlerKind::EVENT_ACCELERATION);
    return listener;
}

cc::EventListenerCustom* createCustomListener(binding::AnyText eventName, binding::Handler handler) {
    cc::EventListenerCustom* listener = LuaCustomListenerFactory(eventName.value);
    if (listener)
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler.id, ScriptHandlerKind::EVENT_CUSTOM);
    return listener;
}

}  // namespace

BIND_EXTEND_FORMS(EventListenerKeyboard, create, Static, FullName, F<&createListener<cc::EventListenerKeyboard>>)
BIND_EXTEND_FORMS(EventListenerKeyboard, registerScriptHandler, CountThenSelf, FullName,
                  F<&registerListenerHandler<cc::EventListenerKeyboard>>)
BIND_EXTEND_FORMS(EventListenerKeyboard, clone, CountThenSelf, FullName, F<&cloneListener<cc::EventListenerKeyboard>>)

BIND_EXTEND_FORMS(EventListenerMouse, create, Static, FullName, F<&createListener<cc::EventListenerMouse>>)
BIND_EXTEND_FORMS(EventListenerMouse, registerScriptHandler, CountThenSelf, FullName,
                  F<&registerListenerHandler<cc::EventListenerMouse>>)
BIND_EXTEND_FORMS(EventListenerMouse, clone, CountThenSelf, FullName, F<&cloneListener<cc::EventListenerMouse>>)

BIND_EXTEND_FORMS(EventListenerTouchOneByOne, create, Static, FullName,
                  F<&createListener<cc::EventListenerTouchOneByOne>>)
BIND_EXTEND_FORMS(EventListenerTouchOneByOne, registerScriptHandler, CountThenSelf, FullName,
                  F<&registerListenerHandler<cc::EventListenerTouchOneByOne>>)
BIND_EXTEND_FORMS(EventListenerTouchOneByOne, clone, CountThenSelf, FullName,
                  F<&cloneListener<cc::EventListenerTouchOneByOne>>)

BIND_EXTEND_FORMS(EventListenerTouchAllAtOnce, create, Static, FullName,
                  F<&createListener<cc::EventListenerTouchAllAtOnce>>)
BIND_EXTEND_FORMS(EventListenerTouchAllAtOnce, registerScriptHandler, CountThenSelf, FullName,
                  F<&registerListenerHandler<cc::EventListenerTouchAllAtOnce>>)
BIND_EXTEND_FORMS(EventListenerTouchAllAtOnce, clone, CountThenSelf, FullName,
                  F<&cloneListener<cc::EventListenerTouchAllAtOnce>>)

BIND_EXTEND_FORMS(EventListenerAcceleration, create, Static, FullName, F<&createAccelerationListener>)
BIND_EXTEND_FORMS(EventListenerCustom, create, Static, FullName, F<&createCustomListener>)

// ---------------------------------------------------------------------------
// Class additions
// ---------------------------------------------------------------------------
