// Textures by resolved file path. The cache holds one reference to each texture.
#pragma once
#include <map>
#include <string>

#include "base/Ref.h"
#include "renderer/Texture2D.h"

namespace cc {

class TextureCache : public Ref {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a PNG file found through the file utilities, decoded on first
    // use; null when the file is missing or is not a PNG image.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache() override;
    std::map<std::string, Texture2D*> _textures;
};

}  // namespace cc
