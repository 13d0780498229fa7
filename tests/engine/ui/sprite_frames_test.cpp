// Widgets given sprite frames of a sheet (TextureResType PLIST) show each
// frame as a sprite of it shows it: upright when the sheet stores it rotated,
// in its original size with the trimmed part at its offset. Each widget and a
// sprite of the same frame are drawn into a render texture in the headless GL
// context and their pixels compared; stretched nine-slice images and filled
// parts of bars are checked pixel by pixel. With GAME_HOST_TEST_PNG_DIR set,
// every read is also written there as a PNG file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/Texture2D.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/Scale9Sprite.h"

using namespace cc;
using namespace cc::ui;

namespace frames_test {

struct RGBA {
    int r, g, b, a;
    bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const RGBA kYellow{255, 255, 0, 255}, kCyan{0, 255, 255, 255}, kMagenta{255, 0, 255, 255}, kNone{0, 0, 0, 0};

constexpr int kShotSize = 48;

// A render texture's pixels, addressed by point (y up).
class Shot {
public:
    Shot(RenderTexture* rt, const std::string& name) {
        Image* image = rt ? rt->newImage(true) : nullptr;
        if (!image) {
            ADD_FAILURE() << "no image";
            return;
        }
        _w = image->getWidth();
        _h = image->getHeight();
        _rgba.assign(image->getData(), image->getData() + image->getDataLen());
        if (const char* dir = std::getenv("GAME_HOST_TEST_PNG_DIR"))
            image->saveToFile(std::string(dir) + "/frames-" + name + ".png", false);
        image->release();
    }
    RGBA at(int x, int y) const {
        if (x < 0 || y < 0 || x >= _w || y >= _h) return {-1, -1, -1, -1};
        const unsigned char* p = &_rgba[(size_t(_h - 1 - y) * size_t(_w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void expect(int x, int y, const RGBA& want, const std::string& what) const {
        RGBA got = at(x, y);
        EXPECT_TRUE(got == want) << what << " at (" << x << ", " << y << "): got " << got.r << " " << got.g << " "
                                 << got.b << " " << got.a << ", want " << want.r << " " << want.g << " " << want.b
                                 << " " << want.a;
    }
    // Every pixel for which `where` holds equals the other shot's; the others
    // are empty. Reports the first few that differ.
    void expectSame(
        const Shot& other, const std::string& what,
        const std::function<bool(int, int)>& where = [](int, int) { return true; }) const {
        int wrong = 0;
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                RGBA want = where(x, y) ? other.at(x, y) : kNone;
                RGBA got = at(x, y);
                if (got == want) continue;
                if (++wrong <= 4)
                    ADD_FAILURE() << what << " at (" << x << ", " << y << "): got " << got.r << " " << got.g << " "
                                  << got.b << " " << got.a << ", want " << want.r << " " << want.g << " " << want.b
                                  << " " << want.a;
            }
        EXPECT_EQ(wrong, 0) << what << ": pixels that differ";
    }

private:
    int _w = 0, _h = 0;
    std::vector<unsigned char> _rgba;
};

Shot draw(Node* node, const std::string& name) {
    RenderTexture* rt = RenderTexture::create(kShotSize, kShotSize);
    EXPECT_NE(rt, nullptr);
    if (rt) {
        rt->beginWithClear(0, 0, 0, 0);
        node->visit();
        rt->end();
    }
    return Shot(rt, name);
}

// Four quarters of an image w x h: red top left, green top right, blue bottom
// left, white bottom right.
RGBA quarter(int x, int y, int w, int h) {
    bool top = y < h / 2, left = x < w / 2;
    return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
}

// A 16 x 8 sheet of three frames packed as a texture packer packs them; every
// texel that is not a frame's is magenta, the sheet's next image.
//  "turned": an 8 x 4 image of quarters stored rotated, at (0, 0), 4 wide and 8 high.
//  "corner": an 8 x 8 image trimmed to its 4 x 4 top right corner (yellow
//            above, cyan below), stored at (4, 0); offset (2, 2).
//  "both":   an 8 x 8 image trimmed to its 6 x 4 bottom left part (quarters),
//            stored rotated at (8, 0), 4 wide and 6 high; offset (-1, -2).
class Sheet {
public:
    static constexpr int W = 16, H = 8;
    Sheet() : _rgba(size_t(W * H), kMagenta) {
        // A rotated image's upright column u is the texture's row u, and its
        // upright row r from the top is the texture's column (height - 1 - r).
        for (int u = 0; u < 8; ++u)
            for (int r = 0; r < 4; ++r) set(0 + (4 - 1 - r), 0 + u, quarter(u, r, 8, 4));
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) set(4 + x, y, y < 2 ? kYellow : kCyan);
        for (int u = 0; u < 6; ++u)
            for (int r = 0; r < 4; ++r) set(8 + (4 - 1 - r), 0 + u, quarter(u, r, 6, 4));
    }
    Texture2D* texture() const {
        std::vector<unsigned char> bytes;
        for (const RGBA& c : _rgba)
            bytes.insert(bytes.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b, (unsigned char)c.a});
        auto* image = new Image();
        EXPECT_TRUE(image->initWithRGBAData(bytes.data(), W, H));
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithImage(image));
        image->release();
        texture->setAliasTexParameters();
        texture->autorelease();
        return texture;
    }

private:
    void set(int x, int y, const RGBA& c) { _rgba[size_t(y * W + x)] = c; }
    std::vector<RGBA> _rgba;
};

struct FrameCase {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases = {
        {"turned", Rect(0, 0, 8, 4), true, Vec2(0, 0), Size(8, 4)},
        {"corner", Rect(4, 0, 4, 4), false, Vec2(2, 2), Size(8, 8)},
        {"both", Rect(8, 0, 6, 4), true, Vec2(-1, -2), Size(8, 8)},
    };
    return cases;
}

class SpriteFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(64, 64));
        Texture2D* texture = Sheet().texture();
        for (const FrameCase& c : frameCases())
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, c.rect, c.rotated,
                                                                                           c.offset, c.original),
                                                            c.name);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The node about the shot's middle, four times its size.
    static Node* placed(Node* node) {
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(Vec2(kShotSize / 2.f, kShotSize / 2.f));
        node->setScale(4.f);
        return node;
    }
    static Shot spriteShot(const std::string& frame) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) sprite = Sprite::create();
        return draw(placed(sprite), "sprite-" + frame);
    }
};

using P = Widget::TextureResType;

struct WidgetKind {
    const char* name;
    std::function<Node*(const std::string& frame)> make;
};

Size originalOf(const std::string& frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return f ? f->getOriginalSize() : Size::ZERO;
}

// Nine-sliced widgets take the size they are given: that of the frame.
std::vector<WidgetKind> widgetKinds() {
    return {
        {"Scale9Sprite", [](const std::string& f) { return Scale9Sprite::createWithSpriteFrameName(f); }},
        {"Scale9Sprite-plain",
         [](const std::string& f) {
             Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName(f);
             s->setScale9Enabled(false);
             return s;
         }},
        {"ImageView", [](const std::string& f) { return ImageView::create(f, P::PLIST); }},
        {"ImageView-nine-slice",
         [](const std::string& f) {
             ImageView* v = ImageView::create(f, P::PLIST);
             v->setScale9Enabled(true);
             v->setContentSize(originalOf(f));
             return v;
         }},
        {"Button", [](const std::string& f) { return Button::create(f, "", "", P::PLIST); }},
        {"Button-nine-slice",
         [](const std::string& f) {
             Button* b = Button::create(f, "", "", P::PLIST);
             b->setScale9Enabled(true);
             b->setContentSize(originalOf(f));
             return b;
         }},
        {"Button-disabled",
         [](const std::string& f) {
             Button* b = Button::create(f, f, f, P::PLIST);
             b->setEnabled(false);
             return b;
         }},
        {"CheckBox", [](const std::string& f) { return CheckBox::create(f, "", "", "", "", P::PLIST); }},
        {"CheckBox-cross",
         [](const std::string& f) {
             // The cross alone, over a box of the frame's size.
             CheckBox* c = CheckBox::create("", "", f, "", "", P::PLIST);
             c->ignoreContentAdaptWithSize(false);
             c->setContentSize(originalOf(f));
             c->setSelected(true);
             return c;
         }},
        {"LoadingBar", [](const std::string& f) { return LoadingBar::create(f, P::PLIST, 100.f); }},
        {"LoadingBar-nine-slice",
         [](const std::string& f) {
             LoadingBar* l = LoadingBar::create(f, P::PLIST, 100.f);
             l->setScale9Enabled(true);
             l->setContentSize(originalOf(f));
             return l;
         }},
        {"Slider-bar",
         [](const std::string& f) {
             Slider* s = Slider::create();
             s->loadBarTexture(f, P::PLIST);
             return s;
         }},
        {"Slider-progress",
         [](const std::string& f) {
             // The progress bar alone, over a bar of the frame's size.
             Slider* s = Slider::create();
             s->loadProgressBarTexture(f, P::PLIST);
             s->ignoreContentAdaptWithSize(false);
             s->setContentSize(originalOf(f));
             s->setPercent(100);
             return s;
         }},
        {"Slider-ball",
         [](const std::string& f) {
             // The ball alone, at the middle of a bar of the frame's size.
             Slider* s = Slider::create();
             s->loadSlidBallTextureNormal(f, P::PLIST);
             s->ignoreContentAdaptWithSize(false);
             s->setContentSize(originalOf(f));
             s->setPercent(50);
             return s;
         }},
        {"Layout-background",
         [](const std::string& f) {
             Layout* l = Layout::create();
             l->setBackGroundImage(f, P::PLIST);
             l->setContentSize(originalOf(f));
             return l;
         }},
    };
}

}  // namespace frames_test

using namespace frames_test;

// The sprites that the widgets are compared with draw each frame upright and
// in place.
TEST_F(SpriteFrames, ASpriteDrawsEachFrameUprightWithItsTrimmedPartInPlace) {
    // Four pixels to a point; the original image stands about (24, 24).
    Shot turned = spriteShot("turned");  // 32 x 16: x 8..40, y 16..32
    turned.expect(10, 30, kRed, "turned: top left");
    turned.expect(38, 30, kGreen, "turned: top right");
    turned.expect(10, 18, kBlue, "turned: bottom left");
    turned.expect(38, 18, kWhite, "turned: bottom right");
    turned.expect(24, 34, kNone, "turned: above");
    Shot corner = spriteShot("corner");  // 32 x 32: x 8..40, y 8..40; trimmed x 24..40, y 24..40
    corner.expect(30, 38, kYellow, "corner: the trimmed part's top");
    corner.expect(30, 26, kCyan, "corner: the trimmed part's bottom");
    corner.expect(12, 36, kNone, "corner: the trimmed margin");
    corner.expect(30, 12, kNone, "corner: the trimmed margin");
    Shot both = spriteShot("both");  // trimmed x 8..32, y 8..24
    both.expect(10, 22, kRed, "both: top left");
    both.expect(30, 22, kGreen, "both: top right");
    both.expect(10, 10, kBlue, "both: bottom left");
    both.expect(30, 10, kWhite, "both: bottom right");
    both.expect(36, 10, kNone, "both: the trimmed margin");
    both.expect(10, 30, kNone, "both: the trimmed margin");
}

// Every widget that takes a frame draws it as the sprite does, and a trimmed
// frame's widget has the frame's original size.
TEST_F(SpriteFrames, EveryWidgetDrawsAFrameAsASpriteOfItDoes) {
    for (const FrameCase& frame : frameCases()) {
        Shot want = spriteShot(frame.name);
        for (const WidgetKind& kind : widgetKinds()) {
            std::string what = std::string(kind.name) + "-" + frame.name;
            SCOPED_TRACE(what);
            Node* node = kind.make(frame.name);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getContentSize(), frame.original) << "the frame's original size";
            draw(placed(node), what).expectSame(want, what);
        }
    }
}

// A nine-slice image stretched beyond its size cuts its original size by the
// cap insets: a trimmed frame's margin stays empty where it falls, and a
// rotated frame's corners stay its corners.
TEST_F(SpriteFrames, ANineSliceFrameStretchesItsOriginalImage) {
    {
        // "corner", insets 2 from each edge, at 16 x 16: columns 0..2, 2..14,
        // 14..16 from the source's 0..2, 2..6, 6..8 (and the same rows). The
        // trimmed part (x 4..8, y 0..4 from the top) lands at x 8..16, y 0..8.
        Button* button = Button::create("corner", "", "", P::PLIST);
        button->setScale9Enabled(true);
        button->setCapInsets(Rect(2, 2, 4, 4));
        button->setContentSize(Size(16, 16));
        placed(button)->setScale(2.f);  // x 8..40, y 8..40
        Shot shot = draw(button, "stretched-corner");
        auto at = [](float x, float yFromTop) { return std::make_pair(int(8 + 2 * x), int(40 - 2 * yFromTop)); };
        struct Probe {
            float x, y;
            RGBA want;
            const char* what;
        } probes[] = {
            {12, 1, kYellow, "the top corner row"}, {15, 1, kYellow, "the top right corner"},
            {9, 4, kCyan, "the stretched middle"},  {15, 6, kCyan, "the right edge"},
            {4, 5, kNone, "the margin, stretched"}, {12, 12, kNone, "the margin below"},
            {1, 1, kNone, "the top left corner"},   {15, 15, kNone, "the bottom right corner"},
        };
        for (const Probe& p : probes) {
            auto xy = at(p.x, p.y);
            shot.expect(xy.first, xy.second, p.want, p.what);
        }
    }
    {
        // "turned" at 16 x 8 with insets (2, 1, 4, 2): each corner keeps its quarter.
        ImageView* view = ImageView::create("turned", P::PLIST);
        view->setScale9Enabled(true);
        view->setCapInsets(Rect(2, 1, 4, 2));
        view->setContentSize(Size(16, 8));
        placed(view)->setScale(2.f);  // x 8..40, y 16..32
        Shot shot = draw(view, "stretched-turned");
        shot.expect(10, 31, kRed, "the top left corner");
        shot.expect(38, 31, kGreen, "the top right corner");
        shot.expect(10, 17, kBlue, "the bottom left corner");
        shot.expect(38, 17, kWhite, "the bottom right corner");
        shot.expect(20, 28, kRed, "the stretched top left");
        shot.expect(28, 20, kWhite, "the stretched bottom right");
    }
}

// A plain bar shows the filled part of the frame's original image: the part
// of the trimmed texels that lies in it, where the whole frame shows them.
TEST_F(SpriteFrames, ABarOfATrimmedFrameShowsThePartOfItsOriginalImage) {
    for (const FrameCase& frame : frameCases()) {
        Shot whole = spriteShot(frame.name);
        for (LoadingBar::Direction direction : {LoadingBar::Direction::LEFT, LoadingBar::Direction::RIGHT}) {
            bool left = direction == LoadingBar::Direction::LEFT;
            for (float percent : {25.f, 50.f, 75.f}) {
                std::string what = std::string("bar-") + frame.name + (left ? "-left-" : "-right-") +
                                   std::to_string(int(percent));
                SCOPED_TRACE(what);
                LoadingBar* bar = LoadingBar::create(frame.name, P::PLIST, percent);
                bar->setDirection(direction);
                EXPECT_EQ(bar->getContentSize(), frame.original);
                // The shown part of the image, in the shot: the original
                // image spans 32 pixels from x 8.
                float shown = 32.f * percent / 100.f;
                float from = left ? 8.f : 40.f - shown, to = left ? 8.f + shown : 40.f;
                draw(placed(bar), what).expectSame(whole, what, [&](int x, int) {
                    return float(x) + 0.5f > from && float(x) + 0.5f < to;
                });
            }
        }
    }
}
