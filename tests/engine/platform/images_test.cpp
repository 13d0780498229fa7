// Image files: JPEG files made by cjpeg (and CMYK ones written here through
// libjpeg) decoded and compared pixel for pixel with djpeg's output of the
// same file; the one log line of every file that does not load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// libjpeg's headers need FILE and size_t declared before them.
#include <jpeglib.h>

#include "2d/Sprite.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace {

std::string scratch(const std::string& name) {
    return testing::TempDir() + "images-" + std::to_string(getpid()) + "-" + name;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 37 x 23 RGB picture of gradients and hard edges (odd sides, so that the
// chroma subsampling meets partial blocks).
const int kW = 37, kH = 23;
std::vector<unsigned char> pattern() {
    std::vector<unsigned char> rgb(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            unsigned char* p = &rgb[(size_t(y) * kW + x) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / (kW - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (kH - 1));
            p[2] = static_cast<unsigned char>(((x / 6 + y / 6) % 2) ? 230 : 20);
        }
    return rgb;
}

void writePpm(const std::string& path, const std::vector<unsigned char>& rgb) {
    writeBytes(path, "P6\n" + std::to_string(kW) + " " + std::to_string(kH) + "\n255\n" +
                         std::string(rgb.begin(), rgb.end()));
}

// The pixels of a binary PPM or PGM file (as djpeg writes them), as RGB.
bool readNetpbm(const std::string& path, int* w, int* h, std::vector<unsigned char>* rgb) {
    std::string bytes = readBytes(path);
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    in >> magic >> *w >> *h >> maxValue;
    if ((magic != "P6" && magic != "P5") || maxValue != 255) return false;
    in.get();
    const size_t channels = magic == "P6" ? 3 : 1;
    const size_t n = size_t(*w) * size_t(*h);
    std::string data = bytes.substr(size_t(in.tellg()));
    if (data.size() < n * channels) return false;
    rgb->resize(n * 3);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < 3; ++c)
            (*rgb)[i * 3 + c] = static_cast<unsigned char>(data[i * channels + (channels == 3 ? c : 0)]);
    return true;
}

int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// Every pixel of the image against djpeg's decoding of the same file.
void expectSameAsDjpeg(const std::string& jpeg, const std::string& label) {
    const std::string reference = jpeg + ".ppm";
    ASSERT_EQ(0, run("djpeg -pnm -outfile '" + reference + "' '" + jpeg + "'")) << label << ": djpeg is needed";
    int w = 0, h = 0;
    std::vector<unsigned char> expected;
    ASSERT_TRUE(readNetpbm(reference, &w, &h, &expected)) << label;
    cc::Image* image = new cc::Image();
    ASSERT_TRUE(image->initWithImageFile(jpeg)) << label << ": " << image->getLastError();
    EXPECT_EQ(cc::Image::Format::JPG, image->getFileType()) << label;
    EXPECT_FALSE(image->hasAlpha()) << label;
    EXPECT_FALSE(image->hasPremultipliedAlpha()) << label;
    EXPECT_EQ(24, image->getBitPerPixel()) << label;
    ASSERT_EQ(w, image->getWidth()) << label;
    ASSERT_EQ(h, image->getHeight()) << label;
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                if (image->getRGB(x, y, c) != expected[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)])
                    ++differing;
    EXPECT_EQ(0, differing) << label << ": channels that differ from djpeg";
    EXPECT_EQ(255, image->getRGB(3, 3, 3)) << label << ": opaque";
    image->release();
}

// A CMYK or YCCK JPEG file written through libjpeg from CMYK samples; with the
// Adobe marker the samples are stored as given (inverted, as Photoshop writes
// them); without it they are plain ink.
void writeFourChannelJpeg(const std::string& path, J_COLOR_SPACE space, bool adobe,
                          const std::vector<unsigned char>& cmyk, int w, int h) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, space);
    info.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&cmyk[size_t(info.next_scanline) * size_t(w) * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    fclose(file);
}

std::vector<unsigned char> cmykPattern(int w, int h) {
    std::vector<unsigned char> cmyk(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &cmyk[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / (w - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (h - 1));
            p[2] = static_cast<unsigned char>((x + y) % 2 ? 200 : 60);
            p[3] = static_cast<unsigned char>(255 - x * 4);
        }
    return cmyk;
}

// The log lines added by f.
template <typename F>
std::vector<std::string> linesOf(F f) {
    cc::LogSink::getInstance()->clear();
    f();
    return cc::LogSink::getInstance()->lines();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(JpegImages, CjpegFilesDecodeAsDjpegDecodesThem) {
    const std::string ppm = scratch("pattern.ppm");
    writePpm(ppm, pattern());
    struct Case {
        const char* label;
        const char* options;
    } cases[] = {
        {"baseline 4:2:0", "-quality 90"},
        {"progressive", "-progressive"},
        {"grey", "-grayscale"},
        {"4:4:4", "-sample 1x1"},
        {"4:2:2", "-sample 2x1"},
        {"4:1:0", "-sample 4x2"},
        {"4:1:1", "-sample 4x1"},
        {"RGB without colour transform", "-rgb"},
        {"optimized progressive 4:4:0", "-progressive -optimize -sample 1x2"},
        {"restart markers", "-restart 1B"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Names that say nothing of the contents: the bytes tell the format.
        const std::string jpeg = scratch("cjpeg-" + std::to_string(i++) + (i % 2 ? ".png" : ".jpg"));
        ASSERT_EQ(0, run(std::string("cjpeg ") + c.options + " -outfile '" + jpeg + "' '" + ppm + "'"))
            << c.label << ": cjpeg is needed";
        expectSameAsDjpeg(jpeg, c.label);
    }
}

TEST(JpegImages, CmykAndYcckBecomeRgb) {
    const int w = 24, h = 16;
    const std::vector<unsigned char> cmyk = cmykPattern(w, h);
    // Adobe-marked files: djpeg reads their samples as inverted ink too.
    const std::string adobeCmyk = scratch("adobe-cmyk.jpg"), ycck = scratch("adobe-ycck.jpg");
    writeFourChannelJpeg(adobeCmyk, JCS_CMYK, true, cmyk, w, h);
    writeFourChannelJpeg(ycck, JCS_YCCK, true, cmyk, w, h);
    expectSameAsDjpeg(adobeCmyk, "Adobe CMYK");
    expectSameAsDjpeg(ycck, "Adobe YCCK");

    // Without the marker the samples are plain ink: cyan ink on white paper is
    // cyan, black ink is black, no ink is white.
    struct Solid {
        unsigned char ink[4];
        unsigned char rgb[3];
    } solids[] = {
        {{255, 0, 0, 0}, {0, 255, 255}}, {{0, 0, 0, 255}, {0, 0, 0}},       {{0, 0, 0, 0}, {255, 255, 255}},
        {{0, 255, 255, 0}, {255, 0, 0}}, {{0, 0, 0, 128}, {127, 127, 127}},
    };
    for (const Solid& s : solids) {
        std::vector<unsigned char> plain(size_t(8) * 8 * 4);
        for (size_t p = 0; p < 64; ++p)
            for (size_t c = 0; c < 4; ++c) plain[p * 4 + c] = s.ink[c];
        const std::string file = scratch("plain-cmyk.jpg");
        writeFourChannelJpeg(file, JCS_CMYK, false, plain, 8, 8);
        cc::Image* image = new cc::Image();
        ASSERT_TRUE(image->initWithImageFile(file)) << image->getLastError();
        EXPECT_FALSE(image->hasAlpha());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(s.rgb[c]), int(image->getRGB(4, 4, c)), 3)
                << "ink " << int(s.ink[0]) << "," << int(s.ink[1]) << "," << int(s.ink[2]) << "," << int(s.ink[3])
                << " channel " << c;
        image->release();
    }
}

TEST(JpegImages, TexturesSpritesAndAsyncLoadsTakeJpegFiles) {
    const std::string ppm = scratch("tex.ppm"), jpeg = scratch("tex.jpg");
    writePpm(ppm, pattern());
    ASSERT_EQ(0, run("cjpeg -outfile '" + jpeg + "' '" + ppm + "'"));
    cc::TextureCache* cache = cc::TextureCache::getInstance();
    cc::Texture2D* texture = cache->addImage(jpeg);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(kW, texture->getPixelsWide());
    EXPECT_EQ(kH, texture->getPixelsHigh());
    EXPECT_EQ(cc::Texture2D::PixelFormat::RGB888, texture->getPixelFormat());
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_TRUE(cache->reloadTexture(jpeg));

    cc::Sprite* sprite = cc::Sprite::create(jpeg);
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(texture, sprite->getTexture());

    // The asynchronous load decodes on its worker and hands over the texture.
    const std::string second = scratch("async.jpg");
    writeBytes(second, readBytes(jpeg));
    cc::Texture2D* loaded = nullptr;
    bool called = false;
    cache->addImageAsync(second, [&](cc::Texture2D* t) {
        called = true;
        loaded = t;
    });
    cc::Director* director = cc::Director::getInstance();
    director->setFixedDeltaTime(1.f / 60.f);  // a frame waits for the worker
    for (int frame = 0; frame < 3 && !called; ++frame) director->mainLoop();
    ASSERT_TRUE(called);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(kW, loaded->getPixelsWide());
    cc::TextureCache::destroyInstance();
}

TEST(ImageLogs, EveryFailedLoadLogsOneLineWithTheFileAndTheReason) {
    const std::string ppm = scratch("log.ppm"), jpeg = scratch("good.jpg");
    writePpm(ppm, pattern());
    ASSERT_EQ(0, run("cjpeg -outfile '" + jpeg + "' '" + ppm + "'"));
    std::string goodJpeg = readBytes(jpeg);
    // A good PNG file to damage.
    cc::Image* made = new cc::Image();
    std::vector<unsigned char> rgba(size_t(kW) * kH * 4, 200);
    ASSERT_TRUE(made->initWithRGBAData(rgba.data(), kW, kH));
    const std::string png = scratch("good.png");
    ASSERT_TRUE(made->saveToFile(png, false));
    made->release();
    std::string goodPng = readBytes(png);

    std::string badCrc = goodPng;
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0x55);  // the IHDR chunk's CRC
    struct Case {
        const char* name;
        std::string bytes;  // none: the file is missing
        const char* reason;
    } cases[] = {
        {"missing.png", "", "not found"},
        {"text.png", "this is no image at all", "format not supported"},
        {"truncated.png", goodPng.substr(0, goodPng.size() / 2), "damaged: "},
        {"crc.png", badCrc, "damaged: IHDR: CRC error"},
        {"truncated.jpg", goodJpeg.substr(0, goodJpeg.size() - 100), "damaged: Premature end of JPEG file"},
        {"garbled.jpg", goodJpeg.substr(0, 4) + std::string(200, '\x11'), "damaged: "},
    };
    for (const Case& c : cases) {
        const std::string path = scratch(c.name);
        std::remove(path.c_str());
        if (!c.bytes.empty()) writeBytes(path, c.bytes);
        cc::TextureCache::getInstance()->removeAllTextures();
        // Each loader: its result unchanged, one line naming the file and why.
        std::vector<std::vector<std::string>> logs;
        logs.push_back(linesOf([&] { EXPECT_FALSE(cc::Image::create()->initWithImageFile(path)) << c.name; }));
        logs.push_back(linesOf([&] { EXPECT_EQ(nullptr, cc::TextureCache::getInstance()->addImage(path)) << c.name; }));
        logs.push_back(linesOf([&] { EXPECT_EQ(nullptr, cc::Sprite::create(path)) << c.name; }));
        for (const auto& lines : logs) {
            ASSERT_EQ(1u, lines.size()) << c.name;
            EXPECT_TRUE(contains(lines[0], path)) << lines[0];
            EXPECT_TRUE(contains(lines[0], c.reason)) << lines[0];
        }
    }
    cc::TextureCache::destroyInstance();
}
