// Menus: layers that lay their items out in rows or columns and turn a touch
// into the selection and activation of the item under it.
#pragma once
#include "2d/Layer.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Rect.h"

namespace cc {

class MenuItem;

class Menu : public Layer {
public:
    // Gap between items of alignItemsVertically and alignItemsHorizontally.
    static constexpr float DEFAULT_PADDING = 5.f;
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    bool init() override;
    virtual bool initWithArray(const Vector<MenuItem*>& items);

    // Stacks the children top to bottom around the menu's origin.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    // Lines the children up left to right around the menu's origin.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // Lays the children out in rows, value i giving the number of items in
    // row i, top to bottom, each row spread evenly across the win width.
    // Refused (nothing moves) when the counts do not cover every child or a
    // count is not positive.
    void alignItemsInColumnsWithArray(const ValueVector& rows);
    // The same with columns, left to right, spread across the win height.
    void alignItemsInRowsWithArray(const ValueVector& columns);

    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Menu() = default;
    ~Menu() override;
    // Holds the item under a tracked touch (retained while tracked).
    void track(MenuItem* item);
    // The visible, enabled item under the touch, topmost first; null if none.
    virtual MenuItem* getItemForTouch(Touch* touch);

    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;  // retained while tracked
};

// A menu inside a scrolling view frame (this engine build's own). The view
// frame is a rectangle in world coordinates; while it is not empty, only
// touches inside it reach the items.
class ScrollMenu : public Menu {
public:
    static ScrollMenu* create();
    void setViewFrame(Rect frame) { _viewFrame = frame; }
    const Rect& getViewFrame() const { return _viewFrame; }
    bool onTouchBegan(Touch* touch, Event* event) override;

protected:
    ScrollMenu() = default;
    ~ScrollMenu() override = default;
    Rect _viewFrame;
};

}  // namespace cc
