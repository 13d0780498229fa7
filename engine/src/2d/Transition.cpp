#include "2d/Transition.h"

#include "actions/ActionCreate.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Director.h"
#include "events/EventDispatcher.h"

namespace cc {

namespace {

// The width and height that the moves of the effects cover.
Size win_size() { return Director::getInstance()->getWinSize(); }

FiniteTimeAction* seq(FiniteTimeAction* a, FiniteTimeAction* b) {
    return a && b ? Sequence::createWithTwoActions(a, b) : nullptr;
}

// Puts a scene back as it was before an effect touched it.
void reset_scene(Scene* s, bool visible) {
    s->setVisible(visible);
    s->setPosition(0.f, 0.f);
    s->setScale(1.f);
    s->setRotation(0.f);
}

// How far the sliding scenes travel: a half point short of the screen, so the
// two never leave a seam.
constexpr float kSlideAdjust = 0.5f;

}  // namespace

// ---------------------------------------------------------------- TransitionScene

TransitionScene* TransitionScene::create(float t, Scene* scene) {
    auto* s = new TransitionScene();
    return action_created(s, s->initWithDuration(t, scene), "TransitionScene");
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!scene || scene == this || scene == running) return false;
    if (!Scene::init()) return false;
    _duration = t > 0.f ? t : 0.f;
    scene->retain();
    if (_inScene) _inScene->release();
    _inScene = scene;
    Scene* out = running ? running : Scene::create();
    out->retain();
    if (_outScene) _outScene->release();
    _outScene = out;
    sceneOrder();
    return true;
}

TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    Node* first = _isInSceneOnTop ? static_cast<Node*>(_outScene) : static_cast<Node*>(_inScene);
    Node* second = _isInSceneOnTop ? static_cast<Node*>(_inScene) : static_cast<Node*>(_outScene);
    if (first) first->visit(renderer, transform, flags);
    if (second) second->visit(renderer, transform, flags);
}

void TransitionScene::draw() {
    Scene::draw();
    if (_isInSceneOnTop) {
        _outScene->visit();
        _inScene->visit();
    } else {
        _inScene->visit();
        _outScene->visit();
    }
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Input waits until the change is over.
    if (_eventDispatcher) _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    startEffect();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (_eventDispatcher) _eventDispatcher->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene) _outScene->cleanup();
}

void TransitionScene::startEffect() { runFinish(false); }

void TransitionScene::runFinish(bool swapAtHalf) {
    FiniteTimeAction* done = CallFunc::create([this] { finish(); });
    FiniteTimeAction* timer;
    if (swapAtHalf) {
        FiniteTimeAction* swap = CallFunc::create([this] { hideOutShowIn(); });
        timer = seq(seq(seq(DelayTime::create(_duration / 2.f), swap), DelayTime::create(_duration / 2.f)), done);
    } else {
        timer = seq(DelayTime::create(_duration), done);
    }
    runAction(timer);
}

void TransitionScene::finish() {
    Director* director = Director::getInstance();
    if (director->getRunningScene() != this) return;
    reset_scene(_inScene, true);
    reset_scene(_outScene, false);
    // Whether the outgoing scene is cleaned up follows how this transition came in
    // (replaced: yes, pushed: no).
    _isSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(_inScene);
    _outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

// ---------------------------------------------------------------- TransitionSceneOriented

TransitionSceneOriented* TransitionSceneOriented::create(float t, Scene* scene, Orientation orientation) {
    auto* s = new TransitionSceneOriented();
    return action_created(s, s->initWithDuration(t, scene, orientation), "TransitionSceneOriented");
}

bool TransitionSceneOriented::initWithDuration(float t, Scene* scene, Orientation orientation) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _orientation = orientation;
    return true;
}

// ---------------------------------------------------------------- creators

#define SIMPLE_CREATE(Name)                                          \
    Name* Name::create(float t, Scene* scene) {                      \
        auto* s = new Name();                                        \
        return action_created(s, s->initWithDuration(t, scene), #Name); \
    }

SIMPLE_CREATE(TransitionRotoZoom)
SIMPLE_CREATE(TransitionJumpZoom)
SIMPLE_CREATE(TransitionCrossFade)
SIMPLE_CREATE(TransitionTurnOffTiles)
SIMPLE_CREATE(TransitionShrinkGrow)
SIMPLE_CREATE(TransitionMoveInL)
SIMPLE_CREATE(TransitionMoveInR)
SIMPLE_CREATE(TransitionMoveInT)
SIMPLE_CREATE(TransitionMoveInB)
SIMPLE_CREATE(TransitionSlideInL)
SIMPLE_CREATE(TransitionSlideInR)
SIMPLE_CREATE(TransitionSlideInT)
SIMPLE_CREATE(TransitionSlideInB)
SIMPLE_CREATE(TransitionSplitCols)
SIMPLE_CREATE(TransitionSplitRows)
SIMPLE_CREATE(TransitionFadeTR)
SIMPLE_CREATE(TransitionFadeBL)
SIMPLE_CREATE(TransitionFadeUp)
SIMPLE_CREATE(TransitionFadeDown)
SIMPLE_CREATE(TransitionProgress)
SIMPLE_CREATE(TransitionProgressRadialCCW)
SIMPLE_CREATE(TransitionProgressRadialCW)
SIMPLE_CREATE(TransitionProgressHorizontal)
SIMPLE_CREATE(TransitionProgressVertical)
SIMPLE_CREATE(TransitionProgressInOut)
SIMPLE_CREATE(TransitionProgressOutIn)
#undef SIMPLE_CREATE

// ---------------------------------------------------------------- zooms

void TransitionRotoZoom::startEffect() {
    float half = _duration / 2.f;
    _inScene->setScale(0.001f);
    _outScene->setScale(1.f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    FiniteTimeAction* zoom =
        seq(Spawn::createWithTwoActions(ScaleBy::create(half, 0.001f), RotateBy::create(half, 360.f * 2.f)),
            DelayTime::create(half));
    if (zoom) {
        _outScene->runAction(zoom);
        _inScene->runAction(zoom->reverse());
    }
    runFinish(false);
}

void TransitionJumpZoom::startEffect() {
    Size s = win_size();
    float quarter = _duration / 4.f;
    _inScene->setScale(0.5f);
    _inScene->setPosition(s.width, 0.f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    JumpBy* jump = JumpBy::create(quarter, Vec2(-s.width, 0.f), s.width / 4.f, 2);
    _outScene->runAction(seq(ScaleTo::create(quarter, 0.5f), jump));
    _inScene->runAction(seq(DelayTime::create(_duration / 2.f), seq(jump->clone(), ScaleTo::create(quarter, 1.f))));
    runFinish(false);
}

void TransitionCrossFade::startEffect() { runFinish(false); }

ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.f);
}

void TransitionShrinkGrow::startEffect() {
    _inScene->setScale(0.001f);
    _outScene->setScale(1.f);
    _inScene->setAnchorPoint(Vec2(2.f / 3.f, 0.5f));
    _outScene->setAnchorPoint(Vec2(1.f / 3.f, 0.5f));
    _inScene->runAction(easeActionWithAction(ScaleTo::create(_duration, 1.f)));
    _outScene->runAction(easeActionWithAction(ScaleTo::create(_duration, 0.01f)));
    runFinish(false);
}

// ---------------------------------------------------------------- moves and slides

ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Vec2(0.f, 0.f)); }

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.f);
}

void TransitionMoveInL::initScenes() { _inScene->setPosition(-win_size().width, 0.f); }
void TransitionMoveInR::initScenes() { _inScene->setPosition(win_size().width, 0.f); }
void TransitionMoveInT::initScenes() { _inScene->setPosition(0.f, win_size().height); }
void TransitionMoveInB::initScenes() { _inScene->setPosition(0.f, -win_size().height); }

void TransitionMoveInL::startEffect() {
    initScenes();
    _inScene->runAction(easeActionWithAction(action()));
    runFinish(false);
}

ActionInterval* TransitionSlideInL::action() {
    return MoveBy::create(_duration, Vec2(win_size().width - kSlideAdjust, 0.f));
}
ActionInterval* TransitionSlideInR::action() {
    return MoveBy::create(_duration, Vec2(-(win_size().width - kSlideAdjust), 0.f));
}
ActionInterval* TransitionSlideInT::action() {
    return MoveBy::create(_duration, Vec2(0.f, -(win_size().height - kSlideAdjust)));
}
ActionInterval* TransitionSlideInB::action() {
    return MoveBy::create(_duration, Vec2(0.f, win_size().height - kSlideAdjust));
}

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.f);
}

void TransitionSlideInL::initScenes() { _inScene->setPosition(-(win_size().width - kSlideAdjust), 0.f); }
void TransitionSlideInR::initScenes() { _inScene->setPosition(win_size().width - kSlideAdjust, 0.f); }
void TransitionSlideInT::initScenes() { _inScene->setPosition(0.f, win_size().height - kSlideAdjust); }
void TransitionSlideInB::initScenes() { _inScene->setPosition(0.f, -(win_size().height - kSlideAdjust)); }

void TransitionSlideInL::startEffect() {
    initScenes();
    _inScene->runAction(easeActionWithAction(action()));
    _outScene->runAction(easeActionWithAction(action()));
    runFinish(false);
}

// ---------------------------------------------------------------- splits, tiles, pages

ActionInterval* TransitionSplitCols::action() { return DelayTime::create(_duration / 2.f); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return EaseInOut::create(action, 3.f);
}

void TransitionSplitCols::startEffect() { runFinish(true); }

ActionInterval* TransitionFadeTR::actionWithSize(const Size&) { return DelayTime::create(_duration); }

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

TransitionPageTurn* TransitionPageTurn::create(float t, Scene* scene, bool backwards) {
    auto* s = new TransitionPageTurn();
    return action_created(s, s->initWithDuration(t, scene, backwards), "TransitionPageTurn");
}

bool TransitionPageTurn::initWithDuration(float t, Scene* scene, bool backwards) {
    // The direction decides the scene order, which the base sets up.
    _back = backwards;
    return TransitionScene::initWithDuration(t, scene);
}

ActionInterval* TransitionPageTurn::actionWithSize(const Size&) { return DelayTime::create(_duration); }

void TransitionProgress::startEffect() { runFinish(false); }

// ---------------------------------------------------------------- fade

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B(0, 0, 0));
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* s = new TransitionFade();
    return action_created(s, s->initWithDuration(duration, scene, color), "TransitionFade");
}

bool TransitionFade::initWithDuration(float t, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _color = color;
    return true;
}

void TransitionFade::startEffect() {
    _inScene->setVisible(false);
    runFinish(true);
}

// ---------------------------------------------------------------- flips

namespace {

// The orbit of a flip: the outgoing scene turns a quarter away, the incoming one
// shows halfway and turns the last quarter in.
void run_flip(TransitionScene* t, bool forward, float angleX, bool zoom) {
    Scene* in = t->getInScene();
    Scene* out = t->getOutScene();
    float half = t->getDuration() / 2.f;
    float inDeltaZ = forward ? 90.f : -90.f;
    float inAngleZ = forward ? 270.f : 90.f;
    float outDeltaZ = inDeltaZ;
    float outAngleZ = 0.f;
    in->setVisible(false);
    FiniteTimeAction* inTurn = OrbitCamera::create(half, 1.f, 0.f, inAngleZ, inDeltaZ, angleX, 0.f);
    FiniteTimeAction* outTurn = OrbitCamera::create(half, 1.f, 0.f, outAngleZ, outDeltaZ, angleX, 0.f);
    if (zoom) {
        in->setScale(0.5f);
        inTurn = Spawn::createWithTwoActions(inTurn, ScaleTo::create(half, 1.f));
        outTurn = Spawn::createWithTwoActions(outTurn, ScaleTo::create(half, 0.5f));
    }
    in->runAction(seq(seq(DelayTime::create(half), Show::create()), inTurn));
    out->runAction(seq(seq(outTurn, Hide::create()), DelayTime::create(half)));
}

}  // namespace

#define FLIP(Name, forwardWhen, angleX, zoom)                                            \
    Name* Name::create(float t, Scene* scene, Orientation o) {                          \
        auto* s = new Name();                                                           \
        return action_created(s, s->initWithDuration(t, scene, o), #Name);              \
    }                                                                                   \
    Name* Name::create(float t, Scene* scene) {                                         \
        return create(t, scene, Orientation::forwardWhen);                              \
    }                                                                                   \
    void Name::startEffect() {                                                          \
        bool forward = _orientation == Orientation::forwardWhen;                        \
        run_flip(this, forward, forward ? (angleX) : -(angleX), zoom);                  \
        runFinish(false);                                                               \
    }

FLIP(TransitionFlipX, RIGHT_OVER, 0.f, false)
FLIP(TransitionFlipY, UP_OVER, 90.f, false)
FLIP(TransitionFlipAngular, RIGHT_OVER, -45.f, false)
FLIP(TransitionZoomFlipX, RIGHT_OVER, 0.f, true)
FLIP(TransitionZoomFlipY, UP_OVER, 90.f, true)
FLIP(TransitionZoomFlipAngular, RIGHT_OVER, -45.f, true)
#undef FLIP

}  // namespace cc
