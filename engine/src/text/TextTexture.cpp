// Text textures: a texture holding a text laid out and drawn as a system-font
// label draws it. The texture only uploads the pixels; the layout, the glyphs
// and the effects are the fonts' concern.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "renderer/GLContext.h"
#include "renderer/Texture2D.h"
#include "text/FontAtlas.h"
#include "text/FontTypes.h"
#include "text/TextLayout.h"

namespace cc {

namespace {

// A dimension used as given: above 0 and at most 16384; other values let the text decide.
float usableDimension(float side) { return side > 0.f && side <= 16384.f ? side : 0.f; }

// Text textures above this many pixels are refused before anything is drawn
// or allocated.
const double kMaxTextPixels = double(size_t(1) << 22);

// One pass of a coverage in a colour, moved by whole pixels (x right, y down):
// the text's or, for the stroke, the stroked shapes'.
struct TextPass {
    Color4B color;
    long dx = 0, dy = 0;
    bool stroke = false;
};

long wholeOffset(float v) { return std::isfinite(v) ? std::lround(std::max(-16384.f, std::min(16384.f, v))) : 0; }

// The stroke a definition draws with a font of this line height, in pixels:
// the outline a label of the font draws for the stroke size, 0 without a
// stroke. A larger stroke is drawn as that outline, with one line.
long strokeOf(const FontDefinition& def, float lineHeight) {
    if (!def._stroke._strokeEnabled) return 0;
    const int asked = outlineSizeOfStroke(def._stroke._strokeSize), limit = outlineLimitOf(lineHeight);
    if (asked <= limit) return asked;
    log("Texture2D::initWithString: a stroke of %d px is drawn as %d px, the most for this font (half its line "
        "height, at most %d)",
        asked, limit, kMaxOutlineSize);
    return limit;
}

// The passes a label of the definition draws: its shadow (black at the
// shadow's opacity, at its offset), its stroke (the outline: the glyphs'
// stroked shapes), then the fill colour at the font alpha.
std::vector<TextPass> passesOf(const FontDefinition& def, long stroke) {
    std::vector<TextPass> passes;
    if (def._shadow._shadowEnabled)
        passes.push_back({Color4B(0, 0, 0, shadowOpacityByte(def._shadow._shadowOpacity)),
                          wholeOffset(def._shadow._shadowOffset.width),
                          -wholeOffset(def._shadow._shadowOffset.height)});
    if (stroke > 0) passes.push_back({Color4B(def._stroke._strokeColor, def._stroke._strokeAlpha), 0, 0, true});
    passes.push_back({Color4B(def._fontFillColor, def._fontAlpha), 0, 0});
    return passes;
}

// Premultiplied RGBA of the coverages, each pass drawn over the ones before.
void paint(const std::vector<unsigned char>& text, const std::vector<unsigned char>& stroke, int w, int h,
           const std::vector<TextPass>& passes, std::vector<unsigned char>* rgba) {
    rgba->assign(size_t(w) * size_t(h) * 4, 0);
    for (const TextPass& pass : passes) {
        const std::vector<unsigned char>& coverage = pass.stroke ? stroke : text;
        if (coverage.size() < size_t(w) * size_t(h)) continue;
        for (long y = 0; y < h; ++y) {
            long sy = y - pass.dy;
            if (sy < 0 || sy >= h) continue;
            for (long x = 0; x < w; ++x) {
                long sx = x - pass.dx;
                if (sx < 0 || sx >= w) continue;
                unsigned a = coverage[size_t(sy) * size_t(w) + size_t(sx)] * unsigned(pass.color.a) / 255u;
                if (!a) continue;
                unsigned char* p = &(*rgba)[(size_t(y) * size_t(w) + size_t(x)) * 4];
                const unsigned src[4] = {pass.color.r * a / 255u, pass.color.g * a / 255u, pass.color.b * a / 255u, a};
                for (int c = 0; c < 4; ++c) p[c] = static_cast<unsigned char>(src[c] + p[c] * (255u - a) / 255u);
            }
        }
    }
}

}  // namespace

bool Texture2D::initWithString(const char* text, const FontDefinition& definition) {
    return initWithText(text, definition._fontName, static_cast<float>(definition._fontSize), definition._dimensions,
                        definition._alignment, definition._vertAlignment, definition);
}

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return initWithText(text, fontName, fontSize, dimensions, hAlignment, vAlignment, FontDefinition());
}

// The text laid out as a system-font label of that name and size lays it out,
// drawn in the passes of the definition's colours and effects.
bool Texture2D::initWithText(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                             TextHAlignment hAlignment, TextVAlignment vAlignment, const FontDefinition& look) {
    if (!text || !(fontSize > 0.f) || fontSize > 4096.f) return false;
    TextLayoutOptions options;
    options.dimensions = Size(usableDimension(dimensions.width), usableDimension(dimensions.height));
    const bool fixed = options.dimensions.width > 0.f && options.dimensions.height > 0.f;
    if (!fixed && std::strspn(text, "\n") == std::strlen(text)) return false;  // nothing to measure
    FontAtlas* font = FontAtlas::createWithSystemFont(fontName, fontSize);
    if (!font) {
        log("Texture2D::initWithString: refused, no font can be read for '%s'", fontName.c_str());
        return false;
    }
    font->retain();
    const std::u32string chars = decodeUtf8(text);
    options.lineHeight = font->getLineHeight();
    options.hAlignment = hAlignment;
    options.vAlignment = vAlignment;
    options.wrap = look._enableWrap;
    const TextLayout layout = TextLayout::layOut(chars, font, options);
    // The texture holds the stroke on every side and the shadow on its side;
    // the text is inset by the stroke (and by a shadow to its left or above).
    const long stroke = strokeOf(look, font->getLineHeight());
    long shadowX = 0, shadowY = 0;  // x right, y up
    if (look._shadow._shadowEnabled) {
        shadowX = wholeOffset(look._shadow._shadowOffset.width);
        shadowY = wholeOffset(look._shadow._shadowOffset.height);
    }
    const long inLeft = stroke + std::max(0L, -shadowX), inBottom = stroke + std::max(0L, -shadowY);
    // The sizes are checked as the layout gives them, before they become
    // ints: a text wider than an int holds is refused like any other too
    // large. A refused size leaves the texture as it was.
    const double wide = std::max(1.0, std::ceil(double(layout.contentSize.width))) + 2.0 * double(stroke) +
                        double(std::labs(shadowX));
    const double high = std::max(1.0, std::ceil(double(layout.contentSize.height))) + 2.0 * double(stroke) +
                        double(std::labs(shadowY));
    const int limit = GLContext::available() ? GLContext::maxTextureSize() : 0;
    if (!std::isfinite(wide) || !std::isfinite(high) || (limit > 0 && (wide > limit || high > limit)) ||
        wide > 65536.0 || high > 65536.0) {
        log("Texture2D: refused, %.0f x %.0f is larger than the GL limit %d", wide, high, limit > 0 ? limit : 65536);
        font->release();
        return false;
    }
    if (wide * high > kMaxTextPixels) {
        log("Texture2D::initWithString: refused, %.0f x %.0f pixels is above the cap of %.0f pixels", wide, high,
            kMaxTextPixels);
        font->release();
        return false;
    }
    const int width = int(wide), height = int(high);
    deleteGL();
    _pixelsWide = width;
    _pixelsHigh = height;
    _pixelFormat = PixelFormat::RGBA8888;
    _premultipliedAlpha = true;
    _text = text;
    std::vector<unsigned char> coverage, strokeCoverage, rgba;
    layout.rasterize(chars, font, width, height, &coverage, inLeft, inBottom);
    if (stroke > 0) layout.rasterize(chars, font, width, height, &strokeCoverage, inLeft, inBottom, int(stroke));
    font->release();
    paint(coverage, strokeCoverage, width, height, passesOf(look, stroke), &rgba);
    return upload(rgba.data(), _pixelFormat);
}

}  // namespace cc
