// Module "cc": the class tables of the menus and menu items.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_MenuItem_register(lua_State* L) {
    return binding::register_class<cc::MenuItem>(L, "MenuItem", "cc.Node", {});
}
int lua_cc_MenuItemSprite_register(lua_State* L) {
    return binding::register_class<cc::MenuItemSprite>(L, "MenuItemSprite", "cc.MenuItem", {});
}
int lua_cc_MenuItemImage_register(lua_State* L) {
    return binding::register_class<cc::MenuItemImage>(L, "MenuItemImage", "cc.MenuItemSprite", {});
}
int lua_cc_MenuItemLabel_register(lua_State* L) {
    return binding::register_class<cc::MenuItemLabel>(L, "MenuItemLabel", "cc.MenuItem", {});
}
int lua_cc_Menu_register(lua_State* L) {
    return binding::register_class<cc::Menu>(L, "Menu", "cc.Layer", {});
}
int lua_cc_MenuItemAtlasFont_register(lua_State* L) {
    return binding::register_class<cc::MenuItemAtlasFont>(L, "MenuItemAtlasFont", "cc.MenuItemLabel", {});
}
int lua_cc_MenuItemFont_register(lua_State* L) {
    return binding::register_class<cc::MenuItemFont>(L, "MenuItemFont", "cc.MenuItemLabel", {});
}
int lua_cc_MenuItemToggle_register(lua_State* L) {
    return binding::register_class<cc::MenuItemToggle>(L, "MenuItemToggle", "cc.MenuItem", {});
}
// An engine-build class: it enters the class-name map only.
int lua_cc_ScrollMenu_register(lua_State* L) {
    return binding::register_class<cc::ScrollMenu>(L, "ScrollMenu", "cc.Menu", {}, binding::TypeMaps::ClassTypesOnly);
}
