// Text nodes. A label lays its text out from one glyph source (a bitmap font,
// a TrueType configuration, a character map or a system font), wraps it at
// its width, aligns it in its dimensions and sizes itself to the result.
// Letters reached through getLetter are sprites placed over their glyphs.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "base/Types.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Whole.h"
#include "text/FontTypes.h"

namespace cc {

class FontAtlas;
class Texture2D;

enum class LabelEffect { NORMAL = 0, OUTLINE = 1, SHADOW = 2, GLOW = 3 };

class Label : public SpriteBatchNode {
public:
    enum class FontKind { NONE = 0, SYSTEM = 1, TTF = 2, BMFONT = 3, CHARMAP = 4 };

    static Label* create() {
        auto* object = new Label();
        object->autorelease();
        return object;
    }
    // Null when the font file cannot be read.
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file cannot be loaded.
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null for a null texture, an unreadable file or a tile size that is not positive.
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& plistFile);

    // Font setters return false, leaving the label as it was, when the font cannot be loaded.
    bool setTTFConfig(const TTFConfig& ttfConfig);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    bool setCharMap(const std::string& plistFile);
    // Switches the label to the system font of that name (a font file when one exists by that name).
    void setSystemFontName(const std::string& systemFont);
    const std::string& getSystemFontName() const { return _systemFont; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }
    void requestSystemFontRefresh() { updateContent(); }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringNumLines() const { return _numLines; }
    int getStringLength() const { return static_cast<int>(_chars.size()); }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    LabelEffect getLabelEffectType() const { return _currentEffect; }
    const Color4B& getEffectColor() const { return _effectColor; }
    int getOutlineSize() const { return _outlineSize; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlurRadius; }

    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setMaxLineWidth(unsigned int maxLineWidth);
    unsigned int getMaxLineWidth() const { return _maxLineWidth; }
    void setWidth(unsigned int width) { setDimensions(width, toWhole<unsigned int>(_dimensions.height)); }
    unsigned int getWidth() const { return toWhole<unsigned int>(_dimensions.width); }
    void setHeight(unsigned int height) { setDimensions(toWhole<unsigned int>(_dimensions.width), height); }
    unsigned int getHeight() const { return toWhole<unsigned int>(_dimensions.height); }
    void setDimensions(unsigned int width, unsigned int height);
    const Size& getDimensions() const { return _dimensions; }

    void setLineHeight(float height);
    float getLineHeight() const;
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    void setClipMarginEnabled(bool clipEnabled) { _clipEnabled = clipEnabled; }
    bool isClipMarginEnabled() const { return _clipEnabled; }

    // Lays the text out again and moves the letter sprites handed out.
    void updateContent();
    // The sprite over letter index (counted in characters), of its glyph's
    // texture (the glyph's page) and rectangle there; null outside the text
    // and for line breaks and characters the font lacks.
    Sprite* getLetter(int letterIndex);
    // The widest line's pen travel: the content width with the line-final
    // spaces that the content size leaves out.
    float getAdvanceWidth() const { return _advanceWidth; }
    // The glyph source of bitmap, TrueType and character-map labels; null for system fonts.
    FontAtlas* getFontAtlas() const { return _fontAtlas; }
    FontKind getFontKind() const { return _fontKind; }

    // Draws its glyphs in layers: the shadow (blurred by its radius), then the
    // outline (TrueType and system fonts: solid rings about the glyphs; other
    // fonts: eight offset copies) or the glow (TrueType and system fonts: a
    // halo), then the text; the quads of one layer and one glyph texture (a
    // page) share a command. Then its children; a hidden letter sprite hides
    // its glyph.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
    ~Label() override;

private:
    struct LetterInfo {
        bool valid = false;
        Vec2 center;
        Size size;
    };
    void setFontAtlas(FontAtlas* atlas, FontKind kind);
    // Moves the letter sprite of letter index onto its glyph.
    void placeLetter(Sprite* sprite, size_t index);
    // The outline drawn (0 without one), in pixels: the size asked for, at
    // most half the font's own line height (at least 1) and at most 24.
    int drawnOutlineSize() const;
    // The largest outline drawn with the current font.
    int outlineLimit() const;
    // The font's own line height, in pixels (0 without a font).
    float fontLineHeight() const;
    // How far the glow reaches beyond the glyphs, in pixels: an eighth of
    // the line height, at least 4 and at most FontAtlas::kMaxEffectSize (a
    // draw may make it less, see affordedEffectSize).
    int glowRadius() const;
    // A blur, an outline or a glow asked of the label, and the size it is drawn at.
    struct HeldEffect {
        int asked = -1;        // none yet
        int drawn = 0;         // at most asked
        bool weighed = false;  // for the label's text and layout
    };
    // The label's distinct glyphs, with their images' sizes, and where each
    // glyph of its text is drawn (defined where labels draw).
    struct GlyphBox;
    struct PlacedGlyph;
    struct LayeredQuad;
    struct EffectSizes {
        int outline = 0, glow = 0, blur = 0;
    };
    // The font the label draws with: the system font's file, else its atlas.
    FontAtlas* drawnFont() const;
    // The glyphs of the text that draw (their letters shown), in text order.
    void placeGlyphs(FontAtlas* font, std::vector<PlacedGlyph>* placed) const;
    // The sizes the label's effects are drawn at: the outline or the glow
    // first, then the shadow's blur, all held together to one budget of the
    // label's distinct glyphs (see affordedEffectSize).
    EffectSizes affordedEffects(FontAtlas* font, const std::vector<PlacedGlyph>& placed);
    // The size an effect of the label's distinct glyphs is drawn at: the one
    // asked for while the images not made yet cost at most *budget, else the
    // largest whose images, all made afresh, do. A size once held stays for
    // later texts of the same font and ask while their images fit (so
    // drawing the same glyphs again makes none). What the images not made
    // yet cost is taken from *budget.
    int affordedEffectSize(FontAtlas* font, const std::vector<GlyphBox>& glyphs, int effect, int asked,
                           long long* budget, HeldEffect* held) const;
    // The layers, back to front, each grouped by texture: the shadow, the
    // outline or the glow, the text.
    void addLayers(FontAtlas* font, const std::vector<PlacedGlyph>& placed, std::vector<LayeredQuad>* quads);
    // One quad for each glyph's effect image (with orGlyph, the glyph itself
    // where its image cannot be made); the least size a glyph's image was
    // made at (kMaxEffectSize + 1 when none was asked for).
    int addEffectImages(FontAtlas* font, const std::vector<PlacedGlyph>& placed, int effect, int size,
                        const Vec2& shift, const Color4B& color, std::vector<LayeredQuad>* quads,
                        bool orGlyph = false) const;
    // Says once, with *logged, that an effect is drawn smaller than asked.
    void reportHeld(bool* logged, const char* what, int shown, int asked, int drawn) const;
    // One command for each run of quads of one texture.
    void queueGlyphCommands(Renderer* renderer, const Mat4& transform, const std::vector<LayeredQuad>& quads);
    // Whether everything the label draws lies outside the renderer's view.
    bool isOffScreen(Renderer* renderer, const Mat4& transform, FontAtlas* font) const;
    void setSystemSource();

    FontKind _fontKind = FontKind::NONE;
    FontAtlas* _fontAtlas = nullptr;
    FontAtlas* _systemFontFile = nullptr;  // the glyphs of a system font
    TTFConfig _ttfConfig;
    std::string _bmFontPath;
    std::string _systemFont = "Helvetica";
    float _systemFontSize = 12.f;

    std::string _text;
    std::u32string _chars;
    std::vector<LetterInfo> _letters;
    std::map<int, Sprite*> _letterSprites;
    int _numLines = 0;
    float _advanceWidth = 0.f;

    Color4B _textColor = Color4B::WHITE;
    LabelEffect _currentEffect = LabelEffect::NORMAL;
    Color4B _effectColor = Color4B::BLACK;
    int _outlineSize = 0;
    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset;
    int _shadowBlurRadius = 0;

    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    bool _lineBreakWithoutSpace = false;
    unsigned int _maxLineWidth = 0;
    Size _dimensions;
    float _lineHeight = 0.f;  // 0: the font's own
    float _additionalKerning = 0.f;
    bool _clipEnabled = false;
    bool _outlineClampLogged = false;
    bool _blurHeldLogged = false, _glowHeldLogged = false, _outlineHeldLogged = false;
    HeldEffect _heldBlur, _heldGlow, _heldOutline;
    std::vector<std::unique_ptr<QuadCommand>> _glyphCommands;  // one a run of quads of one texture
    std::vector<V3F_C4B_T2F_Quad> _glyphQuads;
};

}  // namespace cc
