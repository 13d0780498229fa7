// The editor-file loaders: node trees with nested files and custom classes,
// timelines that play and call back at their event frames, UI actions, scene
// components, builder graphs that hand member variables and selectors to
// their owner, and the refusals every loader shares.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/Layer.h"
#include "2d/MenuItems.h"
#include "2d/Particle.h"
#include "2d/Sprite.h"
#include "actions/ActionInstants.h"
#include "audio/SimpleAudioEngine.h"
#include "base/JsonParse.h"
#include "builder/CCBReader.h"
#include "platform/Image.h"
#include "studio/ActionTimeline.h"
#include "studio/ArmatureDataManager.h"
#include "studio/CSLoader.h"
#include "studio/Components.h"
#include "studio/GUIReader.h"
#include "studio/ObjectFactory.h"
#include "studio/SceneReader.h"
#include "studio/UIActions.h"
#include "text/Label.h"
#include "ui/Widget.h"

#include "studio_support.h"

using studio::timeline::ActionTimeline;
using studiotest::contains;
using studiotest::EditorFiles;

namespace {

// The nested file's content lands under the inner node of stage.json, and the ball node carries
// its timeline link as its user object.
TEST_F(EditorFiles, NodeFileBuildsTheTreeWithNestedFiles) {
    cc::Node* root = cc::CSLoader::createNode("stage.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "stage");
    EXPECT_EQ(root->getContentSize().width, 200.f);
    auto* title = dynamic_cast<cc::Label*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTag(), 3);
    cc::Node* inner = root->getChildByName("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getTag(), 9);
    EXPECT_NE(inner->getChildByName("leaf"), nullptr);
    auto* data = dynamic_cast<studio::timeline::ActionTimelineData*>(root->getChildByName("ball")->getUserObject());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getActionTag(), 7);
    // A clean load writes no line.
    EXPECT_TRUE(newLines().empty());
}

// The files a node file names are found as its nested files are: through the
// search paths, then beside the node file. Here the node file lies in a folder
// that no search path names, with its image and particle file beside it; a
// file found in neither place is refused as missing, by its name.
TEST_F(EditorFiles, ImagesAndParticleFilesAreFoundBesideTheNodeFile) {
    auto* files = cc::FileUtils::getInstance();
    // The folder name carries the process id, so runs at the same time write to different folders.
    const std::string dir = files->getWritablePath() + "beside_" + std::to_string(getpid()) + "/";
    ASSERT_TRUE(files->createDirectory(dir));
    // A 4 by 3 image at 4 bytes a pixel needs 48 bytes, all set to 200.
    std::vector<unsigned char> rgba(4 * 3 * 4, 200);
    auto* image = new cc::Image();
    image->initWithRGBAData(rgba.data(), 4, 3);
    ASSERT_TRUE(image->saveToFile(dir + "img.png", false));
    image->release();
    // The particle file sets maxParticles to 12, which the particle case checks as the total.
    ASSERT_TRUE(
        files->writeStringToFile("<plist><dict><key>maxParticles</key><integer>12</integer>"
                                 "<key>duration</key><real>-1</real></dict></plist>",
                                 dir + "fx.plist"));
    struct Case {
        const char* what;
        const char* child;    // the root's one child
        const char* missing;  // the line of a refusal, or null when it loads
    } cases[] = {
        {"a sprite's image", R"({"class":"Sprite","file":"img.png"})", nullptr},
        {"a particle file", R"({"class":"ParticleSystemQuad","file":"fx.plist"})", nullptr},
        {"a menu item's image", R"({"class":"MenuItemImage","normal":"img.png"})", nullptr},
        {"an image view's image", R"({"class":"ImageView","image":"img.png"})", nullptr},
        {"a button's images", R"({"class":"Button","normal":"img.png","pressed":"img.png"})", nullptr},
        {"a loading bar's image", R"({"class":"LoadingBar","texture":"img.png","percent":50})", nullptr},
        {"a slider's images", R"({"class":"Slider","bar":"img.png","ball":"img.png","percent":0})", nullptr},
        {"a check box's images", R"({"class":"CheckBox","background":"img.png","cross":"img.png"})", nullptr},
        {"a missing image", R"({"class":"Sprite","file":"gone.png"})", "image 'gone.png' cannot be found"},
        {"a missing particle file", R"({"class":"ParticleSystemQuad","file":"gone.plist"})",
         "particle file 'gone.plist' cannot be found"},
    };
    for (const Case& c : cases) {
        // Each case rewrites n.json as a node file whose root holds only the case's child,
        // replacing the previous case's file.
        ASSERT_TRUE(files->writeStringToFile(std::string(R"({"kind":"node","root":{"class":"Node","children":[)") +
                                                 c.child + "]}}",
                                             dir + "n.json"));
        newLines();
        // Loaded by its full path; its folder is on no search path, so the image and particle
        // files can be found only beside it.
        cc::Node* root = cc::CSLoader::createNode(dir + "n.json");
        std::vector<std::string> lines = newLines();
        if (!c.missing) {
            ASSERT_NE(root, nullptr) << c.what << ": " << (lines.empty() ? "" : lines[0]);
            ASSERT_EQ(root->getChildrenCount(), 1) << c.what;
            cc::Node* child = root->getChildren().at(0);
            // A sprite takes the image's size, 4 by 3.
            if (auto* sprite = dynamic_cast<cc::Sprite*>(child)) {
                EXPECT_EQ(sprite->getContentSize(), cc::Size(4, 3)) << c.what;
            }
            // The particle system's total comes from the file's maxParticles.
            if (auto* fx = dynamic_cast<cc::ParticleSystemQuad*>(child)) {
                EXPECT_EQ(fx->getTotalParticles(), 12) << c.what;
            }
            // A widget that found its image takes its size.
            if (auto* widget = dynamic_cast<cc::ui::Widget*>(child)) {
                EXPECT_EQ(widget->getContentSize(), cc::Size(4, 3)) << c.what;
            }
            // gtest builds the message after << only when the check fails, and here that means
            // lines has an entry, so lines[0] is read only when it exists.
            EXPECT_TRUE(lines.empty()) << c.what << ": " << lines[0];
        } else {
            // A missing file refuses the whole node file: no root, and one line naming the file.
            EXPECT_EQ(root, nullptr) << c.what;
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_TRUE(contains(lines[0], c.missing)) << c.what << ": " << lines[0];
        }
    }
    files->removeDirectory(dir);
}

// A node file may name a file of the system's own that stat calls empty and
// that never ends when read (the process's page map): as a sprite's image, a
// particle file or a nested node file it is refused at once with a line that
// names it, the node file loads (without it, or as nil) within seconds, and
// the next node file loads as ever.
TEST_F(EditorFiles, AFileThatNeverEndsIsRefusedAndTheNodeFileLoads) {
    auto* files = cc::FileUtils::getInstance();
    const std::string dir = files->getWritablePath() + "endless_" + std::to_string(getpid()) + "/";
    ASSERT_TRUE(files->createDirectory(dir));
    // Each child names the same endless system file through a different path: a sprite's image, a
    // particle file and a nested node file.
    const char* const children[] = {
        R"({"class":"Sprite","file":"/proc/self/pagemap"})",
        R"({"class":"ParticleSystemQuad","file":"/proc/self/pagemap"})",
        R"({"class":"ProjectNode","file":"/proc/self/pagemap"})",
    };
    for (const char* child : children) {
        SCOPED_TRACE(child);
        ASSERT_TRUE(files->writeStringToFile(std::string(R"({"kind":"node","root":{"class":"Node","children":[)") +
                                                 child + "]}}",
                                             dir + "n.json"));
        newLines();
        // steady_clock measures the load's own time and does not jump with changes to the wall
        // clock.
        const auto start = std::chrono::steady_clock::now();
        cc::Node* root = cc::CSLoader::createNode(dir + "n.json");
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
        // The node file may be refused as a whole; when it does load, the child must be absent.
        if (root) {
            EXPECT_EQ(root->getChildrenCount(), 0) << "the child was made without its file";
        }
        const std::vector<std::string> lines = newLines();
        ASSERT_FALSE(lines.empty());
        // The first line names the refused file.
        EXPECT_TRUE(contains(lines[0], "refused '/proc/self/pagemap'")) << lines[0];
        // A refusal leaves the loader working, so the next file loads.
        cc::Node* next = cc::CSLoader::createNode("stage.json");
        EXPECT_NE(next, nullptr);
    }
    files->removeDirectory(dir);
}

// The timeline of stage.json lasts 30 frames. Played looping from 0, fifteen frames bring the ball
// to (150, 30) and fire the event frame half once.
TEST_F(EditorFiles, TimelinePlaysTweensAndCallsBackAtItsEventFrame) {
    cc::Node* root = cc::CSLoader::createNode("stage.json");
    ActionTimeline* timeline = cc::CSLoader::createTimeline("stage.json");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 30);
    EXPECT_EQ(timeline->getTimelines().size(), 2);
    scene->addChild(root);
    std::vector<std::string> events;
    int lastFrames = 0;
    // The callback reads the timeline's current frame when it runs, so an event records the frame
    // it fired on. A frame that is not an event frame shows as ?.
    timeline->setFrameEventCallFunc([&](studio::timeline::Frame* frame) {
        auto* e = dynamic_cast<studio::timeline::EventFrame*>(frame);
        events.push_back(e ? e->getEvent() + "@" + std::to_string(timeline->getCurrentFrame()) : "?");
    });
    timeline->setLastFrameCallFunc([&] { ++lastFrames; });
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    enginetest::frames(15);
    cc::Node* ball = root->getChildByName("ball");
    EXPECT_NEAR(ball->getPositionX(), 150.f, 0.01f);
    EXPECT_NEAR(ball->getPositionY(), 30.f, 0.01f);
    EXPECT_EQ(events, std::vector<std::string>{"half@15"});
    enginetest::frames(16);  // past the end: loops back to frame 0
    // Thirty-one frames in all pass the 30-frame end once, so the last-frame callback has run once
    // and the ball is back near its start.
    EXPECT_EQ(lastFrames, 1);
    EXPECT_LT(ball->getPositionX(), 20.f);
    enginetest::frames(15);
    // Fifteen frames into the second pass, the event fires again.
    EXPECT_EQ(events.size(), 2u);
    // Replacing the listener with an empty one stops the calls.
    timeline->clearFrameEventCallFunc();
    // A full pass and one more frame with no listener adds no event.
    enginetest::frames(31);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(EditorFiles, TimelineFramesAndIndexesAreChecked) {
    auto* timeline = studio::timeline::Timeline::create();
    auto* a = studio::timeline::PositionFrame::create();
    a->setFrameIndex(10);
    auto* b = studio::timeline::EventFrame::create();
    b->setFrameIndex(2);
    timeline->addFrame(a);
    // The frame at 10 is added before the frame at 2, yet the sorted list puts 2 first.
    timeline->addFrame(b);
    EXPECT_EQ(timeline->getFrames().at(0), b);  // kept in index order
    newLines();
    // Index 5 is beyond the two frames, so the insert is refused with one line and the list keeps
    // two frames.
    timeline->insertFrame(studio::timeline::ScaleFrame::create(), 5);
    EXPECT_EQ(newLines().size(), 1u);
    EXPECT_EQ(timeline->getFrames().size(), 2);
    auto* action = ActionTimeline::create();
    action->setDuration(10);
    // Both calls are refused, each with a line: start 4 after end 2, and frame 11 past the
    // duration of 10. Nothing plays.
    action->gotoFrameAndPlay(4, 2, false);  // start after end
    action->gotoFrameAndPause(11);
    EXPECT_EQ(newLines().size(), 2u);
    EXPECT_FALSE(action->isPlaying());
    auto* color = studio::timeline::ColorFrame::create();
    // The conversion to GLubyte happens before the call, so the frame stores 300 - 256 = 44.
    color->setAlpha(GLubyte(300));
    EXPECT_EQ(color->getAlpha(), 44);
}

TEST_F(EditorFiles, UIActionsMoveTheirNodeAndRunTheCompletion) {
    cc::Node* root = cc::CSLoader::createNode("stage.json");
    scene->addChild(root);
    bool done = false;
    // The completion passed in runs when the action finishes and sets done.
    auto* action = studio::ActionManagerEx::getInstance()->playActionByName("stage.json", "slide",
                                                                            cc::CallFunc::create(
                                                                                [&done] { done = true; }));
    ASSERT_NE(action, nullptr);
    // The action lasts 0.5 s. By fifteen frames the ball is near the middle of its move to 50, and
    // twenty more frames end the move and run the completion.
    EXPECT_FLOAT_EQ(action->getTotalTime(), 0.5f);
    enginetest::frames(15);
    EXPECT_NEAR(root->getChildByName("ball")->getPositionX(), 25.f, 2.f);
    EXPECT_FALSE(done);
    enginetest::frames(20);
    EXPECT_FLOAT_EQ(root->getChildByName("ball")->getPositionX(), 50.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(action->isPlaying());
    newLines();
    // An unknown action name returns null and writes one line.
    EXPECT_EQ(studio::ActionManagerEx::getInstance()->getActionByName("stage.json", "jump"), nullptr);
    EXPECT_EQ(newLines().size(), 1u);
}

// The GUI reader's registration gives the node loader both a maker for StarField and a parser that
// receives the class's options, so custom.json's child of that class is made and then parsed.
TEST_F(EditorFiles, CustomClassesComeFromTheFactoryWithTheirOptions) {
    struct Parser : cc::Ref {
        std::string seen;
        void parse(const std::string& type, cc::Ref* widget, const rapidjson::Value& options) {
            // Reads count and label from the options, and sets count as the made node's tag.
            seen = type + ":" + std::to_string(options["count"].GetInt()) + ":" + options["label"].GetString();
            static_cast<cc::Node*>(widget)->setTag(options["count"].GetInt());
        }
    };
    auto* parser = new Parser();
    studio::GUIReader::getInstance()->registerTypeAndCallBack("StarField",
                                                              cc::ObjectFactory::InstanceFunc(
                                                                  []() -> cc::Ref* { return cc::Node::create(); }),
                                                              parser, parseselector(Parser::parse));
    cc::Node* root = cc::CSLoader::createNode("custom.json");
    ASSERT_NE(root, nullptr);
    // The C++ literal a\"b is the three characters a, quote, b.
    EXPECT_EQ(parser->seen, "StarField:3:a\"b");
    EXPECT_EQ(root->getChildByName("stars")->getTag(), 3);
    // A factory class that makes no node is refused.
    cc::ObjectFactory::getInstance()->registerType(
        cc::ObjectFactory::TInfo("StarField", cc::ObjectFactory::InstanceFunc([]() -> cc::Ref* { return nullptr; })));
    newLines();
    EXPECT_EQ(cc::CSLoader::createNode("custom.json"), nullptr);
    auto lines = newLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(contains(lines[0], "root.children[0].class")) << lines[0];
    // Both registrations are undone, so StarField is unknown to later loads, and the parser's hold
    // from new is released.
    cc::ObjectFactory::getInstance()->removeType("StarField");
    studio::GUIReader::getInstance()->getParseObjectMap().erase("StarField");
    parser->release();
}

// The scene file's attribute component answers typed reads by key and returns the supplied default
// for an absent key. Its render component's node is a child of the scene root.
TEST_F(EditorFiles, SceneFileAttachesComponents) {
    auto* reader = studio::SceneReader::getInstance();
    cc::Node* world = reader->createNodeWithSceneFile("scene.json");
    ASSERT_NE(world, nullptr);
    auto* stats = dynamic_cast<studio::ComAttribute*>(world->getComponent("stats"));
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->getInt("hp"), 12);
    EXPECT_FLOAT_EQ(stats->getFloat("speed"), 1.5f);
    EXPECT_TRUE(stats->getBool("hero"));
    EXPECT_EQ(stats->getString("title"), "knight");
    EXPECT_EQ(stats->getString("missing", "none"), "none");
    auto* render = dynamic_cast<studio::ComRender*>(world->getComponent("CCComRender"));
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getNode()->getParent(), world);
    // The reader maps tags to nodes of the scene it just read; an unused tag gives null.
    EXPECT_EQ(reader->getNodeByTag(42)->getName(), "spawn");
    EXPECT_EQ(reader->getNodeByTag(5), nullptr);
}

// Acts as the builder graph's owner. Each named member node offered is stored and accepted by
// returning true, and a menu selector resolves only for onPlay, whose callback counts presses.
struct Owner : cc::Layer, builder::CCBMemberVariableAssigner, builder::CCBSelectorResolver {
    std::map<std::string, cc::Node*> members;
    int plays = 0;
    bool onAssignCCBMemberVariable(cc::Ref*, const char* name, cc::Node* node) override {
        members[name] = node;
        return true;
    }
    cc::MenuItem::Callback onResolveCCBCCMenuItemSelector(cc::Ref*, const char* name, cc::Node*) override {
        if (std::string(name) == "onPlay") return [this](cc::Ref*) { ++plays; };
        return nullptr;
    }
};

TEST_F(EditorFiles, BuilderGraphHandsMembersAndSelectorsToTheOwner) {
    auto* owner = new Owner();
    // Made with new rather than create, so init is called here before the reader uses it.
    owner->init();
    auto* reader = new builder::CCBReader();
    cc::Node* root = reader->readNodeGraphFromFile("menu.json", owner);
    ASSERT_NE(root, nullptr);
    // The graph names one owner outlet, titleLabel, and the owner receives the child called title
    // for it.
    ASSERT_EQ(reader->getOwnerOutletNames().size(), 1u);
    EXPECT_EQ(reader->getOwnerOutletNames()[0].asString(), "titleLabel");
    EXPECT_EQ(owner->members["titleLabel"], root->getChildByName("title"));
    ASSERT_EQ(reader->getOwnerCallbackNames().size(), 1u);
    EXPECT_EQ(reader->getOwnerCallbackNames()[0].asString(), "onPlay");
    // The node carrying the onPlay selector is a menu item; activating it runs the owner's
    // callback.
    auto* item = dynamic_cast<cc::MenuItem*>(reader->getOwnerCallbackNodes().at(0));
    ASSERT_NE(item, nullptr);
    item->activate();
    EXPECT_EQ(owner->plays, 1);
    builder::CCBAnimationManager* manager = reader->getAnimationManager();
    EXPECT_EQ(manager->getDocumentOutletNames()[0].asString(), "playItem");
    // The keyframe callback is listed as 1:onHalf, and that same string keys the CallFunc set
    // below.
    EXPECT_EQ(manager->getKeyframeCallbacks()[0].asString(), "1:onHalf");

    // The sequence plays by itself and calls its keyframe callback on time.
    int halves = 0;
    manager->setCallFunc(cc::CallFunc::create([&halves] { ++halves; }), "1:onHalf");
    scene->addChild(root);
    // Adding the root to the scene is what starts intro; no run call is made.
    EXPECT_STREQ(manager->getRunningSequenceName(), "intro");
    enginetest::frames(15);
    // Fifteen frames in, the title is about halfway to x 100. Twenty more frames end the sequence,
    // with the keyframe callback run once.
    EXPECT_NEAR(root->getChildByName("title")->getPositionX(), 50.f, 4.f);
    enginetest::frames(20);
    EXPECT_EQ(halves, 1);
    EXPECT_FLOAT_EQ(root->getChildByName("title")->getPositionX(), 100.f);
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "intro");
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    scene->removeChild(root);
    reader->release();
    owner->release();
}

// A long callback channel (a key frame every 0.01 s for 25 s) plays every key
// frame once, in the frame its time is reached.
TEST_F(EditorFiles, ABuilderChannelOfThousandsOfKeyFramesPlaysEachAtItsTime) {
    // 2500 keys set 0.01 s apart put the last one at 25 s, inside the 26 s sequence. 1600 frames
    // of 1/60 s cover about 26.7 s.
    const int count = 2500;
    const float spacing = 0.01f, dt = 1.f / 60.f;
    std::string callbacks;
    for (int i = 0; i < count; ++i) {
        if (i) callbacks += ",";
        // Each entry reads {"time": t, "target": "root", "name": "k<i>"}, with times counted from
        // 0.01.
        callbacks += R"({"time": )" + std::to_string((i + 1) * spacing) + R"(, "target": "root", "name": "k)" +
                     std::to_string(i) + "\"}";
    }
    auto* files = cc::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + "long_channel.json";
    files->writeStringToFile(R"({"kind": "builder", "sequences": [{"name": "long", "id": 0, "duration": 26, )"
                             R"("callbacks": [)" +
                                 callbacks + R"(]}], "root": {"class": "Node"}})",
                             path);
    auto* reader = new builder::CCBReader();
    cc::Node* root = reader->readNodeGraphFromFile(path.c_str());
    ASSERT_NE(root, nullptr);
    builder::CCBAnimationManager* manager = reader->getAnimationManager();
    std::vector<int> firedAt(count, -1), times(count, 0);
    int frame = 0;
    // Every key gets its own CallFunc, keyed the way keyframe callbacks are listed, which records
    // the loop's frame counter and how often it ran.
    for (int i = 0; i < count; ++i)
        manager->setCallFunc(cc::CallFunc::create([&, i] {
                                 firedAt[size_t(i)] = frame;
                                 ++times[size_t(i)];
                             }),
                             "1:k" + std::to_string(i));
    scene->addChild(root);
    newLines();
    manager->runAnimationsForSequenceNamed("long");
    // frame is set before each tick, so a callback records the number of the tick it ran in.
    for (frame = 1; frame <= 1600; ++frame) enginetest::frames(1, dt);
    // No line may report a refusal during the run.
    for (const std::string& line : newLines()) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(times[size_t(i)], 1) << "key frame " << i;
        // After n frames the sequence has run (n - 1) steps of dt.
        const float at = float(i + 1) * spacing;
        // Key 0 at 0.01 s gives 0.01 / (1/60) = 0.6; ceil gives 1, plus 1 is frame 2. Key 59 at
        // 0.6 s gives 36 and frame 37, and subtracting 1e-3 keeps float error in the 36 from
        // rounding it up to 37.
        const int due = int(std::ceil(at / dt - 1e-3f)) + 1;
        ASSERT_NEAR(firedAt[size_t(i)], due, 1) << "key frame " << i;
    }
    scene->removeChild(root);
    reader->release();
}

// Every loader refuses a bad file with one line naming the file and the field,
// and builds nothing.
TEST_F(EditorFiles, LoadersRefuseBadFilesWithOneLine) {
    // Writes into the writable path, which is added to the search paths below, so each file is
    // found by its bare name.
    auto write = [](const std::string& name, const std::string& text) {
        cc::FileUtils::getInstance()->writeStringToFile(text, cc::FileUtils::getInstance()->getWritablePath() + name);
    };
    cc::FileUtils::getInstance()->addSearchPath(cc::FileUtils::getInstance()->getWritablePath());
    // Each written file carries exactly one bad field: a wrong type, an unknown class or property
    // or component, a parent or target that names nothing, key frames out of order, a file that
    // includes itself, a class the UI loader refuses, or a scene file read as a node file.
    write("t_type.json", R"({"kind":"node","root":{"class":"Node","x":"left"}})");
    write("t_kind.json", R"({"kind":"node","root":{"class":"Node","children":[{"class":"Teapot"}]}})");
    write("t_widget.json", R"({"kind":"node","root":{"class":"Button","titleFontSize":"big"}})");
    write("t_arm.json", R"({"kind":"armature","armatures":[{"name":"x","bones":[{"name":"a","parent":"zz"}]}]})");
    // The frames are listed as 3 then 2, breaking their order, so the second frame's index is the
    // field named.
    write("t_frames.json", R"({"kind":"armature","animations":[{"name":"y","movements":[{"name":"m","duration":4,
        "bones":[{"name":"a","frames":[{"frame":3},{"frame":2}]}]}]}]})");
    write("t_timeline.json", R"({"kind":"timeline","timeline":{"duration":5,"timelines":[{"actionTag":1,
        "property":"wobble","frames":[]}]}})");
    write("t_ccb.json", R"({"kind":"builder","root":{"class":"Node","memberVar":{"target":"boss","name":"a"}}})");
    write("t_ccb_loop.json",
          R"({"kind":"builder","root":{"class":"Node","children":[{"class":"File","file":"t_ccb_loop.json"}]}})");
    write("t_scene.json", R"({"kind":"scene","root":{"components":[{"type":"ComPhysics"}]}})");
    write("t_ui.json", R"({"kind":"ui","root":{"class":"Sprite"}})");
    write("t_wrongkind.json", R"({"kind":"scene","root":{}})");

    auto* armatures = studio::ArmatureDataManager::getInstance();
    auto* reader = new builder::CCBReader();
    // Each case must build nothing and write one line that names both the file and the field at
    // fault.
    struct Case {
        std::function<bool()> load;  // true when something was built
        const char* file;
        const char* field;
    } cases[] = {
        {[] { return cc::CSLoader::createNode("missing.json") != nullptr; }, "missing.json", "cannot be found"},
        {[] { return cc::CSLoader::createNode("broken.json") != nullptr; }, "broken.json", "malformed JSON"},
        {[] { return cc::CSLoader::createNode("t_type.json") != nullptr; }, "t_type.json", "'root.x'"},
        {[] { return cc::CSLoader::createNode("t_kind.json") != nullptr; }, "t_kind.json", "'root.children[0].class'"},
        {[] { return cc::CSLoader::createNode("t_widget.json") != nullptr; }, "t_widget.json", "'root.titleFontSize'"},
        {[] { return cc::CSLoader::createNode("t_wrongkind.json") != nullptr; }, "t_wrongkind.json", "'kind'"},
        {[] { return cc::CSLoader::createNode("t_easing.json") != nullptr; }, "t_easing.json",
         "'actions[0].nodes[0].frames[0].easing'"},
        {[] { return cc::CSLoader::createNode("t_bezier.json") != nullptr; }, "t_bezier.json",
         "'actions[0].nodes[0].frames[0].easingParameter'"},
        {[] { return cc::CSLoader::createNode("loop_a.json") != nullptr; }, "loop_a.json", "cycle"},
        {[] { return cc::CSLoader::getInstance()->createNodeWithFlatBuffersFile("a.csb") != nullptr; }, "a.csb",
         "binary"},
        {[&] {
             armatures->addArmatureFileInfo("t_arm.json");
             return armatures->getArmatureData("x") != nullptr;
         },
         "t_arm.json", "'armatures[0].bones[0].parent'"},
        {[&] {
             armatures->addArmatureFileInfo("t_frames.json");
             return armatures->getAnimationData("y") != nullptr;
         },
         "t_frames.json", "'animations[0].movements[0].bones[0].frames[1].frame'"},
        {[] { return studio::timeline::ActionTimelineCache::createAction("t_timeline.json") != nullptr; },
         "t_timeline.json", "'timeline.timelines[0].property'"},
        {[&] { return reader->readNodeGraphFromFile("t_ccb.json") != nullptr; }, "t_ccb.json",
         "'root.memberVar.target'"},
        {[&] { return reader->readNodeGraphFromFile("t_ccb_loop.json") != nullptr; }, "t_ccb_loop.json",
         "'root.children[0].file'"},
        {[] { return studio::SceneReader::getInstance()->createNodeWithSceneFile("t_scene.json") != nullptr; },
         "t_scene.json", "'root.components[0].type'"},
        {[] { return studio::GUIReader::getInstance()->widgetFromJsonFile("t_ui.json") != nullptr; }, "t_ui.json",
         "'root.class'"},
        {[] { return studio::GUIReader::getInstance()->widgetFromBinaryFile("b.csb") != nullptr; }, "b.csb", "binary"},
    };
    studio::GUIReader::getInstance();  // singletons are made before counting
    // Counted after the singleton exists and before any case, so only objects the loaders make can
    // change it.
    int liveBefore = cc::ref_live_count();
    for (auto& c : cases) {
        EXPECT_FALSE(c.load()) << c.file;
        auto lines = newLines();
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_TRUE(contains(lines[0], c.file)) << lines[0];
        EXPECT_TRUE(contains(lines[0], c.field)) << lines[0];
    }
    enginetest::drain();
    EXPECT_EQ(cc::ref_live_count(), liveBefore);  // partial trees are freed
    // The refused builder files leave no outlet names behind in the reader.
    EXPECT_TRUE(reader->getOwnerOutletNames().empty());
    reader->release();
}

// Only white space may follow the document: a NUL byte and whatever comes
// after it are refused with the malformed-JSON line at the first such byte.
TEST_F(EditorFiles, OnlyWhiteSpaceMayFollowTheDocument) {
    // Each case appends a tail to a valid document. The refusal offset is that of the first byte
    // that is neither white space nor the end of the file.
    auto* files = cc::FileUtils::getInstance();
    files->addSearchPath(files->getWritablePath());
    const std::string doc = R"({"kind":"node","root":{"class":"Node","tag":3}})";
    const std::string notSingular = "The document root must not be followed by other values.";
    // The tails with a NUL use std::string's length constructor, since a C string stops at its
    // first NUL. With a space and a newline before it, the NUL sits at doc.size() + 2.
    struct Case {
        const char* file;
        std::string tail;
        long offset;  // of the refusal; -1 when the file loads
    } cases[] = {
        {"tail_nul_garbage.json", std::string("\0garbage", 8), long(doc.size())},
        {"tail_nul.json", std::string("\0", 1), long(doc.size())},
        {"tail_space_nul.json", std::string(" \n\0", 3), long(doc.size() + 2)},
        {"tail_value.json", " 7", long(doc.size() + 1)},
        {"tail_space.json", " \r\n\t ", -1},
    };
    for (const Case& c : cases) {
        files->writeStringToFile(doc + c.tail, files->getWritablePath() + c.file);
        cc::Node* node = cc::CSLoader::createNode(c.file);
        auto lines = newLines();
        if (c.offset < 0) {
            ASSERT_NE(node, nullptr) << c.file;
            EXPECT_EQ(node->getTag(), 3) << c.file;
            EXPECT_TRUE(lines.empty()) << c.file;
            // A tail of white space alone loads the document as usual.
            continue;
        }
        EXPECT_EQ(node, nullptr) << c.file;
        ASSERT_EQ(lines.size(), 1u) << c.file;
        // The whole line is compared: the file name, the offset and the parser's message.
        EXPECT_EQ(lines[0], std::string("editor file ") + c.file + ": malformed JSON at offset " +
                                std::to_string(c.offset) + ": " + notSingular);
    }
}

// JSON nested deeper than the bound is refused by every loader with the
// malformed-JSON line, at the bracket that opens the level too deep, and never
// reaches the native stack's end.
TEST_F(EditorFiles, DeeplyNestedFilesAreRefusedByEveryLoader) {
    auto* files = cc::FileUtils::getInstance();
    files->addSearchPath(files->getWritablePath());
    // A file of the kind whose member "deep" nests levels arrays; the top object is level 1.
    auto write = [files](const std::string& name, const std::string& kind, size_t levels) {
        // The brackets start right after head, and bracket k opens level k + 1. So the bracket
        // opening level kMaxDepth + 1 is bracket kMaxDepth, at offset head.size() + kMaxDepth - 1.
        std::string head = "{\"kind\":\"" + kind + "\",\"deep\":";
        files->writeStringToFile(head + std::string(levels, '[') + std::string(levels, ']') + "}",
                                 files->getWritablePath() + name);
        return head.size() + cc::json::kMaxDepth - 1;  // the bracket of level kMaxDepth + 1
    };
    auto* armatures = studio::ArmatureDataManager::getInstance();
    auto* reader = new builder::CCBReader();
    // Most files nest 200000 arrays, far past the bound. The edge file nests kMaxDepth arrays
    // inside the top object, kMaxDepth + 1 levels in all, one too many, so it is refused at its
    // last opening bracket.
    struct Case {
        const char* file;
        const char* kind;
        size_t levels;
        std::function<bool(const char*)> load;  // true when something was built
    } cases[] = {
        {"d_node.json", "node", 200000, [](const char* f) { return cc::CSLoader::createNode(f) != nullptr; }},
        {"d_node_edge.json", "node", cc::json::kMaxDepth,
         [](const char* f) { return cc::CSLoader::createNode(f) != nullptr; }},
        {"d_ui.json", "ui", 200000,
         [](const char* f) { return studio::GUIReader::getInstance()->widgetFromJsonFile(f) != nullptr; }},
        {"d_arm.json", "armature", 200000,
         [&](const char* f) {
             armatures->addArmatureFileInfo(f);
             return armatures->getArmatureData("deep") != nullptr;
         }},
        {"d_scene.json", "scene", 200000,
         [](const char* f) { return studio::SceneReader::getInstance()->createNodeWithSceneFile(f) != nullptr; }},
        {"d_ccb.json", "builder", 200000, [&](const char* f) { return reader->readNodeGraphFromFile(f) != nullptr; }},
        {"d_timeline.json", "timeline", 200000,
         [](const char* f) { return studio::timeline::ActionTimelineCache::createAction(f) != nullptr; }},
    };
    for (auto& c : cases) {
        // Writes the file and returns the offset the refusal must name.
        size_t offset = write(c.file, c.kind, c.levels);
        EXPECT_FALSE(c.load(c.file)) << c.file;
        auto lines = newLines();
        ASSERT_EQ(lines.size(), 1u) << c.file;
        std::string expected = std::string("editor file ") + c.file + ": malformed JSON at offset " +
                               std::to_string(offset) + ": nested deeper than 512 levels";
        EXPECT_EQ(lines[0], expected) << c.file;
    }
    reader->release();
}

// Files nested in one another: as deep as the bound allows they load, one
// file more is refused at the member that names it, for node and builder files.
TEST_F(EditorFiles, NestedFilesGoNoDeeperThanTheBound) {
    auto* files = cc::FileUtils::getInstance();
    files->addSearchPath(files->getWritablePath());
    const int bound = 16;  // files nest this deep, as docs/editor-files.md gives
    // name1 includes name2 ... up to the last, a plain node.
    auto chain = [files](const std::string& name, const std::string& kind, const std::string& nested, int count) {
        for (int i = 1; i <= count; ++i) {
            std::string node = i < count ? "{\"class\":\"" + nested + "\",\"file\":\"" + name + std::to_string(i + 1) +
                                               ".json\"}"
                                         : std::string("{\"class\":\"Node\",\"tag\":7}");
            files->writeStringToFile("{\"kind\":\"" + kind + "\",\"root\":" + node + "}",
                                     files->getWritablePath() + name + std::to_string(i) + ".json");
        }
    };
    auto* reader = new builder::CCBReader();
    struct Case {
        const char* name;
        const char* kind;
        const char* nested;
        std::function<cc::Node*(const std::string&)> load;
    } cases[] = {
        {"n_ok", "node", "ProjectNode", [](const std::string& f) { return cc::CSLoader::createNode(f); }},
        {"b_ok", "builder", "File", [&](const std::string& f) { return reader->readNodeGraphFromFile(f.c_str()); }},
    };
    for (auto& c : cases) {
        chain(c.name, c.kind, c.nested, bound);
        // A chain of exactly 16 files loads with no line.
        cc::Node* n = c.load(std::string(c.name) + "1.json");
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_TRUE(newLines().empty()) << c.name;
        // A new prefix keeps the 17-file chain from overwriting the first chain.
        std::string deep = std::string(c.name) + "_deep";
        chain(deep, c.kind, c.nested, bound + 1);
        EXPECT_EQ(c.load(deep + "1.json"), nullptr) << c.name;
        auto lines = newLines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // The refusal names file 17, the one past the bound.
        EXPECT_TRUE(contains(lines[0],
                             "nested file '" + deep + std::to_string(bound + 1) + ".json' is more than 16 files deep"))
            << lines[0];
    }
    reader->release();
}

// A node tree as deep as the bound allows (each node is an object inside its
// parent's "children" array: two levels a node) loads at once; one node more
// is refused.
TEST_F(EditorFiles, ATreeAtTheNestingBoundLoadsQuickly) {
    auto* files = cc::FileUtils::getInstance();
    files->addSearchPath(files->getWritablePath());
    // Each node but the last opens an object and a children array, and the last closes its own
    // object. Each ]} then closes an array and its parent node, and the final } closes the
    // document.
    auto tree = [](int nodes) {
        std::string text = "{\"kind\":\"node\",\"root\":";
        for (int i = 0; i < nodes; ++i)
            text += "{\"class\":\"Node\",\"tag\":" + std::to_string(i) + (i + 1 < nodes ? ",\"children\":[" : "");
        text += "}";
        for (int i = 1; i < nodes; ++i) text += "]}";
        return text + "}";
    };
    // Node i opens its object at level 2 + 2i, so the last of kMaxDepth / 2 nodes sits at level
    // kMaxDepth when that is even. One node more goes two levels past it.
    const int deepest = int(cc::json::kMaxDepth) / 2;  // the root object is level 2
    files->writeStringToFile(tree(deepest), files->getWritablePath() + "d_tree.json");
    files->writeStringToFile(tree(deepest + 1), files->getWritablePath() + "d_tree_over.json");
    auto start = std::chrono::steady_clock::now();
    // The timer covers only the load of the tree at the bound.
    cc::Node* root = cc::CSLoader::createNode("d_tree.json");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(root, nullptr);
    EXPECT_LT(seconds, 1.0);  // tens of milliseconds alone on the sanitizer build
    // Walks down the single-child chain, checking each tag. The loop stops at the childless leaf
    // without counting on, so depth ends equal to the number of nodes.
    int depth = 1;
    for (cc::Node* n = root; n->getChildrenCount() == 1; n = n->getChildren().at(0)) {
        EXPECT_EQ(n->getTag(), depth - 1);
        ++depth;
    }
    EXPECT_EQ(depth, deepest);
    EXPECT_TRUE(newLines().empty());
    // One node more is refused with the nesting message.
    EXPECT_EQ(cc::CSLoader::createNode("d_tree_over.json"), nullptr);
    auto lines = newLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(contains(lines[0], "nested deeper than 512 levels")) << lines[0];
}

}  // namespace

namespace {

TEST_F(EditorFiles, UIActionFramesMoveAlongTheirEasingCurve) {
    // Each node moves from 0 to 100 over one second; its end frame's easing
    // decides where it is at the half.
    struct Case {
        const char* node;
        int easing;
        float atHalf;
    };
    const Case cases[] = {
        {"n0", 0, 50.f},       // linear
        {"n1", 4, 25.f},       // quadratic in: t^2
        {"n2", 5, 75.f},       // quadratic out
        {"n3", 1, 29.289f},    // sine in: 1 - cos(t pi / 2)
        {"n4", 9, 50.f},       // cubic in-out
        {"n5", 29, 76.5625f},  // bounce out
        {"n6", -1, 12.5f},     // Bezier 0, 0, 0, 1: t^3
    };
    cc::Node* root = cc::CSLoader::createNode("eased.json");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // Playing the action by file and name starts all seven nodes together.
    ASSERT_NE(studio::ActionManagerEx::getInstance()->playActionByName("eased.json", "eased"), nullptr);
    // The first step is at time 0, then 8 steps of 1/16 s.
    enginetest::frames(9, 1.f / 16.f);
    for (const Case& c : cases) {
        cc::Node* node = root->getChildByName(c.node);
        ASSERT_NE(node, nullptr) << c.node;
        EXPECT_NEAR(node->getPositionX(), c.atHalf, 0.05f) << c.node << ", easing " << c.easing;
    }
    // Nine more steps bring the time to 17/16 s, past the one-second end, so every node rests at
    // 100.
    enginetest::frames(9, 1.f / 16.f);
    for (const Case& c : cases) EXPECT_FLOAT_EQ(root->getChildByName(c.node)->getPositionX(), 100.f) << c.node;
}

// Adding the render component parents its node to the owner, and removing it by name unparents it.
// With no node, there is no component to make.
TEST_F(EditorFiles, RenderComponentShowsItsNodeOnlyWhileAttached) {
    cc::Node* owner = cc::Node::create();
    cc::Node* shown = cc::Node::create();
    auto* render = studio::ComRender::create(shown, "look");
    ASSERT_TRUE(owner->addComponent(render));
    EXPECT_EQ(shown->getParent(), owner);
    owner->removeComponent("look");
    EXPECT_EQ(shown->getParent(), nullptr);
    EXPECT_EQ(studio::ComRender::create(nullptr, "none"), nullptr);
}

// The component's music goes through the shared audio engine, whose current music then names the
// file.
TEST_F(EditorFiles, AudioComponentPlaysMusicThroughTheAudioEngine) {
    auto* audio = studio::ComAudio::create();
    audio->setFile("theme.ogg");
    audio->setLoop(true);
    audio->playBackgroundMusic();
    EXPECT_EQ(sound::SimpleAudioEngine::getInstance()->currentMusic(), "theme.ogg");
    // Effects come from the sound engine (tests/engine/audio plays them): a file
    // that is not there gives no id and nothing to count.
    EXPECT_EQ(audio->playEffect("hit.wav"), 0u);
    EXPECT_EQ(audio->getPlayingEffectCount(), 0u);
    // An empty file name gives no id either.
    EXPECT_EQ(audio->playEffect(""), 0u);
}

}  // namespace

namespace {

// Six property timelines over ten frames, all on action tag 1; the skew's first frame has tween
// false.
TEST_F(EditorFiles, TimelineFramesSetTheirPropertiesBetweenKeyFrames) {
    const char* text = R"({"kind": "timeline", "timeline": {"duration": 10, "timelines": [
        {"actionTag": 1, "property": "scale", "frames": [{"frame": 0, "scaleX": 1, "scaleY": 1}, {"frame": 10, "scaleX": 3, "scaleY": 2}]},
        {"actionTag": 1, "property": "rotation", "frames": [{"frame": 0, "rotation": 0}, {"frame": 10, "rotation": 90}]},
        {"actionTag": 1, "property": "color", "frames": [{"frame": 0, "color": [0, 0, 0], "alpha": 0},
                                                       {"frame": 10, "color": [200, 100, 50], "alpha": 250}]},
        {"actionTag": 1, "property": "visible", "frames": [{"frame": 0, "visible": true}, {"frame": 6, "visible": false}]},
        {"actionTag": 1, "property": "zOrder", "frames": [{"frame": 0, "zOrder": 2}, {"frame": 8, "zOrder": 7}]},
        {"actionTag": 1, "property": "skew", "frames": [{"frame": 0, "skewX": 0, "skewY": 0, "tween": false},
                                                      {"frame": 10, "skewX": 20, "skewY": 10}]}
    ]}})";
    auto* cache = studio::timeline::ActionTimelineCache::getInstance();
    // Loading by name caches the prototype. A second load under the same name returns it and
    // ignores the new content.
    ActionTimeline* prototype = cache->loadAnimationActionWithContent("props", text);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(cache->loadAnimationActionWithContent("props", "ignored: cached"), prototype);
    // A clone is what runs, and the prototype stays in the cache.
    ActionTimeline* timeline = prototype->clone();
    cc::Node* root = cc::Node::create();
    cc::Node* node = cc::Node::create();
    // Action tag 1 in the node's user object binds the node to every timeline of the file.
    node->setUserObject(studio::timeline::ActionTimelineData::create(1));
    root->addChild(node);
    scene->addChild(root);
    root->runAction(timeline);
    // At frame 5, halfway, scale 1 to 3 and 1 to 2 give 2 and 1.5, rotation reads 45, and colour
    // and alpha are half of (200, 100, 50) and 250. Visible holds until frame 6 and z order 2
    // until frame 8.
    timeline->gotoFrameAndPause(5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 45.f);
    EXPECT_EQ(node->getColor(), cc::Color3B(100, 50, 25));
    EXPECT_EQ(node->getOpacity(), 125);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(node->getSkewX(), 0.f);  // not tweened: holds until the next key frame
    timeline->gotoFrameAndPause(8);
    // By frame 8, both the visible key frame at 6 and the z order key frame at 8 have been
    // reached.
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getLocalZOrder(), 7);
    // Removing the cached action makes the next load parse the text again.
    cache->removeAction("props");
    EXPECT_NE(cache->loadAnimationActionWithContent("props", text), nullptr);  // read again
}

}  // namespace
