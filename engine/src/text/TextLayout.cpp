/*
 * Lays a text out as letters on lines and then draws those letters into a coverage bitmap. layOut
 * walks the code points with the font's advances and kerning, and starts a new line at "\n". When
 * a letter would pass the wrap width, breakLine moves the line's tail to a new line. It then
 * measures each line, and placeLetters turns each pen position into an aligned letter box.
 * rasterize takes that result and copies each valid letter's glyph image, or its stroked shape,
 * into the bitmap. The smaller helpers convert font effect values and decode UTF-8.
 */
#include "text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "math/Whole.h"
#include "text/FontAtlas.h"

namespace cc {

GLubyte shadowOpacityByte(float opacity) {
    // The negated comparison sends NaN to 0 as well. For example, 0.5 gives lround(127.5) = 128.
    if (!(opacity > 0.f)) return 0;
    if (opacity >= 1.f) return 255;
    return static_cast<GLubyte>(std::lround(opacity * 255.f));
}

int outlineSizeOfStroke(float strokeSize) {
    // NaN and values of 0 or less give 0. Other values are truncated, so 2.9 gives 2.
    return !(strokeSize > 0.f) ? 0 : strokeSize > 1024.f ? 1024 : static_cast<int>(strokeSize);
}

int outlineLimitOf(float lineHeight) {
    if (!(lineHeight < 2.f * float(kMaxOutlineSize))) return kMaxOutlineSize;  // NaN too
    // For example, line height 30 gives 15. Line height 0.4 or a negative one rounds to 0 and is
    // raised to 1.
    return std::max(1, int(std::lround(lineHeight / 2.f)));
}

const int kOutlineDirections[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the lead byte sets how many continuation bytes are expected. Stray continuation
        // bytes and 0xF8 and above count as single bytes.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0xF8 || (c >= 0x80 && c < 0xC0)) extra = 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text fails here and is not read past the end.
        bool ok = i + extra < n || extra == 0;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // On failure, only the lead byte is emitted as its own value, and decoding resumes at the
        // next byte.
        if (!ok) {
            cp = c;
            extra = 0;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

// A letter on its line: its index in the text, its pen position from the
// line's start, its advance, and whether it is a space (a place to break).
struct Placed {
    int index;
    float x;
    float advance;
    bool space;
};

}  // namespace

// Moves the end of the last line, the letters after its last space (or the
// letter about to come, when breaking inside words is allowed or the word
// fills the line), to a new line; the pen moves back with them.
static void breakLine(std::vector<std::vector<Placed>>* lines, float* pen, bool withoutSpace) {
    std::vector<Placed>* line = &lines->back();
    size_t cut = line->size();
    if (!withoutSpace) {
        // The break goes after the last space, so spaces stay at the end of the old line. Without
        // a space, cut stays at the end and nothing moves.
        for (size_t k = line->size(); k-- > 0;)
            if ((*line)[k].space) {
                cut = k + 1;
                break;
            }
    }
    std::vector<Placed> next(line->begin() + static_cast<long>(cut), line->end());
    line->erase(line->begin() + static_cast<long>(cut), line->end());
    // With nothing moved, the shift equals the pen, so the pen restarts at 0. Example: the letters
    // c and d at x 30 and 40 with pen 50 become 0 and 10, and the pen becomes 20.
    float shift = next.empty() ? *pen : next.front().x;
    for (Placed& p : next) p.x -= shift;
    *pen -= shift;
    lines->push_back(std::move(next));
}

// Each letter's size and centre: its line aligned in the content's width,
// the lines from `top` down, a line height apart.
static void placeLetters(TextLayout* out, const std::vector<std::vector<Placed>>& lines,
                         const std::vector<float>& widths, const std::vector<FontAtlas::Glyph>& glyphs,
                         const TextLayoutOptions& options, float top) {
    const Size& content = out->contentSize;
    for (size_t l = 0; l < lines.size(); ++l) {
        float left = 0.f;
        // The widths exclude spaces, so trailing spaces do not shift centred or right-aligned
        // lines.
        if (options.hAlignment == TextHAlignment::CENTER) left = (content.width - widths[l]) / 2.f;
        if (options.hAlignment == TextHAlignment::RIGHT) left = content.width - widths[l];
        for (const Placed& p : lines[l]) {
            const FontAtlas::Glyph& g = glyphs[static_cast<size_t>(p.index)];
            TextLayout::Letter& letter = out->letters[static_cast<size_t>(p.index)];
            letter.size = Size(g.width, g.height);
            letter.center = Vec2(left + p.x + g.offsetX + g.width / 2.f,
                                 content.height - top - options.lineHeight * static_cast<float>(l) - g.offsetY -
                                     g.height / 2.f);
        }
    }
}

TextLayout TextLayout::layOut(const std::u32string& chars, const FontAtlas* font, const TextLayoutOptions& options) {
    TextLayout out;
    const float lineHeight = options.lineHeight;
    const Size& dimensions = options.dimensions;
    // With a null font every lookup fails, so every letter stays invalid and the pen never moves.
    auto glyphOf = [&](char32_t c, FontAtlas::Glyph* g) -> bool { return font && font->getGlyph(c, g); };

    std::vector<std::vector<Placed>> lines;
    std::vector<FontAtlas::Glyph> glyphs(chars.size());
    out.letters.assign(chars.size(), Letter());
    // A width from dimensions takes priority over maxLineWidth. A result of 0 turns wrapping off.
    const float wrap = !options.wrap ? 0.f : dimensions.width > 0.f ? dimensions.width : options.maxLineWidth;

    // Empty text makes no lines, so numLines is 0 and the unset sides of the content are 0.
    if (!chars.empty()) lines.emplace_back();
    float pen = 0.f;
    char32_t previous = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c == U'\n') {
            lines.emplace_back();
            pen = 0.f;
            // Kerning never crosses a line break.
            previous = 0;
            continue;
        }
        FontAtlas::Glyph& g = glyphs[i];
        bool valid = glyphOf(c, &g);
        out.letters[i].valid = valid;
        // A missing glyph gets no position and does not move the pen, and the kerning pair skips
        // over it.
        if (!valid) continue;
        if (previous && font) pen += font->getKerning(previous, c);
        previous = c;
        bool space = c == U' ' || c == U'\t';
        std::vector<Placed>* line = &lines.back();
        // Spaces never start a break, and the first letter of a line always stays, so a glyph
        // wider than the wrap width still gets a line. Ink wider than the advance counts toward
        // the limit.
        if (wrap > 0.f && !space && !line->empty() && pen + std::max(g.advance, g.width) > wrap) {
            breakLine(&lines, &pen, options.lineBreakWithoutSpace);
            line = &lines.back();
        }
        line->push_back(Placed{static_cast<int>(i), pen, g.advance, space});
        pen += g.advance + options.additionalKerning;
    }

    std::vector<float> widths;
    float widest = 0.f;
    for (const auto& line : lines) {
        float w = 0.f;
        for (const Placed& p : line) {
            // Spaces count toward advanceWidth but not toward the alignment width.
            if (!p.space) w = std::max(w, p.x + p.advance);
            out.advanceWidth = std::max(out.advanceWidth, p.x + p.advance);
        }
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    out.numLines = static_cast<int>(lines.size());
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    const Size content(dimensions.width > 0.f ? dimensions.width : widest,
                       dimensions.height > 0.f ? dimensions.height : textHeight);
    out.contentSize = content;

    float top = 0.f;
    // Only a set height leaves room for alignment. Otherwise the content is exactly the text's
    // height.
    if (dimensions.height > 0.f) {
        if (options.vAlignment == TextVAlignment::CENTER) top = (content.height - textHeight) / 2.f;
        if (options.vAlignment == TextVAlignment::BOTTOM) top = content.height - textHeight;
    }
    placeLetters(&out, lines, widths, glyphs, options, top);
    return out;
}

bool TextLayout::rasterize(const std::u32string& chars, FontAtlas* font, int width, int height,
                           std::vector<unsigned char>* coverage, long left0, long bottom0, int outline) const {
    if (!font || !coverage || font->getSource() != FontAtlas::Source::TTF || width < 0 || height < 0) return false;
    coverage->assign(size_t(width) * size_t(height), 0);
    // Both lengths bound the loop, so a chars string longer than the layout is cut to it.
    for (size_t i = 0; i < chars.size() && i < letters.size(); ++i) {
        const Letter& letter = letters[i];
        if (!letter.valid) continue;
        const unsigned char* pixels = nullptr;
        int stride = 0, w = 0, h = 0;
        if (!font->getGlyphCoverage(chars[i], &pixels, &stride, &w, &h)) continue;
        // The image's top left, rows counted from the top of the bitmap.
        long left = saturatingAdd(left0, roundToWhole<long>(letter.center.x - float(w) / 2.f));
        // This converts the y-up letter centre into a row counted from the bitmap's top, with the
        // content origin raised by bottom0.
        long top = roundToWhole<long>(float(height - bottom0) - (letter.center.y + float(h) / 2.f));
        if (outline > 0) {
            FontAtlas::EffectImage shape;
            // A letter with no outline image is skipped entirely, not drawn plain.
            if (!font->getEffectImage(chars[i], FontAtlas::Effect::OUTLINE, outline, &shape, false)) continue;
            pixels = shape.pixels;
            stride = shape.stride;
            w = shape.width;
            h = shape.height;
            left += shape.dx;
            top += shape.dy;
        }
        for (int row = 0; row < h; ++row) {
            long y = top + row;
            if (y < 0 || y >= height) continue;
            const unsigned char* src = pixels + size_t(row) * size_t(stride);
            unsigned char* dst = coverage->data() + size_t(y) * size_t(width);
            for (int col = 0; col < w; ++col) {
                long x = left + col;
                // Taking the maximum keeps overlapping glyphs from adding up past full coverage.
                if (x >= 0 && x < width) dst[x] = std::max(dst[x], src[col]);
            }
        }
    }
    // The result is true even when no glyph was drawn.
    return true;
}

}  // namespace cc
