/*
 * Loads a font from one of three sources and answers glyph metrics, glyph images and kerning for
 * it: a bitmap font description with one page image, a TrueType file opened through FreeType, or a
 * texture cut into equal tiles starting at a character code. Each create function fills a private
 * Impl and sets its source. It then returns an autoreleased atlas, or deletes the atlas and
 * returns null on failure. getGlyph, getGlyphImage and getKerning switch on that source. For
 * TrueType, metrics are measured and bitmaps packed into an A8 atlas on first request, and both
 * results, misses included, are cached per character.
 */
#include "2d/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "math/Rect.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

namespace {

// One FreeType library for the process, made on first use.
FT_Library freetype() {
    // Initialised once, on the first call, through the function-local static; a failed
    // FT_Init_FreeType leaves it null for the rest of the process, and createWithTTF then refuses
    // every font.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// The key=value pairs of one line of a bitmap font file; quoted values keep
// their spaces.
std::map<std::string, std::string> fntPairs(const std::string& line, std::string* tag) {
    std::map<std::string, std::string> pairs;
    // The tag is everything before the first space or tab, e.g. "char" in "char id=65 x=0"; the
    // rest of the line is scanned for pairs.
    size_t i = 0, n = line.size();
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    *tag = line.substr(0, i);
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without '=' is dropped; the loop resumes at the space that ended it, or stops at
        // the end of the line.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // An unclosed quote takes the rest of the line as the value; i then passes n, which
            // ends the loop.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = n;
            value = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        // A repeated key overwrites the earlier value; an empty key, as in " =5", is discarded.
        if (!key.empty()) pairs[key] = value;
    }
    return pairs;
}

// Parses the value as base 10 with strtol, so "12px" gives 12; a missing key, or a value with no
// leading digits, gives fallback.
long intOf(const std::map<std::string, std::string>& pairs, const char* key, long fallback = 0) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    return end == it->second.c_str() ? fallback : v;
}

// Keeps the trailing slash so a page name can be appended: "fonts/a.fnt" gives "fonts/", and a
// bare name gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// State for all three sources; which fields carry meaning depends on source.
struct FontAtlas::Impl {
    Source source = Source::BMFONT;
    std::string path;
    float lineHeight = 0.f;
    Texture2D* texture = nullptr;
    // Bitmap fonts: glyphs and kerning pairs.
    std::map<char32_t, Glyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kerning;
    // TrueType: the face over the file's bytes, glyphs measured on demand.
    std::vector<unsigned char> fontData;
    FT_Face face = nullptr;
    // Filled by the const getGlyph, hence mutable; the bool records whether the face had the
    // glyph, so misses are not looked up again.
    mutable std::map<char32_t, std::pair<bool, Glyph>> measured;
    float ascender = 0.f;
    // Character maps.
    int itemWidth = 0, itemHeight = 0, startChar = 0;
    // Glyph rectangles in the page (bitmap fonts) or in the atlas (TrueType).
    std::map<char32_t, Rect> rects;
    // TrueType: rendered glyphs packed in rows into an A8 atlas.
    std::vector<unsigned char> atlas;
    // The atlas width is fixed at 512 and its height grows by doubling; the pen starts at (1, 1),
    // and each glyph leaves a one-pixel gap to its neighbours.
    int atlasWidth = 512, atlasHeight = 0, penX = 1, penY = 1, rowHeight = 0;
    // Set whenever pixels change, so getGlyphImage uploads the atlas once before handing the
    // texture out.
    bool atlasDirty = false;
    Texture2D* glyphTexture = nullptr;

    // Releases the references taken by the create functions and by getGlyphImage.
    ~Impl() {
        if (glyphTexture) glyphTexture->release();
        if (face) FT_Done_Face(face);
        if (texture) texture->release();
    }
};

FontAtlas::FontAtlas() : _impl(new Impl()) {}
FontAtlas::~FontAtlas() = default;

FontAtlas* FontAtlas::createWithBMFont(const std::string& fntFile, const Vec2& imageOffset) {
    (void)imageOffset;  // moves the glyph rectangles within the page; layout is unchanged
    if (fntFile.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string text = files->getStringFromFile(fntFile);
    if (text.empty()) return nullptr;
    auto* atlas = new FontAtlas();
    Impl& d = *atlas->_impl;
    d.source = Source::BMFONT;
    d.path = fntFile;
    std::string pagePath;
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string line, tag;
    while (std::getline(lines, line)) {
        auto pairs = fntPairs(line, &tag);
        if (tag == "common") {
            // A common line marks the file as usable; a missing lineHeight gives 0.
            d.lineHeight = static_cast<float>(intOf(pairs, "lineHeight"));
            sawCommon = true;
        } else if (tag == "page") {
            // Only the file of page 0 is loaded; a later page 0 line replaces an earlier one.
            if (intOf(pairs, "id", -1) == 0 && pairs.count("file")) pagePath = pairs["file"];
        } else if (tag == "char") {
            long id = intOf(pairs, "id", -1);
            // Lines without a usable id are skipped; a repeated id replaces the earlier glyph and
            // rectangle.
            if (id < 0) continue;
            Glyph g;
            g.width = static_cast<float>(intOf(pairs, "width"));
            g.height = static_cast<float>(intOf(pairs, "height"));
            g.offsetX = static_cast<float>(intOf(pairs, "xoffset"));
            g.offsetY = static_cast<float>(intOf(pairs, "yoffset"));
            g.advance = static_cast<float>(intOf(pairs, "xadvance"));
            d.glyphs[static_cast<char32_t>(id)] = g;
            d.rects[static_cast<char32_t>(id)] =
                Rect(float(intOf(pairs, "x")), float(intOf(pairs, "y")), g.width, g.height);
        } else if (tag == "kerning") {
            // A kerning line needs both characters; a missing amount counts as 0.
            long first = intOf(pairs, "first", -1), second = intOf(pairs, "second", -1);
            if (first >= 0 && second >= 0)
                d.kerning[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                    static_cast<float>(intOf(pairs, "amount"));
        }
    }
    // Both a common line and a page 0 file are required, or the atlas is discarded.
    if (!sawCommon || pagePath.empty()) {
        delete atlas;
        return nullptr;
    }
    // The page name is resolved relative to the folder of the .fnt file's full path; the texture
    // comes from the cache, and retain keeps it alive for this atlas.
    Texture2D* page = TextureCache::getInstance()->addImage(folderOf(files->fullPathForFilename(fntFile)) + pagePath);
    if (!page) {
        delete atlas;
        return nullptr;
    }
    page->retain();
    d.texture = page;
    atlas->autorelease();
    return atlas;
}

FontAtlas* FontAtlas::createWithTTF(const std::string& fontFile, float fontSize) {
    // !(fontSize > 0.f) also refuses NaN; sizes above 4096 are refused as well.
    if (fontFile.empty() || !(fontSize > 0.f) || fontSize > 4096.f || !freetype()) return nullptr;
    ssize_t size = 0;
    unsigned char* bytes = FileUtils::getInstance()->getFileData(fontFile, "rb", &size);
    if (!bytes) return nullptr;
    auto* atlas = new FontAtlas();
    Impl& d = *atlas->_impl;
    // The file's bytes are copied into fontData, and the buffer from getFileData is freed right
    // after.
    d.fontData.assign(bytes, bytes + size);
    std::free(bytes);
    d.source = Source::TTF;
    d.path = fontFile;
    if (FT_New_Memory_Face(freetype(), d.fontData.data(), static_cast<FT_Long>(d.fontData.size()), 0, &d.face) != 0) {
        // Cleared so the Impl destructor does not call FT_Done_Face on a face that was never
        // opened.
        d.face = nullptr;
        delete atlas;
        return nullptr;
    }
    // Asks for the Unicode charmap so char32_t codes map to glyphs; the result is not checked.
    FT_Select_Charmap(d.face, FT_ENCODING_UNICODE);
    // The size is rounded to whole pixels, e.g. 12.5 becomes 13; on failure, deleting the atlas
    // closes the face in the destructor.
    if (FT_Set_Pixel_Sizes(d.face, 0, static_cast<FT_UInt>(std::lround(fontSize))) != 0) {
        delete atlas;
        return nullptr;
    }
    // FreeType size metrics are 26.6 fixed point; shifting right by 6 drops the fraction, e.g.
    // 1216 becomes 19.
    d.lineHeight = static_cast<float>(d.face->size->metrics.height >> 6);
    d.ascender = static_cast<float>(d.face->size->metrics.ascender >> 6);
    atlas->autorelease();
    return atlas;
}

// Tiles are itemWidth by itemHeight, read left to right and then top to bottom, with the first
// tile showing startChar; the texture is retained.
FontAtlas* FontAtlas::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return nullptr;
    auto* atlas = new FontAtlas();
    Impl& d = *atlas->_impl;
    d.source = Source::CHARMAP;
    d.path = texture->getFileName();
    texture->retain();
    d.texture = texture;
    d.itemWidth = itemWidth;
    d.itemHeight = itemHeight;
    d.startChar = startChar;
    d.lineHeight = static_cast<float>(itemHeight);
    atlas->autorelease();
    return atlas;
}

FontAtlas::Source FontAtlas::getSource() const { return _impl->source; }
const std::string& FontAtlas::getFontPath() const { return _impl->path; }
float FontAtlas::getLineHeight() const { return _impl->lineHeight; }
Texture2D* FontAtlas::getTexture() const { return _impl->texture; }

bool FontAtlas::getGlyph(char32_t c, Glyph* out) const {
    if (!out) return false;
    const Impl& d = *_impl;
    switch (d.source) {
        case Source::BMFONT: {
            auto it = d.glyphs.find(c);
            if (it == d.glyphs.end()) return false;
            *out = it->second;
            return true;
        }
        case Source::CHARMAP: {
            // The tile index counts from startChar: with startChar 32, 'A' (65) is tile 33. Only
            // whole tiles count: a 256 x 64 texture of 16 x 16 items has 16 columns and 4 rows, so
            // tiles 0 to 63.
            long tile = static_cast<long>(c) - d.startChar;
            int columns = d.texture->getPixelsWide() / d.itemWidth;
            int rows = d.texture->getPixelsHigh() / d.itemHeight;
            if (tile < 0 || tile >= static_cast<long>(columns) * rows) return false;
            // Every tile advances by its full width and has no offset.
            out->advance = out->width = static_cast<float>(d.itemWidth);
            out->height = static_cast<float>(d.itemHeight);
            out->offsetX = out->offsetY = 0.f;
            return true;
        }
        case Source::TTF: {
            auto it = d.measured.find(c);
            if (it == d.measured.end()) {
                Glyph g;
                // Index 0 means the face has no glyph for c; that, or a failed load, is cached as
                // a miss.
                FT_UInt index = FT_Get_Char_Index(d.face, static_cast<FT_ULong>(c));
                bool found = index != 0 && FT_Load_Glyph(d.face, index, FT_LOAD_DEFAULT) == 0;
                if (found) {
                    const FT_Glyph_Metrics& m = d.face->glyph->metrics;
                    g.advance = static_cast<float>(d.face->glyph->advance.x >> 6);
                    g.width = static_cast<float>(m.width >> 6);
                    g.height = static_cast<float>(m.height >> 6);
                    g.offsetX = static_cast<float>(m.horiBearingX >> 6);
                    // offsetY is measured down from the top of the line: the ascender minus the
                    // bearing above the baseline, e.g. 15 - 11 = 4.
                    g.offsetY = d.ascender - static_cast<float>(m.horiBearingY >> 6);
                }
                // The result is cached either way, so each character is loaded here at most once.
                it = d.measured.emplace(c, std::make_pair(found, g)).first;
            }
            if (!it->second.first) return false;
            *out = it->second.second;
            return true;
        }
    }
    return false;
}

bool FontAtlas::getGlyphImage(char32_t c, Texture2D** texture, Rect* rect) const {
    Impl& d = *_impl;
    // Renders the glyph into the atlas; false when it has no image or no room.
    auto rasterize = [&d](char32_t c, Rect* out) -> bool {
    const int kMaxAtlasHeight = 4096;
    FT_UInt index = FT_Get_Char_Index(d.face, static_cast<FT_ULong>(c));
    // FT_LOAD_RENDER leaves an 8-bit coverage bitmap in the face's glyph slot, replacing whatever
    // getGlyph loaded there.
    if (!index || FT_Load_Glyph(d.face, index, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bitmap = d.face->glyph->bitmap;
    int w = int(bitmap.width), h = int(bitmap.rows);
    // Glyphs with an empty bitmap, such as a space, count as having no image.
    if (w <= 0 || h <= 0) return false;
    // A glyph wider than the atlas minus its two border pixels can never fit.
    if (w + 2 > d.atlasWidth) return false;
    // Starts a new row when the glyph would pass the right edge; the new row begins one pixel
    // below the tallest glyph of the row before.
    if (d.penX + w + 1 > d.atlasWidth) {
        d.penX = 1;
        d.penY += d.rowHeight + 1;
        d.rowHeight = 0;
    }
    // Height doubles from 64 until the glyph fits, e.g. penY 60 and h 20 need 81 rows, so 64
    // becomes 128; the width stays fixed, so rectangles already handed out stay valid.
    if (d.penY + h + 1 > d.atlasHeight) {
        int height = d.atlasHeight ? d.atlasHeight : 64;
        while (d.penY + h + 1 > height) height *= 2;
        // Past 4096 rows the glyph is refused and the atlas is left unchanged.
        if (height > kMaxAtlasHeight) return false;
        d.atlas.resize(size_t(d.atlasWidth) * size_t(height), 0);
        d.atlasHeight = height;
    }
    for (int row = 0; row < h; ++row) {
        // Row r is read at r * pitch for a positive pitch and at (h - 1 - r) * |pitch| for a
        // negative one; w bytes, one per pixel, are copied.
        const unsigned char* src = bitmap.buffer + (bitmap.pitch >= 0 ? row * bitmap.pitch : (h - 1 - row) * -bitmap.pitch);
        memcpy(&d.atlas[size_t(d.penY + row) * size_t(d.atlasWidth) + size_t(d.penX)], src, size_t(w));
    }
    *out = Rect(float(d.penX), float(d.penY), float(w), float(h));
    d.penX += w + 1;
    if (h > d.rowHeight) d.rowHeight = h;
    d.atlasDirty = true;
    return true;
};

    if (!texture || !rect) return false;
    switch (d.source) {
    case Source::BMFONT: {
        // Bitmap fonts hand out the page texture with the rectangle read from the file.
        auto it = d.rects.find(c);
        if (it == d.rects.end() || !d.texture) return false;
        *texture = d.texture;
        *rect = it->second;
        return true;
    }
    case Source::CHARMAP: {
        if (!d.texture) return false;
        int columns = d.texture->getPixelsWide() / d.itemWidth;
        int rows = d.texture->getPixelsHigh() / d.itemHeight;
        long tile = long(c) - d.startChar;
        // columns <= 0 guards the modulo and division below when the texture is narrower than one
        // item.
        if (columns <= 0 || tile < 0 || tile >= long(columns) * rows) return false;
        *texture = d.texture;
        *rect = Rect(float((tile % columns) * d.itemWidth), float((tile / columns) * d.itemHeight), float(d.itemWidth),
                     float(d.itemHeight));
        return true;
    }
    case Source::TTF: {
        auto it = d.rects.find(c);
        // The first request for c renders it; a failure stores an empty rectangle, so the miss is
        // cached and not rendered again.
        if (it == d.rects.end()) {
            Rect r;
            if (!rasterize(c, &r)) r = Rect();
            it = d.rects.emplace(c, r).first;
        }
        // An empty rectangle means the character has no image.
        if (!(it->second.size.width > 0.f)) return false;
        // The texture is created once and re-initialised from the whole atlas after any new glyph,
        // so it holds every rectangle handed out; the same Texture2D pointer is returned each
        // time.
        if (d.atlasDirty || !d.glyphTexture) {
            if (!d.glyphTexture) d.glyphTexture = new Texture2D();
            d.glyphTexture->initWithData(d.atlas.data(), ssize_t(d.atlas.size()), Texture2D::PixelFormat::A8, d.atlasWidth,
                                    d.atlasHeight, Size(float(d.atlasWidth), float(d.atlasHeight)));
            d.atlasDirty = false;
        }
        *texture = d.glyphTexture;
        *rect = it->second;
        return true;
    }
    }
    return false;
}

// Bitmap fonts use the pairs read from the file, and TrueType asks FreeType when the face has
// kerning; any other case, or a missing pair, gives 0.
float FontAtlas::getKerning(char32_t first, char32_t second) const {
    const Impl& d = *_impl;
    if (d.source == Source::BMFONT) {
        auto it = d.kerning.find({first, second});
        return it == d.kerning.end() ? 0.f : it->second;
    }
    if (d.source == Source::TTF && FT_HAS_KERNING(d.face)) {
        FT_Vector delta;
        FT_UInt a = FT_Get_Char_Index(d.face, first), b = FT_Get_Char_Index(d.face, second);
        // FT_KERNING_DEFAULT gives 26.6 values, and the shift truncates them to whole pixels.
        if (a && b && FT_Get_Kerning(d.face, a, b, FT_KERNING_DEFAULT, &delta) == 0)
            return static_cast<float>(delta.x >> 6);
    }
    return 0.f;
}

}  // namespace cc
