// The Lua delegates: every call is a typed event of the script runtime
// (ScriptEvents.h), which looks the handler up and runs it on the main Lua state.
#include "bindings/ui_extension/LuaExtensionDelegates.h"

#include <lua.hpp>

#include <climits>
#include <cmath>

#include "base/ScriptSupport.h"

#include "bridge/bridge.h"

#include "script_runtime/ScriptEvents.h"
#include "script_runtime/ScriptHandlerMgr.h"

using cc::ScriptHandlerKind;
using cc::extension::TableView;
using cc::extension::TableViewCell;

namespace {

// Handlers are kept under the object's cc::Ref address.
int handlerOf(cc::Ref* owner, ScriptHandlerKind kind) {
    // 0 stands for "no handler", both for a null owner and for an object with none registered;
    // callers test for it.
    if (!owner) return 0;
    return cc::ScriptHandlerMgr::getInstance()->getObjectHandler(owner, kind);
}

// A named event with no source, to the view's handler of the kind.
void sendNamedEvent(cc::Ref* view, ScriptHandlerKind kind, const char* name) {
    // Nothing is sent without a handler. The name is empty for moves and zooms, and "drag" or
    // "click" for drags and clicks.
    if (int handler = handlerOf(view, kind)) cc::sendCommonEvent(handler, name);
}

void sendTableEvent(TableView* view, ScriptHandlerKind kind, TableViewCell* cell) {
    // There is no handler check here; sendTableViewEvent looks the handler up, and cell is null
    // for scroll and zoom events.
    cc::sendTableViewEvent(static_cast<cc::Ref*>(view), kind, cell);
}

void sendCellEvent(TableView* view, ScriptHandlerKind kind, TableViewCell* cell) {
    // Drops the event when the view or the cell is null, so cell handlers are only called with
    // both.
    if (!view || !cell) return;
    sendTableEvent(view, kind, cell);
}

void sendAssetsEvent(LuaAssetsManagerDelegateProtocol* self, ScriptHandlerKind kind, int value) {
    // The value is the error code, the percentage, or 0 for success.
    cc::sendAssetsManagerEvent(static_cast<cc::Ref*>(self), kind, value);
}

}  // namespace

// --- result readers

void LUA_TableViewDataSource_tableCellSizeForIndex_resultReader(lua_State* L, float* width, float* height) {
    *width = static_cast<float>(bridge_tonumber(L, -1, 0));
    // Width is read from the top slot and height from the slot below it; each is popped in turn,
    // so both results are removed. A non-number reads as the fallback 0.
    lua_pop(L, 1);
    *height = static_cast<float>(bridge_tonumber(L, -1, 0));
    lua_pop(L, 1);
}

// Only userdata of type cc.TableViewCell is converted, and dynamic_cast rejects any other object
// behind it. The result is popped in every case.
TableViewCell* LUA_TableViewDataSource_tableCellAtIndex_resultReader(lua_State* L) {
    // Only a live table view cell counts; anything else is no cell.
    TableViewCell* cell = nullptr;
    bridge_Error err;
    if (lua_isuserdata(L, -1) && bridge_isusertype(L, -1, "cc.TableViewCell", 0, &err)) {
        auto* object = static_cast<cc::Ref*>(bridge_tousertype(L, -1, nullptr));
        cell = dynamic_cast<TableViewCell*>(object);
    }
    lua_pop(L, 1);
    return cell;
}

int LUA_TableViewDataSource_numberOfCellsInTableView_resultReader(lua_State* L) {
    // Rounds toward zero after the range checks: 3.7 gives 3, -2 or NaN gives 0, and 1e12 gives
    // INT_MAX.
    double n = bridge_tonumber(L, -1, 0);
    lua_pop(L, 1);
    // Clamped before it becomes an int (NaN counts as none).
    if (!(n > 0)) return 0;
    if (n >= double(INT_MAX)) return INT_MAX;
    return static_cast<int>(n);
}

// --- scroll views

void LuaScrollViewDelegate::scrollViewDidScroll(cc::extension::ScrollView* view) {
    if (view) sendNamedEvent(view, ScriptHandlerKind::VIEW_CONTENT_MOVED, "");
}

void LuaScrollViewDelegate::scrollViewDidZoom(cc::extension::ScrollView* view) {
    if (view) sendNamedEvent(view, ScriptHandlerKind::VIEW_CONTENT_ZOOMED, "");
}

void LuaCScrollViewDelegate::scrollViewDidTouch(cc::extension::CScrollView* view) {
    // A touch on a CScrollView is sent under the table cell touched kind, with an empty name.
    if (view) sendNamedEvent(view, ScriptHandlerKind::TABLECELL_TOUCHED, "");
}

void LuaCScrollViewDelegate::scrollViewDidDragOrClick(cc::extension::CScrollView* view, int mode) {
    // Mode 1 is sent as "drag"; every other mode is sent as "click".
    if (view) sendNamedEvent(view, ScriptHandlerKind::TABLECELL_HIGHLIGHT, mode == 1 ? "drag" : "click");
}

void LuaCScrollViewDelegate::scrollViewDidScroll(cc::extension::CScrollView* view) {
    if (view) sendNamedEvent(view, ScriptHandlerKind::VIEW_CONTENT_MOVED, "");
}

void LuaCScrollViewDelegate::scrollViewDidZoom(cc::extension::CScrollView* view) {
    if (view) sendNamedEvent(view, ScriptHandlerKind::VIEW_CONTENT_ZOOMED, "");
}

// --- table view delegate

void LUA_TableViewDelegate::scrollViewDidScroll(cc::extension::ScrollView* view) {
    // Only scroll views that are TableViews produce an event; any other view is ignored. No cell
    // is sent.
    if (auto* table = dynamic_cast<TableView*>(view))
        sendTableEvent(table, ScriptHandlerKind::VIEW_CONTENT_MOVED, nullptr);
}

void LUA_TableViewDelegate::scrollViewDidZoom(cc::extension::ScrollView* view) {
    if (auto* table = dynamic_cast<TableView*>(view))
        sendTableEvent(table, ScriptHandlerKind::VIEW_CONTENT_ZOOMED, nullptr);
}

void LUA_TableViewDelegate::tableCellTouched(TableView* table, TableViewCell* cell) {
    sendCellEvent(table, ScriptHandlerKind::TABLECELL_TOUCHED, cell);
}

void LUA_TableViewDelegate::tableCellHighlight(TableView* table, TableViewCell* cell) {
    sendCellEvent(table, ScriptHandlerKind::TABLECELL_HIGHLIGHT, cell);
}

void LUA_TableViewDelegate::tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    sendCellEvent(table, ScriptHandlerKind::TABLECELL_UNHIGHLIGHT, cell);
}

void LUA_TableViewDelegate::tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    sendCellEvent(table, ScriptHandlerKind::TABLECELL_WILL_RECYCLE, cell);
}

// --- table view data source

cc::Size LUA_TableViewDataSource::tableCellSizeForIndex(TableView* table, ssize_t idx) {
    // Without a size handler no event is sent and the size is zero. The index is narrowed to int
    // and passed by address. Width and height stay 0 unless the reader runs.
    cc::Ref* owner = table;
    if (!table || !handlerOf(owner, ScriptHandlerKind::TABLECELL_SIZE_FOR_INDEX)) return cc::Size::ZERO;
    float width = 0.f, height = 0.f;
    int index = static_cast<int>(idx);
    cc::sendTableViewDataSourceEvent(owner, ScriptHandlerKind::TABLECELL_SIZE_FOR_INDEX, &index,
                                     [&](lua_State* L, int) {
                                         LUA_TableViewDataSource_tableCellSizeForIndex_resultReader(L, &width, &height);
                                     });
    return cc::Size(width, height);
}

// Without a cell handler the result is null. Otherwise the reader's cell, which may also be null,
// is returned.
TableViewCell* LUA_TableViewDataSource::tableCellAtIndex(TableView* table, ssize_t idx) {
    cc::Ref* owner = table;
    if (!table || !handlerOf(owner, ScriptHandlerKind::TABLECELL_AT_INDEX)) return nullptr;
    TableViewCell* cell = nullptr;
    int index = static_cast<int>(idx);
    cc::sendTableViewDataSourceEvent(owner, ScriptHandlerKind::TABLECELL_AT_INDEX, &index, [&](lua_State* L, int) {
        cell = LUA_TableViewDataSource_tableCellAtIndex_resultReader(L);
    });
    return cell;
}

// Without a count handler the table has no cells. The reader's clamped int is widened back to
// ssize_t.
ssize_t LUA_TableViewDataSource::numberOfCellsInTableView(TableView* table) {
    cc::Ref* owner = table;
    if (!table || !handlerOf(owner, ScriptHandlerKind::TABLEVIEW_NUMBER_OF_CELLS)) return 0;
    int count = 0;
    cc::sendTableViewDataSourceEvent(owner, ScriptHandlerKind::TABLEVIEW_NUMBER_OF_CELLS, nullptr,
                                     [&](lua_State* L, int) {
                                         count = LUA_TableViewDataSource_numberOfCellsInTableView_resultReader(L);
                                     });
    return count;
}

// --- assets manager

LuaAssetsManagerDelegateProtocol::~LuaAssetsManagerDelegateProtocol() {
    // Removes every handler kept under this object's address, so none is left registered for a
    // delegate that is gone.
    cc::ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(static_cast<cc::Ref*>(this));
}

void LuaAssetsManagerDelegateProtocol::onError(int errorCode) {
    sendAssetsEvent(this, ScriptHandlerKind::ASSETSMANAGER_ERROR, errorCode);
}

void LuaAssetsManagerDelegateProtocol::onProgress(int percent) {
    sendAssetsEvent(this, ScriptHandlerKind::ASSETSMANAGER_PROGRESS, percent);
}

void LuaAssetsManagerDelegateProtocol::onSuccess() {
    // Success carries no value, so 0 is sent.
    sendAssetsEvent(this, ScriptHandlerKind::ASSETSMANAGER_SUCCESS, 0);
}
