// Views that move their content under the finger: the scroll view with its
// inner container, bounce, inertia and scroll events; the list view that
// lines items up in it and reports the tapped item; the page view that turns
// between full-size pages. All motion advances with the frames' time steps.
#pragma once
#include <functional>

#include "ui/Layout.h"

namespace cc {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class EventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "ScrollView"; }

    virtual void setDirection(Direction dir);
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _innerContainer; }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    virtual void addEventListener(const ccScrollViewCallback& callback) { _scrollViewEventListener = callback; }

    // Moves over time (seconds); attenuated moves slow down towards the end.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToTopLeft(float time, bool attenuated);
    void scrollToTopRight(float time, bool attenuated);
    void scrollToBottomLeft(float time, bool attenuated);
    void scrollToBottomRight(float time, bool attenuated);
    // Percent 0 is the top (left) edge, 100 the bottom (right) edge.
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    bool isAutoScrolling() const { return _autoScrolling; }
    bool isInertiaScrolling() const { return _inertiaScrolling; }

    // Children go to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    ssize_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;

protected:
    void onSizeChanged() override;
    Vector<Node*> layoutChildren() override { return _innerContainer->getChildren(); }
    Size layoutSize() override { return _innerContainer->getContentSize(); }
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void handlePressLogic(Touch* touch);
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic(Touch* touch);
    // Moves the inner container; outside its range only when bouncing, and then by half.
    void moveInnerContainer(const Vec2& delta, bool dragging);
    void setInnerPosition(const Vec2& position);
    void startAutoScroll(const Vec2& destination, float time, bool attenuated);
    void jumpToDestination(const Vec2& destination);
    // The nearest position inside the range.
    Vec2 clampToRange(const Vec2& position) const;
    float minX() const;
    float minY() const;
    bool canScrollX() const { return _direction == Direction::HORIZONTAL || _direction == Direction::BOTH; }
    bool canScrollY() const { return _direction == Direction::VERTICAL || _direction == Direction::BOTH; }
    void dispatchScrollEvent(EventType type);
    void dispatchEdgeEvents(const Vec2& before, const Vec2& after);

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaScrollEnabled = true;
    ccScrollViewCallback _scrollViewEventListener;

    bool _dragging = false;
    Vec2 _lastTouch;
    float _time = 0.f;  // time this view has run, from its updates
    float _lastMoveTime = 0.f;
    std::vector<std::pair<Vec2, float>> _recentMoves;  // displacement and time of each recent move
    bool _inertiaScrolling = false;
    Vec2 _inertiaVelocity;
    bool _autoScrolling = false;
    Vec2 _autoScrollStart, _autoScrollTarget;
    float _autoScrollDuration = 0.f, _autoScrollElapsed = 0.f;
    bool _autoScrollAttenuated = false;
    bool _bouncing = false;
    float _childFocusCancelOffset = 5.f;
};

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT = 0, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    ListView();
    ~ListView() override;
    static ListView* create();
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "ListView"; }

    // The widget that default items copy.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _model; }
    void pushBackDefaultItem();
    // Outside 0 to the item count the index is refused.
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    // Null outside the items.
    Widget* getItem(ssize_t index) const;
    Vector<Widget*>& getItems() {
        pruneItems();
        return _items;
    }
    // -1 for a widget that is no item.
    ssize_t getIndex(Widget* item) const;
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
    void requestRefreshView() { requestDoLayout(); }
    void refreshView() { forceDoLayout(); }
    void doLayout() override;
    void setDirection(Direction dir) override;
    void addEventListener(const ccListViewCallback& callback) { _listViewEventListener = callback; }
    using ScrollView::addEventListener;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    Vector<Node*> layoutChildren() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void remedyLayoutParameter(Widget* item);
    // Forgets items that were taken out of the list from elsewhere.
    void pruneItems();
    void selectedItemEvent(TouchEventType event);

    Widget* _model = nullptr;
    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    float _itemsMargin = 0.f;
    ssize_t _curSelectedIndex = -1;
    ccListViewCallback _listViewEventListener;
};

class PageView : public Layout {
public:
    enum class EventType { TURNING = 0 };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    PageView();
    ~PageView() override;
    static PageView* create();
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "PageView"; }

    // A null page, or one that is already a page, is refused.
    void addPage(Layout* page);
    // An index past the end adds the page at the end; a negative one is refused.
    void insertPage(Layout* page, int idx);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    // Puts the widget on that page; past the last page a new page is made when forceCreate is set.
    void addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate);
    // Turns to the page over the next frames (an index outside the pages is refused).
    void scrollToPage(ssize_t idx);
    ssize_t getCurPageIndex() const { return _curPageIdx; }
    Vector<Layout*>& getPages() { return _pages; }
    // Null outside the pages.
    Layout* getPage(ssize_t index) const;
    void setCustomScrollThreshold(float threshold) { _customScrollThreshold = threshold; }
    float getCustomScrollThreshold() const { return _customScrollThreshold; }
    void setUsingCustomScrollThreshold(bool flag) { _usingCustomScrollThreshold = flag; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomScrollThreshold; }
    void addEventListener(const ccPageViewCallback& callback) { _eventCallback = callback; }
    bool isScrolling() const { return _autoScrolling; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void doLayout() override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void updatePagePositions();
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic();
    void pageTurningEvent();

    Vector<Layout*> _pages;
    ssize_t _curPageIdx = -1;
    float _offset = 0.f;  // x of the first page
    bool _dragging = false;
    Vec2 _lastTouch;
    bool _autoScrolling = false;
    float _autoScrollTarget = 0.f;
    bool _usingCustomScrollThreshold = false;
    float _customScrollThreshold = 0.f;
    float _childFocusCancelOffset = 5.f;
    ccPageViewCallback _eventCallback;
};

}  // namespace ui
}  // namespace cc
