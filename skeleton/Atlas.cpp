#include "skeleton/Atlas.h"

#include <cstdlib>
#include <cstring>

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

const char* const kFormatNames[] = {"Alpha", "Intensity", "LuminanceAlpha", "RGB565",
                                    "RGBA4444", "RGB888", "RGBA8888"};
const char* const kFilterNames[] = {"Nearest", "Linear", "MipMap", "MipMapNearestNearest",
                                    "MipMapLinearNearest", "MipMapNearestLinear", "MipMapLinearLinear"};

// Searched from the last name to the first.
int index_of(const char* const* names, int count, Str str) {
    size_t length = static_cast<size_t>(str.end - str.begin);
    for (int i = count - 1; i >= 0; --i)
        if (strlen(names[i]) >= length && strncmp(names[i], str.begin, length) == 0) return i;
    return -1;
}

}  // namespace

Atlas* createAtlas(const char* text, int length, const char* directory, void* rendererObject) {
    if (!text || length < 0) return nullptr;
    if (!directory) directory = "";
    size_t dirLength = strlen(directory);
    bool needsSlash = dirLength > 0 && directory[dirLength - 1] != '/' && directory[dirLength - 1] != '\\';

    Atlas* self = SK_NEW(Atlas);
    self->rendererObject = rendererObject;
    AtlasPage* page = nullptr;
    AtlasPage* lastPage = nullptr;
    AtlasRegion* lastRegion = nullptr;
    Reader reader{text, text + length};
    Str str;
    Str tuple[4];

    while (read_line(&reader, &str)) {
        if (str.end == str.begin) {
            page = nullptr;
            continue;
        }
        if (!page) {
            page = SK_NEW(AtlasPage);
            page->atlas = self;
            page->name = copy_str(str);
            if (lastPage)
                lastPage->next = page;
            else
                self->pages = page;
            lastPage = page;

            size_t nameLength = strlen(page->name);
            char* path = static_cast<char*>(allocate(dirLength + nameLength + 2, __FILE__, __LINE__));
            memcpy(path, directory, dirLength);
            size_t at = dirLength;
            if (needsSlash) path[at++] = '/';
            memcpy(path + at, page->name, nameLength + 1);

            int count = read_tuple(&reader, tuple);
            if (count == 2) {
                // A size line; the texture's own size replaces it below.
                page->width = to_int(tuple[0]);
                page->height = to_int(tuple[1]);
                count = read_tuple(&reader, tuple);
            }
            bool ok = count != 0;
            if (ok) {
                page->format = index_of(kFormatNames, 7, tuple[0]);
            }
            if (ok) count = read_tuple(&reader, tuple);
            ok = ok && count != 0;
            if (ok) {
                page->minFilter = index_of(kFilterNames, 7, tuple[0]);
                page->magFilter = count > 1 ? index_of(kFilterNames, 7, tuple[1]) : ATLAS_UNKNOWN_FILTER;
                ok = read_value(&reader, &str);
            }
            if (ok) {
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
                createPageTexture(page, path);
                // A page without its image cannot be drawn: refuse the atlas.
                ok = page->rendererObject != nullptr;
            }
            SK_FREE(path);
            if (!ok) {
                disposeAtlas(self);
                return nullptr;
            }
            continue;
        }

        AtlasRegion* region = SK_NEW(AtlasRegion);
        if (lastRegion)
            lastRegion->next = region;
        else
            self->regions = region;
        lastRegion = region;
        region->page = page;
        region->name = copy_str(str);

        bool ok = read_value(&reader, &str);
        if (ok) {
            region->rotate = equals_word(str, "true");
            ok = read_tuple(&reader, tuple) == 2;
        }
        if (ok) {
            region->x = to_int(tuple[0]);
            region->y = to_int(tuple[1]);
            ok = read_tuple(&reader, tuple) == 2;
        }
        int count = 0;
        if (ok) {
            region->width = to_int(tuple[0]);
            region->height = to_int(tuple[1]);
            float pageWidth = static_cast<float>(page->width), pageHeight = static_cast<float>(page->height);
            region->u = region->x / pageWidth;
            region->v = region->y / pageHeight;
            if (region->rotate) {
                region->u2 = (static_cast<float>(region->x) + region->height) / pageWidth;
                region->v2 = (static_cast<float>(region->y) + region->width) / pageHeight;
            } else {
                region->u2 = (static_cast<float>(region->x) + region->width) / pageWidth;
                region->v2 = (static_cast<float>(region->y) + region->height) / pageHeight;
            }
            count = read_tuple(&reader, tuple);
            ok = count != 0;
        }
        if (ok && count == 4) {
            region->splits = SK_NEW_ARRAY(int, 4);
            for (int i = 0; i < 4; ++i) region->splits[i] = to_int(tuple[i]);
            count = read_tuple(&reader, tuple);
            ok = count != 0;
            if (ok && count == 4) {
                region->pads = SK_NEW_ARRAY(int, 4);
                for (int i = 0; i < 4; ++i) region->pads[i] = to_int(tuple[i]);
                count = read_tuple(&reader, tuple);
                ok = count != 0;
            }
        }
        if (ok) {
            region->originalWidth = to_int(tuple[0]);
            region->originalHeight = count > 1 ? to_int(tuple[1]) : 0;
            count = read_tuple(&reader, tuple);
            region->offsetX = count > 0 ? to_int(tuple[0]) : 0;
            region->offsetY = count > 1 ? to_int(tuple[1]) : 0;
            ok = read_value(&reader, &str);
        }
        if (!ok) {
            disposeAtlas(self);
            return nullptr;
        }
        region->index = to_int(str);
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
    Atlas* atlas = data ? createAtlas(data, length, directory, rendererObject) : nullptr;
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
