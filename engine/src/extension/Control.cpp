// The control base and the button.
#include "extension/Control.h"

#include <algorithm>

#include "base/ScriptSupport.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "ui/Scale9Sprite.h"

namespace cc {
namespace extension {

// ===================================================================== Control

Control::Control() = default;

// The listener was retained in init(), so it is taken off the dispatcher first and then given up
// here; a control whose init() never ran has no listener and skips both.
Control::~Control() {
    if (_controlListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_controlListener);
        _controlListener->release();
    }
}

// The usual two-step creation: on success the control is autoreleased and handed out, and on a
// failed init() it is deleted at once and nullptr is returned.
Control* Control::create() {
    auto* control = new Control();
    if (control->init()) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

// ControlButton's initialisers call this too, so the listener is built only when none exists yet;
// calling init() again never registers a second one.
bool Control::init() {
    if (!Layer::init()) return false;
    // Controls are placed by their centre.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _enabled = true;
    _state = State::NORMAL;
    if (!_controlListener) {
        // One finger at a time, swallowed once the control claims it.
        _controlListener = EventListenerTouchOneByOne::create();
        // The control keeps its own reference, which the destructor releases, alongside the one
        // the dispatcher holds for the registration.
        _controlListener->retain();
        _controlListener->setSwallowTouches(true);
        // The lambdas capture this, so the control must outlive the registration, which the
        // destructor ends.
        _controlListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _controlListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _controlListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _controlListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_controlListener, this);
    }
    return true;
}

// The script engine hears of the event first, then each native callback whose mask shares a bit
// with the event; for example, a callback added with mask 0b0110 runs for an event of 0b0010. An
// empty mask sends nothing.
void Control::sendActionsForControlEvents(EventType controlEvents) {
    int mask = int(controlEvents);
    if (!mask) return;
    // Held for the whole dispatch, so a callback that removes the control from the scene cannot
    // free it while the loop still runs.
    retain();
    ScriptEventData data(this, &mask);
    ScriptEvent event(CONTROL_EVENT, &data);
    ScriptEngineManager::sendEventToScript(event);
    // A copy: a callback may add or clear callbacks.
    auto callbacks = _callbacks;
    for (auto& entry : callbacks)
        if ((entry.first & mask) && entry.second) entry.second(this, controlEvents);
    release();
}

// An empty callback or a zero mask is dropped; the same callback added twice runs twice.
void Control::addEventCallback(const Callback& callback, int eventMask) {
    if (callback && eventMask) _callbacks.emplace_back(eventMask, callback);
}

// Fixed precedence: disabled beats highlighted, which beats selected. An enabled control both
// highlighted and selected reports HIGH_LIGHTED.
void Control::updateState() {
    if (!_enabled)
        _state = State::DISABLED;
    else if (_highlighted)
        _state = State::HIGH_LIGHTED;
    else if (_selected)
        _state = State::SELECTED;
    else
        _state = State::NORMAL;
}

// Each of these three setters recomputes the state before calling needsLayout(), which reads it.
void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    updateState();
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    updateState();
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    updateState();
    needsLayout();
}

// Every ancestor up to the root is checked; one hidden ancestor anywhere is enough to count the
// control as hidden.
bool Control::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// The bounding box is in the parent's space, so the touch is converted there first; with no
// parent, the world location is compared as it is.
bool Control::isTouchInside(Touch* touch) {
    if (!touch) return false;
    Vec2 location = touch->getLocation();
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    return getBoundingBox().containsPoint(location);
}

// Relative to the control's own origin, not its parent's; a null touch gives the zero point.
Vec2 Control::getTouchLocation(Touch* touch) {
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpace(touch->getLocation());
}

// =============================================================== ControlButton

ControlButton::ControlButton() = default;

// Every per-state label and background holds a retain of its own, and the current label and
// background hold another, so each reference is released separately.
ControlButton::~ControlButton() {
    for (auto& entry : _titleLabels)
        if (entry.second) entry.second->release();
    for (auto& entry : _backgroundSprites)
        if (entry.second) entry.second->release();
    if (_titleLabel) _titleLabel->release();
    if (_backgroundSprite) _backgroundSprite->release();
}

namespace {
// The shared tail of the create() overloads: autorelease on success, delete on failure.
template <class T>
T* madeButton(T* button, bool ok) {
    if (ok) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}
}  // namespace

ControlButton* ControlButton::create() {
    auto* b = new ControlButton();
    return madeButton(b, b->init());
}

ControlButton* ControlButton::create(ui::Scale9Sprite* sprite) {
    auto* b = new ControlButton();
    return madeButton(b, b->initWithBackgroundSprite(sprite));
}

ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* backgroundSprite) {
    auto* b = new ControlButton();
    return madeButton(b, b->initWithLabelAndBackgroundSprite(label, backgroundSprite));
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    auto* b = new ControlButton();
    return madeButton(b, b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize));
}

// The label is made before the background in each initialiser, in statements
// of their own: the order of a call's arguments is the compiler's choice.
bool ControlButton::init() {
    Label* label = Label::createWithSystemFont("", "Helvetica", 12);
    ui::Scale9Sprite* background = ui::Scale9Sprite::create();
    return initWithLabelAndBackgroundSprite(label, background);
}

bool ControlButton::initWithBackgroundSprite(ui::Scale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont("", "Arial", 30), sprite);
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    Label* label = Label::createWithSystemFont(title, fontName, fontSize);
    ui::Scale9Sprite* background = ui::Scale9Sprite::create();
    return initWithLabelAndBackgroundSprite(label, background);
}

// Both nodes must exist before anything else runs. _parentInited is set before the setters below,
// because needsLayout() does nothing while it is false.
bool ControlButton::initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite) {
    if (!label || !backgroundSprite) return false;
    if (!Control::init()) return false;
    _parentInited = true;
    _isPushed = false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTitleLabel(label);
    setBackgroundSprite(backgroundSprite);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    // A title node that is not a Label contributes an empty title string.
    Label* text = dynamic_cast<Label*>(label);
    _currentTitle = text ? text->getString() : std::string();
    _currentTitleColor = label->getColor();
    // The NORMAL entries are the fallback for every state left unset, so they are filled from the
    // initial label and background. Each map entry takes its own retain.
    int normal = int(State::NORMAL);
    _titles[normal] = _currentTitle;
    _titleColors[normal] = _currentTitleColor;
    label->retain();
    _titleLabels[normal] = label;
    backgroundSprite->retain();
    _backgroundSprites[normal] = backgroundSprite;
    setLabelAnchorPoint(Vec2(0.5f, 0.5f));
    needsLayout();
    return true;
}

Label* ControlButton::titleLabelAsLabel() const { return dynamic_cast<Label*>(_titleLabel); }

// The new label is retained before the old one is released. Z-order 1 keeps the title above the
// background at 0.
void ControlButton::setTitleLabel(Node* label) {
    if (label == _titleLabel) return;
    if (label) label->retain();
    if (_titleLabel) {
        _titleLabel->removeFromParent();
        _titleLabel->release();
    }
    _titleLabel = label;
    if (label) addChild(label, 1);
    needsLayout();
}

void ControlButton::setBackgroundSprite(ui::Scale9Sprite* sprite) {
    if (sprite == _backgroundSprite) return;
    if (sprite) sprite->retain();
    if (_backgroundSprite) {
        _backgroundSprite->removeFromParent();
        _backgroundSprite->release();
    }
    _backgroundSprite = sprite;
    if (sprite) addChild(sprite, 0);
    needsLayout();
}

void ControlButton::setEnabled(bool enabled) { Control::setEnabled(enabled); }

void ControlButton::setSelected(bool selected) { Control::setSelected(selected); }

// The scale changes only once initialisation is done; the zoom setting and _scaleRatio decide
// whether it changes at all.
void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // Zooms in while pressed.
    if (_zoomOnTouchDown && _parentInited) setScale(highlighted ? _scaleRatio : 1.f);
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _doesAdjustBackgroundImage = adjust;
    needsLayout();
}

// A zero size means the background is fitted to the title plus the margins. Any other size turns
// fitting off and is pushed to every state's background.
void ControlButton::setPreferredSize(const Size& size) {
    if (size.width == 0 && size.height == 0) {
        _doesAdjustBackgroundImage = true;
    } else {
        _doesAdjustBackgroundImage = false;
        for (auto& entry : _backgroundSprites)
            if (entry.second) entry.second->setPreferredSize(size);
    }
    _preferredSize = size;
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    _labelAnchorPoint = anchor;
    if (_titleLabel) _titleLabel->setAnchorPoint(anchor);
}

void ControlButton::setMargins(int marginH, int marginV) {
    _marginH = marginH;
    _marginV = marginV;
    needsLayout();
}

// A state with no title of its own uses NORMAL's; with neither, the result is empty.
std::string ControlButton::getTitleForState(State state) {
    auto it = _titles.find(int(state));
    if (it != _titles.end()) return it->second;
    it = _titles.find(int(State::NORMAL));
    return it != _titles.end() ? it->second : std::string();
}

// The layout is redone only when the changed state is the one showing.
void ControlButton::setTitleForState(const std::string& title, State state) {
    _titles[int(state)] = title;
    if (getState() == state) needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    auto it = _titleColors.find(int(state));
    if (it != _titleColors.end()) return it->second;
    it = _titleColors.find(int(State::NORMAL));
    return it != _titleColors.end() ? it->second : Color3B::WHITE;
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    _titleColors[int(state)] = color;
    if (getState() == state) needsLayout();
}

// An entry cleared to null falls back to NORMAL's label, the same as a missing entry.
Node* ControlButton::getTitleLabelForState(State state) {
    auto it = _titleLabels.find(int(state));
    if (it != _titleLabels.end() && it->second) return it->second;
    it = _titleLabels.find(int(State::NORMAL));
    return it != _titleLabels.end() ? it->second : nullptr;
}

// The old label stays in the tree while it is the one on screen; needsLayout() swaps it. A new
// label is added hidden, and needsLayout() shows it if its state is current. Passing null clears
// the entry, so NORMAL's label is used.
void ControlButton::setTitleLabelForState(Node* label, State state) {
    auto it = _titleLabels.find(int(state));
    if (it != _titleLabels.end() && it->second == label) return;
    if (label) label->retain();
    if (it != _titleLabels.end() && it->second) {
        if (it->second != _titleLabel) it->second->removeFromParent();
        it->second->release();
    }
    _titleLabels[int(state)] = label;
    if (label) {
        label->setVisible(false);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        if (!label->getParent()) addChild(label, 1);
    }
    if (getState() == state) needsLayout();
}

// A title node that is not a Label is left unchanged, but the layout is still redone.
void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    if (auto* label = dynamic_cast<Label*>(getTitleLabelForState(state))) label->setSystemFontName(fontName);
    needsLayout();
}

std::string ControlButton::getTitleTTFForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontName() : std::string();
}

void ControlButton::setTitleTTFSizeForState(float size, State state) {
    if (auto* label = dynamic_cast<Label*>(getTitleLabelForState(state))) label->setSystemFontSize(size);
    needsLayout();
}

float ControlButton::getTitleTTFSizeForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontSize() : 0.f;
}

// A new BMFont Label is built with the state's current title and replaces that state's label; if
// creation fails, the old label stays.
void ControlButton::setTitleBMFontForState(const std::string& fntFile, State state) {
    std::string title = getTitleForState(state);
    Label* label = Label::createWithBMFont(fntFile, title);
    if (label) setTitleLabelForState(label, state);
}

std::string ControlButton::getTitleBMFontForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getBMFontFilePath() : std::string();
}

ui::Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) {
    auto it = _backgroundSprites.find(int(state));
    if (it != _backgroundSprites.end() && it->second) return it->second;
    it = _backgroundSprites.find(int(State::NORMAL));
    return it != _backgroundSprites.end() ? it->second : nullptr;
}

// Unlike labels, a background cannot be cleared: a null sprite is ignored. A non-zero preferred
// size is carried over to the new sprite.
void ControlButton::setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state) {
    if (!sprite) return;
    auto it = _backgroundSprites.find(int(state));
    if (it != _backgroundSprites.end() && it->second == sprite) return;
    sprite->retain();
    if (it != _backgroundSprites.end() && it->second) {
        if (it->second != _backgroundSprite) it->second->removeFromParent();
        it->second->release();
    }
    _backgroundSprites[int(state)] = sprite;
    sprite->setVisible(false);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (!sprite->getParent()) addChild(sprite);
    if (_preferredSize.width != 0 || _preferredSize.height != 0) sprite->setPreferredSize(_preferredSize);
    if (getState() == state) needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state) {
    if (!spriteFrame) return;
    setBackgroundSpriteForState(ui::Scale9Sprite::createWithSpriteFrame(spriteFrame), state);
}

// Every state's nodes are hidden, and then only the current state's label and background are
// shown. Adopting a new label or background takes a retain of its own.
void ControlButton::needsLayout() {
    if (!_parentInited) return;
    // Every state's label and background hides; the current ones show.
    for (auto& entry : _titleLabels)
        if (entry.second) entry.second->setVisible(false);
    for (auto& entry : _backgroundSprites)
        if (entry.second) entry.second->setVisible(false);
    State state = getState();
    Node* label = getTitleLabelForState(state);
    if (label != _titleLabel) {
        if (label) label->retain();
        if (_titleLabel) _titleLabel->release();
        _titleLabel = label;
        if (label && !label->getParent()) addChild(label, 1);
    }
    ui::Scale9Sprite* background = getBackgroundSpriteForState(state);
    if (background != _backgroundSprite) {
        if (background) background->retain();
        if (_backgroundSprite) _backgroundSprite->release();
        _backgroundSprite = background;
        if (background && !background->getParent()) addChild(background, 0);
    }
    _currentTitle = getTitleForState(state);
    _currentTitleColor = getTitleColorForState(state);
    if (auto* text = titleLabelAsLabel()) {
        text->setString(_currentTitle);
    }
    if (_titleLabel) _titleLabel->setColor(_currentTitleColor);

    // With fitting on, a title of 80x20 and margins of 24 and 12 give a 128x44 background. The
    // content size is the larger of the two sizes on each axis, and both nodes are centred at (64,
    // 22).
    Size titleSize = _titleLabel ? _titleLabel->getBoundingBox().size : Size::ZERO;
    if (_backgroundSprite) {
        if (_doesAdjustBackgroundImage) {
            _backgroundSprite->setContentSize(
                Size(titleSize.width + _marginH * 2.f, titleSize.height + _marginV * 2.f));
        } else if (_preferredSize.width > 0 || _preferredSize.height > 0) {
            _backgroundSprite->setContentSize(_preferredSize);
        }
    }
    Size backgroundSize = _backgroundSprite ? _backgroundSprite->getBoundingBox().size : Size::ZERO;
    Size size(std::max(titleSize.width, backgroundSize.width), std::max(titleSize.height, backgroundSize.height));
    setContentSize(size);
    if (_titleLabel) {
        _titleLabel->setPosition(Vec2(size.width / 2, size.height / 2));
        _titleLabel->setVisible(true);
    }
    if (_backgroundSprite) {
        _backgroundSprite->setPosition(Vec2(size.width / 2, size.height / 2));
        _backgroundSprite->setVisible(true);
    }
}

// Returning true claims the touch. Because touches are swallowed, listeners below never see it. A
// touch outside the control, one refused by canTakeTouch(), or any hidden ancestor declines it.
bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !canTakeTouch()) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    _isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

// If the touch is not one this button began, the button cannot take touches, or it is selected,
// only the highlight is dropped and no event is sent. Otherwise, whether the touch is inside and
// whether the button is highlighted pick one of four drag events.
void ControlButton::onTouchMoved(Touch* touch, Event*) {
    if (!canTakeTouch() || !_isPushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

// The highlight is dropped before the event is sent, and the touch's final position picks between
// up-inside and up-outside.
void ControlButton::onTouchEnded(Touch* touch, Event*) {
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch*, Event*) {
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

}  // namespace extension
}  // namespace cc
