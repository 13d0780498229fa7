// Widget states, touch handling, sizes and positions, layout parameters and focus.
#include "ui/Widget.h"

#include <algorithm>
#include <typeinfo>

#include "base/Services.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "ui/Layout.h"
#include "ui/LayoutParameter.h"

namespace cc {
namespace ui {

const Margin Margin::ZERO;
// The one focused widget shared by every widget in the program. setFocused sets and clears it, and
// the destructor clears it when the focused widget is destroyed.
Widget* Widget::_focusedWidget = nullptr;

namespace {
// Moves the focus with the arrow and pad keys while dpad navigation is on.
EventListenerKeyboard* g_dpadListener = nullptr;

// Maps the arrow keys and the matching dpad keys to a focus direction. Any other key sets *ok to
// false, and the caller then ignores the returned direction.
Widget::FocusDirection directionOfKey(EventKeyboard::KeyCode key, bool* ok) {
    *ok = true;
    switch (key) {
        case EventKeyboard::KeyCode::KEY_LEFT_ARROW:
        case EventKeyboard::KeyCode::KEY_DPAD_LEFT: return Widget::FocusDirection::LEFT;
        case EventKeyboard::KeyCode::KEY_RIGHT_ARROW:
        case EventKeyboard::KeyCode::KEY_DPAD_RIGHT: return Widget::FocusDirection::RIGHT;
        case EventKeyboard::KeyCode::KEY_UP_ARROW:
        case EventKeyboard::KeyCode::KEY_DPAD_UP: return Widget::FocusDirection::UP;
        case EventKeyboard::KeyCode::KEY_DOWN_ARROW:
        case EventKeyboard::KeyCode::KEY_DPAD_DOWN: return Widget::FocusDirection::DOWN;
        default: *ok = false; return Widget::FocusDirection::LEFT;
    }
}
}  // namespace

Widget::Widget() = default;

// The static focus pointer is cleared so it does not outlive this widget. The touch listener was
// retained in setTouchEnabled and each layout parameter in setLayoutParameter, so each is released
// here once.
Widget::~Widget() {
    if (_focusedWidget == this) _focusedWidget = nullptr;
    if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
    for (auto& entry : _layoutParameters) entry.second->release();
}

Widget* Widget::create() {
    auto* widget = new Widget();
    if (widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

bool Widget::init() {
    if (!ProtectedNode::init()) return false;
    initRenderer();
    setBright(true);
    // The default focus callback only flips the focused flags of the two widgets.
    // dispatchFocusEvent calls it for both the widget gaining focus and the widget losing it.
    onFocusChanged = [this](Widget* lost, Widget* got) { onFocusChange(lost, got); };
    // A plain widget shows nothing of its own, so it keeps the size it is
    // given; every kind that shows something follows its renderer by default.
    ignoreContentAdaptWithSize(typeid(*this) != typeid(Widget));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

std::string Widget::getDescription() const { return "Widget"; }

// ------------------------------------------------------------------ states

void Widget::setEnabled(bool enabled) {
    // Disabling also drops the bright state, so the widget shows its disabled look. Enabling
    // returns it to the normal look.
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    // Resetting the style to NONE first defeats the equality check in setBrightStyle. The
    // normal-state hook therefore runs even when the style was already NORMAL.
    if (_bright) {
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    // Hooks run only on a real change. Only NORMAL and HIGHLIGHT have a hook; any other style is
    // just stored.
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (_brightStyle) {
        case BrightStyle::NORMAL: onPressStateChangedToNormal(); break;
        case BrightStyle::HIGHLIGHT: onPressStateChangedToPressed(); break;
        default: break;
    }
}

void Widget::setHighlighted(bool highlight) {
    if (highlight == _highlight) return;
    _highlight = highlight;
    // While not bright, highlighting changes only the flag, and the disabled look is applied
    // again.
    if (_bright) {
        setBrightStyle(_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (_touchEnabled) {
        // The listener is retained so it survives the autorelease pool. It is registered with
        // scene-graph priority tied to this widget, so dispatch order follows where the widget
        // sits in the scene. The lambdas capture this, and the destructor unregisters and releases
        // the listener.
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->retain();
        // This uses the flag stored by setSwallowTouches, so a choice made while touch was off
        // carries over.
        _touchListener->setSwallowTouches(_swallowTouches);
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

// Reads the live listener when one exists, and otherwise the stored flag.
bool Widget::isSwallowTouches() const { return _touchListener ? _touchListener->isSwallowTouches() : _swallowTouches; }

void Widget::setFlippedX(bool flippedX) {
    _flippedX = flippedX;
    adaptRenderers();
}

void Widget::setFlippedY(bool flippedY) {
    _flippedY = flippedY;
    adaptRenderers();
}

// ------------------------------------------------------------------ touches

bool Widget::hitTest(const Vec2& pt) {
    // The point arrives in world space. After conversion it is tested against the rectangle from
    // the origin to the content size, so the anchor and the transforms are already accounted for.
    // Example: with content 100x40, a touch at local (30,10) hits and one at local (120,10)
    // misses.
    Vec2 local = convertToNodeSpace(pt);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& pt) {
    // Walks every ancestor, not only the direct parent. Any clipping Layout that does not contain
    // the point rejects it, so touches on parts clipped out of view are ignored.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(pt)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    // Skips over plain nodes between widgets, and returns null when no widget is above.
    for (Node* p = const_cast<Node*>(getParent()); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    return nullptr;
}

bool Widget::isAncestorsEnabled() const {
    // Only widget ancestors are checked for enabled, while isAncestorsVisible checks every node up
    // to the root.
    for (Widget* p = getWidgetParent(); p; p = p->getWidgetParent())
        if (!p->isEnabled()) return false;
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // _hitted is cleared first, so a failed check never keeps the result of an earlier touch.
    _hitted = false;
    if (!touch) return false;
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible()) {
        _touchBeganPosition = touch->getLocation();
        if (hitTest(_touchBeganPosition) && isClippingParentContainsPoint(_touchBeganPosition)) _hitted = true;
    }
    if (!_hitted) return false;
    // The retain keeps the widget alive if a callback removes it. The order is highlight, then the
    // parent chain, then the widget's own BEGAN callbacks.
    retain();
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    retain();
    _touchMovePosition = touch->getLocation();
    // The highlight follows the finger and stays on only while the touch is inside the widget.
    // onTouchEnded uses it to choose between a click and a cancel. Clipping parents are not
    // rechecked here.
    setHighlighted(hitTest(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touch) return;
    retain();
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // The highlight is read before it is cleared. A touch that ends inside fires ENDED and then
    // the click callback, while one that ends outside fires CANCELED. Parents see ENDED either
    // way.
    bool highlight = _highlight;
    setHighlighted(false);
    if (highlight)
        releaseUpEvent();
    else
        cancelUpEvent();
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    // A cancelled touch never fires the click callback, even if the finger was inside.
    setHighlighted(false);
    cancelUpEvent();
    release();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The base class only passes the event upward, so it climbs to the top widget ancestor. A
    // subclass that overrides this sees events from all its widget descendants, with sender still
    // the widget first touched.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The climb starts at the parent, so the sender is never asked to intercept its own event.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

// A copy of the callback runs, so a listener may replace itself or remove the
// widget; the widget stays alive until the call returns.
void Widget::dispatchTouchCallback(TouchEventType type) {
    retain();
    if (_touchEventCallback) {
        ccWidgetTouchCallback callback = _touchEventCallback;
        callback(this, type);
    }
    // The event callback gets the same event as a plain int, after the typed touch callback has
    // run.
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(type));
    }
    release();
}

void Widget::pushDownEvent() { dispatchTouchCallback(TouchEventType::BEGAN); }
void Widget::moveEvent() { dispatchTouchCallback(TouchEventType::MOVED); }
void Widget::cancelUpEvent() { dispatchTouchCallback(TouchEventType::CANCELED); }

void Widget::releaseUpEvent() {
    // This extra retain also covers the click callback, which runs after all ENDED callbacks.
    retain();
    dispatchTouchCallback(TouchEventType::ENDED);
    if (_clickEventCallback) {
        ccWidgetClickCallback callback = _clickEventCallback;
        callback(this);
    }
    release();
}

// ------------------------------------------------------------------ geometry

static Size parentSizeOf(const Node* node) {
    // Without a parent the size is zero, which the callers treat as no percentages.
    const Node* parent = node->getParent();
    if (!parent) return Size::ZERO;
    return parent->getContentSize();
}

void Widget::setContentSize(const Size& size) {
    // The requested size is always kept in _customSize, even when the node shows its renderer's
    // size. Leaving ignore mode later then restores it.
    _customSize = size;
    bool showRenderer = _ignoreSize && !_unifySize;
    ProtectedNode::setContentSize(showRenderer ? getVirtualRendererSize() : size);
    Size ps = parentSizeOf(this);
    // Percentages come from the requested size, not the shown one. Example: parent 200x100 and
    // size 50x25 give (0.25, 0.25). A zero parent side gives 0.
    _sizePercent.x = ps.width > 0.f ? _customSize.width / ps.width : 0.f;
    _sizePercent.y = ps.height > 0.f ? _customSize.height / ps.height : 0.f;
    onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent) {
    _sizePercent = percent;
    Size ps = parentSizeOf(this);
    Size cs = _customSize;
    // Without a parent, cs keeps the current custom size; onEnter later applies the stored percent
    // through updateSizeAndPosition. Example: parent 400x300 and percent (0.5, 0.1) give 200x30.
    if (getParent()) cs = Size(ps.width * percent.x, ps.height * percent.y);
    if (!_ignoreSize) {
        ProtectedNode::setContentSize(cs);
        _customSize = cs;
        onSizeChanged();
    } else {
        _customSize = cs;
    }
}

void Widget::setPosition(const Vec2& pos) {
    Size ps = parentSizeOf(this);
    // Percent is tracked only with a parent, and without one the old percent stays. Example:
    // parent 400x300 and position (100,150) give (0.25, 0.5).
    if (getParent()) {
        _positionPercent.x = ps.width > 0.f ? pos.x / ps.width : 0.f;
        _positionPercent.y = ps.height > 0.f ? pos.y / ps.height : 0.f;
    }
    ProtectedNode::setPosition(pos);
}

void Widget::setPositionPercent(const Vec2& percent) {
    _positionPercent = percent;
    // Without a parent the percent is only stored, and the position is applied in onEnter.
    if (getParent()) {
        Size ps = parentSizeOf(this);
        ProtectedNode::setPosition(Vec2(ps.width * percent.x, ps.height * percent.y));
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // In unify mode the flag is not stored at all, and the custom size is always shown.
    if (_unifySize) {
        ProtectedNode::setContentSize(_customSize);
        onSizeChanged();
        return;
    }
    // An unchanged value returns early, so children are not resized needlessly.
    if (_ignoreSize == ignore) return;
    _ignoreSize = ignore;
    ProtectedNode::setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

// A widget that shows a texture takes its size when it ignores its custom size.
void Widget::updateContentSizeWithTextureSize(const Size& size) {
    // Unify mode and ignore mode both take the texture size; only the normal mode keeps the custom
    // size.
    if (_unifySize) {
        ProtectedNode::setContentSize(size);
    } else if (_ignoreSize) {
        ProtectedNode::setContentSize(size);
    } else {
        ProtectedNode::setContentSize(_customSize);
    }
    onSizeChanged();
}

void Widget::onSizeChanged() {
    // Each child widget recomputes from this widget's new size and then calls onSizeChanged
    // itself, so the whole widget subtree is updated. Plain nodes and everything under them are
    // skipped.
    for (Node* child : getChildren())
        if (auto* w = dynamic_cast<Widget*>(child)) w->updateSizeAndPosition();
}

void Widget::updateSizeAndPosition() { updateSizeAndPosition(parentSizeOf(this)); }

void Widget::updateSizeAndPosition(const Size& parentSize) {
    // Whichever form is chosen drives the other. Percent types recompute the absolute value, while
    // absolute types refresh the percent so a later switch keeps the current look. Example:
    // percent size (0.5,0.5) in a 300x200 parent gives 150x100.
    if (_sizeType == SizeType::PERCENT) {
        Size cs(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
        _customSize = cs;
        // In ignore mode the custom size is updated, but the renderer's size stays shown.
        if (!_ignoreSize) ProtectedNode::setContentSize(cs);
    } else {
        _sizePercent.x = parentSize.width > 0.f ? _customSize.width / parentSize.width : 0.f;
        _sizePercent.y = parentSize.height > 0.f ? _customSize.height / parentSize.height : 0.f;
    }
    // Children are updated before this widget's own position is set, since they depend only on its
    // size.
    onSizeChanged();
    if (_positionType == PositionType::PERCENT) {
        ProtectedNode::setPosition(Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y));
    } else {
        const Vec2& p = getPosition();
        _positionPercent.x = parentSize.width > 0.f ? p.x / parentSize.width : 0.f;
        _positionPercent.y = parentSize.height > 0.f ? p.y / parentSize.height : 0.f;
    }
}

// Edges are measured from the anchor. Example: position (100,50), anchor (0.5,0.5) and size 40x20
// give left 80, bottom 40, right 120 and top 60. Scale and rotation are not applied.
float Widget::getLeftBoundary() const { return getPosition().x - getAnchorPoint().x * _contentSize.width; }
float Widget::getBottomBoundary() const { return getPosition().y - getAnchorPoint().y * _contentSize.height; }
float Widget::getRightBoundary() const { return getLeftBoundary() + _contentSize.width; }
float Widget::getTopBoundary() const { return getBottomBoundary() + _contentSize.height; }

// Returns the anchor point in world coordinates, not the node's origin.
Vec2 Widget::getWorldPosition() const { return convertToWorldSpace(getAnchorPointInPoints()); }

// ------------------------------------------------------------------ layout parameters

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    // Null is ignored. One parameter is kept per layout type, and the type set last becomes the
    // active one.
    if (!parameter) return;
    int type = int(parameter->getLayoutType());
    // Retaining before releasing the old entry keeps the count right when the same parameter is
    // set again.
    parameter->retain();
    auto it = _layoutParameters.find(type);
    if (it != _layoutParameters.end()) {
        it->second->release();
        it->second = parameter;
    } else {
        _layoutParameters[type] = parameter;
    }
    _layoutParameterType = type;
    // Only a direct Layout parent is asked to redo its layout.
    if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

LayoutParameter* Widget::getLayoutParameter() const { return getLayoutParameter(_layoutParameterType); }

// Returns null when no parameter of that type was set.
LayoutParameter* Widget::getLayoutParameter(int type) const {
    auto it = _layoutParameters.find(type);
    return it == _layoutParameters.end() ? nullptr : it->second;
}

// ------------------------------------------------------------------ copies

Widget* Widget::clone() {
    // createCloneInstance is virtual, so a subclass creates its own type here. Properties are
    // copied first, then each widget child is cloned the same way, recursively.
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() { return Widget::create(); }

void Widget::copyClonedWidgetChildren(Widget* model) {
    // Only widget children are copied, so plain nodes under the model are left out. A failed clone
    // is skipped.
    for (Node* child : model->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* c = w->clone()) addChild(c);
}

void Widget::copyProperties(Widget* model) {
    if (!model) return;
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setSwallowTouches(model->isSwallowTouches());
    setPropagateTouchEvents(model->isPropagateTouchEvents());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    setCallbackName(model->getCallbackName());
    setCallbackType(model->getCallbackType());
    // The size flags and percentages are copied raw before any sizing, so setContentSize below
    // runs under the model's ignore and unify modes.
    _ignoreSize = model->_ignoreSize;
    _unifySize = model->_unifySize;
    _sizeType = model->_sizeType;
    _sizePercent = model->_sizePercent;
    _positionType = model->_positionType;
    _positionPercent = model->_positionPercent;
    _focusEnabled = model->_focusEnabled;
    copySpecialProperties(model);
    // setContentSize stores the model's custom size, and the base call then forces the model's
    // exact shown size. The position goes through the base class, so the _positionPercent copied
    // above is not recomputed.
    setContentSize(model->_customSize);
    ProtectedNode::setContentSize(model->getContentSize());
    setAnchorPoint(model->getAnchorPoint());
    ProtectedNode::setPosition(model->getPosition());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    // The copy holds the same callbacks, which receive the copy as sender when it fires.
    _touchEventCallback = model->_touchEventCallback;
    _clickEventCallback = model->_clickEventCallback;
    _ccEventCallback = model->_ccEventCallback;
    // setLayoutParameter leaves the type of the last copied entry active, so the model's active
    // type is restored afterwards.
    for (auto& entry : model->_layoutParameters)
        if (LayoutParameter* p = entry.second->clone()) setLayoutParameter(p);
    _layoutParameterType = model->_layoutParameterType;
}

// ------------------------------------------------------------------ focus

void Widget::setFocused(bool focus) {
    // Setting the flag also moves the static pointer. Unfocusing a widget that is not the current
    // one leaves the pointer alone.
    _focused = focus;
    if (focus)
        _focusedWidget = this;
    else if (_focusedWidget == this)
        _focusedWidget = nullptr;
}

Widget* Widget::getCurrentFocusedWidget() { return _focusedWidget; }

void Widget::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) {
    if (widgetLostFocus) widgetLostFocus->setFocused(false);
    if (widgetGetFocus) widgetGetFocus->setFocused(true);
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    // A losing widget that is not focused is replaced by the real current focus, so the right
    // widget is told. Nothing happens when the gaining and losing widgets are the same, including
    // both null.
    if (widgetLoseFocus && !widgetLoseFocus->isFocused()) widgetLoseFocus = _focusedWidget;
    if (widgetGetFocus == widgetLoseFocus) return;
    // Both widgets are retained while the callbacks run. The gaining widget's callback runs before
    // the loser's, then a focus event goes out through the global dispatcher.
    if (widgetGetFocus) widgetGetFocus->retain();
    if (widgetLoseFocus) widgetLoseFocus->retain();
    if (widgetGetFocus && widgetGetFocus->onFocusChanged) {
        auto callback = widgetGetFocus->onFocusChanged;
        callback(widgetLoseFocus, widgetGetFocus);
    }
    if (widgetLoseFocus && widgetLoseFocus->onFocusChanged) {
        auto callback = widgetLoseFocus->onFocusChanged;
        callback(widgetLoseFocus, widgetGetFocus);
    }
    if (EventDispatcher* d = Services::getEventDispatcher()) {
        EventFocus event(widgetLoseFocus, widgetGetFocus);
        d->dispatchEvent(&event);
    }
    if (widgetLoseFocus) widgetLoseFocus->release();
    if (widgetGetFocus) widgetGetFocus->release();
}

void Widget::requestFocus() {
    // Moves focus from the current holder to this widget.
    if (this == _focusedWidget) return;
    dispatchFocusEvent(_focusedWidget, this);
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    // A user chooser wins when it returns a widget. That widget gets focus unless it is already
    // the current one.
    if (onNextFocusedWidget) {
        auto choose = onNextFocusedWidget;
        if (Widget* chosen = choose(direction)) {
            if (chosen != current) dispatchFocusEvent(current, chosen);
            return chosen;
        }
    }
    // Otherwise the search starts from current, or from this widget when there is none. If nothing
    // is found, focus stays and current is returned.
    if (!current) current = this;
    Widget* next = Layout::findFocusTarget(current, direction);
    if (next && next != current) dispatchFocusEvent(current, next);
    return next ? next : current;
}

void Widget::enableDpadNavigation(bool enable) {
    EventDispatcher* d = Services::getEventDispatcher();
    if (enable) {
        // Only one listener exists in the program. A second enable, or a missing dispatcher, does
        // nothing.
        if (g_dpadListener || !d) return;
        g_dpadListener = EventListenerKeyboard::create();
        g_dpadListener->retain();
        // Acts on key release, and only when some widget is focused; the search starts from that
        // widget.
        g_dpadListener->onKeyReleased = [](EventKeyboard::KeyCode key, Event*) {
            bool ok = false;
            FocusDirection dir = directionOfKey(key, &ok);
            if (ok && _focusedWidget) _focusedWidget->findNextFocusedWidget(dir, _focusedWidget);
        };
        // A fixed priority ties the listener to no node, so it keeps working whatever scene is
        // shown.
        d->addEventListenerWithFixedPriority(g_dpadListener, 1);
    } else if (g_dpadListener) {
        if (d) d->removeEventListener(g_dpadListener);
        g_dpadListener->release();
        g_dpadListener = nullptr;
    }
}

// ------------------------------------------------------------------ life

void Widget::onEnter() {
    // Size and position are recomputed from the parent before entering, so percentages stored
    // while detached take effect.
    updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    // A touch in progress ends as cancelled for a widget that leaves the scene.
    if (_highlight) setHighlighted(false);
    ProtectedNode::onExit();
}

}  // namespace ui
}  // namespace cc
