// A texture. Without a GL context nothing is uploaded: the texture keeps the
// pixel size and format of its image or text, the file it came from, and its
// sampling state; drawing is recorded in the engine log.
#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace cc {

class Image;
class GLProgram;
class Rect;
struct FontDefinition;

class Texture2D : public Ref {
public:
    enum class PixelFormat { NONE = 0, I8, AI88, RGB888, RGBA8888, RGB565, A8, RGBA4444, RGB5A1 };

    Texture2D();

    // Decodes a PNG image held in memory; false (and the texture unchanged) when
    // the bytes are not a PNG image the decoder accepts.
    bool initWithPngData(const unsigned char* data, size_t size, const std::string& fileName);
    // Takes the image's size; its own format, or the one given. False for a null
    // or empty image.
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // A text texture: the dimensions when given, else an estimate of the text's
    // extent (half the font size per character, one font size per line).
    bool initWithString(const char* text, const FontDefinition& definition);
    bool initWithString(const char* text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0.f, 0.f), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const { return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)); }
    const Size& getContentSizeInPixels() { _contentSizeInPixels = getContentSize(); return _contentSizeInPixels; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    const std::string& getFileName() const { return _fileName; }
    const std::string& getText() const { return _text; }

    // The GL name: 0, since nothing is uploaded.
    unsigned int getName() const { return 0; }
    float getMaxS() const { return _maxS; }
    void setMaxS(float value) { _maxS = value; }
    float getMaxT() const { return _maxT; }
    void setMaxT(float value) { _maxT = value; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    void generateMipmap() { _hasMipmaps = true; }
    bool isAntialiased() const { return _antialiased; }
    void setAliasTexParameters() { _antialiased = false; }
    void setAntiAliasTexParameters() { _antialiased = true; }
    // Drops the texture's pixels: its size becomes 0 x 0.
    void releaseGLTexture();
    void drawAtPoint(const Vec2& point);
    void drawInRect(const Rect& rect);
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _glProgram; }

    std::string getDescription() const;
    const char* getStringForFormat() const;
    unsigned int getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }
    static unsigned int getBitsPerPixelForFormat(PixelFormat format);
    static void setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }
    static PixelFormat getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

protected:
    ~Texture2D() override;

private:
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSizeInPixels;
    PixelFormat _pixelFormat = PixelFormat::NONE;
    std::string _fileName;
    std::string _text;
    float _maxS = 1.f;
    float _maxT = 1.f;
    bool _premultipliedAlpha = false;
    bool _hasMipmaps = false;
    bool _antialiased = true;
    GLProgram* _glProgram = nullptr;
    static PixelFormat s_defaultAlphaPixelFormat;
};

}  // namespace cc
