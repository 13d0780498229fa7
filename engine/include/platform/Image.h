// A decoded image held in memory. PNG and JPEG files are decoded for real,
// told apart by their first bytes whatever their name. PNG palette and grey
// images are expanded to RGB, 16-bit channels cut to 8; JPEG files (baseline
// or progressive, colour, grey, CMYK or YCCK) come out as opaque RGB. The
// pixels are kept as 8-bit RGB or RGBA rows, top row first. Images with alpha
// are premultiplied on load (colour times alpha), as the default blend
// function expects. Saving writes PNG files with straight alpha.
#pragma once
#include <sys/types.h>

#include <string>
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
    // unchanged) when it is missing, neither PNG nor JPEG, or damaged, with
    // one log line that names the file and says which.
    bool initWithImageFile(const std::string& path);
    // The same for bytes in memory, without a log line (the caller knows
    // where they came from): getLastError says why it failed.
    bool initWithImageData(const unsigned char* data, ssize_t size);
    // The bytes of an image file (a malloc'd buffer the caller frees), its
    // header looked at first: a file that is neither PNG nor JPEG, or a PNG
    // file whose header gives a side out of range, is refused having read
    // only its first bytes, with the reason in *why (as getLastError gives
    // it). Null with *why empty when the file cannot be read at all.
    static unsigned char* readFile(const std::string& fullPath, ssize_t* size, std::string* why);
    // Why the last decode failed: "not found", "format not supported (...)"
    // or "damaged: " and the decoder's own message. Empty after a success.
    const std::string& getLastError() const { return _lastError; }
    // Whether the file's pixels were grey (a grey PNG image, expanded to RGB
    // here); a texture made from the file keeps them grey.
    bool isGreySource() const { return _greySource; }
    // Takes 8-bit RGBA pixels, top row first, kept as given; premultiplied says
    // whether their colour is already times alpha. False for sizes out of range.
    bool initWithRGBAData(const unsigned char* rgba, int width, int height, bool premultiplied = false);
    // Writes the image as a PNG file; isToRGB drops the alpha channel (the
    // colour as stored). With alpha, premultiplied colour is divided back by
    // alpha, so the file has straight alpha as PNG files do. Only the ".png"
    // extension is written; other file types (JPEG too) are refused.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasAlpha() const { return _channels == 4; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    bool isCompressed() const { return false; }
    int getBitPerPixel() const { return _channels * 8; }
    Format getFileType() const { return _fileType; }
    int getNumberOfMipmaps() const { return 0; }
    // The texture pixel format of the data (the integer of cc::PixelFormat).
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
    bool decodePng(const unsigned char* data, ssize_t size);
    bool decodeJpeg(const unsigned char* data, ssize_t size);

    int _width = 0;
    int _height = 0;
    int _channels = 0;
    bool _premultiplied = false;
    bool _greySource = false;
    std::string _lastError;
    Format _fileType = Format::UNKNOWN;
    std::vector<unsigned char> _data;
    static bool s_pvrPremultiplied;
};

}  // namespace cc
