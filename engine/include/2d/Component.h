// A named piece of behaviour attached to a node.
#pragma once
#include <string>

#include "base/Ref.h"

namespace cc {

class Node;

class Component : public Ref {
public:
    static Component* create();
    virtual bool init();
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onAdd() {}
    virtual void onRemove() {}
    // Called by the owner's update while the component is enabled.
    virtual void update(float delta) {}
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // The owner is not retained: the node owns its components. An owner that
    // does not hold this component under its name is refused, so the owner
    // pointer never outlives the node.
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner);

protected:
    Component();
    ~Component() override;
    Node* _owner = nullptr;
    std::string _name;
    bool _enabled = true;
};

}  // namespace cc
