// The glyph source of a label: a bitmap font file, a TrueType font measured
// with FreeType, or a character map of fixed-size tiles. It answers the
// metrics that label layout needs.
#pragma once
#include <memory>
#include <string>

#include "base/Ref.h"
#include "math/Vec2.h"

namespace cc {

class Rect;
class Texture2D;

class FontAtlas : public Ref {
public:
    enum class Source { BMFONT = 0, TTF = 1, CHARMAP = 2 };

    struct Glyph {
        float advance = 0.f;  // pen movement after the glyph
        float width = 0.f;    // the glyph's box
        float height = 0.f;
        float offsetX = 0.f;  // box origin from the pen, x right and y down from the line top
        float offsetY = 0.f;
    };

    // A bitmap font (text format: info, common, page, char and kerning lines),
    // each glyph drawn from the page its char line names; null, with a log
    // line, when the file cannot be read, a glyph lies on a page that no page
    // line names, or a page image does not load. Shared as TrueType atlases
    // are: while one of the same file lives it is the one returned (with its
    // pages), and it leaves the cache when it is released for the last time.
    static FontAtlas* createWithBMFont(const std::string& fntFile, const Vec2& imageOffset);
    // A TrueType font at a pixel size (rounded to whole pixels); null, with a
    // log line naming the file and the reason, when it is missing, FreeType
    // cannot open it, or it has no outlines (bitmap glyphs only, as colour
    // emoji fonts). A character the font lacks is its missing-glyph box
    // (glyph 0) with that glyph's advance. Atlases are shared: while one of the same
    // file, size and outline lives it is the one returned, and all atlases of
    // a file share one face over one copy of its bytes. An atlas leaves the
    // cache when it is released for the last time.
    static FontAtlas* createWithTTF(const std::string& fontFile, float fontSize, int outlineSize = 0);
    // The font file of a system font family name: fontconfig's best match,
    // else DejaVu Sans. An empty name asks for the default sans font.
    static std::string findSystemFont(const std::string& name);
    // The TrueType atlas of a system font name at a size: the font file of
    // that name when the name is an existing .ttf, .otf or .ttc file, else
    // the file findSystemFont gives. Null when neither can be opened. Given
    // as a family name, a character the font lacks comes from the installed
    // outline font fontconfig finds with it (at the same size and baseline),
    // else it is the missing-glyph box.
    static FontAtlas* createWithSystemFont(const std::string& name, float fontSize);
    // TrueType atlases alive, and font files open for them.
    static int getCachedTTFCount();
    static int getOpenFaceCount();
    // Bitmap-font atlases alive.
    static int getCachedBMFontCount();
    // Tiles of itemWidth x itemHeight, the first showing startChar; null for a
    // null texture or a tile size that is not positive.
    static FontAtlas* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar);

    Source getSource() const;
    const std::string& getFontPath() const;
    float getLineHeight() const;
    // The texture of page 0 (bitmap fonts) or of the map; null for TrueType
    // fonts. A glyph's own page is getGlyphImage's.
    Texture2D* getTexture() const;
    // False for a character the font has no glyph for (TrueType: only those
    // that draw nothing, such as control and zero-width characters).
    bool getGlyph(char32_t c, Glyph* out) const;
    // Where the glyph's image is: its texture (for TrueType fonts an A8 atlas
    // that grows as glyphs are first asked for) and its rectangle there in
    // pixels, rows from the top. False for a glyph without an image.
    bool getGlyphImage(char32_t c, Texture2D** texture, Rect* rect) const;
    // TrueType: the glyph's rendered coverage (one byte a pixel, rows from
    // the top) where it lies in its page: the first byte, the page's row
    // stride and the image's size. Valid until the next glyph is asked for.
    // False for other sources and for a glyph without an image.
    bool getGlyphCoverage(char32_t c, const unsigned char** pixels, int* stride, int* width, int* height) const;

    // TrueType: images made from a glyph's image, kept in the glyph pages.
    // OUTLINE: the glyph and a solid ring `size` pixels wide about it, its
    // outer edge smooth. GLOW: a halo `size` pixels wide about the glyph, its
    // alpha falling linearly from the glyph's edge to 0 at `size` pixels.
    // BLUR: the glyph blurred by a Gaussian of radius `size` pixels. Each is
    // made at a cost per pixel of its image that does not grow with the size
    // (see effectWork); the outline and the glow by one exact distance
    // transform. An effect whose image would not fit a page (4096 pixels a
    // side) is made at the largest size that does; `size` in the image says
    // which.
    enum class Effect { OUTLINE = 0, GLOW = 1, BLUR = 2 };
    static constexpr int kMaxEffectSize = 256;
    struct EffectImage {
        Texture2D* texture = nullptr;
        const unsigned char* pixels = nullptr;  // the first byte; valid until the next glyph is asked for
        int stride = 0;
        int x = 0, y = 0, width = 0, height = 0;  // where it lies in its page, rows from the top
        int dx = 0, dy = 0;                       // its top left from the glyph image's top left, x right and y down
        int size = 0;  // the size made, at most the one asked for; set also when none could be made
    };
    // False for other sources, a glyph without an image, a size below 1 or
    // above kMaxEffectSize, or an effect of which not even a size of 1 fits a page.
    // With `upload` the page is on the GPU (texture set); without it only the pixels are.
    bool getEffectImage(char32_t c, Effect effect, int size, EffectImage* out, bool upload = true) const;
    // Whether the glyph's effect image of that size was asked for already
    // (made, or found impossible): asking again costs nothing.
    bool hasEffectImage(char32_t c, Effect effect, int size) const;
    // The most work making the effect image of a glyph image of that size
    // takes, in pixel operations (pixels read or laid, one or two
    // nanoseconds each in a Release build, at any size): a fixed number for
    // each pixel of the effect image, (glyphWidth + 2 size) x (glyphHeight +
    // 2 size) (an outline's one pixel more on each side), whatever the size,
    // at the size that fits a page.
    static long long effectWork(Effect effect, int glyphWidth, int glyphHeight, int size);
    // The images made since the process started, over all atlases: the
    // pixels of the glyph images rendered and the work of the effect images
    // made (as effectWork counts it; a glow made halo by halo counts its
    // halos' pixels, which is less).
    struct Work {
        long long glyphPixels = 0;
        long long effectOps = 0;
    };
    static Work getWork();
    // The kerning between two neighbours, in pixels.
    float getKerning(char32_t first, char32_t second) const;
    // TrueType: the glyph pages made so far; a page is added when glyphs no
    // longer fit the last one.
    int getPageCount() const;

protected:
    FontAtlas();
    ~FontAtlas() override;

private:
    static FontAtlas* createTrueType(const std::string& fontFile, float fontSize, int outlineSize,
                                     const std::string& family);
    struct Impl;
    struct Page;
    struct EffectEntry;
    static EffectEntry makeEffect(Impl& d, Effect effect, int size, const Rect& glyphRect, const Page& glyphPage);
    static bool rasterize(Impl& d, char32_t c, Rect* out, size_t* pageIndex);
    // Copies a w x h coverage image into the last page with room (or a new one).
    static bool place(Impl& d, const unsigned char* pixels, int pitch, int w, int h, Rect* out, size_t* pageIndex);
    // TrueType: the glyph's rectangle and page, rendered on first request.
    static bool placedGlyph(Impl& d, char32_t c, Rect* rect, Page** page);
    static bool uploadPage(Page& page);
    std::unique_ptr<Impl> _impl;
};

}  // namespace cc
