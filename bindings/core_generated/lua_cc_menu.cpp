// Module "cc": the bindings of the menus, the menu items and the engine build's
// scrolling menu.
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "2d/Sprite.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

// Declares lua_cc_<Name>_<method> and the maker of its class-table line.
#define MENU_BINDING(Cls, Name, method, K, ...)                                 \
    LUA_BINDING(lua_cc_##Name##_##method, Cls, method, K, __VA_ARGS__)          \
    static ::binding::Method line_##Name##_##method() {                         \
        return LUA_METHOD(#method, lua_cc_##Name##_##method, Cls, K, __VA_ARGS__); \
    }
// Expands to a call of the line_<Name>_<method> maker that MENU_BINDING defines, so each MENU_LINE
// must come after its matching MENU_BINDING in the file, or the maker is undeclared. Each register
// function below builds its class table only from these lines. A method that is bound but left out
// of the list gets no class-table line.
#define MENU_LINE(Name, method) line_##Name##_##method()

using binding::F;

// ---------------------------------------------------------------- cc.Menu

MENU_BINDING(cc::Menu, Menu, setEnabled, Member, F<&cc::Menu::setEnabled>)
MENU_BINDING(cc::Menu, Menu, alignItemsVertically, Member, F<&cc::Menu::alignItemsVertically>)
MENU_BINDING(cc::Menu, Menu, isEnabled, Member, F<&cc::Menu::isEnabled>)
MENU_BINDING(cc::Menu, Menu, alignItemsHorizontallyWithPadding, Member,
             F<&cc::Menu::alignItemsHorizontallyWithPadding>)
MENU_BINDING(cc::Menu, Menu, alignItemsVerticallyWithPadding, Member, F<&cc::Menu::alignItemsVerticallyWithPadding>)
MENU_BINDING(cc::Menu, Menu, alignItemsHorizontally, Member, F<&cc::Menu::alignItemsHorizontally>)

int lua_cc_Menu_register(lua_State* L) {
    // Registers cc.Menu under the parent name "cc.Layer" with six lines, each made by a
    // MENU_BINDING above. The two padding forms are bound like the others, so their argument is
    // read by the generic binding from the engine signature.
    return binding::register_class<cc::Menu>(
        L, "Menu", "cc.Layer",
        {MENU_LINE(Menu, setEnabled), MENU_LINE(Menu, alignItemsVertically), MENU_LINE(Menu, isEnabled),
         MENU_LINE(Menu, alignItemsHorizontallyWithPadding), MENU_LINE(Menu, alignItemsVerticallyWithPadding),
         MENU_LINE(Menu, alignItemsHorizontally)});
}

// ---------------------------------------------------------------- cc.MenuItem

MENU_BINDING(cc::MenuItem, MenuItem, setEnabled, Member, F<&cc::MenuItem::setEnabled>)
MENU_BINDING(cc::MenuItem, MenuItem, activate, Member, F<&cc::MenuItem::activate>)
MENU_BINDING(cc::MenuItem, MenuItem, isEnabled, Member, F<&cc::MenuItem::isEnabled>)
MENU_BINDING(cc::MenuItem, MenuItem, selected, Member, F<&cc::MenuItem::selected>)
MENU_BINDING(cc::MenuItem, MenuItem, isSelected, Member, F<&cc::MenuItem::isSelected>)
MENU_BINDING(cc::MenuItem, MenuItem, unselected, Member, F<&cc::MenuItem::unselected>)
MENU_BINDING(cc::MenuItem, MenuItem, rect, Member, F<&cc::MenuItem::rect>)

int lua_cc_MenuItem_register(lua_State* L) {
    // cc.MenuItem names "cc.Node" as its parent. setEnabled, selected and unselected are listed
    // here for cc::MenuItem, and MenuItemSprite lists its own entries of the same names further
    // down. Those entries are separate wrappers that read self as a cc::MenuItemSprite.
    return binding::register_class<cc::MenuItem>(
        L, "MenuItem", "cc.Node",
        {MENU_LINE(MenuItem, setEnabled), MENU_LINE(MenuItem, activate), MENU_LINE(MenuItem, isEnabled),
         MENU_LINE(MenuItem, selected), MENU_LINE(MenuItem, isSelected), MENU_LINE(MenuItem, unselected),
         MENU_LINE(MenuItem, rect)});
}

// ---------------------------------------------------------------- cc.MenuItemLabel

MENU_BINDING(cc::MenuItemLabel, MenuItemLabel, getDisabledColor, Member, F<&cc::MenuItemLabel::getDisabledColor>)
MENU_BINDING(cc::MenuItemLabel, MenuItemLabel, setString, Member, F<&cc::MenuItemLabel::setString>)
MENU_BINDING(cc::MenuItemLabel, MenuItemLabel, setLabel, Member, F<&cc::MenuItemLabel::setLabel>)
MENU_BINDING(cc::MenuItemLabel, MenuItemLabel, setDisabledColor, Member, F<&cc::MenuItemLabel::setDisabledColor>)
MENU_BINDING(cc::MenuItemLabel, MenuItemLabel, getLabel, Member, F<&cc::MenuItemLabel::getLabel>)

int lua_cc_MenuItemLabel_register(lua_State* L) {
    // The label item sits under "cc.MenuItem". setString and setLabel are separate entries, one
    // taking text and one taking a label object, as the engine signatures give them.
    return binding::register_class<cc::MenuItemLabel>(
        L, "MenuItemLabel", "cc.MenuItem",
        {MENU_LINE(MenuItemLabel, getDisabledColor), MENU_LINE(MenuItemLabel, setString),
         MENU_LINE(MenuItemLabel, setLabel), MENU_LINE(MenuItemLabel, setDisabledColor),
         MENU_LINE(MenuItemLabel, getLabel)});
}

// ---------------------------------------------------------------- cc.MenuItemFont

MENU_BINDING(cc::MenuItemFont, MenuItemFont, getFontSizeObj, Member, F<&cc::MenuItemFont::getFontSizeObj>)
MENU_BINDING(cc::MenuItemFont, MenuItemFont, getFontNameObj, Member, F<&cc::MenuItemFont::getFontNameObj>)
MENU_BINDING(cc::MenuItemFont, MenuItemFont, setFontSizeObj, Member, F<&cc::MenuItemFont::setFontSizeObj>)
MENU_BINDING(cc::MenuItemFont, MenuItemFont, setFontNameObj, Member, F<&cc::MenuItemFont::setFontNameObj>)
MENU_BINDING(cc::MenuItemFont, MenuItemFont, setFontName, Static, F<&cc::MenuItemFont::setFontName>)
MENU_BINDING(cc::MenuItemFont, MenuItemFont, getFontSize, Static, F<&cc::MenuItemFont::getFontSize>)
MENU_BINDING(cc::MenuItemFont, MenuItemFont, getFontName, Static, F<&cc::MenuItemFont::getFontName>)
MENU_BINDING(cc::MenuItemFont, MenuItemFont, setFontSize, Static, F<&cc::MenuItemFont::setFontSize>)

int lua_cc_MenuItemFont_register(lua_State* L) {
    // The four ...Obj methods are bound with kind Member and act on one item. setFontName,
    // getFontSize, getFontName and setFontSize are bound with kind Static, so they go through the
    // class rather than an instance. Mixing the two up in a MENU_BINDING changes how the binding
    // treats the first Lua argument.
    return binding::register_class<cc::MenuItemFont>(
        L, "MenuItemFont", "cc.MenuItemLabel",
        {MENU_LINE(MenuItemFont, getFontSizeObj), MENU_LINE(MenuItemFont, getFontNameObj),
         MENU_LINE(MenuItemFont, setFontSizeObj), MENU_LINE(MenuItemFont, setFontNameObj),
         MENU_LINE(MenuItemFont, setFontName), MENU_LINE(MenuItemFont, getFontSize),
         MENU_LINE(MenuItemFont, getFontName), MENU_LINE(MenuItemFont, setFontSize)});
}

// ---------------------------------------------------------------- cc.MenuItemAtlasFont

int lua_cc_MenuItemAtlasFont_register(lua_State* L) {
    // The empty list gives cc.MenuItemAtlasFont no methods of its own. It is still registered, so
    // objects of this type get their own class name and the parent "cc.MenuItemLabel".
    return binding::register_class<cc::MenuItemAtlasFont>(L, "MenuItemAtlasFont", "cc.MenuItemLabel", {});
}

// ---------------------------------------------------------------- cc.MenuItemSprite

MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, setEnabled, Member, F<&cc::MenuItemSprite::setEnabled>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, selected, Member, F<&cc::MenuItemSprite::selected>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, setNormalImage, Member, F<&cc::MenuItemSprite::setNormalImage>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, setDisabledImage, Member, F<&cc::MenuItemSprite::setDisabledImage>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, setSelectedImage, Member, F<&cc::MenuItemSprite::setSelectedImage>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, getDisabledImage, Member, F<&cc::MenuItemSprite::getDisabledImage>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, getSelectedImage, Member, F<&cc::MenuItemSprite::getSelectedImage>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, getNormalImage, Member, F<&cc::MenuItemSprite::getNormalImage>)
MENU_BINDING(cc::MenuItemSprite, MenuItemSprite, unselected, Member, F<&cc::MenuItemSprite::unselected>)

int lua_cc_MenuItemSprite_register(lua_State* L) {
    // Nine lines under "cc.MenuItem". The three image setters and three getters work per state
    // (normal, selected, disabled), and setEnabled, selected and unselected are rebound for the
    // sprite type.
    return binding::register_class<cc::MenuItemSprite>(
        L, "MenuItemSprite", "cc.MenuItem",
        {MENU_LINE(MenuItemSprite, setEnabled), MENU_LINE(MenuItemSprite, selected),
         MENU_LINE(MenuItemSprite, setNormalImage), MENU_LINE(MenuItemSprite, setDisabledImage),
         MENU_LINE(MenuItemSprite, setSelectedImage), MENU_LINE(MenuItemSprite, getDisabledImage),
         MENU_LINE(MenuItemSprite, getSelectedImage), MENU_LINE(MenuItemSprite, getNormalImage),
         MENU_LINE(MenuItemSprite, unselected)});
}

// ---------------------------------------------------------------- cc.MenuItemImage

MENU_BINDING(cc::MenuItemImage, MenuItemImage, setDisabledSpriteFrame, Member,
             F<&cc::MenuItemImage::setDisabledSpriteFrame>)
MENU_BINDING(cc::MenuItemImage, MenuItemImage, setSelectedSpriteFrame, Member,
             F<&cc::MenuItemImage::setSelectedSpriteFrame>)
MENU_BINDING(cc::MenuItemImage, MenuItemImage, setNormalSpriteFrame, Member,
             F<&cc::MenuItemImage::setNormalSpriteFrame>)

int lua_cc_MenuItemImage_register(lua_State* L) {
    // cc.MenuItemImage names "cc.MenuItemSprite" as parent and adds only the three sprite-frame
    // setters. Image getters and setters are the ones listed for MenuItemSprite.
    return binding::register_class<cc::MenuItemImage>(
        L, "MenuItemImage", "cc.MenuItemSprite",
        {MENU_LINE(MenuItemImage, setDisabledSpriteFrame), MENU_LINE(MenuItemImage, setSelectedSpriteFrame),
         MENU_LINE(MenuItemImage, setNormalSpriteFrame)});
}

// ---------------------------------------------------------------- cc.MenuItemToggle

MENU_BINDING(cc::MenuItemToggle, MenuItemToggle, setSubItems, Member, F<&cc::MenuItemToggle::setSubItems>)
MENU_BINDING(cc::MenuItemToggle, MenuItemToggle, getSelectedIndex, Member, F<&cc::MenuItemToggle::getSelectedIndex>)
MENU_BINDING(cc::MenuItemToggle, MenuItemToggle, addSubItem, Member, F<&cc::MenuItemToggle::addSubItem>)
MENU_BINDING(cc::MenuItemToggle, MenuItemToggle, getSelectedItem, Member, F<&cc::MenuItemToggle::getSelectedItem>)
MENU_BINDING(cc::MenuItemToggle, MenuItemToggle, setSelectedIndex, Member, F<&cc::MenuItemToggle::setSelectedIndex>)

int lua_cc_MenuItemToggle_register(lua_State* L) {
    // The toggle lists sub-item and index methods only. setSubItems replaces the set while
    // addSubItem appends one, and getSelectedItem follows whatever index setSelectedIndex last
    // gave.
    return binding::register_class<cc::MenuItemToggle>(
        L, "MenuItemToggle", "cc.MenuItem",
        {MENU_LINE(MenuItemToggle, setSubItems), MENU_LINE(MenuItemToggle, getSelectedIndex),
         MENU_LINE(MenuItemToggle, addSubItem), MENU_LINE(MenuItemToggle, getSelectedItem),
         MENU_LINE(MenuItemToggle, setSelectedIndex)});
}

// ---------------------------------------------------------------- cc.ScrollMenu
// Hand-written: a wrong stack size, or a self that is not a live scroll menu,
// is refused silently (no result, no error).

int lua_cc_ScrollMenu_create(lua_State* L) {
    // Exactly one stack value is accepted, as in cc.ScrollMenu:create() where the colon passes the
    // class table. That value is never read. Any other count returns no results, so the Lua caller
    // sees nil.
    if (lua_gettop(L) != 1) return 0;
    // The new object is pushed under "cc.ScrollMenu" rather than "cc.Menu", so Lua finds
    // setViewFrame on it.
    luaconv_push_object<cc::ScrollMenu>(L, "cc.ScrollMenu", cc::ScrollMenu::create());
    // One result: the object just pushed.
    return 1;
}

// Expects self and one rectangle value, which are read from stack indices 1 and 2.
int lua_cc_ScrollMenu_setViewFrame(lua_State* L) {
    // A call with one or three values returns here with no results and no error.
    if (lua_gettop(L) != 2) return 0;
    bridge_Error err;
    // Only index 1 is type-checked here. The rectangle at index 2 is left to luaconv_read_rect.
    if (!bridge_isusertype(L, 1, "cc.ScrollMenu", 0, &err)) return 0;
    // The userdata pointer is first taken as a cc::Ref* and only then cast down. That way the
    // static_cast applies any offset of the Ref base inside cc::ScrollMenu, which a direct cast
    // from void* would not.
    auto* menu = static_cast<cc::ScrollMenu*>(static_cast<cc::Ref*>(bridge_tousertype(L, 1, nullptr)));
    // A userdata that passed the type check can still hold a null object. That case returns
    // quietly like the others.
    if (!menu) return 0;
    cc::Rect frame;
    // A value that is not a rectangle table leaves the zero rectangle.
    luaconv_read_rect(L, 2, &frame, "cc.ScrollMenu:setViewFrame");
    // The reader's return value is not tested, so once self has passed the checks setViewFrame is
    // always called.
    menu->setViewFrame(frame);
    // Success returns no values, the same as every refusal path above. A Lua caller therefore
    // cannot tell them apart from the results.
    return 0;
}

// An engine-build class: it enters the class-name map only.
int lua_cc_ScrollMenu_register(lua_State* L) {
    // Both entries are LUA_MANUAL lines that point straight at the two hand-written functions
    // above instead of generated wrappers. The parent "cc.Menu" is named as for the generated
    // classes.
    return binding::register_class<cc::ScrollMenu>(
        L, "ScrollMenu", "cc.Menu",
        {LUA_MANUAL("create", lua_cc_ScrollMenu_create), LUA_MANUAL("setViewFrame", lua_cc_ScrollMenu_setViewFrame)},
        binding::TypeMaps::ClassTypesOnly);
}
