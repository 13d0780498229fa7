// The base of every ui widget: a protected node with a touch area, enabled,
// bright and highlighted states, touch and click listeners, size and position
// in points or in fractions of the parent, layout parameters, and focus.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "2d/ProtectedNode.h"
#include "events/Event.h"
#include "math/Rect.h"

namespace cc {

class EventListenerTouchOneByOne;
class EventListenerKeyboard;

namespace ui {

class LayoutParameter;
class Layout;

// Space kept around a widget by the layout that places it.
struct Margin {
    // Four independent offsets, all zero by default; nothing here constrains their sign, so
    // negative values are stored as given.
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    // Uses exact float equality, so two margins computed by different arithmetic can compare
    // unequal even when they print the same.
    bool equals(const Margin& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // Overwrites all four sides at once, the same as assigning Margin(l, t, r, b).
    void setMargin(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    static const Margin ZERO;
};

class Widget : public ProtectedNode {
public:
    enum class FocusDirection { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    // ABSOLUTE keeps the position in points; PERCENT uses _positionPercent as a fraction of the
    // parent, recomputed by updateSizeAndPosition.
    enum class PositionType { ABSOLUTE = 0, PERCENT = 1 };
    // Same choice as PositionType, but for the size, using _sizePercent.
    enum class SizeType { ABSOLUTE = 0, PERCENT = 1 };
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    // NONE (-1) is the starting value of _brightStyle, so a new widget is in neither the normal
    // nor the highlight style until setBrightStyle runs.
    enum class BrightStyle { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetEventCallback = std::function<void(Ref*, int)>;

    Widget();
    ~Widget() override;
    static Widget* create();
    bool init() override;
    std::string getDescription() const override;

    // --- states
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    bool isHighlighted() const { return _highlight; }
    void setHighlighted(bool highlight);
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // Stores the flag only; it is true by default.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    virtual void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    // --- touches
    // True when the world point lies in the widget's area.
    virtual bool hitTest(const Vec2& pt);
    // True unless a clipping layout above the widget leaves the point outside.
    bool isClippingParentContainsPoint(const Vec2& pt);
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A child's touch handed to its widget ancestors (scroll views take drags).
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // Each of these three setters assigns its callback, so a second call replaces the earlier
    // listener instead of adding one, and an empty std::function clears it.
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }
    void addCCSEventListener(const ccWidgetEventCallback& callback) { _ccEventCallback = callback; }
    // Returned by reference to the fields, so a held reference sees the values change on the next
    // touch.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // --- geometry
    void setContentSize(const Size& size) override;
    // Overriding one setPosition hides Node's other overloads; the using line below brings them
    // back so the (x, y) forms still compile on a Widget.
    void setPosition(const Vec2& pos) override;
    using Node::setPosition;
    void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() const { return _sizePercent; }
    // Stores the type only; this inline setter triggers no recomputation of the size.
    void setSizeType(SizeType type) { _sizeType = type; }
    SizeType getSizeType() const { return _sizeType; }
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return _positionPercent; }
    // Stores the type only; this inline setter triggers no recomputation of the position.
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    // The widget keeps the size of what it shows when ignoring, its custom size otherwise.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setUnifySizeEnabled(bool enable) { _unifySize = enable; }
    bool isUnifySizeEnabled() const { return _unifySize; }
    const Size& getCustomSize() const { return _customSize; }
    // By default the layout size is the content size; subclasses may override it.
    virtual const Size& getLayoutSize() { return _contentSize; }
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    // By default the widget is its own renderer and reports its own content size above.
    virtual Node* getVirtualRenderer() { return this; }
    // Recomputes percent sizes and positions from the parent's size.
    void updateSizeAndPosition();
    void updateSizeAndPosition(const Size& parentSize);
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    Vec2 getWorldPosition() const;

    // --- layout parameters (one per kind; the last one set is the current one)
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const;
    LayoutParameter* getLayoutParameter(int type) const;

    // --- editor data
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }

    // --- copies
    Widget* clone();
    virtual Widget* createCloneInstance();
    virtual void copyProperties(Widget* model);

    // --- focus
    bool isFocused() const { return _focused; }
    void setFocused(bool focus);
    bool isFocusEnabled() const { return _focusEnabled; }
    // Stores the flag only; it is true by default.
    void setFocusEnabled(bool enable) { _focusEnabled = enable; }
    // The widget that focus moves to from current in that direction; moves the focus there.
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    void requestFocus();
    static Widget* getCurrentFocusedWidget();
    // Arrow and pad keys move the focus between widgets.
    static void enableDpadNavigation(bool enable);
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    // Public hooks, empty until assigned.
    std::function<void(Widget*, Widget*)> onFocusChanged;
    std::function<Widget*(FocusDirection)> onNextFocusedWidget;

    void onEnter() override;
    void onExit() override;

    // The nearest ancestor that is a widget.
    Widget* getWidgetParent() const;

protected:
    // These hooks have empty default bodies, so a subclass overrides only the ones it needs.
    virtual void initRenderer() {}
    virtual void onSizeChanged();
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    virtual void copySpecialProperties(Widget* model) {}
    virtual void copyClonedWidgetChildren(Widget* model);
    virtual void adaptRenderers() {}
    void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus);
    bool isAncestorsEnabled() const;
    bool isAncestorsVisible() const;
    void updateContentSizeWithTextureSize(const Size& size);
    void dispatchTouchCallback(TouchEventType type);

    bool _enabled = true;
    bool _bright = true;
    // Touch handling starts off; setTouchEnabled must be called before a widget is meant to react
    // to touches.
    bool _touchEnabled = false;
    bool _highlight = false;
    bool _hitted = false;
    bool _propagateTouchEvents = true;
    // Touches are swallowed by default.
    bool _swallowTouches = true;
    bool _flippedX = false, _flippedY = false;
    bool _focused = false;
    bool _focusEnabled = true;
    bool _ignoreSize = false;
    bool _unifySize = false;
    // Starts true while _ignoreSize starts false.
    bool _prevIgnoreSize = true;
    BrightStyle _brightStyle = BrightStyle::NONE;
    SizeType _sizeType = SizeType::ABSOLUTE;
    PositionType _positionType = PositionType::ABSOLUTE;
    Vec2 _sizePercent, _positionPercent;
    Size _customSize;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    int _actionTag = 0;
    std::string _callbackName, _callbackType;
    // A std::map holds at most one LayoutParameter pointer per int key, which matches one
    // parameter per kind.
    std::map<int, LayoutParameter*> _layoutParameters;
    int _layoutParameterType = 0;
    // Null until a touch listener is assigned.
    EventListenerTouchOneByOne* _touchListener = nullptr;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventCallback;
    ccWidgetEventCallback _ccEventCallback;

    // A single static shared by every Widget, so getCurrentFocusedWidget reports one widget for
    // the whole program.
    static Widget* _focusedWidget;
};

}  // namespace ui
}  // namespace cc
