/*
 * Test helpers for the skeleton runtime. AllocationCounter swaps the runtime's allocation hooks
 * for counting wrappers while it is alive. TempDir owns a fresh directory that it empties and
 * removes on destruction. Hero builds on both: it writes a PNG and the hero.atlas fixture into its
 * TempDir, loads the atlas, and makes a JSON reader from it that tests feed skeleton text through
 * read.
 */
#include "support.h"

#include <png.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "renderer/TextureCache.h"

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/extension.h"

namespace sktest {

namespace {
// The counts are file-wide and shared by every AllocationCounter, so only one counter alive at a
// time gives meaningful numbers; the constructor zeroes both.
long g_live = 0;
long g_total = 0;
// Each call is counted before malloc runs, so a call whose malloc returns null still counts.
void* counting_malloc(size_t size) {
    ++g_live;
    ++g_total;
    return malloc(size);
}
void counting_free(void* ptr) {
    --g_live;
    free(ptr);
}
}  // namespace

AllocationCounter::AllocationCounter() {
    g_live = 0;
    g_total = 0;
    skeleton::setMalloc(counting_malloc);
    skeleton::setFree(counting_free);
}

AllocationCounter::~AllocationCounter() {
    skeleton::setMalloc(nullptr);
    skeleton::setFree(nullptr);
}

long AllocationCounter::live() const { return g_live; }
long AllocationCounter::total() const { return g_total; }

void writePng(const std::string& path, int width, int height) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row is width*4 bytes, one per RGBA channel at 8 bits, all 0x7f; the same row is written
    // height times, so 64x32 gives a 256-byte row written 32 times.
    std::vector<png_byte> row(static_cast<size_t>(width) * 4, 0x7f);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

TempDir::TempDir() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array rather than
    // a pointer to a literal.
    char pattern[] = "/tmp/skeleton-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    // Only direct entries of the directory are unlinked, and every error is ignored, so the
    // destructor never throws.
    if (DIR* dir = opendir(_path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((_path + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(_path.c_str());
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream out(file(name), std::ios::binary);
    out << text;
}

std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(SKELETON_FIXTURE_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The image is written first so that it already sits beside the atlas when createAtlasFromFile
// reads the directory.
Hero::Hero() {
    writePng(dir.file("hero.png"), 64, 32);
    dir.write("hero.atlas", fixtureText("hero.atlas"));
    atlas = skeleton::createAtlasFromFile(dir.file("hero.atlas").c_str(), nullptr);
    if (!atlas) throw std::runtime_error("hero atlas did not load");
    json = skeleton::SkeletonJson_createWithAtlas(atlas);
}

// The reader is disposed before the atlas it was made from; textures no longer in use are then
// dropped from the cache so they do not carry into the next test.
Hero::~Hero() {
    skeleton::SkeletonJson_dispose(json);
    skeleton::disposeAtlas(atlas);
    cc::TextureCache::getInstance()->removeUnusedTextures();
}

skeleton::SkeletonData* Hero::read(const std::string& text) { return skeleton::readSkeletonData(json, text.c_str()); }

}  // namespace sktest
