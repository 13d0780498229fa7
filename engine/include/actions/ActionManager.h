// Runs the actions of every node: each frame it steps them and drops the finished ones.
#pragma once
#include <list>
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"

namespace cc {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Null action or target is refused; an action can run on one target at a time.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targets);
    void update(float dt);

private:
    struct Element {
        Node* target;                  // retained while it has actions
        std::vector<Action*> actions;  // retained
        bool paused = false;
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void removeActionAt(Element& element, size_t index);
    void purgeEmpty();

    std::list<Element> _targets;
    Node* _currentTarget = nullptr;
    bool _updating = false;
};

}  // namespace cc
