// Buttons, check boxes, image views, loading bars and sliders.
#include "ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "events/Touch.h"
#include "math/Whole.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "text/Label.h"
#include "ui/Scale9Sprite.h"

#include "FrameImage.h"
#include "Made.h"

namespace cc {
namespace ui {

namespace {
using detail::made;

// Grey laid on the normal image of a button or slider ball when no disabled image was loaded.
const Color3B DISABLED_TINT{128, 128, 128};

// Makes a renderer with nine-slicing off and adds it as a protected child at depth z. The widgets
// use -3 for a slider's bar, -2 for images and -1 for what sits on top.
Scale9Sprite* addRenderer(ProtectedNode* owner, int z) {
    Scale9Sprite* r = Scale9Sprite::create();
    r->setScale9Enabled(false);
    owner->addOwnProtectedChild(r, z, -1);
    return r;
}

// Fits a renderer to the widget: nine-sliced ones take the size, the others
// are scaled from their texture size. Renderers sit at the widget's centre.
void fitRenderer(Scale9Sprite* r, const Size& size, bool ignore, bool scale9) {
    // In ignore mode an unsliced renderer goes back to its original size; a sliced one, or any
    // renderer outside ignore mode, takes the given size.
    if (!r) return;
    r->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    if (ignore && !scale9) {
        r->setPreferredSize(r->getOriginalSize());
    } else {
        r->setPreferredSize(size);
    }
}
}  // namespace

// Loads a file, or for PLIST a sprite frame, into renderer while keeping its cap insets. The
// scale-9 flag is read before the load and set again after it, so the renderer keeps its slicing
// mode. An empty name or a null renderer returns false without touching anything.
bool loadRendererTexture(Scale9Sprite* renderer, const std::string& name, Widget::TextureResType type) {
    if (!renderer || name.empty()) return false;
    bool scale9 = renderer->isScale9Enabled();
    Rect insets = renderer->getCapInsets();
    bool ok = type == Widget::TextureResType::PLIST ? renderer->initWithSpriteFrameName(name, insets)
                                                    : renderer->initWithFile(name, Rect::ZERO, insets);
    renderer->setScale9Enabled(scale9);
    return ok;
}

// ================================================================== Button

// The renderers exist from construction, so a button that was never
// initialised is still whole; init finds them made.
Button::Button() { Button::initRenderer(); }
Button::~Button() = default;

Button* Button::create() { return made(new Button()); }

// If init fails the button is deleted; on success it goes to autorelease.
Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    auto* b = new Button();
    if (b->init(normalImage, selectedImage, disableImage, texType)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

Ref* Button::createInstance() { return create(); }

// Touch is enabled so presses reach the button.
bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    // Runs the virtual init, Button::init here, before loading the three images.
    if (!init()) return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

// The guard means later calls add no second set beyond the constructor's. The three images share
// depth -2, and the title sits above them at -1.
void Button::initRenderer() {
    if (_titleRenderer) return;
    _buttonNormalRenderer = addRenderer(this, -2);
    _buttonClickedRenderer = addRenderer(this, -2);
    _buttonDisabledRenderer = addRenderer(this, -2);
    // Starts with empty text in the default system font at 14 points.
    _titleRenderer = Label::createWithSystemFont("", "", 14.f);
    _titleRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addOwnProtectedChild(_titleRenderer, -1, -1);
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    // Normal comes first because it is the image that sets the content size.
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    // The name and type are kept even when loading fails, so a clone tries them again.
    _normalFileName = normal;
    _normalTexType = texType;
    _normalTextureLoaded = loadRendererTexture(_buttonNormalRenderer, normal, texType);
    // A failed load zeroes the stored size, and getVirtualRendererSize then falls back to the
    // title.
    _normalTextureSize = _normalTextureLoaded ? _buttonNormalRenderer->getOriginalSize() : Size::ZERO;
    // Only the normal image changes the content size; the pressed and disabled loads just refit
    // the renderers.
    updateContentSizeWithTextureSize(_normalTextureSize);
    setBrightStyle(BrightStyle::NONE);
    setBright(_bright);
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    _clickedFileName = selected;
    _pressedTexType = texType;
    _pressedTextureLoaded = loadRendererTexture(_buttonClickedRenderer, selected, texType);
    adaptRenderers();
    setBrightStyle(BrightStyle::NONE);
    setBright(_bright);
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    _disabledFileName = disabled;
    _disabledTexType = texType;
    _disabledTextureLoaded = loadRendererTexture(_buttonDisabledRenderer, disabled, texType);
    adaptRenderers();
    setBrightStyle(BrightStyle::NONE);
    setBright(_bright);
}

// Gives all three renderers the same insets, each stored for copySpecialProperties.
void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets) {
    _capInsetsNormal = capInsets;
    _buttonNormalRenderer->setCapInsets(capInsets);
}
void Button::setCapInsetsPressedRenderer(const Rect& capInsets) {
    _capInsetsPressed = capInsets;
    _buttonClickedRenderer->setCapInsets(capInsets);
}
void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    _capInsetsDisabled = capInsets;
    _buttonDisabledRenderer->setCapInsets(capInsets);
}

// Slicing forces ignore mode off while remembering the previous setting; turning slicing off
// restores it.
void Button::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _buttonNormalRenderer->setScale9Enabled(enabled);
    _buttonClickedRenderer->setScale9Enabled(enabled);
    _buttonDisabledRenderer->setScale9Enabled(enabled);
    if (enabled) {
        bool ignore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        // Saved after the call because that call, when sizes are not unified, writes false into
        // _prevIgnoreSize.
        _prevIgnoreSize = ignore;
    } else {
        ignoreContentAdaptWithSize(_prevIgnoreSize);
    }
    adaptRenderers();
}

// With unified size every value passes straight through, unrecorded. Otherwise a sliced button
// refuses to turn ignore mode on, and each accepted value is recorded for setScale9Enabled to
// restore.
void Button::ignoreContentAdaptWithSize(bool ignore) {
    if (_unifySize) {
        Widget::ignoreContentAdaptWithSize(ignore);
        return;
    }
    if (!_scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        _prevIgnoreSize = ignore;
    }
}

// Unified size reports the content size, then the loaded normal image's size. A button without
// that image measures its title, so a text-only button fits its text.
Size Button::getVirtualRendererSize() const {
    if (_unifySize) return _contentSize;
    if (_normalTextureLoaded) return _normalTextureSize;
    Size title = _titleRenderer ? _titleRenderer->getContentSize() : Size::ZERO;
    return title;
}

// Disabled wins over highlighted; otherwise the pressed or the normal renderer.
Node* Button::getVirtualRenderer() {
    if (!_bright) return _buttonDisabledRenderer;
    return _highlight ? _buttonClickedRenderer : _buttonNormalRenderer;
}

// Returns the first visible of the three; show keeps at most one visible, and null comes back when
// all are hidden.
Scale9Sprite* Button::getShownRenderer() const {
    for (Scale9Sprite* r : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisabledRenderer})
        if (r->isVisible()) return r;
    return nullptr;
}

// Every renderer is reset to scale 1 and white before the chosen one shows, so a zoom or grey tint
// from an earlier state never carries over. A null renderer hides all three. The title takes the
// same scale.
void Button::show(Scale9Sprite* renderer, float scale) {
    for (Scale9Sprite* r : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisabledRenderer}) {
        r->setVisible(r == renderer);
        r->setScale(1.f);
        r->setColor(Color3B::WHITE);
    }
    if (renderer) renderer->setScale(scale);
    if (_titleRenderer) _titleRenderer->setScale(scale);
}

void Button::onPressStateChangedToNormal() { show(_buttonNormalRenderer, 1.f); }

void Button::onPressStateChangedToPressed() {
    // With a pressed image, the zoom applies only if pressed action is enabled. Without one, the
    // normal image always zooms so a press still shows; a zoom scale of 0.1 gives 1.1.
    if (_pressedTextureLoaded)
        show(_buttonClickedRenderer, _pressedActionEnabled ? 1.f + _zoomScale : 1.f);
    else
        show(_buttonNormalRenderer, 1.f + _zoomScale);
}

// Without a disabled image the normal image shows greyed; the next show resets it to white.
void Button::onPressStateChangedToDisabled() {
    if (_disabledTextureLoaded) {
        show(_buttonDisabledRenderer, 1.f);
    } else {
        show(_buttonNormalRenderer, 1.f);
        _buttonNormalRenderer->setColor(DISABLED_TINT);
    }
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

void Button::adaptRenderers() {
    // Refits all three to the content size and copies the widget's flip flags onto them; the title
    // stays centred.
    if (!_buttonNormalRenderer) return;
    for (Scale9Sprite* r : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisabledRenderer}) {
        fitRenderer(r, _contentSize, _ignoreSize, _scale9Enabled);
        r->setFlippedX(_flippedX);
        r->setFlippedY(_flippedY);
    }
    if (_titleRenderer) _titleRenderer->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
}

void Button::setTitleText(const std::string& text) {
    _titleRenderer->setString(text);
    // Only a text-only button in ignore mode resizes to its new title.
    if (_ignoreSize && !_normalTextureLoaded) updateContentSizeWithTextureSize(getVirtualRendererSize());
}
const std::string& Button::getTitleText() const { return _titleRenderer->getString(); }
void Button::setTitleColor(const Color3B& color) { _titleRenderer->setColor(color); }
Color3B Button::getTitleColor() const { return _titleRenderer->getColor(); }
void Button::setTitleFontSize(float size) { _titleRenderer->setSystemFontSize(size); }
float Button::getTitleFontSize() const { return _titleRenderer->getSystemFontSize(); }
// The name is also kept in _titleFontName, which is what getTitleFontName returns.
void Button::setTitleFontName(const std::string& fontName) {
    _titleFontName = fontName;
    _titleRenderer->setSystemFontName(fontName);
}
const std::string& Button::getTitleFontName() const { return _titleFontName; }

Widget* Button::createCloneInstance() { return create(); }

// Copies another button's setup and ignores anything that is not a Button. _prevIgnoreSize is
// copied before setScale9Enabled so that turning slicing off restores the source's ignore mode.
// Slicing is set before the textures so that loadRendererTexture keeps it.
void Button::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<Button*>(widget);
    if (!m) return;
    _prevIgnoreSize = m->_prevIgnoreSize;
    setScale9Enabled(m->_scale9Enabled);
    loadTextureNormal(m->_normalFileName, m->_normalTexType);
    loadTexturePressed(m->_clickedFileName, m->_pressedTexType);
    loadTextureDisabled(m->_disabledFileName, m->_disabledTexType);
    setCapInsetsNormalRenderer(m->_capInsetsNormal);
    setCapInsetsPressedRenderer(m->_capInsetsPressed);
    setCapInsetsDisabledRenderer(m->_capInsetsDisabled);
    // Title settings come after the textures, so a text-only clone resizes to the copied title.
    setTitleText(m->getTitleText());
    setTitleFontName(m->getTitleFontName());
    setTitleFontSize(m->getTitleFontSize());
    setTitleColor(m->getTitleColor());
    setPressedActionEnabled(m->_pressedActionEnabled);
    setZoomScale(m->_zoomScale);
}

// ================================================================== CheckBox

CheckBox::CheckBox() { CheckBox::initRenderer(); }
CheckBox::~CheckBox() = default;

CheckBox* CheckBox::create() { return made(new CheckBox()); }

// Textures that fail to load still leave a usable box; only a failed create gives null.
CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    CheckBox* box = create();
    if (box) box->loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return box;
}

Ref* CheckBox::createInstance() { return create(); }

bool CheckBox::init() {
    if (!Widget::init()) return false;
    // Starts unselected, which hides both crosses.
    setSelected(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::initRenderer() {
    // The guard keeps the constructor's renderers the only set; all five sit at depth -2.
    if (_backGroundBoxRenderer) return;
    _backGroundBoxRenderer = addRenderer(this, -2);
    _backGroundSelectedBoxRenderer = addRenderer(this, -2);
    _frontCrossRenderer = addRenderer(this, -2);
    _backGroundBoxDisabledRenderer = addRenderer(this, -2);
    _frontCrossDisabledRenderer = addRenderer(this, -2);
}

// Records the name for cloning, and the type in the one _texType shared by all five images, so a
// clone uses the last type loaded. onSizeChanged then refits every renderer.
void CheckBox::load(Scale9Sprite* renderer, std::string& name, const std::string& file, TextureResType type) {
    name = file;
    _texType = type;
    loadRendererTexture(renderer, file, type);
    onSizeChanged();
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::loadTextureBackGround(const std::string& file, TextureResType type) {
    load(_backGroundBoxRenderer, _backGroundFileName, file, type);
    // Only the background image sets the content size.
    updateContentSizeWithTextureSize(_backGroundBoxRenderer->getOriginalSize());
}
void CheckBox::loadTextureBackGroundSelected(const std::string& file, TextureResType type) {
    load(_backGroundSelectedBoxRenderer, _backGroundSelectedFileName, file, type);
}
void CheckBox::loadTextureFrontCross(const std::string& file, TextureResType type) {
    load(_frontCrossRenderer, _frontCrossFileName, file, type);
}
void CheckBox::loadTextureBackGroundDisabled(const std::string& file, TextureResType type) {
    load(_backGroundBoxDisabledRenderer, _backGroundDisabledFileName, file, type);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& file, TextureResType type) {
    load(_frontCrossDisabledRenderer, _frontCrossDisabledFileName, file, type);
}

// The flag is stored even before renderers exist. The shown cross follows brightness, with the
// disabled cross used when dimmed.
void CheckBox::setSelected(bool selected) {
    _isSelected = selected;
    if (!_frontCrossRenderer) return;
    _frontCrossRenderer->setVisible(selected && _bright);
    _frontCrossDisabledRenderer->setVisible(selected && !_bright);
}

void CheckBox::releaseUpEvent() {
    // The retain keeps the box alive if a callback releases it. The toggle runs after the base
    // release handling, and the event carries the new state.
    retain();
    Widget::releaseUpEvent();
    setSelected(!_isSelected);
    dispatchSelectChangedEvent(_isSelected);
    release();
}

void CheckBox::dispatchSelectChangedEvent(bool selected) {
    EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    retain();
    // Each callback is copied before it runs, so a callback that replaces or clears its member
    // does not destroy the function being called. The typed callback runs first, then the generic
    // one with the event as an int.
    if (_checkBoxEventCallback) {
        ccCheckBoxCallback callback = _checkBoxEventCallback;
        callback(this, type);
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(type));
    }
    release();
}

void CheckBox::onPressStateChangedToNormal() {
    _backGroundBoxRenderer->setVisible(true);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
    _frontCrossRenderer->setVisible(_isSelected);
}

// The front cross keeps its visibility, so a selected box still shows its cross while pressed.
void CheckBox::onPressStateChangedToPressed() {
    _backGroundBoxRenderer->setVisible(false);
    _backGroundSelectedBoxRenderer->setVisible(true);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
}

// For a selected box, the disabled cross replaces the normal one.
void CheckBox::onPressStateChangedToDisabled() {
    _backGroundBoxRenderer->setVisible(false);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(true);
    _frontCrossRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(_isSelected);
}

// Reports the background's original size whatever the ignore setting.
Size CheckBox::getVirtualRendererSize() const {
    return _backGroundBoxRenderer ? _backGroundBoxRenderer->getOriginalSize() : Size::ZERO;
}
Node* CheckBox::getVirtualRenderer() { return _backGroundBoxRenderer; }

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    if (!_backGroundBoxRenderer) return;
    // Check box renderers are never sliced, so in ignore mode they keep their original size and
    // otherwise stretch.
    for (Scale9Sprite* r : {_backGroundBoxRenderer, _backGroundSelectedBoxRenderer, _frontCrossRenderer,
                            _backGroundBoxDisabledRenderer, _frontCrossDisabledRenderer})
        fitRenderer(r, _contentSize, _ignoreSize, false);
}

Widget* CheckBox::createCloneInstance() { return create(); }

// Textures come first so the selection set afterwards shows the right cross; the typed callback is
// shared with the source.
void CheckBox::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<CheckBox*>(widget);
    if (!m) return;
    loadTextures(m->_backGroundFileName, m->_backGroundSelectedFileName, m->_frontCrossFileName,
                 m->_backGroundDisabledFileName, m->_frontCrossDisabledFileName, m->_texType);
    setSelected(m->_isSelected);
    _checkBoxEventCallback = m->_checkBoxEventCallback;
}

// ================================================================== ImageView

ImageView::ImageView() { ImageView::initRenderer(); }
ImageView::~ImageView() = default;

ImageView* ImageView::create() { return made(new ImageView()); }

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    // The view is returned even if the image fails to load.
    ImageView* view = create();
    if (view) view->loadTexture(imageFileName, texType);
    return view;
}

Ref* ImageView::createInstance() { return create(); }

bool ImageView::init() { return Widget::init(); }

void ImageView::initRenderer() {
    if (!_imageRenderer) _imageRenderer = addRenderer(this, -1);
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    // An empty name keeps the current image.
    if (fileName.empty()) return;
    _textureFile = fileName;
    _imageTexType = texType;
    loadRendererTexture(_imageRenderer, fileName, texType);
    _imageTextureSize = _imageRenderer->getOriginalSize();
    updateContentSizeWithTextureSize(_imageTextureSize);
}

// Recuts the renderer from its own current sprite using rect and the stored insets, then resizes
// the widget to the new original size. With no sprite nothing changes.
void ImageView::setTextureRect(const Rect& rect) {
    Sprite* source = _imageRenderer->getSprite();
    if (!source) return;
    // Retained across updateWithSprite because the renderer's own sprite is passed back into it.
    source->retain();
    _imageRenderer->updateWithSprite(source, rect, false, _capInsets);
    source->release();
    _imageTextureSize = _imageRenderer->getOriginalSize();
    updateContentSizeWithTextureSize(_imageTextureSize);
}

// Slicing forces ignore mode off. The stored insets are applied again, since setCapInsets forwards
// them only while slicing, and the renderer is refitted.
void ImageView::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _imageRenderer->setScale9Enabled(enabled);
    if (enabled) ignoreContentAdaptWithSize(false);
    setCapInsets(_capInsets);
    onSizeChanged();
}

// A sliced image view never enters ignore mode; other values pass to Widget.
void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    if (!_scale9Enabled || !ignore) Widget::ignoreContentAdaptWithSize(ignore);
}

// Always stored, so insets set while unsliced take effect once slicing is turned on.
void ImageView::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    if (_scale9Enabled) _imageRenderer->setCapInsets(capInsets);
}

Size ImageView::getVirtualRendererSize() const { return _imageTextureSize; }
Node* ImageView::getVirtualRenderer() { return _imageRenderer; }

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    if (_imageRenderer) fitRenderer(_imageRenderer, _contentSize, _ignoreSize, _scale9Enabled);
}

Widget* ImageView::createCloneInstance() { return create(); }

void ImageView::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<ImageView*>(widget);
    if (!m) return;
    setScale9Enabled(m->_scale9Enabled);
    loadTexture(m->_textureFile, m->_imageTexType);
    setCapInsets(m->_capInsets);
}

// ================================================================== LoadingBar

LoadingBar::LoadingBar() { LoadingBar::initRenderer(); }
// Releases the frame that loadTexture retained.
LoadingBar::~LoadingBar() {
    if (_barFrame) _barFrame->release();
}

LoadingBar* LoadingBar::create() { return made(new LoadingBar()); }

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    // Texture first, then percent; a failed texture still leaves a bar.
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(textureName, texType);
    bar->setPercent(percentage);
    return bar;
}

Ref* LoadingBar::createInstance() { return create(); }

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::initRenderer() {
    if (_barRenderer) return;
    _barRenderer = addRenderer(this, -1);
    // Left anchor at first; updateBar sets it for the direction.
    _barRenderer->setAnchorPoint(Vec2(0.f, 0.5f));
}

// An empty name keeps the current bar.
void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    if (texture.empty()) return;
    _textureFile = texture;
    _renderBarTexType = texType;
    SpriteFrame* frame = nullptr;
    // A PLIST frame comes from the frame cache and is dropped if it has no texture; otherwise the
    // image is loaded and wrapped whole in a new frame.
    if (texType == TextureResType::PLIST) {
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(texture);
        if (frame && !frame->getTexture()) frame = nullptr;
    } else if (Texture2D* tex = TextureCache::getInstance()->addImage(texture)) {
        frame = SpriteFrame::createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize()));
    }
    // The new frame is retained before the old one is released, so loading the same frame again
    // cannot free it in between.
    if (frame) frame->retain();
    if (_barFrame) _barFrame->release();
    _barFrame = frame;
    // A trimmed frame's bar is as large as its original image.
    _barRendererTextureSize = frame ? detail::FrameImage::of(frame->getRect(), frame->isRotated(), frame->getOffset(),
                                                             frame->getOriginalSize())
                                          .originalSize
                                    : Size::ZERO;
    updateContentSizeWithTextureSize(_barRendererTextureSize);
    updateBar();
}

void LoadingBar::setPercent(float percent) {
    // Clamped to 0..100: 150 becomes 100, and NaN fails the test and becomes 0. An unchanged value
    // skips the redraw.
    if (!(percent >= 0.f)) percent = 0.f;  // NaN too
    if (percent > 100.f) percent = 100.f;
    if (_percent == percent) return;
    _percent = percent;
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    if (_direction == direction) return;
    _direction = direction;
    updateBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    // Slicing forces ignore mode off.
    if (enabled) ignoreContentAdaptWithSize(false);
    updateBar();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    updateBar();
}

Size LoadingBar::getVirtualRendererSize() const { return _barRendererTextureSize; }
Node* LoadingBar::getVirtualRenderer() { return _barRenderer; }

Rect LoadingBar::getFilledRect() const {
    // Example: width 200 at 25 percent is 50 wide, at x 0 for LEFT and x 150 otherwise.
    float w = _contentSize.width * _percent / 100.f;
    float x = _direction == Direction::LEFT ? 0.f : _contentSize.width - w;
    return Rect(x, 0.f, w, _contentSize.height);
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateBar();
}

// The renderer shows the filled part: nine-sliced bars stretch their image
// over it, plain bars show the matching part of the image (of its original
// size, so a trimmed frame's margin counts) scaled to it.
void LoadingBar::updateBar() {
    if (!_barRenderer) return;
    Rect filled = getFilledRect();
    bool left = _direction == Direction::LEFT;
    // LEFT grows from the left edge; any other direction anchors the bar at the right edge so it
    // grows leftward.
    _barRenderer->setAnchorPoint(Vec2(left ? 0.f : 1.f, 0.5f));
    _barRenderer->setPosition(Vec2(left ? 0.f : _contentSize.width, _contentSize.height / 2.f));
    // With no frame, only the anchor and position change.
    if (!_barFrame) return;
    Texture2D* texture = _barFrame->getTexture();
    _barRenderer->setScale9Enabled(_scale9Enabled);
    if (_scale9Enabled) {
        // Sliced bars keep the whole frame and stretch it over the filled size.
        _barRenderer->setSpriteFrame(_barFrame, _capInsets);
    } else {
        detail::FrameImage image = detail::FrameImage::of(_barFrame->getRect(), _barFrame->isRotated(),
                                                          _barFrame->getOffset(), _barFrame->getOriginalSize());
        // Example: an original width of 100 at 40 percent keeps 40 pixels, x 0 to 40 for LEFT and
        // x 60 to 100 otherwise.
        float whole = image.originalSize.width;
        float tw = whole * _percent / 100.f;
        // A zero width, NaN included, hides the bar and returns before an empty crop, leaving the
        // preferred size as it was.
        if (!(tw > 0.f)) {
            _barRenderer->setVisible(false);
            return;
        }
        detail::FrameImage part = image.cropped(Rect(left ? 0.f : whole - tw, 0.f, tw, image.originalSize.height));
        // Each update builds a new frame from the cropped part of the same texture.
        _barRenderer->setSpriteFrame(SpriteFrame::createWithTexture(texture, part.rect, part.rotated, part.offset,
                                                                    part.originalSize),
                                     Rect::ZERO);
    }
    // The renderer is stretched to the filled rect and hidden when that is zero wide.
    _barRenderer->setVisible(filled.size.width > 0.f);
    _barRenderer->setPreferredSize(filled.size);
}

Widget* LoadingBar::createCloneInstance() { return create(); }

void LoadingBar::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<LoadingBar*>(widget);
    if (!m) return;
    // As in Button, _prevIgnoreSize comes first, and slicing is set before the texture and insets.
    _prevIgnoreSize = m->_prevIgnoreSize;
    setScale9Enabled(m->_scale9Enabled);
    loadTexture(m->_textureFile, m->_renderBarTexType);
    setCapInsets(m->_capInsets);
    setPercent(m->_percent);
    setDirection(m->_direction);
}

// ================================================================== Slider

Slider::Slider() { Slider::initRenderer(); }
Slider::~Slider() = default;

Slider* Slider::create() { return made(new Slider()); }
Ref* Slider::createInstance() { return create(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The guard keeps the constructor's renderers unique. The bar sits at -3 under the progress bar at
// -2, with the ball on top at -1.
void Slider::initRenderer() {
    if (_barRenderer) return;
    _barRenderer = addRenderer(this, -3);
    _progressBarRenderer = addRenderer(this, -2);
    _progressBarRenderer->setAnchorPoint(Vec2(0.f, 0.5f));
    // The ball images hang under one plain node with colour and opacity cascading. A colour or
    // opacity set on that node reaches all three images, and layoutRenderers moves them together.
    _slidBallRenderer = Node::create();
    _slidBallRenderer->setCascadeColorEnabled(true);
    _slidBallRenderer->setCascadeOpacityEnabled(true);
    _slidBallNormalRenderer = Scale9Sprite::create();
    _slidBallPressedRenderer = Scale9Sprite::create();
    _slidBallDisabledRenderer = Scale9Sprite::create();
    for (Scale9Sprite* r : {_slidBallNormalRenderer, _slidBallPressedRenderer, _slidBallDisabledRenderer}) {
        r->setScale9Enabled(false);
        _slidBallRenderer->addChild(r);
    }
    // Only the normal ball shows at first.
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    addOwnProtectedChild(_slidBallRenderer, -1, -1);
}

// Only the bar image sets the content size; an empty name keeps the current one.
void Slider::loadBarTexture(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    _textureFile = fileName;
    _barTexType = texType;
    loadRendererTexture(_barRenderer, fileName, texType);
    _barTextureSize = _barRenderer->getOriginalSize();
    updateContentSizeWithTextureSize(_barTextureSize);
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    _progressBarTextureFile = fileName;
    _progressBarTexType = texType;
    loadRendererTexture(_progressBarRenderer, fileName, texType);
    // The progress bar is refitted at once to the current percent.
    layoutRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType texType) {
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

// The ball textures share one _ballTexType, so a clone uses the last type loaded. The normal
// load's result is not recorded; the pressed and disabled loads set the flags the state handlers
// read.
void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType texType) {
    if (normal.empty()) return;
    _slidBallNormalTextureFile = normal;
    _ballTexType = texType;
    loadRendererTexture(_slidBallNormalRenderer, normal, texType);
}

void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType texType) {
    if (pressed.empty()) return;
    _slidBallPressedTextureFile = pressed;
    _ballTexType = texType;
    _pressedTextureLoaded = loadRendererTexture(_slidBallPressedRenderer, pressed, texType);
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType texType) {
    if (disabled.empty()) return;
    _slidBallDisabledTextureFile = disabled;
    _ballTexType = texType;
    _disabledTextureLoaded = loadRendererTexture(_slidBallDisabledRenderer, disabled, texType);
}

// Slicing forces ignore mode off. The stored insets are applied again because both setters forward
// them only while slicing.
void Slider::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    _progressBarRenderer->setScale9Enabled(enabled);
    if (enabled) ignoreContentAdaptWithSize(false);
    setCapInsetsBarRenderer(_capInsetsBarRenderer);
    setCapInsetProgressBarRebderer(_capInsetsProgressBarRenderer);
    layoutRenderers();
}

void Slider::setCapInsets(const Rect& capInsets) {
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRebderer(capInsets);
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets) {
    _capInsetsBarRenderer = capInsets;
    if (_scale9Enabled) _barRenderer->setCapInsets(capInsets);
}

void Slider::setCapInsetProgressBarRebderer(const Rect& capInsets) {
    _capInsetsProgressBarRenderer = capInsets;
    if (_scale9Enabled) _progressBarRenderer->setCapInsets(capInsets);
}

// Clamped to 0..100, so 130 becomes 100 and -5 becomes 0; the layout is redone even for an
// unchanged value.
void Slider::setPercent(int percent) {
    percent = std::min(100, std::max(0, percent));
    _percent = percent;
    layoutRenderers();
}

Vec2 Slider::getBallPosition() const {
    // Example: width 300 at 40 percent puts the ball at x 120, halfway up.
    return Vec2(_contentSize.width * float(_percent) / 100.f, _contentSize.height / 2.f);
}

// The bar covers the widget; the progress bar covers it up to the ball.
void Slider::layoutRenderers() {
    if (!_barRenderer) return;
    fitRenderer(_barRenderer, _contentSize, _ignoreSize, _scale9Enabled);
    Size progress(_contentSize.width * float(_percent) / 100.f, _contentSize.height);
    // The progress bar is anchored at its left end at x 0, so its width alone decides where it
    // stops; at 0 percent it is hidden.
    _progressBarRenderer->setPosition(Vec2(0.f, _contentSize.height / 2.f));
    _progressBarRenderer->setVisible(progress.width > 0.f);
    _progressBarRenderer->setPreferredSize(progress);
    _slidBallRenderer->setPosition(getBallPosition());
}

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderers();
}

bool Slider::hitTest(const Vec2& pt) {
    if (Widget::hitTest(pt)) return true;
    // The ball may stand out of the bar.
    Vec2 local = _slidBallNormalRenderer->convertToNodeSpace(pt);
    Size ball = _slidBallNormalRenderer->getContentSize();
    return Rect(0, 0, ball.width, ball.height).containsPoint(local);
}

// Turns a world point into a percent of the width: at width 200, local x 50 gives 25, and points
// beyond either end clamp to 0 or 100. A zero or negative width gives 0 instead of dividing.
int Slider::percentAt(const Vec2& worldPoint) {
    Vec2 local = convertToNodeSpace(worldPoint);
    if (_contentSize.width <= 0.f) return 0;
    float percent = local.x / _contentSize.width * 100.f;
    return std::min(100, std::max(0, toWhole<int>(percent)));
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    bool pass = Widget::onTouchBegan(touch, event);
    // Only a touch that hit the slider moves the ball to the touch point and reports the change.
    if (_hitted) {
        setPercent(percentAt(_touchBeganPosition));
        percentChangedEvent();
    }
    return pass;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    if (!touch) return;
    // The slider stays retained while callbacks run. The percent is set and the event fires on
    // every move, changed or not, before the base handling.
    retain();
    _touchMovePosition = touch->getLocation();
    setPercent(percentAt(_touchMovePosition));
    percentChangedEvent();
    Widget::onTouchMoved(touch, event);
    release();
}

void Slider::percentChangedEvent() {
    retain();
    // Callbacks are copied before running, as in CheckBox, with the typed one first.
    if (_eventCallback) {
        ccSliderCallback callback = _eventCallback;
        callback(this, EventType::ON_PERCENTAGE_CHANGED);
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(EventType::ON_PERCENTAGE_CHANGED));
    }
    release();
}

void Slider::onPressStateChangedToNormal() {
    _slidBallNormalRenderer->setVisible(true);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    // Undoes the grey tint a disabled state may have left on the normal ball.
    _slidBallNormalRenderer->setColor(Color3B::WHITE);
}

void Slider::onPressStateChangedToPressed() {
    // Without a pressed image the normal ball stays shown.
    bool pressed = _pressedTextureLoaded;
    _slidBallNormalRenderer->setVisible(!pressed);
    _slidBallPressedRenderer->setVisible(pressed);
    _slidBallDisabledRenderer->setVisible(false);
}

void Slider::onPressStateChangedToDisabled() {
    // Without a disabled image the normal ball stays, tinted grey; with one, the normal ball is
    // hidden and reset to white.
    bool disabled = _disabledTextureLoaded;
    _slidBallNormalRenderer->setVisible(!disabled);
    _slidBallNormalRenderer->setColor(disabled ? Color3B::WHITE : DISABLED_TINT);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(disabled);
}

Size Slider::getVirtualRendererSize() const { return _barTextureSize; }
Node* Slider::getVirtualRenderer() { return _barRenderer; }

Widget* Slider::createCloneInstance() { return create(); }

// Slicing is copied before the textures so the loads keep it; insets and percent come after, and
// the typed callback is shared.
void Slider::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<Slider*>(widget);
    if (!m) return;
    _prevIgnoreSize = m->_prevIgnoreSize;
    setScale9Enabled(m->_scale9Enabled);
    loadBarTexture(m->_textureFile, m->_barTexType);
    loadProgressBarTexture(m->_progressBarTextureFile, m->_progressBarTexType);
    loadSlidBallTextureNormal(m->_slidBallNormalTextureFile, m->_ballTexType);
    loadSlidBallTexturePressed(m->_slidBallPressedTextureFile, m->_ballTexType);
    loadSlidBallTextureDisabled(m->_slidBallDisabledTextureFile, m->_ballTexType);
    setCapInsetsBarRenderer(m->_capInsetsBarRenderer);
    setCapInsetProgressBarRebderer(m->_capInsetsProgressBarRenderer);
    setPercent(m->_percent);
    _eventCallback = m->_eventCallback;
}

}  // namespace ui
}  // namespace cc
