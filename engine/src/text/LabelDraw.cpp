// How labels draw: one quad per glyph image, placed on the letter boxes of the
// layout. TrueType and system-font glyphs come from the A8 pages of their
// shared atlas; a label draws one command for each page its text uses.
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

// What one draw of a label may spend on the blur or glow images it makes,
// in pixel operations (FontAtlas::effectWork): this many for each pixel of
// its glyphs' own images, and this many more whatever the label.
const long long kEffectOpsPerGlyphPixel = 256;
const long long kEffectOpsPerDraw = 4 * 1024 * 1024;

}  // namespace

int Label::affordedEffectSize(FontAtlas* font, const std::vector<char32_t>& glyphs, bool glow, int asked,
                              HeldEffect* held) const {
    if (held->asked == asked) return held->drawn;
    const FontAtlas::Effect kind = glow ? FontAtlas::Effect::GLOW : FontAtlas::Effect::BLUR;
    struct Dims {
        char32_t c;
        int w, h;
    };
    std::vector<Dims> dims;
    long long glyphPixels = 0;
    for (char32_t c : glyphs) {
        const unsigned char* pixels = nullptr;
        int stride = 0, w = 0, h = 0;
        if (!font->getGlyphCoverage(c, &pixels, &stride, &w, &h)) continue;
        dims.push_back({c, w, h});
        glyphPixels += (long long)w * h;
    }
    const long long budget = kEffectOpsPerDraw + kEffectOpsPerGlyphPixel * glyphPixels;
    // The work of the images not made yet, or of all of them.
    auto need = [&](int size, bool made) {
        long long ops = 0;
        for (const Dims& d : dims)
            if (!made || !font->hasEffectImage(d.c, kind, size)) ops += FontAtlas::effectWork(kind, d.w, d.h, size);
        return ops;
    };
    int drawn = asked;
    if (need(asked, true) > budget) {
        // The largest size whose images, all made afresh, are within the budget.
        int low = 0, high = asked - 1;
        while (low < high) {
            const int mid = low + (high - low + 1) / 2;
            if (need(mid, false) <= budget) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        drawn = low;
    }
    held->asked = asked;
    held->drawn = drawn;
    return drawn;
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Node::visit(renderer, parentTransform, parentFlags);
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

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || _chars.empty()) return;
    FontAtlas* font = _fontKind == FontKind::SYSTEM || !_fontAtlas ? _systemFontFile : _fontAtlas;
    if (!font) return;
    if (isOffScreen(renderer, transform, font)) return;

    // Glyph boxes and their images, in text order.
    struct Placed {
        Texture2D* texture;
        Rect box, tex;
        char32_t c;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < _chars.size() && i < _letters.size(); ++i) {
        const LetterInfo& letter = _letters[i];
        if (!letter.valid) continue;
        auto sprite = _letterSprites.find(int(i));
        if (sprite != _letterSprites.end() && !sprite->second->isVisible()) continue;
        Texture2D* t = nullptr;
        Rect tex;
        if (!font->getGlyphImage(_chars[i], &t, &tex) || !t) continue;
        Size size = font->getSource() == FontAtlas::Source::TTF ? tex.size : letter.size;
        placed.push_back(
            {t, Rect(letter.center.x - size.width / 2.f, letter.center.y - size.height / 2.f, size.width, size.height),
             tex, _chars[i]});
    }
    if (placed.empty()) return;

    const Color3B& node = getDisplayedColor();
    GLubyte opacity = getDisplayedOpacity();
    const bool derived = font->getSource() == FontAtlas::Source::TTF;  // effect images come from FreeType
    const bool shadowOn = _shadowEnabled || _currentEffect == LabelEffect::SHADOW;
    const int outlineSize = drawnOutlineSize();
    const bool glowOn = _currentEffect == LabelEffect::GLOW && derived;
    const Color4B shadow = times(_shadowColor, Color3B::WHITE, opacity);
    const Color4B effect = times(_effectColor, Color3B::WHITE, opacity);
    const Color4B text = times(_textColor, node, opacity);

    // One quad of one layer: a glyph image or an image made from it.
    struct Layered {
        Texture2D* texture;
        Rect box, tex;
        Color4B color;
    };
    std::vector<Layered> quads;
    // The least size a glyph's glow or blur was made at.
    int heldSize = FontAtlas::kMaxEffectSize + 1;
    // An effect image placed by its offset from the glyph image's top left.
    auto addEffect = [&](const Placed& p, FontAtlas::Effect kind, int size, const Vec2& shift, const Color4B& color) {
        FontAtlas::EffectImage image;
        image.size = size;  // as asked where the glyph has no image to make one from
        const bool made = font->getEffectImage(p.c, kind, size, &image);
        heldSize = std::min(heldSize, image.size);
        if (!made || !image.texture) return false;
        float left = p.box.origin.x + float(image.dx) + shift.x;
        float top = p.box.origin.y + p.box.size.height - float(image.dy) + shift.y;
        quads.push_back({image.texture, Rect(left, top - float(image.height), float(image.width), float(image.height)),
                         Rect(float(image.x), float(image.y), float(image.width), float(image.height)), color});
        return true;
    };
    // The label's distinct glyphs, for the budget of a blur or a glow.
    std::vector<char32_t> glyphs;
    if (derived && ((shadowOn && _shadowBlurRadius > 0) || (glowOn && outlineSize <= 0))) {
        for (const Placed& p : placed) glyphs.push_back(p.c);
        std::sort(glyphs.begin(), glyphs.end());
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    }
    // A glow or a blur drawn smaller than asked (held to what one draw
    // affords for the label's glyphs, or to a glyph page) says so once.
    auto reportHeld = [&](bool* logged, const char* what, int asked, int drawn) {
        drawn = std::min(drawn, heldSize);
        if (drawn >= asked || *logged) return;
        *logged = true;
        if (drawn > 0) {
            log("Label: %s of %d px is drawn as %d px, the most one draw affords for this label's glyphs", what, asked,
                drawn);
        } else {
            log("Label: %s of %d px is not drawn: this label's glyphs afford none", what, asked);
        }
    };
    // Layers from the back: the shadow (blurred by its radius), the outline
    // (a stroked solid shape) or the glow halo, then the text.
    if (shadowOn) {
        const Vec2 offset(_shadowOffset.width, _shadowOffset.height);
        const bool blurred = derived && _shadowBlurRadius > 0;
        const int blur = blurred
                             ? affordedEffectSize(font, glyphs, false,
                                                  std::min(_shadowBlurRadius, FontAtlas::kMaxEffectSize), &_heldBlur)
                             : 0;
        for (const Placed& p : placed) {
            if (blur > 0 && addEffect(p, FontAtlas::Effect::BLUR, blur, offset, shadow)) continue;
            Rect box = p.box;
            box.origin.x += offset.x;
            box.origin.y += offset.y;
            quads.push_back({p.texture, box, p.tex, shadow});
        }
        if (blurred) reportHeld(&_blurHeldLogged, "a shadow blur", _shadowBlurRadius, blur);
    }
    if (outlineSize > 0) {
        for (const Placed& p : placed) {
            if (derived && addEffect(p, FontAtlas::Effect::OUTLINE, outlineSize, Vec2::ZERO, effect)) continue;
            // Bitmap fonts and character maps: copies of the glyph around it.
            for (const auto& d : kOutlineDirections) {
                Rect box = p.box;
                box.origin.x += float(d[0] * outlineSize);
                box.origin.y += float(d[1] * outlineSize);
                quads.push_back({p.texture, box, p.tex, effect});
            }
        }
    } else if (glowOn) {
        heldSize = FontAtlas::kMaxEffectSize + 1;
        const int glow = affordedEffectSize(font, glyphs, true, glowRadius(), &_heldGlow);
        if (glow > 0)
            for (const Placed& p : placed) addEffect(p, FontAtlas::Effect::GLOW, glow, Vec2::ZERO, effect);
        reportHeld(&_glowHeldLogged, "a glow (an eighth of the line height)", glowRadius(), glow);
    }
    for (const Placed& p : placed) quads.push_back({p.texture, p.box, p.tex, text});

    // Neighbouring quads of one texture share a run, one command each.
    struct Run {
        GLuint name;
        Texture2D* texture;
        size_t first, count;
    };
    std::vector<Run> runs;
    _glyphQuads.clear();
    for (const Layered& q : quads) {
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

}  // namespace cc
