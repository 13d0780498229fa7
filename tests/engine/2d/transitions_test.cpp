// Frames of scene transitions as the player sees them: a red scene gives way
// to a blue one over one second, run by the director at a fixed step in the
// headless GL context; the frame at a quarter, a half and three quarters of
// the duration is read back (and written as a PNG file into the test's temp
// folder, or GAME_HOST_TEST_PNG_DIR) and compared with what the transition's
// name promises.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/Layer.h"
#include "2d/Scene.h"
#include "2d/Transition.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"

using namespace cc;

namespace {

constexpr int kW = 80, kH = 60;
constexpr float kStep = 1.f / 16.f;

struct RGB {
    int r, g, b;
};
const RGB kOut{255, 0, 0}, kIn{0, 0, 255}, kBlack{0, 0, 0};

bool near(const RGB& a, const RGB& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string shotDir() {
    if (const char* dir = std::getenv("GAME_HOST_TEST_PNG_DIR")) return std::string(dir) + "/";
    static std::string dir = [] {
        // Inside the writable path: the engine writes nowhere else.
        std::string d = FileUtils::getInstance()->getWritablePath() + "transitions-" + std::to_string(getpid()) + "/";
        FileUtils::getInstance()->createDirectory(d);
        return d;
    }();
    return dir;
}

// The last frame, addressed by window pixel (y up).
class Frame {
public:
    explicit Frame(const std::string& name) {
        std::string path = shotDir() + name + ".png";
        if (!GLContext::saveFrame(path)) {
            ADD_FAILURE() << "no frame written to " << path;
            return;
        }
        Image* image = new Image();
        if (image->initWithImageFile(path)) {
            _w = image->getWidth();
            _h = image->getHeight();
            _channels = _w && _h ? int(image->getDataLen() / (ssize_t(_w) * _h)) : 0;
            _data.assign(image->getData(), image->getData() + image->getDataLen());
        }
        image->release();
        EXPECT_EQ(_w, kW) << name;
        EXPECT_EQ(_h, kH) << name;
    }
    RGB at(int x, int y) const {
        if (x < 0 || y < 0 || x >= _w || y >= _h || _channels < 3) return {-1, -1, -1};
        const unsigned char* p = &_data[(size_t(_h - 1 - y) * size_t(_w) + size_t(x)) * size_t(_channels)];
        return {p[0], p[1], p[2]};
    }
    // The share of the frame's pixels within the tolerance of the colour.
    double share(const RGB& c, int tolerance = 6) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += near(at(x, y), c, tolerance);
        return double(n) / double(kW * kH);
    }

private:
    int _w = 0, _h = 0, _channels = 0;
    std::vector<unsigned char> _data;
};

Scene* colourScene(const RGB& c) {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(Color4B(GLubyte(c.r), GLubyte(c.g), GLubyte(c.b), 255)));
    return s;
}

class Transitions : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(kW, kH));
        Director* d = Director::getInstance();
        d->setOpenGLView(GLViewImpl::createWithRect("transitions", Rect(0, 0, kW, kH)));
        d->setFixedDeltaTime(kStep);
        // A scene runs (each case replaces it with its red one).
        if (!d->getRunningScene() && d->getSceneCount() == 0) d->runWithScene(Scene::create());
        frames(1);
        ASSERT_NE(d->getRunningScene(), nullptr);
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop();
    }
};

// One frame of a transition: the frame read back at a quarter (1, 2, 3) of
// the duration.
using Check = std::function<void(const Frame&, int quarter)>;

struct Case {
    const char* name;
    std::function<Scene*(float, Scene*)> make;
    Check check;
};

// Runs the transition from the red scene to a blue one over one second and
// checks the frames at each quarter; the blue scene runs at the end.
void runCase(const Case& c) {
    SCOPED_TRACE(c.name);
    Director* d = Director::getInstance();
    Scene* out = colourScene(kOut);
    d->replaceScene(out);
    for (int i = 0; i < 2; ++i) d->mainLoop();
    ASSERT_EQ(d->getRunningScene(), out);
    Scene* in = colourScene(kIn);
    Scene* t = c.make(1.f, in);
    ASSERT_NE(t, nullptr);
    d->replaceScene(t);
    // One frame enters the transition, one makes the first step at time 0.
    for (int i = 0; i < 2; ++i) d->mainLoop();
    for (int q = 1; q <= 3; ++q) {
        for (int i = 0; i < 4; ++i) d->mainLoop();
        SCOPED_TRACE("quarter " + std::to_string(q));
        c.check(Frame(std::string(c.name) + "-" + std::to_string(q)), q);
    }
    for (int i = 0; i < 8; ++i) d->mainLoop();
    EXPECT_EQ(d->getRunningScene(), in);
    Frame end(std::string(c.name) + "-end");
    EXPECT_GT(end.share(kIn), 0.99);
}

// Every pixel is the blend of the colours a over b with the weight w of a.
Check blended(std::function<RGB(int)> a, std::function<RGB(int)> b, std::function<double(int)> w) {
    return [=](const Frame& f, int q) {
        RGB ca = a(q), cb = b(q);
        double k = w(q);
        RGB want{int(std::lround(ca.r * k + cb.r * (1 - k))), int(std::lround(ca.g * k + cb.g * (1 - k))),
                 int(std::lround(ca.b * k + cb.b * (1 - k)))};
        EXPECT_GT(f.share(want, 4), 0.99)
            << "want " << want.r << " " << want.g << " " << want.b << ", centre " << f.at(kW / 2, kH / 2).r << " "
            << f.at(kW / 2, kH / 2).g << " " << f.at(kW / 2, kH / 2).b;
    };
}

// The wipes: `showsIn(x, y, t)` says where the blue scene shows at time t.
// Pixels whose neighbourhood lies on both sides of the edge are not judged.
Check wipe(std::function<bool(float, float, float)> showsIn, std::function<double(double)> share = nullptr) {
    return [=](const Frame& f, int q) {
        float t = float(q) / 4.f;
        int wrong = 0, judged = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                bool in = showsIn(cx, cy, t);
                bool clear = true;
                for (float dx : {-1.5f, 1.5f})
                    for (float dy : {-1.5f, 1.5f}) clear = clear && showsIn(cx + dx, cy + dy, t) == in;
                if (!clear) continue;
                ++judged;
                if (!near(f.at(x, y), in ? kIn : kOut, 6)) ++wrong;
            }
        EXPECT_GT(judged, kW * kH / 2);
        EXPECT_EQ(wrong, 0) << "of " << judged << " pixels";
        EXPECT_NEAR(f.share(kIn), share ? share(t) : t, 0.06);
    };
}

// Clockwise angle from straight up about the middle, in turns (0 to 1).
float turnFromTop(float x, float y) {
    float a = std::atan2(x - kW / 2.f, y - kH / 2.f) / (2.f * 3.14159265f);
    return a < 0.f ? a + 1.f : a;
}

// The tile effects: the blue scene shows where tiles are gone, growing over
// time, first at the corner `first`; only the two scenes' colours show.
Check tiles(int firstX, int firstY, int lastX, int lastY) {
    auto shares = std::make_shared<std::vector<double>>();
    return [=](const Frame& f, int q) {
        double in = f.share(kIn), out = f.share(kOut);
        EXPECT_GT(in + out, 0.97) << "only the two scenes show";
        if (q == 2) {
            EXPECT_GT(in, 0.1);
            EXPECT_GT(out, 0.1);
            EXPECT_TRUE(near(f.at(firstX, firstY), kIn, 6)) << "the tiles leave this corner first";
            EXPECT_TRUE(near(f.at(lastX, lastY), kOut, 6)) << "and this one last";
        }
        if (q == 1) shares->clear();
        if (!shares->empty()) {
            EXPECT_GT(in, shares->back()) << "more of the incoming scene shows";
        }
        shares->push_back(in);
    };
}

// The flips: at a quarter the outgoing scene is turned edge-wards (its
// middle shows, the background beside it), at the half neither scene faces
// the player, at three quarters the incoming scene turns in.
Check flip() {
    return [](const Frame& f, int q) {
        double black = f.share(kBlack);
        if (q == 2) {
            EXPECT_GT(black, 0.9) << "the scenes stand edge-on";
            return;
        }
        const RGB& shown = q == 1 ? kOut : kIn;
        const RGB& hidden = q == 1 ? kIn : kOut;
        EXPECT_TRUE(near(f.at(kW / 2, kH / 2), shown, 6)) << "the turned scene's middle";
        EXPECT_GT(black, 0.1) << "turned: the background shows beside it";
        EXPECT_LT(black, 0.9);
        EXPECT_LT(f.share(hidden), 0.01);
    };
}

TEST_F(Transitions, FadesShowTheirColourAndCrossFadesBlendTheScenes) {
    const RGB green{0, 255, 0};
    std::vector<Case> cases = {
        {"fade-green", [&](float t, Scene* s) { return TransitionFade::create(t, s, Color3B(0, 255, 0)); },
         // The colour comes over the red scene, covers all at the half, then
         // leaves the blue one.
         blended([&](int) { return green; }, [](int q) { return q < 2 ? kOut : kIn; },
                 [](int q) { return q == 2 ? 1.0 : 0.5; })},
        {"fade-black", [](float t, Scene* s) { return TransitionFade::create(t, s); },
         blended([](int) { return kBlack; }, [](int q) { return q < 2 ? kOut : kIn; },
                 [](int q) { return q == 2 ? 1.0 : 0.5; })},
        {"crossfade", [](float t, Scene* s) { return TransitionCrossFade::create(t, s); },
         blended([](int) { return kOut; }, [](int) { return kIn; }, [](int q) { return 1.0 - q / 4.0; })},
    };
    for (const Case& c : cases) runCase(c);
}

TEST_F(Transitions, ProgressWipesUncoverTheIncomingSceneByTheirShape) {
    std::vector<Case> cases = {
        {"radial-ccw", [](float t, Scene* s) { return TransitionProgressRadialCCW::create(t, s); },
         // The red sweep, clockwise from the top, shrinks back to the top.
         wipe([](float x, float y, float t) { return turnFromTop(x, y) >= 1.f - t; })},
        {"radial-cw", [](float t, Scene* s) { return TransitionProgressRadialCW::create(t, s); },
         wipe([](float x, float y, float t) { return 1.f - turnFromTop(x, y) >= 1.f - t; })},
        {"horizontal", [](float t, Scene* s) { return TransitionProgressHorizontal::create(t, s); },
         wipe([](float x, float, float t) { return x < t * kW; })},
        {"vertical", [](float t, Scene* s) { return TransitionProgressVertical::create(t, s); },
         wipe([](float, float y, float t) { return y > (1.f - t) * kH; })},
        {"in-out", [](float t, Scene* s) { return TransitionProgressInOut::create(t, s); },
         wipe([](float x, float y,
                 float t) { return std::abs(x - kW / 2.f) < t * kW / 2.f && std::abs(y - kH / 2.f) < t * kH / 2.f; },
              [](double t) { return t * t; })},
        {"out-in", [](float t, Scene* s) { return TransitionProgressOutIn::create(t, s); },
         wipe(
             [](float x, float y, float t) {
                 return !(std::abs(x - kW / 2.f) < (1.f - t) * kW / 2.f &&
                          std::abs(y - kH / 2.f) < (1.f - t) * kH / 2.f);
             },
             [](double t) { return 1 - (1 - t) * (1 - t); })},
    };
    for (const Case& c : cases) runCase(c);
}

TEST_F(Transitions, TileTransitionsTakeTheOutgoingSceneAwayTileByTile) {
    const int l = 0, r = kW - 1, b = 0, t = kH - 1, m = kW / 2;
    std::vector<Case> cases = {
        {"turn-off-tiles", [](float d, Scene* s) { return TransitionTurnOffTiles::create(d, s); },
         [](const Frame& f, int q) {
             // A random quarter, half, three quarters of the tiles are off.
             EXPECT_NEAR(f.share(kIn), q / 4.0, 0.06);
             EXPECT_GT(f.share(kIn) + f.share(kOut), 0.97);
         }},
        {"fade-tr", [](float d, Scene* s) { return TransitionFadeTR::create(d, s); }, tiles(l, b, r, t)},
        {"fade-bl", [](float d, Scene* s) { return TransitionFadeBL::create(d, s); }, tiles(r, t, l, b)},
        {"fade-up", [](float d, Scene* s) { return TransitionFadeUp::create(d, s); }, tiles(m, b, m, t)},
        {"fade-down", [](float d, Scene* s) { return TransitionFadeDown::create(d, s); }, tiles(m, t, m, b)},
    };
    for (const Case& c : cases) runCase(c);
}

TEST_F(Transitions, SplitsMoveTheOutgoingSceneAwayAndTheIncomingOneIn) {
    auto split = [](const Frame& f, int q) {
        double black = f.share(kBlack);
        if (q == 2) {
            EXPECT_GT(black, 0.95) << "all parts are away at the half";
            return;
        }
        const RGB& shown = q == 1 ? kOut : kIn;
        const RGB& hidden = q == 1 ? kIn : kOut;
        EXPECT_GT(f.share(shown), 0.5);
        EXPECT_GT(black, 0.03) << "the parts have moved apart";
        EXPECT_LT(f.share(hidden), 0.01);
    };
    std::vector<Case> cases = {
        {"split-cols", [](float d, Scene* s) { return TransitionSplitCols::create(d, s); },
         [=](const Frame& f, int q) {
             split(f, q);
             // The middle column goes the other way: the gap is at its top or
             // bottom, never across the whole row.
             if (q == 1) {
                 EXPECT_TRUE(near(f.at(kW / 2, kH / 2), kOut, 6));
             }
         }},
        {"split-rows", [](float d, Scene* s) { return TransitionSplitRows::create(d, s); },
         [=](const Frame& f, int q) {
             split(f, q);
             if (q == 3) {
                 EXPECT_TRUE(near(f.at(kW / 2, kH / 2), kIn, 6));
             }
         }},
    };
    for (const Case& c : cases) runCase(c);
}

TEST_F(Transitions, APageTurnsOverTheOutgoingScene) {
    // The page turns over about its left edge: it lies on the scene, stands
    // edge-on at the half and lies beside the window at the end.
    auto turning = [](const Frame& f, const RGB& page, const RGB& below) {
        EXPECT_TRUE(near(f.at(2, kH / 2), page, 6)) << "the page still lies at its hinge";
        EXPECT_TRUE(near(f.at(kW - 3, kH / 2), below, 6)) << "the turned page uncovers its far side";
        EXPECT_GT(f.share(page) + f.share(below), 0.97);
    };
    std::vector<Case> cases = {
        {"page-turn", [](float d, Scene* s) { return TransitionPageTurn::create(d, s, false); },
         [=](const Frame& f, int q) {
             if (q == 1)
                 turning(f, kOut, kIn);
             else
                 EXPECT_GT(f.share(kIn), 0.97) << "the page has turned away";
         }},
        {"page-turn-back", [](float d, Scene* s) { return TransitionPageTurn::create(d, s, true); },
         [=](const Frame& f, int q) {
             if (q == 3)
                 turning(f, kIn, kOut);
             else
                 EXPECT_GT(f.share(kOut), 0.97) << "the incoming page has not come back yet";
         }},
    };
    for (const Case& c : cases) runCase(c);
}

TEST_F(Transitions, FlipsTurnTheScenes) {
    using O = TransitionScene::Orientation;
    std::vector<Case> cases = {
        {"flip-x", [](float d, Scene* s) { return TransitionFlipX::create(d, s); }, flip()},
        {"flip-x-left", [](float d, Scene* s) { return TransitionFlipX::create(d, s, O::LEFT_OVER); }, flip()},
        {"flip-y", [](float d, Scene* s) { return TransitionFlipY::create(d, s); }, flip()},
        {"flip-angular", [](float d, Scene* s) { return TransitionFlipAngular::create(d, s); }, flip()},
        {"zoom-flip-x", [](float d, Scene* s) { return TransitionZoomFlipX::create(d, s); }, flip()},
        {"zoom-flip-y", [](float d, Scene* s) { return TransitionZoomFlipY::create(d, s); }, flip()},
        {"zoom-flip-angular", [](float d, Scene* s) { return TransitionZoomFlipAngular::create(d, s); }, flip()},
    };
    for (const Case& c : cases) runCase(c);
}

}  // namespace
