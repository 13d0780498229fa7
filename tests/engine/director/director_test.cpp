/*
 * Tests the director and the engine pieces it drives: scene changes that take effect on the
 * following frame, refusal of null scenes and services, the scheduler, action manager, event
 * dispatcher and frame loop it shares with nodes and with Services, matrix stacks,
 * design-resolution policies, and touch, key and menu events passed to a RecordingEngine. Most
 * tests call runWithScene or replaceScene, drive mainLoop through frames(), and then read node
 * events back from the engine to check the order of enter, exit and cleanup. A parameterised table
 * crosses scene stacks, node events and handler actions, so that a script handler changes the
 * scenes while the director is changing them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "2d/Layer.h"
#include "2d/MenuItem.h"
#include "2d/Scene.h"
#include "2d/Transition.h"
#include "actions/ActionManager.h"
#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"
#include "deprecated/MatrixStack.h"
#include "events/EventDispatcher.h"
#include "platform/GLView.h"
#include "renderer/MatrixStacks.h"

#include "engine/base/support.h"

using namespace cc;
using enginetest::drain;
using enginetest::frames;
using enginetest::RecordingEngine;
using enginetest::Sent;

TEST(EngineDirector, SceneChangesTakeEffectOnTheNextFrame) {
    RecordingEngine engine;
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    // runWithScene only sets the scene as pending, so no scene is running until a frame has been
    // run.
    d->runWithScene(a);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    frames(1);
    EXPECT_EQ(d->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    Scene* b = Scene::create();  // scenes made during a frame, as scripts make them
    d->pushScene(b);
    frames(1);
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(engine.nodeActions(a).back(), kNodeOnExit);  // pushed over: no cleanup
    Scene* c = Scene::create();
    d->replaceScene(c);
    frames(1);
    EXPECT_EQ(d->getRunningScene(), c);
    EXPECT_EQ(engine.nodeActions(b).back(), kNodeOnCleanup);
    // The push left a under b, and replaceScene put c in b's place, so the stack holds a and c.
    EXPECT_EQ(d->getSceneCount(), 2);
    // The pop drops c, which hears cleanup, and a comes back as the running scene on the next
    // frame.
    d->popScene();
    frames(1);
    EXPECT_EQ(d->getRunningScene(), a);
    EXPECT_EQ(engine.nodeActions(c).back(), kNodeOnCleanup);
    d->popScene();  // the last one ends the director
    EXPECT_TRUE(d->isEnded());
}

TEST(EngineDirector, NullScenesAndServicesAreRefused) {
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    // Each null scene is ignored, so the stack stays empty.
    d->runWithScene(nullptr);
    d->replaceScene(nullptr);
    d->pushScene(nullptr);
    EXPECT_EQ(d->getSceneCount(), 0);
    d->runWithScene(a);
    d->runWithScene(Scene::create());  // already running: refused
    EXPECT_EQ(d->getSceneCount(), 1);
    Scheduler* s = d->getScheduler();
    // Null services are refused, and the director keeps the objects it already had.
    d->setScheduler(nullptr);
    d->setActionManager(nullptr);
    d->setEventDispatcher(nullptr);
    d->setOpenGLView(nullptr);
    EXPECT_EQ(d->getScheduler(), s);
    EXPECT_NE(d->getActionManager(), nullptr);
    EXPECT_NE(d->getEventDispatcher(), nullptr);
    frames(1);
    EXPECT_EQ(d->getRunningScene(), a);
}

TEST(EngineDirector, ANodeMadeBeforeTheDirectorGetsItsObjects) {
    // Nothing in this process has asked for the director yet: asking the
    // ground for its objects brings it up.
    Node* node = Node::create();
    // The node reaches the director's services through Services, which brings the director up on
    // first use.
    ASSERT_NE(node->getScheduler(), nullptr);
    EXPECT_EQ(node->getScheduler(), Director::getInstance()->getScheduler());
    EXPECT_EQ(node->getActionManager(), Director::getInstance()->getActionManager());
    EXPECT_EQ(node->getEventDispatcher(), Director::getInstance()->getEventDispatcher());
}

TEST(EngineDirector, ObjectsSetOnTheDirectorAreTheOnesTheEngineBelowGets) {
    Director* d = Director::getInstance();
    // Each object starts with a count of 1; once the director takes it and the test releases its
    // own reference, the director's reference is the only one left.
    auto* scheduler = new Scheduler();
    auto* manager = new ActionManager();
    auto* dispatcher = new EventDispatcher();
    d->setScheduler(scheduler);
    d->setActionManager(manager);
    d->setEventDispatcher(dispatcher);
    scheduler->release();
    manager->release();
    dispatcher->release();
    EXPECT_EQ(scheduler->getReferenceCount(), 1u);  // the director holds each
    Node* node = Node::create();
    // Four views of each service (set, director, Services, node) must name the same object.
    const struct {
        const char* what;
        const void *set, *onDirector, *onGround, *onNode;
    } cases[] = {
        {"scheduler", scheduler, d->getScheduler(), Services::getScheduler(), node->getScheduler()},
        {"action manager", manager, d->getActionManager(), Services::getActionManager(), node->getActionManager()},
        {"event dispatcher", dispatcher, d->getEventDispatcher(), Services::getEventDispatcher(),
         node->getEventDispatcher()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.onDirector, c.set) << c.what;
        EXPECT_EQ(c.onGround, c.set) << c.what;
        EXPECT_EQ(c.onNode, c.set) << c.what;
    }
    // The loop runs the scheduler set, and the engine below counts its frames.
    unsigned int before = Services::getTotalFrames();
    bool ran = false;
    // An interval of 0 runs the callback on every frame; the node is used only as the target key.
    scheduler->schedule([&](float) { ran = true; }, node, 0.f, false, "probe");
    frames(3, 0.25f);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Services::getTotalFrames(), before + 3);
    EXPECT_EQ(d->getTotalFrames(), before + 3);
    // The step given to frames() is what Services reports as the fixed delta.
    EXPECT_EQ(Services::getFixedDeltaTime(), 0.25f);
    // Removes the timer so that later frames do not call a lambda that refers to the local
    // variable ran.
    scheduler->unscheduleAllForTarget(node);
}

TEST(EngineDirector, ItsClockSizesAndMatricesAreTheGroundsAndTheRenderers) {
    Director* d = Director::getInstance();
    d->setAnimationInterval(0.5);
    // Because the negative interval is refused, the 0.5 set on the line before stays.
    d->setAnimationInterval(-1.0);  // refused
    EXPECT_EQ(Services::getAnimationInterval(), 0.5);
    d->setWinSize(Size(300, 200));
    EXPECT_EQ(Services::getWinSize().height, 200.f);
    // The y axis is flipped against the win height of 200, so 50 becomes 150.
    EXPECT_EQ(Services::convertToGL(Vec2(5, 50)), Vec2(5, 150));
    EXPECT_EQ(Services::convertToUI(Vec2(5, 150)), Vec2(5, 50));
    auto projection = MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION;
    Mat4 t;
    Mat4::createTranslation(4, 5, 6, &t);
    // The push copies the base matrix and the load replaces the copy, so the depth is 2 and the
    // top is t.
    d->pushMatrix(projection);
    d->loadMatrix(projection, t);
    EXPECT_EQ(MatrixStacks::depth(projection), 2u);
    EXPECT_EQ(MatrixStacks::get(projection), t);
    // Popping through MatrixStacks directly changes the depth the director reports, so both work
    // on the same stacks.
    MatrixStacks::pop(projection);
    EXPECT_EQ(d->getMatrixStackDepth(projection), 1u);
    // setDefaultValues sets the animation interval back to 1/60, discarding the 0.5.
    d->setDefaultValues();
    EXPECT_EQ(Services::getAnimationInterval(), 1.0 / 60.0);
}

TEST(EngineDirector, TheLoopTheEngineBelowReachesIsTheDirector) {
    // Nothing in this process has asked for the director yet: asking the
    // ground for the loop brings it up.
    FrameLoop* loop = Services::getLoop();
    ASSERT_NE(loop, nullptr);
    Director* d = Director::getInstance();
    // The loop is the director seen as a FrameLoop, not a separate object.
    EXPECT_EQ(loop, static_cast<FrameLoop*>(d));

    Scene* first = Scene::create();
    d->runWithScene(first);
    frames(1);  // drains the pool: what is made next is made after it
    Scene* second = Scene::create();
    Node* note = Node::create();
    d->setNotificationNode(note);
    // The replacement stays pending until the next frame, so the loop still reports first as
    // running and second as pending.
    d->replaceScene(second);
    EXPECT_EQ(loop->getRunningScene(), first);
    EXPECT_EQ(loop->getPendingScene(), second);
    EXPECT_EQ(loop->getNotificationNode(), note);
    EXPECT_EQ(loop->isSendCleanupToScene(), d->isSendCleanupToScene());
    // A replacement made through the loop becomes the director's pending scene.
    loop->replaceScene(first);  // the loop's switch is the director's
    EXPECT_EQ(d->getPendingScene(), first);
    EXPECT_FALSE(loop->isVisitingScene());

    // The projection and the eye distance follow the win size and the director's projection.
    d->setWinSize(Size(480, 320));
    d->setProjection(Director::Projection::_2D);
    EXPECT_TRUE(loop->isProjection2D());
    d->setProjection(Director::Projection::_3D);
    EXPECT_FALSE(loop->isProjection2D());
    EXPECT_EQ(Services::getZEye(), d->getZEye());
    // The eye distance is the win height over 2·tan(30°): 320 / (2 × 0.57735) ≈ 277.13.
    EXPECT_NEAR(Services::getZEye(), 320.f / (2.f * std::tan(3.14159265f / 6.f)), 1e-3f);

    // Work after the next draw runs once, after that frame's visit.
    int ran = 0;
    loop->runAfterNextDraw([&] { ++ran; });
    // The callback runs in the first of the two frames and is not kept for the second.
    frames(2);
    EXPECT_EQ(ran, 1);

    // The view the loop gives is the director's, and ending the loop ends the director.
    GLView* view = GLViewImpl::create("loop");
    loop->setOpenGLView(view);
    EXPECT_EQ(d->getOpenGLView(), view);
    EXPECT_EQ(loop->getOpenGLView(), view);
    EXPECT_FALSE(loop->isEnded());
    // Ending through the loop ends the director, and both report it.
    loop->end();
    EXPECT_TRUE(d->isEnded());
    EXPECT_TRUE(loop->isEnded());
}

// A refused matrix call logs one line that names the call made: the director's
// wrapper, the stacks themselves (as the camera passes call them) or the old
// model-view calls.
TEST(EngineDirector, MatrixStackRefusalsNameTheCallMade) {
    Director* d = Director::getInstance();
    const auto mv = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
    const auto projection = MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION;
    // A value outside the known stack types, which every call in the table must refuse.
    const auto bad = MATRIX_STACK_TYPE(7);
    const std::string base = ": refused, the stack holds only its base matrix";
    const std::string unknown = ": refused, unknown matrix stack type 7";
    const Mat4 t = Mat4::IDENTITY;
    const struct {
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {[&] { d->popMatrix(mv); }, "Director::popMatrix" + base},
        {[&] { MatrixStacks::pop(projection); }, "MatrixStacks::pop" + base},
        {[&] { kmGLPopMatrix(); }, "kmGLPopMatrix" + base},
        {[&] { d->pushMatrix(bad); }, "Director::pushMatrix" + unknown},
        {[&] { d->popMatrix(bad); }, "Director::popMatrix" + unknown},
        {[&] { d->loadIdentityMatrix(bad); }, "Director::loadIdentityMatrix" + unknown},
        {[&] { d->loadMatrix(bad, t); }, "Director::loadMatrix" + unknown},
        {[&] { d->multiplyMatrix(bad, t); }, "Director::multiplyMatrix" + unknown},
        {[&] { d->getMatrix(bad); }, "Director::getMatrix" + unknown},
        {[&] { d->getMatrixStackDepth(bad); }, "Director::getMatrixStackDepth" + unknown},
        {[&] { MatrixStacks::push(bad); }, "MatrixStacks::push" + unknown},
        {[&] { MatrixStacks::load(bad, t); }, "MatrixStacks::load" + unknown},
        {[&] { MatrixStacks::get(bad); }, "MatrixStacks::get" + unknown},
    };
    // Leaves every stack with only its base matrix, so each pop in the table is refused.
    d->resetMatrixStack();
    for (const auto& c : cases) {
        // Cleared before each call, so the single line checked belongs to that call alone.
        LogSink::getInstance()->clear();
        c.call();
        // ASSERT stops the test before lines()[0] is read from an empty list.
        ASSERT_EQ(LogSink::getInstance()->lines().size(), 1u) << c.line;
        EXPECT_EQ(LogSink::getInstance()->lines()[0], c.line);
    }
}

TEST(EngineDirector, PopToSceneStackLevelAndLevelZero) {
    Director* d = Director::getInstance();
    Scene* root = Scene::create();
    d->runWithScene(root);
    frames(1);
    d->pushScene(Scene::create());
    frames(1);
    d->pushScene(Scene::create());
    frames(1);
    // A level above the stack's three scenes is ignored.
    d->popToSceneStackLevel(7);  // above the stack: nothing
    EXPECT_EQ(d->getSceneCount(), 3);
    d->popToRootScene();
    frames(1);
    EXPECT_EQ(d->getRunningScene(), root);
    EXPECT_EQ(d->getSceneCount(), 1);
    // A negative level is ignored, while level 0 pops every scene and ends the director.
    d->popToSceneStackLevel(-1);
    EXPECT_FALSE(d->isEnded());
    d->popToSceneStackLevel(0);
    EXPECT_TRUE(d->isEnded());
}

TEST(EngineDirector, FramesDoNotNestAndTheClockIsFixed) {
    Director* d = Director::getInstance();
    Scene* s = Scene::create();
    d->runWithScene(s);
    frames(1);
    int ticks = 0;
    unsigned int framesSeen = 0;
    s->schedule(
        [&](float) {
            ++ticks;
            // mainLoop and drawScene called from scheduled work return without running a nested
            // frame.
            d->mainLoop();   // inside a frame: nothing
            d->drawScene();  // likewise
            // Read inside the tick, this already counts the current frame, so after four frames it
            // equals before + 4.
            framesSeen = d->getTotalFrames();
        },
        "k");
    unsigned int before = d->getTotalFrames();
    double t0 = d->getTotalTime();
    frames(4, 0.25f);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(framesSeen, before + 4);
    // Four fixed frames of 0.25 add exactly 1.0.
    EXPECT_DOUBLE_EQ(d->getTotalTime() - t0, 1.0);
    EXPECT_FLOAT_EQ(d->getDeltaTime(), 0.25f);
    // While paused, scheduled work does not run; after resume it runs again on the next frame.
    d->pause();
    frames(2);
    EXPECT_EQ(ticks, 4);  // paused: no scheduled work
    d->resume();
    frames(1);
    EXPECT_EQ(ticks, 5);
}

TEST(EngineDirector, PoolDrainsAtTheEndOfEachFrame) {
    // Brings the director up before the count is taken, so the objects it creates are not counted
    // as the test's.
    Director::getInstance();  // its services first
    int live = ref_live_count();
    Node::create();
    Node::create();
    EXPECT_EQ(ref_live_count(), live + 2);
    // The two nodes were held only by the pool, which the frame drains.
    frames(1);
    EXPECT_EQ(ref_live_count(), live);
}

// The 960x480 frame over a 480x320 design scales by 2 horizontally and 1.5 vertically. SHOW_ALL
// uses 1.5 and shows the whole design; NO_BORDER uses 2 and shows 480x240, centred 40 up;
// FIXED_HEIGHT widens the design to 960/1.5 = 640; FIXED_WIDTH shortens it to 480/2 = 240.
TEST(EngineDirector, DesignResolutionPolicies) {
    struct Case {
        ResolutionPolicy policy;
        float visibleW, visibleH;
        float originX, originY;
        float winW, winH;
    } cases[] = {
        // A 960x480 frame over a 480x320 design.
        {ResolutionPolicy::EXACT_FIT, 480, 320, 0, 0, 480, 320},
        {ResolutionPolicy::SHOW_ALL, 480, 320, 0, 0, 480, 320},
        {ResolutionPolicy::NO_BORDER, 480, 240, 0, 40, 480, 320},
        {ResolutionPolicy::FIXED_HEIGHT, 640, 320, 0, 0, 640, 320},
        {ResolutionPolicy::FIXED_WIDTH, 480, 240, 0, 0, 480, 240},
    };
    Director* d = Director::getInstance();
    GLViewImpl* view = GLViewImpl::createWithRect("test", Rect(0, 0, 960, 480));
    d->setOpenGLView(view);
    for (const Case& c : cases) {
        view->setDesignResolutionSize(480, 320, c.policy);
        SCOPED_TRACE(int(c.policy));
        EXPECT_FLOAT_EQ(d->getVisibleSize().width, c.visibleW);
        EXPECT_FLOAT_EQ(d->getVisibleSize().height, c.visibleH);
        EXPECT_FLOAT_EQ(d->getVisibleOrigin().x, c.originX);
        EXPECT_FLOAT_EQ(d->getVisibleOrigin().y, c.originY);
        EXPECT_FLOAT_EQ(d->getWinSize().width, c.winW);
        EXPECT_FLOAT_EQ(d->getWinSize().height, c.winH);
    }
    // A zero width and an unknown policy are both refused, so the policy from the table's last
    // case remains.
    view->setDesignResolutionSize(0, 320, ResolutionPolicy::SHOW_ALL);  // refused
    view->setDesignResolutionSize(480, 320, ResolutionPolicy(99));      // refused
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(d->getOpenGLView(), view);
}

TEST(EngineDirector, EndPurgesTheScenesOnTheNextFrame) {
    RecordingEngine engine;
    Director* d = Director::getInstance();
    Scene* s = Scene::create();
    // The test's own reference keeps the scene alive after the director drops it; the count of 1
    // at the end shows the director released its own.
    s->retain();
    d->runWithScene(s);
    frames(1);
    unsigned int framesBefore = d->getTotalFrames();
    d->end();
    frames(2);
    // After end, frames no longer advance the frame count.
    EXPECT_EQ(d->getTotalFrames(), framesBefore);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_FALSE(s->isRunning());
    EXPECT_EQ(engine.nodeActions(s).back(), kNodeOnCleanup);
    EXPECT_EQ(s->getReferenceCount(), 1u);
    s->release();
}

TEST(EngineDirector, TouchesAreMappedThroughTheDesignResolution) {
    RecordingEngine engine;
    // A result of 1 claims the touch for the layer.
    engine.result = 1;
    Director* d = Director::getInstance();
    GLViewImpl* view = GLViewImpl::createWithRect("test", Rect(0, 0, 960, 480));
    d->setOpenGLView(view);
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);  // scale 1.5, 120 px borders
    Scene* s = Scene::create();
    Layer* layer = Layer::create();
    s->addChild(layer);
    d->runWithScene(s);
    frames(1);
    layer->setTouchMode(Touch::DispatchMode::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    intptr_t id = 1;
    float x = 270, y = 60;
    view->handleTouchesBegin(1, &id, &x, &y);
    // View (270, 60): x minus the 120 px border is 150, divided by 1.5 gives 100; y divided by 1.5
    // gives 40, which is 320 − 40 = 280 in GL coordinates.
    auto t = engine.ofType(TOUCH_EVENT);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_FLOAT_EQ(t[0].x, 100.f);
    EXPECT_FLOAT_EQ(t[0].y, 280.f);
    // The console is created on first request and the same object is returned afterwards.
    EXPECT_NE(d->getConsole(), nullptr);
    EXPECT_EQ(d->getConsole(), d->getConsole());
}

TEST(EngineDirector, ConvertToGLAndUIFlipAgainstTheWinHeight) {
    Director* d = Director::getInstance();
    d->setWinSize(Size(960, 640));
    // 640 − 40 = 600; converting to UI and back returns the original point.
    EXPECT_EQ(d->convertToGL(Vec2(10, 40)), Vec2(10, 600));
    EXPECT_EQ(d->convertToUI(d->convertToGL(Vec2(3, 7))), Vec2(3, 7));
}

TEST(EngineDirector, MatrixStacksPushPopLoadAndRefuseBadTypes) {
    Director* d = Director::getInstance();
    auto mv = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
    Mat4 t;
    Mat4::createTranslation(1, 2, 3, &t);
    d->loadMatrix(mv, t);
    d->pushMatrix(mv);
    // The top becomes t·t, whose x translation (m[12]) is 1 + 1 = 2.
    d->multiplyMatrix(mv, t);
    EXPECT_FLOAT_EQ(d->getMatrix(mv).m[12], 2.f);
    EXPECT_EQ(d->getMatrixStackDepth(mv), 2u);
    d->popMatrix(mv);
    // The second pop is refused, so the loaded t is still there at depth 1.
    d->popMatrix(mv);  // the base matrix stays
    EXPECT_EQ(d->getMatrix(mv), t);
    EXPECT_EQ(d->getMatrixStackDepth(mv), 1u);
    auto bad = MATRIX_STACK_TYPE(7);
    // Calls with an unknown type change nothing, and getMatrix returns the identity for it.
    d->pushMatrix(bad);
    d->loadMatrix(bad, t);
    EXPECT_EQ(d->getMatrix(bad), Mat4::IDENTITY);
    d->resetMatrixStack();
    EXPECT_TRUE(d->getMatrix(mv).isIdentity());
}

TEST(EngineDirector, TransitionScenesAreTakenWithoutExitingTheOldScene) {
    RecordingEngine engine;
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    d->runWithScene(a);
    frames(1);
    a->retain();  // as a transition holds its outgoing scene
    d->replaceScene(TransitionFade::create(1.f, Scene::create()));
    frames(1);
    EXPECT_TRUE(a->isRunning());  // a transition takes the old scene out itself
    EXPECT_NE(dynamic_cast<TransitionScene*>(d->getRunningScene()), nullptr);
    // The test takes the old scene out itself and drops the reference it took above.
    a->onExit();
    a->release();
}

// A change of scene asked for while a transition runs wins over it: it takes
// over from the scene that transition brings in, and input comes back when the
// last change is over.
TEST(EngineDirector, ASceneChangeDuringATransitionTakesOverFromIt) {
    Director* d = Director::getInstance();
    EventDispatcher* events = d->getEventDispatcher();
    struct Case {
        const char* name;
        bool plain;  // the newer change has no transition
    };
    for (Case c : {Case{"fade over a fade", false}, Case{"plain scene over a fade", true}}) {
        SCOPED_TRACE(c.name);
        Scene* a = Scene::create();
        // Whether a scene is already running decides the call, since runWithScene is refused while
        // one runs.
        if (d->getRunningScene())
            d->replaceScene(a);
        else
            d->runWithScene(a);
        frames(1);
        Scene* b = Scene::create();
        Scene* sc = Scene::create();
        // The test's own references let isRunning be read after the director has let these scenes
        // go.
        a->retain();
        b->retain();
        sc->retain();
        d->replaceScene(TransitionFade::create(1.f, b));
        frames(2);
        ASSERT_NE(dynamic_cast<TransitionScene*>(d->getRunningScene()), nullptr);
        // Input is switched off for as long as the transition runs.
        EXPECT_FALSE(events->isEnabled());
        frames(18);  // frame 20: the first fade is half way
        if (c.plain) {
            d->replaceScene(sc);
        } else {
            auto* second = TransitionFade::create(1.f, sc);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->getOutScene(), b);  // it takes over from what the first brings in
            d->replaceScene(second);
        }
        // 120 frames at 1/60 s make 2 s, longer than the 1 s fade, so every change has finished.
        frames(120);
        EXPECT_EQ(d->getRunningScene(), sc);
        EXPECT_TRUE(sc->isRunning());
        EXPECT_FALSE(b->isRunning());
        EXPECT_FALSE(a->isRunning());
        EXPECT_TRUE(events->isEnabled());
        a->release();
        b->release();
        sc->release();
    }
}

// The end of a transition does not undo a change asked for after the
// transition started, in the same frame.
TEST(EngineDirector, ATransitionEndingDoesNotUndoANewerChange) {
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    if (d->getRunningScene())
        d->replaceScene(a);
    else
        d->runWithScene(a);
    frames(1);
    Scene* b = Scene::create();
    Scene* sc = Scene::create();
    sc->retain();
    // A 0.5 s fade, so the 60 frames below take it well past its end.
    auto* first = TransitionFade::create(0.5f, b);
    d->replaceScene(first);
    frames(2);
    ASSERT_EQ(d->getRunningScene(), first);
    auto* second = TransitionFade::create(0.5f, sc);
    d->replaceScene(second);
    first->finish();  // its timer runs out in the same frame
    frames(1);
    EXPECT_EQ(d->getRunningScene(), second);
    frames(60);
    EXPECT_EQ(d->getRunningScene(), sc);
    EXPECT_TRUE(d->getEventDispatcher()->isEnabled());
    sc->release();
}

namespace {

// A script engine whose handler does one piece of work the first time a
// given scene hears a given event.
class HandlerEngine : public RecordingEngine {
public:
    // Records the event first; on the first match, work is moved out and cleared before it runs,
    // so events that work sends back into this method cannot run it again.
    int sendEvent(ScriptEvent* event) override {
        int result = RecordingEngine::sendEvent(event);
        if (event->type == NODE_EVENT && work) {
            auto* d = static_cast<ScriptEventData*>(event->data);
            // The subject is watched and not held, so get() returns null once the scene has been
            // freed and nothing more matches.
            if (subject.get() && d->object == subject.get() && *static_cast<int*>(d->value) == action) {
                std::function<void()> w = std::move(work);
                work = nullptr;
                ran = true;
                w();
            }
        }
        return result;
    }
    // The scene whose event triggers the work; it is not kept alive by this.
    NodeWatch subject;
    int action = -1;
    std::function<void()> work;
    // Set once the work has run, so a case can check that its handler was reached.
    bool ran = false;
};

// Every scene a case makes, watched (not held): the case may free them.
std::list<NodeWatch> g_scenes;
// Each scene made here is watched in g_scenes, which builds up across the cases run in this
// process.
Scene* scene() {
    Scene* s = Scene::create();
    g_scenes.emplace_back();
    g_scenes.back() = s;
    return s;
}
Scene* fade(float t, Scene* in) {
    Scene* s = TransitionFade::create(t, in);
    g_scenes.emplace_back();
    g_scenes.back() = s;
    return s;
}

// A stack of scenes, a scene of it whose handler acts, and the call that
// sends that scene its events.
struct SceneStack {
    // Used as the first part of the parameterised test's name.
    const char* name;
    // Builds the stack and returns the scene whose handler acts.
    std::function<Scene*(Director*)> build;
    // Runs after drain, inside a frame, on the stack that build made.
    std::function<void(Director*)> call;
    std::vector<int> events;  // the events the call sends that scene
};

// Runs the work in the next frame's scheduled work, before its scene switch.
void in_a_frame(const std::function<void()>& work) {
    // The static's address is a target that stays the same from call to call; with interval 0,
    // repeat 0 and delay 0 the work runs once, in the frame run below.
    static int target;
    Director::getInstance()->getScheduler()->schedule([work](float) { work(); }, &target, 0.f, 0, 0.f, false,
                                                      "in a frame");
    frames(1);
}

Scene* run_root(Director* d) {
    d->runWithScene(scene());
    frames(1);
    return d->getRunningScene();
}

const std::vector<SceneStack>& scene_stacks() {
    // Built once and static, so the lambdas and names stay valid for the generated cases and for
    // the action that each case captures by reference.
    static const std::vector<SceneStack> stacks = {
        {"PopToRootAScenePushedOver",
         [](Director* d) {
             run_root(d);
             Scene* mid = scene();
             d->pushScene(mid);
             frames(1);
             d->pushScene(scene());
             frames(1);
             // The middle scene is not running, so popToRootScene sends it only cleanup.
             return mid;
         },
         [](Director* d) { d->popToRootScene(); },
         {kNodeOnCleanup}},
        {"PopToRootTheRunningScene",
         [](Director* d) {
             run_root(d);
             Scene* top = scene();
             d->pushScene(top);
             frames(1);
             return top;
         },
         [](Director* d) { d->popToRootScene(); },
         {kNodeOnExitTransitionDidStart, kNodeOnExit, kNodeOnCleanup}},
        {"PopToLevelTheSceneAPushedTransitionLeaves",
         [](Director* d) {
             run_root(d);
             Scene* mid = scene();
             d->pushScene(mid);
             frames(1);
             d->pushScene(fade(0.5f, scene()));
             // Two frames so that the pushed transition is running before the call.
             frames(2);
             return mid;
         },
         [](Director* d) { d->popToSceneStackLevel(1); },
         {kNodeOnExitTransitionDidStart, kNodeOnExit, kNodeOnCleanup}},
        {"PopToRootATransitionPushedThisFrame",
         [](Director* d) {
             run_root(d);
             d->pushScene(scene());
             frames(1);
             Scene* t = fade(0.1f, scene());
             d->pushScene(t);
             // Pushed without a frame, so the transition is still pending when the call comes.
             return t;
         },
         [](Director* d) { d->popToRootScene(); },
         {kNodeOnCleanup}},
        {"ReplaceAScenePushedThisFrame",
         [](Director* d) {
             run_root(d);
             Scene* s = scene();
             d->pushScene(s);
             return s;
         },
         [](Director* d) { d->replaceScene(scene()); },
         {kNodeOnCleanup}},
        {"ReplaceATransitionPushedThisFrame",
         [](Director* d) {
             run_root(d);
             Scene* t = fade(0.1f, scene());
             d->pushScene(t);
             return t;
         },
         [](Director* d) { d->replaceScene(scene()); },
         {kNodeOnCleanup}},
        {"ReplaceATransitionPopSceneBroughtBack",
         [](Director* d) {
             run_root(d);
             Scene* t = fade(0.1f, scene());
             d->pushScene(t);
             d->pushScene(scene());
             // A push and a pop in the same frame: the pop brings back the transition, which has
             // not yet come in.
             d->popScene();
             return t;
         },
         [](Director* d) { d->replaceScene(scene()); },
         {kNodeOnCleanup}},
        {"ReplaceDuringATransitionTheSceneItBringsIn",
         [](Director* d) {
             run_root(d);
             Scene* in = scene();
             d->replaceScene(fade(0.5f, in));
             frames(2);
             return in;
         },
         [](Director* d) { d->replaceScene(scene()); },
         {kNodeOnExitTransitionDidStart, kNodeOnExit, kNodeOnCleanup}},
        {"ReplaceDuringATransitionTheSceneItLeaves",
         [](Director* d) {
             Scene* root = run_root(d);
             d->replaceScene(fade(0.5f, scene()));
             frames(2);
             return root;
         },
         [](Director* d) { d->replaceScene(scene()); },
         {kNodeOnExit, kNodeOnCleanup}},
        {"PopDuringAPushedTransitionTheSceneItBringsIn",
         [](Director* d) {
             run_root(d);
             Scene* in = scene();
             d->pushScene(fade(0.5f, in));
             frames(2);
             return in;
         },
         [](Director* d) { d->popScene(); },
         {kNodeOnExitTransitionDidStart, kNodeOnExit, kNodeOnCleanup}},
        {"PushDuringATransitionTheSceneItBringsIn",
         [](Director* d) {
             run_root(d);
             Scene* in = scene();
             d->replaceScene(fade(0.5f, in));
             frames(2);
             return in;
         },
         [](Director* d) { d->pushScene(scene()); },
         {kNodeOnExitTransitionDidStart, kNodeOnExit}},
        {"PopASceneAPopBroughtBack",
         [](Director* d) {
             Scene* root = run_root(d);
             d->pushScene(scene());
             frames(1);
             d->popScene();
             // After the pop, the root is pending rather than running when the call comes.
             return root;
         },
         [](Director* d) { d->popScene(); },
         {kNodeOnCleanup}},
    };
    return stacks;
}

struct HandlerAction {
    const char* name;
    std::function<void(Director*)> act;
};

const std::vector<HandlerAction>& handler_actions() {
    // Each action is one handler reaction; PopTwice can empty the stack and End stops the
    // director.
    static const std::vector<HandlerAction> actions = {
        {"Push", [](Director* d) { d->pushScene(scene()); }},
        {"Pop", [](Director* d) { d->popScene(); }},
        {"PopTwice",
         [](Director* d) {
             d->popScene();
             d->popScene();
         }},
        {"Replace", [](Director* d) { d->replaceScene(scene()); }},
        {"PopToRoot", [](Director* d) { d->popToRootScene(); }},
        {"End", [](Director* d) { d->end(); }},
    };
    return actions;
}

}  // namespace

// Which stack, which handler action, which event (outside the anonymous
// namespace: the test classes that gtest makes derive from types of it).
struct HandlerCase {
    // Indexes into scene_stacks() and handler_actions(); event is one node action from that
    // stack's list.
    size_t stack, action;
    int event;
};
class EngineDirectorSceneHandlers : public testing::TestWithParam<HandlerCase> {};

namespace {

// Every event a stack lists crossed with every action: 22 stack events × 6 actions = 132 cases.
std::vector<HandlerCase> handler_cases() {
    std::vector<HandlerCase> cases;
    for (size_t s = 0; s < scene_stacks().size(); ++s)
        for (int event : scene_stacks()[s].events)
            for (size_t a = 0; a < handler_actions().size(); ++a) cases.push_back({s, a, event});
    return cases;
}

std::string handler_case_name(const testing::TestParamInfo<HandlerCase>& info) {
    // The lists contain only exit, exit-transition-start and cleanup, so any other value is named
    // Cleanup; a name reads like PopToRootTheRunningScene_Exit_Push.
    const char* event = info.param.event == kNodeOnExit                     ? "Exit"
                        : info.param.event == kNodeOnExitTransitionDidStart ? "ExitTransitionStart"
                                                                            : "Cleanup";
    return std::string(scene_stacks()[info.param.stack].name) + "_" + event + "_" +
           handler_actions()[info.param.action].name;
}

}  // namespace

// A handler of a scene that the director pops, replaces or drops may change
// the scenes itself: the director holds every such scene until its events
// are over and the scene it switches to until the switch, so nothing runs
// on a freed scene, and the stack it leaves is a stack the director runs.
TEST_P(EngineDirectorSceneHandlers, ChangeTheScenesWhileTheDirectorChangesThem) {
    const HandlerCase& c = GetParam();
    HandlerEngine engine;
    Director* d = Director::getInstance();
    Scene* subject = scene_stacks()[c.stack].build(d);
    engine.subject = subject;
    engine.action = c.event;
    const HandlerAction& action = handler_actions()[c.action];
    // action refers into the static table, so the reference is still valid when the handler runs
    // later.
    engine.work = [d, &action] { action.act(d); };
    // Only the stack holds the scenes now, and the call comes inside a
    // frame, before that frame's switch, as a game's own calls do.
    drain();
    // The call runs as scheduled work, before that frame's scene switch.
    in_a_frame([d, &c] { scene_stacks()[c.stack].call(d); });
    frames(60);  // every transition is over
    EXPECT_TRUE(engine.ran) << "the handler never ran";
    // No scene hears its exit twice without entering in between.
    std::map<void*, bool> entered;
    for (const Sent& sent : engine.sent) {
        if (sent.type != NODE_EVENT) continue;
        if (sent.action == kNodeOnEnter) entered[sent.object] = true;
        if (sent.action != kNodeOnExit) continue;
        EXPECT_TRUE(entered[sent.object]) << "a scene exited twice";
        entered[sent.object] = false;
    }
    if (d->isEnded()) {
        EXPECT_EQ(d->getRunningScene(), nullptr);
    } else {
        ASSERT_NE(d->getRunningScene(), nullptr);
        EXPECT_TRUE(d->getRunningScene()->isRunning());
        EXPECT_GE(d->getSceneCount(), 1);
        // Once every change is done, no switch is left pending.
        EXPECT_EQ(d->getPendingScene(), nullptr);
        // Only the running scene runs: every other scene that is still
        // alive has exited.
        for (const NodeWatch& w : g_scenes) {
            if (w.get() && w.get() != d->getRunningScene()) {
                EXPECT_FALSE(w.get()->isRunning()) << "a scene left running";
            }
        }
    }
}

// Each case gets its name from handler_case_name.
INSTANTIATE_TEST_SUITE_P(Table, EngineDirectorSceneHandlers, testing::ValuesIn(handler_cases()), handler_case_name);

// A script may call a transition's cleanup itself; a handler of that cleanup
// that takes the transition from the one node that holds it does not free it
// while its cleanup runs.
TEST(EngineDirector, ATransitionIsHeldWhileItsCleanupRuns) {
    HandlerEngine engine;
    Director* d = Director::getInstance();
    run_root(d);
    // After drain, the holder is the only node that holds the transition, so removing the
    // transition from it drops its last holder while its cleanup runs.
    Node* holder = Node::create();
    holder->retain();
    Scene* t = fade(0.5f, scene());
    ASSERT_NE(t, nullptr);
    holder->addChild(t);
    drain();
    engine.subject = t;
    engine.action = kNodeOnCleanup;
    engine.work = [t] { t->removeFromParent(); };
    // The cleanup handler removes the transition from its parent; the test expects this to run and
    // leave the holder with no children.
    t->cleanup();
    EXPECT_TRUE(engine.ran);
    EXPECT_EQ(holder->getChildrenCount(), 0);
    holder->release();
}

// A pause menu pushed and popped in the same frame (a double click): the
// game scene was never left, and goes on running with its scheduled work.
TEST(EngineDirector, APushAndAPopInOneFrameLeaveTheRunningSceneAsItWas) {
    RecordingEngine engine;
    Director* d = Director::getInstance();
    const struct {
        const char* what;
        std::function<void()> pop;
    } cases[] = {
        {"popScene", [d] { d->popScene(); }},
        {"popToRootScene", [d] { d->popToRootScene(); }},
        {"popToSceneStackLevel", [d] { d->popToSceneStackLevel(1); }},
    };
    Scene* game = run_root(d);
    int ticks = 0;
    // The tick is scheduled on the game scene, so it counts frames in which that scene's work
    // runs.
    game->schedule([&ticks](float) { ++ticks; }, "tick");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* menu = scene();
        NodeWatch watch;
        watch = menu;
        engine.sent.clear();
        // The push and the pop run in the same scheduled work, before the frame's switch, so the
        // menu never comes in.
        in_a_frame([d, menu, &c] {
            d->pushScene(menu);
            c.pop();
        });
        int before = ticks;
        frames(2);
        EXPECT_EQ(d->getRunningScene(), game);
        EXPECT_EQ(d->getSceneCount(), 1);
        EXPECT_EQ(ticks, before + 2);
        // The game scene is sent no node event: it neither exits nor enters again.
        EXPECT_EQ(engine.nodeActions(game), std::vector<int>{});
        EXPECT_EQ(watch.get(), nullptr);  // the menu that never came in is gone
    }
}

// A quit button pops the pause menu and then the game: the second pop
// empties the stack and ends the director before the frame's switch.
TEST(EngineDirector, TwoPopsInAFrameOnTwoScenesEndTheDirector) {
    RecordingEngine engine;
    Director* d = Director::getInstance();
    Scene* game = Scene::create();
    d->runWithScene(game);
    frames(1);
    Scene* pause = Scene::create();
    d->pushScene(pause);
    frames(1);
    NodeWatch gameWatch, pauseWatch;
    gameWatch = game;
    pauseWatch = pause;
    in_a_frame([d] {
        d->popScene();
        d->popScene();
    });
    // The director reports ended right after the frame in which both pops ran.
    EXPECT_TRUE(d->isEnded());
    frames(2);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(gameWatch.get(), nullptr);
    EXPECT_EQ(pauseWatch.get(), nullptr);
}

TEST(EngineLayer, TouchesFromTheViewReachTheLayerScriptHandler) {
    RecordingEngine engine;
    engine.result = 1;  // the script claims the touch
    Director* d = Director::getInstance();
    GLViewImpl* view = GLViewImpl::createWithRect("test", Rect(0, 0, 960, 640));
    d->setOpenGLView(view);
    Scene* s = Scene::create();
    Layer* layer = Layer::create();
    s->addChild(layer);
    d->runWithScene(s);
    frames(1);
    layer->setTouchMode(Touch::DispatchMode::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    intptr_t id = 3;
    float x = 100, y = 40;
    view->handleTouchesBegin(1, &id, &x, &y);
    x = 110;
    view->handleTouchesMove(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    auto touches = engine.ofType(TOUCH_EVENT);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].object, layer);
    EXPECT_EQ(touches[0].action, 0);
    // With no design resolution set, a view y of 40 is 640 − 40 = 600 in GL coordinates.
    EXPECT_FLOAT_EQ(touches[0].y, 600.f);  // GL coordinates
    // The end is recorded with action 2, where the begin was 0.
    EXPECT_EQ(touches[2].action, 2);
    EXPECT_FLOAT_EQ(touches[2].x, 110.f);
    // Once the touch has ended, the view holds no touches.
    EXPECT_TRUE(view->getAllTouches().empty());

    layer->setTouchMode(Touch::DispatchMode::ALL_AT_ONCE);
    intptr_t ids[2] = {1, 2};
    float xs[2] = {1, 2}, ys[2] = {3, 4};
    view->handleTouchesBegin(2, ids, xs, ys);
    auto all = engine.ofType(TOUCHES_EVENT);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].touches, 2u);
    view->handleTouchesCancel(2, ids, xs, ys);
    view->handleTouchesMove(1, ids, xs, ys);  // no longer down: ignored
    // The cancel adds the second event; the move is not counted.
    EXPECT_EQ(engine.ofType(TOUCHES_EVENT).size(), 2u);
}

TEST(EngineLayer, KeypadAndAccelerometerEventsGoToTheScript) {
    RecordingEngine engine;
    Scene* s = Scene::create();
    Layer* layer = Layer::create();
    s->addChild(layer);
    Director::getInstance()->runWithScene(s);
    frames(1);
    layer->setKeyboardEnabled(true);
    layer->setAccelerometerEnabled(true);
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    for (auto code :
         {EventKeyboard::KeyCode::KEY_BACK, EventKeyboard::KeyCode::KEY_MENU, EventKeyboard::KeyCode::KEY_A}) {
        EventKeyboard e(code, false);
        d->dispatchEvent(&e);
    }
    auto keys = engine.ofType(KEYPAD_EVENT);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].action, 7);
    EXPECT_EQ(keys[1].action, 18);
    EXPECT_EQ(keys[2].action, int(EventKeyboard::KeyCode::KEY_A));
    EventAcceleration acc(Acceleration(0.5, 0, 0, 1));
    d->dispatchEvent(&acc);
    EXPECT_EQ(engine.ofType(ACCELEROMETER_EVENT).size(), 1u);
    // With keyboard input turned off, a further key is not passed on.
    layer->setKeyboardEnabled(false);
    EventKeyboard again(EventKeyboard::KeyCode::KEY_A, false);
    d->dispatchEvent(&again);
    EXPECT_EQ(engine.ofType(KEYPAD_EVENT).size(), 3u);
}

TEST(EngineLayer, MultiplexSwitchesAndRefusesBadIndexes) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    Vector<Layer*> layers{a, b};
    LayerMultiplex* m = LayerMultiplex::createWithArray(layers);
    EXPECT_EQ(a->getParent(), m);
    // Switching moves the multiplex's child from a to b.
    m->switchTo(1);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), m);
    // Indexes 2 and -1 and a null layer are ignored, so b stays enabled and there are still two
    // layers.
    m->switchTo(2);
    m->switchTo(-1);
    m->addLayer(nullptr);
    EXPECT_EQ(m->getEnabledLayer(), 1);
    EXPECT_EQ(m->getLayerCount(), 2);
    // Switches to a and empties b's slot, detaching b.
    m->switchToAndReleaseMe(0);
    EXPECT_EQ(m->getLayerAt(1), nullptr);  // b's slot is empty now
    EXPECT_EQ(b->getParent(), nullptr);
    m->switchTo(1);  // refused
    EXPECT_EQ(m->getEnabledLayer(), 0);
    EXPECT_EQ(a->getParent(), m);
}

TEST(EngineMenuItem, ActivateRunsTheCallbackAndNotifiesTheScript) {
    RecordingEngine engine;
    int clicks = 0;
    MenuItem* item = MenuItem::create([&](Ref* sender) { ++clicks; });
    // A disabled item neither runs its callback nor sends the script a click.
    item->activate();
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(clicks, 1);
    auto sent = engine.ofType(MENU_CLICKED_EVENT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].object, item);
    MenuItem::create()->activate();  // no callback: only the script hears it
    EXPECT_EQ(engine.ofType(MENU_CLICKED_EVENT).size(), 2u);
}
