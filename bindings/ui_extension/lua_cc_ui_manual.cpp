// Module "ccui": the hand-written bindings that take Lua functions (widget
// listeners, the edit box handler, the focus listener of module "cc") and the
// margin of a layout parameter as a table, with lua_cc_ui_extend_all that
// installs them over the generated ones.
//
// Each widget keeps one handler id per listener slot (touch, click, event,
// scroll-view event, editor event): adding a listener again releases the id
// it replaces, and the widget's handlers are all released when it is freed.
// Listeners always run on the main Lua state, whichever coroutine registered
// them.
#include <lua.hpp>

#include "base/ScriptSupport.h"
#include "events/EventListener.h"
#include "ui/Controls.h"
#include "ui/LayoutParameter.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/conversions/RecordFields.h"

#include "binding_templates/Manual.h"

#include "bindings/ui_extension/lua_cc_ui_module.h"

// The focus listener is a class of module "cc"; its additions live here.
namespace binding_module_cc_ui {
using EventListenerFocus = ::cc::EventListenerFocus;
}

namespace {
// The handler kinds of the listener slots (binding::SlotHandler keeps a
// listener's function under the widget and its slot). Negative and far apart, so that
// neither the registry's kinds nor the custom kinds it hands out (the last
// kind plus one) ever meet them.
enum Slot { TOUCH_SLOT = -1000, CLICK_SLOT = -2000, EVENT_SLOT = -3000, SCROLL_VIEW_SLOT = -4000, CCS_SLOT = -5000 };

// A margin as a table {left, top, right, bottom}; a missing side is 0.
using luaconv_table::FieldKind;
constexpr luaconv_table::RecordField<cc::ui::Margin> kMarginFields[] = {
    luaconv_table::field<&cc::ui::Margin::left>("left", FieldKind::FloatOrNil),
    luaconv_table::field<&cc::ui::Margin::top>("top", FieldKind::FloatOrNil),
    luaconv_table::field<&cc::ui::Margin::right>("right", FieldKind::FloatOrNil),
    luaconv_table::field<&cc::ui::Margin::bottom>("bottom", FieldKind::FloatOrNil),
};

// The body of every widget listener callback: fn(sender, eventType).
int callWidgetEventHandler(int handler, cc::Ref* sender, int eventType) {
    cc::callScriptHandler(handler, cc::LuaObject{sender, "cc.Ref"}, eventType);
    return 0;
}

// The callback of the listeners that report (sender, event type).
template <class Event>
std::function<void(cc::Ref*, Event)> eventCallback(int handler) {
    return [handler](cc::Ref* sender, Event type) { callWidgetEventHandler(handler, sender, int(type)); };
}

void addTouchListener(cc::ui::Widget* w, binding::SlotHandler<TOUCH_SLOT> h) {
    w->addTouchEventListener(eventCallback<cc::ui::Widget::TouchEventType>(h.id));
}

// The click listener calls its function as fn(sender).
void addClickListener(cc::ui::Widget* w, binding::SlotHandler<CLICK_SLOT> h) {
    int handler = h.id;
    w->addClickEventListener([handler](cc::Ref* sender) {
        cc::callScriptHandler(handler, cc::LuaObject{sender, "cc.Ref"});
    });
}

// The editor-event listener calls its function as fn(sender, event).
void addCCSListener(cc::ui::Widget* w, binding::SlotHandler<CCS_SLOT> h) {
    int handler = h.id;
    w->addCCSEventListener([handler](cc::Ref* sender, int type) { callWidgetEventHandler(handler, sender, type); });
}

// addEventListener of the widgets whose listener takes (sender, their event type).
template <class W>
void addEventListener(W* w, binding::SlotHandler<EVENT_SLOT> h) {
    w->addEventListener(eventCallback<typename W::EventType>(h.id));
}

void addScrollViewListener(cc::ui::ScrollView* w, binding::SlotHandler<SCROLL_VIEW_SLOT> h) {
    w->addEventListener(cc::ui::ScrollView::ccScrollViewCallback(eventCallback<cc::ui::ScrollView::EventType>(h.id)));
}

void addListViewListener(cc::ui::ListView* w, binding::SlotHandler<EVENT_SLOT> h) {
    w->addEventListener(cc::ui::ListView::ccListViewCallback(eventCallback<cc::ui::ListView::EventType>(h.id)));
}

// A list view's scroll-view events, beside its own.
void addListViewScrollListener(cc::ui::ListView* w, binding::SlotHandler<SCROLL_VIEW_SLOT> h) {
    w->cc::ui::ScrollView::addEventListener(
        cc::ui::ScrollView::ccScrollViewCallback(eventCallback<cc::ui::ScrollView::EventType>(h.id)));
}

void registerEditBoxHandler(cc::ui::EditBox* box, binding::Handler h) { box->registerScriptEditBoxHandler(h.id); }

// A focus-changed callback that calls the handler with (lost, gained) on the
// script engine's state; nil for no widget.
std::function<void(cc::ui::Widget*, cc::ui::Widget*)> focusCallback(int handler) {
    return [handler](cc::ui::Widget* lost, cc::ui::Widget* gained) {
        cc::callScriptHandler(handler, cc::LuaObject{lost, "ccui.Widget"}, cc::LuaObject{gained, "ccui.Widget"});
    };
}

// Gives the clone its own id of the source's focus handler, so that it keeps
// working once the source is gone.
void cloneFocusListenerHandler(cc::EventListenerFocus* src, cc::EventListenerFocus* dst) {
    if (!src || !dst) return;
    auto* mgr = cc::ScriptHandlerMgr::getInstance();
    int handler = mgr->getObjectHandler(src, cc::ScriptHandlerKind::EVENT_FOCUS);
    if (!handler) return;
    cc::ScriptEngineProtocol* engine = cc::ScriptEngineManager::getInstance()->getScriptEngine();
    int newId = engine ? engine->reallocateScriptHandler(handler) : 0;
    if (!newId) return;
    mgr->addObjectHandler(dst, newId, cc::ScriptHandlerKind::EVENT_FOCUS);
    dst->onFocusChanged = focusCallback(newId);
}

}  // namespace

// The listener additions (lua_cc_ui_<Class>_<method>_manual, as every
// addition of forms) replace the generated lua_cc_ui_<Class>_<method>.

BIND_EXTEND_FORMS(Widget, addTouchEventListener, Self, QuotedOfClass, F<&addTouchListener>)
BIND_EXTEND_FORMS(Widget, addClickEventListener, Self, FullNameTrailingSpace, F<&addClickListener>)
BIND_EXTEND_FORMS(Widget, addCCSEventListener, Self, FullNameTrailingSpace, F<&addCCSListener>)
BIND_EXTEND_FORMS(CheckBox, addEventListener, Self, QuotedOfClass, F<&addEventListener<cc::ui::CheckBox>>)
BIND_EXTEND_FORMS(Slider, addEventListener, Self, QuotedOfClass, F<&addEventListener<cc::ui::Slider>>)
BIND_EXTEND_FORMS(TextField, addEventListener, Self, QuotedOfClass, F<&addEventListener<cc::ui::TextField>>)
BIND_EXTEND_FORMS(PageView, addEventListener, Self, QuotedOfClass, F<&addEventListener<cc::ui::PageView>>)
BIND_EXTEND_FORMS(ScrollView, addEventListener, Self, QuotedOfClass, F<&addScrollViewListener>)
BIND_EXTEND_FORMS(ListView, addEventListener, Self, QuotedOfClass, F<&addListViewListener>)
BIND_EXTEND_FORMS(ListView, addScrollViewEventListener, Self, QuotedOfClass, F<&addListViewScrollListener>)

BIND_EXTEND(LayoutParameter, setMargin) {
    auto* self = binding::self_as<cc::ui::LayoutParameter>(L, "ccui.LayoutParameter", "ccui.LayoutParameter:setMargin");
    binding::check_count(L, binding::CountMessage{BINDING_COUNT_OF("'setMargin'", "LayoutParameter")}, 1);
    // Indexed as it is: a value that is no table raises Lua's index error.
    cc::ui::Margin margin;
    luaconv_table::readFields(L, 2, margin, kMarginFields);
    self->setMargin(margin);
    return 0;
}

BIND_EXTEND(LayoutParameter, getMargin) {
    auto* self = binding::self_as<cc::ui::LayoutParameter>(L, "ccui.LayoutParameter", "ccui.LayoutParameter:getMargin");
    binding::check_count(L, binding::CountMessage{BINDING_COUNT_OF("'getMargin'", "LayoutParameter")}, 0);
    lua_newtable(L);
    luaconv_table::writeFields(L, self->getMargin(), kMarginFields);
    return 1;
}

BIND_EXTEND_FORMS(EditBox, registerScriptEditBoxHandler, Self, FullNameOfClassTwoSpaces, F<&registerEditBoxHandler>)
BIND_EXTEND_FORMS(EditBox, unregisterScriptEditBoxHandler, Self, FullNameOfClassTwoSpaces,
                  F<&cc::ui::EditBox::unregisterScriptEditBoxHandler>)

namespace {

binding::OrNothing<cc::EventListenerFocus> createFocusListener() { return {cc::EventListenerFocus::create()}; }

// The handler is always called on the script engine's main state, never on
// the stack of a coroutine that registered it.
void registerFocusHandler(cc::EventListenerFocus* listener, binding::Handler h) {
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, h.id, cc::ScriptHandlerKind::EVENT_FOCUS);
    listener->onFocusChanged = focusCallback(h.id);
}

binding::OrNothing<cc::EventListenerFocus> cloneFocusListener(cc::EventListenerFocus* listener) {
    cc::EventListenerFocus* copy = cc::EventListenerFocus::create();
    if (copy) cloneFocusListenerHandler(listener, copy);
    return {copy};
}

}  // namespace

BIND_EXTEND_FORMS(EventListenerFocus, create, Static, FullName, F<&createFocusListener>)
BIND_EXTEND_FORMS(EventListenerFocus, registerScriptHandler, Self, FullName, F<&registerFocusHandler>)
BIND_EXTEND_FORMS(EventListenerFocus, clone, Self, FullName, F<&cloneFocusListener>)

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/extensions.h"
#include "bindings/ui_extension/lua_cc_ui_extensions.inc"
// clang-format on
BINDING_EXTENSION(EventListenerFocus)
#include "binding_templates/expand/end.h"

namespace {
// clang-format off
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/ui_extension/lua_cc_ui_extensions.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_EXTEND_ALL(kExtensions)
