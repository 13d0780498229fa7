#include "platform/Image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"

namespace cc {

bool Image::s_pvrPremultiplied = false;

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

bool ends_with_png(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (auto& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// Images larger than this on a side are refused rather than allocated.
constexpr int kMaxSide = 16384;

// Colour times alpha, rounded, for every RGBA pixel.
void premultiply(std::vector<unsigned char>* rgba) {
    for (size_t i = 0; i + 3 < rgba->size(); i += 4) {
        unsigned a = (*rgba)[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c) (*rgba)[i + c] = static_cast<unsigned char>(((*rgba)[i + c] * a + 127) / 255);
    }
}

// Premultiplied colour back to straight colour (kept within 255).
unsigned char unpremultiplied(unsigned char value, unsigned char alpha) {
    if (alpha == 255) return value;
    if (alpha == 0) return 0;
    unsigned v = (unsigned(value) * 255u + alpha / 2u) / alpha;
    return static_cast<unsigned char>(v > 255u ? 255u : v);
}
}  // namespace

Image::Image() = default;
Image::~Image() = default;

bool Image::initWithImageFile(const std::string& path) {
    if (path.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    ssize_t size = 0;
    unsigned char* bytes = files->getFileData(files->fullPathForFilename(path), "rb", &size);
    if (!bytes) return false;
    bool ok = initWithImageData(bytes, size);
    free(bytes);
    return ok;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{data, static_cast<size_t>(size), 0};
    // Held through a pointer that is not changed after setjmp, so a decoding
    // error that jumps back still frees the buffers.
    struct Buffers {
        std::vector<unsigned char> pixels;
        std::vector<png_bytep> rows;
    };
    std::unique_ptr<Buffers> buffers(new Buffers());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, read_png_bytes);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) png_error(png, "size out of range");
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) png_error(png, "unexpected channel count");
    size_t rowBytes = png_get_rowbytes(png, info);
    buffers->pixels.resize(rowBytes * height);
    buffers->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) buffers->rows[y] = buffers->pixels.data() + y * rowBytes;
    png_read_image(png, buffers->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _channels = channels;
    _fileType = Format::PNG;
    _data.swap(buffers->pixels);
    _premultiplied = channels == 4;
    if (_premultiplied) premultiply(&_data);
    return true;
}

bool Image::initWithRGBAData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    _width = width;
    _height = height;
    _channels = 4;
    _fileType = Format::RAW_DATA;
    _premultiplied = premultiplied;
    _data.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return true;
}

int Image::getRenderFormat() const {
    if (_channels == 4) return static_cast<int>(Texture2D::PixelFormat::RGBA8888);
    if (_channels == 3) return static_cast<int>(Texture2D::PixelFormat::RGB888);
    return static_cast<int>(Texture2D::PixelFormat::NONE);
}

unsigned char Image::getRGB(int x, int y, int c) const {
    if (_data.empty() || x < 0 || y < 0 || x >= _width || y >= _height || c < 0 || c > 3) return 0;
    if (c == 3 && _channels == 3) return 255;
    return _data[(size_t(y) * size_t(_width) + size_t(x)) * size_t(_channels) + size_t(c)];
}

bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    if (_data.empty() || filename.empty() || !ends_with_png(filename)) return false;
    FILE* file = fopen(filename.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        fclose(file);
        return false;
    }
    int outChannels = (isToRGB || _channels == 3) ? 3 : 4;
    bool divide = outChannels == 4 && _premultiplied;
    std::vector<unsigned char> row(size_t(_width) * size_t(outChannels));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(_width), png_uint_32(_height), 8,
                 outChannels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < _height; ++y) {
        const unsigned char* src = _data.data() + size_t(y) * size_t(_width) * size_t(_channels);
        for (int x = 0; x < _width; ++x) {
            const unsigned char* in = src + size_t(x) * size_t(_channels);
            unsigned char* out = row.data() + size_t(x) * size_t(outChannels);
            for (int c = 0; c < outChannels; ++c) out[c] = in[c];
            if (divide)
                for (int c = 0; c < 3; ++c) out[c] = unpremultiplied(in[c], in[3]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}

}  // namespace cc
