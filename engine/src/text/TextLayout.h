// Text layout shared by labels and text textures: where each character of a
// text goes for a glyph source (lines broken at "\n" and wrapped to a width,
// aligned within the dimensions), and the coverage bitmap of a laid-out text
// drawn with a TrueType source's glyphs.
#pragma once
#include <string>
#include <vector>

#include "base/Types.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {

class FontAtlas;

struct TextLayoutOptions {
    Size dimensions;           // a side of 0 is what the text needs
    float maxLineWidth = 0.f;  // the wrap width when dimensions give none (0: no wrapping)
    float lineHeight = 0.f;
    float additionalKerning = 0.f;
    bool lineBreakWithoutSpace = false;
    bool wrap = true;  // false: lines break only at "\n"
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

struct TextLayout {
    struct Letter {
        bool valid = false;  // false for line breaks and characters the font lacks
        Vec2 center;         // of the glyph's box, in content coordinates (y up)
        Size size;
    };
    std::vector<Letter> letters;  // one per code point
    Size contentSize;             // the dimensions where set, else the widest line by the lines
    int numLines = 0;
    float advanceWidth = 0.f;  // the widest line's pen travel, line-final spaces included

    // Lays the code points out with the font's advances and kerning; a null font has no glyphs.
    static TextLayout layOut(const std::u32string& chars, const FontAtlas* font, const TextLayoutOptions& options);

    // The glyphs' coverage in a width x height bitmap (rows from the top, the
    // layout's content origin `left` pixels from the left and `bottom` from
    // the bottom), each glyph image centred on its letter box as labels draw
    // it; what falls outside is clipped. With an outline above 0, the glyphs'
    // stroked shapes of that size (as labels draw their outline) instead.
    // False for a source that is not TrueType.
    bool rasterize(const std::u32string& chars, FontAtlas* font, int width, int height,
                   std::vector<unsigned char>* coverage, long left = 0, long bottom = 0, int outline = 0) const;
};

// UTF-8 to code points; a malformed byte stands for itself.
std::u32string decodeUtf8(const std::string& text);

// The effects of a font definition as labels and text textures draw them:
// a shadow's opacity as the alpha byte of its black, a stroke size as the
// whole outline size (0 .. 1024), and the eight directions an outline of
// size o copies the text in (each times o) where no stroked shape is made.
GLubyte shadowOpacityByte(float opacity);
int outlineSizeOfStroke(float strokeSize);
extern const int kOutlineDirections[8][2];

// The widest outline (a label's) or stroke (a text texture's) drawn, in
// pixels, whatever the font. Stroking a glyph costs about the square of the
// outline, so a frame can afford no more than this for a large font.
constexpr int kMaxOutlineSize = 24;
// The widest outline drawn for a font of this line height: half the line
// height, rounded, at least 1 and at most kMaxOutlineSize. A ring wider than
// half the line no longer outlines the text.
int outlineLimitOf(float lineHeight);

}  // namespace cc
