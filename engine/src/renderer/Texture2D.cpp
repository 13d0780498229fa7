/*
 * Holds one OpenGL 2D texture made from raw pixel data, a decoded Image or an existing GL name,
 * together with the filter and wrap parameters applied to it. The init methods check their input,
 * drop any previous GL texture through deleteGL, record size and format, and then hand the pixels
 * to upload. With a GL context, upload sends them to GL at once; without one, it keeps a copy in
 * _pending, and getName performs that upload on its first call once a context exists. Image pixels
 * pass through convertPixels to reach the chosen PixelFormat, and glFormatOf maps that format to
 * the enums glTexImage2D takes.
 */
#include "renderer/Texture2D.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "math/Rect.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"

namespace cc {

// Starts as RGBA8888; nothing in this file reads or changes it.
Texture2D::PixelFormat Texture2D::s_defaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;

Texture2D::Texture2D() = default;
// Deletes the GL texture if this object owns it, and drops the one reference held on the program
// set through setGLProgram.
Texture2D::~Texture2D() {
    deleteGL();
    if (_glProgram) _glProgram->release();
}

namespace {

// Bytes of one pixel in a format (the packed 16-bit ones take 2).
size_t bytesPerPixel(Texture2D::PixelFormat f) { return Texture2D::getBitsPerPixelForFormat(f) / 8; }

// 8-bit RGB or RGBA rows converted to the format.
std::vector<unsigned char> convertPixels(const unsigned char* src, int channels, int w, int h,
                                         Texture2D::PixelFormat f) {
    using PF = Texture2D::PixelFormat;
    size_t n = size_t(w) * size_t(h);
    std::vector<unsigned char> out(n * bytesPerPixel(f));
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = src + i * size_t(channels);
        // Three-channel sources have no alpha, so they count as fully opaque (255).
        unsigned r = p[0], g = p[1], b = p[2], a = channels == 4 ? p[3] : 255;
        // Grey is the integer weighted sum 0.299R + 0.587G + 0.114B; for example, pure red 255
        // gives 255 * 299 / 1000 = 76.
        unsigned grey = (r * 299 + g * 587 + b * 114) / 1000;
        unsigned char* o = out.data() + i * bytesPerPixel(f);
        uint16_t packed = 0;
        switch (f) {
            case PF::RGBA8888:
                o[0] = r;
                o[1] = g;
                o[2] = b;
                o[3] = a;
                break;
            case PF::RGB888:
                o[0] = r;
                o[1] = g;
                o[2] = b;
                break;
            case PF::A8: o[0] = a; break;
            case PF::I8: o[0] = grey; break;
            case PF::AI88:
                o[0] = grey;
                o[1] = a;
                break;
            // Keeps the top 5, 6 and 5 bits of each channel; white (255, 255, 255) packs to 31<<11
            // | 63<<5 | 31 = 0xFFFF.
            case PF::RGB565: packed = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
            case PF::RGBA4444:
                packed = uint16_t(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
                break;
            // Alpha keeps only its top bit, so any alpha of 128 or more sets bit 0 and anything
            // below clears it.
            case PF::RGB5A1: packed = uint16_t(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7)); break;
            default: break;
        }
        // The 16-bit value is copied in the machine's own byte order, which is how GL reads the
        // packed unsigned short types.
        if (f == PF::RGB565 || f == PF::RGBA4444 || f == PF::RGB5A1) memcpy(o, &packed, 2);
    }
    return out;
}

// The three enums glTexImage2D needs: internal format, pixel format and component type.
struct GLFormat {
    GLenum internal, format, type;
};

GLFormat glFormatOf(Texture2D::PixelFormat f) {
    using PF = Texture2D::PixelFormat;
    switch (f) {
        case PF::RGB888: return {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE};
        case PF::A8: return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE};
        case PF::I8: return {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE};
        case PF::AI88: return {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
        case PF::RGB565: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PF::RGBA4444: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case PF::RGB5A1: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        // RGBA8888 and any other value, NONE included, upload as four unsigned bytes.
        default: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

// Clearing the lowest set bit leaves zero only when exactly one bit was set, so 1, 2, 4, 8 and so
// on pass, while 0 and negatives fail.
bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

// Deletes the GL name only when this object owns it, then returns to the empty state: no name, no
// pending pixels, ownership assumed for the next name, and no mipmaps.
void Texture2D::deleteGL() {
    if (_name && _ownsName) GL::deleteTexture(_name);
    _name = 0;
    _pending.clear();
    _ownsName = true;
    _hasMipmaps = false;
}

// Uploads the pixels now when a GL context exists, else keeps them for the
// first getName once one does.
bool Texture2D::upload(const unsigned char* data, PixelFormat format) const {
    // Without a context, width * height * bytes per pixel are copied; for example, 64 x 32 in
    // RGB565 keeps 4096 bytes. Null data leaves nothing to upload later.
    if (!GLContext::available()) {
        if (!data) return true;
        _pending.assign(data, data + size_t(_pixelsWide) * size_t(_pixelsHigh) * bytesPerPixel(format));
        return true;
    }
    _pending.clear();
    // Checked only when a context exists, since the limit is read from it; a refused texture keeps
    // no name and no pixels.
    if (_pixelsWide > GLContext::maxTextureSize() || _pixelsHigh > GLContext::maxTextureSize()) {
        log("Texture2D: refused, %d x %d is larger than the GL limit %d", _pixelsWide, _pixelsHigh,
            GLContext::maxTextureSize());
        return false;
    }
    if (!_name) glGenTextures(1, &_name);
    GL::bindTexture2D(_name);
    // Converted rows are tightly packed (an odd-width RGB888 row is not a multiple of 4 bytes), so
    // GL must not expect 4-byte row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLFormat f = glFormatOf(format);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), _pixelsWide, _pixelsHigh, 0, f.format, f.type, data);
    // Parameters are set after each upload because a newly generated name starts with GL's own
    // defaults.
    applyTexParameters();
    return true;
}

void Texture2D::applyTexParameters() const {
    if (!_name || !GLContext::available()) return;
    GL::bindTexture2D(_name);
    GLuint minFilter = _texParams.minFilter;
    // A mipmap minifying filter without mipmaps would leave the texture incomplete in GL, so it
    // falls back to plain linear or nearest according to the antialias flag.
    if (!_hasMipmaps && minFilter != GL_LINEAR && minFilter != GL_NEAREST)
        minFilter = _antialiased ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(_texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(_texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(_texParams.wrapT));
}

unsigned int Texture2D::getName() const {
    if (!_name && !_pending.empty() && GLContext::available()) {
        std::vector<unsigned char> pixels;
        // Swapped out first because upload clears _pending, which would otherwise free the buffer
        // it is reading from.
        pixels.swap(_pending);
        upload(pixels.data(), _pixelFormat);
    }
    return _name;
}

void Texture2D::generateMipmap() {
    // Only power-of-two sizes qualify; for example, 256 x 128 passes and 300 x 128 is refused.
    if (!powerOfTwo(_pixelsWide) || !powerOfTwo(_pixelsHigh)) {
        log("Texture2D::generateMipmap: refused, %d x %d is not a power of two", _pixelsWide, _pixelsHigh);
        return;
    }
    _hasMipmaps = true;
    if (getName() && GLContext::available()) {
        GL::bindTexture2D(_name);
        glGenerateMipmap(GL_TEXTURE_2D);
        // Only a plain filter is upgraded to its mipmap form; a mipmap filter set earlier is kept.
        if (_texParams.minFilter == GL_LINEAR || _texParams.minFilter == GL_NEAREST)
            _texParams.minFilter = _antialiased ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        applyTexParameters();
    }
}

void Texture2D::setAliasTexParameters() {
    _antialiased = false;
    // With mipmaps, the nearest-level mipmap filter is used; without them, plain nearest.
    _texParams.minFilter = _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    _texParams.magFilter = GL_NEAREST;
    if (getName()) applyTexParameters();
}

void Texture2D::setAntiAliasTexParameters() {
    _antialiased = true;
    _texParams.minFilter = _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    _texParams.magFilter = GL_LINEAR;
    if (getName()) applyTexParameters();
}

void Texture2D::setTexParameters(const TexParams& params) {
    _texParams = params;
    // The antialias flag follows the magnifying filter, so the fallback in applyTexParameters
    // picks linear unless magnification is nearest.
    _antialiased = params.magFilter != GL_NEAREST;
    if (getName()) applyTexParameters();
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat format, int w, int h, const Size&) {
    // Each side must be between 1 and 16384, and the format must be a real one between NONE and
    // RGB5A1.
    if (!data || w < 1 || h < 1 || w > 16384 || h > 16384 || format == PixelFormat::NONE ||
        static_cast<int>(format) < 0 || format > PixelFormat::RGB5A1) {
        log("Texture2D::initWithData: refused, bad data, size or format");
        return false;
    }
    // dataLen must cover the whole image; for example, 100 x 50 in RGBA8888 needs at least 20000
    // bytes.
    if (dataLen < 0 || size_t(dataLen) < size_t(w) * size_t(h) * bytesPerPixel(format)) {
        log("Texture2D::initWithData: refused, %zd bytes are too few for %d x %d", dataLen, w, h);
        return false;
    }
    // The previous texture is dropped only after every check passes, so a refused call leaves the
    // old one in place.
    deleteGL();
    _pixelsWide = w;
    _pixelsHigh = h;
    _pixelFormat = format;
    _text.clear();
    return upload(static_cast<const unsigned char*>(data), format);
}

bool Texture2D::initWithGLName(GLuint name, int w, int h, PixelFormat format) {
    deleteGL();
    _name = name;
    // The given name is adopted, so deleteGL deletes it when this texture is released or
    // initialised again.
    _ownsName = true;
    _pixelsWide = w;
    _pixelsHigh = h;
    _pixelFormat = format;
    _premultipliedAlpha = true;
    return true;
}

bool Texture2D::initWithFileData(const unsigned char* data, size_t size, const std::string& fileName,
                                 std::string* reason) {
    Image* image = new Image();
    if (!image->initWithImageData(data, static_cast<ssize_t>(size))) {
        if (reason) *reason = image->getLastError();
        image->release();
        return false;
    }
    // A grey PNG file stays grey in the texture; everything else keeps its alpha or is RGB.
    const bool alpha = image->hasAlpha();
    // For example, a grey PNG with alpha becomes AI88 (16 bits per pixel), and a colour image
    // without alpha becomes RGB888.
    const PixelFormat format = image->isGreySource() ? (alpha ? PixelFormat::AI88 : PixelFormat::I8)
                               : alpha               ? PixelFormat::RGBA8888
                                                     : PixelFormat::RGB888;
    bool uploaded = initWithImage(image, format);
    image->release();
    // The file name is recorded only after a successful upload.
    if (uploaded) _fileName = fileName;
    return uploaded;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image) return false;
    // Uses the format the image itself reports as its render format.
    return initWithImage(image, static_cast<PixelFormat>(image->getRenderFormat()));
}

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    if (static_cast<int>(format) < 0 || format > PixelFormat::RGB5A1) return false;
    // convertPixels reads 3 or 4 bytes per pixel, so missing data and other channel counts are
    // refused before any state changes.
    if (!image->getData() || (image->getChannels() != 3 && image->getChannels() != 4)) return false;
    deleteGL();
    _pixelsWide = image->getWidth();
    _pixelsHigh = image->getHeight();
    // NONE means the image's own render format.
    _pixelFormat = format == PixelFormat::NONE ? static_cast<PixelFormat>(image->getRenderFormat()) : format;
    _premultipliedAlpha = image->hasPremultipliedAlpha();
    _text.clear();
    std::vector<unsigned char> pixels = convertPixels(image->getData(), image->getChannels(), _pixelsWide, _pixelsHigh,
                                                      _pixelFormat);
    return upload(pixels.data(), _pixelFormat);
}

// Drops the GL texture and pending pixels and zeroes the size, so getName returns 0 until the
// texture is initialised again.
void Texture2D::releaseGLTexture() {
    deleteGL();
    _pixelsWide = 0;
    _pixelsHigh = 0;
}

// Only logs; nothing is drawn.
void Texture2D::drawAtPoint(const Vec2& point) {
    log("Texture2D::drawAtPoint %d x %d at (%.2f, %.2f)", _pixelsWide, _pixelsHigh, point.x, point.y);
}

void Texture2D::drawInRect(const Rect& rect) {
    log("Texture2D::drawInRect %d x %d in (%.2f, %.2f, %.2f, %.2f)", _pixelsWide, _pixelsHigh, rect.origin.x,
        rect.origin.y, rect.size.width, rect.size.height);
}

void Texture2D::setGLProgram(GLProgram* program) {
    // This object holds one reference on its program; the previous one is released, and setting
    // the same program again changes no count.
    if (program == _glProgram) return;
    if (program) program->retain();
    if (_glProgram) _glProgram->release();
    _glProgram = program;
}

std::string Texture2D::getDescription() const {
    char text[128];
    // Calling getName here may upload pending pixels as a side effect.
    snprintf(text, sizeof text, "<Texture2D | Name = %u | Dimensions = %d x %d | Coordinates = (%.2f, %.2f)>",
             getName(), _pixelsWide, _pixelsHigh, _maxS, _maxT);
    return text;
}

const char* Texture2D::getStringForFormat() const {
    switch (_pixelFormat) {
        case PixelFormat::I8: return "I8";
        case PixelFormat::AI88: return "AI88";
        case PixelFormat::RGB888: return "RGB888";
        case PixelFormat::RGBA8888: return "RGBA8888";
        case PixelFormat::RGB565: return "RGB565";
        case PixelFormat::A8: return "A8";
        case PixelFormat::RGBA4444: return "RGBA4444";
        case PixelFormat::RGB5A1: return "RGB5A1";
        default: return "NONE";
    }
}

// These bit counts drive byte counts elsewhere; NONE and unknown formats give 0.
unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::I8:
        case PixelFormat::A8: return 8;
        case PixelFormat::AI88:
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1: return 16;
        case PixelFormat::RGB888: return 24;
        case PixelFormat::RGBA8888: return 32;
        default: return 0;
    }
}

}  // namespace cc
