// Menus and menu items as scripts see them: Lua calls the bindings, the test
// reads the engine objects they reached, and touches go through the view.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "2d/Menu.h"
#include "2d/MenuItems.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/GLView.h"
#include "renderer/Texture2D.h"
#include "text/Label.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/conversions/ObjectConversions.h"

#include "tests/support/launched.h"

namespace {

struct MenuBindings : test_support::Launched {
    // Returns the item so that creation and sizing fit in one expression.
    static cc::MenuItem* sized(cc::MenuItem* item, float w, float h) {
        item->setContentSize(cc::Size(w, h));
        return item;
    }
};

TEST_F(MenuBindings, CountAndConversionMessagesNameTheBinding) {
    give("menu", cc::Menu::create(), "cc.Menu");
    give("item", cc::MenuItem::create(), "cc.MenuItem");
    give("toggle", cc::MenuItemToggle::create(), "cc.MenuItemToggle");
    give("label", cc::MenuItemLabel::create(), "cc.MenuItemLabel");
    give("image", cc::MenuItemImage::create(), "cc.MenuItemImage");
    // The format used for method arity errors. MenuItemFont:setFontSize passes its own format
    // because its newline and space come in the other order.
    const char* member = " has wrong number of arguments: %d, was expecting %d \n";
    // Builds the expected message with the method name first. For example,
    // count("cc.Menu:isEnabled", 1, 0, member) gives "cc.Menu:isEnabled has wrong number of
    // arguments: 1, was expecting 0 \n".
    auto count = [&](const char* method, int argc, int expected, const char* format) {
        char text[256];
        // The format is "%s" joined to format and printed into a 256-byte buffer, which cuts off
        // anything longer.
        std::snprintf(text, sizeof text, (std::string("%s") + format).c_str(), method, argc, expected);
        return std::string(text);
    };
    struct Case {
        const char* code;
        std::string message;
    } cases[] = {
        {"menu:alignItemsHorizontallyWithPadding('wide')",
         "invalid arguments in function 'lua_cc_Menu_alignItemsHorizontallyWithPadding'"},
        {"menu:alignItemsVerticallyWithPadding()", count("cc.Menu:alignItemsVerticallyWithPadding", 0, 1, member)},
        {"menu:isEnabled(1)", count("cc.Menu:isEnabled", 1, 0, member)},
        {"cc.MenuItemFont:setFontSize()",
         count("cc.MenuItemFont:setFontSize", 0, 1, " has wrong number of arguments: %d, was expecting %d\n ")},
        {"toggle:setSubItems(5)", "invalid arguments in function 'lua_cc_MenuItemToggle_setSubItems'"},
        {"toggle:setSelectedIndex('a')", "invalid arguments in function 'lua_cc_MenuItemToggle_setSelectedIndex'"},
        {"item:rect(1)", count("cc.MenuItem:rect", 1, 0, member)},
        {"label:setLabel(menu, 1)", count("cc.MenuItemLabel:setLabel", 2, 1, member)},
        {"label:setDisabledColor(3)", "invalid arguments in function 'lua_cc_MenuItemLabel_setDisabledColor'"},
        {"image:setNormalSpriteFrame(menu)",
         "invalid arguments in function 'lua_cc_MenuItemImage_setNormalSpriteFrame'"},
        {"cc.Menu.setEnabled(nil, true)", "'cc.Menu' expected"},
    };
    for (const Case& c : cases) {
        std::string err = run(c.code);
        // An empty error means the call succeeded, which fails the case. Otherwise the expected
        // text must end the error or appear inside it.
        EXPECT_TRUE(!err.empty() && (endsWith(err, c.message) || err.find(c.message) != std::string::npos))
            << c.code << " gave: " << err;
    }
}

TEST_F(MenuBindings, AlignmentLaysChildrenOutAroundTheOrigin) {
    cc::Menu* menu = cc::Menu::create();
    cc::MenuItem* a = sized(cc::MenuItem::create(), 20, 10);
    cc::MenuItem* b = sized(cc::MenuItem::create(), 40, 30);
    // Alignment uses the scaled size, so b counts as 80 by 60.
    b->setScale(2.f);  // counts as 80 x 60
    menu->addChild(a);
    menu->addChild(b);
    give("menu", menu, "cc.Menu");
    ASSERT_EQ(run("menu:alignItemsVerticallyWithPadding(10)"), "");
    // Total height 10 + 10 + 60 = 80, centred on 0.
    EXPECT_EQ(a->getPosition(), cc::Vec2(0, 35));
    EXPECT_EQ(b->getPosition(), cc::Vec2(0, -10));
    ASSERT_EQ(run("menu:alignItemsHorizontally()"), "");
    // Total width 20 + 5 + 80 = 105.
    EXPECT_EQ(a->getPosition(), cc::Vec2(-42.5f, 0));
    EXPECT_EQ(b->getPosition(), cc::Vec2(12.5f, 0));
    ASSERT_EQ(run("menu:setEnabled(false); assert(menu:isEnabled() == false)"), "");
    EXPECT_FALSE(menu->isEnabled());
}

TEST_F(MenuBindings, FontDefaultsAreProcessWideAndItemsKeepTheirOwn) {
    // Font size and name are class-level defaults read back through static getters, so they
    // outlast this test.
    ASSERT_EQ(run("cc.MenuItemFont:setFontSize(30); cc.MenuItemFont:setFontName('Serif')"), "");
    EXPECT_EQ(cc::MenuItemFont::getFontSize(), 30);
    EXPECT_EQ(cc::MenuItemFont::getFontName(), "Serif");
    // An item created after the defaults were set takes 30 and "Serif".
    cc::MenuItemFont* item = cc::MenuItemFont::create("Play");
    give("item", item, "cc.MenuItemFont");
    // The per-item setters change only the item; the class defaults stay 30 and "Serif".
    ASSERT_EQ(run("assert(item:getFontSizeObj() == 30 and item:getFontNameObj() == 'Serif')\n"
                  "item:setFontSizeObj(12); item:setFontNameObj('Mono')\n"
                  "assert(cc.MenuItemFont:getFontSize() == 30 and cc.MenuItemFont:getFontName() == 'Serif')"),
              "");
    EXPECT_EQ(item->getFontSizeObj(), 12);
    EXPECT_EQ(item->getFontNameObj(), "Mono");
    // The label item's methods reach the font item through its base.
    ASSERT_EQ(run("item:setString('Quit')"), "");
    EXPECT_EQ(item->getString(), "Quit");
    // The label shows the text in the item's font.
    auto* label = dynamic_cast<cc::Label*>(item->getLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Quit");
    EXPECT_EQ(label->getSystemFontName(), "Mono");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 12.f);
    // The item's content size follows its label's.
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
}

TEST_F(MenuBindings, ImageItemsShowSpriteFramesAsSprites) {
    cc::Texture2D* texture = new cc::Texture2D();
    texture->autorelease();
    // Two 48 by 24 frames taken side by side from one texture.
    cc::SpriteFrame* up = cc::SpriteFrame::createWithTexture(texture, cc::Rect(0, 0, 48, 24));
    cc::SpriteFrame* down = cc::SpriteFrame::createWithTexture(texture, cc::Rect(48, 0, 48, 24));
    cc::MenuItemImage* item = cc::MenuItemImage::create();
    give("item", item, "cc.MenuItemImage");
    give("up", up, "cc.SpriteFrame");
    give("down", down, "cc.SpriteFrame");
    // getNormalImage must come back with cc.Sprite's metatable, not a plainer node class.
    ASSERT_EQ(run("item:setNormalSpriteFrame(up); item:setSelectedSpriteFrame(down)\n"
                  "assert(getmetatable(item:getNormalImage()) == getmetatable(cc.Sprite))"),
              "");
    auto* normal = dynamic_cast<cc::Sprite*>(item->getNormalImage());
    auto* selected = dynamic_cast<cc::Sprite*>(item->getSelectedImage());
    ASSERT_TRUE(normal && selected);
    EXPECT_TRUE(normal->isFrameDisplayed(up));
    EXPECT_TRUE(selected->isFrameDisplayed(down));
    // The item's size comes from the normal frame's 48 by 24.
    EXPECT_EQ(item->getContentSize(), cc::Size(48, 24));
    // Passing nil as the disabled frame leaves no disabled image.
    ASSERT_EQ(run("item:setDisabledSpriteFrame(nil); assert(item:getDisabledImage() == nil)"), "");
}

TEST_F(MenuBindings, LabelItemsPushTheirLabelByItsOwnClassAndDimItWhenDisabled) {
    cc::Label* text = cc::Label::create();
    text->setContentSize(cc::Size(50, 20));
    text->setColor(cc::Color3B(10, 20, 30));
    cc::MenuItemLabel* item = cc::MenuItemLabel::create(text);
    give("item", item, "cc.MenuItemLabel");
    // At creation the item takes its label's 50 by 20 size.
    EXPECT_EQ(item->getContentSize(), cc::Size(50, 20));
    ASSERT_EQ(run("assert(getmetatable(item:getLabel()) == getmetatable(cc.Label))"), "");
    // The disabled colour is applied to the label while the item is disabled. The colour is passed
    // and returned as a table with fields r, g and b.
    ASSERT_EQ(run("item:setDisabledColor({r = 1, g = 2, b = 3}); item:setEnabled(false)\n"
                  "local c = item:getDisabledColor(); assert(c.r == 1 and c.g == 2 and c.b == 3)"),
              "");
    EXPECT_EQ(text->getColor(), cc::Color3B(1, 2, 3));
    ASSERT_EQ(run("item:setEnabled(true)"), "");
    // Re-enabling restores the colour the label had before.
    EXPECT_EQ(text->getColor(), cc::Color3B(10, 20, 30));
    // Replacing the label swaps the child and the size; the item itself is refused.
    cc::Node* other = cc::Node::create();
    other->setContentSize(cc::Size(7, 8));
    give("other", other, "cc.Node");
    // The second call passes the item as its own label, which is refused, so other stays the label
    // and the old label loses its parent.
    ASSERT_EQ(run("item:setLabel(other); item:setLabel(item)"), "");
    EXPECT_EQ(item->getLabel(), other);
    EXPECT_EQ(text->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), cc::Size(7, 8));
}

TEST_F(MenuBindings, SpriteItemsShowTheImageOfTheirState) {
    cc::MenuItemSprite* item = cc::MenuItemSprite::create();
    cc::Node* normal = cc::Node::create();
    cc::Node* pressed = cc::Node::create();
    cc::Node* off = cc::Node::create();
    normal->setContentSize(cc::Size(64, 32));
    give("item", item, "cc.MenuItemSprite");
    give("normal", normal, "cc.Node");
    give("pressed", pressed, "cc.Node");
    give("off", off, "cc.Node");
    ASSERT_EQ(run("item:setNormalImage(normal); item:setSelectedImage(pressed); item:setDisabledImage(off)\n"
                  "assert(item:getNormalImage() == normal and item:getSelectedImage() == pressed)\n"
                  "assert(item:getDisabledImage() == off)"),
              "");
    // The item's size comes from the normal image's 64 by 32.
    EXPECT_EQ(item->getContentSize(), cc::Size(64, 32));
    struct Step {
        const char* code;
        bool normal, pressed, off;
    } steps[] = {
        {"item:selected()", false, true, false},
        {"item:unselected()", true, false, false},
        // Through the base class's entry, the sprite item's own override runs.
        {"cc.MenuItem.setEnabled(item, false)", false, false, true},
        {"item:setEnabled(true)", true, false, false},
    };
    // In each state only that state's image is visible. Calling cc.MenuItem.setEnabled still shows
    // the disabled image.
    for (const Step& s : steps) {
        ASSERT_EQ(run(s.code), "") << s.code;
        EXPECT_EQ(normal->isVisible(), s.normal) << s.code;
        EXPECT_EQ(pressed->isVisible(), s.pressed) << s.code;
        EXPECT_EQ(off->isVisible(), s.off) << s.code;
    }
    // An image that belongs to another node is refused.
    cc::Node* owner = cc::Node::create();
    cc::Node* taken = cc::Node::create();
    owner->addChild(taken);
    // taken already has owner as parent, so it is not accepted and normal stays the normal image.
    item->setNormalImage(taken);
    EXPECT_EQ(item->getNormalImage(), normal);
}

TEST_F(MenuBindings, TogglesTakeSubItemsInTableOrderAndCycleOnActivation) {
    cc::MenuItemToggle* toggle = cc::MenuItemToggle::create();
    cc::MenuItem* on = sized(cc::MenuItem::create(), 10, 10);
    cc::MenuItem* off = sized(cc::MenuItem::create(), 30, 20);
    cc::MenuItem* extra = sized(cc::MenuItem::create(), 5, 5);
    give("toggle", toggle, "cc.MenuItemToggle");
    give("on", on, "cc.MenuItem");
    give("off", off, "cc.MenuItem");
    give("extra", extra, "cc.MenuItem");
    // Table order sets the indices, so on is index 0 and is selected first.
    ASSERT_EQ(run("toggle:setSubItems({on, off})\n"
                  "assert(toggle:getSelectedIndex() == 0 and toggle:getSelectedItem() == on)"),
              "");
    ASSERT_EQ(toggle->getSubItems().size(), 2);
    EXPECT_EQ(toggle->getSubItems().at(0), on);
    EXPECT_EQ(toggle->getSubItems().at(1), off);
    // Only the selected sub-item is a child of the toggle.
    EXPECT_EQ(on->getParent(), toggle);
    // activate moves from 0 to 1. on is detached, and the toggle takes off's 30 by 20 size.
    ASSERT_EQ(run("toggle:activate(); assert(toggle:getSelectedItem() == off)"), "");
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(toggle->getContentSize(), cc::Size(30, 20));
    // An out-of-range index such as 9 is ignored, leaving 2. activate from the last index wraps to
    // 0.
    ASSERT_EQ(run("toggle:addSubItem(extra); toggle:setSelectedIndex(2); assert(toggle:getSelectedItem() == extra)\n"
                  "toggle:setSelectedIndex(9); assert(toggle:getSelectedIndex() == 2)\n"
                  "toggle:activate(); assert(toggle:getSelectedIndex() == 0)"),
              "");
    // A disabled toggle does not move on.
    ASSERT_EQ(run("toggle:setEnabled(false); toggle:activate(); assert(toggle:getSelectedIndex() == 0)"), "");
    // The disabled state reaches the selected sub-item on.
    EXPECT_FALSE(on->isEnabled());
    // With an empty sub-item table there is no selected item.
    ASSERT_EQ(run("toggle:setSubItems({}); assert(toggle:getSelectedItem() == nil)"), "");
}

TEST_F(MenuBindings, ScrollMenusAreCreatedAndFramedSilently) {
    // create with an extra argument, or called with '.' and no self, returns nothing instead of
    // raising an error.
    ASSERT_EQ(run("local m = cc.ScrollMenu:create(); assert(getmetatable(m) == getmetatable(cc.ScrollMenu))\n"
                  "assert(select('#', cc.ScrollMenu:create(1)) == 0)\n"
                  "assert(select('#', cc.ScrollMenu.create()) == 0)"),
              "");
    cc::ScrollMenu* menu = cc::ScrollMenu::create();
    give("menu", menu, "cc.ScrollMenu");
    give("plain", cc::Menu::create(), "cc.Menu");
    struct Case {
        const char* code;
        cc::Rect frame;
    } cases[] = {
        {"menu:setViewFrame({x = 1, y = 2, width = 30, height = 40})", cc::Rect(1, 2, 30, 40)},
        {"assert(select('#', menu:setViewFrame()) == 0)", cc::Rect(1, 2, 30, 40)},
        {"menu:setViewFrame({x = 5, y = 5, width = 5, height = 5}, 2)", cc::Rect(1, 2, 30, 40)},
        {"cc.ScrollMenu.setViewFrame(plain, {x = 9, y = 9, width = 9, height = 9})", cc::Rect(1, 2, 30, 40)},
        {"menu:setViewFrame(7)", cc::Rect(0, 0, 0, 0)},
    };
    // The frame is kept when setViewFrame gets no argument, an extra argument, or a plain Menu
    // through ScrollMenu's function. A non-table argument such as 7 resets it to the zero rect.
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.code), "") << c.code;
        EXPECT_EQ(menu->getViewFrame(), c.frame) << c.code;
    }
    // The menu methods reach a scroll menu through its base.
    cc::MenuItem* a = sized(cc::MenuItem::create(), 10, 10);
    menu->addChild(a);
    ASSERT_EQ(run("menu:alignItemsVerticallyWithPadding(0); menu:setEnabled(false)"), "");
    // A lone item with padding 0 is centred on the origin.
    EXPECT_EQ(a->getPosition(), cc::Vec2(0, 0));
    EXPECT_FALSE(menu->isEnabled());
}

// Touches reach the menu through the view: the item under the touch is
// selected while the touch lasts and activated when it ends inside the menu.
struct MenuTouches : MenuBindings {
    // Created in SetUp; nullptr until then.
    cc::GLViewImpl* view = nullptr;
    // Gives the director a 480 by 320 view and runs one frame, so the view is in place before any
    // touch.
    void SetUp() override {
        MenuBindings::SetUp();
        cc::Director* d = cc::Director::getInstance();
        view = cc::GLViewImpl::createWithRect("menus", cc::Rect(0, 0, 480, 320));
        d->setOpenGLView(view);
        step();
    }
    void step() {
        cc::Director* d = cc::Director::getInstance();
        // A fixed delta makes each mainLoop advance one 1/60 s frame.
        d->setFixedDeltaTime(1.f / 60.f);
        d->mainLoop();
    }
    // View coordinates: origin at the top left.
    void touch(const char* phase, float x, float y) {
        // Every phase uses touch id 1, so began, moved and ended belong to the same touch.
        intptr_t id = 1;
        // Callers give y measured upward from the bottom, and the view wants it measured from the
        // top. For example, 165 becomes 155, while 160 stays 160.
        float yv = 320 - y;
        std::string p = phase;
        // An unknown phase name sends nothing.
        if (p == "began") view->handleTouchesBegin(1, &id, &x, &yv);
        if (p == "moved") view->handleTouchesMove(1, &id, &x, &yv);
        if (p == "ended") view->handleTouchesEnd(1, &id, &x, &yv);
        if (p == "cancelled") view->handleTouchesCancel(1, &id, &x, &yv);
    }
};

TEST_F(MenuTouches, ATapActivatesTheItemUnderIt) {
    cc::Scene* scene = cc::Scene::create();
    cc::Menu* menu = cc::Menu::create();
    cc::MenuItem* left = sized(cc::MenuItem::create(), 40, 40);
    cc::MenuItem* right = sized(cc::MenuItem::create(), 40, 40);
    menu->addChild(left);
    menu->addChild(right);
    // The total width is 40 + 20 + 40 = 100, so left covers x 190 to 230 on screen and right
    // covers 250 to 290.
    menu->alignItemsHorizontallyWithPadding(20);  // centres at -30 and 30 around (240, 160)
    scene->addChild(menu);
    cc::Director::getInstance()->runWithScene(scene);
    step();
    give("left", left, "cc.MenuItem");
    give("right", right, "cc.MenuItem");
    ASSERT_EQ(run("taps = {}\n"
                  "left:registerScriptTapHandler(function() taps[#taps + 1] = 'left' end)\n"
                  "right:registerScriptTapHandler(function() taps[#taps + 1] = 'right' end)"),
              "");
    touch("began", 210, 160);
    EXPECT_TRUE(left->isSelected());
    // x 270 lies inside right's 250 to 290.
    touch("moved", 270, 165);  // slides onto the right item
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    touch("ended", 270, 165);
    EXPECT_FALSE(right->isSelected());
    // Only right is activated; left was deselected when the touch slid off it.
    ASSERT_EQ(run("assert(#taps == 1 and taps[1] == 'right', table.concat(taps, ','))"), "");
    // A cancelled touch, a touch between the items, and a disabled menu activate nothing.
    touch("began", 210, 160);
    touch("cancelled", 210, 160);
    // x 240 falls in the gap from 230 to 250, so it hits no item.
    touch("began", 240, 160);
    touch("ended", 240, 160);
    // A disabled menu ignores the touch entirely.
    menu->setEnabled(false);
    touch("began", 210, 160);
    touch("ended", 210, 160);
    EXPECT_FALSE(left->isSelected());
    ASSERT_EQ(run("assert(#taps == 1, table.concat(taps, ','))"), "");
}

TEST_F(MenuTouches, AnItemRemovedWhileTouchedIsNotActivated) {
    cc::Scene* scene = cc::Scene::create();
    cc::Menu* menu = cc::Menu::create();
    cc::MenuItem* item = sized(cc::MenuItem::create(), 40, 40);
    // At the menu's origin, which is the screen centre (240, 160).
    item->setPosition(0, 0);
    menu->addChild(item);
    scene->addChild(menu);
    cc::Director::getInstance()->runWithScene(scene);
    step();
    give("item", item, "cc.MenuItem");
    ASSERT_EQ(run("taps = 0; item:registerScriptTapHandler(function() taps = taps + 1 end)"), "");
    touch("began", 240, 160);
    EXPECT_EQ(menu->getSelectedItem(), item);
    menu->removeChild(item, true);
    // Drains the current autorelease pool after removal, so that nothing pending keeps the item
    // alive. The ending touch must then not activate it.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    touch("ended", 240, 160);
    ASSERT_EQ(run("assert(taps == 0)"), "");
}

TEST_F(MenuTouches, AScrollMenuTakesOnlyTouchesInsideItsViewFrame) {
    cc::Scene* scene = cc::Scene::create();
    cc::ScrollMenu* menu = cc::ScrollMenu::create();
    cc::MenuItem* item = sized(cc::MenuItem::create(), 100, 40);
    menu->addChild(item);
    scene->addChild(menu);
    cc::Director::getInstance()->runWithScene(scene);
    step();
    // The frame covers x 240 to 480.
    menu->setViewFrame(cc::Rect(240, 0, 240, 320));  // the right half of the screen
    // The item covers x 190 to 290 around the centre, so 200 hits the item but lies left of the
    // frame.
    touch("began", 200, 160);                        // on the item, outside the frame
    EXPECT_FALSE(item->isSelected());
    touch("ended", 200, 160);
    // x 280 is inside both the item and the frame, so the item is selected until the touch ends.
    touch("began", 280, 160);
    EXPECT_TRUE(item->isSelected());
    touch("ended", 280, 160);
    EXPECT_FALSE(item->isSelected());
}

}  // namespace
