// Files that a loader reads whole are looked at first: a 1 GiB file (sparse,
// so it costs no disk) whose first bytes are not of the loader's format is
// refused with one line having read only those bytes, on every road that
// reads images, tile maps, editor files, property lists and TMX maps. The bytes the
// process read (/proc/self/io) show that the rest was not read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "2d/Particle.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/TextureCache.h"
#include "studio/CSLoader.h"
#include "tilemap/TMX.h"
#include "tilemap/TileMapAtlas.h"

namespace {

const long long kGiB = 1LL << 30;

// The bytes this process has read through system calls so far.
long long bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return -1;
}

// A file of `size` bytes that begins with `head`; the rest is a hole.
bool sparseFile(const std::string& path, const std::string& head, long long size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, head.data(), head.size()) == ssize_t(head.size()) && ftruncate(fd, off_t(size)) == 0;
    return close(fd) == 0 && ok;
}

std::string be32(unsigned v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A PNG signature and the start of an IHDR chunk for an image of w x h.
std::string pngHead(unsigned w, unsigned h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\0\0\0", 5);
}

TEST(WholeFileReads, AFileNotOfItsLoadersFormatIsRefusedFromItsFirstBytes) {
    ASSERT_GE(bytesRead(), 0) << "/proc/self/io is not readable";
    char pattern[] = "/tmp/whole-reads-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = std::string(pattern) + "/";
    cc::Director::getInstance()->setFixedDeltaTime(1.f / 60.f);
    cc::Director::getInstance()->mainLoop();  // its one line of a run without a GL context
    const std::string zeros(64, '\0');
    struct Case {
        const char* what;
        const char* name;
        std::string head;
        std::function<bool(const std::string&)> load;  // true when it loaded
        const char* reason;                            // in the one line
    } cases[] = {
        {"an image", "zeros.png", zeros, [](const std::string& p) { return cc::Image::create()->initWithImageFile(p); },
         "format not supported"},
        {"an image of a side past 16384", "wide.png", pngHead(20000, 16),
         [](const std::string& p) { return cc::Image::create()->initWithImageFile(p); }, "size out of range"},
        {"a texture", "zeros.jpg", zeros,
         [](const std::string& p) { return cc::TextureCache::getInstance()->addImage(p) != nullptr; },
         "format not supported"},
        {"a texture loaded again", "again.png", zeros,
         [](const std::string& p) { return cc::TextureCache::getInstance()->reloadTexture(p); },
         "format not supported"},
        {"a texture loaded in the background", "async.png", "GIF89a" + zeros,
         [](const std::string& p) {
             bool called = false, loaded = false;
             cc::TextureCache::getInstance()->addImageAsync(p, [&](cc::Texture2D* t) {
                 called = true;
                 loaded = t != nullptr;
             });
             for (int frame = 0; frame < 3 && !called; ++frame) cc::Director::getInstance()->mainLoop();
             return !called || loaded;
         },
         "format not supported"},
        {"a sprite", "sprite.png", zeros, [](const std::string& p) { return cc::Sprite::create(p) != nullptr; },
         "format not supported"},
        {"a tile map's TGA map", "map.tga", zeros,
         [](const std::string& p) { return cc::TileMapAtlas::create("tiles.png", p, 8, 8) != nullptr; },
         "not a TGA map"},
        {"a node file", "node.json", zeros, [](const std::string& p) { return cc::CSLoader::createNode(p) != nullptr; },
         "does not begin with a JSON object"},
        {"a node file of text", "text.json", "  \n[1, 2, 3]",
         [](const std::string& p) { return cc::CSLoader::createNode(p) != nullptr; },
         "does not begin with a JSON object"},
        {"a property list", "frames.plist", zeros,
         [](const std::string& p) { return !cc::FileUtils::getInstance()->getValueMapFromFile(p).empty(); },
         "does not begin with an XML document"},
        {"a sprite frame list", "sheet.plist", zeros,
         [](const std::string& p) {
             cc::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(p);
             return false;
         },
         "does not begin with an XML document"},
        {"a particle file", "fire.plist", zeros,
         [](const std::string& p) { return cc::ParticleSystemQuad::create(p) != nullptr; }, "is not an emitter file"},
        {"a TMX map", "level.tmx", "{\"not\": \"xml\"}",
         [](const std::string& p) { return cc::TMXTiledMap::create(p) != nullptr; },
         "does not begin with an XML document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + c.name;
        ASSERT_TRUE(sparseFile(path, c.head, kGiB)) << path;
        cc::LogSink::getInstance()->clear();
        const long long before = bytesRead();
        EXPECT_FALSE(c.load(path));
        const long long read = bytesRead() - before;
        EXPECT_LT(read, 1 << 20) << "bytes read";
        const std::vector<std::string> lines = cc::LogSink::getInstance()->lines();
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0] + " / " + lines.back());
        EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        std::remove(path.c_str());
    }
    cc::TextureCache::destroyInstance();
    EXPECT_EQ(rmdir(pattern), 0);
}

}  // namespace
