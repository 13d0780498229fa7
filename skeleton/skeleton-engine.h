// The three hooks through which the skeleton runtime uses the engine: page
// textures from the texture cache and whole files from the file utilities.
#pragma once

namespace skeleton {

struct AtlasPage;

// Loads the page image, retains the texture as the page's renderer object and
// takes the page size from the texture. Leaves the page without a texture when
// the image cannot be loaded.
void createPageTexture(AtlasPage* page, const char* path);
void disposePageTexture(AtlasPage* page);
// The whole file in runtime storage (released with SK_FREE), with its length;
// none when the file cannot be read. The bytes carry no terminator.
char* readFileData(const char* path, int* length);

}  // namespace skeleton
