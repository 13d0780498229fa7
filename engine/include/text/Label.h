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
    // The sprite over letter index (counted in characters); null outside the
    // text and for line breaks and characters the font lacks.
    Sprite* getLetter(int letterIndex);
    // The widest line's pen travel: the content width with the line-final
    // spaces that the content size leaves out.
    float getAdvanceWidth() const { return _advanceWidth; }
    // The glyph source of bitmap, TrueType and character-map labels; null for system fonts.
    FontAtlas* getFontAtlas() const { return _fontAtlas; }
    FontKind getFontKind() const { return _fontKind; }

    // Draws its glyphs in layers: the shadow (blurred by its radius), then the
    // outline (TrueType and system fonts: the glyphs stroked as solid shapes;
    // other fonts: eight offset copies) or the glow (TrueType and system
    // fonts: a halo), then the text; neighbouring quads of one glyph texture
    // share a command. Then its children; a hidden letter sprite hides its glyph.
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
    // A blur or a glow asked of the label, and the size it is drawn at.
    struct HeldEffect {
        int asked = -1;  // none yet
        int drawn = 0;
    };
    // The size a blur (or, with `glow`, a glow) of the label's distinct
    // glyphs is drawn at: the one asked for while the images a draw makes
    // cost at most a fixed multiple of the glyphs' own images (and a little
    // more), else the largest whose images do, for all of them. Kept in
    // *held until the text, font or layout changes.
    int affordedEffectSize(FontAtlas* font, const std::vector<char32_t>& glyphs, bool glow, int asked,
                           HeldEffect* held) const;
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
    bool _blurHeldLogged = false, _glowHeldLogged = false;
    mutable HeldEffect _heldBlur, _heldGlow;
    std::vector<std::unique_ptr<QuadCommand>> _glyphCommands;  // one a glyph texture
    std::vector<V3F_C4B_T2F_Quad> _glyphQuads;
};

}  // namespace cc
