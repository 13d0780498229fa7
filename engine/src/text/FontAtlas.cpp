#include "text/FontAtlas.h"

#include <GL/glew.h>
#include <ft2build.h>

#include "text/GlyphEffects.h"
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <fontconfig/fontconfig.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "math/Rect.h"
#include "platform/FileUtils.h"
#include "renderer/GLContext.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

namespace {

// One FreeType library for the process, made on first use.
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// The glyph and effect images made so far, for FontAtlas::getWork.
FontAtlas::Work& workDone() {
    static FontAtlas::Work work;
    return work;
}

// The key=value pairs of one line of a bitmap font file; quoted values keep
// their spaces.
std::map<std::string, std::string> fntPairs(const std::string& line, std::string* tag) {
    std::map<std::string, std::string> pairs;
    size_t i = 0, n = line.size();
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    *tag = line.substr(0, i);
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = n;
            value = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) pairs[key] = value;
    }
    return pairs;
}

long intOf(const std::map<std::string, std::string>& pairs, const char* key, long fallback = 0) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    return end == it->second.c_str() ? fallback : v;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// A font file opened once for every size and label that uses it: its bytes
// and one FreeType face over them. Each atlas of the file draws through a
// size object of its own on the shared face. It is named outside the
// anonymous namespace because FontAtlas::Impl, which has external linkage,
// holds pointers to it.
struct FontFace {
    std::string path;
    std::vector<unsigned char> bytes;
    FT_Face face = nullptr;
    int users = 0;
};

namespace {

std::map<std::string, FontFace*>& openFaces() {
    static auto& faces = *new std::map<std::string, FontFace*>();
    return faces;
}

// TrueType atlases by font file, size and outline; an entry leaves with the
// atlas it names, so the map never keeps an atlas alive.
std::map<std::string, FontAtlas*>& ttfAtlases() {
    static auto& atlases = *new std::map<std::string, FontAtlas*>();
    return atlases;
}

// Bitmap-font atlases alive, by the font file's full path: labels of one
// file share one parsed font and its pages.
std::map<std::string, FontAtlas*>& bmfontAtlases() {
    static auto& atlases = *new std::map<std::string, FontAtlas*>();
    return atlases;
}

// FreeType's name for an error, where the library was built with them.
std::string freetypeError(FT_Error error) {
    const char* text = FT_Error_String(error);
    if (!text) {
        switch (error) {
            case FT_Err_Unknown_File_Format: text = "its tables cannot be read"; break;
            case FT_Err_Invalid_File_Format: text = "broken file"; break;
            case FT_Err_Invalid_Table: text = "broken table"; break;
            case FT_Err_Invalid_Stream_Operation:
            case FT_Err_Invalid_Stream_Read: text = "the file ends early"; break;
            case FT_Err_Invalid_Pixel_Size: text = "no glyphs of that size"; break;
            case FT_Err_Out_Of_Memory: text = "out of memory"; break;
            default: break;
        }
    }
    char code[48];
    snprintf(code, sizeof code, "FreeType error 0x%02x", unsigned(error));
    return text ? std::string(text) + " (" + code + ")" : std::string(code);
}

// Whether the bytes begin as a font file FreeType reads does (TrueType,
// OpenType, collections, web fonts, Type 1, BDF, PCF): one that then fails
// to open is damaged rather than of another format.
bool startsAsFont(const std::vector<unsigned char>& bytes) {
    auto starts = [&](const char* tag, size_t n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), tag, n) == 0;
    };
    return starts("\x00\x01\x00\x00", 4) || starts("true", 4) || starts("typ1", 4) || starts("OTTO", 4) ||
           starts("ttcf", 4) || starts("wOFF", 4) || starts("wOF2", 4) || starts("\x80\x01", 2) || starts("%!", 2) ||
           starts("STARTFONT", 9) ||
           starts(
               "\x01"
               "fcp",
               4);
}

// Opens the font file, or says why not in *reason.
FontFace* openFace(const std::string& fullPath, std::string* reason = nullptr) {
    auto& faces = openFaces();
    auto it = faces.find(fullPath);
    if (it != faces.end()) {
        ++it->second->users;
        return it->second;
    }
    ssize_t size = 0;
    FileUtils* files = FileUtils::getInstance();
    unsigned char* bytes = files->getFileData(fullPath, "rb", &size);
    if (!bytes) {
        if (reason) *reason = files->isFileExist(fullPath) ? "cannot be read" : "not found";
        return nullptr;
    }
    auto* face = new FontFace();
    face->path = fullPath;
    face->bytes.assign(bytes, bytes + size);
    std::free(bytes);
    FT_Error error = FT_New_Memory_Face(freetype(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                                        &face->face);
    if (error != 0) {
        if (reason)
            *reason = startsAsFont(face->bytes) ? "damaged: " + freetypeError(error)
                                                : std::string("format not supported (not a font FreeType reads)");
        delete face;
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    face->users = 1;
    faces[fullPath] = face;
    return face;
}

void closeFace(FontFace* face) {
    if (!face || --face->users > 0) return;
    openFaces().erase(face->path);
    FT_Done_Face(face->face);  // also frees the sizes made on it
    delete face;
}

// Glyph pages: square A8 images of this side, larger only for a glyph that
// does not fit one.
const int kPageSide = 512;
const int kMaxPageSide = 4096;

}  // namespace

// Rendered glyphs packed in rows into one A8 image, uploaded when a draw
// needs a glyph added since its last upload.
struct FontAtlas::Page {
    std::vector<unsigned char> pixels;
    int side = kPageSide, penX = 1, penY = 1, rowHeight = 0;
    int dirtyTop = 0, dirtyBottom = 0;  // rows written since the upload
    Texture2D* texture = nullptr;
};

// An effect image made from a glyph: where it lies in the glyph pages.
struct FontAtlas::EffectEntry {
    Rect rect;
    size_t page = 0;
    int dx = 0, dy = 0;
    int size = 0;  // the size it was made at
};

struct FontAtlas::Impl {
    Source source = Source::BMFONT;
    std::string path;
    float lineHeight = 0.f;
    Texture2D* texture = nullptr;
    // Bitmap fonts: glyphs and kerning pairs, the page images (held) by
    // their ids, and the page of each glyph.
    std::map<char32_t, Glyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kerning;
    std::map<long, Texture2D*> bitmapPages;
    std::map<char32_t, Texture2D*> bitmapPageOf;
    // TrueType: a size on the shared face, glyphs measured on demand.
    FontFace* face = nullptr;
    FT_Size size = nullptr;
    long pixels = 0;
    // A system font's family name: characters its file lacks come from the
    // installed fonts fontconfig finds for them, each at this atlas's size.
    std::string family;
    struct Fallback {
        FontFace* face;
        FT_Size size;
    };
    mutable std::vector<Fallback> fallbacks;
    // Where a character's glyph comes from: a face at this atlas's size and a
    // glyph index there (0, the missing-glyph box, when no font has it), or
    // no face for a character that draws nothing.
    struct GlyphSource {
        FT_Face face = nullptr;
        FT_Size size = nullptr;
        FT_UInt index = 0;
    };
    mutable std::map<char32_t, GlyphSource> sources;
    std::string cacheKey;
    mutable std::map<char32_t, std::pair<bool, Glyph>> measured;
    float ascender = 0.f;
    // Character maps.
    int itemWidth = 0, itemHeight = 0, startChar = 0;
    // Glyph rectangles in the page (bitmap fonts) or in the atlas (TrueType).
    std::map<char32_t, Rect> rects;
    // TrueType: rendered glyphs packed in rows into A8 pages.
    std::vector<Page> pages;
    std::map<char32_t, size_t> pageOf;
    // TrueType: effect images by effect, size and character (an empty
    // rectangle for one that could not be made).
    std::map<std::tuple<int, int, char32_t>, EffectEntry> effects;

    // Makes the face draw at this atlas's size.
    FT_Face activeFace() const {
        FT_Activate_Size(size);
        return face->face;
    }

    // The glyph of a character, its face made to draw at this atlas's size.
    GlyphSource sourceOf(char32_t c) const;

    ~Impl() {
        for (const Fallback& f : fallbacks) {
            FT_Done_Size(f.size);
            closeFace(f.face);
        }
        for (Page& page : pages)
            if (page.texture) page.texture->release();
        for (auto& page : bitmapPages) page.second->release();
        if (!cacheKey.empty()) {
            auto& atlases = source == Source::BMFONT ? bmfontAtlases() : ttfAtlases();
            auto it = atlases.find(cacheKey);
            if (it != atlases.end()) atlases.erase(it);
        }
        if (size) FT_Done_Size(size);
        closeFace(face);
        if (texture) texture->release();
    }
};

FontAtlas::FontAtlas() : _impl(new Impl()) {}
FontAtlas::~FontAtlas() = default;

namespace {

// What the text form of a bitmap font gives: its glyphs, their rectangles
// and pages, the kerning pairs, and the page images by the ids the file
// gives them (relative to the font file's folder).
struct BitmapFontText {
    bool sawCommon = false;
    float lineHeight = 0.f;
    std::map<char32_t, FontAtlas::Glyph> glyphs;
    std::map<char32_t, Rect> rects;
    std::map<char32_t, long> pageOf;
    std::map<std::pair<char32_t, char32_t>, float> kerning;
    std::map<long, std::string> pageFiles;
};

void readBitmapChar(const std::map<std::string, std::string>& pairs, BitmapFontText* font) {
    const long id = intOf(pairs, "id", -1);
    if (id < 0) return;
    const char32_t c = static_cast<char32_t>(id);
    FontAtlas::Glyph g;
    g.width = static_cast<float>(intOf(pairs, "width"));
    g.height = static_cast<float>(intOf(pairs, "height"));
    g.offsetX = static_cast<float>(intOf(pairs, "xoffset"));
    g.offsetY = static_cast<float>(intOf(pairs, "yoffset"));
    g.advance = static_cast<float>(intOf(pairs, "xadvance"));
    font->glyphs[c] = g;
    font->rects[c] = Rect(float(intOf(pairs, "x")), float(intOf(pairs, "y")), g.width, g.height);
    font->pageOf[c] = intOf(pairs, "page", 0);
}

BitmapFontText readBitmapFontText(const std::string& text) {
    BitmapFontText font;
    std::istringstream lines(text);
    std::string line, tag;
    while (std::getline(lines, line)) {
        auto pairs = fntPairs(line, &tag);
        if (tag == "common") {
            font.lineHeight = static_cast<float>(intOf(pairs, "lineHeight"));
            font.sawCommon = true;
        } else if (tag == "page") {
            const long id = intOf(pairs, "id", -1);
            if (id >= 0 && pairs.count("file")) font.pageFiles[id] = pairs["file"];
        } else if (tag == "char") {
            readBitmapChar(pairs, &font);
        } else if (tag == "kerning") {
            long first = intOf(pairs, "first", -1), second = intOf(pairs, "second", -1);
            if (first >= 0 && second >= 0)
                font.kerning[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = static_cast<float>(
                    intOf(pairs, "amount"));
        }
    }
    return font;
}

// Why the font's text cannot be a font (empty when it can): no "common"
// line, no page 0, or a glyph on a page that no "page" line names.
std::string bitmapFontFault(const BitmapFontText& font) {
    if (!font.sawCommon) return "no \"common\" line";
    if (!font.pageFiles.count(0)) return "no \"page id=0\" line";
    for (const auto& glyph : font.pageOf)
        if (!font.pageFiles.count(glyph.second))
            return "the glyph " + std::to_string(long(glyph.first)) + " lies on page " + std::to_string(glyph.second) +
                   ", which no \"page\" line names";
    return std::string();
}

// The text of a bitmap font file, or empty after one line saying why not.
std::string bitmapFontFile(const std::string& fntFile, const std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    std::string text = fullPath.empty() ? std::string() : files->getStringFromFile(fullPath);
    if (text.empty()) {
        log("Label: cannot load the bitmap font '%s': %s", fntFile.c_str(),
            fullPath.empty() || !files->isFileExist(fullPath) ? "not found" : "it is empty or cannot be read");
        return text;
    }
    // Generators also write the XML form (their default) and the binary form
    // ("BMF" and a version byte); only the text form is read.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    start = text.find_first_not_of(" \t\r\n", start);
    const char* form = text.compare(0, 3, "BMF") == 0                     ? "binary"
                       : start != std::string::npos && text[start] == '<' ? "XML"
                                                                          : nullptr;
    if (form) {
        log("Label: cannot load the bitmap font '%s': the %s form of bitmap fonts is not read, only the text form",
            fntFile.c_str(), form);
        text.clear();
    }
    return text;
}

}  // namespace

FontAtlas* FontAtlas::createWithBMFont(const std::string& fntFile, const Vec2& imageOffset) {
    (void)imageOffset;  // moves the glyph rectangles within the page; layout is unchanged
    if (fntFile.empty()) {
        log("Label: cannot load a bitmap font: no file name");
        return nullptr;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    auto& atlases = bmfontAtlases();
    auto found = fullPath.empty() ? atlases.end() : atlases.find(fullPath);
    if (found != atlases.end()) return found->second;
    const std::string text = bitmapFontFile(fntFile, fullPath);
    if (text.empty()) return nullptr;
    BitmapFontText font = readBitmapFontText(text);
    const std::string fault = bitmapFontFault(font);
    if (!fault.empty()) {
        log("Label: cannot load the bitmap font '%s': format not supported (%s)", fntFile.c_str(), fault.c_str());
        return nullptr;
    }
    auto* atlas = new FontAtlas();
    Impl& d = *atlas->_impl;
    d.source = Source::BMFONT;
    d.path = fntFile;
    d.lineHeight = font.lineHeight;
    // Every page the file names must load; the texture cache's line names
    // the page image that does not, and why.
    for (const auto& page : font.pageFiles) {
        Texture2D* texture = TextureCache::getInstance()->addImage(folderOf(fullPath) + page.second);
        if (!texture) {
            delete atlas;
            return nullptr;
        }
        texture->retain();
        d.bitmapPages[page.first] = texture;
    }
    d.texture = d.bitmapPages[0];
    d.texture->retain();
    for (const auto& glyph : font.pageOf) d.bitmapPageOf[glyph.first] = d.bitmapPages[glyph.second];
    d.glyphs = std::move(font.glyphs);
    d.rects = std::move(font.rects);
    d.kerning = std::move(font.kerning);
    d.cacheKey = fullPath;
    atlases[fullPath] = atlas;
    atlas->autorelease();
    return atlas;
}

FontAtlas* FontAtlas::createWithTTF(const std::string& fontFile, float fontSize, int outlineSize) {
    return createTrueType(fontFile, fontSize, outlineSize, std::string());
}

FontAtlas* FontAtlas::createTrueType(const std::string& fontFile, float fontSize, int outlineSize,
                                     const std::string& family) {
    if (!(fontSize > 0.f) || fontSize > 4096.f || !freetype()) return nullptr;
    if (fontFile.empty()) {
        log("Label: cannot load a font: no font file name");
        return nullptr;
    }
    long pixels = std::lround(fontSize);
    if (pixels < 1) return nullptr;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fullPath.empty()) return nullptr;
    std::string key = fullPath + '\n' + std::to_string(pixels) + '\n' + std::to_string(std::max(0, outlineSize));
    if (!family.empty()) key += "\nfamily " + family;
    auto& atlases = ttfAtlases();
    auto found = atlases.find(key);
    if (found != atlases.end()) return found->second;

    std::string reason;
    FontFace* face = openFace(fullPath, &reason);
    if (!face) {
        log("Label: cannot load the font '%s': %s", fontFile.c_str(), reason.c_str());
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->face)) {
        // Bitmap strikes only (a colour emoji font, say): no outlines to draw at a size.
        log("Label: cannot load the font '%s': it has no outlines, only %s bitmap glyphs of fixed sizes, "
            "which are not drawn",
            fontFile.c_str(), FT_HAS_COLOR(face->face) ? "colour" : "monochrome");
        closeFace(face);
        return nullptr;
    }
    auto* atlas = new FontAtlas();
    Impl& d = *atlas->_impl;
    d.source = Source::TTF;
    d.path = fontFile;
    d.face = face;
    d.family = family;
    d.pixels = pixels;
    FT_Error error = FT_New_Size(face->face, &d.size);
    if (error != 0) {
        d.size = nullptr;
        log("Label: cannot load the font '%s': %s", fontFile.c_str(), freetypeError(error).c_str());
        delete atlas;
        return nullptr;
    }
    FT_Face ft = d.activeFace();
    error = FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixels));
    if (error != 0) {
        log("Label: cannot load the font '%s' at %ld px: %s", fontFile.c_str(), pixels, freetypeError(error).c_str());
        delete atlas;
        return nullptr;
    }
    d.lineHeight = static_cast<float>(ft->size->metrics.height >> 6);
    d.ascender = static_cast<float>(ft->size->metrics.ascender >> 6);
    d.cacheKey = key;
    atlases[key] = atlas;
    atlas->autorelease();
    return atlas;
}

namespace {
// The fontconfig configuration, kept for the process. Fontconfig loses a few
// bytes while it parses its files; the leak checker is told not to count them.
FcConfig* fontconfig() {
    static FcConfig* config = [] {
#ifdef __SANITIZE_ADDRESS__
        __lsan::ScopedDisabler unchecked;
#endif
        return FcInitLoadConfigAndFonts();
    }();
    return config;
}

// Characters that draw nothing: controls, zero-width and joining marks,
// variation selectors. A font without a glyph for them gets no box.
bool drawsNothing(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0000 && c <= 0xE0FFF) || (c >= 0xD800 && c <= 0xDFFF);
}

// The installed outline fonts in the order fontconfig ranks them for a
// family, each with its character set (both held by the sorted set).
struct FamilyFonts {
    std::string family;
    FcFontSet* sorted = nullptr;
    std::vector<std::pair<const char*, const FcCharSet*>> fonts;
};

// The sorts of the families asked for last, the most recent first: a family
// is sorted once while it stays among them, so a text of many characters no
// font has costs one sort and a look into each font's character set for each.
constexpr size_t kSortedFamilies = 8;

const FamilyFonts& sortedFonts(const std::string& family) {
    static auto& recent = *new std::vector<std::unique_ptr<FamilyFonts>>();
    for (size_t i = 0; i < recent.size(); ++i) {
        if (recent[i]->family != family) continue;
        std::rotate(recent.begin(), recent.begin() + long(i), recent.begin() + long(i) + 1);
        return *recent.front();
    }
    std::unique_ptr<FamilyFonts> made(new FamilyFonts());
    made->family = family;
    FcConfig* config = fontconfig();
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (pattern) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        made->sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        for (int i = 0; made->sorted && i < made->sorted->nfont; ++i) {
            FcPattern* font = made->sorted->fonts[i];
            FcCharSet* charset = nullptr;
            FcChar8* file = nullptr;
            FcBool outline = FcFalse;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset) continue;
            if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            made->fonts.emplace_back(reinterpret_cast<const char*>(file), charset);
        }
        FcPatternDestroy(pattern);
    }
    if (recent.size() >= kSortedFamilies) {
        if (recent.back()->sorted) FcFontSetDestroy(recent.back()->sorted);
        recent.pop_back();
    }
    recent.insert(recent.begin(), std::move(made));
    return *recent.front();
}

// The file of the installed outline font that fontconfig ranks first for the
// family among those with a glyph for the character; empty when none has one.
// Fonts that have the character rank among themselves as in the family's
// sort, so the first of the sorted fonts that has it is that font.
std::string fontFileWithCharacter(const std::string& family, char32_t c) {
    for (const auto& font : sortedFonts(family).fonts)
        if (FcCharSetHasChar(font.second, FcChar32(c))) return font.first;
    return std::string();
}
}  // namespace

FontAtlas::Impl::GlyphSource FontAtlas::Impl::sourceOf(char32_t c) const {
    auto it = sources.find(c);
    if (it != sources.end()) {
        if (it->second.size) FT_Activate_Size(it->second.size);
        return it->second;
    }
    GlyphSource source;
    FT_Face primary = activeFace();
    source.index = FT_Get_Char_Index(primary, static_cast<FT_ULong>(c));
    if (source.index) {
        source.face = primary;
        source.size = size;
    } else if (!drawsNothing(c)) {
        // A system font: a fallback already open that has it, else the one fontconfig finds.
        if (!family.empty()) {
            for (const Fallback& f : fallbacks) {
                FT_UInt index = FT_Get_Char_Index(f.face->face, static_cast<FT_ULong>(c));
                if (index) {
                    source = GlyphSource{f.face->face, f.size, index};
                    break;
                }
            }
            if (!source.face) {
                std::string file = fontFileWithCharacter(family, c);
                FontFace* other = file.empty() || file == face->path ? nullptr : openFace(file);
                FT_Size otherSize = nullptr;
                if (other && FT_IS_SCALABLE(other->face) && FT_New_Size(other->face, &otherSize) == 0) {
                    FT_Activate_Size(otherSize);
                    FT_UInt index = FT_Get_Char_Index(other->face, static_cast<FT_ULong>(c));
                    if (FT_Set_Pixel_Sizes(other->face, 0, FT_UInt(pixels)) == 0 && index) {
                        fallbacks.push_back(Fallback{other, otherSize});
                        source = GlyphSource{other->face, otherSize, index};
                        other = nullptr;
                    } else {
                        FT_Done_Size(otherSize);
                    }
                }
                if (other) closeFace(other);
            }
        }
        // No font has it, or the font is a file of its own: the missing-glyph box.
        if (!source.face) source = GlyphSource{primary, size, 0};
    }
    sources[c] = source;
    if (source.size) FT_Activate_Size(source.size);
    return source;
}

std::string FontAtlas::findSystemFont(const std::string& name) {
    static const char* const kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static auto& found = *new std::map<std::string, std::string>();
    auto it = found.find(name);
    if (it != found.end()) return it->second;
    std::string path;
    // The name is asked for as a family, so names with dashes or colons stay whole.
    FcConfig* config = fontconfig();
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (pattern) {
        const std::string family = name.empty() ? std::string("sans-serif") : name;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            std::string candidate = reinterpret_cast<const char*>(file);
            // FreeType must read it: bitmap-only or Type 1 matches fall back.
            FT_Face face = nullptr;
            if (FT_New_Face(freetype(), candidate.c_str(), 0, &face) == 0) {
                if (FT_IS_SCALABLE(face)) path = candidate;
                FT_Done_Face(face);
            }
        }
        if (match) FcPatternDestroy(match);
    }
    if (pattern) FcPatternDestroy(pattern);
    if (path.empty()) path = kFallback;
    found[name] = path;
    return path;
}

namespace {
bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* tail) {
        std::string t(tail);
        return name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return (endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc")) && FileUtils::getInstance()->isFileExist(name);
}
}  // namespace

FontAtlas* FontAtlas::createWithSystemFont(const std::string& name, float fontSize) {
    FontAtlas* atlas = nullptr;
    if (isFontFile(name)) atlas = createWithTTF(name, fontSize);
    if (!atlas) atlas = createTrueType(findSystemFont(name), fontSize, 0, name.empty() ? "sans-serif" : name);
    return atlas;
}

int FontAtlas::getPageCount() const { return static_cast<int>(_impl->pages.size()); }

int FontAtlas::getCachedTTFCount() { return static_cast<int>(ttfAtlases().size()); }

int FontAtlas::getCachedBMFontCount() { return static_cast<int>(bmfontAtlases().size()); }

int FontAtlas::getOpenFaceCount() { return static_cast<int>(openFaces().size()); }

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
            long tile = static_cast<long>(c) - d.startChar;
            int columns = d.texture->getPixelsWide() / d.itemWidth;
            int rows = d.texture->getPixelsHigh() / d.itemHeight;
            if (tile < 0 || tile >= static_cast<long>(columns) * rows) return false;
            out->advance = out->width = static_cast<float>(d.itemWidth);
            out->height = static_cast<float>(d.itemHeight);
            out->offsetX = out->offsetY = 0.f;
            return true;
        }
        case Source::TTF: {
            auto it = d.measured.find(c);
            if (it == d.measured.end()) {
                Glyph g;
                const Impl::GlyphSource source = d.sourceOf(c);
                FT_Face face = source.face;
                bool found = face && FT_Load_Glyph(face, source.index, FT_LOAD_DEFAULT) == 0;
                if (found) {
                    const FT_Glyph_Metrics& m = face->glyph->metrics;
                    g.advance = static_cast<float>(face->glyph->advance.x >> 6);
                    g.width = static_cast<float>(m.width >> 6);
                    g.height = static_cast<float>(m.height >> 6);
                    g.offsetX = static_cast<float>(m.horiBearingX >> 6);
                    g.offsetY = d.ascender - static_cast<float>(m.horiBearingY >> 6);
                }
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
    if (!texture || !rect) return false;
    switch (d.source) {
        case Source::BMFONT: {
            auto it = d.rects.find(c);
            auto page = d.bitmapPageOf.find(c);
            if (it == d.rects.end() || page == d.bitmapPageOf.end()) return false;
            *texture = page->second;
            *rect = it->second;
            return true;
        }
        case Source::CHARMAP: {
            if (!d.texture) return false;
            int columns = d.texture->getPixelsWide() / d.itemWidth;
            int rows = d.texture->getPixelsHigh() / d.itemHeight;
            long tile = long(c) - d.startChar;
            if (columns <= 0 || tile < 0 || tile >= long(columns) * rows) return false;
            *texture = d.texture;
            *rect = Rect(float((tile % columns) * d.itemWidth), float((tile / columns) * d.itemHeight),
                         float(d.itemWidth), float(d.itemHeight));
            return true;
        }
        case Source::TTF: {
            Page* page = nullptr;
            if (!placedGlyph(d, c, rect, &page) || !uploadPage(*page)) return false;
            *texture = page->texture;
            return true;
        }
    }
    return false;
}

bool FontAtlas::placedGlyph(Impl& d, char32_t c, Rect* rect, Page** page) {
    auto it = d.rects.find(c);
    if (it == d.rects.end()) {
        Rect r;
        size_t index = 0;
        if (!rasterize(d, c, &r, &index))
            r = Rect();
        else
            d.pageOf[c] = index;
        it = d.rects.emplace(c, r).first;
    }
    if (!(it->second.size.width > 0.f)) return false;
    *page = &d.pages[d.pageOf[c]];
    *rect = it->second;
    return true;
}

bool FontAtlas::getGlyphCoverage(char32_t c, const unsigned char** pixels, int* stride, int* width, int* height) const {
    Impl& d = *_impl;
    if (!pixels || !stride || !width || !height || d.source != Source::TTF) return false;
    Page* page = nullptr;
    Rect r;
    if (!placedGlyph(d, c, &r, &page)) return false;
    *stride = page->side;
    *width = int(r.size.width);
    *height = int(r.size.height);
    *pixels = &page->pixels[size_t(r.origin.y) * size_t(page->side) + size_t(r.origin.x)];
    return true;
}

bool FontAtlas::rasterize(Impl& d, char32_t c, Rect* out, size_t* pageIndex) {
    const Impl::GlyphSource source = d.sourceOf(c);
    FT_Face face = source.face;
    if (!face || FT_Load_Glyph(face, source.index, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (!place(d, bitmap.buffer, bitmap.pitch, int(bitmap.width), int(bitmap.rows), out, pageIndex)) return false;
    workDone().glyphPixels += (long long)bitmap.width * (long long)bitmap.rows;
    return true;
}

bool FontAtlas::place(Impl& d, const unsigned char* pixels, int pitch, int w, int h, Rect* out, size_t* pageIndex) {
    if (!pixels || w <= 0 || h <= 0 || w + 2 > kMaxPageSide || h + 2 > kMaxPageSide) return false;
    // The last page while the image fits there, else a new one.
    Page* page = d.pages.empty() ? nullptr : &d.pages.back();
    if (page && page->penX + w + 1 > page->side) {
        page->penX = 1;
        page->penY += page->rowHeight + 1;
        page->rowHeight = 0;
    }
    if (!page || page->penX + w + 1 > page->side || page->penY + h + 1 > page->side) {
        int side = kPageSide;
        while (side < w + 2 || side < h + 2) side *= 2;
        d.pages.emplace_back();
        page = &d.pages.back();
        page->side = side;
        page->pixels.assign(size_t(side) * size_t(side), 0);
    }
    for (int row = 0; row < h; ++row) {
        const unsigned char* src = pixels + (pitch >= 0 ? row * pitch : (h - 1 - row) * -pitch);
        memcpy(&page->pixels[size_t(page->penY + row) * size_t(page->side) + size_t(page->penX)], src, size_t(w));
    }
    if (page->dirtyBottom <= page->dirtyTop) {
        page->dirtyTop = page->penY;
        page->dirtyBottom = page->penY + h;
    } else {
        page->dirtyTop = std::min(page->dirtyTop, page->penY);
        page->dirtyBottom = std::max(page->dirtyBottom, page->penY + h);
    }
    *out = Rect(float(page->penX), float(page->penY), float(w), float(h));
    *pageIndex = d.pages.size() - 1;
    page->penX += w + 1;
    if (h > page->rowHeight) page->rowHeight = h;
    return true;
}

namespace {

using glyph_effects::blurOf;
using glyph_effects::boxBlurOps;
using glyph_effects::Coverage;
using glyph_effects::directBlurOps;
using glyph_effects::glowOf;
using glyph_effects::kDirectBlurSize;
using glyph_effects::kGlowTransformOps;
using glyph_effects::outlineByTransforms;
using glyph_effects::pixelsOf;

// The largest size up to `asked` whose image (the glyph grown by the size on
// every side, an outline's by one pixel more) fits a page; 0 when not even a
// size of 1 does.
int sizeThatFits(FontAtlas::Effect effect, int gw, int gh, int asked) {
    const int grown = effect == FontAtlas::Effect::OUTLINE ? 2 : 0;
    const int room = (kMaxPageSide - 2 - grown - std::max(gw, gh)) / 2;
    return std::max(0, std::min(asked, room));
}

}  // namespace

long long FontAtlas::effectWork(Effect effect, int glyphWidth, int glyphHeight, int size) {
    const int gw = std::max(0, glyphWidth), gh = std::max(0, glyphHeight);
    size = sizeThatFits(effect, gw, gh, std::max(0, size));
    switch (effect) {
        case Effect::GLOW: return (kGlowTransformOps + 1) * pixelsOf(gw, gh, size);
        case Effect::BLUR: return size <= kDirectBlurSize ? directBlurOps(gw, gh, size) : boxBlurOps(gw, gh, size);
        case Effect::OUTLINE: break;
    }
    // The ring's image reaches one pixel beyond the outline, for its smooth edge.
    return (kGlowTransformOps + 1) * pixelsOf(gw, gh, size + 1);
}

FontAtlas::Work FontAtlas::getWork() { return workDone(); }

bool FontAtlas::hasEffectImage(char32_t c, Effect effect, int size) const {
    return _impl->effects.count(std::make_tuple(int(effect), size, c)) != 0;
}

// Makes the effect image of a glyph at the size that fits a page and puts it
// in a page; an entry of an empty rectangle when none could be made.
FontAtlas::EffectEntry FontAtlas::makeEffect(Impl& d, Effect effect, int size, const Rect& glyphRect,
                                             const Page& glyphPage) {
    EffectEntry entry;
    // The glyph's pixels, copied: placing the effect may add a page.
    const int gw = int(glyphRect.size.width), gh = int(glyphRect.size.height);
    std::vector<unsigned char> glyph(size_t(gw) * size_t(gh));
    for (int row = 0; row < gh; ++row)
        memcpy(
            &glyph[size_t(row) * size_t(gw)],
            &glyphPage.pixels[size_t(glyphRect.origin.y + row) * size_t(glyphPage.side) + size_t(glyphRect.origin.x)],
            size_t(gw));
    // A label holds its effects to what its draw affords; here they are only
    // held to what fits a page.
    entry.size = sizeThatFits(effect, gw, gh, size);
    if (entry.size <= 0) return entry;
    Coverage made;
    long long& ops = workDone().effectOps;
    switch (effect) {
        case Effect::OUTLINE:
            outlineByTransforms(glyph.data(), gw, gw, gh, entry.size, &made);
            ops += effectWork(effect, gw, gh, entry.size);
            break;
        case Effect::GLOW: glowOf(glyph.data(), gw, gw, gh, entry.size, &made, &ops); break;
        case Effect::BLUR: blurOf(glyph.data(), gw, gw, gh, entry.size, &made, &ops); break;
    }
    if (place(d, made.pixels.data(), made.w, made.w, made.h, &entry.rect, &entry.page)) {
        entry.dx = made.dx;
        entry.dy = made.dy;
    } else {
        entry.rect = Rect();
    }
    return entry;
}

bool FontAtlas::getEffectImage(char32_t c, Effect effect, int size, EffectImage* out, bool upload) const {
    Impl& d = *_impl;
    if (!out || d.source != Source::TTF || size < 1 || size > kMaxEffectSize) return false;
    Rect glyphRect;
    Page* glyphPage = nullptr;
    if (!placedGlyph(d, c, &glyphRect, &glyphPage)) return false;
    auto key = std::make_tuple(int(effect), size, c);
    auto it = d.effects.find(key);
    if (it == d.effects.end()) it = d.effects.emplace(key, makeEffect(d, effect, size, glyphRect, *glyphPage)).first;
    const EffectEntry& entry = it->second;
    out->size = entry.size;
    if (!(entry.rect.size.width > 0.f)) return false;
    Page& page = d.pages[entry.page];
    if (upload && !uploadPage(page)) return false;
    out->texture = page.texture;
    out->stride = page.side;
    out->x = int(entry.rect.origin.x);
    out->y = int(entry.rect.origin.y);
    out->width = int(entry.rect.size.width);
    out->height = int(entry.rect.size.height);
    out->pixels = &page.pixels[size_t(out->y) * size_t(page.side) + size_t(out->x)];
    out->dx = entry.dx;
    out->dy = entry.dy;
    return true;
}

// Puts the rows written since the last upload into the page's texture. The
// texture keeps its GL name: draws queued earlier in the frame still sample it.
bool FontAtlas::uploadPage(Page& page) {
    if (!page.texture) {
        auto* texture = new Texture2D();
        if (!texture->initWithData(page.pixels.data(), ssize_t(page.pixels.size()), Texture2D::PixelFormat::A8,
                                   page.side, page.side, Size(float(page.side), float(page.side)))) {
            texture->release();
            return false;
        }
        page.texture = texture;
        page.dirtyTop = page.dirtyBottom = 0;
        return true;
    }
    if (page.dirtyBottom <= page.dirtyTop) return true;
    GLuint name = GLContext::available() ? page.texture->getName() : 0;
    if (name) {
        GL::bindTexture2D(name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, page.side, page.dirtyBottom - page.dirtyTop, GL_ALPHA,
                        GL_UNSIGNED_BYTE, &page.pixels[size_t(page.dirtyTop) * size_t(page.side)]);
    } else {
        // Not on the GPU yet: the texture keeps the whole image until it is.
        page.texture->initWithData(page.pixels.data(), ssize_t(page.pixels.size()), Texture2D::PixelFormat::A8,
                                   page.side, page.side, Size(float(page.side), float(page.side)));
    }
    page.dirtyTop = page.dirtyBottom = 0;
    return true;
}

float FontAtlas::getKerning(char32_t first, char32_t second) const {
    const Impl& d = *_impl;
    if (d.source == Source::BMFONT) {
        auto it = d.kerning.find({first, second});
        return it == d.kerning.end() ? 0.f : it->second;
    }
    if (d.source == Source::TTF && FT_HAS_KERNING(d.face->face)) {
        FT_Face face = d.activeFace();
        FT_Vector delta;
        FT_UInt a = FT_Get_Char_Index(face, first), b = FT_Get_Char_Index(face, second);
        if (a && b && FT_Get_Kerning(face, a, b, FT_KERNING_DEFAULT, &delta) == 0)
            return static_cast<float>(delta.x >> 6);
    }
    return 0.f;
}

}  // namespace cc
