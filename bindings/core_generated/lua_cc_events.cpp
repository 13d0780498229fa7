// Module "cc": the bindings of the events, the listeners and the dispatcher.
#include "2d/Node.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "script_runtime/binding/Binding.h"

// The widgets of focus events are read by their Lua class only (never used here).
BINDING_LUA_NAME(cc::ui::Widget, "ccui.Widget")

using binding::Ctor;
using binding::F;
using cc::EventDispatcher;
using cc::EventMouse;

// Each list holds one line per Lua method, in class-table order:
// X(class, Lua name, symbol suffix, engine method named in messages, kind, forms...).
// CC_BIND_DECLARE turns a line into its binding function, CC_BIND_LINE into its
// class-table entry.
#define CC_BIND_DECLARE(Cls, luaName, sym, method, K, ...) \
    LUA_BINDING(lua_cc_##Cls##_##sym, cc::Cls, method, K, __VA_ARGS__)
// Both macros paste the same symbol, lua_cc_<Cls>_<sym>, so the table entry always names the
// function its declare line defines. CC_BIND_DECLARE ignores the Lua name and this macro ignores
// the method column, so renaming a method for Lua touches only the quoted name. The trailing comma
// lets a whole list expand straight into the braced method table. Cls must be the bare class name,
// because both macros prepend cc:: to it.
#define CC_BIND_LINE(Cls, luaName, sym, method, K, ...) \
    LUA_METHOD(luaName, lua_cc_##Cls##_##sym, cc::Cls, K, __VA_ARGS__),

namespace {
// The target methods of the dispatcher without their recursive flag.
void pauseForTarget1(EventDispatcher* d, cc::Node* target) { d->pauseEventListenersForTarget(target, false); }
// Like pauseForTarget1, this is a free function whose first parameter is the dispatcher. That lets
// the dispatcher list give it as a form beside the engine method that takes the flag, so a Lua
// call that passes only the target goes through here with false.
void resumeForTarget1(EventDispatcher* d, cc::Node* target) { d->resumeEventListenersForTarget(target, false); }
// This is the one-argument form for removeEventListenersForTarget. It takes the same two steps as
// the pause and resume wrappers: it forwards the target and passes false.
void removeForTarget1(EventDispatcher* d, cc::Node* target) { d->removeEventListenersForTarget(target, false); }
}  // namespace

// These are the methods of the root event class. It is registered with cc.Ref as its base, and
// every other event class names cc.Event as its base. No "new" line appears, so Lua gets no
// constructor for the root class itself.
#define EVENT_METHODS(X)                                                                       \
    X(Event, "isStopped", isStopped, isStopped, Member, F<&cc::Event::isStopped>)              \
    X(Event, "getType", getType, getType, Member, F<&cc::Event::getType>)                      \
    X(Event, "getCurrentTarget", getCurrentTarget, getCurrentTarget, Member,                   \
      F<&cc::Event::getCurrentTarget>)                                                         \
    X(Event, "stopPropagation", stopPropagation, stopPropagation, Member, F<&cc::Event::stopPropagation>)

// A constructor line uses the symbol suffix "constructor" while its Lua name is "new", so the
// function is lua_cc_EventCustom_constructor. Its method column is the class name, which is the
// text that messages show. The single std::string parameter is the event name that getEventName
// later returns.
#define EVENT_CUSTOM_METHODS(X)                                                                  \
    X(EventCustom, "new", constructor, EventCustom, Constructor, Ctor<cc::EventCustom, std::string>) \
    X(EventCustom, "getEventName", getEventName, getEventName, Member, F<&cc::EventCustom::getEventName>)

// The constructor takes two cc::ui::Widget pointers. Their Lua class name comes from the
// BINDING_LUA_NAME declaration at the top of this file, because this file includes no ui header.
#define EVENT_FOCUS_METHODS(X)                                                 \
    X(EventFocus, "new", constructor, EventFocus, Constructor,                 \
      Ctor<cc::EventFocus, cc::ui::Widget*, cc::ui::Widget*>)

// The constructor reads two values: a KeyCode of the engine's enum and a bool.
#define EVENT_KEYBOARD_METHODS(X)                                              \
    X(EventKeyboard, "new", constructor, EventKeyboard, Constructor,           \
      Ctor<cc::EventKeyboard, cc::EventKeyboard::KeyCode, bool>)

// The class column stays the bare EventMouse because the macros prepend cc:: and paste it into the
// symbols. The F and Ctor arguments can use the using-alias instead. The only constructor form
// takes a MouseEventType. Apart from "new", every line binds a member of EventMouse directly, with
// no wrapper.
#define EVENT_MOUSE_METHODS(X)                                                                                  \
    X(EventMouse, "new", constructor, EventMouse, Constructor, Ctor<EventMouse, EventMouse::MouseEventType>)   \
    X(EventMouse, "getPreviousLocationInView", getPreviousLocationInView, getPreviousLocationInView, Member,    \
      F<&EventMouse::getPreviousLocationInView>)                                                                \
    X(EventMouse, "getLocation", getLocation, getLocation, Member, F<&EventMouse::getLocation>)                 \
    X(EventMouse, "getMouseButton", getMouseButton, getMouseButton, Member, F<&EventMouse::getMouseButton>)     \
    X(EventMouse, "getPreviousLocation", getPreviousLocation, getPreviousLocation, Member,                      \
      F<&EventMouse::getPreviousLocation>)                                                                      \
    X(EventMouse, "getDelta", getDelta, getDelta, Member, F<&EventMouse::getDelta>)                             \
    X(EventMouse, "setScrollData", setScrollData, setScrollData, Member, F<&EventMouse::setScrollData>)         \
    X(EventMouse, "getStartLocationInView", getStartLocationInView, getStartLocationInView, Member,             \
      F<&EventMouse::getStartLocationInView>)                                                                   \
    X(EventMouse, "getStartLocation", getStartLocation, getStartLocation, Member,                               \
      F<&EventMouse::getStartLocation>)                                                                         \
    X(EventMouse, "setMouseButton", setMouseButton, setMouseButton, Member, F<&EventMouse::setMouseButton>)     \
    X(EventMouse, "getLocationInView", getLocationInView, getLocationInView, Member,                            \
      F<&EventMouse::getLocationInView>)                                                                        \
    X(EventMouse, "getScrollY", getScrollY, getScrollY, Member, F<&EventMouse::getScrollY>)                     \
    X(EventMouse, "getScrollX", getScrollX, getScrollX, Member, F<&EventMouse::getScrollX>)                     \
    X(EventMouse, "getCursorX", getCursorX, getCursorX, Member, F<&EventMouse::getCursorX>)                     \
    X(EventMouse, "getCursorY", getCursorY, getCursorY, Member, F<&EventMouse::getCursorY>)                     \
    X(EventMouse, "setCursorPosition", setCursorPosition, setCursorPosition, Member,                            \
      F<&EventMouse::setCursorPosition>)

// Ctor<cc::EventTouch> with no parameter types gives "new" a constructor form that takes no
// arguments. The event code is then set through setEventCode.
#define EVENT_TOUCH_METHODS(X)                                                                       \
    X(EventTouch, "new", constructor, EventTouch, Constructor, Ctor<cc::EventTouch>)                 \
    X(EventTouch, "getEventCode", getEventCode, getEventCode, Member, F<&cc::EventTouch::getEventCode>) \
    X(EventTouch, "setEventCode", setEventCode, setEventCode, Member, F<&cc::EventTouch::setEventCode>)

// These are the members of the listener base. It is registered with cc.Ref as its base, and each
// listener class below names cc.EventListener as its base. Of those listener classes, only
// EventListenerTouchOneByOne passes a list of its own.
#define EVENT_LISTENER_METHODS(X)                                                                          \
    X(EventListener, "setEnabled", setEnabled, setEnabled, Member, F<&cc::EventListener::setEnabled>)      \
    X(EventListener, "clone", clone, clone, Member, F<&cc::EventListener::clone>)                          \
    X(EventListener, "isEnabled", isEnabled, isEnabled, Member, F<&cc::EventListener::isEnabled>)          \
    X(EventListener, "checkAvailable", checkAvailable, checkAvailable, Member,                             \
      F<&cc::EventListener::checkAvailable>)

// These are the only methods bound for a listener subclass in this file: the getter and setter of
// its swallow-touches flag.
#define EVENT_LISTENER_TOUCH_ONE_BY_ONE_METHODS(X)                                                   \
    X(EventListenerTouchOneByOne, "isSwallowTouches", isSwallowTouches, isSwallowTouches, Member,   \
      F<&cc::EventListenerTouchOneByOne::isSwallowTouches>)                                          \
    X(EventListenerTouchOneByOne, "setSwallowTouches", setSwallowTouches, setSwallowTouches, Member, \
      F<&cc::EventListenerTouchOneByOne::setSwallowTouches>)

// The three target methods list two forms each. The wrapper comes first and the engine method that
// takes the recursive flag comes second. Every other dispatcher method has exactly one form. The
// order of the lines here is the order of the class-table entries.
#define EVENT_DISPATCHER_METHODS(X)                                                                           \
    X(EventDispatcher, "new", constructor, EventDispatcher, Constructor, Ctor<EventDispatcher>)               \
    X(EventDispatcher, "pauseEventListenersForTarget", pauseEventListenersForTarget,                          \
      pauseEventListenersForTarget, Member, F<&pauseForTarget1>,                                              \
      F<&EventDispatcher::pauseEventListenersForTarget>)                                                      \
    X(EventDispatcher, "addEventListenerWithSceneGraphPriority", addEventListenerWithSceneGraphPriority,      \
      addEventListenerWithSceneGraphPriority, Member, F<&EventDispatcher::addEventListenerWithSceneGraphPriority>) \
    X(EventDispatcher, "setEnabled", setEnabled, setEnabled, Member, F<&EventDispatcher::setEnabled>)         \
    X(EventDispatcher, "addEventListenerWithFixedPriority", addEventListenerWithFixedPriority,                \
      addEventListenerWithFixedPriority, Member, F<&EventDispatcher::addEventListenerWithFixedPriority>)      \
    X(EventDispatcher, "removeEventListener", removeEventListener, removeEventListener, Member,               \
      F<&EventDispatcher::removeEventListener>)                                                               \
    X(EventDispatcher, "resumeEventListenersForTarget", resumeEventListenersForTarget,                        \
      resumeEventListenersForTarget, Member, F<&resumeForTarget1>,                                            \
      F<&EventDispatcher::resumeEventListenersForTarget>)                                                     \
    X(EventDispatcher, "removeEventListenersForTarget", removeEventListenersForTarget,                        \
      removeEventListenersForTarget, Member, F<&removeForTarget1>,                                            \
      F<&EventDispatcher::removeEventListenersForTarget>)                                                     \
    X(EventDispatcher, "setPriority", setPriority, setPriority, Member, F<&EventDispatcher::setPriority>)     \
    X(EventDispatcher, "addCustomEventListener", addCustomEventListener, addCustomEventListener, Member,      \
      F<&EventDispatcher::addCustomEventListener>)                                                            \
    X(EventDispatcher, "dispatchEvent", dispatchEvent, dispatchEvent, Member, F<&EventDispatcher::dispatchEvent>) \
    X(EventDispatcher, "removeAllEventListeners", removeAllEventListeners, removeAllEventListeners, Member,   \
      F<&EventDispatcher::removeAllEventListeners>)                                                           \
    X(EventDispatcher, "removeCustomEventListeners", removeCustomEventListeners, removeCustomEventListeners,  \
      Member, F<&EventDispatcher::removeCustomEventListeners>)                                                \
    X(EventDispatcher, "isEnabled", isEnabled, isEnabled, Member, F<&EventDispatcher::isEnabled>)             \
    X(EventDispatcher, "removeEventListenersForType", removeEventListenersForType, removeEventListenersForType, \
      Member, F<&EventDispatcher::removeEventListenersForType>)

// Every binding function must be defined before a register function names it in a table. So the
// nine lists are first expanded with CC_BIND_DECLARE, and only then with CC_BIND_LINE inside
// CC_EVENT_CLASS below. Classes given to CC_EVENT_CLASS with no list, such as EventAcceleration,
// get an empty method table and only their base.
EVENT_METHODS(CC_BIND_DECLARE)
EVENT_CUSTOM_METHODS(CC_BIND_DECLARE)
EVENT_FOCUS_METHODS(CC_BIND_DECLARE)
EVENT_KEYBOARD_METHODS(CC_BIND_DECLARE)
EVENT_MOUSE_METHODS(CC_BIND_DECLARE)
EVENT_TOUCH_METHODS(CC_BIND_DECLARE)
EVENT_LISTENER_METHODS(CC_BIND_DECLARE)
EVENT_LISTENER_TOUCH_ONE_BY_ONE_METHODS(CC_BIND_DECLARE)
EVENT_DISPATCHER_METHODS(CC_BIND_DECLARE)

#define CC_EVENT_CLASS(Cls, Base, ...)                                         \
    int lua_cc_##Cls##_register(lua_State* L) {                                \
        return binding::register_class<cc::Cls>(L, #Cls, Base, {__VA_ARGS__}); \
    }

CC_EVENT_CLASS(Event, "cc.Ref", EVENT_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventAcceleration, "cc.Event")
CC_EVENT_CLASS(EventCustom, "cc.Event", EVENT_CUSTOM_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventFocus, "cc.Event", EVENT_FOCUS_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventKeyboard, "cc.Event", EVENT_KEYBOARD_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventMouse, "cc.Event", EVENT_MOUSE_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventTouch, "cc.Event", EVENT_TOUCH_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventListener, "cc.Ref", EVENT_LISTENER_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventListenerAcceleration, "cc.EventListener")
CC_EVENT_CLASS(EventListenerCustom, "cc.EventListener")
CC_EVENT_CLASS(EventListenerFocus, "cc.EventListener")
CC_EVENT_CLASS(EventListenerKeyboard, "cc.EventListener")
CC_EVENT_CLASS(EventListenerMouse, "cc.EventListener")
CC_EVENT_CLASS(EventListenerTouchAllAtOnce, "cc.EventListener")
CC_EVENT_CLASS(EventListenerTouchOneByOne, "cc.EventListener", EVENT_LISTENER_TOUCH_ONE_BY_ONE_METHODS(CC_BIND_LINE))
CC_EVENT_CLASS(EventDispatcher, "cc.Ref", EVENT_DISPATCHER_METHODS(CC_BIND_LINE))
