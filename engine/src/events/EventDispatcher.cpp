/*
 * Routes input and custom events to registered listeners and holds one reference to each listener
 * it keeps. Listeners are grouped by listener ID into a fixed-priority vector and a scene-graph
 * vector. Each dispatch sorts the group, then calls negative fixed priorities, then node-bound
 * listeners from the topmost node down, then positive fixed priorities, until one stops the event.
 * Adds and removals made while a dispatch runs are deferred until the outermost dispatch reaches
 * finishDispatch. While the dispatcher is disabled, presses, releases and touches are tracked
 * rather than delivered, so listeners later get the releases and cancels that match the presses
 * they saw, and none for presses they missed.
 */
#include "events/EventDispatcher.h"

#include <algorithm>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Services.h"
#include "events/Event.h"
#include "events/Touch.h"

namespace cc {

namespace {
// Every live dispatcher, so a node that is destroyed can leave all of them.
std::vector<EventDispatcher*>& liveDispatchers() {
    // A function-local static, built on first use, so the list exists before any dispatcher
    // registers in it.
    static std::vector<EventDispatcher*> all;
    return all;
}
}  // namespace

// Joins the live list so dropListenersOfNode can reach this dispatcher.
EventDispatcher::EventDispatcher() { liveDispatchers().push_back(this); }

EventDispatcher::~EventDispatcher() {
    // Leaves the live list before releasing anything, so dropListenersOfNode, if reached from one
    // of these releases, skips this dispatcher.
    auto& all = liveDispatchers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Drops the single reference held for each listener still in a group; emptied slots are null
    // and skipped.
    for (auto& kv : _listeners) {
        for (EventListener* l : kv.second.fixed)
            if (l) l->release();
        for (EventListener* l : kv.second.sceneGraph)
            if (l) l->release();
    }
    // Pending adds were retained by addListener, and withheld ended touches were retained by
    // followTouches.
    for (EventListener* l : _toAdd) l->release();
    for (Touch* t : _touchesEnded) t->release();
}

// Removes the listeners bound to node, without recursing into children, in every live dispatcher
// that indexes that node.
void EventDispatcher::dropListenersOfNode(Node* node) {
    if (!node) return;
    // A copy: removing listeners may free a dispatcher.
    std::vector<EventDispatcher*> all = liveDispatchers();
    for (EventDispatcher* d : all) {
        auto& now = liveDispatchers();
        // The copy can still hold a dispatcher that an earlier removal destroyed, so each one is
        // checked against the current list first.
        if (std::find(now.begin(), now.end(), d) == now.end()) continue;
        // Checking _byNode first means dispatchers that never indexed this node do no work.
        if (d->_byNode.count(node)) d->removeEventListenersForTarget(node, false);
    }
}

// The slot is the listener's index in its vector, so unplace and removeEventListener can find it
// without a search.
void EventDispatcher::place(std::vector<EventListener*>& vec, EventListener* listener) {
    listener->setSlot(vec.size());
    vec.push_back(listener);
}

// Closes null holes, then renumbers every remaining slot because erasing shifts later listeners
// down.
void EventDispatcher::compact(std::vector<EventListener*>& vec) {
    vec.erase(std::remove(vec.begin(), vec.end(), nullptr), vec.end());
    for (size_t i = 0; i < vec.size(); ++i) vec[i]->setSlot(i);
}

// Empties the listener's slot and returns true, or returns false when neither vector of its group
// holds it at that slot.
bool EventDispatcher::unplace(EventListener* listener) {
    auto it = _listeners.find(listener->getListenerID());
    if (it == _listeners.end()) return false;
    ListenerList& list = it->second;
    size_t slot = listener->getSlot();
    for (auto* vec : {&list.fixed, &list.sceneGraph}) {
        // The index is accepted only when the vector at that index holds this exact listener,
        // because the same index can be valid in both vectors.
        if (slot < vec->size() && (*vec)[slot] == listener) {
            (*vec)[slot] = nullptr;
            // The hole stays null so other slots remain valid, and the group is compacted once
            // holes exceed half its entries. For example, with 3 fixed and 1 scene-graph entry,
            // the third removal gives 3 * 2 = 6 > 4 and compacts both vectors.
            if (++list.holes * 2 > list.fixed.size() + list.sceneGraph.size()) {
                compact(list.fixed);
                compact(list.sceneGraph);
                list.holes = 0;
            }
            return true;
        }
    }
    return false;
}

void EventDispatcher::indexNode(EventListener* listener) {
    // Only node-bound listeners are indexed; forEachTargetListener and dropListenersOfNode look
    // them up by node.
    if (Node* node = listener->getAssociatedNode()) _byNode[node].push_back(listener);
}

void EventDispatcher::unindexNode(EventListener* listener) {
    // Looks up by the current associated node, so this must run before the listener's node is
    // cleared.
    auto it = _byNode.find(listener->getAssociatedNode());
    if (it == _byNode.end()) return;
    auto& vec = it->second;
    vec.erase(std::remove(vec.begin(), vec.end(), listener), vec.end());
    // An emptied entry is erased, so _byNode.count in dropListenersOfNode means the node still has
    // listeners here.
    if (vec.empty()) _byNode.erase(it);
}

// Custom events are keyed by their event name; touch events go through dispatchTouchEvent and
// never reach this.
const EventListener::ListenerID& EventDispatcher::listenerIdFor(Event* event) {
    // A static, so the returned reference outlives the call.
    static const EventListener::ListenerID none;
    switch (event->getType()) {
        case Event::Type::KEYBOARD: return EventListenerKeyboard::LISTENER_ID;
        case Event::Type::ACCELERATION: return EventListenerAcceleration::LISTENER_ID;
        case Event::Type::MOUSE: return EventListenerMouse::LISTENER_ID;
        case Event::Type::FOCUS: return EventListenerFocus::LISTENER_ID;
        case Event::Type::CUSTOM: return static_cast<EventCustom*>(event)->getEventName();
        default: return none;  // not a keyed kind: reaches no listener
    }
}

// ---------------------------------------------------------------- adding

void EventDispatcher::forceAddListener(EventListener* listener) {
    // operator[] creates an empty group for the first listener of an ID.
    ListenerList& list = _listeners[listener->getListenerID()];
    if (listener->getAssociatedNode()) {
        // sortList reorders scene-graph vectors by node order whenever they hold more than one
        // listener, so no dirty flag is needed for them.
        place(list.sceneGraph, listener);
    } else {
        place(list.fixed, listener);
        // Marks the fixed vector for a stable resort by priority before the next dispatch to this
        // group.
        list.fixedDirty = true;
    }
}

void EventDispatcher::addListener(EventListener* listener) {
    // The dispatcher's own reference, later dropped by detachListener, finishDispatch or the
    // destructor.
    listener->retain();
    // The registered flag is set at once, even for a deferred add, so isRegistered checks and
    // counts see the listener immediately.
    listener->setRegistered(true);
    indexNode(listener);
    // During a dispatch the groups are left untouched; finishDispatch places the listener once the
    // outermost dispatch ends.
    if (_inDispatch > 0)
        _toAdd.push_back(listener);
    else
        forceAddListener(listener);
}

// Binds listener to node with fixed priority 0, which marks it as a scene-graph listener ordered
// by the node's draw order.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: refused, null listener or node");
        return;
    }
    // The registered flag lets a listener be added to only one dispatcher at a time.
    if (!listener->checkAvailable() || listener->isRegistered()) {
        log("EventDispatcher: refused, listener unavailable or already added");
        return;
    }
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    // Starts paused when the node is not running; resumeEventListenersForTarget lifts the pause.
    listener->setPaused(!node->isRunning());
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Priority 0 is refused because dispatchToList places fixed listeners before the scene-graph
    // ones when negative and after them when positive, and 0 is the value scene-graph listeners
    // carry.
    if (!listener || fixedPriority == 0) {
        log("EventDispatcher: refused, null listener or fixed priority 0");
        return;
    }
    if (!listener->checkAvailable() || listener->isRegistered()) {
        log("EventDispatcher: refused, listener unavailable or already added");
        return;
    }
    // Clears any node left from an earlier scene-graph add, so forceAddListener files the listener
    // in the fixed vector.
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    addListener(listener);
}

// Creates a custom listener and registers it at fixed priority 1, after every scene-graph listener
// for that name; the returned listener is the handle for removeEventListener.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// ---------------------------------------------------------------- removing

void EventDispatcher::detachListener(EventListener* listener) {
    // Unregisters the listener and drops its node index and touch claims at once, so a running
    // dispatch, which still holds it in its copies, skips it from now on.
    listener->setRegistered(false);
    unindexNode(listener);
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    // During a dispatch the listener keeps its slot and its reference; sweepRemoved takes it out
    // once the outermost dispatch finishes.
    if (_inDispatch > 0) {  // swept when the dispatch ends
        _sweepPending = true;
        return;
    }
    // Outside a dispatch, a pending add is dropped from the queue and its reference released.
    auto pending = std::find(_toAdd.begin(), _toAdd.end(), listener);
    if (pending != _toAdd.end()) {
        _toAdd.erase(pending);
        listener->release();
        return;
    }
    // The reference is released only when a group slot actually held the listener.
    if (unplace(listener)) listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // A listener registered with another dispatcher is left alone: it must be queued here or sit
    // at its own slot in this dispatcher's group.
    if (!listener || !listener->isRegistered()) return;
    // Only listeners of this dispatcher.
    bool mine = std::find(_toAdd.begin(), _toAdd.end(), listener) != _toAdd.end();
    if (!mine) {
        auto it = _listeners.find(listener->getListenerID());
        if (it != _listeners.end()) {
            auto& l = it->second;
            size_t slot = listener->getSlot();
            mine = (slot < l.fixed.size() && l.fixed[slot] == listener) ||
                   (slot < l.sceneGraph.size() && l.sceneGraph[slot] == listener);
        }
    }
    if (mine) detachListener(listener);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Matches are collected first because detaching outside a dispatch can compact the vectors
    // being walked.
    std::vector<EventListener*> doomed;
    for (auto& kv : _listeners) {
        for (EventListener* l : kv.second.fixed)
            if (l && l->getType() == type && l->isRegistered()) doomed.push_back(l);
        for (EventListener* l : kv.second.sceneGraph)
            if (l && l->getType() == type && l->isRegistered()) doomed.push_back(l);
    }
    for (EventListener* l : _toAdd)
        if (l->getType() == type && l->isRegistered()) doomed.push_back(l);
    for (EventListener* l : doomed) detachListener(l);
}

// Calls fn on each listener indexed for target, then, if recursive, on those of every descendant,
// handling a node before its children.
void EventDispatcher::forEachTargetListener(Node* target, bool recursive,
                                            const std::function<void(EventListener*)>& fn) {
    // Works on a copy because detaching through fn erases from the _byNode entry and may erase the
    // entry itself.
    std::vector<EventListener*> found;
    auto it = _byNode.find(target);
    if (it != _byNode.end()) found = it->second;
    // fn may release a listener (detaching drops the dispatcher's reference).
    for (EventListener* l : found) l->retain();
    for (EventListener* l : found) fn(l);
    // Released only after fn, so a listener whose last reference belonged to the dispatcher
    // survives the rest of fn.
    for (EventListener* l : found) l->release();
    if (recursive)
        for (Node* child : target->getChildren()) forEachTargetListener(child, true, fn);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // Detaches before clearing the node, since unindexNode finds the listener's entry through its
    // associated node.
    forEachTargetListener(target, recursive, [this](EventListener* l) {
        if (l->isRegistered()) detachListener(l);
        // A detached listener left in a scene-graph vector until the sweep now has no node, and
        // sortList ranks it last.
        l->setAssociatedNode(nullptr);
    });
}

// Matches by listener ID, so whatever group's ID equals the given name is emptied, placed and
// pending listeners alike.
void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    std::vector<EventListener*> doomed;
    auto it = _listeners.find(customEventName);
    if (it != _listeners.end()) {
        for (EventListener* l : it->second.fixed)
            if (l && l->isRegistered()) doomed.push_back(l);
        for (EventListener* l : it->second.sceneGraph)
            if (l && l->isRegistered()) doomed.push_back(l);
    }
    for (EventListener* l : _toAdd)
        if (l->getListenerID() == customEventName && l->isRegistered()) doomed.push_back(l);
    for (EventListener* l : doomed) detachListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    // Everything registered is collected before any detaching, because detaching may compact the
    // vectors.
    std::vector<EventListener*> doomed;
    for (auto& kv : _listeners) {
        for (EventListener* l : kv.second.fixed)
            if (l && l->isRegistered()) doomed.push_back(l);
        for (EventListener* l : kv.second.sceneGraph)
            if (l && l->isRegistered()) doomed.push_back(l);
    }
    for (EventListener* l : _toAdd)
        if (l->isRegistered()) doomed.push_back(l);
    for (EventListener* l : doomed) detachListener(l);
}

// ---------------------------------------------------------------- pausing and priorities

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // Pausing only sets a flag: paused listeners keep their slots, and dispatchToList skips them.
    forEachTargetListener(target, recursive, [](EventListener* l) { l->setPaused(true); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    forEachTargetListener(target, recursive, [](EventListener* l) { l->setPaused(false); });
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Applies to fixed-priority listeners only; a zero priority or a node-bound listener is
    // ignored.
    if (!listener || fixedPriority == 0 || listener->getAssociatedNode()) return;
    auto it = _listeners.find(listener->getListenerID());
    if (it != _listeners.end()) {
        auto& fixed = it->second.fixed;
        // The changed priority marks the group so sortList resorts it before the next dispatch.
        if (std::find(fixed.begin(), fixed.end(), listener) != fixed.end()) {
            listener->setFixedPriority(fixedPriority);
            it->second.fixedDirty = true;
            return;
        }
    }
    // A pending fixed listener just takes the new value, since forceAddListener marks the group
    // dirty when it places it.
    if (std::find(_toAdd.begin(), _toAdd.end(), listener) != _toAdd.end()) listener->setFixedPriority(fixedPriority);
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    return getListenerCount(listenerID) > 0;
}

// Counts registered listeners with the ID in both vectors and in the pending adds; removed
// listeners still waiting for a sweep are not counted.
size_t EventDispatcher::getListenerCount(const EventListener::ListenerID& listenerID) const {
    size_t n = 0;
    auto it = _listeners.find(listenerID);
    if (it != _listeners.end()) {
        for (EventListener* l : it->second.fixed) n += (l && l->isRegistered());
        for (EventListener* l : it->second.sceneGraph) n += (l && l->isRegistered());
    }
    for (EventListener* l : _toAdd) n += (l->getListenerID() == listenerID && l->isRegistered());
    return n;
}

// ---------------------------------------------------------------- dispatch

void EventDispatcher::collectNodeOrder(Node* node, int& index) {
    // Numbers nodes in draw order. Children are taken in stored order until the first one with
    // local z-order 0 or more; then the node itself is numbered, then the remaining children, each
    // subtree recursively. For children listed at z -1, 0 and 2 with no children of their own,
    // starting at 0, the first child gets 1, the parent 2, and the others 3 and 4.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < size_t(children.size()); ++i) {
        Node* child = children.at(ssize_t(i));
        if (child->getLocalZOrder() >= 0) break;
        collectNodeOrder(child, index);
    }
    // Pre-increment makes the first number 1, leaving 0 for nodes absent from the tree.
    _nodePriority[node] = ++index;
    for (; i < size_t(children.size()); ++i) collectNodeOrder(children.at(ssize_t(i)), index);
}

void EventDispatcher::computeNodePriorities() {
    // Rebuilt from scratch on each call, so nodes removed from the tree drop out of the map.
    _nodePriority.clear();
    int index = 0;
    FrameLoop* loop = Services::getLoop();
    if (Scene* scene = loop->getRunningScene()) collectNodeOrder(scene, index);
    // The notification node is numbered after the whole running scene, so its listeners come
    // before the scene's.
    if (Node* note = loop->getNotificationNode()) collectNodeOrder(note, index);
}

// Readies a group for dispatch: compacts holes, resorts fixed listeners by ascending priority when
// dirty, and reorders scene-graph listeners by current node order.
void EventDispatcher::sortList(ListenerList& list) {
    // Compacting first keeps null holes away from the comparators, which dereference each
    // listener.
    if (list.holes) {
        compact(list.fixed);
        compact(list.sceneGraph);
        list.holes = 0;
    }
    if (list.fixedDirty) {
        // The sort is stable, so equal priorities keep their added order; priorities 5, -2, 5, 1
        // become -2, 1, 5, 5, with the two 5s in the order they were added.
        std::stable_sort(list.fixed.begin(), list.fixed.end(), [](EventListener* a, EventListener* b) {
            return a->getFixedPriority() < b->getFixedPriority();
        });
        list.fixedDirty = false;
    }
    // Node order is recomputed on every sort of two or more entries, since the tree may have
    // changed since the last dispatch.
    if (list.sceneGraph.size() > 1) {
        computeNodePriorities();
        auto prio = [this](EventListener* l) {
            auto it = _nodePriority.find(l->getAssociatedNode());
            // A node missing from the tree ranks 0, below every numbered node, so its listeners go
            // last.
            return it == _nodePriority.end() ? 0 : it->second;
        };
        // The topmost (last drawn) node first.
        std::stable_sort(list.sceneGraph.begin(), list.sceneGraph.end(),
                         [&](EventListener* a, EventListener* b) { return prio(a) > prio(b); });
    }
    // Sorting moves listeners, so every slot is rewritten to match its new index.
    for (size_t i = 0; i < list.fixed.size(); ++i) list.fixed[i]->setSlot(i);
    for (size_t i = 0; i < list.sceneGraph.size(); ++i) list.sceneGraph[i]->setSlot(i);
}

// Calls fn on each live listener of the group in priority order and stops at the first call that
// returns true.
void EventDispatcher::dispatchToList(ListenerList& list, Event* event, const std::function<bool(EventListener*)>& fn) {
    sortList(list);
    // Copies: the lists do not change during a dispatch (changes are deferred),
    // but a nested dispatch may sort them again.
    std::vector<EventListener*> fixed = list.fixed;
    std::vector<EventListener*> graph = list.sceneGraph;
    // During a dispatch, unregistered entries can still sit in the copies; they are skipped along
    // with disabled and paused ones.
    auto live = [](EventListener* l) { return l->isRegistered() && l->isEnabled() && !l->isPaused(); };
    size_t i = 0;
    // The fixed vector is sorted ascending, so negative priorities form its prefix, and i resumes
    // at the first positive one after the scene-graph pass. With priorities -3, -1, 2, 7, the
    // order is -3 and -1, then every scene-graph listener, then 2 and 7.
    for (; i < fixed.size() && fixed[i]->getFixedPriority() < 0; ++i)
        if (live(fixed[i]) && fn(fixed[i])) return;
    for (EventListener* l : graph)
        if (live(l) && fn(l)) return;
    for (; i < fixed.size(); ++i)
        if (live(fixed[i]) && fn(fixed[i])) return;
}

// Entry point for outside events: it applies the enabled state and press tracking before handing
// the event to dispatchNow.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) {
        log("EventDispatcher::dispatchEvent: refused, null event");
        return;
    }
    // While disabled, nothing is delivered, but followInput still records presses and releases for
    // later.
    if (!_isEnabled) {
        followInput(event);
        return;
    }
    const Event::Type type = event->getType();
    // New input comes after the input withheld before it.
    if (type == Event::Type::TOUCH || type == Event::Type::KEYBOARD || type == Event::Type::MOUSE)
        deliverWithheldInput();
    if (type == Event::Type::TOUCH) {
        auto* touchEvent = static_cast<EventTouch*>(event);
        std::vector<Touch*> delivered;
        // Returns false when any touch is held back or the dispatcher is off; the touches let
        // through are in delivered.
        if (!followTouches(touchEvent, delivered)) {
            // Some of its touches began while the dispatcher was off: the others go alone.
            if (delivered.empty()) return;
            // A stack event carries the same code but only the delivered touches, so a touch whose
            // begin was withheld is left out.
            EventTouch part;
            part.setEventCode(touchEvent->getEventCode());
            part.setTouches(delivered);
            dispatchNow(&part);
            return;
        }
    } else if (!followInput(event)) {
        return;
    }
    dispatchNow(event);
}

namespace {
template <typename T>
bool holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
// Removes the first occurrence of value and reports whether one was found.
template <typename T>
bool take(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

// Records keyboard and mouse-button state and returns whether the event may be delivered; other
// events pass exactly when the dispatcher is enabled. The down lists hold codes listeners saw
// pressed, and the unseen lists hold presses made while off.
bool EventDispatcher::followInput(Event* event) {
    if (event->getType() == Event::Type::TOUCH) {
        std::vector<Touch*> delivered;
        return followTouches(static_cast<EventTouch*>(event), delivered);
    }
    int code = 0;
    bool pressed = false;
    std::vector<int>* down = nullptr;
    std::vector<int>* unseen = nullptr;
    if (event->getType() == Event::Type::KEYBOARD) {
        auto* key = static_cast<EventKeyboard*>(event);
        code = int(key->getKeyCode());
        pressed = key->isPressed();
        down = &_keysDown;
        unseen = &_keysUnseen;
    } else if (event->getType() == Event::Type::MOUSE) {
        auto* mouse = static_cast<EventMouse*>(event);
        EventMouse::MouseEventType type = mouse->getMouseEventType();
        if (type != EventMouse::MouseEventType::MOUSE_DOWN && type != EventMouse::MouseEventType::MOUSE_UP)
            return _isEnabled;
        code = mouse->getMouseButton();
        pressed = type == EventMouse::MouseEventType::MOUSE_DOWN;
        down = &_buttonsDown;
        unseen = &_buttonsUnseen;
    } else {
        return _isEnabled;
    }
    if (_isEnabled) {
        if (pressed) {
            // A press while on clears any unseen record and marks the code as held, which is how
            // listeners now see it.
            take(*unseen, code);
            if (!holds(*down, code)) down->push_back(code);
            return true;
        }
        if (take(*unseen, code)) return false;  // its press was withheld
        // A release of a delivered press clears it from the held list; a release of an untracked
        // code also passes.
        take(*down, code);
        return true;
    }
    // Off: follow the press or release, report nothing now.
    bool mouse = event->getType() == Event::Type::MOUSE;
    // A withheld mouse release keeps its view location so the MOUSE_UP built later can carry it.
    auto up = std::find_if(_buttonsUp.begin(), _buttonsUp.end(),
                           [code](const ButtonUp& b) { return b.button == code; });
    if (pressed) {
        if (mouse ? up != _buttonsUp.end() : holds(_keysUp, code)) {
            // Released and pressed again while off: held, as the listeners know it.
            if (mouse)
                _buttonsUp.erase(up);
            else
                take(_keysUp, code);
            // For example, key A is held while on, then released and pressed again while off; it
            // ends held, with no withheld release, so listeners get neither event.
            down->push_back(code);
        } else if (!holds(*down, code) && !holds(*unseen, code)) {
            // A press first made while off is remembered so that its release, on or off, is not
            // delivered.
            unseen->push_back(code);
        }
    } else if (take(*down, code)) {
        // Releasing a code that listeners saw pressed queues a release for deliverWithheldInput.
        if (mouse)
            _buttonsUp.push_back({code, static_cast<EventMouse*>(event)->getLocationInView()});
        else
            _keysUp.push_back(code);
    } else {
        // A release of a press listeners never saw is simply forgotten.
        take(*unseen, code);
    }
    // While off, the caller delivers nothing.
    return false;
}

// Tracks touches in _touchesDown, for delivered begins, and _touchesUnseen, for begins made while
// off, and appends each touch that may be delivered now to delivered. Returns true only when on
// and no touch was held back.
bool EventDispatcher::followTouches(EventTouch* event, std::vector<Touch*>& delivered) {
    const EventTouch::EventCode code = event->getEventCode();
    const bool ends = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    bool all = true;
    for (Touch* touch : event->getTouches()) {
        // Null entries are skipped and never delivered.
        if (!touch) continue;
        if (!_isEnabled) {
            if (code == EventTouch::EventCode::BEGAN) {
                // A touch begun while off is remembered, so its moves and end are held back even
                // after the dispatcher turns on.
                if (!holds(_touchesUnseen, touch)) _touchesUnseen.push_back(touch);
            } else if (ends) {
                // An end for a touch whose begin was delivered is retained and queued, for
                // deliverWithheldInput to send as a cancel; moves while off are dropped.
                if (take(_touchesDown, touch)) {
                    touch->retain();
                    _touchesEnded.push_back(touch);
                } else {
                    take(_touchesUnseen, touch);
                }
            }
            continue;
        }
        if (code == EventTouch::EventCode::BEGAN) {
            take(_touchesUnseen, touch);
            // A begin while on is delivered and tracked, clearing any stale unseen record for the
            // same touch.
            if (!holds(_touchesDown, touch)) _touchesDown.push_back(touch);
        } else if (holds(_touchesUnseen, touch)) {
            // The end also clears the record, so a reused Touch object starts fresh.
            if (ends) take(_touchesUnseen, touch);
            all = false;
            continue;
        } else if (ends) {
            // The end of a delivered touch stops tracking it.
            take(_touchesDown, touch);
        }
        // Moves of delivered touches and touches not tracked at all also reach here and are
        // delivered.
        delivered.push_back(touch);
    }
    return _isEnabled && all;
}

// Delivers, in this order, one CANCELLED touch event for touches whose end was withheld, then the
// withheld mouse-button releases, then the key releases. Returns at once when off or when nothing
// is waiting.
void EventDispatcher::deliverWithheldInput() {
    if (!_isEnabled || (_touchesEnded.empty() && _buttonsUp.empty() && _keysUp.empty())) return;
    std::vector<Touch*> touches;
    std::vector<ButtonUp> buttons;
    std::vector<int> keys;
    // Swapped out first, so a nested dispatchEvent from a listener finds the queues empty and does
    // not deliver them twice.
    touches.swap(_touchesEnded);
    buttons.swap(_buttonsUp);
    keys.swap(_keysUp);
    // Keeps the dispatcher alive if a listener drops every other reference to it.
    retain();
    if (!touches.empty()) {
        EventTouch event;
        // Every withheld end, ENDED or CANCELLED alike, goes out as CANCELLED in a single event.
        event.setEventCode(EventTouch::EventCode::CANCELLED);
        event.setTouches(touches);
        dispatchNow(&event);
    }
    // A listener may turn the dispatcher off again: what is left waits again.
    for (const ButtonUp& b : buttons) {
        // Requeued into the emptied member queue so a later call delivers it; withheld touches
        // need no such step because they went out first, in one event.
        if (!_isEnabled) {
            _buttonsUp.push_back(b);
            continue;
        }
        EventMouse event(EventMouse::MouseEventType::MOUSE_UP);
        // The MOUSE_UP reuses the location saved when the release was withheld.
        event.setCursorInView(b.inView.x, b.inView.y);
        event.setMouseButton(b.button);
        dispatchNow(&event);
    }
    for (int key : keys) {
        if (!_isEnabled) {
            _keysUp.push_back(key);
            continue;
        }
        EventKeyboard event(EventKeyboard::KeyCode(key), false);
        dispatchNow(&event);
    }
    // Drops the references followTouches took, after the cancel has been delivered.
    for (Touch* touch : touches) touch->release();
    release();
}

// Delivers an event without filtering, counting dispatch depth so that adds and removals made by
// listeners wait for finishDispatch at depth 0.
void EventDispatcher::dispatchNow(Event* event) {
    // Holding the dispatcher and the event keeps both alive if a listener releases them.
    retain();
    event->retain();
    ++_inDispatch;
    // Clears any stop flag left from an earlier dispatch of the same event object.
    event->resetStopped();
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        const EventListener::ListenerID& id = listenerIdFor(event);
        // Kinds without a key skip the lookup, but a custom event is looked up even with an empty
        // name, which is a valid custom listener ID.
        auto it = (id.empty() && event->getType() != Event::Type::CUSTOM) ? _listeners.end() : _listeners.find(id);
        if (it != _listeners.end()) {
            dispatchToList(it->second, event, [event](EventListener* l) {
                event->setCurrentTarget(l->getAssociatedNode());
                l->invoke(event);
                // A listener that stops the event ends the walk over the group.
                return event->isStopped();
            });
        }
    }
    // Cleared so the event does not keep pointing at a node after the dispatch.
    event->setCurrentTarget(nullptr);
    // Runs before the releases, so deferred changes happen while the dispatcher is still held.
    finishDispatch();
    event->release();
    release();
}

// Goes through dispatchEvent, so while the dispatcher is disabled the custom event is dropped, not
// withheld.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

// Runs the one-by-one listeners once per touch, then hands the touches nobody swallowed to the
// all-at-once listeners in one call. A one-by-one listener gets moves, ends and cancels only for
// touches it claimed by returning true from onTouchBegan.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    auto oneIt = _listeners.find(EventListenerTouchOneByOne::LISTENER_ID);
    auto allIt = _listeners.find(EventListenerTouchAllAtOnce::LISTENER_ID);
    // A copy walked touch by touch, while remaining shrinks as touches are swallowed.
    const std::vector<Touch*> original = event->getTouches();
    std::vector<Touch*> remaining = original;
    const EventTouch::EventCode code = event->getEventCode();

    if (oneIt != _listeners.end()) {
        for (Touch* touch : original) {
            if (!touch) continue;
            // Each callback gets the current touch plus the same event, which still holds every
            // touch.
            dispatchToList(oneIt->second, event, [&](EventListener* l) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
                event->setCurrentTarget(listener->getAssociatedNode());
                bool claimed = false;
                auto& mine = listener->_claimedTouches;
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) {
                        claimed = listener->onTouchBegan(touch, event);
                        // The claim is recorded only if the listener is still registered after its
                        // own callback, since detaching clears claims.
                        if (claimed && listener->isRegistered()) mine.push_back(touch);
                    }
                } else if (std::find(mine.begin(), mine.end(), touch) != mine.end()) {
                    claimed = true;
                    if (code == EventTouch::EventCode::MOVED) {
                        if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                    } else if (code == EventTouch::EventCode::ENDED) {
                        if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                    } else if (code == EventTouch::EventCode::CANCELLED) {
                        if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                    }
                    // The claim ends with the touch, so a later touch is not taken as claimed.
                    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
                        auto at = std::find(mine.begin(), mine.end(), touch);
                        if (at != mine.end()) mine.erase(at);
                    }
                }
                // A stopped event ends this touch's walk, and the check after the walk ends the
                // whole touch dispatch.
                if (event->isStopped()) return true;
                // A swallowing claim removes the touch from the all-at-once set and hides it from
                // the one-by-one listeners after this one.
                if (claimed && listener->isRegistered() && listener->isSwallowTouches()) {
                    auto at = std::find(remaining.begin(), remaining.end(), touch);
                    if (at != remaining.end()) remaining.erase(at);
                    return true;
                }
                return false;
            });
            // A stopped event also skips the all-at-once listeners.
            if (event->isStopped()) return;
        }
    }

    // Skipped when every touch was swallowed.
    if (allIt != _listeners.end() && !remaining.empty()) {
        dispatchToList(allIt->second, event, [&](EventListener* l) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(l);
            event->setCurrentTarget(listener->getAssociatedNode());
            switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchesBegan) listener->onTouchesBegan(remaining, event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (listener->onTouchesMoved) listener->onTouchesMoved(remaining, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (listener->onTouchesEnded) listener->onTouchesEnded(remaining, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (listener->onTouchesCancelled) listener->onTouchesCancelled(remaining, event);
                    break;
            }
            return event->isStopped();
        });
    }
}

// Moves each unregistered listener out of both vectors of every group into _toRelease and
// compacts; their references are dropped at the end of finishDispatch.
void EventDispatcher::sweepRemoved() {
    _sweepPending = false;
    for (auto& kv : _listeners) {
        for (auto* vec : {&kv.second.fixed, &kv.second.sceneGraph}) {
            for (EventListener*& l : *vec) {
                if (l && !l->isRegistered()) {
                    _toRelease.push_back(l);
                    l = nullptr;
                }
            }
            compact(*vec);
        }
        // Compaction removed every hole, so the count restarts at zero.
        kv.second.holes = 0;
    }
}

// Runs the deferred work once the outermost dispatch returns; nested dispatches only lower the
// depth.
void EventDispatcher::finishDispatch() {
    if (--_inDispatch > 0) return;
    // Sweep the listeners removed during the dispatch, then add the new ones.
    if (_sweepPending) sweepRemoved();
    if (_toAdd.empty() && _toRelease.empty()) return;
    std::vector<EventListener*> adds;
    adds.swap(_toAdd);
    for (EventListener* l : adds) {
        // Added and then removed within the dispatch, it never entered a group, so only its
        // reference is dropped.
        if (!l->isRegistered()) {
            _toRelease.push_back(l);
            continue;
        }
        // Removed and added again during the dispatch: it kept its place.
        auto it = _listeners.find(l->getListenerID());
        bool placed = false;
        if (it != _listeners.end()) {
            size_t slot = l->getSlot();
            auto& list = it->second;
            placed = (slot < list.fixed.size() && list.fixed[slot] == l) ||
                     (slot < list.sceneGraph.size() && list.sceneGraph[slot] == l);
        }
        // A listener removed and re-added during a dispatch was retained twice, so the extra
        // reference is dropped rather than placing it a second time.
        if (placed)
            _toRelease.push_back(l);
        else
            forceAddListener(l);
    }
    std::vector<EventListener*> gone;
    // Swapped out so the loop walks a local vector that nothing else can reach.
    gone.swap(_toRelease);
    for (EventListener* l : gone) l->release();
}

}  // namespace cc
