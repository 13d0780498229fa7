// Scroll views, list views and page views.
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "events/Touch.h"

#include "Made.h"

namespace cc {
namespace ui {

namespace {
using detail::made;

// Inertia: the release speed decays by this factor each second and stops below the floor.
const float INERTIA_DECAY_PER_SECOND = 0.05f;
// Speeds are in points per second; this floor both gates starting inertia on release and ends it
// in update.
const float INERTIA_MIN_SPEED = 10.f;
// Moves older than this (seconds) before the release do not count for the speed.
const float INERTIA_SAMPLE_WINDOW = 0.1f;
// A bounce back to the range takes this long.
const float BOUNCE_BACK_TIME = 0.3f;
// Pages turn at this speed (points per second).
const float PAGE_SCROLL_SPEED = 1000.f;
// Tolerance for edge crossings in dispatchEdgeEvents and for spotting, in update, an inertia step
// that an edge has stopped.
const float EPS = 0.001f;

// If lo exceeded hi the result would be lo, but every caller here passes a range whose low end is
// at most its high end, because minX and minY are never above 0.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
}  // namespace

// ================================================================== ScrollView

// The inner container exists from construction, so a scroll view that was
// never initialised is still whole.
ScrollView::ScrollView() {
    // The inner container carries all scrolled content; the view's own child calls are routed to
    // it below, and its position is kept within [minX, 0] by [minY, 0] except while a drag
    // bounces.
    _innerContainer = Layout::create();
    addOwnProtectedChild(_innerContainer, 1, 1);
}
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() { return made(new ScrollView()); }
Ref* ScrollView::createInstance() { return create(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // update drives auto-scroll and inertia, so until the view is entered, startAutoScroll and a
    // release only record state and nothing moves.
    scheduleUpdate();
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

// The scroll range for the inner position is [minX, 0] by [minY, 0]. For a 300-wide view over a
// 500-wide container, minX is -200; a container no larger than the view gives 0, so that axis
// cannot move.
float ScrollView::minX() const { return std::min(0.f, _contentSize.width - _innerContainer->getContentSize().width); }
float ScrollView::minY() const { return std::min(0.f, _contentSize.height - _innerContainer->getContentSize().height); }

Vec2 ScrollView::clampToRange(const Vec2& p) const { return Vec2(clampf(p.x, minX(), 0.f), clampf(p.y, minY(), 0.f)); }

// Does nothing without a container. The size is raised to at least the view's size on each axis,
// so the range above never has a positive low end.
void ScrollView::setInnerContainerSize(const Size& size) {
    if (!_innerContainer) return;
    Size old = _innerContainer->getContentSize();
    Size s(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    _innerContainer->setContentSize(s);
    // The top edge keeps its place on screen.
    Vec2 p = _innerContainer->getPosition();
    // The top edge sits at y + height; for a height change from 400 to 600 this moves y down by
    // 200, so the top stays put before the result is clamped.
    p.y += old.height - s.height;
    _innerContainer->setPosition(clampToRange(p));
}

// The container is grown to cover the view if needed and then placed with its top edge at the
// view's top and its left edge at the view's left, which is (0, minY); any scroll offset is
// dropped.
void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!_innerContainer) return;
    Size inner = _innerContainer->getContentSize();
    Size s(std::max(inner.width, _contentSize.width), std::max(inner.height, _contentSize.height));
    _innerContainer->setContentSize(s);
    _innerContainer->setPosition(Vec2(0.f, _contentSize.height - s.height));
}

void ScrollView::setDirection(Direction dir) { _direction = dir; }

// --- children in the inner container

void ScrollView::addChild(Node* child) { _innerContainer->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { _innerContainer->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { _innerContainer->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _innerContainer->addChild(child, localZOrder, name);
}
void ScrollView::removeChild(Node* child, bool cleanup) { _innerContainer->removeChild(child, cleanup); }
void ScrollView::removeAllChildren() { _innerContainer->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }
// Both overloads fall back to the view's own children only when there is no inner container, so
// callers see the scrolled content rather than the container itself.
Vector<Node*>& ScrollView::getChildren() { return _innerContainer ? _innerContainer->getChildren() : _children; }
const Vector<Node*>& ScrollView::getChildren() const {
    const Layout* inner = _innerContainer;
    return inner ? inner->getChildren() : _children;
}
ssize_t ScrollView::getChildrenCount() const { return _innerContainer ? _innerContainer->getChildrenCount() : 0; }
Node* ScrollView::getChildByTag(int tag) const {
    return _innerContainer ? _innerContainer->getChildByTag(tag) : nullptr;
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return _innerContainer ? _innerContainer->getChildByName(name) : nullptr;
}

// --- events

void ScrollView::dispatchScrollEvent(EventType type) {
    // The view is retained across the callbacks, and each callback is copied to a local first, so
    // a listener that releases the view or replaces its own callback does not destroy what is
    // still running.
    retain();
    if (_scrollViewEventListener) {
        ccScrollViewCallback callback = _scrollViewEventListener;
        callback(this, type);
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(type));
    }
    release();
}

// Reaching an edge of the range (from inside it) reports that edge.
void ScrollView::dispatchEdgeEvents(const Vec2& before, const Vec2& after) {
    // SCROLL_TO_TOP fires when y reaches minY (the content's top in view) and SCROLL_TO_BOTTOM
    // when y reaches 0; each fires only on arrival from beyond the EPS band, so resting at an edge
    // reports once.
    if (canScrollY()) {
        float top = minY();
        if (after.y <= top + EPS && before.y > top + EPS) dispatchScrollEvent(EventType::SCROLL_TO_TOP);
        if (after.y >= -EPS && before.y < -EPS) dispatchScrollEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (canScrollX()) {
        float right = minX();
        if (after.x >= -EPS && before.x < -EPS) dispatchScrollEvent(EventType::SCROLL_TO_LEFT);
        if (after.x <= right + EPS && before.x > right + EPS) dispatchScrollEvent(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::setInnerPosition(const Vec2& position) {
    Vec2 before = _innerContainer->getPosition();
    // An unchanged position sends no SCROLLING or edge events, so callers may set the same
    // position every frame.
    if (before.equals(position)) return;
    // Retained because the listeners called below may release the view.
    retain();
    _innerContainer->setPosition(position);
    dispatchScrollEvent(EventType::SCROLLING);
    dispatchEdgeEvents(before, position);
    release();
}

void ScrollView::moveInnerContainer(const Vec2& delta, bool dragging) {
    // A disabled axis has its movement zeroed before any range check.
    Vec2 d(canScrollX() ? delta.x : 0.f, canScrollY() ? delta.y : 0.f);
    Vec2 p = _innerContainer->getPosition();
    Vec2 next = p + d;
    if (_bounceEnabled && dragging) {
        // Beyond the range the content follows the finger at half speed.
        Vec2 inside = clampToRange(p);
        // If the container is already out of range, or this step would take it out, the whole step
        // is halved: a 20-point move from y = -5 with the top bound at 0 goes to y = 5, not 15.
        // With bouncing off, or when not dragging, the position is clamped instead.
        if (!inside.equals(p) || !clampToRange(next).equals(next)) next = p + d * 0.5f;
    } else {
        next = clampToRange(next);
    }
    setInnerPosition(next);
}

void ScrollView::jumpToDestination(const Vec2& destination) {
    // Any running auto-scroll or inertia is stopped so update does not pull the container away
    // from the destination.
    _autoScrolling = false;
    _inertiaScrolling = false;
    setInnerPosition(clampToRange(destination));
}

void ScrollView::startAutoScroll(const Vec2& destination, float time, bool attenuated) {
    _inertiaScrolling = false;
    Vec2 target = clampToRange(destination);
    // Written as a negated comparison so a NaN time, as well as zero or a negative time, jumps at
    // once.
    if (!(time > 0.f)) {
        jumpToDestination(target);
        return;
    }
    _autoScrolling = true;
    // The start is the current position, so a new auto-scroll begun mid-flight continues smoothly
    // from wherever the container is.
    _autoScrollStart = _innerContainer->getPosition();
    _autoScrollTarget = target;
    _autoScrollDuration = time;
    _autoScrollElapsed = 0.f;
    _autoScrollAttenuated = attenuated;
}

void ScrollView::scrollToTop(float t, bool a) { startAutoScroll(Vec2(_innerContainer->getPositionX(), minY()), t, a); }
void ScrollView::scrollToBottom(float t, bool a) { startAutoScroll(Vec2(_innerContainer->getPositionX(), 0.f), t, a); }
void ScrollView::scrollToLeft(float t, bool a) { startAutoScroll(Vec2(0.f, _innerContainer->getPositionY()), t, a); }
void ScrollView::scrollToRight(float t, bool a) {
    startAutoScroll(Vec2(minX(), _innerContainer->getPositionY()), t, a);
}
void ScrollView::scrollToTopLeft(float t, bool a) { startAutoScroll(Vec2(0.f, minY()), t, a); }
void ScrollView::scrollToTopRight(float t, bool a) { startAutoScroll(Vec2(minX(), minY()), t, a); }
void ScrollView::scrollToBottomLeft(float t, bool a) { startAutoScroll(Vec2(0.f, 0.f), t, a); }
void ScrollView::scrollToBottomRight(float t, bool a) { startAutoScroll(Vec2(minX(), 0.f), t, a); }

void ScrollView::scrollToPercentVertical(float percent, float t, bool a) {
    // 0 percent gives minY (top) and 100 gives 0 (bottom); with minY = -200, 25 percent gives -200
    // + 50 = -150. The horizontal forms map 0 percent to the left edge and 100 to minX.
    startAutoScroll(Vec2(_innerContainer->getPositionX(), minY() - minY() * percent / 100.f), t, a);
}
void ScrollView::scrollToPercentHorizontal(float percent, float t, bool a) {
    startAutoScroll(Vec2(minX() * percent / 100.f, _innerContainer->getPositionY()), t, a);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float t, bool a) {
    startAutoScroll(Vec2(minX() * percent.x / 100.f, minY() - minY() * percent.y / 100.f), t, a);
}

void ScrollView::jumpToTop() { jumpToDestination(Vec2(_innerContainer->getPositionX(), minY())); }
void ScrollView::jumpToBottom() { jumpToDestination(Vec2(_innerContainer->getPositionX(), 0.f)); }
void ScrollView::jumpToLeft() { jumpToDestination(Vec2(0.f, _innerContainer->getPositionY())); }
void ScrollView::jumpToRight() { jumpToDestination(Vec2(minX(), _innerContainer->getPositionY())); }
void ScrollView::jumpToTopLeft() { jumpToDestination(Vec2(0.f, minY())); }
void ScrollView::jumpToTopRight() { jumpToDestination(Vec2(minX(), minY())); }
void ScrollView::jumpToBottomLeft() { jumpToDestination(Vec2(0.f, 0.f)); }
void ScrollView::jumpToBottomRight() { jumpToDestination(Vec2(minX(), 0.f)); }
void ScrollView::jumpToPercentVertical(float percent) {
    jumpToDestination(Vec2(_innerContainer->getPositionX(), minY() - minY() * percent / 100.f));
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    jumpToDestination(Vec2(minX() * percent / 100.f, _innerContainer->getPositionY()));
}
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    jumpToDestination(Vec2(minX() * percent.x / 100.f, minY() - minY() * percent.y / 100.f));
}

// --- touches

void ScrollView::handlePressLogic(Touch* touch) {
    // A new press stops every motion, including a bounce in progress, and drops the move samples
    // of the previous drag.
    _dragging = true;
    _autoScrolling = false;
    _inertiaScrolling = false;
    _bouncing = false;
    _lastTouch = touch->getLocation();
    _lastMoveTime = _time;
    _recentMoves.clear();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!_dragging) return;
    Vec2 now = touch->getLocation();
    Vec2 delta = now - _lastTouch;
    _lastTouch = now;
    // Each delta is stamped with _time, which only advances in update, so moves within one frame
    // share a timestamp.
    _recentMoves.emplace_back(delta, _time);
    moveInnerContainer(delta, true);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    if (!_dragging) return;
    // A touch release applies its last movement first; a cancel passes null and skips it.
    if (touch) handleMoveLogic(touch);
    _dragging = false;
    Vec2 p = _innerContainer->getPosition();
    Vec2 inside = clampToRange(p);
    if (!inside.equals(p)) {
        // Out of range after a bouncing drag: spring back and report the edge.
        if (p.y < inside.y) dispatchScrollEvent(EventType::BOUNCE_TOP);
        if (p.y > inside.y) dispatchScrollEvent(EventType::BOUNCE_BOTTOM);
        if (p.x > inside.x) dispatchScrollEvent(EventType::BOUNCE_LEFT);
        if (p.x < inside.x) dispatchScrollEvent(EventType::BOUNCE_RIGHT);
        // The spring-back uses the attenuated curve, so it starts fast and settles; _bouncing is
        // cleared in update when it arrives.
        startAutoScroll(inside, BOUNCE_BACK_TIME, true);
        _bouncing = true;
        return;
    }
    if (!_inertiaScrollEnabled) return;
    // The speed of the moves in the last moments before the release; moves
    // within one frame count as one frame's time.
    Vec2 sum;
    float first = _time;
    for (auto& m : _recentMoves)
        if (m.second >= _time - INERTIA_SAMPLE_WINDOW) {
            sum += m.first;
            first = std::min(first, m.second);
        }
    // The span runs from the earliest counted move to now, at least one 60 Hz frame. Moves of 10
    // and 20 points at 1.00 s and 1.02 s, released at 1.05 s, give 30 / 0.05 = 600 points per
    // second. With no recent moves the sum is zero and no inertia starts.
    float span = std::max(_time - first, 1.f / 60.f);
    Vec2 v(canScrollX() ? sum.x / span : 0.f, canScrollY() ? sum.y / span : 0.f);
    if (v.length() > INERTIA_MIN_SPEED) {
        _inertiaVelocity = v;
        _inertiaScrolling = true;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool pass = Layout::onTouchBegan(touch, event);
    // The drag only starts when _hitted is set after the base handling of the touch.
    if (_hitted) handlePressLogic(touch);
    return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (touch) handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancel carries no final move; an in-range container may still start inertia from the
    // earlier samples.
    handleReleaseLogic(nullptr);
}

// A child's touch: a drag past a few points takes the touch from the child
// (it is no longer highlighted, so it will not report a click).
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!touch || !sender) return;
    switch (event) {
        // A press on a child starts a drag state as if the view itself were pressed.
        case TouchEventType::BEGAN: handlePressLogic(touch); break;
        case TouchEventType::MOVED: {
            float offset = (sender->getTouchBeganPosition() - touch->getLocation()).length();
            if (offset > _childFocusCancelOffset) {
                sender->setHighlighted(false);
                handleMoveLogic(touch);
            } else {
                // Within the threshold the reference point follows the finger, so the first real
                // move after crossing it is only the last step, not the whole distance since the
                // press.
                _lastTouch = touch->getLocation();
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: handleReleaseLogic(nullptr); break;
    }
}

void ScrollView::update(float dt) {
    _time += dt;
    if (_autoScrolling) {
        _autoScrollElapsed += dt;
        // A zero duration is treated as already finished, avoiding a division by zero.
        float t = _autoScrollDuration > 0.f ? std::min(1.f, _autoScrollElapsed / _autoScrollDuration) : 1.f;
        // Cubic ease-out: at half time, t = 1 - 0.5^3 = 0.875 of the way.
        if (_autoScrollAttenuated) t = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        Vec2 p = _autoScrollStart + (_autoScrollTarget - _autoScrollStart) * t;
        // The last frame snaps exactly to the target so rounding never leaves the container
        // slightly off, and ends a bounce.
        if (_autoScrollElapsed >= _autoScrollDuration) {
            p = _autoScrollTarget;
            _autoScrolling = false;
            _bouncing = false;
        }
        setInnerPosition(p);
    } else if (_inertiaScrolling) {
        Vec2 before = _innerContainer->getPosition();
        Vec2 next = clampToRange(before + _inertiaVelocity * dt);
        setInnerPosition(next);
        // The speed falls by a factor of 0.05 over each second whatever the frame rate; at 60 Hz
        // each frame scales it by about 0.951.
        _inertiaVelocity = _inertiaVelocity * std::pow(INERTIA_DECAY_PER_SECOND, dt);
        bool stopped = (next - before).length() < EPS;  // held by an edge
        // Inertia also ends when a clamped step barely moves, so a container pressed against an
        // edge does not keep sending events.
        if (stopped || _inertiaVelocity.length() < INERTIA_MIN_SPEED) _inertiaScrolling = false;
    }
}

Widget* ScrollView::createCloneInstance() { return create(); }

void ScrollView::copyClonedWidgetChildren(Widget* model) { Layout::copyClonedWidgetChildren(model); }

void ScrollView::copySpecialProperties(Widget* widget) {
    // A model that is not a ScrollView is ignored entirely, including the base Layout properties.
    auto* m = dynamic_cast<ScrollView*>(widget);
    if (!m) return;
    Layout::copySpecialProperties(widget);
    // Goes through setInnerContainerSize, so the copied size is still raised to at least this
    // view's size.
    setInnerContainerSize(m->getInnerContainerSize());
    setDirection(m->_direction);
    setBounceEnabled(m->_bounceEnabled);
    setInertiaScrollEnabled(m->_inertiaScrollEnabled);
    _scrollViewEventListener = m->_scrollViewEventListener;
}

// ================================================================== ListView

ListView::ListView() = default;

ListView::~ListView() {
    // Balances the retain taken in setItemModel.
    if (_model) _model->release();
}

ListView* ListView::create() { return made(new ListView()); }
Ref* ListView::createInstance() { return create(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setLayoutType(Type::VERTICAL);
    return true;
}

void ListView::setItemModel(Widget* model) {
    // A null model is ignored, so an existing model cannot be cleared this way.
    if (!model || model == _model) return;
    // The new model is retained before the old one is released.
    model->retain();
    if (_model) _model->release();
    _model = model;
}

void ListView::pushBackDefaultItem() {
    if (!_model) return;
    if (Widget* item = _model->clone()) pushBackCustomItem(item);
}

void ListView::insertDefaultItem(ssize_t index) {
    // An index equal to the item count appends.
    if (!_model || index < 0 || index > _items.size()) return;
    if (Widget* item = _model->clone()) insertCustomItem(item, index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, _items.size()); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // A widget that already has a parent is refused, so an item cannot belong to two lists or be
    // added twice.
    if (!item || item->getParent() || index < 0 || index > _items.size()) return;
    _items.insert(index, item);
    // The base class is called explicitly: ListView::addChild would refuse the item, since it is
    // already in _items.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
    // If the container did not take the item, the entry inserted above is removed so _items lists
    // only real children.
    if (item->getParent() != _innerContainer) {
        _items.eraseObject(item);
        return;
    }
    remedyLayoutParameter(item);
    requestDoLayout();
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    removeChild(item, true);
}

// On an empty list the index is -1, getItem returns null and nothing happens.
void ListView::removeLastItem() { removeItem(_items.size() - 1); }

// Routes through removeAllChildrenWithCleanup, which also resets the items and selection.
void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= _items.size()) return nullptr;
    return _items.at(index);
}

ssize_t ListView::getIndex(Widget* item) const {
    if (!item) return -1;
    return _items.getIndex(item);
}

void ListView::setGravity(Gravity gravity) {
    if (_gravity == gravity) return;
    _gravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    if (_itemsMargin == margin) return;
    _itemsMargin = margin;
    requestDoLayout();
}

void ListView::setDirection(Direction dir) {
    // BOTH is ignored and the direction stays as it was.
    if (dir == Direction::BOTH) return;  // a list runs one way
    ScrollView::setDirection(dir);
    // The layout type follows the direction so the base layout lines items up along the scroll
    // axis.
    if (dir == Direction::VERTICAL) setLayoutType(Type::VERTICAL);
    if (dir == Direction::HORIZONTAL) setLayoutType(Type::HORIZONTAL);
    requestDoLayout();
}

// Each item gets a linear parameter with the list's gravity and, after the
// first, the items' margin before it.
void ListView::remedyLayoutParameter(Widget* item) {
    if (!item) return;
    auto* p = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter(int(LayoutParameter::Type::LINEAR)));
    if (!p) {
        p = LinearLayoutParameter::create();
        item->setLayoutParameter(p);
    }
    using G = LinearLayoutParameter::LinearGravity;
    // The first item, or one not in the list (index -1), gets a zero margin, so the gap appears
    // only between items.
    ssize_t index = getIndex(item);
    if (_direction == Direction::HORIZONTAL) {
        // Only gravity values on the cross axis apply; any other value leaves the parameter's
        // gravity as it was.
        switch (_gravity) {
            case Gravity::TOP: p->setGravity(G::TOP); break;
            case Gravity::BOTTOM: p->setGravity(G::BOTTOM); break;
            case Gravity::CENTER_VERTICAL: p->setGravity(G::CENTER_VERTICAL); break;
            default: break;
        }
        p->setMargin(index <= 0 ? Margin::ZERO : Margin(_itemsMargin, 0.f, 0.f, 0.f));
    } else {
        switch (_gravity) {
            case Gravity::LEFT: p->setGravity(G::LEFT); break;
            case Gravity::RIGHT: p->setGravity(G::RIGHT); break;
            case Gravity::CENTER_HORIZONTAL: p->setGravity(G::CENTER_HORIZONTAL); break;
            default: break;
        }
        p->setMargin(index <= 0 ? Margin::ZERO : Margin(0.f, _itemsMargin, 0.f, 0.f));
    }
}

Vector<Node*> ListView::layoutChildren() {
    Vector<Node*> out;
    // Layout runs in list order, not in the container's child order, so an insertion index decides
    // where an item appears.
    for (Widget* w : _items) out.pushBack(w);
    return out;
}

// The inner container grows to hold the items with their margins, then the
// items are lined up in it.
void ListView::pruneItems() {
    // Drops items that were moved out of the container without this list. Walking backwards keeps
    // the indices still to be visited valid after each erase, and the selected index is cleared or
    // shifted to follow its item.
    for (ssize_t i = _items.size() - 1; i >= 0; --i)
        if (_items.at(i)->getParent() != _innerContainer) {
            if (_curSelectedIndex == i)
                _curSelectedIndex = -1;
            else if (_curSelectedIndex > i)
                --_curSelectedIndex;
            _items.erase(i);
        }
}

void ListView::doLayout() {
    if (!_innerContainer) return;
    // Retained because laying out the items may run code that releases the list.
    retain();
    pruneItems();
    float length = 0.f;
    for (ssize_t i = 0; i < _items.size(); ++i) {
        Widget* item = _items.at(i);
        remedyLayoutParameter(item);
        Size cs = item->getContentSize();
        // Item heights of 50, 60 and 40 with a margin of 10 give 50 + 70 + 50 = 170.
        length += (_direction == Direction::HORIZONTAL ? cs.width : cs.height) + (i > 0 ? _itemsMargin : 0.f);
    }
    if (_direction == Direction::HORIZONTAL)
        setInnerContainerSize(Size(length, _contentSize.height));
    else
        setInnerContainerSize(Size(_contentSize.width, length));
    Layout::doLayout();
    release();
}

void ListView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1);
}
void ListView::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->getTag() : -1); }

void ListView::addChild(Node* child, int localZOrder, int tag) {
    auto* w = dynamic_cast<Widget*>(child);
    // Non-widgets go straight to the container and are not items, so they take no part in layout
    // or selection.
    if (!w) {
        ScrollView::addChild(child, localZOrder, tag);
        return;
    }
    // A widget already parented or listed is ignored; otherwise it is appended at the end,
    // whatever its z order.
    if (w->getParent() || _items.contains(w)) return;
    w->setLocalZOrder(localZOrder);
    w->setTag(tag);
    pushBackCustomItem(w);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    // The name is set before the call because the tag form carries no name.
    if (child) child->setName(name);
    addChild(child, localZOrder, child ? child->getTag() : -1);
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto* w = dynamic_cast<Widget*>(child);
    if (w && _items.contains(w)) {
        ssize_t index = _items.getIndex(w);
        if (_curSelectedIndex == index)
            _curSelectedIndex = -1;
        else if (_curSelectedIndex > index)
            --_curSelectedIndex;
        // The retain keeps w alive until both removals are done, whatever references they drop.
        w->retain();
        _items.eraseObject(w);
        ScrollView::removeChild(child, cleanup);
        w->release();
        // The remaining items need new margins and positions, so a layout is requested.
        requestDoLayout();
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    _curSelectedIndex = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

void ListView::selectedItemEvent(TouchEventType event) {
    // BEGAN maps to the start event; every other touch type, including a cancel, maps to the end
    // event.
    EventType type = event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START
                                                    : EventType::ON_SELECTED_ITEM_END;
    retain();
    if (_listViewEventListener) {
        ccListViewCallback callback = _listViewEventListener;
        callback(this, type);
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(type));
    }
    release();
}

// A touch on an item (or inside one) selects it; the list reports its start
// and, while the item is still pressed, its end.
void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!sender) return;
    retain();
    sender->retain();
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (event != TouchEventType::MOVED) {
        // The sender may be nested inside an item, so its widget parents are walked until one that
        // is a listed item of this list is found.
        for (Widget* w = sender; w; w = w->getWidgetParent()) {
            if (w->getParent() == _innerContainer && _items.contains(w)) {
                _curSelectedIndex = getIndex(w);
                break;
            }
        }
        // A drag past the threshold has already cleared the highlight in the base class, so
        // scrolling does not report a selection end.
        if (sender->isHighlighted()) selectedItemEvent(event);
    }
    sender->release();
    release();
}

Widget* ListView::createCloneInstance() { return create(); }

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* m = dynamic_cast<ListView*>(model);
    if (!m) return;
    // Only listed items are cloned; other children of the model are not copied.
    for (Widget* item : m->_items)
        if (Widget* c = item->clone()) pushBackCustomItem(c);
}

void ListView::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<ListView*>(widget);
    if (!m) return;
    ScrollView::copySpecialProperties(widget);
    // A model with no item model leaves this list's model as it is.
    setItemModel(m->_model);
    setItemsMargin(m->_itemsMargin);
    setGravity(m->_gravity);
    _listViewEventListener = m->_listViewEventListener;
}

// ================================================================== PageView

PageView::PageView() = default;
PageView::~PageView() = default;

PageView* PageView::create() { return made(new PageView()); }
Ref* PageView::createInstance() { return create(); }

bool PageView::init() {
    // Pages lie side by side horizontally: page i sits at _offset + i times the view's width, and
    // _offset is 0 for the first page and -width times the index for page index at rest.
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

// Whether the view can take the layout as a page: one of no parent, not a
// page yet, and neither the view itself nor a layout the view stands in
// (either would hold the view, and a size change would resize it without end).
static bool canTakePage(const PageView* view, Layout* page, const Vector<Layout*>& pages) {
    if (!page || pages.contains(page) || page->getParent()) return false;
    for (const Node* n = view; n; n = n->getParent())
        if (n == page) return false;
    return true;
}

void PageView::addPage(Layout* page) {
    if (!canTakePage(this, page, _pages)) return;
    // Each page is exactly the view's size, and a zero anchor makes its position its bottom-left
    // corner.
    page->setContentSize(_contentSize);
    page->setAnchorPoint(Vec2::ZERO);
    _pages.pushBack(page);
    addChild(page);
    // The first page added becomes the current page.
    if (_curPageIdx < 0) _curPageIdx = 0;
    updatePagePositions();
}

void PageView::insertPage(Layout* page, int idx) {
    if (idx < 0 || !canTakePage(this, page, _pages)) return;
    // An index at or past the end appends.
    if (idx >= int(_pages.size())) {
        addPage(page);
        return;
    }
    page->setContentSize(_contentSize);
    page->setAnchorPoint(Vec2::ZERO);
    _pages.insert(idx, page);
    addChild(page);
    if (_curPageIdx < 0) _curPageIdx = 0;
    updatePagePositions();
}

void PageView::removePage(Layout* page) {
    if (!page || !_pages.contains(page)) return;
    page->retain();
    _pages.eraseObject(page);
    removeChild(page, true);
    page->release();
    // The current index is kept in range and the offset snapped to it; with three 320-wide pages
    // showing the last one, removing a page makes index 1 current and the offset -320.
    if (_pages.empty())
        _curPageIdx = -1;
    else if (_curPageIdx >= _pages.size())
        _curPageIdx = _pages.size() - 1;
    // With no pages left the index is -1, and the max keeps the offset at 0.
    _offset = -float(std::max<ssize_t>(0, _curPageIdx)) * _contentSize.width;
    updatePagePositions();
}

void PageView::removePageAtIndex(ssize_t index) { removePage(getPage(index)); }

void PageView::removeAllPages() {
    while (!_pages.empty()) removePage(_pages.back());
}

Layout* PageView::getPage(ssize_t index) const {
    if (index < 0 || index >= _pages.size()) return nullptr;
    return _pages.at(index);
}

void PageView::addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate) {
    if (!widget || pageIdx < 0) return;
    // A new page is only created for an index past the end and with forceCreate, and it is
    // appended, so index 5 on a two-page view becomes page 2.
    if (pageIdx < _pages.size()) {
        _pages.at(pageIdx)->addChild(widget);
    } else if (forceCreate) {
        Layout* page = Layout::create();
        if (!page) return;
        page->addChild(widget);
        addPage(page);
    }
}

void PageView::updatePagePositions() {
    float w = _contentSize.width;
    // With a width of 320 and offset -320, page 1 lands at x = 0, filling the view.
    for (ssize_t i = 0; i < _pages.size(); ++i) _pages.at(i)->setPosition(Vec2(_offset + float(i) * w, 0.f));
}

void PageView::doLayout() {
    // The base layout is not run; the pages are only repositioned by the offset.
    _doLayoutDirty = false;
    updatePagePositions();
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    for (Layout* page : _pages) page->setContentSize(_contentSize);
    // A resize snaps the strip to the current page at the new width.
    _offset = -float(std::max<ssize_t>(0, _curPageIdx)) * _contentSize.width;
    updatePagePositions();
}

void PageView::scrollToPage(ssize_t idx) {
    if (idx < 0 || idx >= _pages.size()) return;
    // The current index changes at once, while update moves the offset there over time.
    _curPageIdx = idx;
    _autoScrollTarget = -float(idx) * _contentSize.width;
    _autoScrolling = true;
}

void PageView::update(float dt) {
    if (!_autoScrolling) return;
    // Constant speed: at 60 Hz each step is about 16.7 points, so crossing a 320-wide page takes
    // about 0.32 s.
    float step = PAGE_SCROLL_SPEED * dt;
    float d = _autoScrollTarget - _offset;
    if (std::fabs(d) <= step) {
        _offset = _autoScrollTarget;
        _autoScrolling = false;
        updatePagePositions();
        // TURNING is reported on arrival, including when a short drag returns to the same page.
        pageTurningEvent();
        return;
    }
    _offset += d > 0 ? step : -step;
    updatePagePositions();
}

void PageView::handleMoveLogic(Touch* touch) {
    if (!_dragging || _pages.empty()) return;
    Vec2 now = touch->getLocation();
    float dx = now.x - _lastTouch.x;
    _lastTouch = now;
    float w = _contentSize.width;
    // The content may be dragged half a page past either end.
    float lo = -float(_pages.size() - 1) * w - w / 2.f, hi = w / 2.f;
    _offset = clampf(_offset + dx, lo, hi);
    updatePagePositions();
}

// A drag past the threshold (half a page, or the custom one) turns to the
// neighbouring page; a shorter one returns to the current page.
void PageView::handleReleaseLogic() {
    if (!_dragging) return;
    _dragging = false;
    if (_pages.empty()) return;
    float w = _contentSize.width;
    // The drag distance relative to the current page's rest position; with width 320 and page 1
    // current, an offset of -500 gives -180, beyond the default 160 threshold, so page 2 is the
    // target.
    float moved = _offset + float(_curPageIdx) * w;
    float threshold = _usingCustomScrollThreshold ? _customScrollThreshold : w / 2.f;
    ssize_t target = _curPageIdx;
    // At most one page is turned per release, and never past either end.
    if (moved <= -threshold && _curPageIdx + 1 < _pages.size()) target = _curPageIdx + 1;
    if (moved >= threshold && _curPageIdx > 0) target = _curPageIdx - 1;
    scrollToPage(target);
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    bool pass = Layout::onTouchBegan(touch, event);
    // The press only grabs the strip when _hitted is set after the base handling, and it stops any
    // page turn in progress.
    if (_hitted) {
        _dragging = true;
        _autoScrolling = false;
        _lastTouch = touch->getLocation();
    }
    return pass;
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (touch) handleMoveLogic(touch);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    // The release applies its last movement before deciding which page to settle on.
    if (touch) handleMoveLogic(touch);
    handleReleaseLogic();
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic();
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!touch || !sender) return;
    switch (event) {
        case TouchEventType::BEGAN:
            _dragging = true;
            _autoScrolling = false;
            _lastTouch = touch->getLocation();
            break;
        case TouchEventType::MOVED:
            // Within the threshold the reference point is not updated, so the first move past it
            // carries the whole distance since the press.
            if ((sender->getTouchBeganPosition() - touch->getLocation()).length() > _childFocusCancelOffset) {
                sender->setHighlighted(false);
                handleMoveLogic(touch);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: handleReleaseLogic(); break;
    }
}

void PageView::pageTurningEvent() {
    // Same guard as the scroll events: the view is retained and the callbacks copied before being
    // called.
    retain();
    if (_eventCallback) {
        ccPageViewCallback callback = _eventCallback;
        callback(this, EventType::TURNING);
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(EventType::TURNING));
    }
    release();
}

Widget* PageView::createCloneInstance() { return create(); }

void PageView::copyClonedWidgetChildren(Widget* model) {
    auto* m = dynamic_cast<PageView*>(model);
    if (!m) return;
    // Each model page is cloned and kept only if the clone is a Layout; addPage sizes it to this
    // view.
    for (Layout* page : m->_pages)
        if (auto* c = dynamic_cast<Layout*>(page->clone())) addPage(c);
}

void PageView::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<PageView*>(widget);
    if (!m) return;
    // Pages come from copyClonedWidgetChildren; this copies only the callback and the custom
    // threshold settings.
    Layout::copySpecialProperties(widget);
    _eventCallback = m->_eventCallback;
    _usingCustomScrollThreshold = m->_usingCustomScrollThreshold;
    _customScrollThreshold = m->_customScrollThreshold;
}

}  // namespace ui
}  // namespace cc
