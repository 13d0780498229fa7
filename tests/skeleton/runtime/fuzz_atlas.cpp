// Feeds arbitrary bytes (with no terminator) to the atlas reader. Page textures
// come from a fixed stand-in so that no engine is needed.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "skeleton/Atlas.h"
#include "skeleton/extension.h"
#include "skeleton/skeleton-engine.h"

namespace skeleton {

static int g_texture;
static int g_liveTextures;

void createPageTexture(AtlasPage* page, const char* path) {
    if (!path) abort();
    page->rendererObject = &g_texture;
    page->width = 64;
    page->height = 32;
    ++g_liveTextures;
}

void disposePageTexture(AtlasPage* page) {
    if (page->rendererObject != &g_texture) abort();
    --g_liveTextures;
}

char* readFileData(const char*, int* length) {
    *length = 0;
    return nullptr;
}

}  // namespace skeleton

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size heap copy, so that any read past the end is caught.
    char* text = static_cast<char*>(malloc(size ? size : 1));
    if (size) memcpy(text, data, size);
    skeleton::Atlas* atlas = skeleton::createAtlas(text, static_cast<int>(size), "dir", nullptr);
    if (atlas) {
        for (skeleton::AtlasRegion* region = atlas->regions; region; region = region->next)
            if (skeleton::findRegion(atlas, region->name) == nullptr) abort();
        skeleton::disposeAtlas(atlas);
    }
    if (skeleton::g_liveTextures != 0) abort();
    free(text);
    return 0;
}
