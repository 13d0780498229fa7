// Delivers events to listeners: fixed priorities below 0 first, then the
// scene-graph listeners from the topmost node down, then fixed priorities above 0.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "events/EventListener.h"
#include "math/Vec2.h"

namespace cc {

class Event;
class EventCustom;
class EventTouch;
class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Each refuses a null, unavailable or already registered listener; the
    // dispatcher retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Adds a fixed-priority (1) custom listener and returns it (null for an empty name).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    // Removal while an event is being dispatched takes effect at once (the
    // listener is no longer called) and is completed after the dispatch.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // Only for fixed-priority listeners; 0 is refused.
    void setPriority(EventListener* listener, int fixedPriority);
    // While the dispatcher is off (a scene transition turns it off) events
    // reach no listener. Presses and releases are still followed: a key or
    // mouse button the listeners saw pressed and that is released meanwhile
    // is reported released once, and a touch they saw begin that ends
    // meanwhile ends as cancelled, when it is on again (deliverWithheldInput).
    // A key, button or touch pressed while it is off is reported neither
    // pressed nor released (nor moved).
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    // When on: reports the releases and touch ends withheld while off (touch
    // cancellations, then mouse-button releases, then key releases, each in
    // the order they happened) to the listeners registered now. The director
    // calls it every frame, after that frame's scene change; a touch, key or
    // mouse event dispatched before that calls it first.
    void deliverWithheldInput();

    // A null event is refused.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;
    // How many listeners are registered under the id (tests and diagnostics).
    size_t getListenerCount(const EventListener::ListenerID& listenerID) const;
    bool isDispatching() const { return _inDispatch > 0; }

    // Called as a node is destroyed: every live dispatcher drops the node's listeners.
    static void dropListenersOfNode(Node* node);

private:
    // Each listener knows its slot in its vector, so removal is constant time:
    // the slot is emptied and the vector compacted once enough slots are empty.
    struct ListenerList {
        std::vector<EventListener*> fixed;       // sorted by priority
        std::vector<EventListener*> sceneGraph;  // sorted at dispatch time
        size_t holes = 0;
        bool fixedDirty = false;
    };

    void addListener(EventListener* listener);
    void forceAddListener(EventListener* listener);
    void detachListener(EventListener* listener);
    void dispatchNow(Event* event);
    void dispatchTouchEvent(EventTouch* event);
    // Follows the presses and releases the listeners get (enabled) or that
    // are withheld (disabled); false when the event must not reach them.
    bool followInput(Event* event);
    bool followTouches(EventTouch* event, std::vector<Touch*>& delivered);
    // Calls fn on each live listener of the list in dispatch order; stops when fn returns true.
    void dispatchToList(ListenerList& list, Event* event, const std::function<bool(EventListener*)>& fn);
    void sortList(ListenerList& list);
    void computeNodePriorities();
    void collectNodeOrder(Node* node, int& index);
    void finishDispatch();
    void sweepRemoved();
    void forEachTargetListener(Node* target, bool recursive, const std::function<void(EventListener*)>& fn);
    static const EventListener::ListenerID& listenerIdFor(Event* event);
    static void place(std::vector<EventListener*>& vec, EventListener* listener);
    static void compact(std::vector<EventListener*>& vec);
    // Empties the listener's slot in its list; false when it is not there.
    bool unplace(EventListener* listener);
    void indexNode(EventListener* listener);
    void unindexNode(EventListener* listener);

    std::unordered_map<std::string, ListenerList> _listeners;
    std::vector<EventListener*> _toAdd;
    std::vector<EventListener*> _toRelease;
    std::unordered_map<Node*, int> _nodePriority;
    // The registered scene-graph listeners of each node.
    std::unordered_map<Node*, std::vector<EventListener*>> _byNode;
    int _inDispatch = 0;
    // A listener was removed during the dispatch: its list is swept when the
    // dispatch ends (a dispatch that removed none sweeps nothing).
    bool _sweepPending = false;
    bool _isEnabled = true;

    // Keys (codes) and mouse buttons the listeners saw pressed and not released;
    // those pressed while off, withheld until released; those of the first
    // kind released while off, to be reported.
    struct ButtonUp {
        int button;
        Vec2 inView;
    };
    std::vector<int> _keysDown, _keysUnseen, _keysUp;
    std::vector<int> _buttonsDown, _buttonsUnseen;
    std::vector<ButtonUp> _buttonsUp;
    // Touches the listeners saw begin (compared, not held), touches begun
    // while off, and seen touches that ended while off (retained until reported).
    std::vector<Touch*> _touchesDown, _touchesUnseen, _touchesEnded;
};

}  // namespace cc
