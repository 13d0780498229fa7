#include "renderer/Texture2D.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "2d/FontTypes.h"
#include "base/Log.h"
#include "math/Rect.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"

namespace cc {

namespace {
struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->size - src->offset < length) png_error(png, "truncated image");
    memcpy(out, src->data + src->offset, length);
    src->offset += length;
}
}  // namespace

Texture2D::PixelFormat Texture2D::s_defaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() {
    if (_glProgram) _glProgram->release();
}

bool Texture2D::initWithPngData(const unsigned char* data, size_t size, const std::string& fileName) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{data, size, 0};
    // Only the header is needed for the size and format; the pixels are checked
    // row by row so that a corrupt image is refused.
    png_bytep volatile row = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, read_png_bytes);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    PixelFormat format;
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: format = hasAlpha ? PixelFormat::AI88 : PixelFormat::I8; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: format = PixelFormat::AI88; break;
    default: format = hasAlpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888; break;
    }
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row, nullptr);
    png_free(png, row);
    row = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);

    _pixelsWide = static_cast<int>(width);
    _pixelsHigh = static_cast<int>(height);
    _pixelFormat = format;
    _fileName = fileName;
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image) return false;
    return initWithImage(image, static_cast<PixelFormat>(image->getRenderFormat()));
}

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    if (static_cast<int>(format) < 0 || format > PixelFormat::RGB5A1) return false;
    _pixelsWide = image->getWidth();
    _pixelsHigh = image->getHeight();
    _pixelFormat = format == PixelFormat::NONE ? static_cast<PixelFormat>(image->getRenderFormat()) : format;
    _premultipliedAlpha = image->hasPremultipliedAlpha();
    _text.clear();
    return true;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& definition) {
    return initWithString(text, definition._fontName, static_cast<float>(definition._fontSize), definition._dimensions,
                          definition._alignment, definition._vertAlignment);
}

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                               TextHAlignment, TextVAlignment) {
    (void)fontName;
    if (!text || !(fontSize > 0.f) || fontSize > 4096.f) return false;
    int width = 0;
    int height = 0;
    if (dimensions.width > 0.f && dimensions.height > 0.f && dimensions.width <= 16384.f &&
        dimensions.height <= 16384.f) {
        width = static_cast<int>(std::ceil(dimensions.width));
        height = static_cast<int>(std::ceil(dimensions.height));
    } else {
        size_t longest = 0, current = 0, lines = 1;
        for (const char* p = text; *p; ++p) {
            if (*p == '\n') {
                ++lines;
                current = 0;
            } else if (++current > longest) {
                longest = current;
            }
        }
        if (longest == 0) return false;
        width = static_cast<int>(std::ceil(fontSize * 0.5f * float(longest)));
        height = static_cast<int>(std::ceil(fontSize * float(lines)));
    }
    _pixelsWide = width;
    _pixelsHigh = height;
    _pixelFormat = PixelFormat::RGBA8888;
    _premultipliedAlpha = true;
    _text = text;
    return true;
}

void Texture2D::releaseGLTexture() {
    _pixelsWide = 0;
    _pixelsHigh = 0;
}

void Texture2D::drawAtPoint(const Vec2& point) {
    log("Texture2D::drawAtPoint %d x %d at (%.2f, %.2f)", _pixelsWide, _pixelsHigh, point.x, point.y);
}

void Texture2D::drawInRect(const Rect& rect) {
    log("Texture2D::drawInRect %d x %d in (%.2f, %.2f, %.2f, %.2f)", _pixelsWide, _pixelsHigh, rect.origin.x,
        rect.origin.y, rect.size.width, rect.size.height);
}

void Texture2D::setGLProgram(GLProgram* program) {
    if (program == _glProgram) return;
    if (program) program->retain();
    if (_glProgram) _glProgram->release();
    _glProgram = program;
}

std::string Texture2D::getDescription() const {
    char text[128];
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
