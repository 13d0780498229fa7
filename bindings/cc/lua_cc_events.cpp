// Module "cc": the bindings of the events, the listeners and the dispatcher.
#include "2d/Node.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"

#include "bindings/cc/lua_cc_module.h"

// The widgets of focus events are read by their Lua class only (never used here).
BINDING_LUA_NAME(cc::ui::Widget, "ccui.Widget")

using cc::EventDispatcher;
using cc::EventMouse;

namespace {
// The target methods of the dispatcher without their recursive flag.
void pauseForTarget1(EventDispatcher* d, cc::Node* target) { d->pauseEventListenersForTarget(target, false); }
// Like pauseForTarget1 above, this fixes the recursive flag to false, so a call that passes only
// the target resumes the listeners registered for that node alone, and listeners of its children
// are left as they are. The dispatcher arrives as the first parameter because a member binding
// receives the Lua self first.
void resumeForTarget1(EventDispatcher* d, cc::Node* target) { d->resumeEventListenersForTarget(target, false); }
// Removal with the flag fixed to false removes only the listeners registered for the target node
// itself, and its descendants keep theirs. The removeEventListenersForTarget binding lists this
// wrapper before the engine method, which takes the flag explicitly, so callers can leave the flag
// out or pass it.
void removeForTarget1(EventDispatcher* d, cc::Node* target) { d->removeEventListenersForTarget(target, false); }
}  // namespace

BIND(Event, isStopped, Member, F<&cc::Event::isStopped>)
BIND(Event, getType, Member, F<&cc::Event::getType>)
BIND(Event, getCurrentTarget, Member, F<&cc::Event::getCurrentTarget>)
BIND(Event, stopPropagation, Member, F<&cc::Event::stopPropagation>)
BIND_NEW(EventCustom, New<std::string>)
BIND(EventCustom, getEventName, Member, F<&cc::EventCustom::getEventName>)
BIND_NEW(EventFocus, New<cc::ui::Widget*, cc::ui::Widget*>)
BIND_NEW(EventKeyboard, New<cc::EventKeyboard::KeyCode, bool>)
BIND_NEW(EventMouse, New<EventMouse::MouseEventType>)
BIND(EventMouse, getPreviousLocationInView, Member, F<&EventMouse::getPreviousLocationInView>)
BIND(EventMouse, getLocation, Member, F<&EventMouse::getLocation>)
BIND(EventMouse, getMouseButton, Member, F<&EventMouse::getMouseButton>)
BIND(EventMouse, getPreviousLocation, Member, F<&EventMouse::getPreviousLocation>)
BIND(EventMouse, getDelta, Member, F<&EventMouse::getDelta>)
BIND(EventMouse, setScrollData, Member, F<&EventMouse::setScrollData>)
BIND(EventMouse, getStartLocationInView, Member, F<&EventMouse::getStartLocationInView>)
BIND(EventMouse, getStartLocation, Member, F<&EventMouse::getStartLocation>)
BIND(EventMouse, setMouseButton, Member, F<&EventMouse::setMouseButton>)
BIND(EventMouse, getLocationInView, Member, F<&EventMouse::getLocationInView>)
BIND(EventMouse, getScrollY, Member, F<&EventMouse::getScrollY>)
BIND(EventMouse, getScrollX, Member, F<&EventMouse::getScrollX>)
BIND(EventMouse, getCursorX, Member, F<&EventMouse::getCursorX>)
BIND(EventMouse, getCursorY, Member, F<&EventMouse::getCursorY>)
BIND(EventMouse, setCursorPosition, Member, F<&EventMouse::setCursorPosition>)
BIND_NEW(EventTouch, New<>)
BIND(EventTouch, getEventCode, Member, F<&cc::EventTouch::getEventCode>)
BIND(EventTouch, setEventCode, Member, F<&cc::EventTouch::setEventCode>)
BIND(EventListener, setEnabled, Member, F<&cc::EventListener::setEnabled>)
BIND(EventListener, clone, Member, F<&cc::EventListener::clone>)
BIND(EventListener, isEnabled, Member, F<&cc::EventListener::isEnabled>)
BIND(EventListener, checkAvailable, Member, F<&cc::EventListener::checkAvailable>)
BIND(EventListenerTouchOneByOne, isSwallowTouches, Member, F<&cc::EventListenerTouchOneByOne::isSwallowTouches>)
BIND(EventListenerTouchOneByOne, setSwallowTouches, Member, F<&cc::EventListenerTouchOneByOne::setSwallowTouches>)
BIND_NEW(EventDispatcher, New<>)
BIND(EventDispatcher, pauseEventListenersForTarget, Member, F<&pauseForTarget1>,
     F<&EventDispatcher::pauseEventListenersForTarget>)
BIND(EventDispatcher, addEventListenerWithSceneGraphPriority, Member,
     F<&EventDispatcher::addEventListenerWithSceneGraphPriority>)
BIND(EventDispatcher, setEnabled, Member, F<&EventDispatcher::setEnabled>)
BIND(EventDispatcher, addEventListenerWithFixedPriority, Member, F<&EventDispatcher::addEventListenerWithFixedPriority>)
BIND(EventDispatcher, removeEventListener, Member, F<&EventDispatcher::removeEventListener>)
BIND(EventDispatcher, resumeEventListenersForTarget, Member, F<&resumeForTarget1>,
     F<&EventDispatcher::resumeEventListenersForTarget>)
BIND(EventDispatcher, removeEventListenersForTarget, Member, F<&removeForTarget1>,
     F<&EventDispatcher::removeEventListenersForTarget>)
BIND(EventDispatcher, setPriority, Member, F<&EventDispatcher::setPriority>)
BIND(EventDispatcher, addCustomEventListener, Member, F<&EventDispatcher::addCustomEventListener>)
BIND(EventDispatcher, dispatchEvent, Member, F<&EventDispatcher::dispatchEvent>)
BIND(EventDispatcher, removeAllEventListeners, Member, F<&EventDispatcher::removeAllEventListeners>)
BIND(EventDispatcher, removeCustomEventListeners, Member, F<&EventDispatcher::removeCustomEventListeners>)
BIND(EventDispatcher, isEnabled, Member, F<&EventDispatcher::isEnabled>)
BIND(EventDispatcher, removeEventListenersForType, Member, F<&EventDispatcher::removeEventListenersForType>)
