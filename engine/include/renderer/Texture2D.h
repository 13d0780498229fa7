// A decoded image. Without a GL context nothing is uploaded: the texture keeps
// the image's pixel size, its pixel format and the file it came from.
#pragma once
#include <string>

#include "base/Ref.h"
#include "math/Size.h"

namespace cc {

class Texture2D : public Ref {
public:
    enum class PixelFormat { NONE = 0, I8, AI88, RGB888, RGBA8888 };

    Texture2D();
    ~Texture2D() override;

    // Decodes a PNG image held in memory; false (and the texture unchanged) when
    // the bytes are not a PNG image the decoder accepts.
    bool initWithPngData(const unsigned char* data, size_t size, const std::string& fileName);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const { return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)); }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    const std::string& getFileName() const { return _fileName; }

private:
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    PixelFormat _pixelFormat = PixelFormat::NONE;
    std::string _fileName;
};

}  // namespace cc
