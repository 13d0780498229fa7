#include "text/GlyphEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "text/FontAtlas.h"

namespace cc {
namespace glyph_effects {

// Whether every pixel beside (x, y) in the glyph covers at least as much:
// then, at each other pixel, one of them is nearer and lays as strong a halo.
bool haloHidden(const unsigned char* glyph, int stride, int gw, int gh, int x, int y) {
    const unsigned a = glyph[y * stride + x];
    return x > 0 && y > 0 && x + 1 < gw && y + 1 < gh && glyph[y * stride + x - 1] >= a &&
           glyph[y * stride + x + 1] >= a && glyph[(y - 1) * stride + x] >= a && glyph[(y + 1) * stride + x] >= a;
}

// The glyph's pixels that lay a halo of their own.
long haloSeeds(const unsigned char* glyph, int stride, int gw, int gh) {
    long seeds = 0;
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x)
            if (glyph[y * stride + x] && !haloHidden(glyph, stride, gw, gh, x, y)) ++seeds;
    return seeds;
}

const long long kBoxPassOps = 4;

long long pixelsOf(int gw, int gh, int size) { return (long long)(gw + 2 * size) * (gh + 2 * size); }

long long directBlurOps(int gw, int gh, int size) {
    const long long w = gw + 2 * size, h = gh + 2 * size, span = 2 * size + 1;
    return gh * w * std::min<long long>(span, gw) + w * h * std::min<long long>(span, gh);
}

long long boxBlurOps(int gw, int gh, int size) {
    const long long w = gw + 2 * size, h = gh + 2 * size;
    return 2 * kBoxPassOps * (gh * w + w * h);
}

long long directGlowOps(int gw, int gh, int size, long seeds) {
    const long long span = 2 * size + 1;
    return seeds * span * span + pixelsOf(gw, gh, size);
}

// A halo of `size` pixels laid halo by halo: each pixel takes the strongest
// of the glyph's pixels near it, weakened linearly with the distance to 0 at
// `size`. The halo of one coverage is worked out once and laid at each pixel
// of it; a pixel hidden by its neighbours gives only its own place.
void glowByHalos(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out) {
    out->w = gw + 2 * size;
    out->h = gh + 2 * size;
    out->dx = out->dy = -size;
    out->pixels.assign(size_t(out->w) * size_t(out->h), 0);
    std::vector<float> falloff;
    for (int y = -size; y <= size; ++y)
        for (int x = -size; x <= size; ++x)
            falloff.push_back(std::max(0.f, 1.f - std::sqrt(float(x * x + y * y)) / float(size)));
    const int span = 2 * size + 1;
    std::vector<std::vector<unsigned char>> halos(256);
    for (int row = 0; row < gh; ++row)
        for (int col = 0; col < gw; ++col) {
            const unsigned a = glyph[row * stride + col];
            if (!a) continue;
            if (haloHidden(glyph, stride, gw, gh, col, row)) {
                unsigned char& own = out->pixels[size_t(row + size) * size_t(out->w) + size_t(col + size)];
                own = std::max(own, static_cast<unsigned char>(a));
                continue;
            }
            std::vector<unsigned char>& halo = halos[a];
            if (halo.empty()) {
                halo.resize(falloff.size());
                for (size_t i = 0; i < falloff.size(); ++i)
                    halo[i] = static_cast<unsigned char>(std::lround(float(a) * falloff[i]));
            }
            unsigned char* dst = out->pixels.data() + size_t(row) * size_t(out->w) + size_t(col);
            const unsigned char* src = halo.data();
            for (int y = 0; y < span; ++y, dst += out->w, src += span)
                for (int x = 0; x < span; ++x)
                    if (src[x] > dst[x]) dst[x] = src[x];
        }
}

// The lower envelope of parabolas along a line: for each q in 0 .. n - 1,
// out[q] is the k whose parabola value[k] + (q - at[k])^2 is the least (the
// sites `at` ascending; -1 everywhere when there are none). Its work is a
// few steps a site and a place, whatever their distances. (The loops of
// this transform and the next read through plain pointers: they are most
// of a large glow's work, in the test build too.)
struct Envelope {
    std::vector<int> apexes;
    std::vector<double> starts, lifts;
    void lowest(const int* at, const float* value, int count, int n, int* out) {
        if (count <= 0) {
            std::fill(out, out + n, -1);
            return;
        }
        if (apexes.size() < size_t(count)) {
            apexes.resize(size_t(count));
            starts.resize(size_t(count) + 1);
            lifts.resize(size_t(count));
        }
        int* apex = apexes.data();
        double* from = starts.data();  // where each parabola of the envelope starts to be the lowest
        double* lift = lifts.data();
        for (int k = 0; k < count; ++k) lift[k] = double(value[k]) + double(at[k]) * double(at[k]);
        int top = 0;
        apex[0] = 0;
        from[0] = -std::numeric_limits<double>::infinity();
        for (int k = 1; k < count; ++k) {
            double cross = (lift[k] - lift[apex[top]]) / (2.0 * double(at[k] - at[apex[top]]));
            while (cross <= from[top]) {  // from[0] is -infinity: the loop ends there
                --top;
                cross = (lift[k] - lift[apex[top]]) / (2.0 * double(at[k] - at[apex[top]]));
            }
            ++top;
            apex[top] = k;
            from[top] = cross;
        }
        from[top + 1] = std::numeric_limits<double>::infinity();
        int j = 0;
        for (int q = 0; q < n; ++q) {
            while (from[j + 1] < double(q)) ++j;
            out[q] = apex[j];
        }
    }
};

// What Envelope::lowest gives when every value is 0: for each q in 0 .. n -
// 1, the k whose at[k] is nearest q (the sites ascending; -1 everywhere when
// there are none). A walk along the sites, without the envelope's divisions.
void nearestAlong(const int* at, int count, int n, int* out) {
    if (count <= 0) {
        std::fill(out, out + n, -1);
        return;
    }
    int k = 0;
    for (int q = 0; q < n; ++q) {
        while (k + 1 < count && at[k + 1] - q <= q - at[k]) ++k;
        out[q] = k;
    }
}

// The nearest sites of an image's pixels among a glyph's pixels, by exact
// distance transforms: each pixel of the image (the glyph grown by `margin`
// on every side) is given the site q least in d^2 + e_q^2, d its distance
// to q. The sites are the glyph's fully covered pixels (e = 0), or all its
// covered pixels with e = reach (1 - a_q / 255): how far off a fully covered
// pixel that gives as much would lie, so that partly covered edges count as
// fully covered pixels moved out. Its work is a few steps a pixel whatever
// the margin: along each glyph column first, for every row of the image,
// then along each row of the image as it is asked for.
class NearestSites {
public:
    NearestSites(const unsigned char* glyph, int stride, int gw, int gh, int margin, bool fullOnly, float reach);
    // Row y's sites: for each column x of the image, the site's column and
    // row in the glyph (-1 for none: the glyph has no site).
    void row(int y, int* xs, int* ys);

private:
    void columns();
    const unsigned char* _glyph;
    int _stride, _gw, _gh, _w, _h, _margin;
    bool _fullOnly;
    float _reach;
    // For each row of the image and each glyph column: that column's nearest
    // site, its row in the glyph (-1 for none; pages are at most 4096 high).
    std::vector<short> _rows;
    std::vector<int> _withSites, _places;  // the glyph columns with a site, and their columns in the image
    Envelope _envelope;
    std::vector<float> _lineValues;
    std::vector<int> _lowest;
};

NearestSites::NearestSites(const unsigned char* glyph, int stride, int gw, int gh, int margin, bool fullOnly,
                           float reach)
    : _glyph(glyph),
      _stride(stride),
      _gw(gw),
      _gh(gh),
      _w(gw + 2 * margin),
      _h(gh + 2 * margin),
      _margin(margin),
      _fullOnly(fullOnly),
      _reach(reach) {
    _rows.assign(size_t(gw) * size_t(_h), -1);
    columns();
    // A column with a site at one row has one at every row.
    for (int col = 0; col < gw; ++col)
        if (_rows[size_t(col)] >= 0) {
            _withSites.push_back(col);
            _places.push_back(col + margin);
        }
    _lineValues.resize(_withSites.size());
    _lowest.resize(size_t(_w));
}

// The transform along the glyph's columns. They are worked in blocks of a
// cache line, read and written a row at a time, so that a large glyph is
// read and its results written in runs (a column at a time would touch a
// new cache line at each row).
void NearestSites::columns() {
    const int kBlock = 64;
    std::vector<int> siteRows(size_t(kBlock) * size_t(_gh)), siteCounts(kBlock), lows(static_cast<size_t>(_h));
    std::vector<float> siteValues(siteRows.size());
    std::vector<short> blockRows(size_t(kBlock) * size_t(_h));
    int *sites = siteRows.data(), *counts = siteCounts.data(), *lowest = lows.data();
    float* values = siteValues.data();
    short *block = blockRows.data(), *rows = _rows.data();
    for (int first = 0; first < _gw; first += kBlock) {
        const int n = std::min(kBlock, _gw - first);
        std::fill(counts, counts + kBlock, 0);
        for (int row = 0; row < _gh; ++row) {
            const unsigned char* src = _glyph + row * _stride + first;
            for (int b = 0; b < n; ++b) {
                const unsigned a = src[b];
                if (_fullOnly ? a != 255 : a == 0) continue;
                const float e = _reach * (1.f - float(a) / 255.f);
                const int k = b * _gh + counts[b]++;
                sites[k] = row + _margin;
                values[k] = _fullOnly ? 0.f : e * e;
            }
        }
        for (int b = 0; b < n; ++b) {
            const int* at = sites + b * _gh;
            if (_fullOnly) {
                nearestAlong(at, counts[b], _h, lowest);
            } else {
                _envelope.lowest(at, values + b * _gh, counts[b], _h, lowest);
            }
            short* rowOut = block + b * _h;
            for (int y = 0; y < _h; ++y) rowOut[y] = short(lowest[y] < 0 ? -1 : at[lowest[y]] - _margin);
        }
        for (int y = 0; y < _h; ++y) {
            short* dst = rows + size_t(y) * size_t(_gw) + size_t(first);
            for (int b = 0; b < n; ++b) dst[b] = block[b * _h + y];
        }
    }
}

void NearestSites::row(int y, int* xs, int* ys) {
    const short* rows = _rows.data() + size_t(y) * size_t(_gw);
    const int count = int(_withSites.size());
    const int* with = _withSites.data();
    const int gy = y - _margin;
    float* values = _lineValues.data();
    for (int k = 0; k < count; ++k) {
        const int col = with[k], site = rows[col];
        const float dy = float(gy - site), e = _reach * (1.f - float(_glyph[site * _stride + col]) / 255.f);
        values[k] = (_fullOnly ? 0.f : e * e) + dy * dy;
    }
    int* lowest = _lowest.data();
    _envelope.lowest(_places.data(), values, count, _w, lowest);
    for (int x = 0; x < _w; ++x) {
        const int k = lowest[x];
        xs[x] = k < 0 ? -1 : with[k];
        ys[x] = k < 0 ? -1 : rows[with[k]];
    }
}

// What a glyph pixel of coverage a lays at squared distance d^2 from it,
// 0 to 255, by a table of d^2 (its last entry for all beyond): a glow's halo
// a table[d^2] (the falloff), or an outline's ring, 255 min(1, table[d^2] +
// a / 255) (the ring's reach less the distance) and 0 where that is not
// above 0. Written out where it is used: the loops are most of a large
// effect's work, in the test build too.
struct Falloff {
    const float* table;
    long long last;
    bool ring;
};

// One row of an image made by mostByTransforms: each pixel the most that its
// own coverage, its nearest fully covered pixel and its nearest site by d^2
// + e^2 with that site's eight neighbours (along the edge, where the two
// measures part) lay there.
void mostAlongRow(const unsigned char* padded, int pw, int gw, int gh, int gy, int margin, const int* const sites[4],
                  const Falloff& f, unsigned char* dst, int w) {
    const unsigned char* ownRow = gy >= 0 && gy < gh ? padded + gy * pw : nullptr;
    const int *fullX = sites[0], *fullY = sites[1], *edgeX = sites[2], *edgeY = sites[3];
    const float* table = f.table;
    const long long last = f.last;
    const bool ring = f.ring;
    for (int x = 0; x < w; ++x) {
        const int gx = x - margin;
        const unsigned own = ownRow && gx >= 0 && gx < gw ? ownRow[gx] : 0;
        if (own == 255 || (own && ring)) {
            dst[x] = 255;  // a ring covers the glyph's own pixels
            continue;
        }
        float best = float(own), v = 0.f;
        if (fullX[x] >= 0) {
            const long long ex = gx - fullX[x], ey = gy - fullY[x], d2 = ex * ex + ey * ey;
            v = table[d2 < last ? d2 : last];
            v = ring ? (v >= 0.f ? 255.f : v > -1.f ? 255.f * (1.f + v) : 0.f) : 255.f * v;
            if (v > best) best = v;
        }
        const int sx = edgeX[x], sy = edgeY[x];
        const long long ex = gx - sx, ey = gy - sy;
        // The nearest the site's neighbours can be: none lays anything from the table's end on.
        const long long nx = ex > 1 ? ex - 1 : ex < -1 ? -ex - 1 : 0, ny = ey > 1 ? ey - 1 : ey < -1 ? -ey - 1 : 0;
        if (sx >= 0 && nx * nx + ny * ny < last) {
            // The site and its eight neighbours, (ex + i)^2 + (ey + j)^2 apart for i, j in -1 .. 1.
            const long long xx[3] = {(ex + 1) * (ex + 1), ex * ex, (ex - 1) * (ex - 1)};
            const long long yy[3] = {(ey + 1) * (ey + 1), ey * ey, (ey - 1) * (ey - 1)};
            const unsigned char* src = padded + (sy - 1) * pw + sx - 1;
            for (int j = 0; j < 3; ++j, src += pw)
                for (int i = 0; i < 3; ++i) {
                    // A fully covered neighbour lays no more than the nearest fully covered pixel.
                    if (!src[i] || src[i] == 255) continue;
                    const long long d2 = xx[i] + yy[j];
                    v = table[d2 < last ? d2 : last];
                    if (ring) {
                        v += float(src[i]) / 255.f;
                        v = v <= 0.f ? 0.f : v >= 1.f ? 255.f : 255.f * v;
                    } else {
                        v *= float(src[i]);
                    }
                    if (v > best) best = v;
                }
        }
        dst[x] = static_cast<unsigned char>(best + 0.5f);
    }
}

// An image of the glyph grown by `margin` on every side whose pixel p is the
// most that the glyph's pixels q lay there (see Falloff): a glow's halo or
// an outline's ring. Two exact transforms name the likeliest q (see
// NearestSites and mostAlongRow); the image agrees with the most over every
// q but at a few pixels beside partly covered edges, by a few steps of 255.
// Its work is a few steps a pixel of the image, whatever the margin.
void mostByTransforms(const unsigned char* glyph, int stride, int gw, int gh, int margin, float reach, const Falloff& f,
                      Coverage* out) {
    const int w = gw + 2 * margin, h = gh + 2 * margin;
    out->w = w;
    out->h = h;
    out->dx = out->dy = -margin;
    out->pixels.assign(size_t(w) * size_t(h), 0);
    // The glyph with a border of one empty pixel, so that a site's
    // neighbours are always there to read.
    const int pw = gw + 2;
    std::vector<unsigned char> padding(size_t(pw) * size_t(gh + 2), 0);
    for (int row = 0; row < gh; ++row)
        memcpy(&padding[size_t(row + 1) * size_t(pw) + 1], glyph + row * stride, size_t(gw));
    const unsigned char* padded = padding.data() + pw + 1;  // (x, y) at padded[y * pw + x]
    NearestSites full(glyph, stride, gw, gh, margin, true, 0.f), edges(glyph, stride, gw, gh, margin, false, reach);
    std::vector<int> along(4 * size_t(w));
    int* sites[4] = {along.data(), along.data() + w, along.data() + 2 * w, along.data() + 3 * w};
    for (int y = 0; y < h; ++y) {
        full.row(y, sites[0], sites[1]);
        edges.row(y, sites[2], sites[3]);
        mostAlongRow(padded, pw, gw, gh, y - margin, margin, sites, f, out->pixels.data() + size_t(y) * size_t(w), w);
    }
}

// The glow's halo made by the transforms: a_q (1 - d / size), a partly
// covered pixel counted as a fully covered one size (1 - a_q / 255) out.
void glowByTransforms(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out) {
    // The falloff by squared distance, 0 from size^2 on.
    const long long most = (long long)size * size;
    std::vector<float> falloffs(size_t(most) + 1, 0.f);
    for (long long d2 = 0; d2 < most; ++d2)
        falloffs[size_t(d2)] = std::max(0.f, 1.f - std::sqrt(float(d2)) / float(size));
    mostByTransforms(glyph, stride, gw, gh, size, float(size), Falloff{falloffs.data(), most, false}, out);
}

// The outline: a solid ring `size` pixels wide about the glyph, its outer
// edge smooth. A pixel q of coverage a_q has its edge about a_q / 255 - 1/2
// beyond its middle, so the ring reaches p from q by min(1, size + a_q / 255
// - d): every pixel within `size` of a fully covered pixel is fully covered.
void outlineByTransforms(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out) {
    // size - d by squared distance, up to where no coverage reaches.
    const long long most = (long long)(size + 2) * (size + 2);
    std::vector<float> reaches(size_t(most) + 1, -1.f);
    for (long long d2 = 0; d2 < most; ++d2) reaches[size_t(d2)] = float(size) - std::sqrt(float(d2));
    mostByTransforms(glyph, stride, gw, gh, size + 1, 1.f, Falloff{reaches.data(), most, true}, out);
}

// A halo of `size` pixels about the glyph, made the cheaper way: halo by
// halo where the pixels that lay one are few for the size, else by the
// transforms, whose work does not grow with it. The work done is added to *ops.
void glowOf(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out, long long* ops) {
    const long long halos = directGlowOps(gw, gh, size, haloSeeds(glyph, stride, gw, gh));
    const long long transforms = FontAtlas::effectWork(FontAtlas::Effect::GLOW, gw, gh, size);
    if (halos <= transforms) {
        glowByHalos(glyph, stride, gw, gh, size, out);
        *ops += halos;
    } else {
        glowByTransforms(glyph, stride, gw, gh, size, out);
        *ops += transforms;
    }
}

// The Gaussian kernel of a blur of radius `size` (sigma size / 2, cut at the
// radius, its weights summing to 1).
std::vector<float> blurKernel(int size) {
    std::vector<float> kernel;
    const float sigma = std::max(0.5f, float(size) / 2.f);
    float sum = 0.f;
    for (int i = -size; i <= size; ++i) {
        kernel.push_back(std::exp(-float(i * i) / (2.f * sigma * sigma)));
        sum += kernel.back();
    }
    for (float& k : kernel) k /= sum;
    return kernel;
}

// The glyph blurred by the kernel, summed directly.
void blurByKernel(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out) {
    out->w = gw + 2 * size;
    out->h = gh + 2 * size;
    out->dx = out->dy = -size;
    const std::vector<float> kernel = blurKernel(size);
    // Only the glyph's own rows and columns hold ink: the sums skip the
    // terms beyond them, which add nothing, so the floats are those of the
    // whole kernel's sums.
    const int w = out->w, h = out->h;
    std::vector<float> wide(size_t(w) * size_t(h), 0.f), rows(wide.size(), 0.f);
    for (int row = 0; row < gh; ++row)
        for (int col = 0; col < gw; ++col)
            wide[size_t(row + size) * size_t(w) + size_t(col + size)] = glyph[row * stride + col];
    const float* k = kernel.data() + size;  // k[i] for i in -size .. size
    for (int y = size; y < size + gh; ++y) {
        const float* src = wide.data() + size_t(y) * size_t(w);
        float* dst = rows.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const int from = std::max(-size, size - x), to = std::min(size, size + gw - 1 - x);
            float v = 0.f;
            for (int i = from; i <= to; ++i) v += k[i] * src[x + i];
            dst[x] = v;
        }
    }
    out->pixels.assign(wide.size(), 0);
    for (int y = 0; y < h; ++y) {
        const int from = std::max(-size, size - y), to = std::min(size, size + gh - 1 - y);
        unsigned char* dst = out->pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const float* src = rows.data() + size_t(x);
            float v = 0.f;
            for (int i = from; i <= to; ++i) v += k[i] * src[size_t(y + i) * size_t(w)];
            dst[x] = static_cast<unsigned char>(std::min(255.f, std::max(0.f, std::round(v))));
        }
    }
}

// A box of 2 radius + 1 pixels of weight 1 with one more pixel of weight
// `edge` (below 1) at each end: an extended box, whose variance varies
// smoothly with `edge`, so that two of them in a row have any variance asked.
struct Box {
    int radius = 0;
    double edge = 0.0, scale = 1.0;
    explicit Box(double variance) {
        radius = std::max(0, int(std::floor((std::sqrt(1.0 + 12.0 * variance) - 1.0) / 2.0)));
        const double r = radius, inner = r * (r + 1.0) * (2.0 * r + 1.0) / 3.0;
        edge = std::min(1.0, std::max(0.0, (variance * (2.0 * r + 1.0) - inner) /
                                               (2.0 * ((r + 1.0) * (r + 1.0) - variance))));
        scale = 1.0 / (2.0 * r + 1.0 + 2.0 * edge);
    }
};

// The glyph blurred by two extended boxes over each row and then over each
// column, whose variance is the kernel's: running sums, a few steps a pixel
// whatever the radius. The ink the boxes carry beyond the radius (their
// reach is about 1.1 radius) is cut at the image's edge: a step of 255 or
// so. Against the kernel summed directly it differs by at most 4 steps of
// 255 on DejaVu Sans and WenQuanYi glyphs (radii 8 to 100, 24 to 200 px).
void blurByBoxes(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out) {
    const int w = gw + 2 * size, h = gh + 2 * size;
    out->w = w;
    out->h = h;
    out->dx = out->dy = -size;
    const std::vector<float> kernel = blurKernel(size);
    double variance = 0.0;
    for (int i = -size; i <= size; ++i) variance += double(kernel[size_t(i + size)]) * double(i) * double(i);
    const Box box(variance / 2.0);
    const int radius = box.radius, pad = radius + 1;
    const double edge = box.edge, scale = box.scale;
    // Rows: the line padded with zeros on both sides, blurred twice. (The
    // loops read through plain pointers: they are most of a wide blur's
    // work, in the test build too.)
    std::vector<float> first(size_t(w) * size_t(h), 0.f), second(first.size(), 0.f);
    std::vector<double> lines(2 * size_t(w + 2 * pad), 0.0);
    double* line = lines.data() + pad;  // line[-pad .. w + pad - 1]
    double* blurred = line + w + 2 * pad;
    auto boxLine = [=](const double* in, double* result) {
        double sum = 0.0;
        for (int i = -radius; i <= radius; ++i) sum += in[i];
        for (int x = 0; x < w; ++x) {
            result[x] = (sum + edge * (in[x - pad] + in[x + pad])) * scale;
            sum += in[x + radius + 1] - in[x - radius];
        }
    };
    for (int row = 0; row < gh; ++row) {
        std::fill(line - pad, line + w + pad, 0.0);
        for (int col = 0; col < gw; ++col) line[size + col] = glyph[row * stride + col];
        boxLine(line, blurred);
        boxLine(blurred, line);
        float* dst = first.data() + size_t(row + size) * size_t(w);
        for (int x = 0; x < w; ++x) dst[x] = float(line[x]);
    }
    // Columns: the same sums kept for every column at once, a row at a time.
    std::vector<double> sumsOf(static_cast<size_t>(w));
    std::vector<float> zeros(static_cast<size_t>(w), 0.f);
    double* sums = sumsOf.data();
    auto boxColumns = [&](const float* in, float* result) {
        auto rowOf = [&](int y) { return y >= 0 && y < h ? in + size_t(y) * size_t(w) : zeros.data(); };
        std::fill(sums, sums + w, 0.0);
        for (int y = -radius; y <= radius; ++y) {
            const float* r = rowOf(y);
            for (int x = 0; x < w; ++x) sums[x] += r[x];
        }
        for (int y = 0; y < h; ++y) {
            const float *before = rowOf(y - pad), *after = rowOf(y + pad);
            const float *entering = rowOf(y + radius + 1), *leaving = rowOf(y - radius);
            float* dst = result + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                dst[x] = float((sums[x] + edge * (double(before[x]) + double(after[x]))) * scale);
                sums[x] += double(entering[x]) - double(leaving[x]);
            }
        }
    };
    boxColumns(first.data(), second.data());
    boxColumns(second.data(), first.data());
    out->pixels.resize(first.size());
    const float* src = first.data();
    unsigned char* dst = out->pixels.data();
    for (size_t i = 0; i < first.size(); ++i) {
        const float v = src[i] + 0.5f;
        dst[i] = static_cast<unsigned char>(v < 0.f ? 0.f : v > 255.f ? 255.f : v);
    }
}

// The glyph blurred by a Gaussian of radius `size` (sigma size / 2): summed
// directly for small radii, by boxes beyond. The work done is added to *ops.
void blurOf(const unsigned char* glyph, int stride, int gw, int gh, int size, Coverage* out, long long* ops) {
    if (size <= kDirectBlurSize) {
        blurByKernel(glyph, stride, gw, gh, size, out);
    } else {
        blurByBoxes(glyph, stride, gw, gh, size, out);
    }
    *ops += FontAtlas::effectWork(FontAtlas::Effect::BLUR, gw, gh, size);
}

}  // namespace glyph_effects
}  // namespace cc
