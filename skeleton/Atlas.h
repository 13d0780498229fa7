// Texture atlas text: pages (one image each) and the named regions packed in them.
#pragma once

namespace skeleton {

struct Atlas;

enum AtlasFormat {
    ATLAS_UNKNOWN_FORMAT = -1,
    ATLAS_ALPHA = 0,
    ATLAS_INTENSITY,
    ATLAS_LUMINANCE_ALPHA,
    ATLAS_RGB565,
    ATLAS_RGBA4444,
    ATLAS_RGB888,
    ATLAS_RGBA8888,
};

enum AtlasFilter {
    ATLAS_UNKNOWN_FILTER = -1,
    ATLAS_NEAREST = 0,
    ATLAS_LINEAR,
    ATLAS_MIPMAP,
    ATLAS_MIPMAP_NEAREST_NEAREST,
    ATLAS_MIPMAP_LINEAR_NEAREST,
    ATLAS_MIPMAP_NEAREST_LINEAR,
    ATLAS_MIPMAP_LINEAR_LINEAR,
};

enum AtlasWrap { ATLAS_MIRRORED_REPEAT = 0, ATLAS_CLAMP_TO_EDGE = 1, ATLAS_REPEAT = 2 };

struct AtlasPage {
    Atlas* atlas;
    char* name;
    int format;
    int minFilter, magFilter;
    int uWrap, vWrap;
    void* rendererObject;  // the engine texture, retained by the page
    int width, height;
    AtlasPage* next;
};

struct AtlasRegion {
    char* name;
    int x, y, width, height;
    float u, v, u2, v2;
    int offsetX, offsetY;
    int originalWidth, originalHeight;
    int index;
    int rotate;
    int* splits;  // four ints or none
    int* pads;    // four ints or none
    AtlasPage* page;
    AtlasRegion* next;
};

struct Atlas {
    AtlasPage* pages;
    AtlasRegion* regions;
    void* rendererObject;
};

// The text needs no terminator: `length` bytes are read. None when the text is
// malformed or a page image cannot be loaded; everything built is released.
Atlas* createAtlas(const char* text, int length, const char* directory, void* rendererObject);
Atlas* createAtlasFromFile(const char* path, void* rendererObject);
void disposeAtlas(Atlas* self);
AtlasRegion* findRegion(const Atlas* self, const char* name);

}  // namespace skeleton
