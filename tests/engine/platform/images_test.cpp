// Image files: JPEG files made by cjpeg (and CMYK ones written here through
// libjpeg) decoded and compared pixel for pixel with djpeg's output of the
// same file; the one log line of every file that does not load.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// libjpeg's headers need FILE and size_t declared before them.
#include <jpeglib.h>

#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "director/Director.h"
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
    // djpeg exits with 2 after warnings that lose no data.
    const int djpeg = run("djpeg -pnm -outfile '" + reference + "' '" + jpeg + "'");
    ASSERT_TRUE(djpeg == 0 || (WIFEXITED(djpeg) && WEXITSTATUS(djpeg) == 2)) << label << ": djpeg is needed";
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

// A cjpeg file of the pattern with the given options.
std::string cjpegFile(const std::string& name, const std::string& options) {
    const std::string ppm = scratch(name + ".ppm"), jpeg = scratch(name);
    writePpm(ppm, pattern());
    if (run("cjpeg " + options + " -outfile '" + jpeg + "' '" + ppm + "'") != 0) return std::string();
    return readBytes(jpeg);
}

// The offset of the nth (from 0) marker segment of a code in a JPEG file's
// markers, walking the segments and skipping each scan's entropy-coded data;
// npos when there is none.
size_t markerAt(const std::string& jpeg, unsigned char code, int nth = 0) {
    size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const unsigned char here = static_cast<unsigned char>(jpeg[at + 1]);
        if (here == code && nth-- == 0) return at;
        if (here == 0xD9) break;
        at += 2 + (size_t(static_cast<unsigned char>(jpeg[at + 2])) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
        if (here != 0xDA) continue;
        // Entropy-coded data: up to a marker that is neither a stuffed byte nor a restart.
        while (at + 1 < jpeg.size()) {
            const unsigned char next = static_cast<unsigned char>(jpeg[at + 1]);
            if (static_cast<unsigned char>(jpeg[at]) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7)) break;
            ++at;
        }
    }
    return std::string::npos;
}

// Where the entropy-coded data of the nth scan starts.
size_t scanDataAt(const std::string& jpeg, int nth = 0) {
    const size_t sos = markerAt(jpeg, 0xDA, nth);
    return sos + 2 +
           (size_t(static_cast<unsigned char>(jpeg[sos + 2])) << 8 | static_cast<unsigned char>(jpeg[sos + 3]));
}

// The file with the frame header's height and width replaced.
std::string withSize(std::string jpeg, unsigned width, unsigned height) {
    const size_t sof = markerAt(jpeg, 0xC0) != std::string::npos ? markerAt(jpeg, 0xC0) : markerAt(jpeg, 0xC2);
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

const std::string kEndOfImage = "\xFF\xD9";

// A grey progressive file of the pattern in `scans` scans (66 to 127),
// written through libjpeg (cjpeg takes scripts of at most 100): every
// coefficient coded alone with one bit held back, then the refinements in
// scans - 65 bands.
std::string progressiveOfScans(int scans) {
    std::vector<jpeg_scan_info> script;
    auto add = [&](int ss, int se, int ah, int al) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.Ss = ss, scan.Se = se, scan.Ah = ah, scan.Al = al;
        script.push_back(scan);
    };
    for (int i = 0; i <= 63; ++i) add(i, i, 0, 1);
    add(0, 0, 1, 0);
    const int bands = scans - 65;
    for (int i = 1; i < bands; ++i) add(i, i, 1, 0);
    add(bands, 63, 1, 0);
    const std::vector<unsigned char> rgb = pattern();
    std::vector<unsigned char> grey(size_t(kW) * kH);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = rgb[i * 3 + 1];
    const std::string path = scratch("scans-" + std::to_string(scans) + ".jpg");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return std::string();
    jpeg_stdio_dest(&info, file);
    info.image_width = kW;
    info.image_height = kH;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.scan_info = script.data();
    info.num_scans = int(script.size());
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &grey[size_t(info.next_scanline) * kW];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    fclose(file);
    return readBytes(path);
}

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
        const int n = i++;
        const std::string jpeg = scratch("cjpeg-" + std::to_string(n) + (n % 2 ? ".png" : ".jpg"));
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

// Scan data that ends at a marker or breaks makes libjpeg fill in or skip
// blocks: the file is damaged, as a cut one is, and the decoding stops there.
// Bytes that lose no image data (extraneous ones before a marker) still load.
// A header claiming more 8 x 8 blocks than the file has bits is refused
// before anything is allocated for it, and so is a file of more than 100
// scans; the asynchronous load refuses the same files.
TEST(JpegImages, DamagedScansAndImpossibleHeadersAreRefused) {
    const std::string baseline = cjpegFile("base.jpg", "-quality 90");
    const std::string restarts = cjpegFile("restarts.jpg", "-restart 1");
    const std::string progressive = cjpegFile("progressive.jpg", "-progressive");
    ASSERT_FALSE(baseline.empty() || restarts.empty() || progressive.empty()) << "cjpeg is needed";
    const size_t data = scanDataAt(baseline), rst = markerAt(restarts, 0xDA) + 1;
    std::string resync = restarts;
    const size_t firstRestart = resync.find("\xFF\xD0", rst);
    ASSERT_NE(std::string::npos, firstRestart);
    resync[firstRestart + 1] = '\xD3';
    const size_t dht = markerAt(baseline, 0xC4);
    // A flat grey image of optimized Huffman tables: two bits a block, about
    // the densest a Huffman-coded file gets, under the bound.
    const std::string pgm = scratch("flat.pgm"), flat = scratch("flat.jpg");
    writeBytes(pgm, "P5\n1024 1024\n255\n" + std::string(1024 * 1024, '\x80'));
    ASSERT_EQ(0, run("cjpeg -grayscale -optimize -outfile '" + flat + "' '" + pgm + "'"));
    // Grey files of exactly 100 and of 101 scans.
    const std::string scans100 = progressiveOfScans(100), scans101 = progressiveOfScans(101);
    ASSERT_NE(std::string::npos, markerAt(scans100, 0xDA, 99));
    ASSERT_EQ(std::string::npos, markerAt(scans100, 0xDA, 100));
    ASSERT_NE(std::string::npos, markerAt(scans101, 0xDA, 100));
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;  // empty: it loads, as djpeg decodes it
    } cases[] = {
        {"cut at a marker", baseline.substr(0, data + 12) + kEndOfImage,
         "damaged: Corrupt JPEG data: premature end of data segment"},
        {"bad Huffman code",
         baseline.substr(0, data) + std::string("\xFF\x00\xFF\x00\xFF\x00\xFF\x00", 8) + kEndOfImage,
         "damaged: Corrupt JPEG data: bad Huffman code"},
        {"restart out of order", resync, "damaged: Corrupt JPEG data: found marker 0xd3 instead of RST0"},
        {"progressive, a later scan cut", progressive.substr(0, scanDataAt(progressive, 4) + 4) + kEndOfImage,
         "damaged: Corrupt JPEG data: premature end of data segment"},
        {"extraneous bytes before a marker", baseline.substr(0, dht) + "\x01\x02\x03" + baseline.substr(dht), ""},
        {"16384 x 16384 claimed", withSize(baseline, 16384, 16384),
         "damaged: 16384 x 16384 pixels cannot be coded in " + std::to_string(baseline.size()) + " bytes"},
        {"2048 x 2048 claimed", withSize(baseline, 2048, 2048), "damaged: 2048 x 2048 pixels cannot be coded in"},
        {"flat, optimized", readBytes(flat), ""},
        {"100 scans", scans100, ""},
        {"101 scans", scans101, "format not supported (a JPEG file of more than 100 scans)"},
    };
    cc::TextureCache* cache = cc::TextureCache::getInstance();
    cc::Director* director = cc::Director::getInstance();
    director->setFixedDeltaTime(1.f / 60.f);  // a frame waits for the worker
    int i = 0;
    for (const Case& c : cases) {
        const std::string path = scratch("damage-" + std::to_string(i++) + ".jpg");
        writeBytes(path, c.bytes);
        if (c.reason.empty()) {
            expectSameAsDjpeg(path, c.name);
            continue;
        }
        cc::Image* image = new cc::Image();
        std::vector<std::string> lines = linesOf([&] { EXPECT_FALSE(image->initWithImageFile(path)) << c.name; });
        EXPECT_TRUE(contains(image->getLastError(), c.reason)) << c.name << ": " << image->getLastError();
        ASSERT_EQ(1u, lines.size()) << c.name;
        EXPECT_TRUE(contains(lines[0], path) && contains(lines[0], c.reason)) << lines[0];
        image->release();
        // The asynchronous load: null, from the frame after the request.
        bool called = false;
        cc::Texture2D* loaded = nullptr;
        cache->addImageAsync(path, [&](cc::Texture2D* t) {
            called = true;
            loaded = t;
        });
        lines = linesOf([&] { director->mainLoop(); });
        EXPECT_TRUE(called) << c.name;
        EXPECT_EQ(nullptr, loaded) << c.name;
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return !contains(l, path); }),
                    lines.end());
        ASSERT_EQ(1u, lines.size()) << c.name;
        EXPECT_TRUE(contains(lines[0], "TextureCache: cannot load") && contains(lines[0], c.reason)) << lines[0];
    }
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
