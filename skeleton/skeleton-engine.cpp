/*
 * Connects the skeleton runtime to the engine. Page textures come from the shared texture cache,
 * are retained once per page and are released on dispose. File bytes are read through the engine's
 * file utilities and copied into runtime storage.
 */
#include "skeleton/skeleton-engine.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

#include "skeleton/Atlas.h"
#include "skeleton/extension.h"

namespace skeleton {

void createPageTexture(AtlasPage* page, const char* path) {
    if (!page || !path) return;
    cc::Texture2D* texture = cc::TextureCache::getInstance()->addImage(path);
    if (!texture) return;
    // The retain keeps the texture alive for the page whatever the cache does; the release in
    // disposePageTexture balances it.
    texture->retain();
    page->rendererObject = texture;
    page->width = texture->getPixelsWide();
    page->height = texture->getPixelsHigh();
}

void disposePageTexture(AtlasPage* page) {
    // A page without a texture is skipped, and clearing the pointer makes a second dispose do
    // nothing.
    if (!page || !page->rendererObject) return;
    static_cast<cc::Texture2D*>(page->rendererObject)->release();
    page->rendererObject = nullptr;
}

char* readFileData(const char* path, int* length) {
    if (length) *length = 0;
    if (!path) return nullptr;
    cc::FileUtils* files = cc::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    ssize_t size = 0;
    unsigned char* bytes = files->getFileData(fullPath, "rb", &size);
    if (!bytes) return nullptr;
    // Sizes that cannot be reported through the int length are refused.
    if (size < 0 || size >= INT_MAX) {
        free(bytes);
        return nullptr;
    }
    // For an empty file, allocate turns size 0 into one byte, so a readable empty file gives a
    // non-null buffer with length 0.
    char* data = static_cast<char*>(allocate(static_cast<size_t>(size), __FILE__, __LINE__));
    if (data && size > 0) memcpy(data, bytes, static_cast<size_t>(size));
    free(bytes);
    if (length) *length = static_cast<int>(size);
    return data;
}

}  // namespace skeleton
