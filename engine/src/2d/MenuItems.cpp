/*
 * Concrete menu items built on MenuItem. A label item shows one child node, scales it up while
 * selected and tints it grey while disabled; a font item builds that child as a system-font Label
 * from defaults shared by all font items. A sprite item keeps up to three image children and shows
 * one of them according to the enabled and selected flags; an image item builds those images from
 * files or sprite frames. A toggle item shows one sub-item at a time and steps to the next on each
 * activation. Each label or image is retained by the item as well as added as a child.
 */
#include "2d/MenuItems.h"

#include "2d/Sprite.h"
#include "text/Label.h"

namespace cc {

namespace {

template <class T>
T* autoreleasedItem(T* object, bool ok) {
    if (ok) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

// Defaults read when a font item is built; changing them affects only items built afterwards. The
// name lives in a function-local static so it is constructed on first use.
int g_fontSize = 32;
std::string& globalFontName() {
    static std::string name = "Marker Felt";
    return name;
}

}  // namespace

// ---------------------------------------------------------------- label item

MenuItemLabel::MenuItemLabel() = default;

MenuItemLabel::~MenuItemLabel() {
    // Releases the retain taken in setLabel.
    if (_label) _label->release();
}

MenuItemLabel* MenuItemLabel::create() { return create(nullptr, Callback()); }
MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, Callback()); }
MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    return autoreleasedItem(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    // Always succeeds; a null label gives an item of zero size.
    MenuItem::initWithCallback(callback);
    _originalScale = 1.f;
    _colorBackup = Color3B::WHITE;
    _disabledColor = Color3B(126, 126, 126);
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // The item itself, the current label, and a node that already has a parent are all ignored,
    // leaving everything unchanged.
    if (label == this || label == _label) return;
    if (label && label->getParent()) return;  // it belongs to another node
    if (label) {
        // The new label is retained and added before the old one goes, and the item takes the
        // label's size.
        label->retain();
        addChild(label);
        label->setAnchorPoint(Vec2(0.f, 0.f));
        setContentSize(label->getContentSize());
    } else {
        setContentSize(Size(0.f, 0.f));
    }
    if (_label) {
        // The old label is removed only if it is still this item's child; its own retain is then
        // released.
        if (_label->getParent() == this) removeChild(_label, true);
        _label->release();
    }
    _label = label;
}

void MenuItemLabel::setString(const std::string& text) {
    // _string is kept even when the child is not a Label; only a Label is updated and resized.
    _string = text;
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setString(text);
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::activate() {
    if (!_enabled) return;
    if (_zoomed) {
        // The zoom is undone before the callback, so the callback sees the item at its original
        // scale.
        setScale(_originalScale);
        _zoomed = false;
    }
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    if (!_zoomed) {
        // The scale is recorded only on the first selection, so repeated calls do not compound:
        // scale 1 goes to 1.2, never 1.44.
        _originalScale = getScale();
        _zoomed = true;
    }
    setScale(_originalScale * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    if (_zoomed) {
        setScale(_originalScale);
        _zoomed = false;
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Only a real change swaps colours: disabling saves the label's colour and shows
    // (126,126,126), and enabling restores the saved colour. A repeated setEnabled(false)
    // therefore never saves grey as the backup.
    if (_enabled != enabled && _label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

MenuItemAtlasFont* MenuItemAtlasFont::create() {
    auto* item = new MenuItemAtlasFont();
    // An atlas-font item starts as an empty label item.
    return autoreleasedItem(item, item->initWithLabel(nullptr, Callback()));
}

// ---------------------------------------------------------------- font item

MenuItemFont::MenuItemFont() : _fontSize(g_fontSize), _fontName(globalFontName()) {}

// These static setters change the defaults for later items, whereas setFontSizeObj and
// setFontNameObj change one item.
void MenuItemFont::setFontSize(int size) { g_fontSize = size; }
int MenuItemFont::getFontSize() { return g_fontSize; }
void MenuItemFont::setFontName(const std::string& name) { globalFontName() = name; }
const std::string& MenuItemFont::getFontName() { return globalFontName(); }

MenuItemFont* MenuItemFont::create() { return create("", Callback()); }
MenuItemFont* MenuItemFont::create(const std::string& text) { return create(text, Callback()); }
MenuItemFont* MenuItemFont::create(const std::string& text, const Callback& callback) {
    auto* item = new MenuItemFont();
    return autoreleasedItem(item, item->initWithString(text, callback));
}

bool MenuItemFont::initWithString(const std::string& text, const Callback& callback) {
    // The defaults are read again here, picking up any change made since construction.
    _fontSize = g_fontSize;
    _fontName = globalFontName();
    Label* label = Label::createWithSystemFont(text, _fontName, float(_fontSize));
    // If the system-font label cannot be made, an empty Label takes its place.
    if (!initWithLabel(label ? label : Label::create(), callback)) return false;
    setString(text);
    return true;
}

void MenuItemFont::setFontSizeObj(int size) {
    _fontSize = size;
    // Only a Label child follows the new size, and the item's size is then refreshed from it.
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontSize(float(size));
        setContentSize(label->getContentSize());
    }
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    _fontName = name;
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontName(name);
        setContentSize(label->getContentSize());
    }
}

// ---------------------------------------------------------------- sprite item

MenuItemSprite::MenuItemSprite() = default;

MenuItemSprite::~MenuItemSprite() {
    // Releases the retains taken in replaceImage.
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->release();
}

MenuItemSprite* MenuItemSprite::create() { return create(nullptr, nullptr, nullptr, Callback()); }
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, Callback());
}
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    auto* item = new MenuItemSprite();
    return autoreleasedItem(item, item->initWithNormalSprite(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    MenuItem::initWithCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
    // Used by all three image setters. The current image, the item itself and an image with a
    // parent are ignored. Otherwise the new image is retained, added at z 0 and anchored at (0,0),
    // then the old one is removed and released.
    if (image == slot || image == this) return;
    if (image && image->getParent()) return;  // it belongs to another node
    if (image) {
        image->retain();
        addChild(image, zOrder);
        image->setAnchorPoint(Vec2(0.f, 0.f));
    }
    if (slot) {
        if (slot->getParent() == this) removeChild(slot, true);
        slot->release();
    }
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    Node* before = _normalImage;
    replaceImage(_normalImage, image, 0);
    // A refused image changes nothing; otherwise the item takes the normal image's size, or zero
    // size when there is none.
    if (_normalImage == before) return;
    setContentSize(_normalImage ? _normalImage->getContentSize() : Size(0.f, 0.f));
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    // The selected and disabled images never change the item's size.
    replaceImage(_selectedImage, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabledImage, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled beats selected, and normal is the fallback. For example, a disabled item with no
    // disabled image still shows the normal image.
    bool useDisabled = !_enabled && _disabledImage;
    bool useSelected = _enabled && _selected && _selectedImage;
    if (_normalImage) _normalImage->setVisible(!useDisabled && !useSelected);
    if (_selectedImage) _selectedImage->setVisible(useSelected);
    if (_disabledImage) _disabledImage->setVisible(useDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

MenuItemImage* MenuItemImage::create() {
    auto* item = new MenuItemImage();
    return autoreleasedItem(item, item->initWithNormalSprite(nullptr, nullptr, nullptr, Callback()));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    // An empty file name gives no image for that state.
    auto sprite = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    auto* item = new MenuItemImage();
    return autoreleasedItem(item, item->initWithNormalSprite(sprite(normalImage), sprite(selectedImage),
                                                             sprite(disabledImage), Callback()));
}

MenuItemImage::~MenuItemImage() {
    for (SpriteFrame* frame : {_normalFrame, _selectedFrame, _disabledFrame})
        if (frame) frame->release();
}

void MenuItemImage::keepFrame(SpriteFrame*& slot, SpriteFrame* frame) {
    // Retaining before releasing keeps a frame that is set again alive.
    if (frame) frame->retain();
    if (slot) slot->release();
    slot = frame;
}

Node* MenuItemImage::spriteOf(SpriteFrame* frame) { return frame ? Sprite::createWithSpriteFrame(frame) : nullptr; }

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // The frame stays retained in its own slot beside the sprite built from it; a null frame
    // clears the image.
    keepFrame(_normalFrame, frame);
    setNormalImage(spriteOf(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    keepFrame(_selectedFrame, frame);
    setSelectedImage(spriteOf(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    keepFrame(_disabledFrame, frame);
    setDisabledImage(spriteOf(frame));
}

// ---------------------------------------------------------------- toggle item

MenuItemToggle* MenuItemToggle::create() { return createWithCallback(Callback(), Vector<MenuItem*>()); }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithCallback(Callback(), items);
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    return autoreleasedItem(toggle, toggle->initWithCallback(callback, items));
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
    MenuItem::initWithCallback(callback);
    setSubItems(items);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    // The first sub-item added to an empty toggle becomes the shown one; later ones only join the
    // list.
    if (!item || item == this) return;
    _subItems.pushBack(item);
    if (_selectedIndex == NONE) setSelectedIndex(0);
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items) {
    Vector<MenuItem*> kept = items;  // the new items stay alive while the old ones go
    // The shown item is removed with cleanup before the list is rebuilt, and null entries and the
    // toggle itself are dropped.
    if (MenuItem* shown = getSelectedItem())
        if (shown->getParent() == this) removeChild(shown, true);
    _subItems.clear();
    for (MenuItem* item : kept)
        if (item && item != this) _subItems.pushBack(item);
    // Resetting to NONE lets setSelectedIndex(0) show the first new item even if index 0 was shown
    // before; with no items the index stays NONE.
    _selectedIndex = NONE;
    setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    // An out-of-range or unchanged index does nothing. The previous item is removed without
    // cleanup because it stays in the list to be shown again.
    if (index >= static_cast<unsigned int>(_subItems.size()) || index == _selectedIndex) return;
    if (MenuItem* shown = getSelectedItem())
        if (shown->getParent() == this) removeChild(shown, false);
    _selectedIndex = index;
    MenuItem* item = _subItems.at(static_cast<ssize_t>(index));
    if (!item->getParent()) addChild(item, 0);
    // The toggle takes the shown item's size and centres it, so the toggle's hit box follows the
    // current sub-item.
    const Size& s = item->getContentSize();
    setContentSize(s);
    item->setPosition(s.width / 2.f, s.height / 2.f);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    if (_selectedIndex == NONE) return nullptr;
    return _subItems.at(static_cast<ssize_t>(_selectedIndex));
}

void MenuItemToggle::activate() {
    if (!_enabled) return;
    // Steps before the callback so the callback sees the new index; with 3 items, index 2 wraps to
    // 0.
    if (!_subItems.empty()) setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    // The change reaches every sub-item, so label and sprite sub-items update their look too.
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

}  // namespace cc
