// The desktop view's window entry points, called as the window's callbacks
// call them: the mouse as touch 0 and as mouse events, keys, focus and resize.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "base/Log.h"
#include "director/Director.h"
#include "engine/src/platform/WindowInput.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "platform/GLView.h"

#include "engine/base/support.h"

using namespace cc;

namespace {

// %g keeps six significant digits, so a coordinate such as 80/3 prints as 26.6667, the form the
// expected lines use.
std::string at(const Vec2& p) {
    char text[64];
    snprintf(text, sizeof text, "%g %g", double(p.x), double(p.y));
    return text;
}

// A 960 x 480 window showing a 480 x 320 design area (SHOW_ALL: scale 1.5,
// 120-pixel borders left and right), with a touch and a mouse listener that
// write what they get.
struct WindowView : ::testing::Test {
    // The view under test, owned by the engine's reference counting once created.
    GLViewImpl* view = nullptr;
    // The Director's view before this test, kept with its own retain so that replacing it does not
    // free it.
    GLView* previous = nullptr;
    EventListenerTouchOneByOne* touches = nullptr;
    EventListenerMouse* mouse = nullptr;
    EventListenerKeyboard* keys = nullptr;
    // Every event the listeners saw, one line each, in the order they arrived.
    std::vector<std::string> got;

    void SetUp() override {
        Director* d = Director::getInstance();
        previous = d->getOpenGLView();
        if (previous) previous->retain();
        view = GLViewImpl::createWithRect("window", Rect(0, 0, 960, 480));
        d->setOpenGLView(view);
        // SHOW_ALL picks the smaller scale, min(960/480 = 2, 480/320 = 1.5) = 1.5, so the design
        // area is 720 x 480 pixels centred with (960 - 720) / 2 = 120-pixel borders.
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
        EventDispatcher* events = d->getEventDispatcher();
        touches = EventListenerTouchOneByOne::create();
        // Returning true claims the touch; the moved, ended and cancelled callbacks are called
        // only for a claimed touch.
        touches->onTouchBegan = [this](Touch* t, Event*) {
            got.push_back("began " + std::to_string(t->getID()) + " " + at(t->getLocation()));
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { got.push_back("moved " + at(t->getLocation())); };
        touches->onTouchEnded = [this](Touch* t, Event*) { got.push_back("ended " + at(t->getLocation())); };
        touches->onTouchCancelled = [this](Touch* t, Event*) { got.push_back("cancelled " + at(t->getLocation())); };
        events->addEventListenerWithFixedPriority(touches, 1);
        mouse = EventListenerMouse::create();
        // Builds a mouse handler tagged with kind that records the button, the cursor, the
        // location only when it differs from the cursor, and for a scroll its two amounts.
        auto note = [this](const char* kind) {
            return [this, kind](Event* e) {
                auto* m = static_cast<EventMouse*>(e);
                std::string line = std::string(kind) + " " + std::to_string(m->getMouseButton()) + " " +
                                   at(Vec2(m->getCursorX(), m->getCursorY()));
                if (m->getLocation() != Vec2(m->getCursorX(), m->getCursorY()))
                    line += " location " + at(m->getLocation());
                if (m->getMouseEventType() == EventMouse::MouseEventType::MOUSE_SCROLL)
                    line += " " + at(Vec2(m->getScrollX(), m->getScrollY()));
                got.push_back(line);
            };
        };
        mouse->onMouseDown = note("down");
        mouse->onMouseUp = note("up");
        mouse->onMouseMove = note("move");
        mouse->onMouseScroll = note("scroll");
        events->addEventListenerWithFixedPriority(mouse, 2);
        keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode c, Event*) {
            got.push_back("pressed " + std::to_string(int(c)));
        };
        keys->onKeyReleased = [this](EventKeyboard::KeyCode c, Event*) {
            got.push_back("released " + std::to_string(int(c)));
        };
        events->addEventListenerWithFixedPriority(keys, 3);
    }

    void TearDown() override {
        // TearDown hands back a view with no drag left open.
        view->onWindowFocus(false);  // no touch stays down for the next test
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->removeEventListener(touches);
        events->removeEventListener(mouse);
        events->removeEventListener(keys);
        // Restores the view SetUp replaced and drops the retain taken there.
        if (previous) {
            Director::getInstance()->setOpenGLView(previous);
            previous->release();
        }
    }
};

// Window x 270 minus the 120 border is 150, / 1.5 = 100; y 60 / 1.5 = 40 from the top, so GL y =
// 320 - 40 = 280.
TEST_F(WindowView, TheLeftButtonIsTouchZeroInGLDesignCoordinates) {
    // Window (270, 60) is design (100, 40) from the top, GL (100, 280).
    view->onWindowCursor(270, 60);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, true);
    view->onWindowCursor(300, 90);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, false);
    // Cursor moves carry button -1; the touch line comes before the matching mouse line on each
    // press, drag and release; (300, 90) maps to (180 / 1.5, 320 - 90 / 1.5) = (120, 260).
    std::vector<std::string> want = {
        "move -1 100 280", "began 0 100 280", "down 0 100 280", "moved 120 260",
        "move -1 120 260", "ended 120 260",   "up 0 120 260",
    };
    EXPECT_EQ(got, want);
    // After the release no touch is left down or tracked.
    EXPECT_FALSE(view->isMouseTouchDown());
    EXPECT_TRUE(view->getAllTouches().empty());
}

TEST_F(WindowView, OtherButtonsAndTheWheelAreMouseEventsOnly) {
    view->onWindowCursor(120, 0);  // the design area's top-left corner: GL (0, 320)
    // Drops the move line from placing the cursor, so only button and wheel events are compared.
    got.clear();
    view->onWindowMouseButton(EventMouse::BUTTON_RIGHT, true);
    view->onWindowMouseButton(EventMouse::BUTTON_RIGHT, false);
    view->onWindowMouseButton(EventMouse::BUTTON_MIDDLE, true);
    view->onWindowMouseButton(EventMouse::BUTTON_MIDDLE, false);
    // The vertical amount arrives negated (1 gives -1, -2 gives 2) while the horizontal one passes
    // through, and each scroll reports the cursor where it happened.
    view->onWindowScroll(0, 1);   // away from the player
    view->onWindowScroll(0, -2);  // two notches towards
    view->onWindowScroll(1, 0);
    // Buttons 1 and 2 produce mouse lines only, with no touch lines.
    std::vector<std::string> want = {
        "down 1 0 320",         "up 1 0 320",          "down 2 0 320",        "up 2 0 320",
        "scroll -1 0 320 0 -1", "scroll -1 0 320 0 2", "scroll -1 0 320 1 0",
    };
    EXPECT_EQ(got, want);
}

TEST_F(WindowView, APressOrReleaseIsGivenOnceAndFocusLossCancelsTheDrag) {
    view->onWindowCursor(270, 60);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, true);
    // A second press of a button already down is ignored: one began and one down in total.
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, true);
    view->onWindowCursor(300, 60);
    // Losing focus while the left button is down cancels the touch and reports the button up at
    // the last cursor, (300 - 120) / 1.5 = 120, 280.
    view->onWindowFocus(false);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, false);
    // The release after the focus loss, and the repeated one, report nothing, since the button is
    // already counted as up.
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, false);
    view->onWindowFocus(true);
    std::vector<std::string> want = {
        "move -1 100 280", "began 0 100 280",   "down 0 100 280", "moved 120 280",
        "move -1 120 280", "cancelled 120 280", "up 0 120 280",
    };
    EXPECT_EQ(got, want);
    EXPECT_TRUE(view->getAllTouches().empty());
}

TEST_F(WindowView, KeysWithACodeArePressedAndReleased) {
    view->onWindowKey(int(EventKeyboard::KeyCode::KEY_ESCAPE), true);
    // A press whose code is KEY_NONE is not reported.
    view->onWindowKey(int(EventKeyboard::KeyCode::KEY_NONE), true);
    view->onWindowKey(int(EventKeyboard::KeyCode::KEY_ESCAPE), false);
    // The listener records the code's integer, 6 here for KEY_ESCAPE.
    EXPECT_EQ(got, (std::vector<std::string>{"pressed 6", "released 6"}));
}

// While the dispatcher is off (a scene transition turns it off) the releases
// of what the listeners saw pressed are withheld and reported once it is on
// again, in the next frame; what was pressed meanwhile is never reported.
TEST_F(WindowView, ReleasesWhileTheDispatcherIsOffArriveWhenItIsBack) {
    using K = EventKeyboard::KeyCode;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    view->onWindowCursor(270, 60);
    // Pressed while the dispatcher is on, so the listeners see these presses.
    view->onWindowKey(int(K::KEY_RIGHT_ARROW), true);
    view->onWindowKey(int(K::KEY_SHIFT), true);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, true);
    view->onWindowMouseButton(EventMouse::BUTTON_RIGHT, true);
    got.clear();
    events->setEnabled(false);
    view->onWindowKey(int(K::KEY_RIGHT_ARROW), false);
    view->onWindowKey(int(K::KEY_A), true);  // pressed meanwhile
    view->onWindowCursor(300, 90);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, false);
    view->onWindowMouseButton(EventMouse::BUTTON_RIGHT, false);
    // The right button ends up held again, so its earlier release while off is never reported.
    view->onWindowMouseButton(EventMouse::BUTTON_RIGHT, true);  // and pressed again: held
    view->onWindowMouseButton(EventMouse::BUTTON_MIDDLE, true);
    // The middle button was pressed and released while off, so neither event is reported.
    view->onWindowMouseButton(EventMouse::BUTTON_MIDDLE, false);
    EXPECT_TRUE(got.empty());
    events->setEnabled(true);
    // One frame delivers the withheld releases: the cancelled touch and left up at the last cursor
    // (120, 260), and the right arrow's release as 27.
    Director::getInstance()->mainLoop();
    EXPECT_EQ(got, (std::vector<std::string>{"cancelled 120 260", "up 0 120 260", "released 27"}));
    got.clear();
    // A second frame delivers nothing again; got stays empty until the presses below.
    Director::getInstance()->mainLoop();  // once only
    // A's press was never reported, so its release is not either; SHIFT (12) and the held right
    // button are.
    view->onWindowKey(int(K::KEY_A), false);
    view->onWindowKey(int(K::KEY_SHIFT), false);
    view->onWindowMouseButton(EventMouse::BUTTON_RIGHT, false);
    EXPECT_EQ(got, (std::vector<std::string>{"released 12", "up 1 120 260"}));
    // A left press while off makes a touch no listener hears of, to its end.
    got.clear();
    events->setEnabled(false);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, true);
    events->setEnabled(true);
    view->onWindowCursor(270, 60);
    view->onWindowMouseButton(EventMouse::BUTTON_LEFT, false);
    Director::getInstance()->mainLoop();
    // Only the cursor move is heard: the touch begun while off never reaches the touch listener,
    // and no touch is left afterwards.
    EXPECT_EQ(got, (std::vector<std::string>{"move -1 100 280"}));
    EXPECT_TRUE(view->getAllTouches().empty());
}

// Letters, digits, F1 to F12, arrows, modifiers and named keys map one-to-one; the keypad 7 gives
// the plain KEY_7, and F13 and GLFW_KEY_UNKNOWN give KEY_NONE.
TEST(WindowKeys, GLFWKeysMapToTheEngineCodes) {
    using K = EventKeyboard::KeyCode;
    struct Case {
        int glfw;
        K engine;
    } cases[] = {
        {GLFW_KEY_A, K::KEY_A},
        {GLFW_KEY_Z, K::KEY_Z},
        {GLFW_KEY_0, K::KEY_0},
        {GLFW_KEY_9, K::KEY_9},
        {GLFW_KEY_KP_7, K::KEY_7},
        {GLFW_KEY_F1, K::KEY_F1},
        {GLFW_KEY_F12, K::KEY_F12},
        {GLFW_KEY_LEFT, K::KEY_LEFT_ARROW},
        {GLFW_KEY_DOWN, K::KEY_DOWN_ARROW},
        {GLFW_KEY_LEFT_SHIFT, K::KEY_LEFT_SHIFT},
        {GLFW_KEY_RIGHT_CONTROL, K::KEY_RIGHT_CTRL},
        {GLFW_KEY_LEFT_ALT, K::KEY_LEFT_ALT},
        {GLFW_KEY_ENTER, K::KEY_ENTER},
        {GLFW_KEY_KP_ENTER, K::KEY_KP_ENTER},
        {GLFW_KEY_ESCAPE, K::KEY_ESCAPE},
        {GLFW_KEY_BACKSPACE, K::KEY_BACKSPACE},
        {GLFW_KEY_TAB, K::KEY_TAB},
        {GLFW_KEY_SPACE, K::KEY_SPACE},
        {GLFW_KEY_MENU, K::KEY_MENU},
        {GLFW_KEY_GRAVE_ACCENT, K::KEY_GRAVE},
        {GLFW_KEY_F13, K::KEY_NONE},
        {GLFW_KEY_UNKNOWN, K::KEY_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(engineKeyCode(c.glfw), int(c.engine)) << "GLFW key " << c.glfw;
}

TEST_F(WindowView, AResizeKeepsTheDesignResolutionAndItsPolicy) {
    struct Case {
        ResolutionPolicy policy;
        // At 1200 x 480: SHOW_ALL keeps 480 x 320 at scale min(2.5, 1.5) = 1.5; FIXED_HEIGHT keeps
        // the height at scale 1.5 and widens to 1200 / 1.5 = 800; EXACT_FIT scales 2.5 across and
        // 1.5 down.
        float designW, designH;  // after the resize to 1200 x 480
        float viewportX;
        // SHOW_ALL: (280 - 240) / 1.5 = 26.6667; FIXED_HEIGHT: 280 / 1.5 = 186.667; EXACT_FIT: 280
        // / 2.5 = 112; y 0 is the design top, 320.
        const char* cursor;  // window (280, 0) in GL coordinates
    } cases[] = {
        {ResolutionPolicy::SHOW_ALL, 480, 320, 240, "move -1 26.6667 320"},
        {ResolutionPolicy::FIXED_HEIGHT, 800, 320, 0, "move -1 186.667 320"},
        {ResolutionPolicy::EXACT_FIT, 480, 320, 0, "move -1 112 320"},
    };
    for (const Case& c : cases) {
        // Every case starts from the same 960 x 480 frame before its policy is set.
        view->onWindowResize(960, 480);
        view->setDesignResolutionSize(480, 320, c.policy);
        view->onWindowResize(1200, 480);
        EXPECT_EQ(view->getFrameSize(), Size(1200, 480));
        EXPECT_EQ(view->getDesignResolutionSize(), Size(c.designW, c.designH)) << int(c.policy);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(Director::getInstance()->getWinSize(), Size(c.designW, c.designH));
        EXPECT_FLOAT_EQ(view->getViewPortRect().origin.x, c.viewportX) << int(c.policy);
        got.clear();
        view->onWindowCursor(280, 0);
        view->onWindowCursor(0, 0);
        ASSERT_FALSE(got.empty());
        // got[0] is the line for the move to (280, 0).
        EXPECT_EQ(got[0], c.cursor) << int(c.policy);
    }
}

TEST(WindowResize, WithoutADesignResolutionTheDesignAreaIsTheFrame) {
    Director* d = Director::getInstance();
    GLView* previous = d->getOpenGLView();
    // Retained so the test can put the Director's view back after replacing it.
    if (previous) previous->retain();
    GLViewImpl* view = GLViewImpl::createWithRect("window", Rect(0, 0, 960, 640));
    d->setOpenGLView(view);
    // With no design resolution ever set, the design area and window size follow the new frame.
    view->onWindowResize(1000, 700);
    // A 0 x 0 resize is ignored, leaving the 1000 x 700 frame in place.
    view->onWindowResize(0, 0);  // iconified windows report nothing useful
    EXPECT_EQ(view->getFrameSize(), Size(1000, 700));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1000, 700));
    EXPECT_EQ(d->getWinSize(), Size(1000, 700));
    EXPECT_EQ(view->getViewPortRect().size, Size(1000, 700));
    if (previous) {
        d->setOpenGLView(previous);
        previous->release();
    }
}

// A frame size that is not finite is refused on every view with one line; the
// frame, design area and scale stay as they were.
TEST_F(WindowView, NonFiniteFrameSizesAreRefused) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case {
        float w, h;
    } cases[] = {{inf, inf}, {inf, 480}, {960, -inf}, {nan, 480}, {960, nan}, {nan, nan}};
    // Checked on the fixture's view and on a second one created without a window size.
    for (GLView* v : {static_cast<GLView*>(view), static_cast<GLView*>(GLViewImpl::create("other"))}) {
        v->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
        // The frame before the refused calls, which each case compares against.
        Size frame = v->getFrameSize();
        for (const Case& c : cases) {
            LogSink::getInstance()->clear();
            v->setFrameSize(c.w, c.h);
            EXPECT_EQ(v->getFrameSize(), frame) << c.w << " x " << c.h;
            EXPECT_EQ(v->getDesignResolutionSize(), Size(480, 320));
            // The scale stays the SHOW_ALL one computed from the unchanged frame, the smaller of
            // width / 480 and height / 320.
            EXPECT_FLOAT_EQ(v->getScaleX(),
                            frame.width / 480 < frame.height / 320 ? frame.width / 480 : frame.height / 320);
            ASSERT_EQ(LogSink::getInstance()->lines().size(), 1u) << c.w << " x " << c.h;
            EXPECT_NE(LogSink::getInstance()->lines()[0].find("GLView::setFrameSize: refused"), std::string::npos);
        }
    }
    // The Director's window size is still the 480 x 320 design area.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(480, 320));
}

}  // namespace
