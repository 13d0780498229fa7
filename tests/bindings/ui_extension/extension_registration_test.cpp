// The extension classes of module "cc" after launch: their registration
// order, bases and method lists as scripts see them, and the hand-written
// additions in their class tables.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

#include "script_runtime/LuaTypeMaps.h"

#include "sweep_support.h"

namespace {

// One row per class: Lua name, base Lua name, and method names in the order registration lists
// them.
struct Expected {
    const char* luaName;
    const char* base;
    std::vector<std::string> methods;
};

// ScrollView and CScrollView share these names, and only CScrollView puts stopScroll between them.
// So both lists are built from this head of 14 names and the tail of 24.
const std::vector<std::string> kScrollHead = {"new",
                                              "isClippingToBounds",
                                              "setContainer",
                                              "onTouchEnded",
                                              "setContentOffsetInDuration",
                                              "setZoomScaleInDuration",
                                              "updateTweenAction",
                                              "setMaxScale",
                                              "hasVisibleParents",
                                              "getDirection",
                                              "getContainer",
                                              "setMinScale",
                                              "getZoomScale",
                                              "updateInset"};
const std::vector<std::string> kScrollTail = {"initWithViewSize",    "pause",
                                              "setDirection",        "init",
                                              "setContentOffset",    "isDragging",
                                              "isTouchEnabled",      "isBounceable",
                                              "setTouchEnabled",     "onTouchMoved",
                                              "getContentOffset",    "resume",
                                              "setClippingToBounds", "setViewSize",
                                              "onTouchCancelled",    "getViewSize",
                                              "maxContainerOffset",  "setBounceable",
                                              "onTouchBegan",        "isTouchMoved",
                                              "isNodeVisible",       "minContainerOffset",
                                              "setZoomScale",        "create"};

// a is taken by value so it can be appended to and returned. joined(kScrollHead, {"stopScroll"},
// kScrollTail) gives 14 + 1 + 24 = 39 names; with an empty middle it gives 38.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& middle,
                                const std::vector<std::string>& b) {
    a.insert(a.end(), middle.begin(), middle.end());
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Expected>& expected() {
    // Built once, on first call. Its 18 rows are in the order the classes must be registered. An
    // empty method list, as for EventListenerAssetsManagerEx, means the record lists no method at
    // all.
    static const std::vector<Expected> classes = {
        {"cc.AssetsManagerEx",
         "cc.Ref",
         {"getState", "checkUpdate", "getStoragePath", "update", "getLocalManifest", "getRemoteManifest",
          "downloadFailedAssets", "create"}},
        {"cc.Control",
         "cc.Layer",
         {"setEnabled", "onTouchMoved", "getState", "onTouchEnded", "sendActionsForControlEvents", "setSelected",
          "isEnabled", "onTouchCancelled", "needsLayout", "onTouchBegan", "hasVisibleParents", "isSelected",
          "isTouchInside", "setHighlighted", "getTouchLocation", "isHighlighted", "create"}},
        {"cc.ControlHuePicker",
         "cc.Control",
         {"new", "setEnabled", "initWithTargetAndPos", "setHue", "getStartPos", "getHue", "getSlider", "setBackground",
          "setHuePercentage", "getBackground", "getHuePercentage", "setSlider", "create"}},
        {"cc.TableViewCell", "cc.Node", {"new", "reset", "getIdx", "setIdx", "create"}},
        {"cc.ControlStepper",
         "cc.Control",
         {"new",
          "setMinusSprite",
          "getMinusLabel",
          "setWraps",
          "isContinuous",
          "getMinusSprite",
          "updateLayoutUsingTouchLocation",
          "setValueWithSendingEvent",
          "getPlusLabel",
          "stopAutorepeat",
          "setMinimumValue",
          "getPlusSprite",
          "setPlusSprite",
          "setMinusLabel",
          "setValue",
          "setStepValue",
          "setMaximumValue",
          "update",
          "startAutorepeat",
          "initWithMinusSpriteAndPlusSprite",
          "getValue",
          "setPlusLabel",
          "create"}},
        {"cc.AssetsManager",
         "cc.Node",
         {"new", "setStoragePath", "setPackageUrl", "checkUpdate", "getStoragePath", "update", "setConnectionTimeout",
          "setVersionFileUrl", "getPackageUrl", "getConnectionTimeout", "getVersion", "getVersionFileUrl",
          "deleteVersion", "create"}},
        {"cc.ControlColourPicker",
         "cc.Control",
         {"new", "setEnabled", "getHuePicker", "setColor", "hueSliderValueChanged", "getcolourPicker", "setBackground",
          "init", "setcolourPicker", "colourSliderValueChanged", "setHuePicker", "getBackground", "create"}},
        {"cc.ControlButton",
         "cc.Control",
         {"isPushed",
          "setSelected",
          "setTitleLabelForState",
          "setAdjustBackgroundImage",
          "setHighlighted",
          "setZoomOnTouchDown",
          "setTitleForState",
          "setLabelAnchorPoint",
          "getLabelAnchorPoint",
          "getTitleTTFSizeForState",
          "setTitleTTFForState",
          "setTitleTTFSizeForState",
          "setTitleLabel",
          "setPreferredSize",
          "getCurrentTitleColor",
          "setEnabled",
          "getBackgroundSpriteForState",
          "getHorizontalOrigin",
          "needsLayout",
          "getCurrentTitle",
          "getScaleRatio",
          "getTitleTTFForState",
          "getBackgroundSprite",
          "getTitleColorForState",
          "setTitleColorForState",
          "doesAdjustBackgroundImage",
          "setBackgroundSpriteFrameForState",
          "setBackgroundSpriteForState",
          "setScaleRatio",
          "setBackgroundSprite",
          "getTitleLabel",
          "getPreferredSize",
          "getVerticalMargin",
          "getTitleLabelForState",
          "setMargins",
          "setTitleBMFontForState",
          "getTitleBMFontForState",
          "getZoomOnTouchDown",
          "getTitleForState",
          "create"}},
        {"cc.ControlSlider",
         "cc.Control",
         {"new",
          "getSelectedThumbSprite",
          "locationFromTouch",
          "setSelectedThumbSprite",
          "setProgressSprite",
          "getMaximumAllowedValue",
          "getMinimumAllowedValue",
          "getMinimumValue",
          "setThumbSprite",
          "setMinimumValue",
          "setMinimumAllowedValue",
          "setEnabled",
          "setValue",
          "setMaximumValue",
          "needsLayout",
          "getBackgroundSprite",
          "initWithSprites",
          "getMaximumValue",
          "isTouchInside",
          "getValue",
          "getThumbSprite",
          "getProgressSprite",
          "setBackgroundSprite",
          "setMaximumAllowedValue",
          "create"}},
        {"cc.ControlSaturationBrightnessPicker",
         "cc.Control",
         {"new", "getShadow", "initWithTargetAndPos", "getStartPos", "getOverlay", "setEnabled", "getSlider",
          "getBackground", "getSaturation", "getBrightness", "create"}},
        {"cc.ScrollView", "cc.Layer", joined(kScrollHead, {}, kScrollTail)},
        {"cc.CScrollView", "cc.Layer", joined(kScrollHead, {"stopScroll"}, kScrollTail)},
        {"cc.Manifest",
         "cc.Ref",
         {"getManifestFileUrl", "isVersionLoaded", "isLoaded", "getPackageUrl", "getVersion", "getVersionFileUrl"}},
        {"cc.ControlPotentiometer",
         "cc.Control",
         {"new",
          "setPreviousLocation",
          "setValue",
          "getProgressTimer",
          "getMaximumValue",
          "angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint",
          "potentiometerBegan",
          "setMaximumValue",
          "getMinimumValue",
          "setThumbSprite",
          "getValue",
          "getPreviousLocation",
          "distanceBetweenPointAndPoint",
          "potentiometerEnded",
          "setProgressTimer",
          "setMinimumValue",
          "getThumbSprite",
          "initWithTrackSprite_ProgressTimer_ThumbSprite",
          "potentiometerMoved",
          "create"}},
        {"cc.EventAssetsManagerEx",
         "cc.EventCustom",
         {"getAssetsManagerEx", "getAssetId", "getCURLECode", "getMessage", "getCURLMCode", "getPercentByFile",
          "getEventCode", "getPercent"}},
        {"cc.TableView",
         "cc.ScrollView",
         {"new", "updateCellAtIndex", "setVerticalFillOrder", "scrollViewDidZoom", "_updateContentSize",
          "getVerticalFillOrder", "removeCellAtIndex", "initWithViewSize", "scrollViewDidScroll", "reloadData",
          "insertCellAtIndex", "cellAtIndex", "dequeueCell"}},
        {"cc.EventListenerAssetsManagerEx", "cc.EventListenerCustom", {}},
        {"cc.ControlSwitch",
         "cc.Control",
         {"new", "setEnabled", "setOn", "isOn", "initWithMaskSprite", "hasMoved", "locationFromTouch", "create"}},
    };
    return classes;
}

// Adds nothing to sweep::Launched; the L used below comes from it.
struct ExtensionRegistration : sweep::Launched {};

// Order is checked by position: the registry is filtered to the 18 expected names, then each kept
// record is compared with the row at the same index.
TEST_F(ExtensionRegistration, ClassesComeInOrderWithTheirBasesAndMethods) {
    const auto& got = binding::registered_classes();
    std::vector<const binding::ClassInfo*> extension;
    // The registry is the outer loop, so kept records stay in registry order; a name registered
    // twice would be kept twice and fail the size check.
    for (const binding::ClassInfo& c : got)
        for (const Expected& e : expected())
            if (c.luaName == e.luaName) extension.push_back(&c);
    ASSERT_EQ(extension.size(), expected().size());
    // sweep::extension_classes must list the same number of classes, and by the check below the
    // same names in the same order.
    ASSERT_EQ(sweep::extension_classes().size(), expected().size());
    for (size_t i = 0; i < expected().size(); ++i) {
        const Expected& want = expected()[i];
        SCOPED_TRACE(want.luaName);
        EXPECT_EQ(extension[i]->luaName, want.luaName) << "position " << i + 1;
        EXPECT_EQ(extension[i]->base, want.base);
        EXPECT_EQ(sweep::extension_classes()[i].luaName, want.luaName);
        std::vector<std::string> names;
        // Only names and their order are compared, not the bound functions.
        for (const binding::Method& m : extension[i]->methods) names.push_back(m.name);
        EXPECT_EQ(names, want.methods);
    }
}

// Each hand-written addition must be a C function under its name in the class table that the
// registry keeps under the class's Lua name.
TEST_F(ExtensionRegistration, HandWrittenAdditionsAreInTheirClassTables) {
    const std::map<std::string, std::vector<std::string>> added = {
        {"cc.Control", {"registerControlEventHandler", "unregisterControlEventHandler"}},
        {"cc.AssetsManager", {"setDelegate"}},
        {"cc.ScrollView", {"setDelegate", "registerScriptHandler", "unregisterScriptHandler"}},
        {"cc.CScrollView", {"setDelegate", "registerScriptHandler", "unregisterScriptHandler"}},
        {"cc.TableView",
         {"setDelegate", "setDataSource", "create", "registerScriptHandler", "unregisterScriptHandler"}},
        {"cc.EventListenerAssetsManagerEx", {"create"}},
    };
    for (const auto& entry : added) {
        lua_pushstring(L, entry.first.c_str());
        // lua_rawget reads the registry entry for the Lua name directly, with no metamethod
        // involved.
        lua_rawget(L, LUA_REGISTRYINDEX);
        ASSERT_TRUE(lua_istable(L, -1)) << entry.first;
        for (const std::string& name : entry.second) {
            // lua_getfield honours metamethods, so an entry reached through the base would also
            // pass here; the shadowing check below compares two functions directly.
            lua_getfield(L, -1, name.c_str());
            EXPECT_TRUE(lua_iscfunction(L, -1)) << entry.first << ":" << name;
            lua_pop(L, 1);
        }
        // Pops the class table, leaving the stack empty again for the next class.
        lua_pop(L, 1);
    }
    // The table view's own additions shadow the scroll view's.
    lua_pushstring(L, "cc.TableView");
    lua_rawget(L, LUA_REGISTRYINDEX);
    // After the four pushes the stack holds the TableView table, its setDelegate, the ScrollView
    // table, its setDelegate; -1 and -3 are the two functions, compared without metamethods.
    lua_getfield(L, -1, "setDelegate");
    lua_pushstring(L, "cc.ScrollView");
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_getfield(L, -1, "setDelegate");
    EXPECT_FALSE(lua_rawequal(L, -1, -3));
    // Drops all four values.
    lua_settop(L, 0);
}

TEST_F(ExtensionRegistration, TheClassNameScrollViewNamesTheExtensionClass) {
    // The plain name ScrollView maps to the cc extension class, not ccui.ScrollView; the ccui
    // type-map test skips that name for this reason.
    EXPECT_EQ(g_luaClassTypes["ScrollView"], "cc.ScrollView");
    EXPECT_EQ(g_luaClassTypes["TableView"], "cc.TableView");
}

}  // namespace
