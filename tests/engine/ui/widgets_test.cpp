// Touch handling and states of buttons, check boxes, sliders and loading bars.
#include <string>

#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/Scale9Sprite.h"

#include "ui_support.h"

using namespace cc;
using namespace cc::ui;

namespace {
// log collects what the button's listeners hear, each entry followed by a space, so tests compare
// the whole sequence as one string.
struct Widgets : uitest::UiTest {
    // A 100 x 40 button centred at (100, 100).
    Button* button() {
        // Both images are written at run time and deleted in TearDown; centred at (100, 100), the
        // button spans x 50..150 and y 80..120.
        Button* b = Button::create(png("ui_btn.png", 100, 40), png("ui_btn_down.png", 100, 40));
        b->setPosition(Vec2(100, 100));
        scene->addChild(b);
        // Touch types are logged as their numbers; the tests read 0 as began, 1 moved, 2 ended and
        // 3 cancelled.
        b->addTouchEventListener([this](Ref*, Widget::TouchEventType t) { log += "t" + std::to_string(int(t)) + " "; });
        b->addClickEventListener([this](Ref*) { log += "click "; });
        return b;
    }
    std::string log;
};

TEST_F(Widgets, ButtonReportsBeganEndedAndOneClickForATapInside) {
    Button* b = button();
    EXPECT_EQ(b->getContentSize().width, 100.f);
    touch("began", 100, 100);
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getShownRenderer(), b->getPressedRenderer());
    // (102, 101) is still inside the button, so the release ends the touch and gives one click.
    touch("ended", 102, 101);
    EXPECT_EQ(log, "t0 t2 click ");
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getShownRenderer(), b->getNormalRenderer());
}

TEST_F(Widgets, ButtonLeftByTheFingerCancelsWithoutClick) {
    Button* b = button();
    touch("began", 100, 100);
    touch("moved", 300, 300);
    EXPECT_FALSE(b->isHighlighted());
    // Released outside, the touch is reported as cancelled (t3) and no click follows.
    touch("ended", 300, 300);
    EXPECT_EQ(log, "t0 t1 t3 ");
}

TEST_F(Widgets, TouchesOutsideDisabledOrHiddenAreRefused) {
    Button* b = button();
    // x 160 is past the button's right edge at 150.
    tap(160, 100);  // right of the button
    b->setEnabled(false);
    tap(100, 100);
    EXPECT_FALSE(b->isBright());
    b->setEnabled(true);
    b->setVisible(false);
    tap(100, 100);
    b->setVisible(true);
    Layout* parent = Layout::create();
    scene->addChild(parent);
    // retain keeps the button alive between removeFromParent and addChild; release then leaves it
    // owned by the new parent.
    b->retain();
    b->removeFromParent();
    parent->addChild(b);
    b->release();
    parent->setEnabled(false);  // a disabled ancestor
    tap(100, 100);
    EXPECT_EQ(log, "");
}

TEST_F(Widgets, ClippingAncestorLimitsTheHitArea) {
    Layout* clip = Layout::create();
    clip->setContentSize(Size(120, 200));  // covers x 0..120
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    Button* b = button();
    b->retain();
    b->removeFromParent();
    clip->addChild(b);
    b->release();
    b->setPosition(Vec2(120, 100));  // spans x 70..170
    EXPECT_TRUE(b->hitTest(Vec2(150, 100)));
    // Inside the button but outside the clipping layout's x 0..120, so the tap there is refused.
    EXPECT_FALSE(b->isClippingParentContainsPoint(Vec2(150, 100)));
    tap(150, 100);
    EXPECT_EQ(log, "");
    tap(100, 100);
    EXPECT_EQ(log, "t0 t2 click ");
}

TEST_F(Widgets, ListenerMayRemoveItsWidgetOrReplaceItself) {
    Button* b = button();
    b->addClickEventListener([b, this](Ref*) {
        log += "gone ";
        b->removeFromParent();  // frees the button once the call unwinds
    });
    tap(100, 100);
    EXPECT_EQ(log, "t0 t2 gone ");
    frames(1);
    log.clear();
    Button* c = button();
    c->addTouchEventListener([c, this](Ref*, Widget::TouchEventType) {
        log += "first ";
        c->addTouchEventListener([this](Ref*, Widget::TouchEventType) { log += "second "; });
    });
    tap(100, 100);
    // The first listener answers began and replaces itself, so the replacement hears ended.
    EXPECT_EQ(log, "first second click ");
}

TEST_F(Widgets, ButtonWithoutPressedImageZoomsAndDisabledOneTints) {
    Button* b = Button::create(png("ui_plain.png", 20, 20));
    scene->addChild(b);
    b->setPosition(Vec2(50, 50));
    touch("began", 50, 50);
    // Without a pressed image the pressed look is a 1.1 zoom of the normal image, undone on
    // release.
    EXPECT_FLOAT_EQ(b->getNormalRenderer()->getScale(), 1.1f);
    touch("ended", 50, 50);
    EXPECT_FLOAT_EQ(b->getNormalRenderer()->getScale(), 1.f);
    b->setBright(false);
    // A dimmed button tints its image grey.
    EXPECT_EQ(b->getNormalRenderer()->getColor(), Color3B(128, 128, 128));
}

TEST_F(Widgets, CheckBoxTogglesAndOnlyTheLastListenerHears) {
    std::string p = png("ui_box.png", 30, 30);
    CheckBox* box = CheckBox::create(p, p, p, p, p);
    box->setPosition(Vec2(200, 200));
    scene->addChild(box);
    box->addEventListener([this](Ref*, CheckBox::EventType t) { log += "a" + std::to_string(int(t)) + " "; });
    box->addEventListener([this](Ref*, CheckBox::EventType t) { log += "b" + std::to_string(int(t)) + " "; });
    tap(200, 200);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getFrontCrossRenderer()->isVisible());
    tap(205, 195);
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true);  // no event
    // Only the second listener, b, is logged: 0 on selecting, 1 on deselecting, and nothing for
    // setSelected.
    EXPECT_EQ(log, "b0 b1 ");
}

TEST_F(Widgets, SliderPercentFollowsTheDrag) {
    Slider* s = Slider::create();
    s->loadBarTexture(png("ui_bar.png", 200, 10));
    s->loadSlidBallTextures(png("ui_ball.png", 16, 16), "", "");
    s->setPosition(Vec2(240, 160));  // spans x 140..340
    scene->addChild(s);
    int events = 0;
    s->addEventListener([&](Ref*, Slider::EventType) { ++events; });
    touch("began", 190, 160);
    // The bar spans x 140..340: (190 - 140) / 200 = 25 percent; the move to 290 gives (290 - 140)
    // / 200 = 75.
    EXPECT_EQ(s->getPercent(), 25);
    touch("moved", 290, 163);
    EXPECT_EQ(s->getPercent(), 75);
    touch("moved", 400, 160);  // past the end
    EXPECT_EQ(s->getPercent(), 100);
    touch("ended", 400, 160);
    // Three events: one for the touch's start and one for each move.
    EXPECT_EQ(events, 3);
    // At 100 percent the ball sits at x 200, the bar's full width in the slider's own coordinates.
    EXPECT_FLOAT_EQ(s->getBallPosition().x, 200.f);
    s->setPercent(-5);
    EXPECT_EQ(s->getPercent(), 0);
}

TEST_F(Widgets, LoadingBarKeepsItsPercentInRangeAndFillsFromItsDirection) {
    LoadingBar* bar = LoadingBar::create(png("ui_load.png", 100, 10));
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.f);
    struct Case {
        float set, expect;
    } cases[] = {{40.f, 40.f}, {150.f, 100.f}, {-3.f, 0.f}, {12.5f, 12.5f}};
    for (auto c : cases) {
        bar->setPercent(c.set);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.expect) << c.set;
    }
    bar->setPercent(30);
    // 30 percent of the 100 wide image is 30 wide, starting at x 0 by default.
    EXPECT_FLOAT_EQ(bar->getFilledRect().size.width, 30.f);
    EXPECT_FLOAT_EQ(bar->getFilledRect().origin.x, 0.f);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    // Filling from the right moves the start to 100 - 30 = 70.
    EXPECT_FLOAT_EQ(bar->getFilledRect().origin.x, 70.f);
    EXPECT_FLOAT_EQ(static_cast<Scale9Sprite*>(bar->getVirtualRenderer())->getPreferredSize().width, 30.f);
}

TEST_F(Widgets, CloneCopiesStateChildrenAndListeners) {
    Button* b = button();
    b->setTitleText("go");
    b->setName("b");
    b->addChild(Button::create());
    auto* copy = dynamic_cast<Button*>(b->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTitleText(), "go");
    EXPECT_EQ(copy->getName(), "b");
    EXPECT_EQ(copy->getChildrenCount(), 1);
    EXPECT_TRUE(copy->isTouchEnabled());
    scene->addChild(copy);
    copy->setPosition(Vec2(300, 100));
    tap(300, 100);
    // The copy carries the original's listeners: a tap on it logs the same entries.
    EXPECT_EQ(log, "t0 t2 click ");
}

}  // namespace
