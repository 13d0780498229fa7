// The effect images of glyphs (glow, outline, blur), made from a glyph's
// coverage image, and the pixel work each way of making them takes. The font
// atlas calls them; they read and write nothing but their arguments.
#pragma once

#include <vector>

namespace cc {
namespace glyph_effects {

// A coverage image with its top left from the glyph image's top left.
struct Coverage {
    std::vector<unsigned char> pixels;
    int w = 0, h = 0, dx = 0, dy = 0;
};

// The work of the ways an effect image is made, in pixel operations (pixels
// read or laid; one or two nanoseconds each in a Release build). The image
// is the glyph grown by the size on every side, w x h pixels.
//
// A glow laid halo by halo takes a square of 2 size + 1 on a side at each
// pixel that lays one; one made by distance transforms takes this many a
// pixel of its image whatever the size: two transforms of two passes each,
// then the pixel weighed against the few glyph pixels they name.
constexpr long long kGlowTransformOps = 24;
// A blur up to this radius sums its kernel directly (2 size + 1 pixels read a
// pixel, over the rows and columns that hold ink); a wider one runs two
// boxes over each row and then each column, four pixels read a pixel a box.
constexpr int kDirectBlurSize = 7;

long long pixelsOf(int gw, int gh, int size);
long long directBlurOps(int gw, int gh, int size);
long long boxBlurOps(int gw, int gh, int size);

// The effect image of a glyph (stride bytes a row, gw x gh pixels) at `size`
// pixels; glowOf and blurOf add the pixel work they took to *ops.
void outlineByTransforms(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out);
void glowOf(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out, long long* ops);
void blurOf(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out, long long* ops);

}  // namespace glyph_effects
}  // namespace cc
