// Scroll views over fixed steps, list views and page views.
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/ScrollView.h"

#include "ui_support.h"

using namespace cc;
using namespace cc::ui;

namespace {
// Each test gets a fresh fixture, so events and scrolling start empty; scroll() attaches a view to
// the running scene and records what its listener hears.
struct Views : uitest::UiTest {
    // A 200 x 100 vertical view at (0, 0) over 200 x 400 of content.
    ScrollView* scroll() {
        ScrollView* v = ScrollView::create();
        // A 100 high view over 400 of content leaves 300 points of travel: the inner container
        // sits at y -300 with the top of the content showing and at y 0 with the bottom showing.
        v->setContentSize(Size(200, 100));
        v->setInnerContainerSize(Size(200, 400));
        scene->addChild(v);
        v->addEventListener([this](Ref*, ScrollView::EventType t) {
            // SCROLLING arrives once per move, so it is only counted; events keeps the rest, which
            // the tests compare as a whole list.
            if (t != ScrollView::EventType::SCROLLING)
                events.push_back(int(t));
            else
                ++scrolling;
        });
        return v;
    }
    Widget* item(float w, float h) {
        Widget* i = Widget::create();
        // Turned off before the size is set, so the list lays the item out at w x h, the sizes the
        // list tests compute positions from.
        i->ignoreContentAdaptWithSize(false);
        i->setContentSize(Size(w, h));
        i->setTouchEnabled(true);
        return i;
    }
    std::vector<int> events;
    int scrolling = 0;
};

// The view starts with the top of its content showing; the first drag moves the finger up by 100,
// so the content rises by 100 and sends one SCROLLING event per move.
TEST_F(Views, ScrollViewStartsAtTheTopAndFollowsADrag) {
    ScrollView* v = scroll();
    EXPECT_EQ(v->getInnerContainer()->getPosition(), Vec2(0, -300));
    v->setInertiaScrollEnabled(false);
    drag(100, 50, 100, 150, 4);  // finger up: content moves up by 100
    EXPECT_EQ(v->getInnerContainer()->getPosition(), Vec2(0, -200));
    EXPECT_EQ(scrolling, 4);
    // Down by 90 from -200 gives -290, still 10 short of the top edge, so no edge event is
    // recorded.
    drag(100, 95, 100, 5, 3);
    EXPECT_EQ(v->getInnerContainer()->getPosition(), Vec2(0, -290));
    EXPECT_TRUE(events.empty());
    drag(100, 95, 100, 45, 2);  // back down past the top: held at the top edge
    // -290 - 50 would be -340; without bounce the container stops at -300 and one SCROLL_TO_TOP is
    // recorded.
    EXPECT_EQ(v->getInnerContainer()->getPosition(), Vec2(0, -300));
    EXPECT_EQ(events, std::vector<int>{int(ScrollView::EventType::SCROLL_TO_TOP)});
}

TEST_F(Views, InertiaCarriesOnAfterReleaseAndSlowsDown) {
    ScrollView* v = scroll();
    drag(100, 20, 100, 50, 3);  // 10 points a frame
    float released = v->getInnerContainer()->getPositionY();
    // scroll() leaves inertia as created, and this assertion expects the view still moving after
    // the release.
    ASSERT_TRUE(v->isInertiaScrolling());
    frames(1);
    float first = v->getInnerContainer()->getPositionY() - released;
    frames(1);
    float second = v->getInnerContainer()->getPositionY() - released - first;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(second, first);
    frames(300);
    EXPECT_FALSE(v->isInertiaScrolling());
    // After 300 frames (5 s at the fixed 1/60 step) the motion has stopped, and the container ends
    // no higher than y 0, the bottom edge.
    EXPECT_LE(v->getInnerContainer()->getPositionY(), 0.f);
}

TEST_F(Views, BouncingDragSpringsBackAndReportsTheEdge) {
    ScrollView* v = scroll();
    v->setBounceEnabled(true);
    drag(100, 80, 100, 20, 3);  // down past the top by 60: follows at half speed
    // Half of the 60 point drag gives 30 past the top: -300 - 30 = -330.
    EXPECT_EQ(v->getInnerContainer()->getPositionY(), -330.f);
    EXPECT_EQ(events, std::vector<int>{int(ScrollView::EventType::BOUNCE_TOP)});
    frames(30);  // the bounce back takes 0.3 s
    // 30 frames at 1/60 is 0.5 s, past the 0.3 s bounce, so the container is back at the top edge.
    EXPECT_EQ(v->getInnerContainer()->getPositionY(), -300.f);
}

TEST_F(Views, TimedScrollsArriveAfterTheirTime) {
    ScrollView* v = scroll();
    v->scrollToBottom(0.5f, false);
    frames(15);
    // 15 frames is 0.25 s, half the time, so half of the 300 points: -300 + 150 = -150; the test
    // expects a linear path with attenuation off.
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), -150.f);
    frames(15);
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), 0.f);
    EXPECT_EQ(events, std::vector<int>{int(ScrollView::EventType::SCROLL_TO_BOTTOM)});
    v->jumpToPercentVertical(50);
    // A jump takes effect at once, without frames: 50 percent of the 300 points of travel is -150.
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getPositionY(), -150.f);
}

TEST_F(Views, ADragStartedOnAChildButtonScrollsAndCancelsTheClick) {
    ScrollView* v = scroll();
    v->setInertiaScrollEnabled(false);
    Button* b = Button::create(png("ui_sv_btn.png", 100, 50));
    b->setPosition(Vec2(100, 325));  // shown at y 25
    v->addChild(b);
    // Children added to the scroll view go into its inner container, so the button scrolls with
    // the content.
    EXPECT_EQ(b->getParent(), v->getInnerContainer());
    EXPECT_EQ(v->getChildrenCount(), 1);
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });
    tap(100, 25);
    EXPECT_EQ(clicks, 1);
    // The drag starts on the button but moves the content up by 40, -300 + 40 = -260, and the
    // click count stays at 1.
    drag(100, 25, 100, 65, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(v->getInnerContainer()->getPositionY(), -260.f);
}

TEST_F(Views, ListViewLinesItemsUpAndChecksIndexes) {
    ListView* list = ListView::create();
    list->setContentSize(Size(100, 100));
    list->setItemsMargin(5);
    list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    scene->addChild(list);
    Widget* a = item(40, 30);
    Widget* b = item(60, 30);
    Widget* c = item(50, 30);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    list->insertCustomItem(b, 1);
    list->insertCustomItem(item(10, 10), 7);  // refused
    // A null item is ignored: the count below stays at 3.
    list->insertCustomItem(nullptr, 0);
    list->refreshView();
    EXPECT_EQ(list->getItems().size(), 3);
    EXPECT_EQ(list->getIndex(b), 1);
    EXPECT_EQ(list->getItem(3), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));  // 3 x 30 + 2 x 5 = 100
    // Items stack from the top with 5 between them and the expected positions are centres: a
    // covers y 100..70, centre 85; b 65..35, centre 50; c 30..0, centre 15; all at x 50 in the 100
    // wide list.
    EXPECT_EQ(a->getPosition(), Vec2(50, 85));
    EXPECT_EQ(b->getPosition(), Vec2(50, 50));
    EXPECT_EQ(c->getPosition(), Vec2(50, 15));
    // Index 9 is out of range and removes nothing; removing index 0 drops a, so b moves up to
    // index 0.
    list->removeItem(9);
    list->removeItem(0);
    list->refreshView();
    EXPECT_EQ(list->getItem(0), b);
    EXPECT_EQ(b->getPosition(), Vec2(50, 85));
    c->removeFromParent();  // taken out from elsewhere: no longer an item
    EXPECT_EQ(list->getItems().size(), 1);
    list->removeAllItems();
    EXPECT_EQ(list->getItems().size(), 0);
    list->removeLastItem();  // nothing to remove
}

TEST_F(Views, ListViewTapSelectsTheItemAndReportsStartAndEnd) {
    ListView* list = ListView::create();
    list->setContentSize(Size(100, 90));
    scene->addChild(list);
    // Three 30 high items fill the 90 high list exactly: item 0 covers y 60..90, item 1 30..60,
    // item 2 0..30.
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(item(100, 30));
    list->refreshView();
    std::vector<int> seen;
    list->addEventListener([&](Ref*, ListView::EventType t) { seen.push_back(int(t)); });
    int scrollEvents = 0;
    list->addEventListener([&](Ref*, ScrollView::EventType) { ++scrollEvents; });
    tap(50, 40);  // the middle item covers y 30..60
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    // One tap gives two list events, 0 then 1, the start and end of the selection.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    tap(50, 80);
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
    // Taps that do not move leave the scroll listener without any event.
    EXPECT_EQ(scrollEvents, 0);
}

TEST_F(Views, PageViewTurnsOnALongDragAndReportsIt) {
    PageView* pages = PageView::create();
    pages->setContentSize(Size(200, 100));
    scene->addChild(pages);
    for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
    EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(200, 100));
    EXPECT_EQ(pages->getPage(3), nullptr);
    int turns = 0;
    pages->addEventListener([&](Ref*, PageView::EventType) { ++turns; });
    drag(150, 50, 120, 50, 3);  // short: back to page 0
    frames(30);
    EXPECT_EQ(pages->getCurPageIndex(), 0);
    EXPECT_EQ(pages->getPage(0)->getPositionX(), 0.f);
    drag(180, 50, 20, 50, 4);  // long: page 1
    frames(30);
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_EQ(pages->getPage(1)->getPositionX(), 0.f);
    // Both drags were reported, the short one that returned to page 0 as well as the turn.
    EXPECT_EQ(turns, 2);
    pages->scrollToPage(5);  // refused
    pages->scrollToPage(2);
    frames(30);
    EXPECT_EQ(pages->getCurPageIndex(), 2);
    EXPECT_EQ(turns, 3);
    pages->removePageAtIndex(9);
    // Removing the current page, the last, moves the current index back to 1.
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_EQ(pages->getPages().size(), 2);
}

// A page view takes as a page neither itself nor a layout it stands in: each
// would be a page that holds the view, whose size change resizes its pages
// again without end.
TEST_F(Views, APageViewRefusesItselfAndItsAncestorsAsPages) {
    // Each case picks the call, addPage or insertPage, and the page offered, the view itself or
    // the layout two levels above it.
    struct Case {
        const char* name;
        bool insert;
        bool ancestor;
    };
    const Case cases[] = {{"addPage(itself)", false, false},
                          {"insertPage(itself)", true, false},
                          {"addPage(its ancestor)", false, true},
                          {"insertPage(its ancestor)", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // outer holds holder, which holds the view, so outer is an ancestor of the view.
        Layout* outer = Layout::create();
        Layout* holder = Layout::create();
        PageView* pages = PageView::create();
        outer->addChild(holder);
        holder->addChild(pages);
        pages->addPage(Layout::create());
        Layout* page = c.ancestor ? outer : static_cast<Layout*>(pages);
        if (c.insert) {
            pages->insertPage(page, 0);
        } else {
            pages->addPage(page);
        }
        EXPECT_EQ(pages->getPages().size(), 1);
        EXPECT_FALSE(pages->getPages().contains(page));
        pages->setContentSize(Size(120, 80));  // recursed until the stack ran out
        // The one accepted page still takes the view's new size.
        EXPECT_EQ(pages->getPage(0)->getContentSize(), Size(120, 80));
        // outer was not reparented into the view.
        EXPECT_EQ(outer->getParent(), nullptr);
    }
}

}  // namespace
