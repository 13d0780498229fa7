// The extension classes of module "cc": the bindings of the scroll view, the
// engine build's CScrollView (its own copy of every scroll-view method, plus
// stopScroll), the table view and its cells.
#include "extension/ScrollView.h"

#include "bindings/ui_extension/lua_cc_extension_module.h"

namespace {
using cc::extension::TableView;
using cc::extension::detail::ScrollLayer;

// The defaults of the optional arguments.
void setContentOffset1(ScrollLayer* view, cc::Vec2 offset) { view->setContentOffset(offset, false); }
// Supplies the default of the optional second argument, so a Lua call that gives only the view
// size reaches initWithViewSize with a null container. It takes a ScrollLayer pointer, so this one
// wrapper is listed in the initWithViewSize binding of both cc.ScrollView and cc.CScrollView,
// ahead of the two-argument member.
bool initWithViewSize1(ScrollLayer* view, cc::Size size) { return view->initWithViewSize(size, nullptr); }
// The one-argument creator of cc.ScrollView, passed to SCROLL_VIEW_TAIL as create1: create(size)
// becomes ScrollView::create(size, nullptr). Unlike the init wrapper it is not shared, because
// each create binding returns a pointer to its own class.
cc::extension::ScrollView* createScrollView1(cc::Size size) { return cc::extension::ScrollView::create(size, nullptr); }
// The same one-argument creator for cc.CScrollView. It returns a CScrollView pointer, so the
// CScrollView create binding hands Lua that class; create(size) becomes CScrollView::create(size,
// nullptr).
cc::extension::CScrollView* createCScrollView1(cc::Size size) {
    return cc::extension::CScrollView::create(size, nullptr);
}
// The table view's own one-argument init. TableView is bound with its own member list rather than
// the scroll-view macros, so its initWithViewSize gets a wrapper that takes a TableView pointer;
// the missing second argument again becomes nullptr.
bool tableInitWithViewSize1(TableView* view, cc::Size size) { return view->initWithViewSize(size, nullptr); }
}  // namespace

// The scroll-view methods of both classes, in registration order; stopScroll
// comes between the two halves on "cc.CScrollView" only.
#define SCROLL_VIEW_HEAD(Cls)                                                                         \
    BIND_NEW(Cls, New<>)                                                                              \
    BIND(Cls, isClippingToBounds, Member, F<&cc::extension::Cls::isClippingToBounds>)                 \
    BIND(Cls, setContainer, Member, F<&cc::extension::Cls::setContainer>)                             \
    BIND(Cls, onTouchEnded, Member, F<&cc::extension::Cls::onTouchEnded>)                             \
    BIND(Cls, setContentOffsetInDuration, Member, F<&cc::extension::Cls::setContentOffsetInDuration>) \
    BIND(Cls, setZoomScaleInDuration, Member, F<&cc::extension::Cls::setZoomScaleInDuration>)         \
    BIND(Cls, updateTweenAction, Member, F<&cc::extension::Cls::updateTweenAction>)                   \
    BIND(Cls, setMaxScale, Member, F<&cc::extension::Cls::setMaxScale>)                               \
    BIND(Cls, hasVisibleParents, Member, F<&cc::extension::Cls::hasVisibleParents>)                   \
    BIND(Cls, getDirection, Member, F<&cc::extension::Cls::getDirection>)                             \
    BIND(Cls, getContainer, Member, F<&cc::extension::Cls::getContainer>)                             \
    BIND(Cls, setMinScale, Member, F<&cc::extension::Cls::setMinScale>)                               \
    BIND(Cls, getZoomScale, Member, F<&cc::extension::Cls::getZoomScale>)                             \
    BIND(Cls, updateInset, Member, F<&cc::extension::Cls::updateInset>)

// The second half of the scroll-view members, with create1 as the one-argument creator. Cls must
// be the bare class name inside cc::extension, because it names both the Lua class and the
// qualified member. pause and resume are cast with sig to the form taking a cc::Ref pointer, since
// the address of an overloaded name can't be taken without a target type. setZoomScale lists its
// two-argument form first. create lists, in order, the zero-argument factory, create1 for a size
// alone, and the size-and-container factory. Splitting the list in two lets cc.CScrollView place
// stopScroll between the halves.
#define SCROLL_VIEW_TAIL(Cls, create1)                                                                           \
    BIND(Cls, initWithViewSize, Member, F<&initWithViewSize1>, F<&cc::extension::Cls::initWithViewSize>)         \
    BIND(Cls, pause, Member, F<sig<void(cc::Ref*)>(&cc::extension::Cls::pause)>)                                 \
    BIND(Cls, setDirection, Member, F<&cc::extension::Cls::setDirection>)                                        \
    BIND(Cls, init, Member, F<&cc::extension::Cls::init>)                                                        \
    BIND(Cls, setContentOffset, Member, F<&setContentOffset1>, F<&cc::extension::Cls::setContentOffset>)         \
    BIND(Cls, isDragging, Member, F<&cc::extension::Cls::isDragging>)                                            \
    BIND(Cls, isTouchEnabled, Member, F<&cc::extension::Cls::isTouchEnabled>)                                    \
    BIND(Cls, isBounceable, Member, F<&cc::extension::Cls::isBounceable>)                                        \
    BIND(Cls, setTouchEnabled, Member, F<&cc::extension::Cls::setTouchEnabled>)                                  \
    BIND(Cls, onTouchMoved, Member, F<&cc::extension::Cls::onTouchMoved>)                                        \
    BIND(Cls, getContentOffset, Member, F<&cc::extension::Cls::getContentOffset>)                                \
    BIND(Cls, resume, Member, F<sig<void(cc::Ref*)>(&cc::extension::Cls::resume)>)                               \
    BIND(Cls, setClippingToBounds, Member, F<&cc::extension::Cls::setClippingToBounds>)                          \
    BIND(Cls, setViewSize, Member, F<&cc::extension::Cls::setViewSize>)                                          \
    BIND(Cls, onTouchCancelled, Member, F<&cc::extension::Cls::onTouchCancelled>)                                \
    BIND(Cls, getViewSize, Member, F<&cc::extension::Cls::getViewSize>)                                          \
    BIND(Cls, maxContainerOffset, Member, F<&cc::extension::Cls::maxContainerOffset>)                            \
    BIND(Cls, setBounceable, Member, F<&cc::extension::Cls::setBounceable>)                                      \
    BIND(Cls, onTouchBegan, Member, F<&cc::extension::Cls::onTouchBegan>)                                        \
    BIND(Cls, isTouchMoved, Member, F<&cc::extension::Cls::isTouchMoved>)                                        \
    BIND(Cls, isNodeVisible, Member, F<&cc::extension::Cls::isNodeVisible>)                                      \
    BIND(Cls, minContainerOffset, Member, F<&cc::extension::Cls::minContainerOffset>)                            \
    BIND(Cls, setZoomScale, MemberOverloaded, F<sig<void(float, bool)>(&cc::extension::Cls::setZoomScale)>,      \
         F<sig<void(float)>(&cc::extension::Cls::setZoomScale)>)                                                 \
    BIND(Cls, create, StaticOverloaded, F<sig<cc::extension::Cls*()>(&cc::extension::Cls::create)>, F<&create1>, \
         F<sig<cc::extension::Cls*(cc::Size, cc::Node*)>(&cc::extension::Cls::create)>, Expect<1>)

// ---------------------------------------------------------------- cc.ScrollView

SCROLL_VIEW_HEAD(ScrollView)
SCROLL_VIEW_TAIL(ScrollView, createScrollView1)

// ---------------------------------------------------------------- cc.CScrollView

SCROLL_VIEW_HEAD(CScrollView)
BIND(CScrollView, stopScroll, Member, F<&cc::extension::CScrollView::stopScroll>)
SCROLL_VIEW_TAIL(CScrollView, createCScrollView1)

#undef SCROLL_VIEW_HEAD
#undef SCROLL_VIEW_TAIL

// ---------------------------------------------------------------- cc.TableView

BIND_NEW(TableView, New<>)
BIND(TableView, updateCellAtIndex, Member, F<&TableView::updateCellAtIndex>)
BIND(TableView, setVerticalFillOrder, Member, F<&TableView::setVerticalFillOrder>)
BIND(TableView, scrollViewDidZoom, Member, F<&TableView::scrollViewDidZoom>)
BIND(TableView, _updateContentSize, Member, F<&TableView::_updateContentSize>)
BIND(TableView, getVerticalFillOrder, Member, F<&TableView::getVerticalFillOrder>)
BIND(TableView, removeCellAtIndex, Member, F<&TableView::removeCellAtIndex>)
BIND(TableView, initWithViewSize, Member, F<&tableInitWithViewSize1>, F<&TableView::initWithViewSize>)
BIND(TableView, scrollViewDidScroll, Member, F<&TableView::scrollViewDidScroll>)
BIND(TableView, reloadData, Member, F<&TableView::reloadData>)
BIND(TableView, insertCellAtIndex, Member, F<&TableView::insertCellAtIndex>)
BIND(TableView, cellAtIndex, Member, F<&TableView::cellAtIndex>)
BIND(TableView, dequeueCell, Member, F<&TableView::dequeueCell>)

// ---------------------------------------------------------------- cc.TableViewCell

BIND_NEW(TableViewCell, New<>)
BIND(TableViewCell, reset, Member, F<&cc::extension::TableViewCell::reset>)
BIND(TableViewCell, getIdx, Member, F<&cc::extension::TableViewCell::getIdx>)
BIND(TableViewCell, setIdx, Member, F<&cc::extension::TableViewCell::setIdx>)
BIND(TableViewCell, create, Static, F<&cc::extension::TableViewCell::create>)
