// How labels draw: one quad per glyph image, placed on the letter boxes of the
// layout, in layers from the back (the shadow, the outline or the glow, the
// text). Each glyph comes from its own page: the A8 pages of a TrueType or
// system font's shared atlas, or the page images of a bitmap font. A layer
// draws one command for each page its glyphs use.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Log.h"
#include "math/Rect.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "text/FontAtlas.h"
#include "text/Label.h"
#include "text/TextLayout.h"

namespace cc {

// A distinct glyph of the label and the size of its image.
struct Label::GlyphBox {
    char32_t c;
    int w, h;
};

// A glyph of the text where it is drawn: its image's texture and rectangle
// there, and its box in the label.
struct Label::PlacedGlyph {
    Texture2D* texture;
    Rect box, tex;
    char32_t c;
};

// One quad of one layer: a glyph image or an image made from it.
struct Label::LayeredQuad {
    Texture2D* texture;
    Rect box, tex;
    Color4B color;
};

namespace {

Color4B times(const Color4B& a, const Color3B& node, GLubyte opacity) {
    return Color4B(GLubyte(a.r * node.r / 255), GLubyte(a.g * node.g / 255), GLubyte(a.b * node.b / 255),
                   GLubyte(a.a * opacity / 255));
}

void addQuad(std::vector<V3F_C4B_T2F_Quad>* out, const Rect& box, const Rect& tex, float tw, float th,
             const Color4B& color) {
    V3F_C4B_T2F_Quad q;
    float x1 = box.origin.x, y1 = box.origin.y, x2 = x1 + box.size.width, y2 = y1 + box.size.height;
    float l = tex.origin.x / tw, r = (tex.origin.x + tex.size.width) / tw;
    float t = tex.origin.y / th, b = (tex.origin.y + tex.size.height) / th;
    q.bl = {Vec3(x1, y1, 0.f), color, Tex2F(l, b)};
    q.br = {Vec3(x2, y1, 0.f), color, Tex2F(r, b)};
    q.tl = {Vec3(x1, y2, 0.f), color, Tex2F(l, t)};
    q.tr = {Vec3(x2, y2, 0.f), color, Tex2F(r, t)};
    out->push_back(q);
}

// Appends a layer's quads grouped by texture, in the order the textures first
// appear: one command a page. The quads of a layer share one colour, so
// their order within it does not change what is drawn.
template <class Quad>
void appendGrouped(std::vector<Quad>* layer, std::vector<Quad>* out) {
    std::vector<Texture2D*> textures;
    for (const Quad& q : *layer)
        if (std::find(textures.begin(), textures.end(), q.texture) == textures.end()) textures.push_back(q.texture);
    for (Texture2D* texture : textures)
        for (const Quad& q : *layer)
            if (q.texture == texture) out->push_back(q);
    layer->clear();
}

// What one draw of a label may spend on the effect images it makes (its
// shadow's blur, its outline or glow together), in pixel operations
// (FontAtlas::effectWork): this many for each pixel of its distinct glyphs'
// own images and for each of those glyphs (about eight times what rendering
// them costs FreeType), and this many more whatever the label.
const long long kEffectOpsPerGlyphPixel = 32;
const long long kEffectOpsPerGlyph = 16 * 1024;
const long long kEffectOpsPerDraw = 8 * 1024 * 1024;

}  // namespace

int Label::affordedEffectSize(FontAtlas* font, const std::vector<GlyphBox>& glyphs, int effect, int asked,
                              long long* budget, HeldEffect* held) const {
    if (held->weighed && held->asked == asked) return held->drawn;
    const auto kind = FontAtlas::Effect(effect);
    // The work of the images not made yet, or of all of them.
    auto need = [&](int size, bool made) {
        long long ops = 0;
        for (const GlyphBox& g : glyphs)
            if (!made || !font->hasEffectImage(g.c, kind, size)) ops += FontAtlas::effectWork(kind, g.w, g.h, size);
        return ops;
    };
    // A size held before for this ask stays, and never grows back by itself.
    int drawn = held->asked == asked ? held->drawn : asked;
    if (drawn > 0 && need(drawn, true) > *budget) {
        // The largest size whose images, all made afresh, are within the budget.
        int low = 0, high = drawn - 1;
        while (low < high) {
            const int mid = low + (high - low + 1) / 2;
            if (need(mid, false) <= *budget) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        drawn = low;
    }
    if (drawn > 0) *budget -= need(drawn, true);
    held->asked = asked;
    held->drawn = drawn;
    held->weighed = true;
    return drawn;
}

Label::EffectSizes Label::affordedEffects(FontAtlas* font, const std::vector<PlacedGlyph>& placed) {
    EffectSizes sizes;
    sizes.outline = drawnOutlineSize();  // bitmap fonts and character maps: offset copies, no images
    if (font->getSource() != FontAtlas::Source::TTF) return sizes;
    const bool blurred = (_shadowEnabled || _currentEffect == LabelEffect::SHADOW) && _shadowBlurRadius > 0;
    const bool glowing = _currentEffect == LabelEffect::GLOW;
    if (!blurred && !glowing && sizes.outline <= 0) return sizes;
    std::vector<char32_t> distinct;
    for (const PlacedGlyph& p : placed) distinct.push_back(p.c);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<GlyphBox> glyphs;
    for (char32_t c : distinct) {
        const unsigned char* pixels = nullptr;
        int stride = 0, w = 0, h = 0;
        if (font->getGlyphCoverage(c, &pixels, &stride, &w, &h)) glyphs.push_back({c, w, h});
    }
    long long budget = kEffectOpsPerDraw + kEffectOpsPerGlyph * (long long)glyphs.size();
    for (const GlyphBox& g : glyphs) budget += kEffectOpsPerGlyphPixel * g.w * g.h;
    if (sizes.outline > 0)
        sizes.outline = affordedEffectSize(font, glyphs, int(FontAtlas::Effect::OUTLINE), sizes.outline, &budget,
                                           &_heldOutline);
    if (glowing)
        sizes.glow = affordedEffectSize(font, glyphs, int(FontAtlas::Effect::GLOW), glowRadius(), &budget, &_heldGlow);
    if (blurred)
        sizes.blur = affordedEffectSize(font, glyphs, int(FontAtlas::Effect::BLUR),
                                        std::min(_shadowBlurRadius, FontAtlas::kMaxEffectSize), &budget, &_heldBlur);
    return sizes;
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Node::visit(renderer, parentTransform, parentFlags);
}

FontAtlas* Label::drawnFont() const {
    return _fontKind == FontKind::SYSTEM || !_fontAtlas ? _systemFontFile : _fontAtlas;
}

// Off screen when the letter boxes, grown by what effects draw around them,
// lie wholly outside the view: nothing is queued then.
bool Label::isOffScreen(Renderer* renderer, const Mat4& transform, FontAtlas* font) const {
    float x1 = 0.f, y1 = 0.f, x2 = _contentSize.width, y2 = _contentSize.height;
    const bool ttf = font->getSource() == FontAtlas::Source::TTF;
    for (const LetterInfo& letter : _letters) {
        if (!letter.valid) continue;
        // A TrueType glyph image may be larger than its letter box.
        float hw = letter.size.width / 2.f, hh = letter.size.height / 2.f;
        if (ttf) hw = hh = std::max(hw, hh) * 2.f + 2.f;
        x1 = std::min(x1, letter.center.x - hw);
        x2 = std::max(x2, letter.center.x + hw);
        y1 = std::min(y1, letter.center.y - hh);
        y2 = std::max(y2, letter.center.y + hh);
    }
    float grow = float(std::max(drawnOutlineSize(), 0)) + 2.f;
    if (_currentEffect == LabelEffect::GLOW) grow += float(glowRadius());
    if (_shadowEnabled || _currentEffect == LabelEffect::SHADOW)
        grow += std::fabs(_shadowOffset.width) + std::fabs(_shadowOffset.height) +
                float(std::min(std::max(_shadowBlurRadius, 0), FontAtlas::kMaxEffectSize));
    return renderer->isOutsideView(transform, x1 - grow, y1 - grow, x2 - x1 + 2.f * grow, y2 - y1 + 2.f * grow);
}

void Label::placeGlyphs(FontAtlas* font, std::vector<PlacedGlyph>* placed) const {
    const bool ttf = font->getSource() == FontAtlas::Source::TTF;
    for (size_t i = 0; i < _chars.size() && i < _letters.size(); ++i) {
        const LetterInfo& letter = _letters[i];
        if (!letter.valid) continue;
        auto sprite = _letterSprites.find(int(i));
        if (sprite != _letterSprites.end() && !sprite->second->isVisible()) continue;
        Texture2D* t = nullptr;
        Rect tex;
        if (!font->getGlyphImage(_chars[i], &t, &tex) || !t) continue;
        // A TrueType glyph's image is centred on its letter box.
        const Size size = ttf ? tex.size : letter.size;
        placed->push_back(
            {t, Rect(letter.center.x - size.width / 2.f, letter.center.y - size.height / 2.f, size.width, size.height),
             tex, _chars[i]});
    }
}

int Label::addEffectImages(FontAtlas* font, const std::vector<PlacedGlyph>& placed, int effect, int size,
                           const Vec2& shift, const Color4B& color, std::vector<LayeredQuad>* quads,
                           bool orGlyph) const {
    int least = FontAtlas::kMaxEffectSize + 1;
    if (size <= 0) return least;
    for (const PlacedGlyph& p : placed) {
        FontAtlas::EffectImage image;
        image.size = size;  // as asked where the glyph has no image to make one from
        const bool made = font->getEffectImage(p.c, FontAtlas::Effect(effect), size, &image);
        least = std::min(least, image.size);
        if (!made || !image.texture) {
            if (orGlyph) quads->push_back({p.texture, Rect(p.box.origin + shift, p.box.size), p.tex, color});
            continue;
        }
        // Placed by its offset from the glyph image's top left.
        const float left = p.box.origin.x + float(image.dx) + shift.x;
        const float top = p.box.origin.y + p.box.size.height - float(image.dy) + shift.y;
        quads->push_back({image.texture, Rect(left, top - float(image.height), float(image.width), float(image.height)),
                          Rect(float(image.x), float(image.y), float(image.width), float(image.height)), color});
    }
    return least;
}

// An effect drawn smaller than asked (held to what one draw affords for the
// label's glyphs, or to a glyph page) says so once.
void Label::reportHeld(bool* logged, const char* what, int shown, int asked, int drawn) const {
    if (drawn >= asked || *logged) return;
    *logged = true;
    if (drawn > 0) {
        log("Label: %s of %d px is drawn as %d px, the most one draw affords for this label's glyphs", what, shown,
            drawn);
    } else {
        log("Label: %s of %d px is not drawn: this label's glyphs afford none", what, shown);
    }
}

void Label::addLayers(FontAtlas* font, const std::vector<PlacedGlyph>& placed, std::vector<LayeredQuad>* quads) {
    const GLubyte opacity = getDisplayedOpacity();
    const Color4B effect = times(_effectColor, Color3B::WHITE, opacity);
    const bool derived = font->getSource() == FontAtlas::Source::TTF;  // effect images come from FreeType
    const EffectSizes sizes = affordedEffects(font, placed);
    std::vector<LayeredQuad> layer;
    if (_shadowEnabled || _currentEffect == LabelEffect::SHADOW) {
        const Color4B shadow = times(_shadowColor, Color3B::WHITE, opacity);
        const Vec2 offset(_shadowOffset.width, _shadowOffset.height);
        int made = FontAtlas::kMaxEffectSize + 1;
        if (sizes.blur > 0) {
            made = addEffectImages(font, placed, int(FontAtlas::Effect::BLUR), sizes.blur, offset, shadow, &layer,
                                   true);
        } else {
            for (const PlacedGlyph& p : placed)
                layer.push_back({p.texture, Rect(p.box.origin + offset, p.box.size), p.tex, shadow});
        }
        if (derived && _shadowBlurRadius > 0)
            reportHeld(&_blurHeldLogged, "a shadow blur", _shadowBlurRadius, _shadowBlurRadius,
                       std::min(sizes.blur, made));
        appendGrouped(&layer, quads);
    }
    if (derived && drawnOutlineSize() > 0) {
        const int made = addEffectImages(font, placed, int(FontAtlas::Effect::OUTLINE), sizes.outline, Vec2::ZERO,
                                         effect, &layer);
        reportHeld(&_outlineHeldLogged, "an outline", _outlineSize, drawnOutlineSize(), std::min(sizes.outline, made));
    } else if (sizes.outline > 0) {
        // Bitmap fonts and character maps: copies of the glyph around it.
        for (const PlacedGlyph& p : placed)
            for (const auto& d : kOutlineDirections)
                layer.push_back(
                    {p.texture,
                     Rect(p.box.origin + Vec2(float(d[0] * sizes.outline), float(d[1] * sizes.outline)), p.box.size),
                     p.tex, effect});
    } else if (derived && _currentEffect == LabelEffect::GLOW) {
        const int made = addEffectImages(font, placed, int(FontAtlas::Effect::GLOW), sizes.glow, Vec2::ZERO, effect,
                                         &layer);
        reportHeld(&_glowHeldLogged, "a glow (an eighth of the line height)", glowRadius(), glowRadius(),
                   std::min(sizes.glow, made));
    }
    appendGrouped(&layer, quads);
    const Color4B text = times(_textColor, getDisplayedColor(), opacity);
    for (const PlacedGlyph& p : placed) layer.push_back({p.texture, p.box, p.tex, text});
    appendGrouped(&layer, quads);
}

void Label::queueGlyphCommands(Renderer* renderer, const Mat4& transform, const std::vector<LayeredQuad>& quads) {
    // Neighbouring quads of one texture share a run, one command each.
    struct Run {
        GLuint name;
        Texture2D* texture;
        size_t first, count;
    };
    std::vector<Run> runs;
    _glyphQuads.clear();
    for (const LayeredQuad& q : quads) {
        GLuint name = q.texture->getName();
        if (!name) {
            if (draw_first_report(q.texture)) log("Label: a draw with a glyph texture that did not load was skipped");
            continue;
        }
        if (runs.empty() || runs.back().texture != q.texture) runs.push_back({name, q.texture, _glyphQuads.size(), 0});
        float tw = float(q.texture->getPixelsWide()), th = float(q.texture->getPixelsHigh());
        addQuad(&_glyphQuads, q.box, q.tex, tw, th, q.color);
        ++runs.back().count;
    }
    // Commands point into the quads: both are sized before the first is queued.
    while (_glyphCommands.size() < runs.size()) _glyphCommands.emplace_back(new QuadCommand());
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        bool coverage = run.texture->getPixelFormat() == Texture2D::PixelFormat::A8;
        GLProgram* program = draw_program_for(this, coverage ? GLProgram::SHADER_NAME_LABEL_NORMAL
                                                             : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        _glyphCommands[r]->init(_globalZOrder, run.name, program, BlendFunc::ALPHA_NON_PREMULTIPLIED,
                                _glyphQuads.data() + run.first, ssize_t(run.count), transform, getGLProgramState());
        renderer->addCommand(_glyphCommands[r].get());
    }
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || _chars.empty()) return;
    FontAtlas* font = drawnFont();
    if (!font || isOffScreen(renderer, transform, font)) return;
    std::vector<PlacedGlyph> placed;
    placeGlyphs(font, &placed);
    if (placed.empty()) return;
    std::vector<LayeredQuad> quads;
    addLayers(font, placed, &quads);
    queueGlyphCommands(renderer, transform, quads);
}

}  // namespace cc
