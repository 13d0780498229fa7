// Text fields and edit boxes fed through the input method, UTF-8 rules, rich
// text line breaking and nine-slice geometry.
#include "ui/Text.h"

#include <string>
#include <vector>

#include "2d/MenuItems.h"
#include "2d/Sprite.h"
#include "platform/IMEDispatcher.h"
#include "text/FontAtlas.h"
#include "text/Label.h"
#include "ui/Controls.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"

#include "ui_support.h"

using namespace cc;
using namespace cc::ui;

namespace {
// Fixture for the text tests. type and backspace go through the IMEDispatcher singleton, so they
// reach only the input that is attached at that moment. field() creates a TextField with
// placeholder "name" at (100, 100) in the scene. Each of its events appends the event type's
// integer value and a space to log, so a test can compare a whole event sequence as one string.
struct Texts : uitest::UiTest {
    void type(const std::string& s) { IMEDispatcher::getInstance()->dispatchInsertText(s.data(), s.size()); }
    void backspace() { IMEDispatcher::getInstance()->dispatchDeleteBackward(); }
    TextField* field() {
        TextField* f = TextField::create("name", "Arial", 20);
        f->setPosition(Vec2(100, 100));
        scene->addChild(f);
        f->addEventListener([this](Ref*, TextField::EventType t) { log += std::to_string(int(t)) + " "; });
        return f;
    }
    std::string log;
};

TEST_F(Texts, Utf8HelpersCountAndCutWholeCharacters) {
    // The string is 11 bytes but 5 characters: one 1-byte, one 2-byte, one 3-byte, one 4-byte
    // character, then "z".
    std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
    EXPECT_EQ(utf8::length(s), 5u);
    // Start and count are in characters, not bytes, so characters 1 and 2 give their 2 + 3 = 5
    // bytes.
    EXPECT_EQ(Helper::getSubStringOfUTF8String(s, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    // A count running past the end stops at the last character, and a start of 9 is beyond all 5,
    // so it gives an empty string.
    EXPECT_EQ(Helper::getSubStringOfUTF8String(s, 4, 10), "z");
    EXPECT_EQ(Helper::getSubStringOfUTF8String(s, 9, 1), "");
    // Each of these byte sequences must be rejected as malformed, including "a" followed by a lone
    // byte.
    const char* bad[] = {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"};
    for (const char* b : bad) EXPECT_FALSE(utf8::isValid(b, std::strlen(b))) << b;
    EXPECT_TRUE(utf8::isValid(s.data(), s.size()));
}

TEST_F(Texts, TextFieldTakesTypedTextAfterATouchAndReportsNextFrame) {
    TextField* f = field();
    // With no text, the shown string is the placeholder while getString stays empty.
    EXPECT_EQ(f->getShownString(), "name");
    type("x");  // not attached yet
    EXPECT_EQ(f->getString(), "");
    // Tapping the field attaches it to the input method, so only text typed after this point
    // reaches it.
    tap(f->getPositionX(), 100);
    EXPECT_TRUE(f->isAttached());
    type("h\xC3\xA9");
    type("y");
    backspace();
    // Events are queued while text is typed and are delivered only when a frame runs, so log is
    // still empty here.
    EXPECT_EQ(log, "");
    frames(1);
    EXPECT_EQ(log, "0 2 3 ");
    EXPECT_EQ(f->getString(), "h\xC3\xA9");
    // The length counts characters, so this 3-byte string has length 2.
    EXPECT_EQ(f->getStringLength(), 2);
    backspace();  // removes the two-byte character whole
    EXPECT_EQ(f->getString(), "h");
    type("\xFF\xFE");  // invalid: refused, text untouched
    EXPECT_EQ(f->getString(), "h");
    type("i\n");  // a new line ends the input
    EXPECT_FALSE(f->isAttached());
    log.clear();
    frames(1);
    // The queued events from the last inserts, the delete and the detach on the new line all
    // arrive in one frame. The "\n" itself is not kept in the text.
    EXPECT_EQ(log, "2 3 1 ");
    EXPECT_EQ(f->getString(), "hi");
}

TEST_F(Texts, TextFieldMaxLengthCountsCharactersAndPasswordHidesThem) {
    TextField* f = field();
    f->setMaxLengthEnabled(true);
    // The limit of 3 counts characters, so the two 3-byte characters typed next use only 2 of it.
    f->setMaxLength(3);
    f->attachWithIME();
    type("\xE2\x82\xAC\xE2\x82\xAC");
    type("ab");  // only one more fits
    EXPECT_EQ(f->getString(),
              "\xE2\x82\xAC\xE2\x82\xAC"
              "a");
    f->setPasswordEnabled(true);
    // Masking puts one mask per character, not per byte, so the 7 bytes show as three "*".
    EXPECT_EQ(f->getShownString(), "***");
    f->setPasswordStyleText("\xE2\x97\x8F");
    // A mask string of several bytes is repeated once per character: 3 × 3 = 9 bytes.
    EXPECT_EQ(f->getShownString(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    f->setString("toolong");
    EXPECT_EQ(f->getString(), "too");
    // Lowering the limit cuts text that is already set, from 3 characters to 2.
    f->setMaxLength(2);
    EXPECT_EQ(f->getString(), "to");
}

TEST_F(Texts, TouchingElsewhereDetachesTheField) {
    TextField* f = field();
    f->attachWithIME();
    // A widget 480 × 320 from the origin, placed behind the field (z -1), so the tap at (400, 300)
    // lands on something other than the field.
    Widget* other = Widget::create();
    other->ignoreContentAdaptWithSize(false);
    other->setContentSize(Size(480, 320));
    other->setAnchorPoint(Vec2::ZERO);
    scene->addChild(other, -1);
    f->setTouchAreaEnabled(true);
    // The field's touch area is shrunk to 5 × 5, so the tap does not count as touching the field.
    f->setTouchSize(Size(5, 5));
    tap(400, 300);
    EXPECT_FALSE(f->isAttached());
}

TEST_F(Texts, EditBoxReportsBeganChangedEndedAndReturn) {
    uitest::RecordingEngine engine;
    // RecordingEngine records the script events the box sends, its handler ids and each id it
    // releases.
    EditBox* box = EditBox::create(Size(200, 40), png("ui_edit.png", 10, 10));
    box->setPosition(Vec2(240, 160));
    scene->addChild(box);
    box->registerScriptEditBoxHandler(7);
    // With a limit of 4, "ab", then a backspace, then "cdef" leave "a" plus three of "cdef":
    // "acde".
    box->setMaxLength(4);
    tap(240, 160);
    EXPECT_TRUE(box->isEditing());
    type("ab");
    backspace();
    type("cdef");  // only three fit
    type("\n");
    EXPECT_FALSE(box->isEditing());
    EXPECT_STREQ(box->getText(), "acde");
    // One "changed" for each change of the text (the insert, the delete, the clipped insert), then
    // "ended" and "return" for the new line.
    EXPECT_EQ(engine.names(), (std::vector<std::string>{"began", "changed", "changed", "changed", "ended", "return"}));
    for (auto& e : engine.common) {
        EXPECT_EQ(e.handler, 7);
        EXPECT_EQ(e.source, box);
    }
    // Another input taking the keyboard ends editing without "return".
    engine.common.clear();
    // Tapping again starts a second edit. Attaching a TextField then takes the input method away,
    // so this edit reports only "began" and "ended".
    tap(240, 160);
    TextField* f = field();
    f->attachWithIME();
    EXPECT_EQ(engine.names(), (std::vector<std::string>{"began", "ended"}));
    box->registerScriptEditBoxHandler(9);  // releases the old id
    EXPECT_EQ(engine.removed, std::vector<int>{7});
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    // Password mode masks each of the 4 characters of "acde" with a 3-byte mask, giving 12 bytes.
    EXPECT_EQ(box->getShownString(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    box->removeFromParent();
    // Id 9 is released only after the removed box is cleaned up, which the test waits one frame
    // for.
    frames(1);
    EXPECT_EQ(engine.removed, (std::vector<int>{7, 9}));
}

TEST_F(Texts, RichTextBreaksLinesAtItsWidth) {
    RichText* rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    // A fixed width of 100 with height 0; formatText lays out lines no wider than this width.
    rich->setContentSize(Size(100, 0));
    rich->setVerticalSpace(2);
    scene->addChild(rich);
    Color3B white(255, 255, 255);
    rich->pushBackElement(RichElementText::create(1, white, 255, "one two three four five six", "", 12));
    rich->insertElement(RichElementText::create(2, white, 255, "x", "", 12), 9);  // refused
    rich->pushBackElement(RichElementImage::create(3, white, 255, png("ui_rich.png", 90, 20)));
    rich->formatText();
    ASSERT_GE(rich->getLineCount(), 3u);
    float widest = 0.f;
    for (size_t i = 0; i < rich->getLineCount(); ++i) {
        float w = 0.f;
        // A line's width is taken as the sum of its nodes' widths, so gaps between nodes are not
        // counted.
        for (Node* n : rich->getLine(i)) w += n->getContentSize().width;
        widest = std::max(widest, w);
    }
    EXPECT_LE(widest, 100.f);
    // the image does not fit after the last words: it opens the last line alone
    const auto& last = rich->getLine(rich->getLineCount() - 1);
    ASSERT_EQ(last.size(), 1);
    EXPECT_NE(dynamic_cast<Sprite*>(last.at(0)), nullptr);
    // The last line is the bottom one, placed at y 0. Earlier lines sit higher, as the next check
    // confirms.
    EXPECT_FLOAT_EQ(last.at(0)->getPositionY(), 0.f);
    // lines stack from the top with the vertical space between them
    EXPECT_GT(rich->getLine(0).at(0)->getPositionY(), rich->getLine(1).at(0)->getPositionY());
    EXPECT_EQ(rich->getContentSize().width, 100.f);
    rich->removeElement(5);  // refused
    // Removing the text element leaves only the image, which then fits on a single line.
    rich->removeElement(0);
    rich->formatText();
    EXPECT_EQ(rich->getLineCount(), 1u);
}

// The width of text in one system-font label, its trailing spaces aside.
float widthOf(const std::string& text, float size = 20) {
    // Uses the default system font (empty name). A fresh label per call keeps each measurement
    // independent.
    return Label::createWithSystemFont(text, "", size)->getContentSize().width;
}

// The text of a rich text line, its labels' strings run together, with the
// spaces at its ends trimmed.
std::string lineText(RichText* rich, size_t line) {
    std::string text;
    for (Node* n : rich->getLine(line))
        if (auto* label = dynamic_cast<Label*>(n)) text += label->getString();
    // Trims spaces at both ends. A line with no labels, or only spaces, gives an empty string;
    // otherwise b - a + 1 is the length of the trimmed text.
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// Text elements keep their spaces, lines break between words, and a word
// breaks only when it alone is wider than the line.
TEST_F(Texts, RichTextKeepsSpacesAndBreaksBetweenWords) {
    // An empty widthOf leaves the rich text sized by its content, so everything stays on one line.
    // For example, the width of "one tw" fits neither "one two" nor "two three", so each word
    // takes its own line.
    struct Case {
        std::vector<std::string> texts;
        std::string widthOf;  // the line is as wide as this text and 1 pixel
        std::vector<std::string> lines;
    } cases[] = {
        {{"one ", "two ", "three"}, "", {"one two three"}},
        {{"one two three"}, "", {"one two three"}},
        {{"one two three"}, "one two", {"one two", "three"}},
        {{"one ", "two ", "three"}, "one two", {"one two", "three"}},
        {{"one two three"}, "one tw", {"one", "two", "three"}},
        {{"one ", "two", " three"}, "one tw", {"one", "two", "three"}},
        {{"aa ", "bbbbbbbbbbbb", " cc"}, "bbbb", {"aa", "bbbb", "bbbb", "bbbb", "cc"}},
        {{"x", "yy zz"}, "xyy", {"xyy", "zz"}},
    };
    Color3B white(255, 255, 255);
    for (const Case& c : cases) {
        std::string all;
        for (const std::string& t : c.texts) all += "[" + t + "]";
        SCOPED_TRACE(all + " in the width of '" + c.widthOf + "'");
        RichText* rich = RichText::create();
        if (!c.widthOf.empty()) {
            rich->ignoreContentAdaptWithSize(false);
            // The extra pixel lets a line exactly as wide as the reference text still fit despite
            // rounding.
            rich->setContentSize(Size(widthOf(c.widthOf) + 1, 0));
        }
        scene->addChild(rich);
        for (const std::string& t : c.texts) rich->pushBackElement(RichElementText::create(1, white, 255, t, "", 20));
        rich->formatText();
        ASSERT_EQ(rich->getLineCount(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(lineText(rich, i), c.lines[i]) << "line " << i;
            // each line lies as one label of its text would: the last node
            // ends where that label's width ends
            const auto& line = rich->getLine(i);
            Node* last = line.at(line.size() - 1);
            float end = last->getPositionX() + last->getContentSize().width;
            // The tolerance of 1.5 allows for rounding between separate labels and one whole
            // label.
            EXPECT_NEAR(end, widthOf(c.lines[i]), 1.5f) << "line " << i;
            if (!c.widthOf.empty()) {
                EXPECT_LE(end, widthOf(c.widthOf) + 1);
            }
        }
    }
}

// Widgets that show system-font text are as large as that text set in the
// font file fontconfig finds for the name.
TEST_F(Texts, SystemFontWidgetsAreAsLargeAsTheirText) {
    auto asFile = [](const std::string& text, const std::string& font, float size) {
        // The reference label sets the text in the TTF file path that FontAtlas::findSystemFont
        // returns for the name. Sizes are compared exactly.
        return Label::createWithTTF(text, FontAtlas::findSystemFont(font), size)->getContentSize();
    };
    Text* text = Text::create("ccui.Text wrapPed gypsy", "Arial", 30);
    EXPECT_EQ(text->getContentSize(), asFile("ccui.Text wrapPed gypsy", "Arial", 30));
    Button* button = Button::create();
    button->setTitleText("Button title");
    button->setTitleFontName("Helvetica");
    button->setTitleFontSize(28);
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleRenderer()->getContentSize(), asFile("Button title", "Helvetica", 28));
    MenuItemFont* item = MenuItemFont::create("MenuItemFont Play");
    // Uses MenuItemFont's default font name and size, since the item is created without them.
    EXPECT_EQ(item->getContentSize(),
              asFile("MenuItemFont Play", MenuItemFont::getFontName(), float(MenuItemFont::getFontSize())));
}

// Three elements on one line draw as one label of the same text would.
TEST_F(Texts, RichTextElementsDrawWithTheirSpaces) {
    Color3B white(255, 255, 255);
    RichText* rich = RichText::create();
    for (const char* t : {"one ", "two ", "three"})
        rich->pushBackElement(RichElementText::create(1, white, 255, t, "", 20));
    rich->formatText();
    ASSERT_EQ(rich->getLineCount(), 1u);
    Label* whole = Label::createWithSystemFont("one two three", "", 20);
    EXPECT_NEAR(rich->getContentSize().width, whole->getContentSize().width, 1.5f);
    // each element starts where its first letter starts in the whole label
    const auto& line = rich->getLine(0);
    ASSERT_EQ(line.size(), 3);
    // A space's width is found as the width of "o o" minus two widths of "o". Requiring more than
    // 3 shows that spaces take up room in the layout.
    float space = widthOf("o o") - 2 * widthOf("o");
    EXPECT_GT(space, 3.f);
    // The second element starts after "one" and its trailing space. The third starts after "one
    // two" and one more space.
    EXPECT_NEAR(line.at(1)->getPositionX(), widthOf("one") + space, 1.5f);
    EXPECT_NEAR(line.at(2)->getPositionX(), widthOf("one two") + space, 1.5f);
}

TEST_F(Texts, NineSliceKeepsCornersAndScalesTheCentre) {
    Scale9Sprite* s = Scale9Sprite::create(Rect(10, 5, 20, 10), png("ui_nine.png", 40, 20));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(40, 20));
    // The right inset is what is left of the 40-wide image after the cap rect: 40 - 10 - 20 = 10.
    // The bottom inset is 20 - 5 - 10 = 5.
    EXPECT_FLOAT_EQ(s->getInsetRight(), 10.f);
    EXPECT_FLOAT_EQ(s->getInsetBottom(), 5.f);
    s->setPreferredSize(Size(100, 60));
    EXPECT_EQ(s->getContentSize(), Size(100, 60));
    // The nine slices are checked at index 0 (top left), 4 (centre) and 8 (bottom right).
    ASSERT_EQ(s->getSlices().size(), 9);
    Node* topLeft = s->getSlices().at(0);
    Node* centre = s->getSlices().at(4);
    Node* bottomRight = s->getSlices().at(8);
    EXPECT_FLOAT_EQ(topLeft->getScaleX(), 1.f);
    // Corners keep their size, so the top left slice starts 5 below the top: 60 - 5 = 55.
    EXPECT_EQ(topLeft->getPosition(), Vec2(0, 55));
    // The centre stretches to fill what the insets leave: (100 - 10 - 10) / 20 = 4 across and (60
    // - 5 - 5) / 10 = 5 down.
    EXPECT_FLOAT_EQ(centre->getScaleX(), 80.f / 20.f);
    EXPECT_FLOAT_EQ(centre->getScaleY(), 50.f / 10.f);
    EXPECT_EQ(centre->getPosition(), Vec2(10, 5));
    // The bottom right corner starts its 10-wide inset before the right edge: 100 - 10 = 90.
    EXPECT_EQ(bottomRight->getPosition(), Vec2(90, 0));
    s->setScale9Enabled(false);
    ASSERT_EQ(s->getSlices().size(), 1);
    // Without nine-slice there is one sprite, scaled to the whole width: 100 / 40 = 2.5.
    EXPECT_FLOAT_EQ(s->getSlices().at(0)->getScaleX(), 2.5f);
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
    // The copy takes the new cap insets, not the original's left inset of 10.
    Scale9Sprite* copy = s->resizableSpriteWithCapInsets(Rect(1, 1, 2, 2));
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getInsetLeft(), 1.f);
}

TEST_F(Texts, RichTextCustomNodesMoveInAndHelperSeeksWidgets) {
    RichText* rich = RichText::create();
    scene->addChild(rich);
    Node* node = Node::create();
    node->setContentSize(Size(30, 12));
    Node* elsewhere = Node::create();
    scene->addChild(elsewhere);
    elsewhere->addChild(node);
    // A node that already has a parent is moved into the rich text when it is laid out, so
    // elsewhere ends up with no children.
    rich->pushBackElement(RichElementCustomNode::create(1, Color3B(255, 0, 0), 128, node));
    // An element with no node adds nothing: the single line holds only node, and the size stays 30
    // × 12.
    rich->pushBackElement(RichElementCustomNode::create(2, Color3B(255, 0, 0), 128, nullptr));
    frames(1);  // formatted at the visit
    EXPECT_EQ(elsewhere->getChildrenCount(), 0);
    ASSERT_EQ(rich->getLineCount(), 1u);
    EXPECT_EQ(rich->getLine(0).at(0), node);
    // The element's colour and opacity are applied to the custom node.
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(rich->getContentSize(), Size(30, 12));

    Widget* root = Widget::create();
    Widget* child = Widget::create();
    Widget* grandchild = Widget::create();
    root->addChild(child);
    child->addChild(grandchild);
    grandchild->setTag(7);
    grandchild->setName("deep");
    grandchild->setActionTag(9);
    // Each lookup searches below root at any depth, so the grandchild is found through child.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 7), grandchild);
    EXPECT_EQ(Helper::seekWidgetByName(root, "deep"), grandchild);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 9), grandchild);
    EXPECT_EQ(Helper::seekWidgetByName(root, "none"), nullptr);
    // A null root gives a null result.
    EXPECT_EQ(Helper::seekWidgetByTag(nullptr, 7), nullptr);
}

}  // namespace
