#include "skeleton/Atlas.h"

#include <cstdlib>
#include <cstring>

#include "base/ByteOrderMark.h"

#include "skeleton/extension.h"
#include "skeleton/skeleton-engine.h"

namespace skeleton {

namespace {

// A piece of the text, [begin, end).
struct Str {
    const char* begin;
    const char* end;
};

// The line cursor over one atlas text.
struct Reader {
    const char* cursor;
    const char* end;
};

bool is_space(char c) { return static_cast<unsigned char>(c) <= 32; }

void trim(Str* str) {
    while (str->begin < str->end && is_space(*str->begin)) ++str->begin;
    if (str->begin == str->end) return;
    while (str->end > str->begin && is_space(str->end[-1])) --str->end;
}

// Next line, trimmed; false once the text has ended.
bool read_line(Reader* reader, Str* str) {
    if (reader->cursor == reader->end) return false;
    str->begin = reader->cursor;
    while (reader->cursor != reader->end && *reader->cursor != '\n') ++reader->cursor;
    str->end = reader->cursor;
    if (reader->cursor != reader->end) ++reader->cursor;
    trim(str);
    return true;
}

const char* find_char(Str str, char c) {
    const void* found = memchr(str.begin, c, static_cast<size_t>(str.end - str.begin));
    return static_cast<const char*>(found);
}

// The trimmed text after the line's first ':'.
bool read_value(Reader* reader, Str* str) {
    Str line;
    if (!read_line(reader, &line)) return false;
    const char* colon = find_char(line, ':');
    if (!colon) return false;
    str->begin = colon + 1;
    str->end = line.end;
    trim(str);
    return true;
}

// Up to four comma-separated values after the ':' (the fourth takes the rest);
// the number read, 0 for a line without ':' or the end of the text.
int read_tuple(Reader* reader, Str tuple[4]) {
    Str line;
    if (!read_line(reader, &line)) return 0;
    const char* colon = find_char(line, ':');
    if (!colon) return 0;
    line.begin = colon + 1;
    int i = 0;
    for (; i < 3; ++i) {
        const char* comma = find_char(line, ',');
        if (!comma) break;
        tuple[i].begin = line.begin;
        tuple[i].end = comma;
        trim(&tuple[i]);
        line.begin = comma + 1;
    }
    tuple[i].begin = line.begin;
    tuple[i].end = line.end;
    trim(&tuple[i]);
    return i + 1;
}

char* copy_str(Str str) {
    size_t length = static_cast<size_t>(str.end - str.begin);
    char* copy = static_cast<char*>(allocate(length + 1, __FILE__, __LINE__));
    memcpy(copy, str.begin, length);
    copy[length] = '\0';
    return copy;
}

// The decimal integer at the start of the value.
int to_int(Str str) {
    char buffer[32];
    size_t length = static_cast<size_t>(str.end - str.begin);
    if (length >= sizeof buffer) length = sizeof buffer - 1;
    memcpy(buffer, str.begin, length);
    buffer[length] = '\0';
    long value = strtol(buffer, nullptr, 10);
    if (value > 2147483647L) return 2147483647;
    if (value < -2147483647L - 1) return -2147483647 - 1;
    return static_cast<int>(value);
}

// The word begins with the whole value (so an empty value matches).
bool equals_word(Str str, const char* word) {
    size_t length = static_cast<size_t>(str.end - str.begin);
    return strncmp(word, str.begin, length) == 0 && strlen(word) >= length;
}

const char* const kFormatNames[] = {"Alpha", "Intensity", "LuminanceAlpha", "RGB565", "RGBA4444", "RGB888", "RGBA8888"};
const char* const kFilterNames[] = {
    "Nearest",           "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest", "MipMapNearestLinear",
    "MipMapLinearLinear"};

// Searched from the last name to the first.
int index_of(const char* const* names, int count, Str str) {
    size_t length = static_cast<size_t>(str.end - str.begin);
    for (int i = count - 1; i >= 0; --i)
        if (strlen(names[i]) >= length && strncmp(names[i], str.begin, length) == 0) return i;
    return -1;
}

// The page image's path: the atlas's folder, a separator where it lacks one, the page name.
char* page_path(const char* directory, const char* name) {
    size_t dirLength = strlen(directory);
    bool needsSlash = dirLength > 0 && directory[dirLength - 1] != '/' && directory[dirLength - 1] != '\\';
    size_t nameLength = strlen(name);
    char* path = static_cast<char*>(allocate(dirLength + nameLength + 2, __FILE__, __LINE__));
    memcpy(path, directory, dirLength);
    size_t at = dirLength;
    if (needsSlash) path[at++] = '/';
    memcpy(path + at, name, nameLength + 1);
    return path;
}

// The repeat line: "none" mirrors, "x" or "y" repeats one axis, anything else both.
void read_wrap(Str str, AtlasPage* page) {
    page->uWrap = ATLAS_CLAMP_TO_EDGE;
    page->vWrap = ATLAS_CLAMP_TO_EDGE;
    if (equals_word(str, "none")) {
        page->uWrap = ATLAS_MIRRORED_REPEAT;
        page->vWrap = ATLAS_MIRRORED_REPEAT;
    } else if (*str.begin == 'x') {
        page->uWrap = ATLAS_REPEAT;
    } else if (*str.begin == 'y') {
        page->vWrap = ATLAS_REPEAT;
    } else {
        page->uWrap = ATLAS_REPEAT;
        page->vWrap = ATLAS_REPEAT;
    }
}

// The lines after a page name: an optional size, the format, the filters and
// the repeat; then the page's texture. False when a line is missing or the
// image cannot be had (a page without its image cannot be drawn).
bool read_page(Reader* reader, AtlasPage* page, const char* directory) {
    Str tuple[4];
    int count = read_tuple(reader, tuple);
    if (count == 2) {
        // A size line; the texture's own size replaces it below.
        page->width = to_int(tuple[0]);
        page->height = to_int(tuple[1]);
        count = read_tuple(reader, tuple);
    }
    if (count == 0) return false;
    page->format = index_of(kFormatNames, 7, tuple[0]);
    count = read_tuple(reader, tuple);
    if (count == 0) return false;
    page->minFilter = index_of(kFilterNames, 7, tuple[0]);
    page->magFilter = count > 1 ? index_of(kFilterNames, 7, tuple[1]) : ATLAS_UNKNOWN_FILTER;
    Str str;
    if (!read_value(reader, &str)) return false;
    read_wrap(str, page);
    char* path = page_path(directory, page->name);
    createPageTexture(page, path);
    SK_FREE(path);
    return page->rendererObject != nullptr;
}

// The texture coordinates of a region, whose width and height swap when it is rotated.
void set_region_uvs(AtlasRegion* region, const AtlasPage* page) {
    float pageWidth = static_cast<float>(page->width), pageHeight = static_cast<float>(page->height);
    region->u = region->x / pageWidth;
    region->v = region->y / pageHeight;
    float width = static_cast<float>(region->rotate ? region->height : region->width);
    float height = static_cast<float>(region->rotate ? region->width : region->height);
    region->u2 = (static_cast<float>(region->x) + width) / pageWidth;
    region->v2 = (static_cast<float>(region->y) + height) / pageHeight;
}

// The lines after a region name: rotate, xy, size, optional split and pad,
// orig, offset and index. False when a line is missing.
bool read_region(Reader* reader, AtlasRegion* region) {
    Str str;
    Str tuple[4];
    if (!read_value(reader, &str)) return false;
    region->rotate = equals_word(str, "true");
    if (read_tuple(reader, tuple) != 2) return false;
    region->x = to_int(tuple[0]);
    region->y = to_int(tuple[1]);
    if (read_tuple(reader, tuple) != 2) return false;
    region->width = to_int(tuple[0]);
    region->height = to_int(tuple[1]);
    set_region_uvs(region, region->page);
    int count = read_tuple(reader, tuple);
    if (count == 0) return false;
    if (count == 4) {
        region->splits = SK_NEW_ARRAY(int, 4);
        for (int i = 0; i < 4; ++i) region->splits[i] = to_int(tuple[i]);
        count = read_tuple(reader, tuple);
        if (count == 0) return false;
        if (count == 4) {
            region->pads = SK_NEW_ARRAY(int, 4);
            for (int i = 0; i < 4; ++i) region->pads[i] = to_int(tuple[i]);
            count = read_tuple(reader, tuple);
            if (count == 0) return false;
        }
    }
    region->originalWidth = to_int(tuple[0]);
    region->originalHeight = count > 1 ? to_int(tuple[1]) : 0;
    count = read_tuple(reader, tuple);
    region->offsetX = count > 0 ? to_int(tuple[0]) : 0;
    region->offsetY = count > 1 ? to_int(tuple[1]) : 0;
    if (!read_value(reader, &str)) return false;
    region->index = to_int(str);
    return true;
}

}  // namespace

// Pages and their regions, in the order of the text: a page name starts a
// page, a blank line ends it, and every other name is a region of the page.
Atlas* createAtlas(const char* text, int length, const char* directory, void* rendererObject) {
    if (!text || length < 0) return nullptr;
    if (!directory) directory = "";

    Atlas* self = SK_NEW(Atlas);
    self->rendererObject = rendererObject;
    AtlasPage* page = nullptr;
    AtlasPage* lastPage = nullptr;
    AtlasRegion* lastRegion = nullptr;
    Reader reader{text, text + length};
    Str str;

    while (read_line(&reader, &str)) {
        if (str.end == str.begin) {
            page = nullptr;
            continue;
        }
        bool ok;
        if (!page) {
            page = SK_NEW(AtlasPage);
            page->atlas = self;
            page->name = copy_str(str);
            if (lastPage)
                lastPage->next = page;
            else
                self->pages = page;
            lastPage = page;
            ok = read_page(&reader, page, directory);
        } else {
            AtlasRegion* region = SK_NEW(AtlasRegion);
            if (lastRegion)
                lastRegion->next = region;
            else
                self->regions = region;
            lastRegion = region;
            region->page = page;
            region->name = copy_str(str);
            ok = read_region(&reader, region);
        }
        if (!ok) {
            disposeAtlas(self);
            return nullptr;
        }
    }
    return self;
}

Atlas* createAtlasFromFile(const char* path, void* rendererObject) {
    if (!path) return nullptr;
    const char* lastForward = strrchr(path, '/');
    const char* lastBackward = strrchr(path, '\\');
    const char* lastSlash = lastForward > lastBackward ? lastForward : lastBackward;
    if (lastSlash == path) ++lastSlash;  // a path whose only slash leads keeps it
    size_t dirLength = lastSlash ? static_cast<size_t>(lastSlash - path) : 0;
    char* directory = static_cast<char*>(allocate(dirLength + 1, __FILE__, __LINE__));
    memcpy(directory, path, dirLength);
    directory[dirLength] = '\0';

    int length = 0;
    char* data = readFileData(path, &length);
    // The text begins after a byte order mark, which is no part of the first page's name.
    const int mark = data ? static_cast<int>(cc::byteOrderMarkLength(data, static_cast<size_t>(length))) : 0;
    Atlas* atlas = data ? createAtlas(data + mark, length - mark, directory, rendererObject) : nullptr;
    SK_FREE(data);
    SK_FREE(directory);
    return atlas;
}

void disposeAtlas(Atlas* self) {
    if (!self) return;
    AtlasPage* page = self->pages;
    while (page) {
        AtlasPage* next = page->next;
        if (page->rendererObject) disposePageTexture(page);
        SK_FREE(page->name);
        SK_FREE(page);
        page = next;
    }
    AtlasRegion* region = self->regions;
    while (region) {
        AtlasRegion* next = region->next;
        SK_FREE(region->name);
        SK_FREE(region->splits);
        SK_FREE(region->pads);
        SK_FREE(region);
        region = next;
    }
    SK_FREE(self);
}

AtlasRegion* findRegion(const Atlas* self, const char* name) {
    if (!self || !name) return nullptr;
    for (AtlasRegion* region = self->regions; region; region = region->next)
        if (strcmp(region->name, name) == 0) return region;
    return nullptr;
}

}  // namespace skeleton
