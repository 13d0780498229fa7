// What a player sees: small games run by the game executable, each scene
// saved with GAME_HOST_SCREENSHOT and its pixels compared with what the
// scene asks for. Images are written by the tests with straight alpha.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game_folder.h"

namespace {

// The largest difference of one colour channel (alpha left out).
int distance(const Rgba& a, const Rgba& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string show(const Rgba& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

struct PlayerView : GameFolderTest {
    std::string out;  // standard output of the last run
    // A w x h PNG file with straight alpha; texel(x, y from the top).
    void writePng(const std::string& name, int w, int h, const std::function<Rgba(int, int)>& texel) {
        std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = texel(x, y);
                unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b,
                p[3] = (unsigned char)c.a;
            }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(w);
        image.height = png_uint_32(h);
        image.format = PNG_FORMAT_RGBA;
        ASSERT_TRUE(png_image_write_to_file(&image, (dir + "/" + name).c_str(), 0, px.data(), 0, nullptr));
    }
    // Runs the game in the folder for some frames and loads its screenshot.
    void play(Shot* shot, int frames = 3) {
        std::string cmd = "cd '" + dir + "' && env XDG_DATA_HOME='" + dir +
                          "/data' GAME_HOST_HEADLESS=1 GAME_HOST_FRAMES=" + std::to_string(frames) +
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
    const Place places[] = {{0, 0, "bottom left corner"},
                            {301, 207, "inside"},
                            {944, 624, "top right corner"},
                            {944, 0, "bottom right corner"}};
    for (const Place& p : places)
        expectArea(
            s, p.x, p.y, 16, 16, [&](int x, int y) { return checker(x - p.x, 15 - (y - p.y)); }, p.name);
    // Beside the sprites the background is untouched.
    expectArea(
        s, 317, 207, 4, 16,
        [](int, int) {
            return Rgba{90, 90, 90, 255};
        },
        "right of the inner sprite");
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
    // Over black, additive blending adds what normal blending shows: the
    // same sprite at opacity 200 both ways must look the same, edges too.
    writePng("glow.png", 4, 4, [](int x, int) { return x < 2 ? Rgba{255, 160, 0, 255} : Rgba{255, 160, 0, 0}; });
    script += R"(
local black = cc.LayerColor:create({ r = 0, g = 0, b = 0, a = 255 }, 240, 640)
black:setPosition(720, 0)
scene:addChild(black)
for i, additive in ipairs({ false, true }) do
  local glow = cc.Sprite:create('glow.png')
  glow:setScale(8)
  glow:setOpacity(200)
  glow:setAnchorPoint(0, 0)
  glow:setPosition(740, 100 + 200 * (i - 1))
  if additive then glow:setBlendFunc(770, 1) end -- GL_SRC_ALPHA, GL_ONE
  scene:addChild(glow)
end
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
        expectArea(
            s, c.x + 96, 296, 40, 40, [&](int, int) { return c.background; }, c.name, 2);
    }
    EXPECT_EQ(printed("image"), "true");
    expectArea(
        s, 740, 100, 32, 32, [&](int x, int y) { return s.at(x, y + 200); }, "additive glow against normal", 2);
    EXPECT_GT(s.at(745, 116).r, 150) << "the glow shows";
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
    const Probe probes[] = {{30, 30, "half-transparent colour"},
                            {90, 30, "half-transparent texture"},
                            {150, 30, "translucent layer"},
                            {30, 90, "translucent over translucent"},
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
    const std::string file = dir + "/data/" + name() + "/captured.png";
    ASSERT_EQ(printed("file"), file) << "the game's writable path is $XDG_DATA_HOME/<game folder>/";
    ASSERT_TRUE(captured.load(file));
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
        EXPECT_LE(distance(shot->at(200, 200), Rgba{161, 112, 112, 255}), 2)
            << which << " " << show(shot->at(200, 200));
    }
}

TEST_F(PlayerView, PresetParticlesAreSoftRoundDots) {
    // Every preset has a texture; one still white particle of size 64 from a
    // preset shows a round dot, full in the middle, fading evenly outwards,
    // with nothing in the corners of its square.
    write("mainEntry.lua", R"(
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({ r = 0, g = 0, b = 0, a = 255 }))
for _, name in ipairs({ 'ParticleFire', 'ParticleFireworks', 'ParticleSun', 'ParticleGalaxy', 'ParticleFlower',
                        'ParticleMeteor', 'ParticleSpiral', 'ParticleExplosion', 'ParticleSmoke', 'ParticleSnow',
                        'ParticleRain' }) do
  local t = cc[name]:create():getTexture()
  release_print(name, t and string.format('%dx%d %s', t:getPixelsWide(), t:getPixelsHigh(),
                                          tostring(t:hasPremultipliedAlpha())) or 'none')
end
local one = cc.ParticleSun:create()
one:setTotalParticles(1)
one:setPosVar({ x = 0, y = 0 })
one:setSpeed(0)
one:setSpeedVar(0)
one:setLife(100)
one:setLifeVar(0)
one:setStartSize(64)
one:setStartSizeVar(0)
one:setEndSize(64)
local white, none = { r = 1, g = 1, b = 1, a = 1 }, { r = 0, g = 0, b = 0, a = 0 }
one:setStartColor(white)
one:setStartColorVar(none)
one:setEndColor(white)
one:setEndColorVar(none)
one:setBlendAdditive(false)
one:setPosition(480, 320)
scene:addChild(one)
-- The same particle additive (as the preset is): over black it adds what the
-- normal blend shows.
local glow = cc.ParticleSun:create()
for _, set in ipairs({ 'setTotalParticles', 'setSpeed', 'setSpeedVar', 'setLifeVar', 'setStartSizeVar' }) do
  glow[set](glow, one['g' .. set:sub(2)](one))
end
glow:setPosVar({ x = 0, y = 0 })
glow:setLife(100)
glow:setStartSize(64)
glow:setEndSize(64)
glow:setStartColor(white)
glow:setStartColorVar(none)
glow:setEndColor(white)
glow:setEndColorVar(none)
glow:setPosition(480, 120)
scene:addChild(glow)
release_print('additive', tostring(glow:isBlendAdditive()))
cc.Director:getInstance():runWithScene(scene)
)");
    Shot s;
    play(&s);
    for (const char* name :
         {"ParticleFire", "ParticleFireworks", "ParticleSun", "ParticleGalaxy", "ParticleFlower", "ParticleMeteor",
          "ParticleSpiral", "ParticleExplosion", "ParticleSmoke", "ParticleSnow", "ParticleRain"})
        EXPECT_EQ(printed(name), "32x32 true") << name;
    // The particle covers 448..511 x 288..351.
    EXPECT_GE(s.at(480, 320).r, 245) << "the middle is full: " << show(s.at(480, 320));
    for (int dx : {-30, 29})
        for (int dy : {-30, 29})
            EXPECT_LE(distance(s.at(480 + dx, 320 + dy), kBlack), 1) << "corner " << dx << ", " << dy;
    // Halfway out the dot is partly covered, the same in every direction
    // (pixel centres 16.5 from the middle).
    Rgba right = s.at(496, 320);
    EXPECT_GT(right.r, 40) << show(right);
    EXPECT_LT(right.r, 215) << show(right);
    for (Rgba other : {s.at(463, 320), s.at(480, 336), s.at(480, 303)})
        EXPECT_LE(distance(other, right), 3) << show(other) << " against " << show(right);
    // Outside its square nothing is drawn.
    EXPECT_LE(distance(s.at(480 + 40, 320), kBlack), 1);
    EXPECT_EQ(printed("additive"), "true");
    expectArea(
        s, 448, 88, 64, 64, [&](int x, int y) { return s.at(x, y + 200); }, "additive particle against normal", 2);
}

TEST_F(PlayerView, ClippingLayoutsAndViewsShowTheirChildrenOnlyInsideTheirBounds) {
    // Each clipping widget of 100 x 100 holds a green layer much larger than
    // itself (400 x 400 from (-150, -150)); a nested pair clips to the overlap
    // of the two; a layout rotated by 45 degrees clips to its own square; a
    // scissor layout drawn into a render texture clips in that texture.
    write("mainEntry.lua", R"(
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({ r = 40, g = 40, b = 40, a = 255 }))
local function big(c)
  local l = cc.LayerColor:create(c or { r = 0, g = 200, b = 0, a = 255 }, 400, 400)
  l:setPosition(-150, -150)
  return l
end
local function layout(kind, x, y)
  local l = ccui.Layout:create()
  l:setContentSize({ width = 100, height = 100 })
  l:setPosition(x, y)
  l:setClippingEnabled(true)
  l:setClippingType(kind)
  return l
end
local stencil = layout(0, 20, 20)
stencil:addChild(big())
scene:addChild(stencil)
local scissor = layout(1, 160, 20)
scissor:addChild(big())
scene:addChild(scissor)
local scroll = ccui.ScrollView:create()
scroll:setContentSize({ width = 100, height = 100 })
scroll:setPosition(300, 20)
scroll:addChild(big())
scene:addChild(scroll)
local list = ccui.ListView:create()
list:setContentSize({ width = 100, height = 100 })
list:setPosition(440, 20)
for i = 1, 3 do
  local item = ccui.Layout:create()
  item:setContentSize({ width = 200, height = 60 })
  item:setBackGroundColorType(1)
  item:setBackGroundColor({ r = 0, g = 200, b = 0 })
  list:pushBackCustomItem(item)
end
scene:addChild(list)
local pages = ccui.PageView:create()
pages:setContentSize({ width = 100, height = 100 })
pages:setPosition(580, 20)
local page = ccui.Layout:create()
page:setContentSize({ width = 100, height = 100 })
page:addChild(big())
pages:addPage(page)
scene:addChild(pages)
for i, kinds in ipairs({ { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } }) do
  local outer = layout(kinds[1], 20 + (i - 1) * 200, 250)
  local inner = layout(kinds[2], 50, 50)
  inner:addChild(big())
  outer:addChild(inner)
  scene:addChild(outer)
end
local turned = layout(0, 850, 100)
turned:setAnchorPoint(0.5, 0.5)
turned:setRotation(45)
turned:addChild(big())
scene:addChild(turned)
local rt = cc.RenderTexture:create(200, 150)
local inside = layout(1, 60, 30)
inside:addChild(big({ r = 200, g = 0, b = 200, a = 255 }))
rt:beginWithClear(0, 0, 0.5, 1)
inside:visit()
rt:endToLua()
rt:setPosition(800, 525)
scene:addChild(rt)
local off = layout(0, 20, 560)
local wide = cc.LayerColor:create({ r = 255, g = 0, b = 0, a = 255 }, 140, 40)
wide:setPosition(-10, -10)
off:addChild(wide)
off:setClippingEnabled(false)
scene:addChild(off)
cc.Director:getInstance():runWithScene(scene)
)");
    Shot s;
    play(&s);
    const Rgba green{0, 200, 0, 255}, grey{40, 40, 40, 255}, magenta{200, 0, 200, 255}, navy{0, 0, 128, 255};
    struct Box {
        int x, y;
        const char* name;
    };
    // The widget's own square is green; a band of 20 pixels around it is not.
    const Box boxes[] = {{20, 20, "stencil layout"},
                         {160, 20, "scissor layout"},
                         {300, 20, "scroll view"},
                         {440, 20, "list view"},
                         {580, 20, "page view"}};
    for (const Box& b : boxes) {
        expectArea(
            s, b.x, b.y, 100, 100, [&](int, int) { return green; }, b.name);
        expectArea(
            s, b.x + 100, b.y, 20, 120, [&](int, int) { return grey; }, std::string(b.name) + ", right of it");
        expectArea(
            s, b.x, b.y + 100, 100, 20, [&](int, int) { return grey; }, std::string(b.name) + ", above it");
    }
    expectArea(
        s, 0, 0, 20, 120, [&](int, int) { return grey; }, "left of the stencil layout");
    const char* nested[] = {"stencil in stencil", "scissor in stencil", "stencil in scissor", "scissor in scissor"};
    for (int i = 0; i < 4; ++i) {
        int x = 20 + i * 200;
        // Outer: x..x+100, 250..350; inner: x+50..x+150, 300..400.
        expectArea(
            s, x + 50, 300, 50, 50, [&](int, int) { return green; }, std::string(nested[i]) + ", overlap");
        expectArea(
            s, x, 250, 50, 100, [&](int, int) { return grey; }, std::string(nested[i]) + ", outer only");
        expectArea(
            s, x + 100, 300, 50, 100, [&](int, int) { return grey; }, std::string(nested[i]) + ", inner only");
        expectArea(
            s, x + 50, 350, 50, 50, [&](int, int) { return grey; }, std::string(nested[i]) + ", above the outer");
    }
    // The turned square: its middle and the middles of its edges' insides are
    // green, the corners of its bounding box are not.
    EXPECT_EQ(distance(s.at(850, 100), green), 0);
    EXPECT_EQ(distance(s.at(850 + 60, 100), green), 0);
    EXPECT_EQ(distance(s.at(850, 100 + 60), green), 0);
    for (int dx : {-60, 60})
        for (int dy : {-60, 60}) EXPECT_EQ(distance(s.at(850 + dx, 100 + dy), grey), 0) << dx << ", " << dy;
    // In the render texture (placed at 700..900 x 450..600) the layout covers
    // 60..160 x 30..130 of its 200 x 150 pixels.
    expectArea(
        s, 760, 480, 100, 100, [&](int, int) { return magenta; }, "scissor in a render texture");
    expectArea(
        s, 700, 450, 60, 150, [&](int, int) { return navy; }, "render texture, left of the layout");
    expectArea(
        s, 860, 450, 40, 150, [&](int, int) { return navy; }, "render texture, right of the layout");
    expectArea(
        s, 760, 450, 100, 30, [&](int, int) { return navy; }, "render texture, below the layout");
    // Clipping turned off again shows the whole child.
    EXPECT_EQ(distance(s.at(12, 552), Rgba{255, 0, 0, 255}), 0) << "unclipped child below its layout";
}

}  // namespace
