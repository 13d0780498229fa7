// What a player sees: small games run by the game executable, each scene
// saved with GAME_HOST_SCREENSHOT and its pixels compared with what the
// scene asks for. Images are written by the tests with straight alpha.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <png.h>

namespace {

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
};

// The largest difference of one colour channel (alpha left out).
int distance(const Rgba& a, const Rgba& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string show(const Rgba& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

struct PlayerView : ::testing::Test {
    std::string dir;
    std::string out;  // standard output of the last run
    void SetUp() override {
        char tmpl[] = "/tmp/player_view_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        if (!dir.empty()) (void)system(("rm -rf '" + dir + "'").c_str());
    }
    void write(const std::string& name, const std::string& text) {
        FILE* f = fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // A w x h PNG file with straight alpha; texel(x, y from the top).
    void writePng(const std::string& name, int w, int h, const std::function<Rgba(int, int)>& texel) {
        std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = texel(x, y);
                unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b, p[3] = (unsigned char)c.a;
            }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(w);
        image.height = png_uint_32(h);
        image.format = PNG_FORMAT_RGBA;
        ASSERT_TRUE(png_image_write_to_file(&image, (dir + "/" + name).c_str(), 0, px.data(), 0, nullptr));
    }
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
    // Runs the game in the folder for some frames and loads its screenshot.
    void play(Shot* shot, int frames = 3) {
        std::string cmd = "cd '" + dir + "' && env TMPDIR='" + dir + "' GAME_HOST_HEADLESS=1 GAME_HOST_FRAMES=" + std::to_string(frames) +
                          " GAME_HOST_DT=0.016 GAME_HOST_SCREENSHOT=shot.png '" GAME_HOST_BIN "' > out.txt 2> err.txt";
        int status = system(cmd.c_str());
        out = slurp(dir + "/out.txt");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << slurp(dir + "/err.txt");
        EXPECT_EQ(out.find("[LUA ERROR]"), std::string::npos) << out;
        EXPECT_EQ(slurp(dir + "/err.txt").find("[LUA ERROR]"), std::string::npos) << slurp(dir + "/err.txt");
        ASSERT_TRUE(shot->load(dir + "/shot.png"));
    }
    // The value a script printed as "name<TAB>value".
    std::string printed(const std::string& name) const {
        std::string key = "[LUA-print] " + name + "\t";
        size_t at = out.find(key);
        if (at == std::string::npos) return "(not printed)";
        size_t end = out.find('\n', at);
        return out.substr(at + key.size(), end - at - key.size());
    }
};

// Every pixel of the rectangle is within tolerance of what expected gives;
// the first few that are not are reported.
void expectArea(const Shot& s, int x0, int y0, int w, int h, const std::function<Rgba(int, int)>& expected,
                const std::string& what, int tolerance = 1) {
    int wrong = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            Rgba want = expected(x, y), got = s.at(x, y);
            if (distance(want, got) > tolerance && ++wrong <= 3)
                ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << show(got) << ", expected " << show(want);
        }
    EXPECT_EQ(wrong, 0) << what;
}

const Rgba kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// A 1-pixel checker: white where x + y (from the top) is even.
Rgba checker(int x, int y) { return (x + y) % 2 == 0 ? kWhite : kBlack; }

}  // namespace

TEST_F(PlayerView, ASpriteAtScaleOneOnWholePixelsMapsTexelToPixelEverywhereOnTheScreen) {
    writePng("checker.png", 16, 16, checker);
    write("mainEntry.lua", R"(
local director = cc.Director:getInstance()
local size = director:getWinSize()
release_print('zeye', string.format('%.2f', director:getZEye()))
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({ r = 90, g = 90, b = 90, a = 255 }))
for _, at in ipairs({ { 0, 0 }, { 301, 207 }, { size.width - 16, size.height - 16 }, { size.width - 16, 0 } }) do
  local s = cc.Sprite:create('checker.png')
  s:setAnchorPoint(0, 0)
  s:setPosition(at[1], at[2])
  scene:addChild(s)
end
director:runWithScene(scene)
)");
    Shot s;
    play(&s);
    ASSERT_EQ(s.w, 960);
    ASSERT_EQ(s.h, 640);
    EXPECT_EQ(printed("zeye"), "554.26") << "height / (2 tan 30 degrees)";
    struct Place {
        int x, y;
        const char* name;
    };
    const Place places[] = {{0, 0, "bottom left corner"}, {301, 207, "inside"}, {944, 624, "top right corner"},
                            {944, 0, "bottom right corner"}};
    for (const Place& p : places)
        expectArea(s, p.x, p.y, 16, 16, [&](int x, int y) { return checker(x - p.x, 15 - (y - p.y)); }, p.name);
    // Beside the sprites the background is untouched.
    expectArea(s, 317, 207, 4, 16, [](int, int) { return Rgba{90, 90, 90, 255}; }, "right of the inner sprite");
}

TEST_F(PlayerView, FilteredAlphaEdgesShowNeitherDarkRimsNorLightHalos) {
    // Opaque texels beside transparent ones whose colour is the opposite: a
    // sprite enlarged eight times filters across the edge. Over a background
    // of the opaque colour the edge must not show at all.
    struct Case {
        const char* file;
        Rgba opaque, clear;
        Rgba background;
        int x;  // left edge of the sprite and its background
        const char* name;
    };
    const Case cases[] = {
        {"white.png", kWhite, {0, 0, 0, 0}, kWhite, 0, "white edge over white: no dark rim"},
        {"black.png", kBlack, {255, 255, 255, 0}, kBlack, 480, "black edge over black: no light halo"},
        {"red.png", {255, 0, 0, 255}, {0, 255, 0, 0}, {255, 0, 0, 255}, 240, "red edge over red: no green fringe"},
    };
    std::string script = "local scene = cc.Scene:create()\n";
    for (const Case& c : cases) {
        writePng(c.file, 4, 4, [&](int x, int) { return x < 2 ? c.opaque : c.clear; });
        char line[512];
        snprintf(line, sizeof line,
                 "local bg = cc.LayerColor:create({ r = %d, g = %d, b = %d, a = 255 }, 240, 640)\n"
                 "bg:setPosition(%d, 0)\nscene:addChild(bg)\n"
                 "local s = cc.Sprite:create('%s')\ns:setScale(8)\ns:setAnchorPoint(0, 0)\n"
                 "s:setPosition(%d + 100, 300)\nscene:addChild(s)\n"
                 "release_print('%s', tostring(s:getTexture():hasPremultipliedAlpha()))\n",
                 c.background.r, c.background.g, c.background.b, c.x, c.file, c.x, c.file);
        script += line;
    }
    script += R"(
local image = cc.Image:new()
image:initWithImageFile('red.png')
release_print('image', tostring(image:hasPremultipliedAlpha()))
cc.Director:getInstance():runWithScene(scene)
)";
    write("mainEntry.lua", script);
    Shot s;
    play(&s);
    for (const Case& c : cases) {
        EXPECT_EQ(printed(c.file), "true") << c.file;
        expectArea(s, c.x + 96, 296, 40, 40, [&](int, int) { return c.background; }, c.name, 2);
    }
    EXPECT_EQ(printed("image"), "true");
}

TEST_F(PlayerView, ARenderTextureDrawnBackMatchesDrawingStraightToTheScreen) {
    // The same content, left drawn straight, right drawn into a render texture
    // that is drawn over the same background: half-transparent sprites of a
    // colour and of a texture, an additive one, and a half-transparent layer.
    writePng("half.png", 8, 8, [](int, int) { return Rgba{0, 255, 255, 128}; });
    write("mainEntry.lua", R"(
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({ r = 255, g = 100, b = 100, a = 255 }))
local function content()
  local root = cc.Node:create()
  local plain = cc.Sprite:create()
  plain:setTextureRect({ x = 0, y = 0, width = 40, height = 40 })
  plain:setColor({ r = 0, g = 255, b = 255 })
  plain:setOpacity(128)
  plain:setPosition(30, 30)
  root:addChild(plain)
  local textured = cc.Sprite:create('half.png')
  textured:setScale(5)
  textured:setPosition(90, 30)
  root:addChild(textured)
  local layer = cc.LayerColor:create({ r = 0, g = 0, b = 255, a = 100 }, 40, 40)
  layer:setPosition(130, 10)
  root:addChild(layer)
  local over = cc.Sprite:create()
  over:setTextureRect({ x = 0, y = 0, width = 40, height = 40 })
  over:setColor({ r = 0, g = 200, b = 0 })
  over:setOpacity(64)
  over:setPosition(30, 90)
  root:addChild(over)
  local under = cc.Sprite:create('half.png')
  under:setScale(5)
  under:setPosition(30, 90)
  root:addChild(under, -1)
  return root
end
local direct = content()
direct:setPosition(100, 200)
scene:addChild(direct)
local rt = cc.RenderTexture:create(200, 120)
rt:beginWithClear(0, 0, 0, 0)
content():visit()
rt:endToLua()
rt:setPosition(500 + 100, 200 + 60)
scene:addChild(rt)
cc.Director:getInstance():runWithScene(scene)
)");
    Shot s;
    play(&s);
    struct Probe {
        int x, y;
        const char* name;
    };
    const Probe probes[] = {{30, 30, "half-transparent colour"}, {90, 30, "half-transparent texture"},
                            {150, 30, "translucent layer"}, {30, 90, "translucent over translucent"},
                            {5, 5, "nothing drawn"}};
    for (const Probe& p : probes) {
        Rgba direct = s.at(100 + p.x, 200 + p.y), drawnBack = s.at(500 + p.x, 200 + p.y);
        EXPECT_LE(distance(direct, drawnBack), 2) << p.name << ": " << show(drawnBack) << " against " << show(direct);
    }
    // The straight drawing is the blend the scene asks for.
    Rgba half = s.at(130, 230);
    EXPECT_LE(distance(half, Rgba{128, 178, 178, 255}), 2) << show(half);
}

TEST_F(PlayerView, ScreenshotsAreOpaqueAsThePlayerSawThem) {
    // Half-transparent drawing leaves the framebuffer's alpha below 1; the
    // saved frame and a captured screen hold opaque pixels of the same colour.
    write("mainEntry.lua", R"(
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({ r = 200, g = 40, b = 40, a = 128 }))
local s = cc.Sprite:create()
s:setTextureRect({ x = 0, y = 0, width = 100, height = 100 })
s:setOpacity(100)
s:setPosition(200, 200)
scene:addChild(s)
cc.Director:getInstance():runWithScene(scene)
cc.utils:captureScreen(function(ok, file)
  release_print('captured', tostring(ok))
  release_print('file', file)
end, 'captured.png')
)");
    Shot s;
    play(&s);
    EXPECT_EQ(printed("captured"), "true");
    Shot captured;
    ASSERT_EQ(printed("file"), dir + "/captured.png") << "the game's writable path is its TMPDIR";
    ASSERT_TRUE(captured.load(dir + "/captured.png"));
    for (const Shot* shot : {&s, &captured}) {
        const char* which = shot == &s ? "screenshot" : "captured screen";
        ASSERT_EQ(shot->w, 960) << which;
        int translucent = 0;
        for (size_t i = 3; i < shot->px.size(); i += 4)
            if (shot->px[i] != 255) ++translucent;
        EXPECT_EQ(translucent, 0) << which;
        // Black cleared, the layer at half: (100, 20, 20); the white sprite at
        // 100 / 255 over it.
        EXPECT_LE(distance(shot->at(10, 10), Rgba{100, 20, 20, 255}), 2) << which << " " << show(shot->at(10, 10));
        EXPECT_LE(distance(shot->at(200, 200), Rgba{161, 112, 112, 255}), 2) << which << " " << show(shot->at(200, 200));
    }
}
