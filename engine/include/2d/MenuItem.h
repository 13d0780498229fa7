// Menu items: nodes that run a callback and notify the script engine when activated.
#pragma once
#include <functional>

#include "2d/Node.h"

namespace cc {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;
    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool init() override;
    virtual bool initWithCallback(const Callback& callback);
    // The item's rectangle in its parent's space.
    virtual Rect rect() const;
    // Runs the callback (when there is one) and sends the menu event to the script engine.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }
    std::string getDescription() const override;

protected:
    MenuItem();
    ~MenuItem() override;
    bool _selected = false;
    bool _enabled = true;
    Callback _callback;
};

}  // namespace cc
