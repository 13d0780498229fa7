#include "renderer/TextureCache.h"

#include <cstdlib>

#include "platform/FileUtils.h"

namespace cc {

namespace {
TextureCache* g_textureCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!g_textureCache) g_textureCache = new TextureCache();
    return g_textureCache;
}

void TextureCache::destroyInstance() {
    delete g_textureCache;
    g_textureCache = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    auto found = _textures.find(fullPath);
    if (found != _textures.end()) return found->second;

    ssize_t size = 0;
    unsigned char* bytes = files->getFileData(fullPath, "rb", &size);
    if (!bytes) return nullptr;
    auto* texture = new Texture2D();
    bool ok = texture->initWithPngData(bytes, static_cast<size_t>(size), fullPath);
    free(bytes);
    if (!ok) {
        texture->release();
        return nullptr;
    }
    _textures[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = _textures.find(FileUtils::getInstance()->fullPathForFilename(path));
    return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

}  // namespace cc
