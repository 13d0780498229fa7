// The slider, switch, stepper, potentiometer and the colour picker with its
// hue ring and saturation/brightness square.
#include <algorithm>
#include <cmath>

#include "2d/ClippingNode.h"
#include "extension/Control.h"
#include "math/Whole.h"

namespace cc {
namespace extension {

namespace {

const float PI = 3.14159265358979f;

// Wraps the two-step construction used by every create below. init runs on the new object; on
// success the object goes to the autorelease pool and is returned, and on failure it is deleted
// and null comes back. A caller therefore never receives a control whose init failed.
template <class T, class Init>
T* made(T* object, Init&& init) {
    if (init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Holds one retained node in a slot and keeps it a child of the owner.
template <class N>
void replaceRetained(Node* owner, N*& slot, N* node, int z) {
    // Setting the node already in the slot returns at once, so its retain count does not move.
    if (slot == node) return;
    // The new node is retained before the old one is released.
    if (node) node->retain();
    if (slot) {
        // The old node is detached only while this owner is still its parent; a node moved
        // elsewhere stays there and is just released.
        if (slot->getParent() == owner) slot->removeFromParent();
        slot->release();
    }
    slot = node;
    // A new node with no parent becomes a child of the owner at the given z. One that already has
    // a parent keeps it and is only held by the slot.
    if (node && !node->getParent()) owner->addChild(node, z);
}

// A null file name gives a null sprite. The init methods reject that null, so the whole create
// fails.
Sprite* spriteFromFile(const char* file) { return file ? Sprite::create(file) : nullptr; }

// A sprite of the named frame, or an empty sprite when the frame is unknown.
Sprite* frameSprite(const char* frameName, Node* target, const Vec2& pos, const Vec2& anchor) {
    // Checking the cache first means an unknown frame yields a blank sprite instead of null, so
    // the pickers still build, with zero-sized parts. Null comes back only if even the blank
    // sprite can't be made.
    Sprite* sprite = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)
                         ? Sprite::createWithSpriteFrameName(frameName)
                         : Sprite::create();
    if (!sprite) return nullptr;
    sprite->setPosition(pos);
    sprite->setAnchorPoint(anchor);
    // With no target the sprite is positioned but left without a parent.
    if (target) target->addChild(sprite);
    return sprite;
}

}  // namespace

// ========================================================================= HSV

HSV hsvFromColor(const Color3B& colour) {
    // Converts to hue in degrees [0, 360) and saturation and value in [0, 1]. For (0, 255, 0): mx
    // 1, mn 0, delta 1; the green branch gives 2 + 0 = 2, times 60 is 120.
    float r = colour.r / 255.f, g = colour.g / 255.f, b = colour.b / 255.f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    HSV out;
    out.v = mx;
    float delta = mx - mn;
    // Black has mx 0, so saturation is set to 0 instead of dividing by zero.
    out.s = mx > 0 ? delta / mx : 0.f;
    // A grey, where delta is 0, returns before any hue is computed, so the hue is whatever HSV
    // starts with.
    if (delta <= 0) return out;
    // The largest channel picks the sector: red centres on 0, green on 2 and blue on 4. The ratio
    // shifts within plus or minus 1 of that centre.
    if (r >= mx)
        out.h = (g - b) / delta;
    else if (g >= mx)
        out.h = 2.f + (b - r) / delta;
    else
        out.h = 4.f + (r - g) / delta;
    out.h *= 60.f;
    // A red-led colour with blue above green gives a negative sector; for example -0.5 becomes
    // -30, which wraps to 330.
    if (out.h < 0) out.h += 360.f;
    return out;
}

Color3B colorFromHsv(const HSV& hsv) {
    // Negative hues clamp to 0 and 360 folds to 0, so h lies in [0, 6) and its integer part picks
    // one of six sectors.
    float h = std::fmod(std::max(0.f, hsv.h), 360.f) / 60.f;
    float s = std::max(0.f, std::min(1.f, hsv.s)), v = std::max(0.f, std::min(1.f, hsv.v));
    int i = int(h);
    // f is the position inside the sector, and p, q and t are the three channel levels. For
    // example, hue 90 with s 1 and v 1 gives h 1.5, i 1, f 0.5, p 0 and q 0.5. Case 1 then yields
    // channels (0.5, 1, 0) before they become bytes.
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    float r, g, b;
    switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        // The default branch only ever sees i == 5, since h stays below 6.
        default: r = v, g = p, b = q; break;
    }
    // Each channel is scaled to 0..255 and converted to a byte by roundToWhole.
    auto byte = [](float c) { return roundToWhole<GLubyte>(c * 255.f); };
    return Color3B(byte(r), byte(g), byte(b));
}

// =============================================================== ControlSlider

ControlSlider::ControlSlider() = default;

ControlSlider::~ControlSlider() {
    // Releases the retains taken by replaceRetained through the sprite setters.
    for (Sprite* s : {_thumbSprite, _selectedThumbSprite, _progressSprite, _backgroundSprite})
        if (s) s->release();
}

// The sprites load one statement each, in the order of the parameters, so
// that their log lines come in that order whichever compiler built this.
ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile) {
    Sprite* bg = spriteFromFile(bgFile);
    Sprite* progress = spriteFromFile(progressFile);
    Sprite* thumb = spriteFromFile(thumbFile);
    // If any file name is null or fails to load, the matching sprite is null and create returns
    // null.
    return create(bg, progress, thumb);
}

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                     const char* selectedThumbSpriteFile) {
    Sprite* bg = spriteFromFile(bgFile);
    Sprite* progress = spriteFromFile(progressFile);
    Sprite* thumb = spriteFromFile(thumbFile);
    Sprite* selectedThumb = spriteFromFile(selectedThumbSpriteFile);
    return create(bg, progress, thumb, selectedThumb);
}

ControlSlider* ControlSlider::create(Sprite* bg, Sprite* progress, Sprite* thumb) {
    // The lambda captures by reference; made calls it before returning, while the arguments are
    // still alive.
    return made(new ControlSlider(), [&](ControlSlider* s) { return s->initWithSprites(bg, progress, thumb); });
}

ControlSlider* ControlSlider::create(Sprite* bg, Sprite* progress, Sprite* thumb, Sprite* selectedThumb) {
    return made(new ControlSlider(),
                [&](ControlSlider* s) { return s->initWithSprites(bg, progress, thumb, selectedThumb); });
}

bool ControlSlider::initWithSprites(Sprite* bg, Sprite* progress, Sprite* thumb) {
    // Only the thumb is checked here; null background or progress sprites are rejected by the
    // four-sprite overload.
    if (!thumb) return false;
    // The selected thumb: the same image, greyed.
    Sprite* selected = thumb->getTexture() ? Sprite::createWithTexture(thumb->getTexture(), thumb->getTextureRect())
                                           : Sprite::create();
    if (!selected) return false;
    if (!thumb->getTexture()) selected->setTextureRect(thumb->getTextureRect());
    // The grey copy marks the pressed state; onTouchBegan shows it in place of the normal thumb.
    selected->setColor(Color3B::GRAY);
    return initWithSprites(bg, progress, thumb, selected);
}

bool ControlSlider::initWithSprites(Sprite* bg, Sprite* progress, Sprite* thumb, Sprite* selectedThumb) {
    if (!bg || !progress || !thumb || !selectedThumb) return false;
    if (!Control::init()) return false;
    // Positions are taken at the anchor point rather than the lower-left corner.
    ignoreAnchorPointForPosition(false);
    setBackgroundSprite(bg);
    setProgressSprite(progress);
    setThumbSprite(thumb);
    setSelectedThumbSprite(selectedThumb);
    // The control is as large as its track and thumb together.
    Rect box = bg->getBoundingBox();
    // A track of 200x20 with a thumb 40 tall gives a control of 200x40, so a tall thumb is not cut
    // off.
    setContentSize(Size(box.size.width, std::max(box.size.height, thumb->getContentSize().height)));
    float midY = getContentSize().height / 2;
    bg->setAnchorPoint(Vec2(0.5f, 0.5f));
    bg->setPosition(Vec2(getContentSize().width / 2, midY));
    // The progress bar is anchored at its left edge, so when needsLayout narrows its texture rect
    // it shrinks from the right.
    progress->setAnchorPoint(Vec2(0.f, 0.5f));
    progress->setPosition(Vec2(0.f, midY));
    thumb->setPosition(Vec2(0.f, midY));
    selectedThumb->setPosition(Vec2(0.f, midY));
    selectedThumb->setVisible(false);
    _minimumValue = 0.f;
    _maximumValue = 1.f;
    _minimumAllowedValue = _minimumValue;
    _maximumAllowedValue = _maximumValue;
    // setValue sends a VALUE_CHANGED event here too, during init.
    setValue(_minimumValue);
    return true;
}

// Background sits at z 0, progress at 1 and both thumbs at 2, so the thumb is drawn over the bar.
void ControlSlider::replaceChildSprite(Sprite*& slot, Sprite* sprite, int z) { replaceRetained(this, slot, sprite, z); }
void ControlSlider::setBackgroundSprite(Sprite* sprite) { replaceChildSprite(_backgroundSprite, sprite, 0); }
void ControlSlider::setProgressSprite(Sprite* sprite) { replaceChildSprite(_progressSprite, sprite, 1); }
void ControlSlider::setThumbSprite(Sprite* sprite) { replaceChildSprite(_thumbSprite, sprite, 2); }
void ControlSlider::setSelectedThumbSprite(Sprite* sprite) { replaceChildSprite(_selectedThumbSprite, sprite, 2); }

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // A disabled slider shows its thumb at half opacity.
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

void ControlSlider::setValue(float value) {
    // The value is clamped first to the allowed range, then to the full range. With 0..1, a value
    // of 1.7 becomes 1.
    value = std::max(value, _minimumAllowedValue);
    value = std::min(value, _maximumAllowedValue);
    value = std::max(_minimumValue, std::min(_maximumValue, value));
    _value = value;
    needsLayout();
    // The event is sent on every call, even when the value did not change.
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value) {
    _minimumValue = value;
    _minimumAllowedValue = value;
    // This keeps the maximum strictly above the minimum; setting a minimum of 5 while the maximum
    // is 1 raises the maximum to 6. The allowed minimum follows the new minimum, and setValue then
    // re-clamps the current value.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.f;
    setValue(_value);
}

void ControlSlider::setMaximumValue(float value) {
    _maximumValue = value;
    _maximumAllowedValue = value;
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.f;
    setValue(_value);
}

void ControlSlider::needsLayout() {
    // Does nothing until all three sprites are set.
    if (!_thumbSprite || !_backgroundSprite || !_progressSprite) return;
    float range = _maximumValue - _minimumValue;
    // A range that is not positive leaves the thumb at the left edge. For 0..10 with value 2.5 and
    // a track 200 wide: percent 0.25, so x is 50.
    float percent = range > 0 ? (_value - _minimumValue) / range : 0.f;
    float width = _backgroundSprite->getContentSize().width;
    float x = percent * width;
    for (Sprite* thumb : {_thumbSprite, _selectedThumbSprite})
        if (thumb) thumb->setPositionX(x);
    // The progress bar shows its texture up to the thumb.
    Rect rect = _progressSprite->getTextureRect();
    // The origin and height are kept and the width becomes x, so at the minimum the bar is 0 wide.
    _progressSprite->setTextureRect(Rect(rect.origin.x, rect.origin.y, x, rect.size.height));
}

bool ControlSlider::isTouchInside(Touch* touch) {
    if (!touch) return false;
    Vec2 location = touch->getLocation();
    // getBoundingBox is in the parent's coordinates, so the touch is converted to the parent's
    // space; with no parent it stays in world space.
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    Rect box = getBoundingBox();
    // The thumb may hang over both ends.
    float pad = _thumbSprite ? _thumbSprite->getContentSize().width / 2 : 0.f;
    box.origin.x -= pad;
    box.size.width += pad * 2;
    return box.containsPoint(location);
}

Vec2 ControlSlider::locationFromTouch(Touch* touch) {
    if (!touch) return Vec2::ZERO;
    // Unlike isTouchInside, this works in the slider's own space, where the track runs from 0 to
    // width. x is clamped, so dragging past either end pins the value.
    Vec2 location = convertToNodeSpace(touch->getLocation());
    float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : getContentSize().width;
    location.x = std::max(0.f, std::min(width, location.x));
    return location;
}

float ControlSlider::valueForLocation(const Vec2& location) const {
    float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : 0.f;
    // With a width of 200, x of 50 and a range of 0..10, this gives 2.5, which is then held to the
    // allowed range.
    float percent = width > 0 ? location.x / width : 0.f;
    float value = _minimumValue + percent * (_maximumValue - _minimumValue);
    return std::max(_minimumAllowedValue, std::min(_maximumAllowedValue, value));
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    // A touch outside the control, or one canTakeTouch refuses, is not claimed, so no moved or
    // ended calls follow for it.
    if (!isTouchInside(touch) || !canTakeTouch()) return false;
    setSelected(true);
    // The normal and greyed thumbs swap for as long as the touch lasts.
    if (_thumbSprite) _thumbSprite->setVisible(false);
    if (_selectedThumbSprite) _selectedThumbSprite->setVisible(true);
    setValue(valueForLocation(locationFromTouch(touch)));
    return true;
}

// Each move sets the value, and with it sends an event.
void ControlSlider::onTouchMoved(Touch* touch, Event*) { setValue(valueForLocation(locationFromTouch(touch))); }

void ControlSlider::onTouchEnded(Touch* touch, Event*) {
    setSelected(false);
    if (_thumbSprite) _thumbSprite->setVisible(true);
    if (_selectedThumbSprite) _selectedThumbSprite->setVisible(false);
    // The release point is applied as the final value.
    setValue(valueForLocation(locationFromTouch(touch)));
}

// =============================================================== ControlSwitch

namespace {
// This is the time of a full end-to-end slide; a shorter slide takes proportionally less.
const float SWITCH_ANIMATION_TIME = 0.2f;
}

ControlSwitch::ControlSwitch() = default;
ControlSwitch::~ControlSwitch() {
    // Drops the retains taken in initWithMaskSprite; the labels may be null.
    for (Node* n : std::initializer_list<Node*>{_onSprite, _offSprite, _thumbSprite, _onLabel, _offLabel})
        if (n) n->release();
}

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    return made(new ControlSwitch(), [&](ControlSwitch* s) { return s->initWithMaskSprite(mask, on, off, thumb); });
}

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                     Label* offLabel) {
    return made(new ControlSwitch(),
                [&](ControlSwitch* s) { return s->initWithMaskSprite(mask, on, off, thumb, onLabel, offLabel); });
}

bool ControlSwitch::initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    return initWithMaskSprite(mask, on, off, thumb, nullptr, nullptr);
}

bool ControlSwitch::initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                       Label* offLabel) {
    // The check on _clipper makes a second init on the same object fail. The labels are optional.
    if (!mask || !on || !off || !thumb || _clipper) return false;
    if (!Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The control takes the mask's size. The mask sits at the clipper's lower-left, so it covers
    // exactly the control.
    setContentSize(mask->getContentSize());
    // The strip (on image, thumb, off image side by side) slides under the mask.
    _clipper = ClippingNode::create(mask);
    // Only mask pixels with alpha above 0.1 let the strip show through.
    _clipper->setAlphaThreshold(0.1f);
    mask->setAnchorPoint(Vec2::ZERO);
    mask->setPosition(Vec2::ZERO);
    addChild(_clipper);
    _strip = Node::create();
    _clipper->addChild(_strip);
    // Each part is retained for its field; null labels are skipped.
    for (Node* n : std::initializer_list<Node*>{on, off, thumb, onLabel, offLabel})
        if (n) n->retain();
    _onSprite = on;
    _offSprite = off;
    _thumbSprite = thumb;
    _onLabel = onLabel;
    _offLabel = offLabel;
    _strip->addChild(on);
    _strip->addChild(off);
    if (onLabel) _strip->addChild(onLabel);
    if (offLabel) _strip->addChild(offLabel);
    // The thumb is a child of the control, not of the strip, at z 1. It is drawn above the clipper
    // and is never clipped.
    addChild(thumb, 1);
    // The switch starts on, with the slider at the right end of the track.
    _on = true;
    setSliderX(trackLength());
    return true;
}

float ControlSwitch::trackLength() const {
    // A mask 100 wide with a thumb 40 wide gives 60. A thumb wider than the mask gives 0.
    float mask = getContentSize().width;
    float thumb = _thumbSprite ? _thumbSprite->getContentSize().width : 0.f;
    return std::max(0.f, mask - thumb);
}

void ControlSwitch::setSliderX(float x) {
    // Every position is clamped to the track, so a drag beyond either end pins the thumb.
    _sliderX = std::max(0.f, std::min(trackLength(), x));
    layoutParts();
}

void ControlSwitch::layoutParts() {
    if (!_thumbSprite || !_onSprite || !_offSprite) return;
    Size size = getContentSize();
    float thumbW = _thumbSprite->getContentSize().width;
    float cx = _sliderX + thumbW / 2;  // the thumb's centre in the control
    _thumbSprite->setPosition(Vec2(cx, size.height / 2));
    // The on image ends at the thumb's centre, the off image starts there.
    _onSprite->setAnchorPoint(Vec2(1.f, 0.5f));
    _onSprite->setPosition(Vec2(cx, size.height / 2));
    _offSprite->setAnchorPoint(Vec2(0.f, 0.5f));
    _offSprite->setPosition(Vec2(cx, size.height / 2));
    // Each label sits midway in the part of the track on its side of the thumb. With mask 100 and
    // thumb 40, when on (sliderX 60, cx 80), the on label is at 80 - 20 - 30 = 30, the middle of
    // the visible 0..60.
    if (_onLabel) _onLabel->setPosition(Vec2(cx - thumbW / 2 - (size.width - thumbW) / 2, size.height / 2));
    // In the same case the off label is at 130, outside the mask and clipped. When off (cx 20), it
    // sits at 70, the middle of 40..100.
    if (_offLabel) _offLabel->setPosition(Vec2(cx + thumbW / 2 + (size.width - thumbW) / 2, size.height / 2));
}

void ControlSwitch::setOn(bool isOn) { setOn(isOn, false); }

void ControlSwitch::setOn(bool isOn, bool animated) {
    _on = isOn;
    // On means the right end of the track, off the left end.
    float target = isOn ? trackLength() : 0.f;
    // An animation runs only when asked for and not already at the target. _animTarget of 0 or
    // more marks a running animation, and -1 marks none.
    if (animated && _sliderX != target) {
        _animTarget = target;
        scheduleUpdate();
    } else {
        // This cancels any running animation, so the next update frame just unschedules itself.
        _animTarget = -1.f;
        setSliderX(target);
    }
    // The event is sent even when the state did not change.
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSwitch::update(float dt) {
    if (_animTarget < 0) {
        unscheduleUpdate();
        return;
    }
    // For a track of 60 the speed is 300 units a second; at dt of 1/60 each step is 5, so a full
    // slide takes 12 frames.
    float speed = trackLength() / SWITCH_ANIMATION_TIME;
    float step = speed * dt;
    // The last step snaps exactly to the target. A zero-length track ends at once instead of
    // stepping by 0 forever.
    if (std::fabs(_animTarget - _sliderX) <= step || speed <= 0) {
        setSliderX(_animTarget);
        _animTarget = -1.f;
        unscheduleUpdate();
    } else {
        setSliderX(_sliderX + (_animTarget > _sliderX ? step : -step));
    }
}

void ControlSwitch::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // This sets opacity on the switch node itself rather than on a single part.
    setOpacity(enabled ? 255 : 128);
}

Vec2 ControlSwitch::locationFromTouch(Touch* touch) {
    if (!touch) return Vec2::ZERO;
    // The location is in control space, the same space as _sliderX.
    return convertToNodeSpace(touch->getLocation());
}

bool ControlSwitch::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !canTakeTouch()) return false;
    _moved = false;
    // Starting a drag cancels any animation, so the animation doesn't fight the finger.
    _animTarget = -1.f;
    // This stores the offset between the finger and the slider's left edge, so the grabbed point
    // stays under the finger. A touch at 70 with the slider at 60 stores 10; moving the finger to
    // 50 then puts the slider at 40.
    _initialTouchX = locationFromTouch(touch).x - _sliderX;
    if (_thumbSprite) _thumbSprite->setColor(Color3B::GRAY);
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event*) {
    Vec2 location = locationFromTouch(touch);
    _moved = true;
    setSliderX(location.x - _initialTouchX);
}

void ControlSwitch::onTouchEnded(Touch* touch, Event*) {
    if (_thumbSprite) _thumbSprite->setColor(Color3B::WHITE);
    // After a drag the switch settles on the half it rests in: with a track of 60, sliderX 35 is
    // above 30, so it turns on. A tap just toggles. Both cases animate.
    if (_moved)
        setOn(_sliderX > trackLength() / 2, true);
    else
        setOn(!_on, true);
}

// A cancelled touch is handled as ended, so the switch settles and the thumb loses its grey tint.
void ControlSwitch::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

// ============================================================== ControlStepper

namespace {
// Holding a half repeats after this delay, every AUTOREPEAT_STEP seconds.
const float AUTOREPEAT_DELAY = 0.5f;
const float AUTOREPEAT_STEP = 0.15f;
}  // namespace

ControlStepper::ControlStepper() = default;
ControlStepper::~ControlStepper() {
    // Drops the retains held by the sprite and label slots.
    for (Node* n : std::initializer_list<Node*>{_minusSprite, _plusSprite, _minusLabel, _plusLabel})
        if (n) n->release();
}

ControlStepper* ControlStepper::create(Sprite* minusSprite, Sprite* plusSprite) {
    return made(new ControlStepper(),
                [&](ControlStepper* s) { return s->initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite); });
}

// Defaults: range 0..100, step 1, continuous, no wrapping.
bool ControlStepper::initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite) {
    if (!minusSprite || !plusSprite) return false;
    if (!Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    _value = 0;
    _minimumValue = 0;
    _maximumValue = 100;
    _stepValue = 1;
    _continuous = true;
    _wraps = false;
    setMinusSprite(minusSprite);
    setPlusSprite(plusSprite);
    // The minus and plus labels use a system font; layoutParts raises them to z 1, above the
    // sprites.
    setMinusLabel(Label::createWithSystemFont("-", "Arial", 40));
    setPlusLabel(Label::createWithSystemFont("+", "Arial", 40));
    layoutParts();
    return true;
}

// All four parts are added at z 0, and layoutParts lifts the labels afterwards.
void ControlStepper::replaceNode(Node*& slot, Node* node) { replaceRetained(this, slot, node, 0); }

void ControlStepper::setMinusSprite(Sprite* sprite) {
    // replaceRetained takes a Node*&, so a Node* copy of the typed field is passed. It retains the
    // new node and releases the old one through that copy, and the field is then set to match.
    Node* slot = _minusSprite;
    replaceNode(slot, sprite);
    _minusSprite = sprite;
    layoutParts();
}
void ControlStepper::setPlusSprite(Sprite* sprite) {
    Node* slot = _plusSprite;
    replaceNode(slot, sprite);
    _plusSprite = sprite;
    layoutParts();
}
void ControlStepper::setMinusLabel(Label* label) {
    Node* slot = _minusLabel;
    replaceNode(slot, label);
    _minusLabel = label;
    layoutParts();
}
void ControlStepper::setPlusLabel(Label* label) {
    Node* slot = _plusLabel;
    replaceNode(slot, label);
    _plusLabel = label;
    layoutParts();
}

void ControlStepper::layoutParts() {
    float minusW = _minusSprite ? _minusSprite->getContentSize().width : 0.f;
    float plusW = _plusSprite ? _plusSprite->getContentSize().width : 0.f;
    float h = std::max(_minusSprite ? _minusSprite->getContentSize().height : 0.f,
                       _plusSprite ? _plusSprite->getContentSize().height : 0.f);
    // The two sprites sit side by side, minus on the left, at the taller one's height. Sprites of
    // 60x40 and 60x50 give 120x50, with minus centred at (30, 25) and plus at (90, 25).
    setContentSize(Size(minusW + plusW, h));
    if (_minusSprite) _minusSprite->setPosition(Vec2(minusW / 2, h / 2));
    if (_plusSprite) _plusSprite->setPosition(Vec2(minusW + plusW / 2, h / 2));
    if (_minusLabel) {
        _minusLabel->setPosition(Vec2(minusW / 2, h / 2));
        _minusLabel->setLocalZOrder(1);
    }
    if (_plusLabel) {
        _plusLabel->setPosition(Vec2(minusW + plusW / 2, h / 2));
        _plusLabel->setLocalZOrder(1);
    }
}

void ControlStepper::setMinimumValue(float value) {
    // A minimum not below the maximum is ignored rather than adjusted.
    if (value >= _maximumValue) return;
    _minimumValue = value;
    setValue(_value);
}

void ControlStepper::setMaximumValue(float value) {
    if (value <= _minimumValue) return;
    _maximumValue = value;
    setValue(_value);
}

void ControlStepper::setValueWithSendingEvent(float value, bool send) {
    // A value out of range goes to the nearer end, or with wraps to the far end. With 0..100 and
    // wrapping, 100 + 1 gives 0 and 0 - 1 gives 100. Any overshoot lands exactly on the far end,
    // whatever its size.
    if (value < _minimumValue)
        value = _wraps ? _maximumValue : _minimumValue;
    else if (value > _maximumValue)
        value = _wraps ? _minimumValue : _maximumValue;
    _value = value;
    // The label of a half at its end dims.
    if (!_wraps) {
        if (_minusLabel) _minusLabel->setColor(value == _minimumValue ? Color3B::GRAY : Color3B::WHITE);
        if (_plusLabel) _plusLabel->setColor(value == _maximumValue ? Color3B::GRAY : Color3B::WHITE);
    }
    if (send) sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlStepper::startAutorepeat() {
    // A count of -1 marks the first wait, which uses AUTOREPEAT_DELAY instead of AUTOREPEAT_STEP.
    _autorepeat = true;
    _autorepeatCount = -1;
    _autorepeatElapsed = 0.f;
    scheduleUpdate();
}

void ControlStepper::stopAutorepeat() {
    _autorepeat = false;
    unscheduleUpdate();
}

void ControlStepper::update(float dt) {
    if (!_autorepeat) return;
    _autorepeatElapsed += dt;
    // The first repeat comes 0.5 s after the press and then every 0.15 s. The elapsed time resets
    // to 0 at each step, so leftover time within a frame is dropped.
    float due = _autorepeatCount < 0 ? AUTOREPEAT_DELAY : AUTOREPEAT_STEP;
    if (_autorepeatElapsed < due) return;
    _autorepeatElapsed = 0.f;
    ++_autorepeatCount;
    // Repeated steps report only when continuous; otherwise onTouchEnded reports once.
    if (_touchedPart == Part::MINUS)
        setValueWithSendingEvent(_value - _stepValue, _continuous);
    else if (_touchedPart == Part::PLUS)
        setValueWithSendingEvent(_value + _stepValue, _continuous);
}

void ControlStepper::updateLayoutUsingTouchLocation(const Vec2& location) {
    float minusW = _minusSprite ? _minusSprite->getContentSize().width : 0.f;
    // A half at its end takes no touch, unless the value wraps round.
    if (location.x < minusW && (_value > _minimumValue || _wraps)) {
        _touchedPart = Part::MINUS;
        if (_minusSprite) _minusSprite->setColor(Color3B::GRAY);
        if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    } else if (location.x >= minusW && (_value < _maximumValue || _wraps)) {
        _touchedPart = Part::PLUS;
        if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
        if (_plusSprite) _plusSprite->setColor(Color3B::GRAY);
    } else {
        // At its end a half takes nothing, so no half is selected and onTouchBegan starts no
        // repeat.
        _touchedPart = Part::NONE;
        if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
        if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    }
}

bool ControlStepper::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !canTakeTouch()) return false;
    Vec2 location = getTouchLocation(touch);
    updateLayoutUsingTouchLocation(location);
    _touchInsideFlag = true;
    // The press itself steps once and always sends an event, whatever _continuous is.
    if (_touchedPart == Part::MINUS)
        setValueWithSendingEvent(_value - _stepValue, true);
    else if (_touchedPart == Part::PLUS)
        setValueWithSendingEvent(_value + _stepValue, true);
    // Repeating starts only when a half was chosen.
    if (_touchedPart != Part::NONE) startAutorepeat();
    return true;
}

void ControlStepper::onTouchMoved(Touch* touch, Event*) {
    // Moving inside the control picks the half again, so sliding from minus onto plus reverses the
    // repeat.
    if (isTouchInside(touch)) {
        Vec2 location = getTouchLocation(touch);
        updateLayoutUsingTouchLocation(location);
        _touchInsideFlag = false;
        // If repeating had stopped, for example because the finger left and came back, it restarts
        // with a fresh initial delay.
        if (!_autorepeat && _touchedPart != Part::NONE) startAutorepeat();
    } else {
        // Leaving the control clears the selection and stops repeating.
        _touchInsideFlag = false;
        _touchedPart = Part::NONE;
        if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
        if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
        stopAutorepeat();
    }
}

void ControlStepper::onTouchEnded(Touch* touch, Event*) {
    if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
    if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    stopAutorepeat();
    // A value that changed silently while repeating is reported once at the end.
    if (!_continuous) sendActionsForControlEvents(EventType::VALUE_CHANGED);
    _touchedPart = Part::NONE;
    (void)touch;
}

// ======================================================== ControlPotentiometer

ControlPotentiometer::ControlPotentiometer() = default;
ControlPotentiometer::~ControlPotentiometer() {
    // Drops the retains held by the thumb and timer slots.
    if (_thumbSprite) _thumbSprite->release();
    if (_progressTimer) _progressTimer->release();
}

ControlPotentiometer* ControlPotentiometer::create(const char* backgroundFile, const char* progressFile,
                                                   const char* thumbFile) {
    Sprite* track = spriteFromFile(backgroundFile);
    Sprite* progress = spriteFromFile(progressFile);
    Sprite* thumb = spriteFromFile(thumbFile);
    // The progress image is wrapped in a ProgressTimer. A null progress sprite gives a null timer,
    // so create fails.
    ProgressTimer* timer = progress ? ProgressTimer::create(progress) : nullptr;
    return made(new ControlPotentiometer(), [&](ControlPotentiometer* p) {
        return p->initWithTrackSprite_ProgressTimer_ThumbSprite(track, timer, thumb);
    });
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* track, ProgressTimer* timer,
                                                                         Sprite* thumb) {
    if (!track || !timer || !thumb) return false;
    if (!Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    // replaceRetained adds the timer at z 1 and the thumb at z 2. The track is added at the
    // default z and is held only as a child.
    setProgressTimer(timer);
    setThumbSprite(thumb);
    thumb->setPosition(timer->getPosition());
    addChild(track);
    // The control takes the track's size, and all three parts are centred in it.
    setContentSize(track->getContentSize());
    Vec2 mid(getContentSize().width / 2, getContentSize().height / 2);
    track->setPosition(mid);
    timer->setPosition(mid);
    thumb->setPosition(mid);
    _minimumValue = 0.f;
    _maximumValue = 1.f;
    setValue(_minimumValue);
    return true;
}

void ControlPotentiometer::setThumbSprite(Sprite* sprite) { replaceRetained(this, _thumbSprite, sprite, 2); }
void ControlPotentiometer::setProgressTimer(ProgressTimer* timer) { replaceRetained(this, _progressTimer, timer, 1); }

void ControlPotentiometer::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

void ControlPotentiometer::setValue(float value) {
    // The clamped value sets both the timer's fill in percent and the thumb's rotation in degrees.
    // With 0..1 and value 0.25: fill 25 and rotation 90.
    value = std::max(_minimumValue, std::min(_maximumValue, value));
    _value = value;
    float range = _maximumValue - _minimumValue;
    float percent = range > 0 ? (value - _minimumValue) / range : 0.f;
    if (_progressTimer) _progressTimer->setPercentage(percent * 100.f);
    if (_thumbSprite) _thumbSprite->setRotation(percent * 360.f);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float value) {
    _minimumValue = value;
    // This keeps the maximum above the minimum (minimum 5 with maximum 1 gives maximum 6), then
    // sets the value to the maximum.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.f;
    setValue(_maximumValue);
}

void ControlPotentiometer::setMaximumValue(float value) {
    _maximumValue = value;
    // This keeps the minimum below the maximum, then sets the value to the minimum.
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.f;
    setValue(_minimumValue);
}

Vec2 ControlPotentiometer::centre() const {
    // init places the timer at the middle of the control, so both branches normally give the same
    // point.
    return _progressTimer ? _progressTimer->getPosition()
                          : Vec2(getContentSize().width / 2, getContentSize().height / 2);
}

bool ControlPotentiometer::isTouchInside(Touch* touch) {
    if (!touch) return false;
    Vec2 location = convertToNodeSpace(touch->getLocation());
    // The hit area is a circle around centre() with a radius of half the timer's width; a timer
    // 100 wide takes touches within 50.
    float radius = _progressTimer ? _progressTimer->getContentSize().width / 2 : getContentSize().width / 2;
    return distanceBetweenPointAndPoint(centre(), location) < radius;
}

float ControlPotentiometer::distanceBetweenPointAndPoint(Vec2 a, Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2 beginA, Vec2 endA,
                                                                                               Vec2 beginB, Vec2 endB) {
    float a = endA.x - beginA.x, b = endA.y - beginA.y;
    float c = endB.x - beginB.x, d = endB.y - beginB.y;
    // atan2(x, y) measures a line's angle from straight up toward +x, that is, clockwise. The
    // difference is positive when line A lies clockwise of line B.
    float atanA = std::atan2(a, b), atanB = std::atan2(c, d);
    // The result is in degrees, in the open range -360..360.
    return (atanA - atanB) * 180.f / PI;
}

void ControlPotentiometer::potentiometerBegan(Vec2 location) {
    setSelected(true);
    if (_thumbSprite) _thumbSprite->setColor(Color3B::GRAY);
    // The first touch point becomes the reference for measuring relative turns.
    _previousLocation = location;
}

void ControlPotentiometer::potentiometerMoved(Vec2 location) {
    Vec2 c = centre();
    // The angle is positive when the finger has moved clockwise since the previous point.
    float angle = angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(c, location, c, _previousLocation);
    // The shorter way round.
    if (angle > 180.f) angle -= 360.f;
    // With the previous point at 179 and the new one at -179, the raw -358 becomes +2.
    if (angle < -180.f) angle += 360.f;
    // One full turn covers the whole range: with 0..1, turning 36 degrees clockwise adds 0.1.
    // setValue clamps, so turning past either end pins the value there.
    setValue(_value + angle / 360.f * (_maximumValue - _minimumValue));
    // Each move is measured from the last point, not from where the touch began.
    _previousLocation = location;
}

void ControlPotentiometer::potentiometerEnded(Vec2) {
    if (_thumbSprite) _thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !canTakeTouch()) return false;
    potentiometerBegan(convertToNodeSpace(touch->getLocation()));
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event*) {
    if (touch) potentiometerMoved(convertToNodeSpace(touch->getLocation()));
}

void ControlPotentiometer::onTouchEnded(Touch* touch, Event*) {
    if (touch) potentiometerEnded(convertToNodeSpace(touch->getLocation()));
}

// ============================================================ ControlHuePicker

ControlHuePicker::ControlHuePicker() = default;
ControlHuePicker::~ControlHuePicker() {
    if (_background) _background->release();
    if (_slider) _slider->release();
}

ControlHuePicker* ControlHuePicker::create(Node* target, Vec2 pos) {
    return made(new ControlHuePicker(), [&](ControlHuePicker* p) { return p->initWithTargetAndPos(target, pos); });
}

bool ControlHuePicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    // Both sprites are added to target, not to the picker, at pos. The background's lower-left
    // corner and the slider's centre start there.
    Sprite* background = frameSprite("huePickerBackground.png", target, pos, Vec2::ZERO);
    Sprite* slider = frameSprite("colourPicker.png", target, pos, Vec2(0.5f, 0.5f));
    if (!background || !slider) return false;
    setBackground(background);
    setSlider(slider);
    _startPos = pos;
    // A zero-width background, as an unknown frame gives, falls back to 100x100 so the ring maths
    // has a size.
    if (background->getContentSize().width <= 0)
        setContentSize(Size(100, 100));
    else
        setContentSize(background->getContentSize());
    setPosition(pos);
    _hue = 0.f;
    _huePercentage = 0.f;
    // Vec2::ZERO is the picker's lower-left corner, not its centre. For a 100x100 picker,
    // atan2(-50, -50) + pi gives pi/4, so percentage 0.125 and hue 45, and VALUE_CHANGED is sent.
    updateSliderPosition(Vec2::ZERO);
    return true;
}

void ControlHuePicker::setBackground(Sprite* sprite) {
    // The new sprite is retained before the old one is released. Unlike replaceRetained, this adds
    // no child, since the sprite already belongs to target.
    if (sprite == _background) return;
    if (sprite) sprite->retain();
    if (_background) _background->release();
    _background = sprite;
}

void ControlHuePicker::setSlider(Sprite* sprite) {
    if (sprite == _slider) return;
    if (sprite) sprite->retain();
    if (_slider) _slider->release();
    _slider = sprite;
}

void ControlHuePicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

void ControlHuePicker::setHue(float hue) {
    _hue = hue;
    // The hue is reset from the clamped percentage, so 400 becomes 360 and -10 becomes 0.
    setHuePercentage(hue / 360.f);
}

void ControlHuePicker::setHuePercentage(float percentage) {
    _huePercentage = std::max(0.f, std::min(1.f, percentage));
    _hue = _huePercentage * 360.f;
    // The slider sits on the ring at the hue's angle.
    Size size = getContentSize();
    // The slider rides 7 units inside the outer edge; a picker 100 wide gives a radius of 43.
    float radius = size.width / 2 - 7.f;
    // A percentage of 0.25 gives -pi/2, straight below the centre.
    float angle = _huePercentage * 2 * PI - PI;  // from the left, as the ring is drawn
    // The centre is in target's space, because the slider is target's child and the picker was
    // placed at _startPos.
    Vec2 centre(_startPos.x + size.width / 2, _startPos.y + size.height / 2);
    // No event is sent here, so setHue called from the colour picker doesn't loop back to it.
    if (_slider) _slider->setPosition(Vec2(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)));
}

// location is in this picker's space.
void ControlHuePicker::updateSliderPosition(const Vec2& location) {
    Size size = getContentSize();
    float dx = location.x - size.width / 2, dy = location.y - size.height / 2;
    // A touch exactly at the centre has no direction, so the slider is re-placed at the current
    // hue and no event is sent.
    if (dx == 0 && dy == 0) {
        setHuePercentage(_huePercentage);
        return;
    }
    // This inverts setHuePercentage's angle. A touch straight above the centre gives pi/2 + pi, so
    // percentage 0.75 and hue 270.
    float angle = std::atan2(dy, dx) + PI;  // 0 .. 2 pi
    setHuePercentage(angle / (2 * PI));
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

bool ControlHuePicker::checkSliderPosition(const Vec2& location) {
    Size size = getContentSize();
    float dx = location.x - size.width / 2, dy = location.y - size.height / 2;
    // For a picker 100 wide, the ring takes touches at distances from 20 to 50.
    float distance = std::sqrt(dx * dx + dy * dy);
    // Only the ring takes the touch.
    if (distance > size.width / 2 || distance < size.width / 2 - 30.f) return false;
    updateSliderPosition(location);
    return true;
}

bool ControlHuePicker::onTouchBegan(Touch* touch, Event*) {
    if (!canTakeTouch() || !touch) return false;
    // A touch is claimed only if it starts on the ring.
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlHuePicker::onTouchMoved(Touch* touch, Event*) {
    // Moves are not held to the ring; the slider follows the direction of the finger from the
    // centre.
    if (touch) updateSliderPosition(getTouchLocation(touch));
}

// =========================================== ControlSaturationBrightnessPicker

ControlSaturationBrightnessPicker::ControlSaturationBrightnessPicker() = default;
ControlSaturationBrightnessPicker::~ControlSaturationBrightnessPicker() {
    // Drops the retains taken in initWithTargetAndPos.
    for (Sprite* s : {_background, _overlay, _shadow, _slider})
        if (s) s->release();
}

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, Vec2 pos) {
    return made(new ControlSaturationBrightnessPicker(),
                [&](ControlSaturationBrightnessPicker* p) { return p->initWithTargetAndPos(target, pos); });
}

bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    // All four parts are added to target at pos. The background, overlay and shadow have their
    // lower-left corners there; the slider is centred there.
    Sprite* parts[4] = {frameSprite("colourPickerBackground.png", target, pos, Vec2::ZERO),
                        frameSprite("colourPickerOverlay.png", target, pos, Vec2::ZERO),
                        frameSprite("colourPickerShadow.png", target, pos, Vec2::ZERO),
                        frameSprite("colourPicker.png", target, pos, Vec2(0.5f, 0.5f))};
    // Each part is retained for its field, and any null part fails the init.
    for (Sprite* s : parts) {
        if (!s) return false;
        s->retain();
    }
    _background = parts[0];
    _overlay = parts[1];
    _shadow = parts[2];
    _slider = parts[3];
    _shadow->setOpacity(150);
    _startPos = pos;
    float width = _background->getContentSize().width;
    // A zero-width background, from an unknown frame, falls back to a square 150 wide.
    _boxSize = width > 0 ? width : 150.f;
    setContentSize(Size(_boxSize, _boxSize));
    setPosition(pos);
    // The dragger starts at the lower-left corner: saturation 0 and brightness 0.
    updateDraggerWithSaturationBrightness(0.f, 0.f);
    return true;
}

void ControlSaturationBrightnessPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

void ControlSaturationBrightnessPicker::updateWithHue(float hue) {
    HSV full;
    full.h = hue;
    full.s = 1.f;
    full.v = 1.f;
    // The background is tinted with the hue at full saturation and brightness; hue 120 gives pure
    // green.
    if (_background) _background->setColor(colorFromHsv(full));
}

void ControlSaturationBrightnessPicker::updateDraggerWithSaturationBrightness(float saturation, float brightness) {
    // Both values are clamped to 0..1, so the dragger stays inside the square.
    _saturation = std::max(0.f, std::min(1.f, saturation));
    _brightness = std::max(0.f, std::min(1.f, brightness));
    // The slider is in target's space. With a box of 150, saturation 0.5 and brightness 0.2, it
    // sits at _startPos + (75, 30).
    if (_slider) _slider->setPosition(Vec2(_startPos.x + _saturation * _boxSize, _startPos.y + _brightness * _boxSize));
}

// location is in this picker's space.
void ControlSaturationBrightnessPicker::updateSliderPosition(const Vec2& location) {
    // A box of 150 with location (75, 30) gives saturation 0.5 and brightness 0.2; values outside
    // the square are clamped by the callee.
    updateDraggerWithSaturationBrightness(location.x / _boxSize, location.y / _boxSize);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

bool ControlSaturationBrightnessPicker::checkSliderPosition(const Vec2& location) {
    // A touch is claimed only if it starts inside the square; points on the edges count as inside.
    if (location.x < 0 || location.y < 0 || location.x > _boxSize || location.y > _boxSize) return false;
    updateSliderPosition(location);
    return true;
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event*) {
    if (!canTakeTouch() || !touch) return false;
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    Vec2 location = getTouchLocation(touch);
    // Moves are clamped to the square, so dragging out pins the dragger to the edge.
    location.x = std::max(0.f, std::min(_boxSize, location.x));
    location.y = std::max(0.f, std::min(_boxSize, location.y));
    updateSliderPosition(location);
}

// ========================================================= ControlColourPicker

ControlColourPicker::ControlColourPicker() = default;
ControlColourPicker::~ControlColourPicker() {
    // The callbacks capture this, so they are removed before release; a picker that outlives this
    // object then no longer calls into it.
    if (_huePicker) _huePicker->removeAllEventCallbacks();
    if (_colourPicker) _colourPicker->removeAllEventCallbacks();
    for (Node* n : std::initializer_list<Node*>{_huePicker, _colourPicker, _background})
        if (n) n->release();
}

ControlColourPicker* ControlColourPicker::create() {
    return made(new ControlColourPicker(), [](ControlColourPicker* p) { return p->init(); });
}

bool ControlColourPicker::init() {
    // A background already set makes a second init fail.
    if (!Control::init() || _background) return false;
    // The background is centred on this control's origin, so every part is laid out around (0, 0).
    Sprite* background = frameSprite("menuColourPanelBackground.png", this, Vec2::ZERO, Vec2(0.5f, 0.5f));
    if (!background) return false;
    setBackground(background);
    Size size = background->getContentSize();
    if (size.width <= 0) size = Size(300, 200);
    // This is the background's lower-left corner.
    Vec2 origin(-size.width / 2, -size.height / 2);
    // The hue ring is inset 8 from that corner, and the square a further 28, so 36 in all.
    Vec2 hueOffset(8, 8), colourOffset(28, 28);
    // Passing this as target makes the pickers' sprites children of this control, beside the
    // pickers themselves.
    ControlHuePicker* hue = ControlHuePicker::create(this, origin + hueOffset);
    ControlSaturationBrightnessPicker* colour = ControlSaturationBrightnessPicker::create(this, origin + hueOffset +
                                                                                                    colourOffset);
    if (!hue || !colour) return false;
    // The setters retain the pickers and subscribe to their events.
    setHuePicker(hue);
    setcolourPicker(colour);
    addChild(hue);
    addChild(colour);
    setContentSize(size);
    _hue = 0.f;
    _saturation = 0.f;
    _valueHsv = 0.f;
    // Pushes the starting hue, saturation and value into both pickers.
    updateHueAndControlPicker();
    return true;
}

void ControlColourPicker::listenTo(Control* picker, bool hue) {
    if (!picker) return;
    // Forwards VALUE_CHANGED from one picker to the matching handler; the hue flag picks which
    // one.
    picker->addEventCallback(
        [this, hue](Control* sender, EventType event) {
            if (hue)
                hueSliderValueChanged(sender, event);
            else
                colourSliderValueChanged(sender, event);
        },
        int(EventType::VALUE_CHANGED));
}

void ControlColourPicker::setHuePicker(ControlHuePicker* picker) {
    // The old picker's callbacks are removed before it is released, so it no longer forwards
    // events here.
    if (picker == _huePicker) return;
    if (picker) picker->retain();
    if (_huePicker) {
        _huePicker->removeAllEventCallbacks();
        _huePicker->release();
    }
    _huePicker = picker;
    listenTo(picker, true);
}

void ControlColourPicker::setcolourPicker(ControlSaturationBrightnessPicker* picker) {
    if (picker == _colourPicker) return;
    if (picker) picker->retain();
    if (_colourPicker) {
        _colourPicker->removeAllEventCallbacks();
        _colourPicker->release();
    }
    _colourPicker = picker;
    listenTo(picker, false);
}

void ControlColourPicker::setBackground(Sprite* sprite) {
    if (sprite == _background) return;
    if (sprite) sprite->retain();
    if (_background) _background->release();
    _background = sprite;
}

void ControlColourPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_huePicker) _huePicker->setEnabled(enabled);
    if (_colourPicker) _colourPicker->setEnabled(enabled);
}

void ControlColourPicker::setColor(const Color3B& colour) {
    // No event is sent here. setHue and updateDraggerWithSaturationBrightness move the pickers
    // without sending VALUE_CHANGED.
    Control::setColor(colour);
    HSV hsv = hsvFromColor(colour);
    _hue = hsv.h;
    _saturation = hsv.s;
    _valueHsv = hsv.v;
    updateHueAndControlPicker();
}

void ControlColourPicker::updateControlPicker() {
    if (_huePicker) _huePicker->setHue(_hue);
    if (_colourPicker) _colourPicker->updateWithHue(_hue);
}

void ControlColourPicker::updateHueAndControlPicker() {
    updateControlPicker();
    // Brightness is the HSV value, so the dragger's vertical position is _valueHsv.
    if (_colourPicker) _colourPicker->updateDraggerWithSaturationBrightness(_saturation, _valueHsv);
}

void ControlColourPicker::hueSliderValueChanged(Ref* sender, EventType) {
    auto* picker = dynamic_cast<ControlHuePicker*>(sender);
    if (!picker) return;
    _hue = picker->getHue();
    HSV hsv;
    hsv.h = _hue;
    hsv.s = _saturation;
    hsv.v = _valueHsv;
    // The new hue is combined with the current saturation and brightness; hue 120 with s 1 and v 1
    // gives pure green.
    Control::setColor(colorFromHsv(hsv));
    // This retints the square for the new hue. setHue again sends nothing, so there is no loop.
    updateControlPicker();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlColourPicker::colourSliderValueChanged(Ref* sender, EventType) {
    auto* picker = dynamic_cast<ControlSaturationBrightnessPicker*>(sender);
    if (!picker) return;
    // Saturation and brightness come from the square while the hue is kept. The square is not
    // retinted, since its hue did not change.
    _saturation = picker->getSaturation();
    _valueHsv = picker->getBrightness();
    HSV hsv;
    hsv.h = _hue;
    hsv.s = _saturation;
    hsv.v = _valueHsv;
    Control::setColor(colorFromHsv(hsv));
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

}  // namespace extension
}  // namespace cc
