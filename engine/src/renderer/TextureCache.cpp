#include "renderer/TextureCache.h"

#include <cstdio>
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
    if (g_textureCache) g_textureCache->release();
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

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto found = _textures.find(key);
    if (found != _textures.end()) return found->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = _textures.find(path);
    if (found == _textures.end()) found = _textures.find(FileUtils::getInstance()->fullPathForFilename(path));
    return found == _textures.end() ? nullptr : found->second;
}

bool TextureCache::reloadTexture(const std::string& fileName) {
    if (fileName.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(fileName);
    auto found = _textures.find(fullPath);
    if (found == _textures.end()) return addImage(fileName) != nullptr;
    ssize_t size = 0;
    unsigned char* bytes = files->getFileData(fullPath, "rb", &size);
    if (!bytes) return false;
    bool ok = found->second->initWithPngData(bytes, static_cast<size_t>(size), fullPath);
    free(bytes);
    return ok;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = _textures.find(key);
    if (found == _textures.end()) found = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (found == _textures.end()) return;
    found->second->release();
    _textures.erase(found);
}

std::string TextureCache::getDescription() const {
    char text[64];
    snprintf(text, sizeof text, "<TextureCache | Number of textures = %d>", static_cast<int>(_textures.size()));
    return text;
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    unsigned long long totalBytes = 0;
    char line[1024];
    for (const auto& entry : _textures) {
        Texture2D* t = entry.second;
        unsigned int bpp = t->getBitsPerPixelForFormat();
        unsigned long long bytes = (unsigned long long)t->getPixelsWide() * (unsigned long long)t->getPixelsHigh() * bpp / 8;
        totalBytes += bytes;
        snprintf(line, sizeof line, "\"%s\" rc=%u id=%u %d x %d @ %u bpp => %llu KB\n", entry.first.c_str(),
                 t->getReferenceCount(), t->getName(), t->getPixelsWide(), t->getPixelsHigh(), bpp, bytes / 1024);
        info += line;
    }
    snprintf(line, sizeof line, "TextureCache dumpDebugInfo: %d textures, for %llu KB (%.2f MB)\n",
             static_cast<int>(_textures.size()), totalBytes / 1024, double(totalBytes) / (1024.0 * 1024.0));
    info += line;
    return info;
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
