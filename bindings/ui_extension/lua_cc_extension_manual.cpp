// The hand-written extension bindings: control event handlers under their
// event bits, the Lua delegates of the scroll views, CScrollView, table view
// and assets manager with their handler kinds, create of "cc.TableView" and
// of "cc.EventListenerAssetsManagerEx".
//
// Every handler kind gets a handler id of its own, also when one function is
// registered for several control events, so that removing one kind leaves
// the others working.
#include <lua.hpp>

#include "bindings/ui_extension/LuaExtensionDelegates.h"
#include "bindings/ui_extension/lua_cc_extension_module.h"
#include "deprecated/Dictionary.h"
#include "extension/AssetsManager.h"
#include "extension/Control.h"
#include "extension/ScrollView.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

using binding::messages::kManualMemberCount;

namespace {

using cc::extension::TableView;

const int kControlEventBits = 9;
const int kViewKindBase = int(cc::ScriptHandlerKind::VIEW_CONTENT_MOVED);
const int kAssetsKindBase = int(cc::ScriptHandlerKind::ASSETSMANAGER_PROGRESS);

// A number argument truncated toward zero (0 when it is none).
int intArg(lua_State* L, int index) {
    double n = bridge_tonumber(L, index, 0);
    if (!(n > -2147483648.0 && n < 2147483648.0)) return 0;
    return static_cast<int>(n);
}

cc::ScriptHandlerMgr* handlers() { return cc::ScriptHandlerMgr::getInstance(); }

// registerScriptHandler(fn, n) and unregisterScriptHandler(n) of the three views.
void registerViewHandler(lua_State* L, cc::Ref* view) {
    int kind = intArg(L, 3) + kViewKindBase;
    handlers()->addObjectHandler(view, binding::handler_arg(L, 2), kind);
}

void unregisterViewHandler(lua_State* L, cc::Ref* view) {
    handlers()->removeObjectHandler(view, intArg(L, 2) + kViewKindBase);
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

BIND_EXTEND(Control, registerControlEventHandler) {
    auto* control = binding::self_as<cc::extension::Control>(L, "cc.Control", "cc.Control:registerControlEventHandler");
    int argc = binding::arg_count(L);
    if (argc != 2)
        return luaL_error(L, BINDING_COUNT_OF("%s", "Control"), "cc.Control:registerControlEventHandler", argc, 2);
    int mask = intArg(L, 3);
    for (int i = 0; i < kControlEventBits; ++i) {
        if (!(mask & (1 << i))) continue;
        // A fresh id per kind for the same function.
        int handler = binding::handler_arg(L, 2);
        handlers()->addObjectHandler(static_cast<cc::Ref*>(control), handler,
                                     int(cc::ScriptHandlerKind::CONTROL_EVENT_0) + i);
    }
    return 0;
}

BIND_EXTEND(Control, unregisterControlEventHandler) {
    auto* control =
        binding::self_as<cc::extension::Control>(L, "cc.Control", "cc.Control:unregisterControlEventHandler");
    int argc = binding::arg_count(L);
    if (argc != 1)
        return luaL_error(L, BINDING_COUNT_OF_WIDE("%s", "Control"),
                          "cc.Control:unregisterControlEventHandler", argc, 1);
    int mask = intArg(L, 2);
    // Only the lowest set bit's kind goes.
    for (int i = 0; i < kControlEventBits; ++i) {
        if (!(mask & (1 << i))) continue;
        handlers()->removeObjectHandler(static_cast<cc::Ref*>(control), int(cc::ScriptHandlerKind::CONTROL_EVENT_0) + i);
        break;
    }
    return 0;
}

// ---------------------------------------------------------------- cc.AssetsManager

BIND_EXTEND(AssetsManager, setDelegate) {
    const char* name = "cc.AssetsManager:setDelegate";
    auto* manager = binding::self_as<cc::extension::AssetsManager>(L, "cc.AssetsManager", name);
    binding::check_count(L, name, 2);
    auto* delegate = dynamic_cast<LuaAssetsManagerDelegateProtocol*>(manager->getDelegate());
    if (delegate && manager->getUserObject() != delegate) delegate = nullptr;
    if (!delegate) {
        delegate = new (std::nothrow) LuaAssetsManagerDelegateProtocol();
        if (!delegate) return 0;
        manager->setUserObject(delegate);
        manager->setDelegate(delegate);
        delegate->release();
    }
    int kind = intArg(L, 3) + kAssetsKindBase;
    handlers()->addObjectHandler(static_cast<cc::Ref*>(delegate), binding::handler_arg(L, 2), kind);
    return 0;
}

// ---------------------------------------------------------------- cc.ScrollView

BIND_EXTEND(ScrollView, setDelegate) {
    auto* view = binding::self_as<cc::extension::ScrollView>(L, "cc.ScrollView", "cc.ScrollView:setDelegate");
    int argc = binding::arg_count(L);
    if (argc != 0)
        return luaL_error(L, BINDING_SHORT_COUNT_OF("'setDelegate'", "ScrollView"), argc, 0);
    auto* delegate = new (std::nothrow) LuaScrollViewDelegate();
    if (!delegate) return 0;
    view->setUserObject(delegate);
    view->setDelegate(delegate);
    delegate->release();
    return 0;
}

BIND_EXTEND(ScrollView, registerScriptHandler) {
    auto* view =
        binding::self_as<cc::extension::ScrollView>(L, "cc.ScrollView", "cc.ScrollView:registerScriptHandler");
    int argc = binding::arg_count(L);
    if (argc != 2)
        return luaL_error(L, BINDING_COUNT_OF("%s", "ScrollView"), "cc.ScrollView:registerScriptHandler", argc, 2);
    registerViewHandler(L, view);
    return 0;
}

BIND_EXTEND(ScrollView, unregisterScriptHandler) {
    auto* view =
        binding::self_as<cc::extension::ScrollView>(L, "cc.ScrollView", "cc.ScrollView:unregisterScriptHandler");
    int argc = binding::arg_count(L);
    if (argc != 1)
        return luaL_error(L, BINDING_COUNT_OF_WIDE("%s", "ScrollView"),
                          "cc.ScrollView:unregisterScriptHandler", argc, 1);
    unregisterViewHandler(L, view);
    return 0;
}

// ---------------------------------------------------------------- cc.CScrollView

BIND_EXTEND(CScrollView, setDelegate) {
    auto* view = binding::self_as<cc::extension::CScrollView>(L, "cc.CScrollView", "cc.CScrollView:setDelegate");
    int argc = binding::arg_count(L);
    if (argc != 0)
        return luaL_error(L, BINDING_SHORT_COUNT_OF("'setDelegate'", "CScrollView"), argc, 0);
    auto* delegate = new (std::nothrow) LuaCScrollViewDelegate();
    if (!delegate) return 0;
    view->setUserObject(delegate);
    view->setDelegate(delegate);
    delegate->release();
    return 0;
}

BIND_EXTEND(CScrollView, registerScriptHandler) {
    auto* view =
        binding::self_as<cc::extension::CScrollView>(L, "cc.CScrollView", "cc.CScrollView:registerScriptHandler");
    int argc = binding::arg_count(L);
    if (argc != 2)
        return luaL_error(L, BINDING_COUNT_OF("%s", "CScrollView"), "cc.CScrollView:registerScriptHandler", argc, 2);
    registerViewHandler(L, view);
    return 0;
}

BIND_EXTEND(CScrollView, unregisterScriptHandler) {
    auto* view =
        binding::self_as<cc::extension::CScrollView>(L, "cc.CScrollView", "cc.CScrollView:unregisterScriptHandler");
    int argc = binding::arg_count(L);
    if (argc != 1)
        return luaL_error(L, BINDING_COUNT_OF_WIDE("%s", "CScrollView"),
                          "cc.CScrollView:unregisterScriptHandler", argc, 1);
    unregisterViewHandler(L, view);
    return 0;
}

// ---------------------------------------------------------------- cc.TableView

BIND_EXTEND(TableView, setDelegate) {
    auto* view = binding::self_as<TableView>(L, "cc.TableView", "cc.TableView:setDelegate");
    int argc = binding::arg_count(L);
    if (argc != 0)
        return luaL_error(L, BINDING_SHORT_COUNT_OF("'setDelegate'", "TableView"), argc, 0);
    auto* delegate = new (std::nothrow) LUA_TableViewDelegate();
    if (!delegate) return 0;
    cc::__Dictionary* holder = tableHolder(view);
    if (!holder) {
        delete delegate;
        return 0;
    }
    holder->setObject(delegate, "TableViewDelegate");
    view->setDelegate(delegate);
    delegate->release();
    return 0;
}

BIND_EXTEND(TableView, setDataSource) {
    auto* view = binding::self_as<TableView>(L, "cc.TableView", "cc.TableView:setDataSource");
    int argc = binding::arg_count(L);
    if (argc != 0)
        return luaL_error(L, BINDING_SHORT_COUNT_OF("'setDataSource'", "TableView"), argc, 0);
    auto* source = new (std::nothrow) LUA_TableViewDataSource();
    if (!source) return 0;
    cc::__Dictionary* holder = tableHolder(view);
    if (!holder) {
        delete source;
        return 0;
    }
    holder->setObject(source, "TableViewDataSource");
    view->setDataSource(source);
    source->release();
    return 0;
}

BIND_EXTEND(TableView, create) {
    int argc = binding::arg_count(L);
    if (argc != 1 && argc != 2)
        return luaL_error(L, BINDING_SHORT_COUNT_OF("'create'", "TableView"), argc, 1);
    cc::Size size(0, 0);
    luaconv_read_size(L, 2, &size, "cc.TableView:create");
    cc::Node* container = nullptr;
    // A container that is no node is no container.
    if (argc == 2 && !luaconv_read_object<cc::Node>(L, 3, "cc.Node", &container)) container = nullptr;
    auto* source = new (std::nothrow) LUA_TableViewDataSource();
    if (!source) return 0;
    TableView* view = argc == 1 ? TableView::create(source, size) : TableView::create(source, size, container);
    if (!view) {
        source->release();
        return 0;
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
    luaref_push_object(L, view->_objectId, &view->_luaId, static_cast<cc::Ref*>(view), "cc.TableView");
    return 1;
}

BIND_EXTEND(TableView, registerScriptHandler) {
    const char* name = "cc.TableView:registerScriptHandler";
    auto* view = binding::self_as<TableView>(L, "cc.TableView", name);
    binding::check_count(L, name, 2);
    registerViewHandler(L, view);
    return 0;
}

BIND_EXTEND(TableView, unregisterScriptHandler) {
    const char* name = "cc.TableView:unregisterScriptHandler";
    auto* view = binding::self_as<TableView>(L, "cc.TableView", name);
    binding::check_count(L, name, 1);
    unregisterViewHandler(L, view);
    return 0;
}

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

BIND_EXTEND(EventListenerAssetsManagerEx, create) {
    int argc = binding::arg_count(L);
    if (argc != 2) return luaL_error(L, kManualMemberCount, "create", argc, 2);
    cc::extension::AssetsManagerEx* manager = nullptr;
    if (!luaconv_read_object<cc::extension::AssetsManagerEx>(L, 2, "cc.AssetsManagerEx", &manager)) manager = nullptr;
    cc::extension::EventListenerAssetsManagerEx* listener = nullptr;
    if (manager) {
        lua_cc_extension_EventListenerAssetsManagerEx_create_callback callback{L, binding::handler_arg(L, 3)};
        listener = cc::extension::EventListenerAssetsManagerEx::create(manager, callback);
    }
    if (listener)
        luaref_push_object(L, listener->_objectId, &listener->_luaId, static_cast<cc::Ref*>(listener),
                           "cc.EventListenerAssetsManagerEx");
    else
        lua_pushnil(L);
    return 1;
}
