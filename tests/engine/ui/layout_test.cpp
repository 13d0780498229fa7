// Layout placement, margins, gravity, relative alignment, and focus moves.
#include "ui/Layout.h"

#include <string>

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "ui/Controls.h"

#include "ui_support.h"

using namespace cc;
using namespace cc::ui;

namespace {
struct Layouts : uitest::UiTest {
    // Turning off content adaptation makes the size given here stick. Each child is added to the
    // parent before its layout parameter is set.
    Widget* box(Layout* parent, float w, float h, const std::string& name = "") {
        Widget* child = Widget::create();
        child->ignoreContentAdaptWithSize(false);
        child->setContentSize(Size(w, h));
        child->setName(name);
        parent->addChild(child);
        return child;
    }
    // Gives the widget a linear layout parameter with the given margin and gravity. The default
    // gravity is NONE.
    LinearLayoutParameter* linear(Widget* w, const Margin& m,
                                  LinearLayoutParameter::LinearGravity g = LinearLayoutParameter::LinearGravity::NONE) {
        auto* p = LinearLayoutParameter::create();
        p->setMargin(m);
        p->setGravity(g);
        w->setLayoutParameter(p);
        return p;
    }
};

TEST_F(Layouts, VerticalLinesChildrenUpFromTheTopWithMarginsAndGravity) {
    Layout* l = Layout::create();
    l->setLayoutType(Layout::Type::VERTICAL);
    l->setContentSize(Size(200, 300));
    scene->addChild(l);
    Widget* a = box(l, 50, 40);
    Widget* b = box(l, 60, 20);
    Widget* c = box(l, 80, 30);
    // The expected positions show the Margin order is left, top, right, bottom.
    linear(a, Margin(10, 5, 0, 7));
    linear(b, Margin(0, 3, 4, 0), LinearLayoutParameter::LinearGravity::RIGHT);
    linear(c, Margin(), LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL);
    frames(1);  // laid out at the visit
    // anchors are at the centre of each widget
    EXPECT_EQ(a->getPosition(), Vec2(35, 275));   // x 10 + 25, top 300 - 5 - 20
    EXPECT_EQ(b->getPosition(), Vec2(166, 235));  // right 200 - 4 - 30; below a (bottom 255) - 7 - 3 - 10
    EXPECT_EQ(c->getPosition(), Vec2(100, 210));  // centre; below b (bottom 225) - 15
}

TEST_F(Layouts, HorizontalLinesChildrenUpFromTheLeft) {
    HBox* h = HBox::create(Size(300, 100));
    scene->addChild(h);
    Widget* a = box(h, 50, 40);
    Widget* b = box(h, 30, 20);
    Widget* c = box(h, 30, 20);
    linear(a, Margin(5, 0, 10, 0));
    linear(b, Margin(0, 0, 0, 6), LinearLayoutParameter::LinearGravity::BOTTOM);
    linear(c, Margin(), LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
    // forceDoLayout places the children at once, so no frame is needed here.
    h->forceDoLayout();
    // A: x = 5 + 25 = 30. With no gravity it sits at the top: 100 - 20 = 80.
    EXPECT_EQ(a->getPosition(), Vec2(30, 80));
    // B follows a's right edge 55 and a's right margin 10: x = 65 + 15 = 80. Gravity bottom with a
    // bottom margin of 6 gives y = 6 + 10 = 16.
    EXPECT_EQ(b->getPosition(), Vec2(80, 16));
    // C follows b's right edge 95: x = 95 + 15 = 110. It is centred vertically at 50.
    EXPECT_EQ(c->getPosition(), Vec2(110, 50));
}

TEST_F(Layouts, RelativePlacesAgainstTheParentAndNamedSiblings) {
    RelativeBox* r = RelativeBox::create(Size(400, 300));
    scene->addChild(r);
    using A = RelativeLayoutParameter::RelativeAlign;
    // The name is how siblings refer to this widget. relativeToWidgetName is the sibling it is
    // placed against.
    auto rel = [&](Widget* w, A align, const std::string& name, const std::string& to, const Margin& m) {
        auto* p = RelativeLayoutParameter::create();
        p->setAlign(align);
        p->setRelativeName(name);
        p->setRelativeToWidgetName(to);
        p->setMargin(m);
        w->setLayoutParameter(p);
    };
    // below is added first but placed after the sibling it names
    Widget* below = box(r, 20, 10);
    Widget* centre = box(r, 40, 20);
    Widget* corner = box(r, 10, 10);
    Widget* orphan = box(r, 10, 10);
    rel(below, A::LOCATION_BELOW_CENTER, "below", "centre", Margin(0, 4, 0, 0));
    rel(centre, A::CENTER_IN_PARENT, "centre", "", Margin());
    rel(corner, A::PARENT_RIGHT_BOTTOM, "", "", Margin(0, 0, 3, 2));
    rel(orphan, A::LOCATION_ABOVE_LEFTALIGN, "", "nobody", Margin());
    r->forceDoLayout();
    EXPECT_EQ(centre->getPosition(), Vec2(200, 150));
    EXPECT_EQ(below->getPosition(), Vec2(200, 131));  // centre's bottom 140 - 4 - 5
    // Right-bottom alignment with a right margin of 3 and a bottom margin of 2: x = 400 - 3 - 5 =
    // 392, y = 2 + 5 = 7.
    EXPECT_EQ(corner->getPosition(), Vec2(392, 7));
    EXPECT_EQ(orphan->getPosition(), Vec2(5, 295));  // a missing sibling: the parent's top left
}

TEST_F(Layouts, MarginsReadBackAndParametersClone) {
    auto* p = RelativeLayoutParameter::create();
    p->setMargin(Margin(1, 2, 3, 4));
    p->setAlign(RelativeLayoutParameter::RelativeAlign::PARENT_TOP_RIGHT);
    // The clone must be a RelativeLayoutParameter that carries both the margin and the alignment.
    auto* copy = dynamic_cast<RelativeLayoutParameter*>(p->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->getMargin().equals(Margin(1, 2, 3, 4)));
    EXPECT_EQ(copy->getAlign(), RelativeLayoutParameter::RelativeAlign::PARENT_TOP_RIGHT);
    Widget* w = Widget::create();
    w->setLayoutParameter(nullptr);  // refused
    EXPECT_EQ(w->getLayoutParameter(), nullptr);
    w->setLayoutParameter(p);
    EXPECT_EQ(w->getLayoutParameter(), p);
}

TEST_F(Layouts, PercentSizeAndPositionFollowTheParent) {
    Layout* l = Layout::create();
    l->setContentSize(Size(200, 100));
    scene->addChild(l);
    Widget* w = box(l, 10, 10);
    // The size and position types are switched to percent, so the values come from the parent's
    // size and not from the 10x10 given by box.
    w->setSizeType(Widget::SizeType::PERCENT);
    w->setSizePercent(Vec2(0.5f, 0.2f));
    w->setPositionType(Widget::PositionType::PERCENT);
    w->setPositionPercent(Vec2(0.25f, 0.5f));
    // The size is 0.5 * 200 = 100 by 0.2 * 100 = 20. The position is 0.25 * 200 = 50 by 0.5 * 100
    // = 50.
    EXPECT_EQ(w->getContentSize(), Size(100, 20));
    EXPECT_EQ(w->getPosition(), Vec2(50, 50));
    // Resizing the parent updates the child at once, without a frame: 200x40 at 100,100.
    l->setContentSize(Size(400, 200));
    EXPECT_EQ(w->getContentSize(), Size(200, 40));
    EXPECT_EQ(w->getPosition(), Vec2(100, 100));
}

TEST_F(Layouts, BackgroundColourAndImageFillTheLayout) {
    Layout* l = Layout::create();
    l->setContentSize(Size(80, 60));
    l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    l->setBackGroundColor(Color3B(10, 20, 30));
    // 300 & 0xff is 300 - 256 = 44, which is the opacity read back below.
    l->setBackGroundColorOpacity(GLubyte(300 & 0xff));
    ASSERT_NE(l->getBackGroundColorRenderer(), nullptr);
    EXPECT_EQ(l->getBackGroundColorRenderer()->getContentSize(), Size(80, 60));
    EXPECT_EQ(l->getBackGroundColorRenderer()->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(l->getBackGroundColorOpacity(), 44);
    // png comes from the fixture and supplies an 8x8 image file.
    l->setBackGroundImage(png("ui_bg.png", 8, 8));
    EXPECT_EQ(l->getBackGroundImageTextureSize(), Size(8, 8));
    l->setBackGroundColorType(Layout::BackGroundColorType::NONE);
    // Switching the colour type to NONE removes the colour renderer.
    EXPECT_EQ(l->getBackGroundColorRenderer(), nullptr);
}

TEST_F(Layouts, FocusMovesAlongLinearLayoutsAndOutToTheParent) {
    HBox* row = HBox::create(Size(300, 100));
    scene->addChild(row);
    VBox* column = VBox::create(Size(100, 100));
    Widget* left = box(row, 50, 50, "left");
    row->addChild(column);
    Widget* top = box(column, 50, 20, "top");
    Widget* bottom = box(column, 50, 20, "bottom");
    row->forceDoLayout();
    std::vector<std::string> seen;
    auto* listener = EventListenerFocus::create();
    listener->onFocusChanged = [&](Widget* lost, Widget* got) {
        // Each focus change is recorded as "lost>got", with nil standing for no widget.
        seen.push_back((lost ? lost->getName() : "nil") + ">" + (got ? got->getName() : "nil"));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    left->requestFocus();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), left);
    // right of left is the column, which passes focus to its first child
    EXPECT_EQ(left->findNextFocusedWidget(Widget::FocusDirection::RIGHT, left), top);
    EXPECT_EQ(top->findNextFocusedWidget(Widget::FocusDirection::DOWN, top), bottom);
    // nothing below the last child and no loop: focus stays
    EXPECT_EQ(bottom->findNextFocusedWidget(Widget::FocusDirection::DOWN, bottom), bottom);
    column->setLoopFocus(true);
    EXPECT_EQ(bottom->findNextFocusedWidget(Widget::FocusDirection::DOWN, bottom), top);
    // left of the column's child leaves the column
    EXPECT_EQ(top->findNextFocusedWidget(Widget::FocusDirection::LEFT, top), left);
    // The calls above are expected to move the focus, not just report it. Every find that reaches
    // a different widget logs a change. The find that stays on bottom logs nothing, which is why
    // there is one entry fewer than calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"nil>left", "left>top", "top>bottom", "bottom>top", "top>left"}));
    EXPECT_TRUE(left->isFocused());
    EXPECT_FALSE(top->isFocused());
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(Layouts, DpadKeysMoveTheFocusAndAFreedWidgetLosesIt) {
    VBox* column = VBox::create(Size(100, 100));
    scene->addChild(column);
    Widget* a = box(column, 50, 20, "a");
    Widget* b = box(column, 50, 20, "b");
    column->forceDoLayout();
    // Dpad navigation is turned on so the key event below moves the focus. It is turned off again
    // after use, since the setting is set through Widget, not on a single widget.
    Widget::enableDpadNavigation(true);
    a->requestFocus();
    EventKeyboard down(EventKeyboard::KeyCode::KEY_DPAD_DOWN, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&down);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), b);
    Widget::enableDpadNavigation(false);
    // B has the focus when it is removed. After one frame, no widget is expected to be focused.
    column->removeChild(b);
    frames(1);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
}

}  // namespace
