// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/MenuItem.h"

namespace cc {

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create() {
        auto* object = new MenuItemLabel();
        object->autorelease();
        return object;
    }

protected:
    MenuItemLabel() = default;
    ~MenuItemLabel() override = default;
};

class MenuItemAtlasFont : public MenuItemLabel {
public:
    static MenuItemAtlasFont* create() {
        auto* object = new MenuItemAtlasFont();
        object->autorelease();
        return object;
    }

protected:
    MenuItemAtlasFont() = default;
    ~MenuItemAtlasFont() override = default;
};

class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create() {
        auto* object = new MenuItemFont();
        object->autorelease();
        return object;
    }

protected:
    MenuItemFont() = default;
    ~MenuItemFont() override = default;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create() {
        auto* object = new MenuItemSprite();
        object->autorelease();
        return object;
    }

protected:
    MenuItemSprite() = default;
    ~MenuItemSprite() override = default;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create() {
        auto* object = new MenuItemImage();
        object->autorelease();
        return object;
    }

protected:
    MenuItemImage() = default;
    ~MenuItemImage() override = default;
};

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create() {
        auto* object = new MenuItemToggle();
        object->autorelease();
        return object;
    }

protected:
    MenuItemToggle() = default;
    ~MenuItemToggle() override = default;
};

}  // namespace cc
