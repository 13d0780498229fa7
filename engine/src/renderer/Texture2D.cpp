#include "renderer/Texture2D.h"

#include <png.h>

#include <cstring>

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

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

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

}  // namespace cc
