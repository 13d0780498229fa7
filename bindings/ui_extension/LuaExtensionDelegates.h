// The Lua delegates of the extension views and of the assets manager: each
// turns the engine's delegate call into a call of the Lua handler that a
// script registered for one handler kind; the table data source also hands
// the handler's results back to the engine. The hand-written extension
// bindings create them and make them the user object of the view they serve
// (for a table view, entries of a dictionary that is its user object).
#pragma once
#include "base/Ref.h"
#include "extension/AssetsManager.h"
#include "extension/ScrollView.h"

struct lua_State;

class LuaScrollViewDelegate : public cc::Ref, public cc::extension::ScrollViewDelegate {
public:
    LuaScrollViewDelegate() = default;
    void scrollViewDidScroll(cc::extension::ScrollView* view) override;
    void scrollViewDidZoom(cc::extension::ScrollView* view) override;
};

class LuaCScrollViewDelegate : public cc::Ref, public cc::extension::CScrollViewDelegate {
public:
    LuaCScrollViewDelegate() = default;
    void scrollViewDidTouch(cc::extension::CScrollView* view) override;
    void scrollViewDidDragOrClick(cc::extension::CScrollView* view, int mode) override;
    void scrollViewDidScroll(cc::extension::CScrollView* view) override;
    void scrollViewDidZoom(cc::extension::CScrollView* view) override;
};

class LUA_TableViewDelegate : public cc::Ref, public cc::extension::TableViewDelegate {
public:
    LUA_TableViewDelegate() = default;
    void scrollViewDidScroll(cc::extension::ScrollView* view) override;
    void scrollViewDidZoom(cc::extension::ScrollView* view) override;
    void tableCellTouched(cc::extension::TableView* table, cc::extension::TableViewCell* cell) override;
    void tableCellHighlight(cc::extension::TableView* table, cc::extension::TableViewCell* cell) override;
    void tableCellUnhighlight(cc::extension::TableView* table, cc::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(cc::extension::TableView* table, cc::extension::TableViewCell* cell) override;
};

class LUA_TableViewDataSource : public cc::Ref, public cc::extension::TableViewDataSource {
public:
    LUA_TableViewDataSource() = default;
    cc::Size tableCellSizeForIndex(cc::extension::TableView* table, ssize_t idx) override;
    cc::extension::TableViewCell* tableCellAtIndex(cc::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cc::extension::TableView* table) override;
};

// Its handlers are kept under the delegate itself, so it releases them when freed.
class LuaAssetsManagerDelegateProtocol : public cc::Ref, public cc::extension::AssetsManagerDelegateProtocol {
public:
    LuaAssetsManagerDelegateProtocol() = default;
    ~LuaAssetsManagerDelegateProtocol() override;
    void onError(int errorCode) override;
    void onProgress(int percent) override;
    void onSuccess() override;
};

// The result readers of the data source (each pops what it reads).
void LUA_TableViewDataSource_tableCellSizeForIndex_resultReader(lua_State* L, float* width, float* height);
cc::extension::TableViewCell* LUA_TableViewDataSource_tableCellAtIndex_resultReader(lua_State* L);
int LUA_TableViewDataSource_numberOfCellsInTableView_resultReader(lua_State* L);
