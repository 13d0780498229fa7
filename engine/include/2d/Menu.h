// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Layer.h"

namespace cc {

class Menu : public Layer {
public:
    static Menu* create() {
        auto* object = new Menu();
        object->autorelease();
        return object;
    }

protected:
    Menu() = default;
    ~Menu() override = default;
};

// A menu inside a scrolling view frame (this engine build's own).
class ScrollMenu : public Menu {
public:
    static ScrollMenu* create() {
        auto* object = new ScrollMenu();
        object->autorelease();
        return object;
    }

protected:
    ScrollMenu() = default;
    ~ScrollMenu() override = default;
};

}  // namespace cc
