// Textures by key: the resolved file path for files, the caller's key for
// images. The cache holds one reference to each texture. addImage loads at
// once; addImageAsync reads the file on the calling thread, decodes it on a
// thread of its own and hands the texture to its callback on the main thread
// in a later frame (a scheduler entry of the director collects the results).
// Under a fixed time step that frame is the next one: the collector waits for
// the decoding, so runs repeat exactly.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    // Calls callback once, in a later frame, with the texture of the file, or
    // with null when it is missing or is not a PNG image.
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    // Drops the callbacks of the pending loads of that file (all files); the
    // decoding still finishes, its result is cached and nobody is called.
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();
    // Waits for every decoding under way.
    void waitForQuit();
    size_t getPendingAsyncCount() const { return _asyncJobs.size(); }
    void removeTexture(Texture2D* texture);
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    TextureCache() = default;

protected:
    ~TextureCache() override;

private:
    struct AsyncJob;
    // The scheduler entry that hands finished loads to their callbacks.
    void collectAsync();
    void stopCollecting();

    std::map<std::string, Texture2D*> _textures;
    std::vector<std::shared_ptr<AsyncJob>> _asyncJobs;
    bool _collecting = false;
};

}  // namespace cc
