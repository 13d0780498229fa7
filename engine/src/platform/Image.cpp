#include "platform/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/Log.h"
#include "base/PixelFormat.h"
#include "platform/FileUtils.h"

// libjpeg's headers need FILE and size_t declared before them.
#include <jpeglib.h>
// After jpeglib.h, whose configuration decides which messages jerror.h lists.
#include <jerror.h>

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

// libpng's messages are kept for the one log line of a failed load instead of
// being printed: the error (after which libpng gives up) and the last warning.
struct PngMessages {
    std::string error;
    std::string warning;
};

void png_error_kept(png_structp png, png_const_charp message) {
    auto* kept = static_cast<PngMessages*>(png_get_error_ptr(png));
    if (kept) kept->error = message ? message : "unknown error";
    png_longjmp(png, 1);
}

void png_warning_kept(png_structp png, png_const_charp message) {
    auto* kept = static_cast<PngMessages*>(png_get_error_ptr(png));
    if (kept && message) kept->warning = message;
}

// libjpeg's error manager: an error jumps back to the decoder with its text
// kept; warnings are kept, not printed (a truncated file is one of them). A
// warning after which libjpeg fills in or skips blocks (the scan data ends at
// a marker or breaks) is damage and jumps back as an error does, before the
// rest of the image is decoded from nothing; other warnings (extraneous bytes
// before a marker, say) lose no image data and the file still loads.
struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    std::string error;
    std::string warning;
    bool truncated = false;
    bool decoding = true;      // false once every row is read
    bool unsupported = false;  // the error is a limit of this decoder, not damage
};

void jpeg_error_kept(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX] = {0};
    (*info->err->format_message)(info, text);
    errors->error = text;
    longjmp(errors->jump, 1);
}

bool loses_image_data(int code) {
    return code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_ARITH_BAD_CODE ||
           code == JWRN_MUST_RESYNC;
}

void jpeg_message_kept(j_common_ptr info, int level) {
    if (level >= 0) return;  // trace messages
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX] = {0};
    (*info->err->format_message)(info, text);
    // The end of the data says most about a cut file; later warnings follow from it.
    if (!errors->truncated) errors->warning = text;
    if (info->err->msg_code == JWRN_JPEG_EOF) errors->truncated = true;
    ++info->err->num_warnings;
    if (errors->decoding && loses_image_data(info->err->msg_code)) {
        errors->error = errors->warning;
        longjmp(errors->jump, 1);
    }
}

// A file of more scans than this is refused: every scan of a progressive
// file walks the whole image again, so a small file of many scans would
// hold the decoder for as long as it likes. Encoders write about ten.
constexpr int kMaxJpegScans = 100;

// libjpeg's progress monitor, called while it reads the scans.
void jpeg_scans_checked(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number <= kMaxJpegScans) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->error = "a JPEG file of more than " + std::to_string(kMaxJpegScans) + " scans";
    errors->unsupported = true;
    longjmp(errors->jump, 1);
}

bool has_png_signature(const unsigned char* data, ssize_t size) {
    return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

// A JPEG stream starts with the start-of-image marker and another marker.
bool has_jpeg_signature(const unsigned char* data, ssize_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ends_with_png(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (auto& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// Images larger than this on a side are refused rather than allocated.
constexpr int kMaxSide = 16384;

const char* const kNotSupported = "format not supported (neither PNG nor JPEG)";

unsigned be32(const unsigned char* p) {
    return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | unsigned(p[3]);
}

// The first bytes of an image file: the signature, and a PNG file's IHDR
// chunk (length, type, width, height) when it is there.
constexpr size_t kHeaderBytes = 24;

std::string header_refusal(const unsigned char* header, size_t length) {
    if (length == 0) return "empty data";
    if (has_jpeg_signature(header, ssize_t(length))) return "";
    if (!has_png_signature(header, ssize_t(length))) return kNotSupported;
    if (length < kHeaderBytes || memcmp(header + 12, "IHDR", 4) != 0) return "";  // libpng says what is wrong
    unsigned width = be32(header + 16), height = be32(header + 20);
    if (width == 0 || height == 0 || width > unsigned(kMaxSide) || height > unsigned(kMaxSide))
        return "damaged: size out of range (" + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; the sides read are 1 to " + std::to_string(kMaxSide) + ")";
    return "";
}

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
    if (path.empty()) {
        _lastError = "no file name";
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    ssize_t size = 0;
    std::string why;
    unsigned char* bytes = readFile(fullPath, &size, &why);
    if (!bytes) {
        _lastError = !why.empty() ? why : files->isFileExist(fullPath) ? "cannot be read" : "not found";
        log("Image: cannot load '%s': %s", path.c_str(), _lastError.c_str());
        return false;
    }
    bool ok = initWithImageData(bytes, size);
    free(bytes);
    if (!ok) log("Image: cannot load '%s': %s", path.c_str(), _lastError.c_str());
    return ok;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t size) {
    if (has_png_signature(data, size)) return decodePng(data, size);
    if (has_jpeg_signature(data, size)) return decodeJpeg(data, size);
    _lastError = !data || size <= 0 ? "empty data" : kNotSupported;
    return false;
}

unsigned char* Image::readFile(const std::string& fullPath, ssize_t* size, std::string* why) {
    static const FileUtils::HeaderCheck check{kHeaderBytes, header_refusal};
    return FileUtils::getInstance()->getFileDataOfFormat(fullPath, "rb", size, check, why);
}

bool Image::decodePng(const unsigned char* data, ssize_t size) {
    PngMessages messages;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, png_error_kept, png_warning_kept);
    if (!png) {
        _lastError = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        _lastError = "out of memory";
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
        _lastError = "damaged: " + messages.error;
        if (!messages.warning.empty() && messages.warning != messages.error)
            _lastError += " (" + messages.warning + ")";
        return false;
    }
    png_set_read_fn(png, &src, read_png_bytes);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) png_error(png, "size out of range");
    int colorType = png_get_color_type(png, info);
    const bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (grey) png_set_gray_to_rgb(png);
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
    _greySource = grey;
    _data.swap(buffers->pixels);
    _premultiplied = channels == 4;
    if (_premultiplied) premultiply(&_data);
    _lastError.clear();
    return true;
}

bool Image::decodeJpeg(const unsigned char* data, ssize_t size) {
    // Held through pointers that are not changed after setjmp, so an error
    // that jumps back still frees everything.
    struct State {
        jpeg_decompress_struct info;
        JpegErrors errors;
        jpeg_progress_mgr progress;
        std::vector<unsigned char> samples;
        std::vector<unsigned char> rgb;
    };
    std::unique_ptr<State> state(new State());
    State* st = state.get();
    st->info.err = jpeg_std_error(&st->errors.manager);
    st->errors.manager.error_exit = jpeg_error_kept;
    st->errors.manager.emit_message = jpeg_message_kept;
    st->progress.progress_monitor = jpeg_scans_checked;
    if (setjmp(st->errors.jump)) {
        jpeg_destroy_decompress(&st->info);
        _lastError = st->errors.unsupported ? "format not supported (" + st->errors.error + ")"
                                            : "damaged: " + st->errors.error;
        return false;
    }
    jpeg_create_decompress(&st->info);
    st->info.progress = &st->progress;
    jpeg_mem_src(&st->info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&st->info, TRUE);
    jpeg_decompress_struct& info = st->info;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(kMaxSide) ||
        info.image_height > unsigned(kMaxSide)) {
        jpeg_destroy_decompress(&info);
        _lastError = "damaged: size out of range";
        return false;
    }
    // Every 8 x 8 block of the image takes at least one bit of a Huffman
    // coded scan, so a header that claims more blocks than the file has bits
    // describes an image the file does not hold; it is refused before
    // anything is allocated for it.
    const unsigned long long blocks = ((info.image_width + 7ull) / 8) * ((info.image_height + 7ull) / 8);
    if (blocks > 8ull * static_cast<unsigned long long>(size)) {
        jpeg_destroy_decompress(&info);
        _lastError = "damaged: " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
                     " pixels cannot be coded in " + std::to_string(size) + " bytes";
        return false;
    }
    // Colour and grey come out as they are; four-channel files (CMYK, or YCCK
    // that libjpeg turns into CMYK) are made RGB below.
    const bool fourChannels = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : fourChannels ? JCS_CMYK : JCS_RGB;
    // Photoshop, the usual writer of CMYK files, stores them inverted and says
    // so with its Adobe marker; without the marker the values are plain ink.
    const bool inverted = info.saw_Adobe_marker;
    jpeg_start_decompress(&info);
    const unsigned width = info.output_width, height = info.output_height;
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) {
        jpeg_destroy_decompress(&info);
        _lastError = "format not supported (a JPEG image of " + std::to_string(components) + " channels)";
        return false;
    }
    const size_t rowBytes = size_t(width) * size_t(components);
    st->samples.resize(rowBytes * height);
    while (info.output_scanline < height) {
        JSAMPROW row = st->samples.data() + size_t(info.output_scanline) * rowBytes;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    if (st->errors.truncated || info.output_scanline < height) {
        jpeg_destroy_decompress(&info);
        _lastError = "damaged: " + (st->errors.warning.empty() ? std::string("truncated image") : st->errors.warning);
        return false;
    }
    // What libjpeg reads after the last row (to the end-of-image marker) loses nothing.
    st->errors.decoding = false;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    const size_t pixels = size_t(width) * size_t(height);
    if (components == 3) {
        st->rgb.swap(st->samples);
    } else {
        st->rgb.resize(pixels * 3);
        for (size_t i = 0; i < pixels; ++i) {
            unsigned char* out = &st->rgb[i * 3];
            const unsigned char* in = &st->samples[i * size_t(components)];
            if (components == 1) {
                out[0] = out[1] = out[2] = in[0];
                continue;
            }
            // Each colour is what its ink and the black leave of the paper.
            const unsigned k = inverted ? in[3] : 255u - in[3];
            for (int c = 0; c < 3; ++c) {
                const unsigned ink = inverted ? in[c] : 255u - in[c];
                out[c] = static_cast<unsigned char>((ink * k + 127u) / 255u);
            }
        }
    }
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _channels = 3;
    _fileType = Format::JPG;
    _greySource = false;
    _premultiplied = false;
    _data.swap(st->rgb);
    _lastError.clear();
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
    if (_channels == 4) return static_cast<int>(PixelFormat::RGBA8888);
    if (_channels == 3) return static_cast<int>(PixelFormat::RGB888);
    return static_cast<int>(PixelFormat::NONE);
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
