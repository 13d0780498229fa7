// The menu item family: items shown as a label, as sprites (one image per
// state) and as a toggle between sub-items.
#pragma once
#include <string>

#include "2d/MenuItem.h"
#include "base/Types.h"
#include "base/Vector.h"

namespace cc {

class SpriteFrame;

// An item shown as a label node. The label is a child at the item's origin and
// gives the item its size; a disabled item shows the label in the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create();
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const Callback& callback);
    virtual bool initWithLabel(Node* label, const Callback& callback);

    Node* getLabel() const { return _label; }
    // Replaces the label; null removes it. The item itself is refused.
    virtual void setLabel(Node* label);
    // The text of the item; a label that shows text shows it too.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _string; }
    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }

    // Selection zooms the item to 1.2 times its scale; activation and
    // unselection bring the scale back.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel();
    ~MenuItemLabel() override;

    Node* _label = nullptr;  // retained
    std::string _string;
    Color3B _colorBackup = Color3B::WHITE;
    Color3B _disabledColor = Color3B(126, 126, 126);
    float _originalScale = 1.f;
    bool _zoomed = false;
};

// A label item whose glyphs come from a character map image.
class MenuItemAtlasFont : public MenuItemLabel {
public:
    static MenuItemAtlasFont* create();

protected:
    MenuItemAtlasFont() = default;
    ~MenuItemAtlasFont() override = default;
};

// A label item made with a font: the process-wide font name and size give
// every new item its font; each item keeps its own afterwards.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create();
    static MenuItemFont* create(const std::string& text);
    static MenuItemFont* create(const std::string& text, const Callback& callback);
    virtual bool initWithString(const std::string& text, const Callback& callback);

    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    // Each changes the item's label too.
    void setFontSizeObj(int size);
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return _fontName; }

protected:
    MenuItemFont();
    ~MenuItemFont() override = default;
    int _fontSize;
    std::string _fontName;
};

// An item shown as one of three nodes: the normal image, the selected image
// while it is selected, and the disabled image while it is disabled (each
// falling back to the normal image when it is not set).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create();
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    // Each replaces the image of its state; null removes it. A node that is
    // the item itself or already has another parent is refused.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite();
    ~MenuItemSprite() override;
    void replaceImage(Node*& slot, Node* image, int zOrder);
    virtual void updateImagesVisibility();

    Node* _normalImage = nullptr;  // each retained
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

// A sprite item whose images come from image files or sprite frames.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    // Sprites of the image files; an empty or missing file leaves that state
    // without an image.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage = "");
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
    // The frames last given for each state (null when none).
    SpriteFrame* getNormalSpriteFrame() const { return _normalFrame; }
    SpriteFrame* getSelectedSpriteFrame() const { return _selectedFrame; }
    SpriteFrame* getDisabledSpriteFrame() const { return _disabledFrame; }

protected:
    MenuItemImage() = default;
    ~MenuItemImage() override;
    static void keepFrame(SpriteFrame*& slot, SpriteFrame* frame);
    // The sprite that shows a frame; null for a null frame.
    static Node* spriteOf(SpriteFrame* frame);

    SpriteFrame* _normalFrame = nullptr;  // each retained
    SpriteFrame* _selectedFrame = nullptr;
    SpriteFrame* _disabledFrame = nullptr;
};

// An item that shows one of its sub-items and moves to the next on each
// activation, wrapping at the end.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* createWithCallback(const Callback& callback, const Vector<MenuItem*>& items);
    using MenuItem::initWithCallback;
    virtual bool initWithCallback(const Callback& callback, const Vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    // Replaces every sub-item and shows the first one.
    void setSubItems(const Vector<MenuItem*>& items);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // An index past the last sub-item is refused.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    // The shown sub-item; null without sub-items.
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;
    ~MenuItemToggle() override = default;

    // No sub-item is shown yet.
    static constexpr unsigned int NONE = 0xffffffffu;
    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = NONE;
};

}  // namespace cc
