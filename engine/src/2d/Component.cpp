#include "2d/Component.h"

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

}  // namespace cc
