// The example editor files of examples/editor-files load as documented.
#include "builder/CCBReader.h"
#include "studio/ActionTimeline.h"
#include "studio/Armature.h"
#include "studio/ArmatureDataManager.h"
#include "studio/CSLoader.h"
#include "studio/Components.h"
#include "studio/GUIReader.h"
#include "studio/ObjectFactory.h"
#include "studio/SceneReader.h"
#include "studio/UIActions.h"
#include "ui/Widget.h"

#include "studio_support.h"

namespace {

// Runs each test from the example folder. After the base setup, setSearchPaths puts
// EDITOR_EXAMPLES in place of the search paths, so the file names below resolve there.
struct Examples : studiotest::EditorFiles {
    void SetUp() override {
        EditorFiles::SetUp();
        cc::FileUtils::getInstance()->setSearchPaths({EDITOR_EXAMPLES});
    }
};

// Loads one file of each kind through its own loader and checks one mark of each. The builder
// reader is made with new and released once its checks are done.
TEST_F(Examples, EveryKindLoads) {
    cc::Node* title = cc::CSLoader::createNode("title.node.json");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->getChildByName("caption"), nullptr);
    auto* titleTimeline = cc::CSLoader::createTimeline("title.node.json");
    ASSERT_NE(titleTimeline, nullptr);
    EXPECT_EQ(titleTimeline->getTimelines().size(), 3);
    // Loading the node file also registered its UI actions under the file's name, so nudge is
    // found through that name.
    EXPECT_NE(studio::ActionManagerEx::getInstance()->getActionByName("title.node.json", "nudge"), nullptr);

    auto* spin = studio::timeline::ActionTimelineCache::createAction("spin.timeline.json");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->getDuration(), 40);

    studio::ArmatureDataManager::getInstance()->addArmatureFileInfo("robot.armature.json");
    auto* robot = studio::Armature::create("robot");
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->getBone("head")->getParentBone(), robot->getBone("torso"));

    cc::Node* forest = studio::SceneReader::getInstance()->createNodeWithSceneFile("forest.scene.json");
    ASSERT_NE(forest, nullptr);
    EXPECT_NE(forest->getComponent("ambience"), nullptr);

    auto* reader = new builder::CCBReader();
    cc::Node* pause = reader->readNodeGraphFromFile("pause.builder.json", cc::Node::create());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(reader->getOwnerCallbackNames().size(), 1u);
    EXPECT_EQ(reader->getAnimationManager()->getDocumentControllerName(), "PauseMenu");
    reader->release();
    // None of the loads above wrote a line.
    EXPECT_TRUE(newLines().empty());

    // The UI file's widgets, with its script-defined class made by the factory.
    cc::ObjectFactory::getInstance()->registerType(
        cc::ObjectFactory::TInfo("StarField", cc::ObjectFactory::InstanceFunc([] { return cc::Node::create(); })));
    cc::ui::Widget* options = studio::GUIReader::getInstance()->widgetFromJsonFile("options.ui.json");
    // The type is removed right after the read, so StarField is known only while options.ui.json
    // is parsed.
    cc::ObjectFactory::getInstance()->removeType("StarField");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getName(), "options");
    EXPECT_NE(options->getChildByName("back"), nullptr);
    EXPECT_NE(options->getChildByName("sound"), nullptr);
    EXPECT_NE(options->getChildByName("stars"), nullptr);
}

}  // namespace
