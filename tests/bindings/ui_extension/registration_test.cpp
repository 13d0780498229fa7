// The registration of module "ccui" as scripts must see it: the classes in
// their fixed order with their bases and method lists, the type-name maps,
// the hand-written additions over the generated entries, and the entry point
// on whatever stack launch leaves.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#include "script_runtime/LuaTypeMaps.h"

#include "binding_templates/Binding.h"

#include "bindings/ui_extension/lua_cc_ui_extension.h"

#include "app/Registrations.h"

#include "tests/support/launched.h"

namespace {

// One class row; the methods string is split with words() before comparing.
struct Expected {
    const char* luaName;
    const char* base;
    const char* methods;  // in registration order, blank separated
};

// Written out from the module's class table, never generated from the code.
const Expected kClasses[] = {
    {"ccui.Widget", "cc.ProtectedNode",
     "new setSizePercent getCustomSize getLeftBoundary setFlippedX setCallbackName getVirtualRenderer "
     "setPropagateTouchEvents isUnifySizeEnabled getSizePercent setPositionPercent setSwallowTouches getLayoutSize "
     "setHighlighted setPositionType isIgnoreContentAdaptWithSize getVirtualRendererSize isHighlighted "
     "getLayoutParameter addCCSEventListener getPositionType getTopBoundary ignoreContentAdaptWithSize "
     "findNextFocusedWidget isEnabled isFocused getTouchBeganPosition isTouchEnabled getCallbackName getActionTag "
     "getWorldPosition isFocusEnabled setFocused setActionTag setTouchEnabled setFlippedY setEnabled "
     "getRightBoundary setBrightStyle setLayoutParameter clone setFocusEnabled getBottomBoundary isBright "
     "setUnifySizeEnabled isPropagateTouchEvents getCurrentFocusedWidget hitTest requestFocus "
     "updateSizeAndPosition getTouchMovePosition getSizeType getCallbackType addTouchEventListener "
     "getTouchEndPosition getPositionPercent addClickEventListener isFlippedX isFlippedY "
     "isClippingParentContainsPoint setSizeType setBright setCallbackType isSwallowTouches enableDpadNavigation "
     "create"},
    {"ccui.Layout", "ccui.Widget",
     "new setBackGroundColorVector setClippingType setBackGroundColorType setLoopFocus setBackGroundImageColor "
     "getBackGroundColorVector getClippingType isLoopFocus removeBackGroundImage getBackGroundColorOpacity "
     "isClippingEnabled setBackGroundImageOpacity setBackGroundImage setBackGroundColor requestDoLayout "
     "getBackGroundImageCapInsets getBackGroundColor setClippingEnabled getBackGroundImageColor "
     "isBackGroundImageScale9Enabled getBackGroundColorType getBackGroundEndColor setBackGroundColorOpacity "
     "getBackGroundImageOpacity isPassFocusToChild setBackGroundImageCapInsets getBackGroundImageTextureSize "
     "forceDoLayout getLayoutType setPassFocusToChild getBackGroundStartColor setBackGroundImageScale9Enabled "
     "setLayoutType create createInstance"},
    {"ccui.RelativeBox", "ccui.Layout", "new create"},
    {"ccui.CheckBox", "ccui.Widget",
     "new loadTextureBackGroundSelected loadTextureBackGroundDisabled setSelected addEventListener "
     "loadTextureFrontCross isSelected loadTextures loadTextureBackGround loadTextureFrontCrossDisabled create "
     "createInstance"},
    {"ccui.TextAtlas", "ccui.Widget",
     "new getStringLength getString setString setProperty adaptRenderers create createInstance"},
    {"ccui.TextBMFont", "ccui.Widget", "new setFntFile getStringLength setString getString create createInstance"},
    {"ccui.LoadingBar", "ccui.Widget",
     "new setPercent loadTexture setDirection setScale9Enabled setCapInsets getDirection getCapInsets "
     "isScale9Enabled getPercent create createInstance"},
    {"ccui.TextField", "ccui.Widget",
     "new setAttachWithIME getFontSize getString setPasswordStyleText getDeleteBackward getPlaceHolder "
     "getAttachWithIME setFontName getInsertText setInsertText setString getDetachWithIME setTextVerticalAlignment "
     "addEventListener didNotSelectSelf getFontName setTextAreaSize attachWithIME getStringLength "
     "setPasswordEnabled getPlaceHolderColor getPasswordStyleText setMaxLengthEnabled isPasswordEnabled "
     "setDeleteBackward setFontSize setPlaceHolder setPlaceHolderColor setTextHorizontalAlignment setTextColor "
     "getMaxLength isMaxLengthEnabled setDetachWithIME setTouchAreaEnabled hitTest setMaxLength setTouchSize "
     "getTouchSize create createInstance setLineBreakWithoutSpace"},
    {"ccui.Scale9Sprite", "cc.Node",
     "new disableCascadeColor updateWithSprite isFlippedX setFlippedY setFlippedX setScale9Enabled "
     "disableCascadeOpacity setInsetBottom initWithSpriteFrameName getSprite setInsetTop init setPreferredSize "
     "getInsetRight setSpriteFrame getInsetBottom resizableSpriteWithCapInsets isScale9Enabled getCapInsets "
     "getOriginalSize initWithFile getInsetTop setInsetLeft initWithSpriteFrame getPreferredSize setCapInsets "
     "isFlippedY getInsetLeft setInsetRight create createWithSpriteFrameName createWithSpriteFrame"},
    {"ccui.VBox", "ccui.Layout", "new create"},
    {"ccui.RichElement", "cc.Ref", "new init"},
    {"ccui.RichElementCustomNode", "ccui.RichElement", "new init create"},
    {"ccui.Slider", "ccui.Widget",
     "new setPercent loadSlidBallTextureDisabled loadSlidBallTextureNormal loadBarTexture loadProgressBarTexture "
     "loadSlidBallTextures setCapInsetProgressBarRebderer setCapInsetsBarRenderer getCapInsetsProgressBarRebderer "
     "setScale9Enabled setCapInsets addEventListener loadSlidBallTexturePressed isScale9Enabled "
     "getCapInsetsBarRenderer getPercent create createInstance"},
    {"ccui.ScrollView", "ccui.Layout",
     "new scrollToTop scrollToPercentHorizontal isInertiaScrollEnabled scrollToPercentBothDirection getDirection "
     "scrollToBottomLeft getInnerContainer jumpToBottom setDirection scrollToTopLeft jumpToTopRight "
     "jumpToBottomLeft setInnerContainerSize getInnerContainerSize isBounceEnabled jumpToPercentVertical "
     "addEventListener setInertiaScrollEnabled jumpToTopLeft jumpToPercentHorizontal jumpToBottomRight "
     "setBounceEnabled jumpToTop scrollToLeft jumpToPercentBothDirection scrollToPercentVertical scrollToBottom "
     "scrollToBottomRight jumpToLeft scrollToRight jumpToRight scrollToTopRight create createInstance"},
    {"ccui.ListView", "ccui.ScrollView",
     "new getIndex removeAllItems setGravity pushBackCustomItem getItems removeItem getCurSelectedIndex "
     "insertDefaultItem requestRefreshView setItemsMargin refreshView removeLastItem getItemsMargin "
     "addEventListener getItem setItemModel doLayout pushBackDefaultItem insertCustomItem create createInstance"},
    {"ccui.Button", "ccui.Widget",
     "new getTitleText setTitleFontSize setScale9Enabled getTitleRenderer getZoomScale "
     "getCapInsetsDisabledRenderer setTitleColor setCapInsetsDisabledRenderer setCapInsets loadTextureDisabled "
     "setTitleText setCapInsetsNormalRenderer loadTexturePressed setTitleFontName getCapInsetsNormalRenderer "
     "getCapInsetsPressedRenderer loadTextures isScale9Enabled loadTextureNormal setCapInsetsPressedRenderer "
     "getTitleFontSize getTitleFontName getTitleColor setPressedActionEnabled setZoomScale create createInstance"},
    {"ccui.LayoutParameter", "cc.Ref", "new clone getLayoutType createCloneInstance copyProperties create"},
    {"ccui.LinearLayoutParameter", "ccui.LayoutParameter", "new setGravity getGravity create"},
    {"ccui.ImageView", "ccui.Widget",
     "new loadTexture setScale9Enabled setTextureRect setCapInsets getCapInsets isScale9Enabled create "
     "createInstance"},
    {"ccui.HBox", "ccui.Layout", "new create"},
    {"ccui.RichElementText", "ccui.RichElement", "new init create"},
    {"ccui.PageView", "ccui.Layout",
     "new getCustomScrollThreshold getCurPageIndex addWidgetToPage isUsingCustomScrollThreshold getPage removePage "
     "addEventListener setUsingCustomScrollThreshold setCustomScrollThreshold insertPage scrollToPage "
     "removePageAtIndex getPages removeAllPages addPage create createInstance"},
    {"ccui.Helper", "",
     "getSubStringOfUTF8String changeLayoutSystemActiveState seekActionWidgetByActionTag seekWidgetByName "
     "seekWidgetByTag doLayout"},
    {"ccui.EditBox", "ccui.Widget",
     "new keyboardDidShow getScriptEditBoxHandler getText keyboardDidHide setPlaceholderFontName getPlaceHolder "
     "setFontName registerScriptEditBoxHandler setPlaceholderFontSize setInputMode unregisterScriptEditBoxHandler "
     "keyboardWillShow setPlaceholderFontColor setFontColor keyboardWillHide touchDownAction setPlaceholderFont "
     "setFontSize initWithSizeAndBackgroundSprite setPlaceHolder setReturnType setInputFlag getMaxLength setText "
     "setMaxLength setFont create"},
    {"ccui.Text", "ccui.Widget",
     "new enableShadow getFontSize getString disableEffect getTextColor setTextVerticalAlignment setFontName "
     "setTouchScaleChangeEnabled setString isTouchScaleChangeEnabled getFontName setTextAreaSize getStringLength "
     "enableOutline getType getTextHorizontalAlignment setFontSize setTextColor enableGlow "
     "getTextVerticalAlignment getTextAreaSize setTextHorizontalAlignment create createInstance"},
    {"ccui.RichText", "ccui.Widget",
     "new insertElement setAnchorPoint pushBackElement ignoreContentAdaptWithSize setVerticalSpace formatText "
     "removeElement create"},
    {"ccui.RichElementImage", "ccui.RichElement", "new init create"},
    {"ccui.RelativeLayoutParameter", "ccui.LayoutParameter",
     "new setAlign setRelativeToWidgetName getRelativeName getRelativeToWidgetName setRelativeName getAlign create"},
};

// Splits at any run of whitespace: "new create" gives {"new", "create"}, and a blank string gives
// an empty list.
std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Opens all modules on top of the launch, then clears the stack so each test starts at top 0,
// which found and the entry-point test count on.
struct Ccui : test_support::Launched {
    void SetUp() override {
        Launched::SetUp();
        lua_cc_open_all_modules(L);
        lua_settop(L, 0);
    }
};

// Keeps records whose Lua name starts with "ccui." ("ccui.Button" yes, "cc.Node" no), in registry
// order, with repeats from earlier launches included.
std::vector<const binding::ClassInfo*> ccuiClasses() {
    std::vector<const binding::ClassInfo*> out;
    for (const binding::ClassInfo& c : binding::registered_classes())
        if (c.luaName.compare(0, 5, "ccui.") == 0) out.push_back(&c);
    return out;
}

// The function Lua finds for the method in the class table of module "ccui".
lua_CFunction found(lua_State* L, const std::string& cls, const char* method) {
    // The three lookups leave module, class and method on the stack. lua_getfield honours
    // metamethods, so a method reached through the base chain is found too.
    lua_getglobal(L, "ccui");
    lua_getfield(L, -1, cls.c_str());
    lua_getfield(L, -1, method);
    // lua_tocfunction gives null for nil or any value that is not a C function, which is what
    // callers test against.
    lua_CFunction f = lua_tocfunction(L, -1);
    // Pops all three, leaving the stack as it was.
    lua_pop(L, 3);
    return f;
}

// Compares the last 28 ccui records with kClasses by position: name, base and method names. It
// also checks that Lua reaches each method through the record's plain class name.
TEST_F(Ccui, ClassesComeInOrderWithTheirBasesAndMethodLists) {
    std::vector<const binding::ClassInfo*> got = ccuiClasses();
    const size_t want = sizeof(kClasses) / sizeof(kClasses[0]);
    // Guards the row count itself, so an added or dropped row in kClasses fails here first.
    ASSERT_EQ(want, 28u);
    // Each launch registers the module again; the last registration is this state's.
    ASSERT_GE(got.size(), want);
    // Keeps the last 28: after two launches there are 56 records, and the first 28 go.
    got.erase(got.begin(), got.end() - want);
    size_t bindings = 0;
    for (size_t i = 0; i < want; ++i) {
        SCOPED_TRACE(kClasses[i].luaName);
        EXPECT_EQ(got[i]->luaName, kClasses[i].luaName) << "position " << i + 1;
        EXPECT_EQ(got[i]->base, kClasses[i].base);
        std::vector<std::string> names;
        for (const binding::Method& m : got[i]->methods) names.push_back(m.name);
        EXPECT_EQ(names, words(kClasses[i].methods));
        // Sum of all list lengths, checked against 450 below.
        bindings += names.size();
        // Lua reaches every one through the class table, typed by its base chain.
        for (const binding::Method& m : got[i]->methods) {
            // name is the plain class name, as "Button", looked up under the ccui global; luaName
            // carries the "ccui." part.
            lua_CFunction f = found(L, got[i]->name, m.name);
            EXPECT_NE(f, nullptr) << m.name;
        }
    }
    EXPECT_EQ(bindings, 450u);
}

// For each row, the function the generated record binds must differ from what the class table now
// yields, showing the hand-written one took its place.
TEST_F(Ccui, HandWrittenAdditionsReplaceTheGeneratedListeners) {
    struct Row {
        const char* cls;
        const char* method;
    } replaced[] = {
        {"Widget", "addTouchEventListener"},
        {"Widget", "addClickEventListener"},
        {"Widget", "addCCSEventListener"},
        {"CheckBox", "addEventListener"},
        {"Slider", "addEventListener"},
        {"TextField", "addEventListener"},
        {"PageView", "addEventListener"},
        {"ScrollView", "addEventListener"},
        {"ListView", "addEventListener"},
        {"EditBox", "registerScriptEditBoxHandler"},
        {"EditBox", "unregisterScriptEditBoxHandler"},
    };
    for (const Row& r : replaced) {
        SCOPED_TRACE(std::string(r.cls) + "." + r.method);
        lua_CFunction generated = nullptr;
        // Searches every ccui record by plain name; with several launches the last match, the
        // latest registration, is kept.
        for (const binding::ClassInfo* c : ccuiClasses())
            if (c->name == r.cls)
                for (const binding::Method& m : c->methods)
                    if (std::string(m.name) == r.method) generated = m.function;
        ASSERT_NE(generated, nullptr);
        lua_CFunction now = found(L, r.cls, r.method);
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, generated);
    }
    // These names appear in no kClasses list, so only the hand-written additions can provide them.
    EXPECT_NE(found(L, "ListView", "addScrollViewEventListener"), nullptr);
    EXPECT_NE(found(L, "LayoutParameter", "setMargin"), nullptr);
    EXPECT_NE(found(L, "LinearLayoutParameter", "getMargin"), nullptr) << "inherited";
    // The chunk checks that cc.EventListenerFocus has create, registerScriptHandler and clone,
    // that its clone is not the base listener's, and that cloning a new listener returns a value.
    EXPECT_EQ(run("local f = cc.EventListenerFocus\n"
                  "assert(f.create and f.registerScriptHandler and f.clone)\n"
                  "assert(f.clone ~= cc.EventListener.clone, 'its own clone')\n"
                  "assert(cc.EventListenerFocus:create():clone())"),
              "");
}

// g_luaTypeNames is keyed by the compiler's typeid name and g_luaClassTypes by the plain class
// name; both must give the ccui Lua name.
TEST_F(Ccui, TypeMapsNameEveryClass) {
    struct Row {
        const char* plain;
        const char* luaName;
        const char* type;
    } rows[] = {
        {"Widget", "ccui.Widget", typeid(cc::ui::Widget).name()},
        {"Button", "ccui.Button", typeid(cc::ui::Button).name()},
        {"Scale9Sprite", "ccui.Scale9Sprite", typeid(cc::ui::Scale9Sprite).name()},
        {"ListView", "ccui.ListView", typeid(cc::ui::ListView).name()},
        {"ScrollView", "ccui.ScrollView", typeid(cc::ui::ScrollView).name()},
        {"RichElementText", "ccui.RichElementText", typeid(cc::ui::RichElementText).name()},
        {"EditBox", "ccui.EditBox", typeid(cc::ui::EditBox).name()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.luaName);
        EXPECT_EQ(g_luaTypeNames[r.type], r.luaName);
        // The extension module may take the plain name "ScrollView" over.
        if (std::string(r.plain) != "ScrollView") {
            EXPECT_EQ(g_luaClassTypes[r.plain], r.luaName);
        }
    }
}

// Three starting stacks: empty, the number 5, and an empty table. Each time the entry must return
// 1, restore the top, and still leave ccui usable from the globals.
TEST_F(Ccui, EntryPointMakesTheModuleInTheGlobalsWhateverTheStackHolds) {
    // Registration used to index the table below the top of the stack: with an
    // empty stack, or a value that is no table there, it crashed or went astray.
    for (int junk = 0; junk < 3; ++junk) {
        SCOPED_TRACE(junk);
        lua_settop(L, 0);
        if (junk == 1) lua_pushnumber(L, 5);
        if (junk == 2) lua_newtable(L);
        // Recorded so the call can be checked for leaving exactly what was there.
        int top = lua_gettop(L);
        EXPECT_EQ(lua_cc_ui_module_open(L), 1);
        EXPECT_EQ(lua_gettop(L), top) << "the stack is as it was";
        if (junk == 2) {
            // With the stack unchanged, -1 is still the caller's table, which must not have
            // received ccui.
            lua_getfield(L, -1, "ccui");
            EXPECT_TRUE(lua_isnil(L, -1)) << "nothing in the caller's table";
        }
        lua_settop(L, 0);
        // The module is reached through the globals, not the stack, so creating a Button works
        // after each call.
        EXPECT_EQ(run("assert(ccui.Button:create():getDescription() == 'Button')"), "");
    }
    // Without a table under "_G" the entry does nothing.
    EXPECT_EQ(run("ccuiSaved, _G = _G, 1"), "");
    lua_settop(L, 0);
    // Still returns 1, and the stack stays empty.
    EXPECT_EQ(lua_cc_ui_module_open(L), 1);
    EXPECT_EQ(lua_gettop(L), 0);
    // Restores the field so later chunks in this state see the globals table under _G.
    EXPECT_EQ(run("_G = ccuiSaved"), "");
}

}  // namespace
