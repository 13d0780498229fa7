/*
 * Builds the listener kinds the dispatcher routes to: each create allocates, runs init and
 * autoreleases the result, or deletes it and returns null if init fails. Every init stores the
 * listener ID the dispatcher groups by, plus, except for touch listeners, a general callback that
 * unpacks the event and calls the matching typed callback. checkAvailable decides whether the
 * dispatcher accepts a listener, and clone builds a fresh listener carrying only the callbacks
 * and, for one-by-one touch, the swallow flag.
 */
#include "events/EventListener.h"

#include "events/Touch.h"

namespace cc {

// Fixed group keys: EventDispatcher::listenerIdFor maps event types to these, while custom
// listeners use their event name instead.
const std::string EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";
const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";
const std::string EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";
const std::string EventListenerMouse::LISTENER_ID = "__cc_mouse";
const std::string EventListenerAcceleration::LISTENER_ID = "__cc_acceleration";
const std::string EventListenerFocus::LISTENER_ID = "__cc_focus_event";

namespace {
// On success the new listener is autoreleased, so it lasts only if something retains it, as
// addListener does.
template <class T>
T* finish(T* listener, bool ok) {
    if (ok) {
        listener->autorelease();
        return listener;
    }
    // A failed init deletes directly, since no reference was ever handed out.
    delete listener;
    return nullptr;
}
}  // namespace

// Listeners start unregistered, enabled and paused; the dispatcher sets the paused flag when the
// listener is added.
bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _type = type;
    _listenerID = listenerID;
    _onEvent = callback;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

// The base requires a non-empty ID; each listener kind in this file replaces the check with its
// own rule.
bool EventListener::checkAvailable() { return !_listenerID.empty(); }

// The base listener cannot be copied meaningfully.
EventListener* EventListener::clone() { return nullptr; }

// ---------------------------------------------------------------- touch, one by one

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    return finish(l, l->init());
}

// No general callback is set, since dispatchTouchEvent calls the touch callbacks directly.
bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr); }

// Requires onTouchBegan, because claims are made only there and the other callbacks fire only for
// claimed touches.
bool EventListenerTouchOneByOne::checkAvailable() { return bool(onTouchBegan); }

// Registration, pause state, priority and claimed touches are not copied; the clone starts fresh
// from create.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* l = create();
    if (!l) return nullptr;
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->_needSwallow = _needSwallow;
    return l;
}

// ---------------------------------------------------------------- touch, all at once

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    return finish(l, l->init());
}

bool EventListenerTouchAllAtOnce::init() { return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr); }

// Any one of the four callbacks makes the listener usable.
bool EventListenerTouchAllAtOnce::checkAvailable() {
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* l = create();
    if (!l) return nullptr;
    l->onTouchesBegan = onTouchesBegan;
    l->onTouchesMoved = onTouchesMoved;
    l->onTouchesEnded = onTouchesEnded;
    l->onTouchesCancelled = onTouchesCancelled;
    return l;
}

// ---------------------------------------------------------------- keyboard

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    return finish(l, l->init());
}

bool EventListenerKeyboard::init() {
    // The lambda captures this, so it calls whatever onKeyPressed or onKeyReleased the listener
    // holds at dispatch time.
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* e = static_cast<EventKeyboard*>(event);
        if (e->isPressed()) {
            if (onKeyPressed) onKeyPressed(e->getKeyCode(), event);
        } else {
            if (onKeyReleased) onKeyReleased(e->getKeyCode(), event);
        }
    });
}

bool EventListenerKeyboard::checkAvailable() { return onKeyPressed || onKeyReleased; }

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* l = create();
    if (!l) return nullptr;
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

// ---------------------------------------------------------------- mouse

EventListenerMouse* EventListenerMouse::create() {
    auto* l = new EventListenerMouse();
    return finish(l, l->init());
}

bool EventListenerMouse::init() {
    return EventListener::init(Type::MOUSE, LISTENER_ID, [this](Event* event) {
        auto* e = static_cast<EventMouse*>(event);
        switch (e->getMouseEventType()) {
            case EventMouse::MouseEventType::MOUSE_DOWN:
                if (onMouseDown) onMouseDown(event);
                break;
            case EventMouse::MouseEventType::MOUSE_UP:
                if (onMouseUp) onMouseUp(event);
                break;
            case EventMouse::MouseEventType::MOUSE_MOVE:
                if (onMouseMove) onMouseMove(event);
                break;
            case EventMouse::MouseEventType::MOUSE_SCROLL:
                if (onMouseScroll) onMouseScroll(event);
                break;
            default: break;
        }
    });
}

// Accepted even with no callbacks set, in which case events reach it and do nothing.
bool EventListenerMouse::checkAvailable() { return true; }

EventListenerMouse* EventListenerMouse::clone() {
    auto* l = create();
    if (!l) return nullptr;
    l->onMouseDown = onMouseDown;
    l->onMouseUp = onMouseUp;
    l->onMouseMove = onMouseMove;
    l->onMouseScroll = onMouseScroll;
    return l;
}

// ---------------------------------------------------------------- acceleration

EventListenerAcceleration* EventListenerAcceleration::create(const Callback& callback) {
    auto* l = new EventListenerAcceleration();
    return finish(l, l->init(callback));
}

bool EventListenerAcceleration::init(const Callback& callback) {
    // Stored before the base init, which sets only the general callback and so leaves this one in
    // place.
    onAccelerationEvent = callback;
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, [this](Event* event) {
        auto* e = static_cast<EventAcceleration*>(event);
        if (onAccelerationEvent) onAccelerationEvent(e->getAcceleration(), event);
    });
}

bool EventListenerAcceleration::checkAvailable() { return bool(onAccelerationEvent); }

EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

// ---------------------------------------------------------------- custom

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    auto* l = new EventListenerCustom();
    return finish(l, l->init(eventName, callback));
}

// The event name becomes the listener ID, the key the dispatcher looks up for custom events of
// that name.
bool EventListenerCustom::init(const ListenerID& listenerId, const Callback& callback) {
    _onCustomEvent = callback;
    return EventListener::init(Type::CUSTOM, listenerId, [this](Event* event) {
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    });
}

// Any name, the empty one included, is a custom event name.
bool EventListenerCustom::checkAvailable() { return true; }

// Copies the name and callback into a new listener.
EventListenerCustom* EventListenerCustom::clone() { return create(_listenerID, _onCustomEvent); }

// ---------------------------------------------------------------- focus

EventListenerFocus* EventListenerFocus::create() {
    auto* l = new EventListenerFocus();
    return finish(l, l->init());
}

bool EventListenerFocus::init() {
    return EventListener::init(Type::FOCUS, LISTENER_ID, [this](Event* event) {
        auto* e = static_cast<EventFocus*>(event);
        // Passes the widget losing focus first, then the one gaining it.
        if (onFocusChanged) onFocusChanged(e->getWidgetLoseFocus(), e->getWidgetGetFocus());
    });
}

bool EventListenerFocus::checkAvailable() { return bool(onFocusChanged); }

EventListenerFocus* EventListenerFocus::clone() {
    auto* l = create();
    if (l) l->onFocusChanged = onFocusChanged;
    return l;
}

}  // namespace cc
