/*
 * Creates plain components and accepts an owner only if that node already holds this component
 * under its name.
 */
#include "2d/Component.h"

#include "2d/Node.h"
#include "base/Log.h"

namespace cc {

Component::Component() = default;
Component::~Component() = default;

Component* Component::create() {
    auto* c = new Component();
    if (c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool Component::init() { return true; }

void Component::setOwner(Node* owner) {
    // A null owner is accepted and detaches the component.
    if (owner && owner->getComponent(_name) != this) {
        log("Component::setOwner: refused, the node does not hold this component");
        return;
    }
    _owner = owner;
}

}  // namespace cc
