// Textures by key: the resolved file path for files, the caller's key for
// images. The cache holds one reference to each texture. Images are loaded
// synchronously, so the asynchronous-loading calls have nothing to cancel.
#pragma once
#include <map>
#include <string>

#include "base/Ref.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

namespace cc {

class TextureCache : public Ref {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a PNG file found through the file utilities, decoded on first
    // use; null when the file is missing or is not a PNG image.
    Texture2D* addImage(const std::string& path);
    // The texture made from an image under the key; the existing one when the
    // key is cached already; null for a null image or an empty key.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& path) const;
    // Decodes the file again into its cached texture (or adds it); false when
    // the file cannot be decoded.
    bool reloadTexture(const std::string& fileName);
    void removeTextureForKey(const std::string& key);
    std::string getDescription() const;
    // One line per texture (key, references, size, bits per pixel, memory) and a total line.
    std::string getCachedTextureInfo() const;
    void unbindImageAsync(const std::string&) {}
    void unbindAllImageAsync() {}
    void waitForQuit() {}
    void removeTexture(Texture2D* texture);
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    TextureCache() = default;

protected:
    ~TextureCache() override;

private:
    std::map<std::string, Texture2D*> _textures;
};

}  // namespace cc
