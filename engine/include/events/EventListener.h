// Listeners: what the dispatcher calls for each kind of event. Every callback is
// a std::function; an empty one is never called.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "events/Event.h"

namespace cc {

class Node;
class Touch;

// Pairs an event kind and listener ID with a type-erased callback, and also carries the fields the
// dispatcher writes while the listener is registered.
class EventListener : public Ref {
public:
    // Touch listeners have two types here, one per dispatch mode, which is why these numbers do
    // not line up with Event::Type.
    enum class Type {
        UNKNOWN = 0,
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        MOUSE = 4,
        ACCELERATION = 5,
        FOCUS = 6,
        GAME_CONTROLLER = 7,
        CUSTOM = 8,
    };
    using ListenerID = std::string;

    // A listener that can be added: its callbacks are complete enough.
    virtual bool checkAvailable();
    virtual EventListener* clone();
    // Set by the owner of the listener; separate from the paused flag, which the dispatcher
    // changes per target node.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }

    // The dispatcher's bookkeeping.
    void setPaused(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    bool isRegistered() const { return _isRegistered; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }
    int getFixedPriority() const { return _fixedPriority; }
    void setAssociatedNode(Node* node) { _node = node; }
    Node* getAssociatedNode() const { return _node; }
    // Where the dispatcher keeps the listener in its list (its own bookkeeping).
    void setSlot(size_t slot) { _slot = slot; }
    size_t getSlot() const { return _slot; }
    // Delivers the event (through the listener's callback, when it has one).
    void invoke(Event* event) {
        // An empty callback is skipped, so a listener whose callback was never set receives events
        // and does nothing instead of throwing std::bad_function_call.
        if (_onEvent) _onEvent(event);
    }

protected:
    // Protected, so a listener can only be made through a subclass's create.
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    std::function<void(Event*)> _onEvent;
    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isRegistered = false;
    // A listener starts paused; only setPaused clears the flag.
    bool _paused = true;
    bool _isEnabled = true;
    // 0 means no fixed priority, since the dispatcher refuses 0 for fixed-priority listeners and
    // keeps it for scene-graph ones.
    int _fixedPriority = 0;
    Node* _node = nullptr;
    // An index into the dispatcher's list, meaningful only while the listener is registered.
    size_t _slot = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerTouchOneByOne* create();
    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;
    void setSwallowTouches(bool swallow) { _needSwallow = swallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    // Its return value claims the touch; the claimed touches are kept in _claimedTouches until
    // they end.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touches that onTouchBegan claimed and that have not ended yet.
    std::vector<Touch*> _claimedTouches;

protected:
    EventListenerTouchOneByOne() = default;
    bool init();
    // Off by default, so touches also reach the listeners after this one unless
    // setSwallowTouches(true) is called.
    bool _needSwallow = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const std::string LISTENER_ID;
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    static EventListenerTouchAllAtOnce* create();
    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    // Each callback gets the whole batch of touches of one phase at once rather than one touch per
    // call.
    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() = default;
    bool init();
};

class EventListenerKeyboard : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerKeyboard* create();
    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    // Both callbacks get the key code as well as the event, so a handler need not cast the event
    // to EventKeyboard.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() = default;
    bool init();
};

class EventListenerMouse : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerMouse* create();
    bool checkAvailable() override;
    EventListenerMouse* clone() override;

    std::function<void(Event*)> onMouseDown;
    std::function<void(Event*)> onMouseUp;
    std::function<void(Event*)> onMouseMove;
    std::function<void(Event*)> onMouseScroll;

protected:
    EventListenerMouse() = default;
    bool init();
};

class EventListenerAcceleration : public EventListener {
public:
    static const std::string LISTENER_ID;
    using Callback = std::function<void(Acceleration*, Event*)>;
    // The callback can only be given here: it is a protected member, unlike the public callback
    // fields of the other listeners.
    static EventListenerAcceleration* create(const Callback& callback);
    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

protected:
    EventListenerAcceleration() = default;
    bool init(const Callback& callback);
    Callback onAccelerationEvent;
};

// Listens for custom events of one name. It may be added without a callback; an
// empty callback is simply never called.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    bool checkAvailable() override;
    EventListenerCustom* clone() override;

protected:
    EventListenerCustom() = default;
    bool init(const ListenerID& listenerId, const Callback& callback);
    // A callback typed for EventCustom, kept apart from the base class's Event callback.
    Callback _onCustomEvent;
};

class EventListenerFocus : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerFocus* create();
    bool checkAvailable() override;
    EventListenerFocus* clone() override;

    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;

protected:
    EventListenerFocus() = default;
    bool init();
};

}  // namespace cc
