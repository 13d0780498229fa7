// Module "cc": the bindings of the menus, the menu items and the engine build's
// scrolling menu.
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "2d/Sprite.h"

#include "binding_templates/Manual.h"

#include "bindings/cc/lua_cc_module.h"

// ---------------------------------------------------------------- cc.Menu

BIND(Menu, setEnabled, Member, F<&cc::Menu::setEnabled>)
BIND(Menu, alignItemsVertically, Member, F<&cc::Menu::alignItemsVertically>)
BIND(Menu, isEnabled, Member, F<&cc::Menu::isEnabled>)
BIND(Menu, alignItemsHorizontallyWithPadding, Member, F<&cc::Menu::alignItemsHorizontallyWithPadding>)
BIND(Menu, alignItemsVerticallyWithPadding, Member, F<&cc::Menu::alignItemsVerticallyWithPadding>)
BIND(Menu, alignItemsHorizontally, Member, F<&cc::Menu::alignItemsHorizontally>)

// ---------------------------------------------------------------- cc.MenuItem

BIND(MenuItem, setEnabled, Member, F<&cc::MenuItem::setEnabled>)
BIND(MenuItem, activate, Member, F<&cc::MenuItem::activate>)
BIND(MenuItem, isEnabled, Member, F<&cc::MenuItem::isEnabled>)
BIND(MenuItem, selected, Member, F<&cc::MenuItem::selected>)
BIND(MenuItem, isSelected, Member, F<&cc::MenuItem::isSelected>)
BIND(MenuItem, unselected, Member, F<&cc::MenuItem::unselected>)
BIND(MenuItem, rect, Member, F<&cc::MenuItem::rect>)

// ---------------------------------------------------------------- cc.MenuItemLabel

BIND(MenuItemLabel, getDisabledColor, Member, F<&cc::MenuItemLabel::getDisabledColor>)
BIND(MenuItemLabel, setString, Member, F<&cc::MenuItemLabel::setString>)
BIND(MenuItemLabel, setLabel, Member, F<&cc::MenuItemLabel::setLabel>)
BIND(MenuItemLabel, setDisabledColor, Member, F<&cc::MenuItemLabel::setDisabledColor>)
BIND(MenuItemLabel, getLabel, Member, F<&cc::MenuItemLabel::getLabel>)

// ---------------------------------------------------------------- cc.MenuItemFont

BIND(MenuItemFont, getFontSizeObj, Member, F<&cc::MenuItemFont::getFontSizeObj>)
BIND(MenuItemFont, getFontNameObj, Member, F<&cc::MenuItemFont::getFontNameObj>)
BIND(MenuItemFont, setFontSizeObj, Member, F<&cc::MenuItemFont::setFontSizeObj>)
BIND(MenuItemFont, setFontNameObj, Member, F<&cc::MenuItemFont::setFontNameObj>)
BIND(MenuItemFont, setFontName, Static, F<&cc::MenuItemFont::setFontName>)
BIND(MenuItemFont, getFontSize, Static, F<&cc::MenuItemFont::getFontSize>)
BIND(MenuItemFont, getFontName, Static, F<&cc::MenuItemFont::getFontName>)
BIND(MenuItemFont, setFontSize, Static, F<&cc::MenuItemFont::setFontSize>)

// ---------------------------------------------------------------- cc.MenuItemAtlasFont

// ---------------------------------------------------------------- cc.MenuItemSprite

BIND(MenuItemSprite, setEnabled, Member, F<&cc::MenuItemSprite::setEnabled>)
BIND(MenuItemSprite, selected, Member, F<&cc::MenuItemSprite::selected>)
BIND(MenuItemSprite, setNormalImage, Member, F<&cc::MenuItemSprite::setNormalImage>)
BIND(MenuItemSprite, setDisabledImage, Member, F<&cc::MenuItemSprite::setDisabledImage>)
BIND(MenuItemSprite, setSelectedImage, Member, F<&cc::MenuItemSprite::setSelectedImage>)
BIND(MenuItemSprite, getDisabledImage, Member, F<&cc::MenuItemSprite::getDisabledImage>)
BIND(MenuItemSprite, getSelectedImage, Member, F<&cc::MenuItemSprite::getSelectedImage>)
BIND(MenuItemSprite, getNormalImage, Member, F<&cc::MenuItemSprite::getNormalImage>)
BIND(MenuItemSprite, unselected, Member, F<&cc::MenuItemSprite::unselected>)

// ---------------------------------------------------------------- cc.MenuItemImage

BIND(MenuItemImage, setDisabledSpriteFrame, Member, F<&cc::MenuItemImage::setDisabledSpriteFrame>)
BIND(MenuItemImage, setSelectedSpriteFrame, Member, F<&cc::MenuItemImage::setSelectedSpriteFrame>)
BIND(MenuItemImage, setNormalSpriteFrame, Member, F<&cc::MenuItemImage::setNormalSpriteFrame>)

// ---------------------------------------------------------------- cc.MenuItemToggle

BIND(MenuItemToggle, setSubItems, Member, F<&cc::MenuItemToggle::setSubItems>)
BIND(MenuItemToggle, getSelectedIndex, Member, F<&cc::MenuItemToggle::getSelectedIndex>)
BIND(MenuItemToggle, addSubItem, Member, F<&cc::MenuItemToggle::addSubItem>)
BIND(MenuItemToggle, getSelectedItem, Member, F<&cc::MenuItemToggle::getSelectedItem>)
BIND(MenuItemToggle, setSelectedIndex, Member, F<&cc::MenuItemToggle::setSelectedIndex>)

// ---------------------------------------------------------------- cc.ScrollMenu
// Hand-written: a wrong stack size, or a self that is not a live scroll menu,
// is refused silently (no result, no error).

BIND_MANUAL(ScrollMenu, create) {
    // ScrollMenu.create needs exactly one value on the stack and never reads it. Any other count
    // returns no results, so the Lua caller gets nil and no error is raised.
    if (lua_gettop(L) != 1) return 0;
    // The engine's create result is pushed under the Lua name "cc.ScrollMenu", so scripts see the
    // scroll menu's own methods. The new menu is not set up further here; its view frame stays as
    // create leaves it until setViewFrame is called.
    luaconv_push_object<cc::ScrollMenu>(L, "cc.ScrollMenu", cc::ScrollMenu::create());
    // There is one result, the pushed scroll menu.
    return 1;
}

// setViewFrame is a method call, so it needs two stack slots: self at index 1 and the rectangle at
// index 2. With any other count it returns before reading either.
BIND_MANUAL(ScrollMenu, setViewFrame) {
    if (lua_gettop(L) != 2) return 0;
    // silent_self gives null instead of raising when index 1 is not a live scroll menu, so the
    // method does nothing in that case.
    auto* menu = binding::silent_self<cc::ScrollMenu>(L, "cc.ScrollMenu");
    if (!menu) return 0;
    // The rectangle is declared before the read so that it already holds a value if the read
    // fails.
    cc::Rect frame;
    // A value that is not a rectangle table leaves the zero rectangle.
    luaconv_read_rect(L, 2, &frame, "cc.ScrollMenu:setViewFrame");
    // The result of luaconv_read_rect is not checked, so the frame is applied whether or not the
    // read succeeded. For example, passing a number clears the view frame to the zero rectangle.
    menu->setViewFrame(frame);
    // setViewFrame returns nothing to Lua.
    return 0;
}
