/*
 * Creates labels from TrueType files, bitmap fonts, character maps or system font names, holds the
 * chosen font atlas and the text settings, and lays the text out again whenever one of them
 * changes. Every create function keeps one order: make the label, set its font (deleting it and
 * returning null on failure), apply settings, set the string, then autorelease. setFontAtlas and
 * setSystemSource keep atlas ownership by retain and release, and both end in updateContent.
 * updateContent runs TextLayout, shifts the letters by the drawn outline, sets the content size
 * and keeps the letter sprites from getLetter on their glyphs.
 */
#include "text/Label.h"

#include <algorithm>
#include <cmath>

#include "2d/AtlasNode.h"
#include "base/Log.h"
#include "math/Whole.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "text/FontAtlas.h"
#include "text/TextLayout.h"

namespace cc {

// --- Creation and fonts ----------------------------------------------------

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    // On failure the label is deleted outright, not released, because autorelease has not been
    // called on it yet; the caller gets null.
    if (!label->setBMFontFilePath(bmfontPath, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->_hAlignment = hAlignment;
    // Zero or a negative width are both stored as 0.
    label->_maxLineWidth = maxLineWidth > 0 ? static_cast<unsigned int>(maxLineWidth) : 0;
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->_systemFont = font;
    // A zero, negative or NaN size fails the test and keeps the label's default size.
    label->_systemFontSize = fontSize > 0.f ? fontSize : label->_systemFontSize;
    // Negative dimensions are clamped to 0 on each axis.
    label->_dimensions = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    // This already lays out the empty text through setFontAtlas; setString then lays it out again
    // with the real text.
    label->setSystemSource();
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // A size that is no usable number keeps the configuration's default.
    TTFConfig config(fontFilePath.c_str());
    // The size is truncated, so 12.7 becomes 12; 0.5, 5000 and NaN keep the default.
    if (fontSize >= 1.f && fontSize <= 4096.f) config.fontSize = int(fontSize);
    auto* label = new Label();
    if (!label->setTTFConfig(config)) {
        delete label;
        return nullptr;
    }
    label->setDimensions(toWhole<unsigned>(dimensions.width), toWhole<unsigned>(dimensions.height));
    label->setAlignment(hAlignment, vAlignment);
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new Label();
    if (!label->setTTFConfig(ttfConfig)) {
        delete label;
        return nullptr;
    }
    // A negative width becomes 0 before the unsigned conversion, so it cannot wrap to a huge
    // value.
    label->setMaxLineWidth(unsigned(std::max(0, maxLineWidth)));
    label->setAlignment(hAlignment);
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    auto* label = new Label();
    if (!label->setCharMap(texture, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    auto* label = new Label();
    if (!label->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    auto* label = new Label();
    if (!label->setCharMap(plistFile)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label::~Label() {
    // Each letter sprite was retained in getLetter, and each atlas in setFontAtlas or
    // setSystemSource; each is released once here.
    for (auto& entry : _letterSprites) entry.second->release();
    if (_fontAtlas) _fontAtlas->release();
    if (_systemFontFile) _systemFontFile->release();
}

void Label::setFontAtlas(FontAtlas* atlas, FontKind kind) {
    // Effects are weighed afresh for a new font.
    _heldBlur = _heldGlow = _heldOutline = HeldEffect();
    // The new atlas is retained before the old one is released, so setting the same atlas again
    // cannot free it in between.
    if (atlas) atlas->retain();
    if (_fontAtlas) _fontAtlas->release();
    _fontAtlas = atlas;
    _fontKind = kind;
    // The bitmap font path is kept only while the font is a bitmap font.
    if (kind != FontKind::BMFONT) _bmFontPath.clear();
    updateContent();
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    FontAtlas* atlas = FontAtlas::createWithTTF(ttfConfig.fontFilePath, static_cast<float>(ttfConfig.fontSize),
                                                ttfConfig.outlineSize);
    if (!atlas) return false;
    _ttfConfig = ttfConfig;
    // An outline in the config turns the distance field off.
    if (_ttfConfig.outlineSize > 0) _ttfConfig.distanceFieldEnabled = false;
    setFontAtlas(atlas, FontKind::TTF);
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset) {
    FontAtlas* atlas = FontAtlas::createWithBMFont(bmfontFilePath, imageOffset);
    if (!atlas) return false;
    _bmFontPath = bmfontFilePath;
    setFontAtlas(atlas, FontKind::BMFONT);
    return true;
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    FontAtlas* atlas = FontAtlas::createWithCharMap(texture, itemWidth, itemHeight, startCharMap);
    if (!atlas) return false;
    setFontAtlas(atlas, FontKind::CHARMAP);
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    // An empty path fails at once and never reaches the texture cache.
    if (charMapFile.empty()) return false;
    return setCharMap(TextureCache::getInstance()->addImage(charMapFile), itemWidth, itemHeight, startCharMap);
}

bool Label::setCharMap(const std::string& plistFile) {
    CharMapFile map;
    if (!readCharMapFile(plistFile, &map)) return false;
    return setCharMap(map.texturePath, map.itemWidth, map.itemHeight, map.startChar);
}

// A system font is a TrueType atlas from the shared cache: the named font
// file when one exists, else the font fontconfig finds for the family name.
void Label::setSystemSource() {
    FontAtlas* atlas = FontAtlas::createWithSystemFont(_systemFont, _systemFontSize);
    // Retain then release, as in setFontAtlas; the system atlas lives in _systemFontFile while
    // _fontAtlas is set to null, so drawnFont and the layout both fall back to it.
    if (atlas) atlas->retain();
    if (_systemFontFile) _systemFontFile->release();
    _systemFontFile = atlas;
    setFontAtlas(nullptr, FontKind::SYSTEM);
}

void Label::setSystemFontName(const std::string& systemFont) {
    _systemFont = systemFont;
    setSystemSource();
}

void Label::setSystemFontSize(float fontSize) {
    // The negated test also rejects NaN, leaving the old size in place.
    if (!(fontSize > 0.f)) return;
    _systemFontSize = fontSize;
    setSystemSource();
}

// --- Text, effects and layout settings -------------------------------------

void Label::setString(const std::string& text) {
    _text = text;
    _chars = decodeUtf8(text);
    updateContent();
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
    // A negative radius is stored as 0. Layout is not redone here, because updateContent sizes the
    // content for the outline only, never for the shadow.
    _shadowBlurRadius = std::max(0, blurRadius);
    _heldBlur = HeldEffect();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _currentEffect = LabelEffect::OUTLINE;
    _effectColor = outlineColor;
    _outlineSize = outlineSize;
    // Clearing the held size lets the new outline be weighed from scratch; the relayout is needed
    // because an outline widens the content.
    _heldOutline = HeldEffect();
    updateContent();
}

void Label::enableGlow(const Color4B& glowColor) {
    _currentEffect = LabelEffect::GLOW;
    _effectColor = glowColor;
    _heldGlow = HeldEffect();
    updateContent();
}

void Label::disableEffect() {
    _currentEffect = LabelEffect::NORMAL;
    // Colours are kept; only the effect kind, outline size and shadow flag are cleared.
    _outlineSize = 0;
    _shadowEnabled = false;
    updateContent();
}

// The font's own line height, whatever line height the label sets.
float Label::fontLineHeight() const {
    if (FontAtlas* font = drawnFont()) return font->getLineHeight();
    // Without any font, a system label estimates 1.2 times its size, so 20 gives 24; other kinds
    // give 0.
    return _fontKind == FontKind::SYSTEM ? std::round(_systemFontSize * 1.2f) : 0.f;
}

// A ring wider than half the line is no longer an outline of the text: the
// ring is held to a size the text can carry (and a draw to what it affords).
int Label::outlineLimit() const { return outlineLimitOf(fontLineHeight()); }

int Label::drawnOutlineSize() const {
    // The asked size is clamped to the range 0 to the limit: with a limit of 6, asking 10 draws 6,
    // asking -2 draws 0, and any effect other than an outline draws 0.
    return _currentEffect == LabelEffect::OUTLINE ? std::max(0, std::min(_outlineSize, outlineLimit())) : 0;
}

int Label::glowRadius() const {
    const float eighth = getLineHeight() / 8.f;
    // An eighth of the line height, rounded, then clamped to at least 4 and at most
    // kMaxEffectSize: a 48 px line gives 6, a 16 px line gives 2 and so 4.
    return std::max(4,
                    eighth < float(FontAtlas::kMaxEffectSize) ? int(std::lround(eighth)) : FontAtlas::kMaxEffectSize);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _lineBreakWithoutSpace = breakWithoutSpace;
    updateContent();
}

void Label::setMaxLineWidth(unsigned int maxLineWidth) {
    _maxLineWidth = maxLineWidth;
    updateContent();
}

void Label::setDimensions(unsigned int width, unsigned int height) {
    _dimensions = Size(static_cast<float>(width), static_cast<float>(height));
    updateContent();
}

void Label::setLineHeight(float height) {
    // Negative heights and NaN are ignored; 0 is accepted and makes getLineHeight use the font's
    // own height.
    if (!(height >= 0.f)) return;
    _lineHeight = height;
    updateContent();
}

float Label::getLineHeight() const {
    // Fallback order: the explicit height, the label's atlas, then for system fonts the system
    // atlas, and finally the 1.2 times estimate.
    if (_lineHeight > 0.f) return _lineHeight;
    if (_fontAtlas) return _fontAtlas->getLineHeight();
    if (_fontKind != FontKind::SYSTEM) return 0.f;
    if (_systemFontFile) return _systemFontFile->getLineHeight();
    return std::round(_systemFontSize * 1.2f);  // no font could be read
}

void Label::setAdditionalKerning(float space) {
    _additionalKerning = space;
    updateContent();
}

// --- Layout -----------------------------------------------------------------

void Label::updateContent() {
    TextLayoutOptions options;
    options.dimensions = _dimensions;
    options.maxLineWidth = static_cast<float>(_maxLineWidth);
    options.lineHeight = getLineHeight();
    options.additionalKerning = _additionalKerning;
    options.lineBreakWithoutSpace = _lineBreakWithoutSpace;
    options.hAlignment = _hAlignment;
    options.vAlignment = _vAlignment;
    // The font may be null here when a system font could not be read.
    TextLayout layout = TextLayout::layOut(_chars, _fontAtlas ? _fontAtlas : _systemFontFile, options);
    // The effects are weighed again against the new glyphs at the next draw.
    _heldBlur.weighed = _heldGlow.weighed = _heldOutline.weighed = false;
    // An outline widens the content by its size on every side; the text moves in by as much.
    const int drawnOutline = drawnOutlineSize();
    // The clamp is logged only the first time per label, guarded by _outlineClampLogged.
    if (_currentEffect == LabelEffect::OUTLINE && _outlineSize > drawnOutline && !_outlineClampLogged) {
        _outlineClampLogged = true;
        log("Label: an outline of %d px is drawn as %d px, the most for this font (half its line height, at most "
            "%d)",
            _outlineSize, drawnOutline, kMaxOutlineSize);
    }
    const float outline = float(drawnOutline);
    _letters.resize(layout.letters.size());
    for (size_t i = 0; i < _letters.size(); ++i) {
        _letters[i].valid = layout.letters[i].valid;
        // An outline of 3 moves a letter centred at (10, 8) to (13, 11), and the content grows by
        // 6 in each direction.
        _letters[i].center = layout.letters[i].center + Vec2(outline, outline);
        _letters[i].size = layout.letters[i].size;
    }
    _numLines = layout.numLines;
    _advanceWidth = layout.advanceWidth;
    setContentSize(Size(layout.contentSize.width + 2.f * outline, layout.contentSize.height + 2.f * outline));

    // Letters handed out follow their glyphs; those no longer in the text leave.
    for (auto it = _letterSprites.begin(); it != _letterSprites.end();) {
        size_t index = static_cast<size_t>(it->first);
        if (index < _letters.size() && _letters[index].valid) {
            placeLetter(it->second, index);
            ++it;
        } else {
            // A sprite whose index is past the new text, or whose letter is no longer valid, is
            // detached, released and dropped.
            it->second->removeFromParent();
            it->second->release();
            it = _letterSprites.erase(it);
        }
    }
}

Sprite* Label::getLetter(int letterIndex) {
    // Out of range indices and invalid letters, such as ones the layout could not place, give
    // null.
    if (letterIndex < 0 || static_cast<size_t>(letterIndex) >= _letters.size()) return nullptr;
    const LetterInfo& letter = _letters[static_cast<size_t>(letterIndex)];
    if (!letter.valid) return nullptr;
    auto it = _letterSprites.find(letterIndex);
    if (it != _letterSprites.end()) return it->second;
    // Each sprite is made once per index; the map holds one reference, and addChild attaches it to
    // the label.
    Sprite* sprite = Sprite::create();
    sprite->retain();
    placeLetter(sprite, size_t(letterIndex));
    addChild(sprite);
    _letterSprites[letterIndex] = sprite;
    return sprite;
}

// A letter sprite stands on its glyph with the glyph's size, showing the
// glyph's rectangle of its own page (the label draws the glyphs; its letter
// sprites never draw themselves).
void Label::placeLetter(Sprite* sprite, size_t index) {
    const LetterInfo& letter = _letters[index];
    FontAtlas* font = drawnFont();
    Texture2D* texture = nullptr;
    Rect rect;
    // Without a glyph image or a texture, the sprite only takes the letter's size.
    if (font && index < _chars.size() && font->getGlyphImage(_chars[index], &texture, &rect) && texture) {
        sprite->setTexture(texture);
        sprite->setTextureRect(rect, false, letter.size);
    } else {
        sprite->setContentSize(letter.size);
    }
    sprite->setPosition(letter.center);
}

}  // namespace cc
