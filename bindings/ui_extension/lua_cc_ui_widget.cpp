// Module "ccui": the bindings of ccui.Widget and ccui.Helper.
#include "ui/LayoutParameter.h"
#include "ui/RichText.h"
#include "ui/Widget.h"

#include "bindings/ui_extension/lua_cc_ui_module.h"

namespace {
using cc::ui::Widget;
// The argument-free updateSizeAndPosition, wrapped so its address is unambiguous. The binding
// lists the Size form first and this one second, so both w:updateSizeAndPosition(size) and
// w:updateSizeAndPosition() have a matching engine call.
void updateSizeAndPositionNow(Widget* w) { w->updateSizeAndPosition(); }
// Lets Lua call the static getCurrentFocusedWidget as a method. The widget argument is ignored, so
// w1:getCurrentFocusedWidget() and w2:getCurrentFocusedWidget() give the same result: whatever
// Widget::getCurrentFocusedWidget returns at that moment.
Widget* currentFocused(Widget*) { return Widget::getCurrentFocusedWidget(); }
// Passes text, start and length to Helper::getSubStringOfUTF8String unchanged and returns its
// string by value. start and length are unsigned int, so Lua numbers arrive already converted to
// that type before the helper sees them.
std::string subString(const std::string& text, unsigned int start, unsigned int length) {
    return cc::ui::Helper::getSubStringOfUTF8String(text, start, length);
}
}  // namespace

// Widget's getLayoutParameter binding picks the const overload with a sig cast. Helper below has
// no BIND_NEW and only Static entries, so Lua reaches it through its functions alone and no Helper
// object is made from Lua.
BIND_NEW(Widget, New<>)
BIND(Widget, setSizePercent, Member, F<&Widget::setSizePercent>)
BIND(Widget, getCustomSize, Member, F<&Widget::getCustomSize>)
BIND(Widget, getLeftBoundary, Member, F<&Widget::getLeftBoundary>)
BIND(Widget, setFlippedX, Member, F<&Widget::setFlippedX>)
BIND(Widget, setCallbackName, Member, F<&Widget::setCallbackName>)
BIND(Widget, getVirtualRenderer, Member, F<&Widget::getVirtualRenderer>)
BIND(Widget, setPropagateTouchEvents, Member, F<&Widget::setPropagateTouchEvents>)
BIND(Widget, isUnifySizeEnabled, Member, F<&Widget::isUnifySizeEnabled>)
BIND(Widget, getSizePercent, Member, F<&Widget::getSizePercent>)
BIND(Widget, setPositionPercent, Member, F<&Widget::setPositionPercent>)
BIND(Widget, setSwallowTouches, Member, F<&Widget::setSwallowTouches>)
BIND(Widget, getLayoutSize, Member, F<&Widget::getLayoutSize>)
BIND(Widget, setHighlighted, Member, F<&Widget::setHighlighted>)
BIND(Widget, setPositionType, Member, F<&Widget::setPositionType>)
BIND(Widget, isIgnoreContentAdaptWithSize, Member, F<&Widget::isIgnoreContentAdaptWithSize>)
BIND(Widget, getVirtualRendererSize, Member, F<&Widget::getVirtualRendererSize>)
BIND(Widget, isHighlighted, Member, F<&Widget::isHighlighted>)
BIND(Widget, getLayoutParameter, Member, F<sig<cc::ui::LayoutParameter*() const>(&Widget::getLayoutParameter)>)
BIND(Widget, addCCSEventListener, Member, F<&Widget::addCCSEventListener>)
BIND(Widget, getPositionType, Member, F<&Widget::getPositionType>)
BIND(Widget, getTopBoundary, Member, F<&Widget::getTopBoundary>)
BIND(Widget, ignoreContentAdaptWithSize, Member, F<&Widget::ignoreContentAdaptWithSize>)
BIND(Widget, findNextFocusedWidget, Member, F<&Widget::findNextFocusedWidget>)
BIND(Widget, isEnabled, Member, F<&Widget::isEnabled>)
BIND(Widget, isFocused, Member, F<&Widget::isFocused>)
BIND(Widget, getTouchBeganPosition, Member, F<&Widget::getTouchBeganPosition>)
BIND(Widget, isTouchEnabled, Member, F<&Widget::isTouchEnabled>)
BIND(Widget, getCallbackName, Member, F<&Widget::getCallbackName>)
BIND(Widget, getActionTag, Member, F<&Widget::getActionTag>)
BIND(Widget, getWorldPosition, Member, F<&Widget::getWorldPosition>)
BIND(Widget, isFocusEnabled, Member, F<&Widget::isFocusEnabled>)
BIND(Widget, setFocused, Member, F<&Widget::setFocused>)
BIND(Widget, setActionTag, Member, F<&Widget::setActionTag>)
BIND(Widget, setTouchEnabled, Member, F<&Widget::setTouchEnabled>)
BIND(Widget, setFlippedY, Member, F<&Widget::setFlippedY>)
BIND(Widget, setEnabled, Member, F<&Widget::setEnabled>)
BIND(Widget, getRightBoundary, Member, F<&Widget::getRightBoundary>)
BIND(Widget, setBrightStyle, Member, F<&Widget::setBrightStyle>)
BIND(Widget, setLayoutParameter, Member, F<&Widget::setLayoutParameter>)
BIND(Widget, clone, Member, F<&Widget::clone>)
BIND(Widget, setFocusEnabled, Member, F<&Widget::setFocusEnabled>)
BIND(Widget, getBottomBoundary, Member, F<&Widget::getBottomBoundary>)
BIND(Widget, isBright, Member, F<&Widget::isBright>)
BIND(Widget, setUnifySizeEnabled, Member, F<&Widget::setUnifySizeEnabled>)
BIND(Widget, isPropagateTouchEvents, Member, F<&Widget::isPropagateTouchEvents>)
BIND(Widget, getCurrentFocusedWidget, Member, F<&currentFocused>)
BIND(Widget, hitTest, Member, F<&Widget::hitTest>)
BIND(Widget, requestFocus, Member, F<&Widget::requestFocus>)
BIND(Widget, updateSizeAndPosition, MemberOverloaded, F<sig<void(const cc::Size&)>(&Widget::updateSizeAndPosition)>,
     F<&updateSizeAndPositionNow>, Expect<0>)
BIND(Widget, getTouchMovePosition, Member, F<&Widget::getTouchMovePosition>)
BIND(Widget, getSizeType, Member, F<&Widget::getSizeType>)
BIND(Widget, getCallbackType, Member, F<&Widget::getCallbackType>)
BIND(Widget, addTouchEventListener, Member, F<&Widget::addTouchEventListener>)
BIND(Widget, getTouchEndPosition, Member, F<&Widget::getTouchEndPosition>)
BIND(Widget, getPositionPercent, Member, F<&Widget::getPositionPercent>)
BIND(Widget, addClickEventListener, Member, F<&Widget::addClickEventListener>)
BIND(Widget, isFlippedX, Member, F<&Widget::isFlippedX>)
BIND(Widget, isFlippedY, Member, F<&Widget::isFlippedY>)
BIND(Widget, isClippingParentContainsPoint, Member, F<&Widget::isClippingParentContainsPoint>)
BIND(Widget, setSizeType, Member, F<&Widget::setSizeType>)
BIND(Widget, setBright, Member, F<&Widget::setBright>)
BIND(Widget, setCallbackType, Member, F<&Widget::setCallbackType>)
BIND(Widget, isSwallowTouches, Member, F<&Widget::isSwallowTouches>)
BIND(Widget, enableDpadNavigation, Static, F<&Widget::enableDpadNavigation>)
BIND(Widget, create, Static, F<&Widget::create>)

BIND(Helper, getSubStringOfUTF8String, Static, F<&subString>)
BIND(Helper, changeLayoutSystemActiveState, Static, F<&cc::ui::Helper::changeLayoutSystemActiveState>)
BIND(Helper, seekActionWidgetByActionTag, Static, F<&cc::ui::Helper::seekActionWidgetByActionTag>)
BIND(Helper, seekWidgetByName, Static, F<&cc::ui::Helper::seekWidgetByName>)
BIND(Helper, seekWidgetByTag, Static, F<&cc::ui::Helper::seekWidgetByTag>)
BIND(Helper, doLayout, Static, F<&cc::ui::Helper::doLayout>)
