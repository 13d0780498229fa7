// A widget keeps the renderers it relies on through every removal of
// protected children a script can make; the script's own protected children
// still go. Each widget is then set up again and drawn, so a renderer freed
// underneath it shows as a use of freed memory on the sanitizer build.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "text/Label.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#include "ui_support.h"

using namespace cc;
using namespace cc::ui;

namespace {
// The fixture supplies the scene and frames.
struct Renderers : uitest::UiTest {};

// One widget type under test: a name, a factory, and setters that make the widget touch its
// renderers again.
struct Kind {
    const char* name;
    std::function<ProtectedNode*()> make;
    // Setters and a layout pass that reach the renderers.
    std::function<void(ProtectedNode*)> use;
};

// An unchecked cast. It relies on each Kind's use receiving only what its own make returned.
template <class T>
T* as(ProtectedNode* node) {
    return static_cast<T*>(node);
}

// Each entry's make returns a widget that already has renderers of its own. Some set a background
// colour type so a colour renderer exists before any removal is tried.
std::vector<Kind> kinds() {
    return {
        {"Button", [] { return Button::create(); },
         [](ProtectedNode* n) {
             auto* b = as<Button>(n);
             b->setTitleText("title");
             b->setTitleFontSize(20.f);
             b->setScale9Enabled(true);
             b->setContentSize(Size(60, 30));
             b->setEnabled(false);
         }},
        {"CheckBox", [] { return CheckBox::create(); },
         [](ProtectedNode* n) {
             auto* c = as<CheckBox>(n);
             c->setSelected(true);
             c->setEnabled(false);
             c->setContentSize(Size(30, 30));
         }},
        {"ImageView", [] { return ImageView::create(); },
         [](ProtectedNode* n) {
             auto* i = as<ImageView>(n);
             i->setScale9Enabled(true);
             i->setCapInsets(Rect(1, 1, 1, 1));
             i->setContentSize(Size(30, 30));
         }},
        {"LoadingBar", [] { return LoadingBar::create(); },
         [](ProtectedNode* n) {
             auto* l = as<LoadingBar>(n);
             l->setPercent(50.f);
             l->setDirection(LoadingBar::Direction::RIGHT);
             l->setScale9Enabled(true);
             l->setContentSize(Size(80, 10));
         }},
        {"Slider", [] { return Slider::create(); },
         [](ProtectedNode* n) {
             auto* s = as<Slider>(n);
             s->setPercent(40);
             s->setScale9Enabled(true);
             s->setContentSize(Size(80, 10));
         }},
        {"Text", [] { return Text::create("text", "Arial", 12); },
         [](ProtectedNode* n) {
             auto* t = as<Text>(n);
             t->setString("more text");
             t->setFontSize(20);
             t->setTextColor(Color4B(1, 2, 3, 255));
         }},
        {"TextField", [] { return TextField::create("hint", "Arial", 12); },
         [](ProtectedNode* n) {
             auto* t = as<TextField>(n);
             t->setString("typed");
             t->setPlaceHolder("other hint");
             t->setFontSize(18);
         }},
        {"EditBox", [] { return EditBox::create(Size(100, 30), Scale9Sprite::create()); },
         [](ProtectedNode* n) {
             auto* e = as<EditBox>(n);
             e->setText("typed");
             e->setPlaceHolder("hint");
             e->setFontSize(18);
             e->setContentSize(Size(120, 40));
         }},
        {"Layout",
         [] {
             Layout* l = Layout::create();
             l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
             return l;
         },
         [](ProtectedNode* n) {
             auto* l = as<Layout>(n);
             l->setBackGroundColor(Color3B(9, 8, 7));
             l->setBackGroundColorOpacity(100);
             l->setContentSize(Size(50, 50));
             l->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
             l->forceDoLayout();
         }},
        {"ScrollView", [] { return ScrollView::create(); },
         [](ProtectedNode* n) {
             auto* s = as<ScrollView>(n);
             s->setContentSize(Size(50, 50));
             s->setInnerContainerSize(Size(100, 200));
             s->addChild(Widget::create());
             s->jumpToBottom();
         }},
        {"ListView", [] { return ListView::create(); },
         [](ProtectedNode* n) {
             auto* l = as<ListView>(n);
             l->setContentSize(Size(50, 50));
             l->pushBackCustomItem(Button::create());
             l->refreshView();
             l->jumpToBottom();
         }},
        {"PageView",
         [] {
             PageView* p = PageView::create();
             p->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
             return p;
         },
         [](ProtectedNode* n) {
             auto* p = as<PageView>(n);
             p->setContentSize(Size(50, 50));
             p->addPage(Layout::create());
             p->scrollToPage(0);
         }},
        {"RichText",
         [] {
             RichText* r = RichText::create();
             r->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, "rich", "Arial", 12));
             return r;
         },
         [](ProtectedNode* n) {
             auto* r = as<RichText>(n);
             r->pushBackElement(RichElementText::create(2, Color3B::WHITE, 255, " text", "Arial", 12));
             r->formatText();
         }},
        {"Scale9Sprite", [] { return Scale9Sprite::create(); },
         [](ProtectedNode* n) {
             auto* s = as<Scale9Sprite>(n);
             s->setScale9Enabled(true);
             s->setContentSize(Size(30, 30));
         }},
    };
}

// The removals a script can make, each given the protected children it found.
struct Removal {
    const char* name;
    // Gets the widget and a copy of its protected children, taken before anything is removed.
    std::function<void(ProtectedNode*, const std::vector<Node*>&)> remove;
};

std::vector<Removal> removals() {
    return {
        {"removeAllProtectedChildren",
         [](ProtectedNode* w, const std::vector<Node*>&) { w->removeAllProtectedChildren(); }},
        {"removeAllProtectedChildrenWithCleanup",
         [](ProtectedNode* w, const std::vector<Node*>&) { w->removeAllProtectedChildrenWithCleanup(false); }},
        {"removeProtectedChild",
         [](ProtectedNode* w, const std::vector<Node*>& all) {
             // Removes every child found, one call at a time, the widget's own renderers included.
             for (Node* child : all) w->removeProtectedChild(child);
         }},
        {"removeProtectedChildByTag",
         [](ProtectedNode* w, const std::vector<Node*>& all) {
             // Each child under a tag of its own, as a script can give it.
             int tag = 900;
             // The new tags replace any earlier ones, including the 77 given to the script's
             // child.
             for (Node* child : all) child->setTag(tag++);
             for (int t = 900; t < tag; ++t) w->removeProtectedChildByTag(t);
         }},
    };
}

// Every removal is tried on every widget kind. Each pairing gets a fresh widget that is detached
// again at the end.
TEST_F(Renderers, AWidgetKeepsItsRenderersThroughEveryProtectedRemoval) {
    for (const Removal& removal : removals()) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.name) + " after " + removal.name);
            ProtectedNode* widget = kind.make();
            ASSERT_NE(widget, nullptr);
            scene->addChild(widget);
            Node* mine = Node::create();
            // The extra retain keeps the script's child alive after it is removed, so its parent
            // can still be checked.
            mine->retain();
            // Stands in for a protected child a script added: z order 0, tag 77.
            widget->addProtectedChild(mine, 0, 77);
            std::vector<Node*> own;
            // Whatever else is protected at this point belongs to the widget itself.
            for (Node* child : widget->getProtectedChildren())
                if (child != mine) own.push_back(child);
            EXPECT_FALSE(own.empty()) << "the widget has renderers of its own";
            // One frame draws the widget with its renderers before the removal.
            frames(1);

            // Copied, because the removal changes the container it would otherwise walk.
            std::vector<Node*> all(widget->getProtectedChildren().begin(), widget->getProtectedChildren().end());
            removal.remove(widget, all);
            EXPECT_EQ(mine->getParent(), nullptr) << "the script's own protected child went";
            EXPECT_FALSE(widget->getProtectedChildren().contains(mine));
            // Drops the extra retain once the checks on the script's child are done.
            mine->release();
            // What the widget let go of is freed now.
            PoolManager::getInstance()->getCurrentPool()->clear();
            for (Node* child : own) EXPECT_TRUE(widget->getProtectedChildren().contains(child));
            // The widget keeps exactly its own renderers, no more and no fewer.
            EXPECT_EQ(widget->getProtectedChildren().size(), ssize_t(own.size()));
            for (Node* child : own)
                if (widget->getProtectedChildren().contains(child)) {
                    EXPECT_EQ(child->getParent(), widget);
                }

            // The setters may replace renderers of their own accord.
            kind.use(widget);
            frames(1);
            widget->removeFromParent();
        }
    }
}

}  // namespace
