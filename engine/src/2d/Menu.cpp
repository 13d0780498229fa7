/*
 * Lays out menu items and routes single touches to them. A Menu adds its items as children in list
 * order, then works as a two-state tracker: onTouchBegan picks the hit item and moves to
 * TRACKING_TOUCH, onTouchMoved swaps the highlighted item as the finger moves, and onTouchEnded or
 * onTouchCancelled return to WAITING, only the first of these activating the item. track holds one
 * retained reference to the highlighted item, and removeChild, onExit and the destructor drop it.
 * ScrollMenu refuses only touches that begin outside a non-empty view frame.
 */
#include "2d/Menu.h"

#include <algorithm>

#include "2d/MenuItem.h"
#include "base/Log.h"
#include "base/Services.h"
#include "math/Whole.h"

namespace cc {

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

// A null item gives an empty menu rather than a failure.
Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    _state = State::WAITING;
    _selectedItem = nullptr;
    // A menu sits at the centre of the screen with its items around its origin.
    const Size& size = getContentSize();
    setPosition(size.width / 2, size.height / 2);
    // z follows the position in the list with null entries counted, so items {a, null, b} get z 0
    // and 2.
    int z = 0;
    for (MenuItem* item : items) {
        if (item) addChild(item, z);
        ++z;
    }
    // With one-by-one dispatch and swallowing, a touch that onTouchBegan accepts is kept from
    // other one-by-one listeners.
    setTouchMode(Touch::DispatchMode::ONE_BY_ONE);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(DEFAULT_PADDING); }

// Stacks children top to bottom around the origin; height starts at -padding so n items add n-1
// gaps. Scaled heights 40 and 40 with padding 5 give height 85, so y starts at 42.5 and the
// centres land at 22.5 and -22.5.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* child : _children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.f, y - h / 2.f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(DEFAULT_PADDING); }

// The same layout along x, left to right: widths 30 and 50 with padding 5 give width 85, x starts
// at -42.5, and the centres land at -27.5 and 17.5.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.f;
    for (Node* child : _children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.f, 0.f);
        x += w + padding;
    }
}

namespace {

// The group sizes of an alignment as integers; empty when one is not
// positive or they do not cover exactly the given number of children.
std::vector<int> groupSizes(const ValueVector& values, size_t children, const char* who) {
    std::vector<int> sizes;
    size_t covered = 0;
    for (const Value& v : values) {
        // A zero or negative count ends the check with an empty result, which both callers take as
        // a refusal.
        int n = v.asInt();
        if (n <= 0) {
            log("%s: refused, a group of %d items", who, n);
            return {};
        }
        sizes.push_back(n);
        covered += size_t(n);
    }
    // More places than children is accepted, because the layout loops stop when children run out:
    // sizes {3,3} pass for 4 children and {2,1} do not. With no values at all, sizes comes back
    // empty and is refused the same way.
    if (covered < children) {
        log("%s: refused, %zu items for %zu places", who, children, covered);
        return {};
    }
    return sizes;
}

}  // namespace

void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    std::vector<int> sizes = groupSizes(rows, size_t(_children.size()), "Menu::alignItemsInColumns");
    if (sizes.empty()) return;
    // The height of each row is its tallest item; rows are 5 points apart.
    std::vector<float> heights;
    // The first pass consumes children in order to find each row's height, and the break stops at
    // the row holding the last child. As a result, heights can hold fewer entries than sizes.
    size_t i = 0;
    for (int n : sizes) {
        float h = 0.f;
        for (int k = 0; k < n && i < size_t(_children.size()); ++k, ++i)
            h = std::max(h, _children.at(ssize_t(i))->getContentSize().height);
        heights.push_back(h);
        if (i == size_t(_children.size())) break;
    }
    // The rows are stacked like alignItemsVerticallyWithPadding, but with unscaled heights.
    float total = -DEFAULT_PADDING;
    for (float h : heights) total += h + DEFAULT_PADDING;
    float winWidth = Services::getWinSize().width;
    float y = total / 2.f;
    i = 0;
    for (size_t row = 0; row < heights.size(); ++row) {
        // Each row splits the window width into n+1 equal parts and puts its n items on the inner
        // dividers, shifted so the window centre is x 0. With width 480 and 3 items, w is 120 and
        // the items sit at -120, 0 and 120.
        float w = winWidth / float(saturatingAdd(sizes[row], 1));
        float x = w;
        for (int k = 0; k < sizes[row] && i < size_t(_children.size()); ++k, ++i) {
            Node* child = _children.at(ssize_t(i));
            // Each position is half the item's own height below the row's top y.
            child->setPosition(x - winWidth / 2.f, y - child->getContentSize().height / 2.f);
            x += w;
        }
        y -= heights[row] + DEFAULT_PADDING;
    }
}

void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
    std::vector<int> sizes = groupSizes(columns, size_t(_children.size()), "Menu::alignItemsInRows");
    if (sizes.empty()) return;
    // The width of each column is its widest item; columns are 5 points apart.
    std::vector<float> widths;
    size_t i = 0;
    for (int n : sizes) {
        float w = 0.f;
        for (int k = 0; k < n && i < size_t(_children.size()); ++k, ++i)
            w = std::max(w, _children.at(ssize_t(i))->getContentSize().width);
        widths.push_back(w);
        if (i == size_t(_children.size())) break;
    }
    float total = -DEFAULT_PADDING;
    for (float w : widths) total += w + DEFAULT_PADDING;
    float winHeight = Services::getWinSize().height;
    float x = -total / 2.f;
    i = 0;
    for (size_t column = 0; column < widths.size(); ++column) {
        // Each column splits the window height into n+1 parts and places items from the top
        // divider down. With height 320 and 3 items, h is 80 and y runs 80, 0, -80.
        float h = winHeight / float(saturatingAdd(sizes[column], 1));
        float y = winHeight / 2.f - h;
        for (int k = 0; k < sizes[column] && i < size_t(_children.size()); ++k, ++i) {
            Node* child = _children.at(ssize_t(i));
            // Items are placed at the column's centre, so narrower items centre within the widest
            // one.
            child->setPosition(x + widths[column] / 2.f, y);
            y -= h;
        }
        x += widths[column] + DEFAULT_PADDING;
    }
}

Menu::~Menu() {
    // Drops the menu's reference to a highlighted item.
    track(nullptr);
    // Unregisters the touch listener while the menu is still whole.
    setTouchEnabled(false);
}

void Menu::track(MenuItem* item) {
    // Retaining before releasing means re-tracking the same item never lets its count reach zero
    // in between.
    if (item) item->retain();
    if (_selectedItem) _selectedItem->release();
    _selectedItem = item;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Removing the highlighted item ends the gesture, so a later move or end finds the menu
    // WAITING and does not touch the detached item.
    if (child && child == _selectedItem) {
        track(nullptr);
        _state = State::WAITING;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Leaving mid-gesture unhighlights the item, and the next touch starts from WAITING.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        track(nullptr);
        _state = State::WAITING;
    }
    Layer::onExit();
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    if (!touch) return nullptr;
    Vec2 location = touch->getLocation();
    // Children are walked from the back of the list, so where items overlap the later one wins.
    // Non-MenuItem children and hidden or disabled items are skipped. The hit test uses the item's
    // own content rectangle in its node space.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        const Size& s = item->getContentSize();
        if (Rect(0.f, 0.f, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // Refusing here lets the dispatcher offer the touch elsewhere. The refusal happens when the
    // menu is not waiting, hidden or disabled, or when any ancestor is hidden.
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    for (Node* c = _parent; c; c = c->getParent())
        if (!c->isVisible()) return false;
    track(getItemForTouch(touch));
    // When nothing is hit, track has stored nullptr and the state stays WAITING.
    if (!_selectedItem) return false;
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* current = getItemForTouch(touch);
    // Moving off all items unhighlights the old one and keeps tracking with nullptr, so moving
    // back onto an item highlights it again.
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    track(current);
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    // The item's callback may remove the menu or the item: both stay alive
    // until the activation returns.
    retain();
    MenuItem* item = _selectedItem;  // the tracking reference passes to this call
    _selectedItem = nullptr;
    // The state is cleared before activation, so the callback finds the menu idle.
    _state = State::WAITING;
    if (item) {
        item->unselected();
        item->activate();
        // Balances the retain that track took in onTouchBegan or onTouchMoved.
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    if (_selectedItem) _selectedItem->unselected();
    track(nullptr);
    _state = State::WAITING;
}

ScrollMenu* ScrollMenu::create() {
    auto* menu = new ScrollMenu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool ScrollMenu::onTouchBegan(Touch* touch, Event* event) {
    // A zero-width or zero-height frame means no limit. Only the touch's starting point is
    // checked; moves are not.
    if (touch && _viewFrame.size.width > 0.f && _viewFrame.size.height > 0.f &&
        !_viewFrame.containsPoint(touch->getLocation()))
        return false;
    return Menu::onTouchBegan(touch, event);
}

}  // namespace cc
