// Nodes drawn from a fixed grid of tiles in one texture: the atlas node, the
// label made of character tiles and the tile-map atlas.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "2d/Node.h"
#include "math/Rect.h"
#include "renderer/Renderer.h"

namespace cc {

class Texture2D;
class TextureAtlas;

class AtlasNode : public Node {
public:
    // The blend function its drawing uses (stored; default alpha premultiplied).
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    // An atlas node without a texture.
    static AtlasNode* create() {
        auto* object = new AtlasNode();
        object->autorelease();
        return object;
    }
    // Tiles of tileWidth x tileHeight from an image file; null when the image
    // cannot be loaded or a tile size is not positive.
    static AtlasNode* create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);

    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    // Refills the quads from the node's content; the plain atlas node has none.
    virtual void updateAtlasValues() {}

    Texture2D* getTexture() const;
    // Swaps the texture of the node's atlas (making an atlas when there is none).
    void setTexture(Texture2D* texture);
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    // A negative count is refused.
    void setQuadsToDraw(ssize_t quadsToDraw);

    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getItemsPerRow() const { return _itemsPerRow; }
    int getItemsPerColumn() const { return _itemsPerColumn; }

    // Draws the first quads-to-draw quads of its atlas (disabled ones
    // skipped) in the node's colour and opacity.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    AtlasNode() = default;
    ~AtlasNode() override;
    void calculateMaxItems();
    QuadCommand _atlasCommand;
    std::vector<V3F_C4B_T2F_Quad> _atlasDrawQuads;

    int _itemWidth = 0;
    int _itemHeight = 0;
    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _quadsToDraw = 0;
};

// The tiles of a character map read from its property list: "textureFilename"
// (relative to the list's folder), "itemWidth", "itemHeight" and "firstChar".
struct CharMapFile {
    std::string texturePath;
    int itemWidth = 0;
    int itemHeight = 0;
    int startChar = 0;
};
bool readCharMapFile(const std::string& plistFile, CharMapFile* out);

// Text drawn with one tile per byte: tile (c - startChar) of the map, row by row.
class LabelAtlas : public AtlasNode {
public:
    static LabelAtlas* create() {
        auto* object = new LabelAtlas();
        object->autorelease();
        return object;
    }
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    static LabelAtlas* create(const std::string& string, const std::string& fntFile);

    bool initWithString(const std::string& string, const std::string& fntFile);
    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // Sets the text, sizes the node to one tile per byte and refills the quads.
    void setString(const std::string& label);
    const std::string& getString() const { return _string; }
    void updateAtlasValues() override;
    int getMapStartChar() const { return _mapStartChar; }
    // The texture rectangle (pixels) of each character's tile, as the last
    // updateAtlasValues placed them.
    const std::vector<Rect>& getTileRects() const { return _tileRects; }
    // One quad per character tile, left to right, over the map's texture.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    LabelAtlas() = default;
    QuadCommand _quadCommand;
    std::vector<V3F_C4B_T2F_Quad> _drawQuads;
    ~LabelAtlas() override = default;

private:
    std::string _string;
    int _mapStartChar = 0;
    std::vector<Rect> _tileRects;
};

}  // namespace cc
