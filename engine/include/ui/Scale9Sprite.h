// A nine-slice sprite: the source image is cut by its cap insets into nine
// pieces; at any preferred size the corners keep their size, the edges stretch
// along their length and the centre fills the rest. With nine-slicing off the
// whole image is scaled to the preferred size. A sprite frame's image is laid
// out as a sprite of the frame shows it: upright when the sheet stores it
// rotated, in its original size with the trimmed part at its offset (the
// pieces show only the trimmed texels that fall in them).
#pragma once
#include <string>

#include "2d/ProtectedNode.h"
#include "math/Rect.h"

namespace cc {

class Sprite;
class SpriteFrame;
class Texture2D;

namespace ui {

class Scale9Sprite : public ProtectedNode {
public:
    Scale9Sprite();
    ~Scale9Sprite() override;

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    bool init() override;
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    // Each returns false, leaving the sprite empty, when the image cannot be found.
    // A rectangle of zero takes the whole image.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    // Replaces the source image with a rectangle of the sprite's texture
    // (stored rotated or not), whose trimmed part lies at the offset in the
    // original size (a size that is not positive is the rectangle's); a
    // rectangle of zero takes the sprite's frame as it shows it. False for a
    // null sprite.
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // A new nine-slice sprite of the same image with other cap insets.
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;

    Sprite* getSprite() const { return _scale9Image; }
    // The size of the source image: a trimmed frame's original size.
    const Size& getOriginalSize() const { return _originalSize; }
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setContentSize(const Size& size) override;
    // Cap insets in the source image's points (of its original size), from
    // its top left; a zero rectangle cuts the image in thirds.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void disableCascadeColor() override;
    void disableCascadeOpacity() override;
    std::string getDescription() const override { return "Scale9Sprite"; }

    // The pieces shown (nine, fewer where a piece is empty, one when not
    // nine-sliced); each is a sprite placed and scaled in this node's space.
    const Vector<Node*>& getSlices() const;

private:
    void clearSource();
    void updateInsetsFromCapInsets();
    void rebuildSlices();
    bool setSource(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                   const Rect& capInsets);
    // Adds the sprite of the part of the source inside the window (from the
    // source's top left) stretched over the destination (in the slices' node,
    // y up); nothing when no stored texel falls in the window.
    void addPiece(Texture2D* texture, const Rect& window, const Rect& destination);

    Sprite* _scale9Image = nullptr;
    Node* _slices = nullptr;
    // The source's rectangle in its texture (upright size), how it is stored
    // and where its trimmed part lies in the original size.
    Rect _spriteRect;
    bool _spriteFrameRotated = false;
    Vec2 _offset;
    Rect _capInsets;
    Rect _capInsetsInternal;
    Size _originalSize;
    Size _preferredSize;
    float _insetLeft = 0.f, _insetTop = 0.f, _insetRight = 0.f, _insetBottom = 0.f;
    bool _scale9Enabled = true;
    bool _flippedX = false, _flippedY = false;
};

}  // namespace ui
}  // namespace cc
