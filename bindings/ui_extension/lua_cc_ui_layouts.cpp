// Module "ccui": the bindings of the layouts, the boxes, the scroll, list and
// page views and the layout parameters.
#include "ui/Layout.h"
#include "ui/LayoutParameter.h"
#include "ui/ScrollView.h"

#include "bindings/ui_extension/lua_cc_ui_module.h"

namespace {
namespace ui = cc::ui;
using TexType = ui::Widget::TextureResType;

// Gives setBackGroundImage a form that takes only the file name. It passes TexType::LOCAL as the
// texture kind, so a script that calls setBackGroundImage(file) always gets the file loaded as a
// local texture. The Layout binding of setBackGroundImage below lists this wrapper together with
// Layout::setBackGroundImage under the one Lua name. Changing the texture kind here changes every
// one-argument call from scripts.
void backGroundImage1(ui::Layout* l, const std::string& file) { l->setBackGroundImage(file, TexType::LOCAL); }

// Each box creator is overloaded in C++, with no argument or with a size. An overloaded name has
// no single address to hand to F<>, so each overload gets its own plain function, with a 0 or 1
// suffix for its argument count. This one is HBox::create without arguments. The StaticOverloaded
// bindings of create below pair the two functions of each box under the one Lua name create, with
// Expect<0>.
ui::HBox* hbox0() { return ui::HBox::create(); }
// HBox::create with a size: the cc::Size from the script is forwarded unchanged to the sized
// overload, and the result is returned as it comes.
ui::HBox* hbox1(const cc::Size& s) { return ui::HBox::create(s); }
// VBox::create without arguments, paired with vbox1 in the VBox binding of create.
ui::VBox* vbox0() { return ui::VBox::create(); }
// VBox::create with a size, forwarded unchanged to the sized overload.
ui::VBox* vbox1(const cc::Size& s) { return ui::VBox::create(s); }
// RelativeBox::create without arguments, paired with rbox1 in the RelativeBox binding of create.
ui::RelativeBox* rbox0() { return ui::RelativeBox::create(); }
// RelativeBox::create with a size, forwarded unchanged to the sized overload.
ui::RelativeBox* rbox1(const cc::Size& s) { return ui::RelativeBox::create(s); }

// The list view's own layout pass.
void listDoLayout(ui::ListView* l) { l->doLayout(); }
}  // namespace

using ui::HBox;
using ui::Layout;
using ui::LayoutParameter;
using ui::LinearLayoutParameter;
using ui::ListView;
using ui::PageView;
using ui::RelativeBox;
using ui::RelativeLayoutParameter;
using ui::ScrollView;
using ui::VBox;

// Every class of this file binds its "new" form with New<>. NewInit in lua_cc_ui_new.h is the form
// that also calls init() and autorelease() before it pushes the object. Each BIND that follows
// maps one Lua method name to the functions given with F<>. Member binds a method called on the
// object, and Static binds a function called on the class. Where a C++ method is overloaded, as
// setBackGroundColor is with one or two Color3B arguments, sig<> casts the member pointer to pick
// each overload. MemberOverloaded then lists those overloads under the one name, with Expect<1>.
BIND_NEW(Layout, New<>)
BIND(Layout, setBackGroundColorVector, Member, F<&Layout::setBackGroundColorVector>)
BIND(Layout, setClippingType, Member, F<&Layout::setClippingType>)
BIND(Layout, setBackGroundColorType, Member, F<&Layout::setBackGroundColorType>)
BIND(Layout, setLoopFocus, Member, F<&Layout::setLoopFocus>)
BIND(Layout, setBackGroundImageColor, Member, F<&Layout::setBackGroundImageColor>)
BIND(Layout, getBackGroundColorVector, Member, F<&Layout::getBackGroundColorVector>)
BIND(Layout, getClippingType, Member, F<&Layout::getClippingType>)
BIND(Layout, isLoopFocus, Member, F<&Layout::isLoopFocus>)
BIND(Layout, removeBackGroundImage, Member, F<&Layout::removeBackGroundImage>)
BIND(Layout, getBackGroundColorOpacity, Member, F<&Layout::getBackGroundColorOpacity>)
BIND(Layout, isClippingEnabled, Member, F<&Layout::isClippingEnabled>)
BIND(Layout, setBackGroundImageOpacity, Member, F<&Layout::setBackGroundImageOpacity>)
BIND(Layout, setBackGroundImage, Member, F<&backGroundImage1>, F<&Layout::setBackGroundImage>)
BIND(Layout, setBackGroundColor, MemberOverloaded,
     F<sig<void(const cc::Color3B&, const cc::Color3B&)>(&Layout::setBackGroundColor)>,
     F<sig<void(const cc::Color3B&)>(&Layout::setBackGroundColor)>, Expect<1>)
BIND(Layout, requestDoLayout, Member, F<&Layout::requestDoLayout>)
BIND(Layout, getBackGroundImageCapInsets, Member, F<&Layout::getBackGroundImageCapInsets>)
BIND(Layout, getBackGroundColor, Member, F<&Layout::getBackGroundColor>)
BIND(Layout, setClippingEnabled, Member, F<&Layout::setClippingEnabled>)
BIND(Layout, getBackGroundImageColor, Member, F<&Layout::getBackGroundImageColor>)
BIND(Layout, isBackGroundImageScale9Enabled, Member, F<&Layout::isBackGroundImageScale9Enabled>)
BIND(Layout, getBackGroundColorType, Member, F<&Layout::getBackGroundColorType>)
BIND(Layout, getBackGroundEndColor, Member, F<&Layout::getBackGroundEndColor>)
BIND(Layout, setBackGroundColorOpacity, Member, F<&Layout::setBackGroundColorOpacity>)
BIND(Layout, getBackGroundImageOpacity, Member, F<&Layout::getBackGroundImageOpacity>)
BIND(Layout, isPassFocusToChild, Member, F<&Layout::isPassFocusToChild>)
BIND(Layout, setBackGroundImageCapInsets, Member, F<&Layout::setBackGroundImageCapInsets>)
BIND(Layout, getBackGroundImageTextureSize, Member, F<&Layout::getBackGroundImageTextureSize>)
BIND(Layout, forceDoLayout, Member, F<&Layout::forceDoLayout>)
BIND(Layout, getLayoutType, Member, F<&Layout::getLayoutType>)
BIND(Layout, setPassFocusToChild, Member, F<&Layout::setPassFocusToChild>)
BIND(Layout, getBackGroundStartColor, Member, F<&Layout::getBackGroundStartColor>)
BIND(Layout, setBackGroundImageScale9Enabled, Member, F<&Layout::setBackGroundImageScale9Enabled>)
BIND(Layout, setLayoutType, Member, F<&Layout::setLayoutType>)
BIND(Layout, create, Static, F<&Layout::create>)
BIND(Layout, createInstance, Static, F<&Layout::createInstance>)

BIND_NEW(RelativeBox, New<>)
BIND(RelativeBox, create, StaticOverloaded, F<&rbox0>, F<&rbox1>, Expect<0>)
BIND_NEW(VBox, New<>)
BIND(VBox, create, StaticOverloaded, F<&vbox0>, F<&vbox1>, Expect<0>)
BIND_NEW(HBox, New<>)
BIND(HBox, create, StaticOverloaded, F<&hbox0>, F<&hbox1>, Expect<0>)

BIND_NEW(ScrollView, New<>)
BIND(ScrollView, scrollToTop, Member, F<&ScrollView::scrollToTop>)
BIND(ScrollView, scrollToPercentHorizontal, Member, F<&ScrollView::scrollToPercentHorizontal>)
BIND(ScrollView, isInertiaScrollEnabled, Member, F<&ScrollView::isInertiaScrollEnabled>)
BIND(ScrollView, scrollToPercentBothDirection, Member, F<&ScrollView::scrollToPercentBothDirection>)
BIND(ScrollView, getDirection, Member, F<&ScrollView::getDirection>)
BIND(ScrollView, scrollToBottomLeft, Member, F<&ScrollView::scrollToBottomLeft>)
BIND(ScrollView, getInnerContainer, Member, F<&ScrollView::getInnerContainer>)
BIND(ScrollView, jumpToBottom, Member, F<&ScrollView::jumpToBottom>)
BIND(ScrollView, setDirection, Member, F<&ScrollView::setDirection>)
BIND(ScrollView, scrollToTopLeft, Member, F<&ScrollView::scrollToTopLeft>)
BIND(ScrollView, jumpToTopRight, Member, F<&ScrollView::jumpToTopRight>)
BIND(ScrollView, jumpToBottomLeft, Member, F<&ScrollView::jumpToBottomLeft>)
BIND(ScrollView, setInnerContainerSize, Member, F<&ScrollView::setInnerContainerSize>)
BIND(ScrollView, getInnerContainerSize, Member, F<&ScrollView::getInnerContainerSize>)
BIND(ScrollView, isBounceEnabled, Member, F<&ScrollView::isBounceEnabled>)
BIND(ScrollView, jumpToPercentVertical, Member, F<&ScrollView::jumpToPercentVertical>)
BIND(ScrollView, addEventListener, Member, F<&ScrollView::addEventListener>)
BIND(ScrollView, setInertiaScrollEnabled, Member, F<&ScrollView::setInertiaScrollEnabled>)
BIND(ScrollView, jumpToTopLeft, Member, F<&ScrollView::jumpToTopLeft>)
BIND(ScrollView, jumpToPercentHorizontal, Member, F<&ScrollView::jumpToPercentHorizontal>)
BIND(ScrollView, jumpToBottomRight, Member, F<&ScrollView::jumpToBottomRight>)
BIND(ScrollView, setBounceEnabled, Member, F<&ScrollView::setBounceEnabled>)
BIND(ScrollView, jumpToTop, Member, F<&ScrollView::jumpToTop>)
BIND(ScrollView, scrollToLeft, Member, F<&ScrollView::scrollToLeft>)
BIND(ScrollView, jumpToPercentBothDirection, Member, F<&ScrollView::jumpToPercentBothDirection>)
BIND(ScrollView, scrollToPercentVertical, Member, F<&ScrollView::scrollToPercentVertical>)
BIND(ScrollView, scrollToBottom, Member, F<&ScrollView::scrollToBottom>)
BIND(ScrollView, scrollToBottomRight, Member, F<&ScrollView::scrollToBottomRight>)
BIND(ScrollView, jumpToLeft, Member, F<&ScrollView::jumpToLeft>)
BIND(ScrollView, scrollToRight, Member, F<&ScrollView::scrollToRight>)
BIND(ScrollView, jumpToRight, Member, F<&ScrollView::jumpToRight>)
BIND(ScrollView, scrollToTopRight, Member, F<&ScrollView::scrollToTopRight>)
BIND(ScrollView, create, Static, F<&ScrollView::create>)
BIND(ScrollView, createInstance, Static, F<&ScrollView::createInstance>)

BIND_NEW(ListView, New<>)
BIND(ListView, getIndex, Member, F<&ListView::getIndex>)
BIND(ListView, removeAllItems, Member, F<&ListView::removeAllItems>)
BIND(ListView, setGravity, Member, F<&ListView::setGravity>)
BIND(ListView, pushBackCustomItem, Member, F<&ListView::pushBackCustomItem>)
BIND(ListView, getItems, Member, F<&ListView::getItems>)
BIND(ListView, removeItem, Member, F<&ListView::removeItem>)
BIND(ListView, getCurSelectedIndex, Member, F<&ListView::getCurSelectedIndex>)
BIND(ListView, insertDefaultItem, Member, F<&ListView::insertDefaultItem>)
BIND(ListView, requestRefreshView, Member, F<&ListView::requestRefreshView>)
BIND(ListView, setItemsMargin, Member, F<&ListView::setItemsMargin>)
BIND(ListView, refreshView, Member, F<&ListView::refreshView>)
BIND(ListView, removeLastItem, Member, F<&ListView::removeLastItem>)
BIND(ListView, getItemsMargin, Member, F<&ListView::getItemsMargin>)
BIND(ListView, addEventListener, Member, F<sig<void(const ListView::ccListViewCallback&)>(&ListView::addEventListener)>)
BIND(ListView, getItem, Member, F<&ListView::getItem>)
BIND(ListView, setItemModel, Member, F<&ListView::setItemModel>)
BIND(ListView, doLayout, Member, F<&listDoLayout>)
BIND(ListView, pushBackDefaultItem, Member, F<&ListView::pushBackDefaultItem>)
BIND(ListView, insertCustomItem, Member, F<&ListView::insertCustomItem>)
BIND(ListView, create, Static, F<&ListView::create>)
BIND(ListView, createInstance, Static, F<&ListView::createInstance>)

BIND_NEW(PageView, New<>)
BIND(PageView, getCustomScrollThreshold, Member, F<&PageView::getCustomScrollThreshold>)
BIND(PageView, getCurPageIndex, Member, F<&PageView::getCurPageIndex>)
BIND(PageView, addWidgetToPage, Member, F<&PageView::addWidgetToPage>)
BIND(PageView, isUsingCustomScrollThreshold, Member, F<&PageView::isUsingCustomScrollThreshold>)
BIND(PageView, getPage, Member, F<&PageView::getPage>)
BIND(PageView, removePage, Member, F<&PageView::removePage>)
BIND(PageView, addEventListener, Member, F<&PageView::addEventListener>)
BIND(PageView, setUsingCustomScrollThreshold, Member, F<&PageView::setUsingCustomScrollThreshold>)
BIND(PageView, setCustomScrollThreshold, Member, F<&PageView::setCustomScrollThreshold>)
BIND(PageView, insertPage, Member, F<&PageView::insertPage>)
BIND(PageView, scrollToPage, Member, F<&PageView::scrollToPage>)
BIND(PageView, removePageAtIndex, Member, F<&PageView::removePageAtIndex>)
BIND(PageView, getPages, Member, F<&PageView::getPages>)
BIND(PageView, removeAllPages, Member, F<&PageView::removeAllPages>)
BIND(PageView, addPage, Member, F<&PageView::addPage>)
BIND(PageView, create, Static, F<&PageView::create>)
BIND(PageView, createInstance, Static, F<&PageView::createInstance>)

BIND_NEW(LayoutParameter, New<>)
BIND(LayoutParameter, clone, Member, F<&LayoutParameter::clone>)
BIND(LayoutParameter, getLayoutType, Member, F<&LayoutParameter::getLayoutType>)
BIND(LayoutParameter, createCloneInstance, Member, F<&LayoutParameter::createCloneInstance>)
BIND(LayoutParameter, copyProperties, Member, F<&LayoutParameter::copyProperties>)
BIND(LayoutParameter, create, Static, F<&LayoutParameter::create>)

BIND_NEW(LinearLayoutParameter, New<>)
BIND(LinearLayoutParameter, setGravity, Member, F<&LinearLayoutParameter::setGravity>)
BIND(LinearLayoutParameter, getGravity, Member, F<&LinearLayoutParameter::getGravity>)
BIND(LinearLayoutParameter, create, Static, F<&LinearLayoutParameter::create>)

BIND_NEW(RelativeLayoutParameter, New<>)
BIND(RelativeLayoutParameter, setAlign, Member, F<&RelativeLayoutParameter::setAlign>)
BIND(RelativeLayoutParameter, setRelativeToWidgetName, Member, F<&RelativeLayoutParameter::setRelativeToWidgetName>)
BIND(RelativeLayoutParameter, getRelativeName, Member, F<&RelativeLayoutParameter::getRelativeName>)
BIND(RelativeLayoutParameter, getRelativeToWidgetName, Member, F<&RelativeLayoutParameter::getRelativeToWidgetName>)
BIND(RelativeLayoutParameter, setRelativeName, Member, F<&RelativeLayoutParameter::setRelativeName>)
BIND(RelativeLayoutParameter, getAlign, Member, F<&RelativeLayoutParameter::getAlign>)
BIND(RelativeLayoutParameter, create, Static, F<&RelativeLayoutParameter::create>)
