// Sprites, sprite frames, the process-wide frame cache and sprite batch nodes.
// A sprite draws its texture rectangle as one quad (flips, colour, opacity and
// blend function applied); a sprite without a texture shows its rectangle in
// white. A batch node draws every sprite it lists, in atlas-index order, in one
// command of its texture; its sprites do not draw themselves.
#pragma once
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Ref.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "renderer/Renderer.h"

namespace cc {

class Texture2D;
class TextureAtlas;
class SpriteBatchNode;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create() {
        auto* object = new SpriteFrame();
        object->autorelease();
        return object;
    }
    // Rectangles, offsets and sizes are in pixels and points alike (content
    // scale 1). A frame made from a file name loads its texture on first use.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame* clone() const;

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) {
        _rect = rect;
        _rectInPixels = rect;
    }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rect) {
        _rectInPixels = rect;
        _rect = rect;
    }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) {
        _offset = offset;
        _offsetInPixels = offset;
    }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offset) {
        _offsetInPixels = offset;
        _offset = offset;
    }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) {
        _originalSize = size;
        _originalSizeInPixels = size;
    }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& size) {
        _originalSizeInPixels = size;
        _originalSize = size;
    }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);
    const std::string& getTextureFileName() const { return _textureFilename; }

protected:
    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    void initFrame(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
};

class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Empties the cache; true.
    bool init();
    // Reads a property list of sprite frames (formats 0 to 3). The texture is
    // the one the list's metadata names (beside the list), else the list's name
    // with ".png". Frames whose names are cached already are kept as they are.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    // Caches the frame under the name, replacing a frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    // The frame of the name or of an alias of it; null when none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Drops the frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

protected:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() override;

private:
    void addFramesFromContent(const std::string& content, Texture2D* texture, const std::string& textureFile,
                              const std::string& plistPath);
    void removeNames(const std::vector<std::string>& names);
    std::map<std::string, SpriteFrame*> _frames;
    std::map<std::string, std::string> _aliases;
};

class Sprite : public Node {
public:
    static constexpr ssize_t INDEX_NOT_INITIALIZED = -1;

    static Sprite* create() {
        auto* object = new Sprite();
        object->autorelease();
        return object;
    }
    // Null when the image, texture or frame cannot be had.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    // A null texture or frame, or an unknown file or frame name, is refused.
    virtual void setTexture(Texture2D* texture);
    virtual void setTexture(const std::string& filename);
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    // The frame last set (held while shown), else a new frame describing what
    // the sprite shows.
    virtual SpriteFrame* getSpriteFrame() const;
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // Frames come from the animation cache; an animation unknown to it is refused.
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect) { _rect = rect; }
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // The batch node that draws the sprite (not held); null for none, which
    // also clears the atlas index and atlas.
    virtual void setBatchNode(SpriteBatchNode* batchNode);
    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    // The atlas of the sprite's batch node (not held).
    void setTextureAtlas(TextureAtlas* atlas) { _textureAtlas = atlas; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    ssize_t getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(ssize_t index) { _atlasIndex = index; }
    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }
    // Brings the sprite's quad up to date: clears the dirty flag.
    void updateTransform() override { _dirty = false; }
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The default follows the texture: premultiplied alpha or not.
    void setBlendFunc(const BlendFunc& blendFunc) {
        _blendFunc = blendFunc;
        _blendFuncSet = true;
    }
    const BlendFunc& getBlendFunc() const;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    // The quad as drawn, in node space (or under the given transform).
    V3F_C4B_T2F_Quad computeQuad(const Mat4* transform = nullptr) const;
    // The texture drawn: the sprite's own, else a white one.
    Texture2D* getDrawnTexture() const;

protected:
    friend class SpriteBatchNode;
    Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
    // Made when the sprite first draws itself (a sprite of a batch node never does).
    std::unique_ptr<QuadCommand> _quadCommand;
    V3F_C4B_T2F_Quad _quad;
    // Fills the quad's texture coordinates and colours (its corners are set);
    // texture is the one drawn.
    void fillQuad(V3F_C4B_T2F_Quad* q, const Texture2D* texture) const;
    mutable BlendFunc _blendFunc;
    bool _blendFuncSet = false;
    ~Sprite() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    void updateOffset();
    // Forgets the frame last set, once the display no longer follows it.
    void dropSpriteFrame();

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    SpriteBatchNode* _batchNode = nullptr;
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _atlasIndex = INDEX_NOT_INITIALIZED;
    bool _dirty = false;
};

class SpriteBatchNode : public Node {
public:
    static constexpr ssize_t DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* create() {
        auto* object = new SpriteBatchNode();
        object->autorelease();
        return object;
    }
    // Null when the image cannot be had, the texture is null or the capacity negative.
    static SpriteBatchNode* create(const std::string& filename, ssize_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);

    // Only sprites join a batch node; any other child is refused.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Adds the sprite to the atlas list at the end.
    void appendChild(Sprite* sprite);
    // Adds the sprite as a child without a quad, its atlas index set to the z order.
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* child, int z, int tag);
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);
    void removeSpriteFromAtlas(Sprite* sprite);
    // The atlas index a child of the batch node would take at the z order: after
    // every listed sprite of a lower or equal z order.
    ssize_t atlasIndexForChild(Sprite* sprite, int z);
    // Numbers the sprite and its sprite children from index (negative z orders
    // first); the next free index.
    ssize_t rebuildIndexInOrder(Sprite* parent, ssize_t index);
    ssize_t highestAtlasIndexInChild(Sprite* sprite);
    ssize_t lowestAtlasIndexInChild(Sprite* sprite);
    void removeChildAtIndex(ssize_t index, bool doCleanup);
    // Sorts the children and renumbers the atlas in drawing order.
    void reorderBatch(bool reorder);
    void increaseAtlasCapacity();
    // The capacity of the batch node's atlas.
    ssize_t getCapacity() const;
    const std::vector<Sprite*>& getDescendants() const { return _descendants; }

    void setBlendFunc(const BlendFunc& blendFunc) {
        _blendFunc = blendFunc;
        _blendFuncSet = true;
    }
    const BlendFunc& getBlendFunc() const;
    // Draws every listed sprite in one command; the children are not visited.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // The atlas is held; the listed sprites are pointed at the new one.
    void setTextureAtlas(TextureAtlas* atlas);
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;
    bool initWithTexture(Texture2D* texture, ssize_t capacity);
    void joined(Node* child);

    Texture2D* _texture = nullptr;
    TextureAtlas* _textureAtlas = nullptr;
    std::vector<Sprite*> _descendants;
    QuadCommand _quadCommand;
    std::vector<V3F_C4B_T2F_Quad> _batchQuads;
    mutable BlendFunc _blendFunc;
    bool _blendFuncSet = false;
};

}  // namespace cc
