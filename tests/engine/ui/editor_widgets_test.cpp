// Widget trees read from node and UI files: the widgets are real ui widgets
// that take touches where the file puts them.
#include <string>

#include "studio/CSLoader.h"
#include "studio/GUIReader.h"
#include "ui/Controls.h"
#include "ui/Layout.h"

#include "ui_support.h"

using namespace cc;
using namespace cc::ui;

namespace {
// The fixture is the shared UI test base. It supplies scene, frames and tap as they are used
// below.
struct EditorWidgets : uitest::UiTest {};

// The JSON text describes a node file whose Node root holds a 200x100 Layout. Inside are an
// enabled button, a checkbox that starts selected, and a button marked not enabled.
const char* kPanel = R"({"kind": "node", "root": {"class": "Node", "name": "root", "children": [
  {"class": "Layout", "name": "box", "width": 200, "height": 100, "children": [
    {"class": "Button", "name": "ok", "x": 50, "y": 50, "width": 40, "height": 20, "title": "OK"},
    {"class": "CheckBox", "name": "sound", "x": 150, "y": 50, "width": 20, "height": 20, "selected": true},
    {"class": "Button", "name": "off", "x": 100, "y": 20, "width": 20, "height": 20, "enabled": false}
  ]}]}})";

TEST_F(EditorWidgets, LoadedWidgetsAreFoundByNameAndTakeTouches) {
    // Reads the tree straight from the JSON text, with no file involved.
    Node* root = CSLoader::getInstance()->loadNodeWithContent(kPanel);
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    Node* box = root->getChildByName("box");
    // The box null checks keep a missing box from being dereferenced. The dynamic_cast checks that
    // each class string produced that widget type.
    auto* ok = dynamic_cast<Button*>(box ? box->getChildByName("ok") : nullptr);
    auto* sound = dynamic_cast<CheckBox*>(box ? box->getChildByName("sound") : nullptr);
    auto* off = dynamic_cast<Button*>(box ? box->getChildByName("off") : nullptr);
    ASSERT_TRUE(ok && sound && off);
    EXPECT_EQ(ok->getContentSize().width, 40.f);
    EXPECT_TRUE(sound->isSelected());
    std::string clicks;
    ok->addClickEventListener([&](Ref*) { clicks += "ok "; });
    off->addClickEventListener([&](Ref*) { clicks += "off "; });
    // One frame runs before the taps, so the loaded tree has been visited when touches arrive.
    frames(1);
    tap(50, 50);
    // Tapping the checkbox flips it from selected to not selected, as the last check expects.
    tap(150, 50);
    tap(100, 20);   // disabled: no click
    tap(300, 300);  // outside every widget
    EXPECT_EQ(clicks, "ok ");
    EXPECT_FALSE(sound->isSelected());
}

TEST_F(EditorWidgets, UIFileRootMustBeAWidget) {
    FileUtils* files = FileUtils::getInstance();
    std::string dir = files->getWritablePath();
    files->writeStringToFile(R"({"kind": "ui", "root": {"class": "Panel", "name": "menu", "children": [
        {"class": "Slider", "name": "volume", "percent": 40}]}})",
                             dir + "editor_ui_ok.json");
    files->writeStringToFile(R"({"kind": "ui", "root": {"class": "Slider", "percent": 140}})",
                             dir + "editor_ui_bad.json");
    // Both paths go on the fixture's written() list as well.
    written().push_back(dir + "editor_ui_ok.json");
    written().push_back(dir + "editor_ui_bad.json");
    Widget* w = studio::GUIReader::getInstance()->widgetFromJsonFile((dir + "editor_ui_ok.json").c_str());
    // The Panel class in a UI file is expected to come back as a Layout.
    ASSERT_NE(dynamic_cast<Layout*>(w), nullptr);
    auto* slider = dynamic_cast<Slider*>(w->getChildByName("volume"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 40);
    // The second file's root is a Slider with percent 140 and no name. The reader is expected to
    // return null for it.
    EXPECT_EQ(studio::GUIReader::getInstance()->widgetFromJsonFile((dir + "editor_ui_bad.json").c_str()), nullptr);
}

}  // namespace
