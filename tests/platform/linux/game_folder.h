// A temporary game folder for tests that run the game executable: made before
// each test and removed after it, with the files a test writes into it, and
// the screenshots the game saves there, and the game's writable folder in the
// tests' data home.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct GameFolderTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/game_folder_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        if (dir.empty()) return;
        (void)system(("rm -rf '" + dir + "'").c_str());
        // The game's writable folder, when a run made it in the tests' data home.
        if (const char* data = getenv("XDG_DATA_HOME"))
            if (data[0] == '/') (void)system(("rm -rf '" + std::string(data) + "/" + name() + "'").c_str());
    }
    // The folder's own name: the game's name, which names its writable folder.
    std::string name() const { return dir.substr(dir.find_last_of('/') + 1); }
    void write(const std::string& name, const std::string& text) {
        FILE* f = fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // The whole file, or "" when it cannot be read.
    static std::string slurp(const std::string& path) {
        std::string s;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            fclose(f);
        }
        return s;
    }
};

struct Rgba {
    int r, g, b, a;
};

// An RGBA image read back from a PNG file, top row first.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool load(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGBA;
        px.resize(PNG_IMAGE_SIZE(image));
        w = int(image.width);
        h = int(image.height);
        return png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) != 0;
    }
    // The colour at a point of the game's coordinates (origin bottom left).
    Rgba at(int x, int y) const {
        const unsigned char* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The same without alpha, as a list that compares and prints whole.
    std::vector<int> rgb(int x, int y) const {
        Rgba c = at(x, y);
        return {c.r, c.g, c.b};
    }
};
