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
#include "bindings/ui_extension/lua_cc_ui_module.h"
#include "events/EventListener.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "binding_templates/Manual.h"
#include "script_runtime/conversions/RecordFields.h"
#include "ui/Controls.h"
#include "ui/LayoutParameter.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

using binding::messages::kManualCount;

// The focus listener is a class of module "cc"; its additions live here.
namespace binding_module_cc_ui {
using EventListenerFocus = ::cc::EventListenerFocus;
}

namespace {
// The handler kinds of the listener slots. Negative and far apart, so that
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

// Takes the function at argument 2 as the object's handler of the slot,
// releasing the one it had there.
int slotHandler(lua_State* L, cc::Ref* object, Slot slot) {
    int handler = luaref_ref_function(L, 2, 0);
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(object, handler, static_cast<int>(slot));
    return handler;
}

using Call = std::function<void(cc::Ref*, int)>;

// The shared shape of the listener bindings: self, exactly one argument, a
// callback that calls the handler with (sender, event type).
template <class T, class Install>
int addListener(lua_State* L, const char* luaType, const char* method, const char* message, Slot slot,
                Install install) {
    T* self = binding::self_as<T>(L, luaType, method);
    int argc = lua_gettop(L) - 1;
    if (argc != 1) return luaL_error(L, message, argc, 1);
    int handler = slotHandler(L, self, slot);
    install(self, [handler](cc::Ref* sender, int type) { callWidgetEventHandler(handler, sender, type); });
    return 0;
}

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

void pushFocusListener(lua_State* L, cc::EventListenerFocus* listener) {
    luaref_push_object(L, listener->_objectId, &listener->_luaId, listener, "cc.EventListenerFocus");
}
}  // namespace

// The listener additions keep the symbols lua_cc_ui_<Class>_<method>_manual
// beside the generated lua_cc_ui_<Class>_<method> that they replace.

BINDING_EXTEND_(Widget, BINDING_SYMBOL(Widget, addTouchEventListener_manual), addTouchEventListener) {
    return addListener<cc::ui::Widget>(
        L, "ccui.Widget", "ccui.Widget:addTouchEventListener",
        BINDING_COUNT_OF("'addTouchEventListener'", "Widget"), TOUCH_SLOT,
        [](cc::ui::Widget* w, Call call) {
            w->addTouchEventListener([call](cc::Ref* s, cc::ui::Widget::TouchEventType t) { call(s, int(t)); });
        });
}

// The click listener takes its function and calls it as fn(sender).
BINDING_EXTEND_(Widget, BINDING_SYMBOL(Widget, addClickEventListener_manual), addClickEventListener) {
    auto* self = binding::self_as<cc::ui::Widget>(L, "ccui.Widget", "ccui.Widget:addClickEventListener");
    int argc = binding::arg_count(L);
    if (argc != 1) binding::raise_count(L, binding::Kind::Member, "ccui.Widget", "addClickEventListener", argc, 1);
    int handler = slotHandler(L, self, CLICK_SLOT);
    self->addClickEventListener(
        [handler](cc::Ref* sender) { cc::callScriptHandler(handler, cc::LuaObject{sender, "cc.Ref"}); });
    return 0;
}

// The editor-event listener takes its function and calls it as fn(sender, event).
BINDING_EXTEND_(Widget, BINDING_SYMBOL(Widget, addCCSEventListener_manual), addCCSEventListener) {
    auto* self = binding::self_as<cc::ui::Widget>(L, "ccui.Widget", "ccui.Widget:addCCSEventListener");
    int argc = binding::arg_count(L);
    if (argc != 1) binding::raise_count(L, binding::Kind::Member, "ccui.Widget", "addCCSEventListener", argc, 1);
    int handler = slotHandler(L, self, CCS_SLOT);
    self->addCCSEventListener([handler](cc::Ref* sender, int type) { callWidgetEventHandler(handler, sender, type); });
    return 0;
}

BINDING_EXTEND_(CheckBox, BINDING_SYMBOL(CheckBox, addEventListener_manual), addEventListener) {
    return addListener<cc::ui::CheckBox>(
        L, "ccui.CheckBox", "ccui.CheckBox:addEventListener",
        BINDING_COUNT_OF("'addEventListener'", "CheckBox"), EVENT_SLOT,
        [](cc::ui::CheckBox* w, Call call) {
            w->addEventListener([call](cc::Ref* s, cc::ui::CheckBox::EventType t) { call(s, int(t)); });
        });
}

BINDING_EXTEND_(Slider, BINDING_SYMBOL(Slider, addEventListener_manual), addEventListener) {
    return addListener<cc::ui::Slider>(
        L, "ccui.Slider", "ccui.Slider:addEventListener",
        BINDING_COUNT_OF("'addEventListener'", "Slider"), EVENT_SLOT,
        [](cc::ui::Slider* w, Call call) {
            w->addEventListener([call](cc::Ref* s, cc::ui::Slider::EventType t) { call(s, int(t)); });
        });
}

BINDING_EXTEND_(TextField, BINDING_SYMBOL(TextField, addEventListener_manual), addEventListener) {
    return addListener<cc::ui::TextField>(
        L, "ccui.TextField", "ccui.TextField:addEventListener",
        BINDING_COUNT_OF("'addEventListener'", "TextField"), EVENT_SLOT,
        [](cc::ui::TextField* w, Call call) {
            w->addEventListener([call](cc::Ref* s, cc::ui::TextField::EventType t) { call(s, int(t)); });
        });
}

BINDING_EXTEND_(PageView, BINDING_SYMBOL(PageView, addEventListener_manual), addEventListener) {
    return addListener<cc::ui::PageView>(
        L, "ccui.PageView", "ccui.PageView:addEventListener",
        BINDING_COUNT_OF("'addEventListener'", "PageView"), EVENT_SLOT,
        [](cc::ui::PageView* w, Call call) {
            w->addEventListener([call](cc::Ref* s, cc::ui::PageView::EventType t) { call(s, int(t)); });
        });
}

BINDING_EXTEND_(ScrollView, BINDING_SYMBOL(ScrollView, addEventListener_manual), addEventListener) {
    return addListener<cc::ui::ScrollView>(
        L, "ccui.ScrollView", "ccui.ScrollView:addEventListener",
        BINDING_COUNT_OF("'addEventListener'", "ScrollView"),
        SCROLL_VIEW_SLOT, [](cc::ui::ScrollView* w, Call call) {
            w->addEventListener(cc::ui::ScrollView::ccScrollViewCallback(
                [call](cc::Ref* s, cc::ui::ScrollView::EventType t) { call(s, int(t)); }));
        });
}

BINDING_EXTEND_(ListView, BINDING_SYMBOL(ListView, addEventListener_manual), addEventListener) {
    return addListener<cc::ui::ListView>(
        L, "ccui.ListView", "ccui.ListView:addEventListener",
        BINDING_COUNT_OF("'addEventListener'", "ListView"), EVENT_SLOT,
        [](cc::ui::ListView* w, Call call) {
            w->addEventListener(cc::ui::ListView::ccListViewCallback(
                [call](cc::Ref* s, cc::ui::ListView::EventType t) { call(s, int(t)); }));
        });
}

BIND_EXTEND(ListView, addScrollViewEventListener) {
    return addListener<cc::ui::ListView>(
        L, "ccui.ListView", "ccui.ListView:addScrollViewEventListener",
        BINDING_COUNT_OF("'addScrollViewEventListener'", "ListView"),
        SCROLL_VIEW_SLOT, [](cc::ui::ListView* w, Call call) {
            w->cc::ui::ScrollView::addEventListener(cc::ui::ScrollView::ccScrollViewCallback(
                [call](cc::Ref* s, cc::ui::ScrollView::EventType t) { call(s, int(t)); }));
        });
}

BIND_EXTEND(LayoutParameter, setMargin) {
    auto* self = binding::self_as<cc::ui::LayoutParameter>(L, "ccui.LayoutParameter", "ccui.LayoutParameter:setMargin");
    int argc = lua_gettop(L) - 1;
    if (argc != 1)
        return luaL_error(L, BINDING_COUNT_OF("'setMargin'", "LayoutParameter"), argc, 1);
    // Indexed as it is: a value that is no table raises Lua's index error.
    cc::ui::Margin margin;
    luaconv_table::readFields(L, 2, margin, kMarginFields);
    self->setMargin(margin);
    return 0;
}

BIND_EXTEND(LayoutParameter, getMargin) {
    auto* self = binding::self_as<cc::ui::LayoutParameter>(L, "ccui.LayoutParameter", "ccui.LayoutParameter:getMargin");
    int argc = lua_gettop(L) - 1;
    if (argc != 0)
        return luaL_error(L, BINDING_COUNT_OF("'getMargin'", "LayoutParameter"), argc, 0);
    lua_newtable(L);
    luaconv_table::writeFields(L, self->getMargin(), kMarginFields);
    return 1;
}

BINDING_EXTEND_(EditBox, BINDING_SYMBOL(EditBox, registerScriptEditBoxHandler_manual), registerScriptEditBoxHandler) {
    const char* name = "ccui.EditBox:registerScriptEditBoxHandler";
    auto* self = binding::self_as<cc::ui::EditBox>(L, "ccui.EditBox", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 1)
        return luaL_error(L, BINDING_COUNT_OF_WIDE("%s", "EditBox"), name, argc, 1);
    self->registerScriptEditBoxHandler(luaref_ref_function(L, 2, 0));
    return 0;
}

BINDING_EXTEND_(EditBox, BINDING_SYMBOL(EditBox, unregisterScriptEditBoxHandler_manual), unregisterScriptEditBoxHandler) {
    const char* name = "ccui.EditBox:unregisterScriptEditBoxHandler";
    auto* self = binding::self_as<cc::ui::EditBox>(L, "ccui.EditBox", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 0)
        return luaL_error(L, BINDING_COUNT_OF_WIDE("%s", "EditBox"), name, argc, 0);
    self->unregisterScriptEditBoxHandler();
    return 0;
}

BIND_EXTEND(EventListenerFocus, create) {
    int argc = lua_gettop(L) - 1;
    if (argc != 0)
        return luaL_error(L, kManualCount, "cc.EventListenerFocus:create", argc, 0);
    cc::EventListenerFocus* listener = cc::EventListenerFocus::create();
    if (!listener) return 0;
    pushFocusListener(L, listener);
    return 1;
}

// The handler is always called on the script engine's main state, never on
// the stack of a coroutine that registered it.
BIND_EXTEND(EventListenerFocus, registerScriptHandler) {
    const char* name = "cc.EventListenerFocus:registerScriptHandler";
    auto* self = binding::self_as<cc::EventListenerFocus>(L, "cc.EventListenerFocus", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 1) return luaL_error(L, kManualCount, name, argc, 1);
    int handler = luaref_ref_function(L, 2, 0);
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(self, handler, cc::ScriptHandlerKind::EVENT_FOCUS);
    self->onFocusChanged = focusCallback(handler);
    return 0;
}

BIND_EXTEND(EventListenerFocus, clone) {
    const char* name = "cc.EventListenerFocus:clone";
    auto* self = binding::self_as<cc::EventListenerFocus>(L, "cc.EventListenerFocus", name);
    int argc = lua_gettop(L) - 1;
    if (argc != 0) return luaL_error(L, kManualCount, name, argc, 0);
    cc::EventListenerFocus* copy = cc::EventListenerFocus::create();
    if (!copy) return 0;
    cloneFocusListenerHandler(self, copy);
    pushFocusListener(L, copy);
    return 1;
}

#include "binding_templates/expand/extensions.h"
#include "bindings/ui_extension/lua_cc_ui_extensions.inc"
BINDING_EXTENSION(EventListenerFocus)
#include "binding_templates/expand/end.h"

namespace {
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/ui_extension/lua_cc_ui_extensions.inc"
#include "binding_templates/expand/end.h"
};
}  // namespace

BIND_EXTEND_ALL(kExtensions)
