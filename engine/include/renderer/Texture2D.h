// A texture: pixels uploaded to GL in their pixel format when the texture is
// made (or, made before any GL context existed, on first use once one exists),
// with linear or nearest sampling and optional mipmaps; the GL texture is
// deleted with the texture. It keeps the pixel size and format of its image or
// text, and the file it came from.
#pragma once
#include <string>
#include <vector>

#include "base/PixelFormat.h"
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
    using PixelFormat = cc::PixelFormat;
    struct TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };

    Texture2D();

    // Decodes a PNG or JPEG file held in memory (the image class's decoders);
    // false (and the texture unchanged) when the bytes are neither or are
    // damaged, with the reason in *reason when it is given.
    bool initWithFileData(const unsigned char* data, size_t size, const std::string& fileName,
                          std::string* reason = nullptr);
    // Takes the image's size; its own format, or the one given. False for a null
    // or empty image.
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // Pixels of the given format, rows from the top (tightly packed); false for
    // a null or short buffer or a size outside 1 to the GL limit.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    // Takes an existing GL texture (a render target's); the texture deletes it.
    bool initWithGLName(GLuint name, int pixelsWide, int pixelsHigh, PixelFormat format);
    // A text texture: the text laid out and drawn as a system-font label of
    // that name and size draws it (a font file name is that font; lines break
    // at "\n" and wrap to the width given), white glyphs with premultiplied
    // alpha in RGBA8888, aligned and clipped within the dimensions given (a
    // side of 0 is what the text needs). A font definition's fill colour and
    // font alpha colour the glyphs; its shadow and stroke are drawn as a
    // label draws them, inside the same size. False for a null text, a size
    // not above 0 or above 4096, or, without both dimensions, a text of no
    // characters.
    bool initWithString(const char* text, const FontDefinition& definition);
    bool initWithString(const char* text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0.f, 0.f), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const { return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)); }
    const Size& getContentSizeInPixels() {
        _contentSizeInPixels = getContentSize();
        return _contentSizeInPixels;
    }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    const std::string& getFileName() const { return _fileName; }
    const std::string& getText() const { return _text; }

    // The GL name; 0 without a GL context or when the upload failed.
    unsigned int getName() const;
    float getMaxS() const { return _maxS; }
    void setMaxS(float value) { _maxS = value; }
    float getMaxT() const { return _maxT; }
    void setMaxT(float value) { _maxT = value; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    // Only power-of-two textures have mipmaps; others are refused (logged).
    void generateMipmap();
    bool isAntialiased() const { return _antialiased; }
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _texParams; }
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
    bool upload(const unsigned char* data, PixelFormat format) const;
    bool initWithText(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                      TextHAlignment hAlignment, TextVAlignment vAlignment, const FontDefinition& look);
    void applyTexParameters() const;
    void deleteGL();
    mutable GLuint _name = 0;
    mutable std::vector<unsigned char> _pending;  // pixels awaiting a GL context
    bool _ownsName = true;
    TexParams _texParams{0x2601, 0x2601, 0x812F, 0x812F};  // linear, clamp to edge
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
