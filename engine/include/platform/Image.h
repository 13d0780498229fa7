// A decoded image held in memory. PNG files are decoded for real (palette and
// grey images are expanded to RGB, 16-bit channels cut to 8); the pixels are
// kept as 8-bit RGB or RGBA rows, top row first. Images with alpha are
// premultiplied on load (colour times alpha), as the default blend function
// expects. Saving writes PNG files with straight alpha.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

#include "base/Ref.h"

namespace cc {

class Image : public Ref {
public:
    // File types, in the engine's order.
    enum class Format { JPG = 0, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    Image();

    static Image* create() {
        auto* object = new Image();
        object->autorelease();
        return object;
    }

    // Decodes the file found through the file utilities; false (and the image
    // unchanged) when it is missing or not a PNG image.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t size);
    // Takes 8-bit RGBA pixels, top row first, kept as given; premultiplied says
    // whether their colour is already times alpha. False for sizes out of range.
    bool initWithRGBAData(const unsigned char* rgba, int width, int height, bool premultiplied = false);
    // Writes the image as a PNG file; isToRGB drops the alpha channel (the
    // colour as stored). With alpha, premultiplied colour is divided back by
    // alpha, so the file has straight alpha as PNG files do. Only the ".png"
    // extension is written; other file types are refused.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasAlpha() const { return _channels == 4; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    bool isCompressed() const { return false; }
    int getBitPerPixel() const { return _channels * 8; }
    Format getFileType() const { return _fileType; }
    int getNumberOfMipmaps() const { return 0; }
    // The texture pixel format of the data (the integer of Texture2D::PixelFormat).
    int getRenderFormat() const;
    const unsigned char* getData() const { return _data.empty() ? nullptr : _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    int getChannels() const { return _channels; }
    // Channel c (0 red, 1 green, 2 blue, 3 alpha) of the pixel in column x, row
    // y from the top; 0 outside the image, 255 for the alpha of an RGB image.
    unsigned char getRGB(int x, int y, int c) const;

    static void setPVRImagesHavePremultipliedAlpha(bool value) { s_pvrPremultiplied = value; }
    static bool getPVRImagesHavePremultipliedAlpha() { return s_pvrPremultiplied; }

protected:
    ~Image() override;

private:
    int _width = 0;
    int _height = 0;
    int _channels = 0;
    bool _premultiplied = false;
    Format _fileType = Format::UNKNOWN;
    std::vector<unsigned char> _data;
    static bool s_pvrPremultiplied;
};

}  // namespace cc
