#include "director/Director.h"

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "2d/Scene.h"
#include "2d/Transition.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Console.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "events/EventDispatcher.h"
#include "math/Whole.h"
#include "platform/GLView.h"
#include "renderer/GLContext.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"
#include "text/Label.h"

namespace cc {

namespace {
double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A lower file that asks the ground for the director's objects before anything
// made the director gets them made.
struct DirectorBringUp {
    DirectorBringUp() {
        Services::setBringUp([] { Director::getInstance(); });
    }
} g_directorBringUp;
}  // namespace

Director* Director::getInstance() {
    static Director* instance = [] {
        auto* d = new Director();
        d->init();
        return d;
    }();
    return instance;
}

Director::Director() = default;

Director::~Director() {
    if (_runningScene) _runningScene->release();
    if (_nextScene) _nextScene->release();
    if (_notificationNode) _notificationNode->release();
    if (_openGLView) _openGLView->release();
    if (_console) _console->release();
    if (_statsLabel) _statsLabel->release();
    if (Scheduler* scheduler = Services::getScheduler()) scheduler->release();
    if (ActionManager* manager = Services::getActionManager()) manager->release();
    if (EventDispatcher* dispatcher = Services::getEventDispatcher()) dispatcher->release();
}

// The objects are put on the ground as they are made, so that nothing they do
// while made asks for the director again.
bool Director::init() {
    if (_initialized) return true;
    _initialized = true;
    Services::setLoop(this);
    auto* scheduler = new Scheduler();
    Services::setScheduler(scheduler);
    auto* manager = new ActionManager();
    Services::setActionManager(manager);
    scheduler->scheduleUpdate(manager, Scheduler::PRIORITY_SYSTEM, false);
    Services::setEventDispatcher(new EventDispatcher());
    resetMatrixStack();
    return true;
}

void Director::calculateDeltaTime() {
    double now = now_seconds();
    if (Services::getFixedDeltaTime() > 0.f) {
        _deltaTime = Services::getFixedDeltaTime();
    } else if (_nextDeltaTimeZero) {
        _deltaTime = 0.f;
    } else {
        _deltaTime = float(now - _lastUpdate);
        if (_deltaTime < 0.f) _deltaTime = 0.f;
    }
    _nextDeltaTimeZero = false;
    _lastUpdate = now;
}

void Director::mainLoop() {
    if (_inFrame) return;
    if (_ended) {
        if (!_purged) purgeScenes();
        return;
    }
    _inFrame = true;
    retain();
    calculateDeltaTime();
    if (_paused) _deltaTime = 0.f;
    _totalTime += _deltaTime;
    Services::countFrame();
    if (_deltaTime > 0.f) {
        _secondsPerFrame = _deltaTime;
        _frameRate = 1.f / _deltaTime;
    }
    // Scheduled work does not run while the director is paused.
    // Console commands run at the start of a frame, on the main thread.
    if (_console) _console->poll();
    if (Scheduler* scheduler = Services::getScheduler(); scheduler && !_paused) scheduler->update(_deltaTime);
    if (_nextScene) setNextScene();
    // Releases made during a scene transition reach the scene now running.
    if (EventDispatcher* dispatcher = Services::getEventDispatcher()) dispatcher->deliverWithheldInput();
    renderFrame();
    if (_openGLView) _openGLView->swapBuffers();
    GLContext::swapBuffers();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // What the floors below asked to be done once a frame (the user defaults' save).
    Services::runFrameEndWork();
    _inFrame = false;
    release();
}

void Director::drawScene() {
    if (_inFrame || _ended) return;
    _inFrame = true;
    if (_nextScene) setNextScene();
    renderFrame();
    _inFrame = false;
}

void Director::redrawFrame() {
    if (_inFrame || _purged) return;
    _inFrame = true;
    renderFrame();
    _inFrame = false;
}

// Visits the running scene and the notification node, queueing their commands,
// and renders them into the frame. Without a GL context the visit still runs
// (nodes count their draws) and nothing is issued; that is said once.
void Director::renderFrame() {
    Renderer* renderer = Renderer::getInstance();
    bool drawing = GLContext::available();
    if (!drawing && !_noContextReported) {
        _noContextReported = true;
        log("Director: no GL context, drawing is skipped");
    }
    if (drawing) {
        if (GLContext::kind() == GLContext::Kind::WINDOW) {
            // A window keeps the size the player gives it; the design area is
            // drawn into the view's viewport there.
            glBindFramebuffer(GL_FRAMEBUFFER, GLContext::defaultFramebuffer());
            setWindowViewport();
        } else {
            Size pixels = getWinSizeInPixels();
            GLContext::resize(roundToWhole<int>(pixels.width), roundToWhole<int>(pixels.height));
            glBindFramebuffer(GL_FRAMEBUFFER, GLContext::defaultFramebuffer());
            glViewport(0, 0, GLContext::width(), GLContext::height());
        }
        renderer->clearFrame(_clearColor);
    }
    // The projection follows the win size (the design size a game sets at launch).
    const Size winSize = Services::getWinSize();
    if (_projection != Projection::CUSTOM &&
        !(_projectionSize.width == winSize.width && _projectionSize.height == winSize.height)) {
        setProjection(_projection);
        _projectionSize = winSize;
    }
    retain();
    _visitingScene = true;
    Mat4 modelView = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // Nodes wholly outside the frame's projection skip their draw.
    const Mat4 cull = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    const size_t cullDepth = renderer->getCullDepth();
    renderer->pushCullMatrix(&cull);
    if (_runningScene) _runningScene->visit(renderer, modelView, 0);
    if (_notificationNode) _notificationNode->visit(renderer, modelView, 0);
    // Whatever a visit left pushed (a render texture begun and never ended) goes too.
    while (renderer->getCullDepth() > cullDepth) renderer->popCullMatrix();
    _visitingScene = false;
    renderer->render();
    if (!_afterDraw.empty()) {
        std::vector<std::function<void()>> work;
        work.swap(_afterDraw);  // work queued by this work waits for the next frame
        for (auto& w : work) w();
    }
    _lastDrawnBatches = renderer->getDrawnBatches();
    _lastDrawnVertices = renderer->getDrawnVertices();
    if (_displayStats && drawing) showStats();
    release();
}

// The stats line: drawn batches, vertices and frame time, drawn over the frame.
void Director::showStats() {
    char text[96];
    snprintf(text, sizeof text, "GL verts: %zd\nGL calls: %zd\n%.3f / %.1f", _lastDrawnVertices, _lastDrawnBatches,
             double(_secondsPerFrame), double(_frameRate));
    if (!_statsLabel) {
        _statsLabel = Label::createWithSystemFont(text, "", 16.f);
        if (!_statsLabel) return;
        _statsLabel->retain();
        _statsLabel->setAnchorPoint(Vec2(0.f, 0.f));
        _statsLabel->setPosition(Vec2(4.f, 4.f));
    } else {
        _statsLabel->setString(text);
    }
    Renderer* renderer = Renderer::getInstance();
    _statsLabel->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    _statsText = text;
}

void Director::setNextScene() {
    Scene* next = takePendingScene();  // its reference becomes the running scene's
    auto* runningTransition = dynamic_cast<TransitionScene*>(_runningScene);
    bool newIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    Scene* old = _runningScene;
    // A transition handing over the scene it has brought in: that scene is
    // entered already. Any other change while a transition runs ends the
    // transition first (it exits the scene it leaves and turns input back on),
    // and takes the brought-in scene out unless a new transition takes over
    // from it.
    bool handover = runningTransition && next == runningTransition->getInScene();
    Scene* broughtIn = runningTransition && !handover ? runningTransition->getInScene() : nullptr;
    if (broughtIn) {
        auto* newTransition = static_cast<TransitionScene*>(newIsTransition ? next : nullptr);
        if (newTransition && newTransition->getOutScene() == broughtIn)
            broughtIn = nullptr;
        else
            broughtIn->retain();
    }
    if (old && (!newIsTransition || runningTransition)) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (_sendCleanupToScene) old->cleanup();
    }
    if (broughtIn) {
        if (broughtIn->isRunning()) {
            broughtIn->onExitTransitionDidStart();
            broughtIn->onExit();
        }
        if (_sendCleanupToScene) broughtIn->cleanup();
        broughtIn->release();
    }
    _runningScene = next;  // takes the reference made above
    if (old) old->release();
    if (!handover && _runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::purgeScenes() {
    _purged = true;
    if (Scene* pending = takePendingScene()) pending->release();
    if (_runningScene) {
        Scene* s = _runningScene;
        _runningScene = nullptr;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        s->release();
    }
    _scenesStack.clear();
    // The running scene's handlers may have named another.
    if (Scene* pending = takePendingScene()) pending->release();
    if (_notificationNode) {
        Node* n = _notificationNode;
        _notificationNode = nullptr;
        if (n->isRunning()) n->onExit();
        n->release();
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::end() { _ended = true; }

void Director::stopAnimation() {
    _animating = false;
    ++_stopAnimationCount;
}

void Director::startAnimation() {
    _animating = true;
    _nextDeltaTimeZero = true;
    ++_startAnimationCount;
}

void Director::pause() { _paused = true; }

void Director::resume() {
    _paused = false;
    _nextDeltaTimeZero = true;
}

void Director::setAnimationInterval(double interval) {
    if (!(interval > 0.0)) {
        log("Director::setAnimationInterval: refused, non-positive interval");
        return;
    }
    Services::setAnimationInterval(interval);
}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: refused, null scene");
        return;
    }
    if (_runningScene || !_scenesStack.empty()) {
        log("Director::runWithScene: refused, a scene is already running");
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: refused, null scene");
        return;
    }
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    // A scene pushed earlier in the frame stays on the stack below it.
    setPendingScene(scene);
}

// Every change names the scene the switch brings in before any scene hears
// its events: a handler that changes the scenes again changes them from
// there, and its change is the later one.
void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: refused, null scene");
        return;
    }
    if (!_runningScene && _scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    Scene* dropped = takePendingScene();
    _sendCleanupToScene = true;
    if (_scenesStack.empty())
        _scenesStack.pushBack(scene);
    else
        _scenesStack.replace(_scenesStack.size() - 1, scene);
    setPendingScene(scene);
    if (dropped) {
        sendSceneAway(dropped);
        dropped->release();
    }
}

void Director::popScene() {
    if (_scenesStack.empty()) return;
    // Held while its handlers run: they may take it from wherever else it is held.
    RefHold popped(_scenesStack.back());
    _scenesStack.popBack();
    // The popped scene, when it had not come in yet: it never will.
    Scene* dropped = takePendingScene();
    if (_scenesStack.empty()) {
        end();
    } else {
        _sendCleanupToScene = true;
        setPendingScene(nextAfterPop());
    }
    if (dropped) {
        sendSceneAway(dropped);
        dropped->release();
    }
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(int level) {
    if (level < 0) {
        log("Director::popToSceneStackLevel: refused, negative level");
        return;
    }
    if (level == 0) {
        end();
        return;
    }
    if (level >= int(_scenesStack.size())) return;
    // The scenes above the level leave the stack at once, held until their
    // events are over; the running one is left to the switch.
    Vector<Scene*> popped;
    while (int(_scenesStack.size()) > level) {
        popped.pushBack(_scenesStack.back());
        _scenesStack.popBack();
    }
    Scene* dropped = takePendingScene();
    _sendCleanupToScene = true;
    setPendingScene(nextAfterPop());
    for (Scene* scene : popped) sendSceneAway(scene);
    if (dropped) dropped->release();
}

// The scene a pop brings back: the top of the stack, or none when that is
// the running scene (a scene pushed and popped in one frame): it goes on
// running as it was, neither exited nor cleaned up.
Scene* Director::nextAfterPop() const {
    Scene* top = _scenesStack.back();
    return top == _runningScene ? nullptr : top;
}

void Director::setPendingScene(Scene* scene) {
    if (scene) scene->retain();
    Scene* old = _nextScene;
    _nextScene = scene;
    if (old) old->release();
}

Scene* Director::takePendingScene() {
    Scene* scene = _nextScene;
    _nextScene = nullptr;
    return scene;
}

// A scene that leaves the stack, or that was to come next and will not,
// hears its exit (when it runs, as a transition's outgoing scene does) and
// its cleanup, unless it is still to run: the running scene (the switch
// takes it out), the scene the switch brings in, a scene still on the
// stack, or the scene a running transition brings in (the switch that ends
// the transition takes it out, or keeps it when a newer change takes over
// from it).
void Director::sendSceneAway(Scene* scene) {
    if (scene == _runningScene || scene == _nextScene || _scenesStack.contains(scene)) return;
    auto* transition = dynamic_cast<TransitionScene*>(_runningScene);
    if (transition && scene == transition->getInScene()) return;
    // Held while its handlers run: they may take it from wherever else it is held.
    RefHold hold(scene);
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode) return;
    if (_notificationNode) {
        if (_notificationNode->isRunning()) {
            _notificationNode->onExitTransitionDidStart();
            _notificationNode->onExit();
        }
        _notificationNode->release();
    }
    _notificationNode = node;
    if (node) {
        node->retain();
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

// ---------------------------------------------------------------- view and sizes

void Director::setOpenGLView(GLView* view) {
    if (!view) {
        log("Director::setOpenGLView: refused, null view");
        return;
    }
    if (view == _openGLView) return;
    view->retain();
    if (_openGLView) _openGLView->release();
    _openGLView = view;
    Size design = view->getDesignResolutionSize();
    Services::setWinSize(design.width > 0.f && design.height > 0.f ? design : view->getFrameSize());
    setViewport();
}

Size Director::getWinSizeInPixels() const {
    const Size points = Services::getWinSize();
    return Size(points.width * _contentScaleFactor, points.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : Services::getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

void Director::setContentScaleFactor(float scale) {
    if (!(scale > 0.f)) {
        log("Director::setContentScaleFactor: refused, non-positive factor");
        return;
    }
    _contentScaleFactor = scale;
}

// The view's viewport (frame pixels) in the window's framebuffer pixels.
void Director::setWindowViewport() {
    int w = GLContext::width(), h = GLContext::height();
    Size frame = _openGLView ? _openGLView->getFrameSize() : Size();
    if (!(frame.width > 0.f && frame.height > 0.f)) {
        glViewport(0, 0, w, h);
        return;
    }
    const Rect& vp = _openGLView->getViewPortRect();
    float sx = float(w) / frame.width, sy = float(h) / frame.height;
    glViewport(roundToWhole<int>(vp.origin.x * sx), roundToWhole<int>(vp.origin.y * sy),
               roundToWhole<int>(vp.size.width * sx), roundToWhole<int>(vp.size.height * sy));
}

void Director::setViewport() {
    const Size points = Services::getWinSize();
    if (_openGLView) _openGLView->setViewPortInPoints(0.f, 0.f, points.width, points.height);
}

void Director::setProjection(Projection projection) {
    Size size = Services::getWinSize();
    if (!(size.width > 0.f && size.height > 0.f)) return;
    setViewport();
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    switch (projection) {
        case Projection::_2D: {
            Mat4 ortho;
            Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &ortho);
            loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, ortho);
            break;
        }
        case Projection::_3D: {
            float zeye = getZEye();
            Mat4 perspective, look;
            Mat4::createPerspective(60, size.width / size.height, 10, zeye + size.height / 2, &perspective);
            Vec3 eye(size.width / 2, size.height / 2, zeye), center(size.width / 2, size.height / 2, 0.f),
                up(0.f, 1.f, 0.f);
            Mat4::createLookAt(eye, center, up, &look);
            loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, perspective * look);
            break;
        }
        case Projection::CUSTOM: break;
        default: log("Director::setProjection: refused, unknown projection %d", int(projection)); return;
    }
    _projection = projection;
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
}

void Director::setDefaultValues() {
    _displayStats = false;
    Services::setAnimationInterval(1.0 / 60.0);
    _projection = Projection::DEFAULT;
}

void Director::purgeCachedData() {}

// ---------------------------------------------------------------- services

Console* Director::getConsole() {
    if (!_console) {
        _console = Console::create();
        _console->retain();
    }
    return _console;
}

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler) {
        log("Director::setScheduler: refused, null scheduler");
        return;
    }
    Scheduler* old = Services::getScheduler();
    if (scheduler == old) return;
    scheduler->retain();
    Services::setScheduler(scheduler);
    if (old) old->release();
}

void Director::setActionManager(ActionManager* manager) {
    if (!manager) {
        log("Director::setActionManager: refused, null action manager");
        return;
    }
    ActionManager* old = Services::getActionManager();
    if (manager == old) return;
    manager->retain();
    Services::setActionManager(manager);
    if (old) old->release();
}

void Director::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher) {
        log("Director::setEventDispatcher: refused, null dispatcher");
        return;
    }
    EventDispatcher* old = Services::getEventDispatcher();
    if (dispatcher == old) return;
    dispatcher->retain();
    Services::setEventDispatcher(dispatcher);
    if (old) old->release();
}

}  // namespace cc

namespace cc {
void Director::runAfterNextDraw(const std::function<void()>& work) {
    if (work) _afterDraw.push_back(work);
}

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }
}  // namespace cc
