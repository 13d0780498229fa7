/*
 * Builds a label's font source and lays its text out into per-letter boxes that drawing and letter
 * sprites read. Creators install a retained FontAtlas for a bitmap font, TrueType font or char
 * map. System fonts keep their atlas in a separate field and leave the main one empty. Any change
 * to text, font or layout settings reruns updateContent, which works on the code points stored by
 * setString, wraps and aligns lines inside the content size, and moves letter sprites handed out
 * by getLetter. Shadow, outline and glow settings only record state for drawing.
 */
#include "2d/Label.h"

#include <algorithm>
#include <cmath>

#include "2d/AtlasNode.h"
#include "2d/FontAtlas.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

namespace {

// UTF-8 to code points; a malformed byte stands for itself.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow: F0 to F7 three, E0 to EF two, C0
        // to DF one.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0xF8 || (c >= 0x80 && c < 0xC0)) extra = 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The sequence must fit in the text, and each follower must be 10xxxxxx. For example, C3
        // A9 gives (0x03 << 6) | 0x29 = 0xE9. A lone C3 at the end fails the size test, so it is
        // emitted as 0xC3 and only one byte is consumed.
        bool ok = i + extra < n || extra == 0;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            cp = c;
            extra = 0;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* tail) {
        std::string t(tail);
        // The name must be longer than the suffix, so ".ttf" alone does not count; matching is
        // case-sensitive.
        return name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    // A font-like name that does not exist on disk is treated as a family name instead.
    return (endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc")) && FileUtils::getInstance()->isFileExist(name);
}

}  // namespace

// --- Creation and fonts ----------------------------------------------------

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    if (!label->setBMFontFilePath(bmfontPath, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->_hAlignment = hAlignment;
    // A zero or negative width means no wrapping limit.
    label->_maxLineWidth = maxLineWidth > 0 ? static_cast<unsigned int>(maxLineWidth) : 0;
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->_systemFont = font;
    // A non-positive or NaN size keeps the default; negative dimensions clamp to zero, which means
    // sized to the text.
    label->_systemFontSize = fontSize > 0.f ? fontSize : label->_systemFontSize;
    label->_dimensions = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    // Fields are set directly, so the layout first runs inside setSystemSource and then again in
    // setString with the text.
    label->setSystemSource();
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // A size that is no usable number keeps the configuration's default.
    TTFConfig config(fontFilePath.c_str());
    // Sizes are truncated to whole numbers, so 12.7 becomes 12; NaN fails both tests and keeps the
    // default.
    if (fontSize >= 1.f && fontSize <= 4096.f) config.fontSize = int(fontSize);
    auto* label = new Label();
    if (!label->setTTFConfig(config)) {
        delete label;
        return nullptr;
    }
    // Each setter reruns the layout; the final setString lays out the text with all settings in
    // place.
    label->setDimensions(unsigned(std::max(0.f, dimensions.width)), unsigned(std::max(0.f, dimensions.height)));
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
    // The label holds one reference to each handed-out letter sprite and to each atlas; these
    // releases balance them.
    for (auto& entry : _letterSprites) entry.second->release();
    if (_fontAtlas) _fontAtlas->release();
    if (_systemFontFile) _systemFontFile->release();
}

void Label::setFontAtlas(FontAtlas* atlas, FontKind kind) {
    // Retaining before releasing keeps an atlas alive when it is passed in again as the current
    // one.
    if (atlas) atlas->retain();
    if (_fontAtlas) _fontAtlas->release();
    _fontAtlas = atlas;
    _fontKind = kind;
    // The bitmap-font path is kept only while that kind is active.
    if (kind != FontKind::BMFONT) _bmFontPath.clear();
    updateContent();
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    FontAtlas* atlas = FontAtlas::createWithTTF(ttfConfig.fontFilePath, static_cast<float>(ttfConfig.fontSize),
                                                ttfConfig.outlineSize);
    if (!atlas) return false;
    _ttfConfig = ttfConfig;
    // An outline turns the distance field off in the stored copy of the configuration.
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
    if (charMapFile.empty()) return false;
    return setCharMap(TextureCache::getInstance()->addImage(charMapFile), itemWidth, itemHeight, startCharMap);
}

bool Label::setCharMap(const std::string& plistFile) {
    CharMapFile map;
    // The plist gives the texture path, cell size and first character, which the file overload
    // then loads.
    if (!readCharMapFile(plistFile, &map)) return false;
    return setCharMap(map.texturePath, map.itemWidth, map.itemHeight, map.startChar);
}

// A system font is a TrueType atlas from the shared cache: the named font
// file when one exists, else the font fontconfig finds for the family name.
void Label::setSystemSource() {
    FontAtlas* atlas = nullptr;
    if (isFontFile(_systemFont)) atlas = FontAtlas::createWithTTF(_systemFont, _systemFontSize);
    if (!atlas) atlas = FontAtlas::createWithTTF(FontAtlas::findSystemFont(_systemFont), _systemFontSize);
    if (atlas) atlas->retain();
    if (_systemFontFile) _systemFontFile->release();
    _systemFontFile = atlas;
    // Clearing the main atlas makes layout and drawing fall back to _systemFontFile.
    setFontAtlas(nullptr, FontKind::SYSTEM);
}

void Label::setSystemFontName(const std::string& systemFont) {
    _systemFont = systemFont;
    setSystemSource();
}

void Label::setSystemFontSize(float fontSize) {
    // The negated test also rejects NaN.
    if (!(fontSize > 0.f)) return;
    _systemFontSize = fontSize;
    setSystemSource();
}

// --- Text, effects and layout settings -------------------------------------

void Label::setString(const std::string& text) {
    _text = text;
    // Layout indexes letters by code point, not by byte, so getLetter(1) on "é!" is the '!'.
    _chars = decodeUtf8(text);
    updateContent();
}

// Effects only change drawing, so none of these setters reruns the layout.
void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
    _shadowBlurRadius = std::max(0, blurRadius);
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _currentEffect = LabelEffect::OUTLINE;
    _effectColor = outlineColor;
    // The size is stored as given; drawing skips the outline when it is not positive.
    _outlineSize = outlineSize;
}

void Label::enableGlow(const Color4B& glowColor) {
    _currentEffect = LabelEffect::GLOW;
    _effectColor = glowColor;
}

void Label::disableEffect() {
    _currentEffect = LabelEffect::NORMAL;
    _outlineSize = 0;
    // The shadow is cleared here too, since the effect field alone does not control it.
    _shadowEnabled = false;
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
    // Negative and NaN heights are rejected; zero restores the font's own height through
    // getLineHeight.
    if (!(height >= 0.f)) return;
    _lineHeight = height;
    updateContent();
}

float Label::getLineHeight() const {
    // An explicit height wins, then the main atlas. Only system labels go on to the system atlas
    // and then 1.2 times the size, so 20 gives 24.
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
    // System labels have no main atlas, so their system atlas measures the glyphs.
    const FontAtlas* font = _fontAtlas ? _fontAtlas : _systemFontFile;
    const float lineHeight = getLineHeight();
    auto glyphOf = [&](char32_t c, FontAtlas::Glyph* g) -> bool { return font && font->getGlyph(c, g); };

    struct Placed {
        int index;
        float x;
        float advance;
        bool space;
    };
    std::vector<std::vector<Placed>> lines;
    // glyphs and _letters are indexed like _chars. Newlines keep the default LetterInfo, and
    // letters without a glyph are marked invalid.
    std::vector<FontAtlas::Glyph> glyphs(_chars.size());
    _letters.assign(_chars.size(), LetterInfo());
    // A fixed width wins over maxLineWidth; zero from both disables wrapping.
    const float wrap = _dimensions.width > 0.f ? _dimensions.width : static_cast<float>(_maxLineWidth);

    // Empty text yields no lines, so the content height comes out zero.
    if (!_chars.empty()) lines.emplace_back();
    float pen = 0.f;
    char32_t previous = 0;
    for (size_t i = 0; i < _chars.size(); ++i) {
        char32_t c = _chars[i];
        if (c == U'\n') {
            lines.emplace_back();
            pen = 0.f;
            previous = 0;
            continue;
        }
        FontAtlas::Glyph& g = glyphs[i];
        // A letter without a glyph takes no space and does not break the kerning pair around it.
        bool valid = glyphOf(c, &g);
        _letters[i].valid = valid;
        if (!valid) continue;
        // Kerning applies between consecutive glyphs of one line; a newline resets the pair.
        if (previous && font) pen += font->getKerning(previous, c);
        previous = c;
        bool space = c == U' ' || c == U'\t';
        std::vector<Placed>* line = &lines.back();
        // Only a non-space letter that overflows a non-empty line breaks it. Spaces may therefore
        // hang past the edge, and a glyph wider than the wrap still lands on a line.
        if (wrap > 0.f && !space && !line->empty() && pen + std::max(g.advance, g.width) > wrap) {
            // Break at the last space of the line, or before this letter when
            // breaking inside words is allowed or the word fills the line.
            size_t cut = line->size();
            // Take 10-wide letters and a wrap of 40. For "ab cd", a, b, the space and c sit at 0,
            // 10, 20 and 30. Then d at pen 40 overflows, so the cut falls after the space, c moves
            // to a new line at x 0, and d follows at 10.
            if (!_lineBreakWithoutSpace) {
                for (size_t k = line->size(); k-- > 0;)
                    if ((*line)[k].space) {
                        cut = k + 1;
                        break;
                    }
            }
            std::vector<Placed> next(line->begin() + static_cast<long>(cut), line->end());
            line->erase(line->begin() + static_cast<long>(cut), line->end());
            // When no letter moves, the shift is the whole pen, so the current letter starts the
            // new line at 0.
            float shift = next.empty() ? pen : next.front().x;
            for (Placed& p : next) p.x -= shift;
            pen -= shift;
            lines.push_back(std::move(next));
            line = &lines.back();
        }
        line->push_back(Placed{static_cast<int>(i), pen, g.advance, space});
        pen += g.advance + _additionalKerning;
    }

    std::vector<float> widths;
    float widest = 0.f;
    _advanceWidth = 0.f;
    for (const auto& line : lines) {
        float w = 0.f;
        for (const Placed& p : line) {
            // Spaces add nothing to the width used for alignment, but _advanceWidth counts them.
            if (!p.space) w = std::max(w, p.x + p.advance);
            _advanceWidth = std::max(_advanceWidth, p.x + p.advance);
        }
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    _numLines = static_cast<int>(lines.size());
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    // A fixed dimension wins; otherwise the content fits the widest line and the line count.
    Size content(_dimensions.width > 0.f ? _dimensions.width : widest,
                 _dimensions.height > 0.f ? _dimensions.height : textHeight);
    setContentSize(content);

    float top = 0.f;
    // Vertical alignment only matters with a fixed height; otherwise the text fills the content
    // exactly.
    if (_dimensions.height > 0.f) {
        if (_vAlignment == TextVAlignment::CENTER) top = (content.height - textHeight) / 2.f;
        if (_vAlignment == TextVAlignment::BOTTOM) top = content.height - textHeight;
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        float left = 0.f;
        // Each line aligns by its own width within the content width.
        if (_hAlignment == TextHAlignment::CENTER) left = (content.width - widths[l]) / 2.f;
        if (_hAlignment == TextHAlignment::RIGHT) left = content.width - widths[l];
        for (const Placed& p : lines[l]) {
            const FontAtlas::Glyph& g = glyphs[static_cast<size_t>(p.index)];
            LetterInfo& letter = _letters[static_cast<size_t>(p.index)];
            letter.size = Size(g.width, g.height);
            letter.center = Vec2(left + p.x + g.offsetX + g.width / 2.f,
                                 content.height - top - lineHeight * static_cast<float>(l) - g.offsetY - g.height / 2.f);
        }
    }

    // Letters handed out follow their glyphs; those no longer in the text leave.
    for (auto it = _letterSprites.begin(); it != _letterSprites.end();) {
        // A sprite whose letter is gone, or whose letter now has no glyph, is detached and
        // released; the rest follow the new layout.
        size_t index = static_cast<size_t>(it->first);
        if (index < _letters.size() && _letters[index].valid) {
            it->second->setPosition(_letters[index].center);
            it->second->setContentSize(_letters[index].size);
            ++it;
        } else {
            it->second->removeFromParent();
            it->second->release();
            it = _letterSprites.erase(it);
        }
    }
}

Sprite* Label::getLetter(int letterIndex) {
    // Out-of-range, newline and glyph-less letters get no sprite; a repeat call returns the same
    // sprite.
    if (letterIndex < 0 || static_cast<size_t>(letterIndex) >= _letters.size()) return nullptr;
    const LetterInfo& letter = _letters[static_cast<size_t>(letterIndex)];
    if (!letter.valid) return nullptr;
    auto it = _letterSprites.find(letterIndex);
    if (it != _letterSprites.end()) return it->second;
    // The map keeps its own retain, balanced in the destructor or when the letter leaves, while
    // the child link keeps the sprite in the scene.
    Sprite* sprite = Sprite::create();
    sprite->retain();
    sprite->setPosition(letter.center);
    sprite->setContentSize(letter.size);
    addChild(sprite);
    _letterSprites[letterIndex] = sprite;
    return sprite;
}

}  // namespace cc
