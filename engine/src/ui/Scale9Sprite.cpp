// Nine-slice sprites: cutting the source by its cap insets and placing the pieces.
#include "ui/Scale9Sprite.h"

#include <algorithm>

#include "2d/Sprite.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

#include "FrameImage.h"

namespace cc {
namespace ui {

namespace {
// A failed init deletes the half-built sprite, so each create returns null instead of an unusable
// object; success puts it in the autorelease pool.
Scale9Sprite* finish(Scale9Sprite* sprite, bool ok) {
    if (ok) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
}  // namespace

Scale9Sprite::Scale9Sprite() = default;

// Balances the retain that setSource takes on the source sprite.
Scale9Sprite::~Scale9Sprite() {
    if (_scale9Image) _scale9Image->release();
}

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    return finish(s, s->init());
}
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFile(file));
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFile(capInsets, file));
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFile(file, rect));
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFile(file, rect, capInsets));
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithSpriteFrame(frame));
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithSpriteFrame(frame, capInsets));
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithSpriteFrameName(name));
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithSpriteFrameName(name, capInsets));
}

// Guarded by _slices, so it runs once; each init and setter path calls it first, and later calls
// return true without resetting anything. Cascading on both nodes lets color and opacity set here
// reach every piece.
bool Scale9Sprite::init() {
    if (!_slices) {
        if (!ProtectedNode::init()) return false;
        _slices = Node::create();
        addOwnProtectedChild(_slices, 0, INVALID_TAG);
        setAnchorPoint(Vec2(0.5f, 0.5f));
        setCascadeColorEnabled(true);
        setCascadeOpacityEnabled(true);
        _slices->setCascadeColorEnabled(true);
        _slices->setCascadeOpacityEnabled(true);
    }
    return true;
}

// Cap insets, preferred size, flips and the scale9 flag are left alone, so a later source reuses
// them.
void Scale9Sprite::clearSource() {
    if (_scale9Image) _scale9Image->release();
    _scale9Image = nullptr;
    _spriteRect = Rect::ZERO;
    _spriteFrameRotated = false;
    _offset = Vec2::ZERO;
    _originalSize = Size::ZERO;
}

// Takes a frame of the texture as the source; a null texture leaves the sprite
// empty. The source sprite shows the whole frame, as getSprite gives it.
bool Scale9Sprite::setSource(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize, const Rect& capInsets) {
    // Ensures _slices exists before rebuildSlices reads it.
    init();
    // A null texture drops any previous source and leaves an empty node of the preferred size,
    // returning false.
    if (!texture) {
        clearSource();
        rebuildSlices();
        return false;
    }
    detail::FrameImage image = detail::FrameImage::of(rect, rotated, offset, originalSize);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, image.rect, image.rotated, image.offset,
                                                        image.originalSize);
    Sprite* source = Sprite::createWithSpriteFrame(frame);
    // If no sprite can be made, the previous source stays in place.
    if (!source) return false;
    // Retained here and released by clearSource, the destructor, or the next successful setSource.
    source->retain();
    if (_scale9Image) _scale9Image->release();
    _scale9Image = source;
    _spriteRect = image.rect;
    _spriteFrameRotated = image.rotated;
    _offset = image.offset;
    _originalSize = image.originalSize;
    _capInsets = capInsets;
    // Only a zero preferred size takes the frame's size. A 64x32 frame sets 64x32, while a size
    // set earlier is kept.
    if (_preferredSize.equals(Size::ZERO)) _preferredSize = _originalSize;
    // Must come before rebuildSlices, which reads _capInsetsInternal.
    updateInsetsFromCapInsets();
    rebuildSlices();
    return true;
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
    return init(sprite, rect, false, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                        const Rect& capInsets) {
    init();
    // Unlike updateWithSprite, a null sprite counts as success and gives an empty nine-slice
    // sprite.
    if (!sprite) return true;  // an empty nine-slice sprite
    return updateWithSprite(sprite, rect, rotated, offset, originalSize, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect::ZERO, Rect::ZERO); }
bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithFile(file, rect, Rect::ZERO);
}
bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    init();
    // An empty file name skips the cache and ends in setSource's null-texture path. A zero rect
    // means the whole texture.
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    Rect r = rect;
    if (texture && r.equals(Rect::ZERO)) r = Rect(Vec2::ZERO, texture->getContentSize());
    return setSource(texture, r, false, Vec2::ZERO, r.size, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) { return initWithSpriteFrame(frame, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    init();
    // A null frame returns false without touching any current source.
    if (!frame) return false;
    return setSource(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                     frame->getOriginalSize(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrameName(name, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    init();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets) {
    if (!sprite) return false;
    // A zero rect takes the sprite's current frame. The rotated, offset and originalSize arguments
    // are then ignored, and a sprite with no frame clears the source.
    if (rect.equals(Rect::ZERO)) {
        // The sprite's frame as it shows it; the flips are the sprite's own.
        SpriteFrame* shown = sprite->getSpriteFrame();
        if (!shown) return setSource(nullptr, Rect::ZERO, false, Vec2::ZERO, Size::ZERO, capInsets);
        return setSource(shown->getTexture(), shown->getRect(), shown->isRotated(), shown->getOffset(),
                         shown->getOriginalSize(), capInsets);
    }
    // Only the sprite's texture is used; the geometry comes from the arguments.
    return setSource(sprite->getTexture(), rect, rotated, offset, originalSize, capInsets);
}

// A null frame is ignored, keeping the current source.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return;
    setSource(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(),
              capInsets);
}

// The copy shares the texture and frame geometry but takes the new cap insets. Its preferred size
// starts at the original size, because the copy's is zero. Flips and the scale9 flag are not
// carried over, and without a source the copy is empty.
Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) const {
    auto* copy = new Scale9Sprite();
    bool ok = copy->init();
    if (ok && _scale9Image)
        ok = copy->setSource(_scale9Image->getTexture(), _spriteRect, _spriteFrameRotated, _offset, _originalSize,
                             capInsets);
    return finish(copy, ok);
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    // Negative sizes clamp to zero.
    _preferredSize = Size(std::max(0.f, size.width), std::max(0.f, size.height));
    rebuildSlices();
}

// Routes content size through the preferred size, so the node's size and the slice layout stay in
// step.
void Scale9Sprite::setContentSize(const Size& size) { setPreferredSize(size); }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    updateInsetsFromCapInsets();
    rebuildSlices();
}

// The insets in use: the given ones kept inside the image, or thirds for none.
void Scale9Sprite::updateInsetsFromCapInsets() {
    // Caps are measured in the original size, with y running from the top. For example, with a
    // 90x60 image and zero caps, the cap rect becomes (30,20,30,20), giving insets of 30, 20, 30
    // and 20. Caps of (80,10,40,100) clamp to width 10 and height 50, so the right and bottom
    // insets are 0.
    float w = _originalSize.width, h = _originalSize.height;
    Rect c = _capInsets;
    if (c.equals(Rect::ZERO)) c = Rect(w / 3.f, h / 3.f, w / 3.f, h / 3.f);
    float x = std::min(std::max(0.f, c.origin.x), w);
    float y = std::min(std::max(0.f, c.origin.y), h);
    float cw = std::min(std::max(0.f, c.size.width), w - x);
    float ch = std::min(std::max(0.f, c.size.height), h - y);
    _capInsetsInternal = Rect(x, y, cw, ch);
    _insetLeft = x;
    _insetTop = y;
    _insetRight = w - x - cw;
    _insetBottom = h - y - ch;
}

// Rebuilds the cap rect from the other three insets. For example, with width 90, right inset 30
// and a new left inset of 40, the middle width is 20.
void Scale9Sprite::setInsetLeft(float value) {
    float w = _originalSize.width, h = _originalSize.height;
    setCapInsets(Rect(value, _insetTop, w - value - _insetRight, h - _insetTop - _insetBottom));
}
void Scale9Sprite::setInsetTop(float value) {
    float w = _originalSize.width, h = _originalSize.height;
    setCapInsets(Rect(_insetLeft, value, w - _insetLeft - _insetRight, h - value - _insetBottom));
}
void Scale9Sprite::setInsetRight(float value) {
    float w = _originalSize.width, h = _originalSize.height;
    setCapInsets(Rect(_insetLeft, _insetTop, w - _insetLeft - value, h - _insetTop - _insetBottom));
}
void Scale9Sprite::setInsetBottom(float value) {
    float w = _originalSize.width, h = _originalSize.height;
    setCapInsets(Rect(_insetLeft, _insetTop, w - _insetLeft - _insetRight, h - _insetTop - value));
}

// Skips the rebuild when nothing changes.
void Scale9Sprite::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    rebuildSlices();
}

// Flips mirror the slices node through a negative scale about its center, which rebuildSlices
// places at the middle of the preferred size, so the bounds stay put.
void Scale9Sprite::setFlippedX(bool flipped) {
    _flippedX = flipped;
    rebuildSlices();
}

void Scale9Sprite::setFlippedY(bool flipped) {
    _flippedY = flipped;
    rebuildSlices();
}

// After the base call, cascading is switched off on this node, so its color no longer passes down
// to the pieces.
void Scale9Sprite::disableCascadeColor() {
    ProtectedNode::disableCascadeColor();
    setCascadeColorEnabled(false);
}

void Scale9Sprite::disableCascadeOpacity() {
    ProtectedNode::disableCascadeOpacity();
    setCascadeOpacityEnabled(false);
}

// The pieces of the latest rebuild; each rebuild replaces them.
const Vector<Node*>& Scale9Sprite::getSlices() const { return _slices->getChildren(); }

// The window is a cell in original-size coordinates with rows from the top, and destination is
// where it is drawn. Only the part of the window holding trimmed texels becomes a sprite.
void Scale9Sprite::addPiece(Texture2D* texture, const Rect& window, const Rect& destination) {
    detail::FrameImage image{_spriteRect, _spriteFrameRotated, _offset, _originalSize};
    Rect part = image.visibleIn(window);
    if (!(part.size.width > 0.f) || !(part.size.height > 0.f)) return;
    Sprite* s = Sprite::createWithTexture(texture, image.textureRectOf(part), _spriteFrameRotated);
    if (!s) return;
    // Callers only pass windows of positive size. For example, a 30x20 window drawn into 100x20
    // gives kx≈3.33 and ky=1.
    float kx = destination.size.width / window.size.width, ky = destination.size.height / window.size.height;
    // The window's rows run down from its top; the destination's y runs up.
    float below = window.origin.y + window.size.height - part.origin.y - part.size.height;
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(
        Vec2(destination.origin.x + (part.origin.x - window.origin.x) * kx, destination.origin.y + below * ky));
    s->setScale(kx, ky);
    // Matches the holding node's mask, so a mask set before the rebuild still applies.
    s->setCameraMask(_slices->getCameraMask(), false);
    _slices->addChild(s);
}

// Lays the pieces out for the preferred size. Columns and rows are measured
// in the source's original size (rows from its top); corners keep their size
// unless the preferred size is smaller than the two caps, which then shrink
// together. Each piece shows the trimmed texels inside it, so a trimmed
// frame's transparent margin takes its place without a sprite.
// The new pieces take the camera mask of the node that holds them, so a mask
// set before the rebuild still holds.
void Scale9Sprite::rebuildSlices() {
    // Nothing to lay out before init creates the slices node.
    if (!_slices) return;
    // Set even without a source, so an empty sprite still reports its preferred size.
    ProtectedNode::setContentSize(_preferredSize);
    _slices->removeAllChildren();
    _slices->setContentSize(_preferredSize);
    _slices->setAnchorPoint(Vec2(0.5f, 0.5f));
    _slices->setPosition(Vec2(_preferredSize.width / 2.f, _preferredSize.height / 2.f));
    _slices->setScale(_flippedX ? -1.f : 1.f, _flippedY ? -1.f : 1.f);
    if (!_scale9Image) return;
    Texture2D* texture = _scale9Image->getTexture();
    Size P = _preferredSize;
    // With nine-slicing off, the whole original image stretches into one piece of size P.
    if (!_scale9Enabled) {
        if (_originalSize.width > 0.f && _originalSize.height > 0.f && P.width > 0.f && P.height > 0.f)
            addPiece(texture, Rect(Vec2::ZERO, _originalSize), Rect(Vec2::ZERO, P));
        return;
    }
    const Rect& c = _capInsetsInternal;
    float srcCols[3] = {c.origin.x, c.size.width, _originalSize.width - c.origin.x - c.size.width};
    float srcRows[3] = {c.origin.y, c.size.height,
                        _originalSize.height - c.origin.y - c.size.height};  // top, middle, bottom
    float dstCols[3], dstRows[3];
    // For example, caps 30+30 with total 100 give 30, 40, 30. A total of 40 scales both caps by
    // 40/60, giving 20, 0, 20 with no middle.
    auto fit = [](const float src[3], float total, float out[3]) {
        float caps = src[0] + src[2];
        if (total >= caps) {
            out[0] = src[0];
            out[2] = src[2];
            out[1] = total - caps;
        } else {
            float k = caps > 0 ? total / caps : 0.f;
            out[0] = src[0] * k;
            out[2] = src[2] * k;
            out[1] = 0.f;
        }
    };
    fit(srcCols, P.width, dstCols);
    fit(srcRows, P.height, dstRows);
    float srcX[3] = {0.f, srcCols[0], srcCols[0] + srcCols[1]};
    float srcY[3] = {0.f, srcRows[0], srcRows[0] + srcRows[1]};
    float dstX[3] = {0.f, dstCols[0], dstCols[0] + dstCols[1]};
    // Destination rows from the bottom: the source's top row is drawn highest.
    float dstY[3] = {dstRows[2] + dstRows[1], dstRows[2], 0.f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float sw = srcCols[col], sh = srcRows[row];
            float dw = dstCols[col], dh = dstRows[row];
            // Zero-size cells are skipped, such as an absent cap or a middle squeezed to nothing.
            if (sw <= 0.f || sh <= 0.f || dw <= 0.f || dh <= 0.f) continue;
            addPiece(texture, Rect(srcX[col], srcY[row], sw, sh), Rect(dstX[col], dstY[row], dw, dh));
        }
}

}  // namespace ui
}  // namespace cc
