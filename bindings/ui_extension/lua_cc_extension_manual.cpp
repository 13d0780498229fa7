// The hand-written extension bindings: control event handlers under their
// event bits, the Lua delegates of the scroll views, CScrollView, table view
// and assets manager with their handler kinds, create of "cc.TableView" and
// of "cc.EventListenerAssetsManagerEx".
//
// Every handler kind gets a handler id of its own, also when one function is
// registered for several control events, so that removing one kind leaves
// the others working.
#include <lua.hpp>

#include "deprecated/Dictionary.h"
#include "extension/AssetsManager.h"
#include "extension/Control.h"
#include "extension/ScrollView.h"
#include "math/Whole.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/ui_extension/LuaExtensionDelegates.h"
#include "bindings/ui_extension/lua_cc_extension_module.h"

namespace {

using cc::extension::TableView;

const int kControlEventBits = 9;
const int kViewKindBase = int(cc::ScriptHandlerKind::VIEW_CONTENT_MOVED);
const int kAssetsKindBase = int(cc::ScriptHandlerKind::ASSETSMANAGER_PROGRESS);

// A number argument truncated toward zero (0 when it is none or out of the int range).
int intOf(binding::AnyNumber number) {
    double n = number.value;
    if (!(n > -2147483648.0 && n < 2147483648.0)) return 0;
    return static_cast<int>(n);
}

// The handler kind that a script's small number selects above base; a number
// near the int range's ends gives that end rather than overflowing the sum.
int kindOf(binding::AnyNumber number, int base) { return cc::saturatingAdd(intOf(number), base); }

cc::ScriptHandlerMgr* handlers() { return cc::ScriptHandlerMgr::getInstance(); }

// registerScriptHandler(fn, n) and unregisterScriptHandler(n) of the three views.
template <class View>
void registerViewHandler(View* view, binding::Handler handler, binding::AnyNumber kind) {
    handlers()->addObjectHandler(static_cast<cc::Ref*>(view), handler.id, kindOf(kind, kViewKindBase));
}

template <class View>
void unregisterViewHandler(View* view, binding::AnyNumber kind) {
    handlers()->removeObjectHandler(static_cast<cc::Ref*>(view), kindOf(kind, kViewKindBase));
}

// The table view's holder of its data source and delegate: its user object,
// replaced by a new dictionary when it is anything else.
cc::__Dictionary* tableHolder(TableView* view) {
    if (auto* dict = dynamic_cast<cc::__Dictionary*>(view->getUserObject())) return dict;
    auto* dict = new (std::nothrow) cc::__Dictionary();
    if (!dict) return nullptr;
    view->setUserObject(dict);
    dict->release();
    return dict;
}

}  // namespace

// ---------------------------------------------------------------- cc.Control

namespace {

// One function for every control event of the mask, with a fresh id per kind.
void registerControlEventHandler(cc::extension::Control* control, binding::LuaValue function,
                                 binding::AnyNumber events) {
    int mask = intOf(events);
    for (int i = 0; i < kControlEventBits; ++i) {
        if (!(mask & (1 << i))) continue;
        int handler = binding::handler_arg(function.L, function.index);
        handlers()->addObjectHandler(static_cast<cc::Ref*>(control), handler,
                                     int(cc::ScriptHandlerKind::CONTROL_EVENT_0) + i);
    }
}

// Only the lowest set bit's kind goes.
void unregisterControlEventHandler(cc::extension::Control* control, binding::AnyNumber events) {
    int mask = intOf(events);
    for (int i = 0; i < kControlEventBits; ++i) {
        if (!(mask & (1 << i))) continue;
        handlers()->removeObjectHandler(static_cast<cc::Ref*>(control),
                                        int(cc::ScriptHandlerKind::CONTROL_EVENT_0) + i);
        break;
    }
}

}  // namespace

BIND_EXTEND_FORMS(Control, registerControlEventHandler, Self, FullNameOfClass, F<&registerControlEventHandler>)
BIND_EXTEND_FORMS(Control, unregisterControlEventHandler, Self, FullNameOfClassTwoSpaces,
                  F<&unregisterControlEventHandler>)

// ---------------------------------------------------------------- cc.AssetsManager

namespace {

// The handler of the kind goes to the manager's Lua delegate, made when it has
// none; the function's id is taken only once the delegate exists.
void setAssetsDelegate(cc::extension::AssetsManager* manager, binding::LuaValue function, binding::AnyNumber kind) {
    auto* delegate = dynamic_cast<LuaAssetsManagerDelegateProtocol*>(manager->getDelegate());
    if (delegate && manager->getUserObject() != delegate) delegate = nullptr;
    if (!delegate) {
        delegate = new (std::nothrow) LuaAssetsManagerDelegateProtocol();
        if (!delegate) return;
        manager->setUserObject(delegate);
        manager->setDelegate(delegate);
        delegate->release();
    }
    handlers()->addObjectHandler(static_cast<cc::Ref*>(delegate), binding::handler_arg(function.L, function.index),
                                 kindOf(kind, kAssetsKindBase));
}

}  // namespace

BIND_EXTEND_FORMS(AssetsManager, setDelegate, Self, FullName, F<&setAssetsDelegate>)

// ---------------------------------------------------------------- the scroll views

namespace {

// The view's Lua delegate, held as its user object.
template <class View, class Delegate>
void setViewDelegate(View* view) {
    auto* delegate = new (std::nothrow) Delegate();
    if (!delegate) return;
    view->setUserObject(delegate);
    view->setDelegate(delegate);
    delegate->release();
}

// The table view's delegate and data source, held in its holder under their names.
void setTableDelegate(TableView* view) {
    auto* delegate = new (std::nothrow) LUA_TableViewDelegate();
    if (!delegate) return;
    cc::__Dictionary* holder = tableHolder(view);
    if (!holder) {
        delete delegate;
        return;
    }
    holder->setObject(delegate, "TableViewDelegate");
    view->setDelegate(delegate);
    delegate->release();
}

void setTableDataSource(TableView* view) {
    auto* source = new (std::nothrow) LUA_TableViewDataSource();
    if (!source) return;
    cc::__Dictionary* holder = tableHolder(view);
    if (!holder) {
        delete source;
        return;
    }
    holder->setObject(source, "TableViewDataSource");
    view->setDataSource(source);
    source->release();
}

// cc.TableView:create(size[, container]): a view with a Lua data source that
// answers no cells until a script registers its handlers.
TableView* createTable(lua_State* L, int argc) {
    cc::Size size(0, 0);
    luaconv_read_size(L, 2, &size, "cc.TableView:create");
    cc::Node* container = nullptr;
    // A container that is no node is no container.
    if (argc == 2 && !luaconv_read_object<cc::Node>(L, 3, "cc.Node", &container)) container = nullptr;
    auto* source = new (std::nothrow) LUA_TableViewDataSource();
    if (!source) return nullptr;
    TableView* view = argc == 1 ? TableView::create(source, size) : TableView::create(source, size, container);
    if (!view) {
        source->release();
        return nullptr;
    }
    // No handler exists yet: the data source answers no cells.
    view->reloadData();
    auto* holder = new (std::nothrow) cc::__Dictionary();
    if (holder) {
        holder->setObject(source, "TableViewDataSource");
        view->setUserObject(holder);
        holder->release();
    } else {
        view->setDataSource(nullptr);
    }
    source->release();
    return view;
}

binding::OrNothing<TableView> createTableView(binding::LuaValue size) { return {createTable(size.L, 1)}; }
binding::OrNothing<TableView> createTableViewIn(binding::LuaValue size, binding::LuaValue) {
    return {createTable(size.L, 2)};
}

}  // namespace

BIND_EXTEND_FORMS(ScrollView, setDelegate, Self, QuotedOfClassNoHas,
                  F<&setViewDelegate<cc::extension::ScrollView, LuaScrollViewDelegate>>)
BIND_EXTEND_FORMS(ScrollView, registerScriptHandler, Self, FullNameOfClass,
                  F<&registerViewHandler<cc::extension::ScrollView>>)
BIND_EXTEND_FORMS(ScrollView, unregisterScriptHandler, Self, FullNameOfClassTwoSpaces,
                  F<&unregisterViewHandler<cc::extension::ScrollView>>)

BIND_EXTEND_FORMS(CScrollView, setDelegate, Self, QuotedOfClassNoHas,
                  F<&setViewDelegate<cc::extension::CScrollView, LuaCScrollViewDelegate>>)
BIND_EXTEND_FORMS(CScrollView, registerScriptHandler, Self, FullNameOfClass,
                  F<&registerViewHandler<cc::extension::CScrollView>>)
BIND_EXTEND_FORMS(CScrollView, unregisterScriptHandler, Self, FullNameOfClassTwoSpaces,
                  F<&unregisterViewHandler<cc::extension::CScrollView>>)

BIND_EXTEND_FORMS(TableView, setDelegate, Self, QuotedOfClassNoHas, F<&setTableDelegate>)
BIND_EXTEND_FORMS(TableView, setDataSource, Self, QuotedOfClassNoHas, F<&setTableDataSource>)
BIND_EXTEND_FORMS(TableView, create, Static, QuotedOfClassNoHas, F<&createTableView>, F<&createTableViewIn>)
BIND_EXTEND_FORMS(TableView, registerScriptHandler, Self, FullName, F<&registerViewHandler<TableView>>)
BIND_EXTEND_FORMS(TableView, unregisterScriptHandler, Self, FullName, F<&unregisterViewHandler<TableView>>)

// ---------------------------------------------------------------- cc.EventListenerAssetsManagerEx

// The listener's callback: the state of the creating call and the handler id.
// It calls the handler on the script engine's main stack.
struct lua_cc_extension_EventListenerAssetsManagerEx_create_callback {
    lua_State* L;
    int handler;
    void operator()(cc::extension::EventAssetsManagerEx* event) const {
        cc::callScriptHandler(handler, cc::LuaObject{event, "cc.EventAssetsManagerEx"});
    }
};

namespace {

// A listener of the manager's events; nil when the manager is none (no id is
// taken then).
cc::extension::EventListenerAssetsManagerEx* createAssetsListener(binding::LuaValue managerValue,
                                                                  binding::LuaValue function) {
    lua_State* L = managerValue.L;
    cc::extension::AssetsManagerEx* manager = nullptr;
    if (!luaconv_read_object<cc::extension::AssetsManagerEx>(L, managerValue.index, "cc.AssetsManagerEx", &manager))
        manager = nullptr;
    if (!manager) return nullptr;
    lua_cc_extension_EventListenerAssetsManagerEx_create_callback callback{L, binding::handler_arg(L, function.index)};
    return cc::extension::EventListenerAssetsManagerEx::create(manager, callback);
}

}  // namespace

BIND_EXTEND_FORMS(EventListenerAssetsManagerEx, create, Static, MethodTrailingSpace, F<&createAssetsListener>)
