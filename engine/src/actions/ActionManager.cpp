/*
 * Keeps one record per node that has running actions, holding its actions and a paused flag, and
 * steps those actions from update each frame. addAction retains the node and the action, then
 * starts the action on the node; the remove calls release them. A removal during update only nulls
 * a slot, so the loop's indexes stay valid. purgeEmpty does nothing while updating; otherwise it
 * compacts the slots and drops records left with no actions, releasing their node. Pausing a node
 * only makes update skip its record, and its actions keep their state.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "2d/Node.h"
#include "actions/Action.h"
#include "base/Log.h"

namespace cc {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

// Searches the records one by one by node pointer and returns null when the node has no record.
ActionManager::Element* ActionManager::find(const Node* target) {
    for (Element& e : _targets)
        if (e.target == target) return &e;
    return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    return const_cast<ActionManager*>(this)->find(target);
}

// The paused flag only counts when this call creates the node's record; an existing record keeps
// its own paused state. The action starts on the node only after every check has passed and the
// action is stored.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: refused, null action or target");
        return;
    }
    // Inner actions changed after they were wrapped may have deepened the nesting.
    if (action->measureNesting() > Action::MAX_NESTING) {
        log("ActionManager::addAction: refused, actions nested deeper than %d", Action::MAX_NESTING);
        return;
    }
    // One action keeps one target: its state belongs to a single run.
    for (const Element& other : _targets)
        if (std::find(other.actions.begin(), other.actions.end(), action) != other.actions.end()) {
            log("ActionManager::addAction: refused, the action is already running");
            return;
        }
    Element* e = find(target);
    // A new record retains the node, and purgeEmpty releases it when it drops the record.
    if (!e) {
        target->retain();
        _targets.push_back(Element{target, {}, paused});
        e = &_targets.back();
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

// The action is released in either case. Outside update, the erase shifts every later action down
// by one slot, so a caller looping over indexes must not advance past the slot it just removed.
void ActionManager::removeActionAt(Element& element, size_t index) {
    Action* action = element.actions[index];
    // While updating, a null slot keeps the other indexes stable.
    if (_updating)
        element.actions[index] = nullptr;
    else
        element.actions.erase(element.actions.begin() + ssize_t(index));
    action->release();
}

// Example: slots [A, null, B] become [A, B]. A record whose slots are all null is erased, and its
// node is released only after the erase.
void ActionManager::purgeEmpty() {
    if (_updating) return;
    for (auto it = _targets.begin(); it != _targets.end();) {
        it->actions.erase(std::remove(it->actions.begin(), it->actions.end(), nullptr), it->actions.end());
        if (it->actions.empty()) {
            Node* target = it->target;
            it = _targets.erase(it);
            target->release();
        } else {
            ++it;
        }
    }
}

// Only nulls and releases the actions, so it behaves the same inside and outside update;
// purgeEmpty compacts when that is allowed.
void ActionManager::removeAllActions() {
    for (Element& e : _targets)
        for (size_t i = 0; i < e.actions.size(); ++i)
            if (e.actions[i]) {
                Action* a = e.actions[i];
                e.actions[i] = nullptr;
                a->release();
            }
    purgeEmpty();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i]) {
            Action* a = e->actions[i];
            e->actions[i] = nullptr;
            a->release();
        }
    purgeEmpty();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element& e : _targets)
        for (size_t i = 0; i < e.actions.size(); ++i)
            if (e.actions[i] == action) {
                removeActionAt(e, i);
                purgeEmpty();
                return;
            }
}

// Only the first action with the tag, in slot order, is removed.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeActionAt(*e, i);
            break;
        }
    purgeEmpty();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    // The index advances only when the slot stays in place. Example: outside update, tags [7, 7,
    // 3] with tag 7 check slot 0 twice, removing both 7s, before reaching the 3.
    for (size_t i = 0; i < e->actions.size();) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeActionAt(*e, i);
            if (_updating) ++i;
        } else {
            ++i;
        }
    }
    purgeEmpty();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

// Counts only non-null slots, so actions removed during update are excluded even before purgeEmpty
// runs.
ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    return ssize_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

// Returns only the nodes this call paused. Passing that list to resumeTargets leaves nodes that
// were already paused still paused.
Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (Element& e : _targets)
        if (!e.paused) {
            e.paused = true;
            paused.pushBack(e.target);
        }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targets) {
    for (Node* n : targets) resumeTarget(n);
}

// A nested call, such as one made from inside an action's step, returns at once.
void ActionManager::update(float dt) {
    if (_updating) return;
    _updating = true;
    // Targets added during the update start on the next one.
    size_t count = _targets.size();
    auto it = _targets.begin();
    for (size_t n = 0; n < count && it != _targets.end(); ++n, ++it) {
        Element& e = *it;
        if (e.paused) continue;
        _currentTarget = e.target;
        for (size_t i = 0; i < e.actions.size(); ++i) {
            Action* a = e.actions[i];
            if (!a) continue;
            // The extra reference keeps the action alive if its step removes it from the manager,
            // which releases it.
            a->retain();
            a->step(dt);
            // If the slot no longer holds this action, step has already removed it, so it is not
            // stopped or released a second time.
            if (e.actions[i] == a && a->isDone()) {
                a->stop();
                e.actions[i] = nullptr;
                a->release();
            }
            a->release();
        }
    }
    _currentTarget = nullptr;
    // _updating is cleared first so that purgeEmpty can compact the slots nulled during this pass.
    _updating = false;
    purgeEmpty();
}

}  // namespace cc
