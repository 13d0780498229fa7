/*
 * Implements scene changes. Each transition holds the incoming and outgoing scenes, draws both,
 * and swaps them in the loop once a timed action ends. create runs initWithDuration, which retains
 * both scenes. onEnter disables input, enters the incoming scene and calls startEffect; that
 * method animates the scenes through actions, grid nodes, render textures, progress timers, a
 * colour layer or orbit cameras, then calls runFinish. finish replaces the running transition with
 * the incoming scene, and onExit and cleanup then exit and, when needed, clean up the outgoing
 * one. A list of live transitions lets wouldEnclose refuse parentings that would put a transition
 * inside a scene it draws.
 */
#include "2d/Transition.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "2d/Grid.h"
#include "2d/Layer.h"
#include "2d/ProgressTimer.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "actions/ActionCreate.h"
#include "actions/ActionEase.h"
#include "actions/ActionGrid.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/FrameLoop.h"
#include "base/Services.h"
#include "events/EventDispatcher.h"
#include "math/Whole.h"

namespace cc {

namespace {

// The width and height that the moves of the effects cover.
Size win_size() { return Services::getWinSize(); }

// A null from either side gives null, so a failed creation anywhere in a chain of seq calls makes
// the whole chain null.
FiniteTimeAction* seq(FiniteTimeAction* a, FiniteTimeAction* b) {
    return a && b ? Sequence::createWithTwoActions(a, b) : nullptr;
}

// Puts a scene back as it was before an effect touched it (a camera's view
// included).
void reset_scene(Scene* s, bool visible) {
    s->setVisible(visible);
    s->setPosition(0.f, 0.f);
    s->setScale(1.f);
    s->setRotation(0.f);
    s->setAdditionalTransform(nullptr);
}

// A render texture of the window's size in pixels that a scene draws into,
// retained; null without a GL context.
RenderTexture* scene_texture() {
    Size s = win_size();
    // Sizes are rounded to whole pixels, and a window of zero or negative size gives no texture.
    int w = roundToWhole<int>(s.width), h = roundToWhole<int>(s.height);
    if (w <= 0 || h <= 0) return nullptr;
    RenderTexture* rt = RenderTexture::create(w, h, Texture2D::PixelFormat::RGBA8888, 0x88F0 /* GL_DEPTH24_STENCIL8 */);
    if (!rt || !rt->getFramebuffer()) return nullptr;
    rt->setPosition(s.width / 2.f, s.height / 2.f);
    // The caller owns this retain: the cross-fade and progress transitions release their texture
    // in their destructors.
    rt->retain();
    return rt;
}

// The tiles of the tile effects: 12 rows, as many columns as the window's
// shape gives.
Size tile_grid() {
    Size s = win_size();
    // Example: a 1024 by 768 window gives an aspect of 1.333 and floor(16.0) = 16 columns by 12
    // rows. A zero height counts as aspect 1, giving 12 by 12.
    float aspect = s.height > 0.f ? s.width / s.height : 1.f;
    return Size(std::max(1.f, std::floor(12.f * aspect)), 12.f);
}

// Runs a grid effect on a grid node, then finishes the transition and turns
// the grid off.
void run_grid_effect(NodeGrid* proxy, FiniteTimeAction* effect) {
    if (!proxy || !effect) return;
    // StopGrid runs after the effect, so the grid node stops using its grid as soon as the effect
    // ends.
    FiniteTimeAction* done = Sequence::createWithTwoActions(effect, StopGrid::create());
    if (done) proxy->runAction(done);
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
    // The running scene is looked up before any check, because a scene equal to it, or to the
    // incoming scene of a running transition, is refused.
    Scene* running = Services::getLoop()->getRunningScene();
    // Made while another transition runs, it takes over from the scene that
    // transition brings in.
    if (auto* current = dynamic_cast<TransitionScene*>(running)) running = current->getInScene();
    // Null, the transition itself, and the scene already shown are refused, and the transition
    // then stays unusable.
    if (!scene || scene == this || scene == running) return false;
    if (!Scene::init()) return false;
    // A negative duration is clamped to zero, so every effect and the finish timer run at once.
    _duration = t > 0.f ? t : 0.f;
    // Retaining the new scene before releasing the old one keeps a scene alive when init is called
    // again with the same scene.
    scene->retain();
    if (_inScene) _inScene->release();
    _inScene = scene;
    // With nothing running, a new empty scene becomes the outgoing one, so every later step can
    // use _outScene without a null check.
    Scene* out = running ? running : Scene::create();
    out->retain();
    if (_outScene) _outScene->release();
    _outScene = out;
    // sceneOrder runs only after both scenes are held. Any subclass field that it reads must be
    // set before this base init, as TransitionPageTurn does with _back.
    sceneOrder();
    return true;
}

namespace {
// Every transition alive, for the check of addChild.
std::vector<const TransitionScene*>& live_transitions() {
    // A function-local static: the constructor adds each transition and the destructor removes it,
    // so the list holds only live objects.
    static std::vector<const TransitionScene*> all;
    return all;
}
}  // namespace

// A transition is registered even if its init later fails; the destructor still removes it.
TransitionScene::TransitionScene() { live_transitions().push_back(this); }

// Returns true when putting child under parent would make a transition reach itself. That happens
// when the child's subtree holds a transition, and the parent's ancestors, or those of a
// transition showing any of them as a scene, lead back to it. Example: transition T brings in
// scene S. Adding T under a node inside S makes S reach T, so the call returns true.
bool TransitionScene::wouldEnclose(const Node* parent, const Node* child) {
    const std::vector<const TransitionScene*>& all = live_transitions();
    if (all.empty() || !parent || !child) return false;
    // The transitions that the child's subtree holds.
    std::vector<const TransitionScene*> held;
    // A transition is held when walking up its parents meets the child, including when the child
    // is the transition itself.
    for (const TransitionScene* t : all)
        for (const Node* n = t; n; n = n->getParent())
            if (n == child) {
                held.push_back(t);
                break;
            }
    if (held.empty()) return false;
    // Every node whose entering or drawing reaches the parent: its ancestors,
    // and the transitions (with their ancestors) whose scenes are among them.
    std::unordered_set<const Node*> reaching;
    std::vector<const Node*> todo{parent};
    while (!todo.empty()) {
        const Node* start = todo.back();
        todo.pop_back();
        // insert fails for a node already seen, which ends the upward walk and keeps the search
        // finite even if the graph loops.
        for (const Node* n = start; n && reaching.insert(n).second; n = n->getParent())
            for (const TransitionScene* t : all)
                if (t->_inScene == n || t->_outScene == n) todo.push_back(t);
    }
    for (const TransitionScene* t : held)
        if (reaching.count(t)) return true;
    return false;
}

// The transition leaves the live list first, so wouldEnclose never reads a destroyed one.
TransitionScene::~TransitionScene() {
    std::vector<const TransitionScene*>& all = live_transitions();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (_inSceneProxy) _inSceneProxy->release();
    if (_outSceneProxy) _outSceneProxy->release();
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

// Creates a grid node for each scene that has none yet, aiming it at that scene. A failed creation
// leaves the pointer null, and draw then falls back to the scene itself.
void TransitionScene::makeProxies() {
    for (auto pair : {std::make_pair(&_inSceneProxy, _inScene), std::make_pair(&_outSceneProxy, _outScene)}) {
        if (*pair.first) continue;
        NodeGrid* proxy = NodeGrid::create();
        if (!proxy) continue;
        proxy->retain();
        proxy->setTarget(pair.second);
        // The grid node is no child of the transition, so it is entered here and exited by hand in
        // onExit.
        proxy->onEnter();
        *pair.first = proxy;
    }
}

// A grid node, when present, draws its scene in place of the scene itself. Of the two, the one
// drawn second appears on top, chosen by _isInSceneOnTop.
void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    Node* in = _inSceneProxy ? static_cast<Node*>(_inSceneProxy) : static_cast<Node*>(_inScene);
    Node* out = _outSceneProxy ? static_cast<Node*>(_outSceneProxy) : static_cast<Node*>(_outScene);
    Node* first = _isInSceneOnTop ? out : in;
    Node* second = _isInSceneOnTop ? in : out;
    if (first) first->visit(renderer, transform, flags);
    if (second) second->visit(renderer, transform, flags);
}

// Unlike the renderer overload, this one visits the scenes themselves and never their grid nodes.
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

// Order matters: the base enters first, input is turned off, the outgoing scene learns the change
// started, the incoming scene enters, and only then does the effect begin.
void TransitionScene::onEnter() {
    // Held: the handlers of the scene's events may take the transition
    // from whatever else holds it.
    retain();
    Scene::onEnter();
    // Whether the outgoing scene is cleaned up follows how this transition came in
    // (replaced: yes, pushed: no).
    _isSendCleanupToScene = Services::getLoop()->isSendCleanupToScene();
    // Input waits until the change is over.
    if (_eventDispatcher) _eventDispatcher->setEnabled(false);
    // The outgoing scene is told before the incoming one enters, so its handlers see the old scene
    // still running.
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    startEffect();
    release();
}

// Grid nodes stop their effects, exit and drop their targets before input comes back, so no grid
// keeps a scene after the transition leaves.
void TransitionScene::onExit() {
    retain();
    Scene::onExit();
    for (NodeGrid* proxy : {_inSceneProxy, _outSceneProxy}) {
        if (!proxy) continue;
        proxy->stopAllActions();
        proxy->onExit();
        proxy->setTarget(nullptr);
    }
    if (_eventDispatcher) _eventDispatcher->setEnabled(true);
    // The director may have taken the outgoing scene out already (popped
    // below a pushed transition): it exits once.
    if (_outScene->isRunning()) _outScene->onExit();
    // The incoming scene is told the change is done only after the outgoing scene has exited.
    _inScene->onEnterTransitionDidFinish();
    release();
}

// The outgoing scene is cleaned up only when onEnter recorded that this transition replaced it; a
// pushed scene keeps its state.
void TransitionScene::cleanup() {
    retain();
    Scene::cleanup();
    if (_isSendCleanupToScene) _outScene->cleanup();
    release();
}

// The base effect only waits the duration and then switches, drawing both scenes unchanged
// meanwhile.
void TransitionScene::startEffect() { runFinish(false); }

// The finish timer for a duration of 1: with swapAtHalf, 0.5 s of delay, then hideOutShowIn, then
// 0.5 s more, then finish. Without it, one delay of 1 s, then finish.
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

// Acts only while this transition is the running scene and no other scene is waiting to be
// switched in.
void TransitionScene::finish() {
    FrameLoop* loop = Services::getLoop();
    if (loop->getRunningScene() != this) return;
    // A change asked for since this transition began wins: its switch ends
    // this transition.
    if (loop->getPendingScene() && loop->getPendingScene() != this) return;
    // Both scenes lose any position, scale, rotation or extra transform an effect left on them,
    // and only the incoming one stays visible for the switch.
    reset_scene(_inScene, true);
    reset_scene(_outScene, false);
    loop->replaceScene(_inScene);
    // After the replace, the outgoing scene is made visible again; only the switch itself sees it
    // hidden.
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
    // A failed base init returns before the orientation is stored.
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _orientation = orientation;
    return true;
}

// ---------------------------------------------------------------- creators

#define SIMPLE_CREATE(Name)                                             \
    Name* Name::create(float t, Scene* scene) {                         \
        auto* s = new Name();                                           \
        return action_created(s, s->initWithDuration(t, scene), #Name); \
    }

// Each of these classes gets create(t, scene), which builds it and runs initWithDuration through
// the base without extra fields.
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
    // Over the first half, the outgoing scene shrinks by 0.001 while turning two full turns, then
    // waits. The incoming scene runs the reverse: it waits, then scales by 1 / 0.001 and turns
    // back, so its 0.001 start ends at exactly 1.
    float half = _duration / 2.f;
    _inScene->setScale(0.001f);
    _outScene->setScale(1.f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    FiniteTimeAction* zoom = seq(Spawn::createWithTwoActions(ScaleBy::create(half, 0.001f),
                                                             RotateBy::create(half, 360.f * 2.f)),
                                 DelayTime::create(half));
    if (zoom) {
        _outScene->runAction(zoom);
        _inScene->runAction(zoom->reverse());
    }
    runFinish(false);
}

// Each stage takes a quarter of the duration. The outgoing scene shrinks to half size and then
// jumps one window width to the left. The incoming scene starts at half size, one width to the
// right, waits half the duration, jumps to 0 and grows back to 1.
void TransitionJumpZoom::startEffect() {
    Size s = win_size();
    float quarter = _duration / 4.f;
    _inScene->setScale(0.5f);
    _inScene->setPosition(s.width, 0.f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    JumpBy* jump = JumpBy::create(quarter, Vec2(-s.width, 0.f), s.width / 4.f, 2);
    _outScene->runAction(seq(ScaleTo::create(quarter, 0.5f), jump));
    // The incoming scene gets a clone, since one action object drives only one target at a time.
    _inScene->runAction(seq(DelayTime::create(_duration / 2.f), seq(jump->clone(), ScaleTo::create(quarter, 1.f))));
    runFinish(false);
}

// ---------------------------------------------------------------- cross-fade

TransitionCrossFade::~TransitionCrossFade() {
    if (_outTexture) _outTexture->release();
}

// The outgoing scene's texture is made once. Its sprite starts opaque and fades to 0 over the
// whole duration, so the incoming scene shows through more and more.
void TransitionCrossFade::startEffect() {
    if (!_outTexture) _outTexture = scene_texture();
    if (_outTexture && _outTexture->getSprite()) {
        Sprite* sprite = _outTexture->getSprite();
        sprite->setOpacity(255);
        // The sprite is not a child: it fades through an action of its own.
        sprite->onEnter();
        sprite->runAction(FadeTo::create(_duration, 0));
    }
    runFinish(false);
}

// The sprite was entered by hand, so it is stopped and exited here before the base exit.
void TransitionCrossFade::onExit() {
    if (_outTexture && _outTexture->getSprite()) {
        Sprite* sprite = _outTexture->getSprite();
        sprite->stopAllActions();
        sprite->onExit();
    }
    TransitionScene::onExit();
}

// The incoming scene draws first, so the outgoing texture lands on top. Without a texture, both
// scenes draw plainly, with no fade.
void TransitionCrossFade::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    _inScene->visit(renderer, transform, flags);
    if (!_outTexture) {
        _outScene->visit(renderer, transform, flags);
        return;
    }
    // The outgoing scene draws opaque into its texture, which then blends over
    // the incoming scene with the fading opacity.
    _outTexture->beginWithClear(0.f, 0.f, 0.f, 1.f);
    _outScene->visit(renderer, transform, flags);
    _outTexture->end();
    _outTexture->visit(renderer, transform, flags);
}

// ---------------------------------------------------------------- tiles

ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

// The outgoing scene's grid node switches its tiles off over the whole duration, on the grid size
// that tile_grid gives for the window.
void TransitionTurnOffTiles::startEffect() {
    makeProxies();
    run_grid_effect(_outSceneProxy, easeActionWithAction(TurnOffTiles::create(_duration, tile_grid())));
    runFinish(false);
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.f);
}

// The incoming scene grows from 0.001 to 1 about a point two thirds across, while the outgoing one
// shrinks to 0.01 about a point one third across. Both ease out at rate 2.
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

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) { return EaseOut::create(action, 2.f); }

// Each incoming scene starts one full window width or height off screen on its side, and the
// MoveTo to (0, 0) brings it in.
void TransitionMoveInL::initScenes() { _inScene->setPosition(-win_size().width, 0.f); }
void TransitionMoveInR::initScenes() { _inScene->setPosition(win_size().width, 0.f); }
void TransitionMoveInT::initScenes() { _inScene->setPosition(0.f, win_size().height); }
void TransitionMoveInB::initScenes() { _inScene->setPosition(0.f, -win_size().height); }

// Only the incoming scene moves; the outgoing one stays where it is.
void TransitionMoveInL::startEffect() {
    initScenes();
    _inScene->runAction(easeActionWithAction(action()));
    runFinish(false);
}

// Both scenes move by the same vector, so the incoming one ends at 0 while the outgoing one
// leaves. Example: for a width of 480, the incoming scene starts at -479.5 and moves +479.5 to 0,
// while the outgoing scene moves from 0 to 479.5.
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

// Each scene gets its own action from a separate call, so no action object is shared.
void TransitionSlideInL::startEffect() {
    initScenes();
    _inScene->runAction(easeActionWithAction(action()));
    _outScene->runAction(easeActionWithAction(action()));
    runFinish(false);
}

// ---------------------------------------------------------------- splits, tiles, pages

ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2.f, 3); }
// Each half of the effect takes half the duration and splits into 3 columns or rows.
ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2.f, 3); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return EaseInOut::create(action, 3.f);
}

// The swap retargets the grid node to the incoming scene between the split and its reverse.
// runFinish(true) also swaps the two scenes' visibility at the half. The easing applies to the
// whole sequence, not to each half.
void TransitionSplitCols::startEffect() {
    // One grid node shows the outgoing scene splitting away, then the
    // incoming one coming together; the scenes swap visibility halfway.
    makeProxies();
    ActionInterval* split = action();
    FiniteTimeAction* back = split ? split->reverse() : nullptr;
    FiniteTimeAction* swap = CallFunc::create([this] {
        if (_outSceneProxy) _outSceneProxy->setTarget(_inScene);
    });
    auto* both = static_cast<ActionInterval*>(seq(seq(split, swap), back));
    if (both) run_grid_effect(_outSceneProxy, easeActionWithAction(both));
    runFinish(true);
}

// Only the outgoing grid node draws. It shows the outgoing scene before the swap and the incoming
// one after, so neither scene draws again on its own.
void TransitionSplitCols::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    if (!_outSceneProxy) {
        TransitionScene::draw(renderer, transform, flags);
        return;
    }
    // The grid node draws whichever scene it holds.
    _outSceneProxy->visit(renderer, transform, flags);
}

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

// Only the outgoing grid node gets the fade; on the tile_grid size, its tiles fade out over the
// whole duration.
void TransitionFadeTR::startEffect() {
    makeProxies();
    ActionInterval* fade = actionWithSize(tile_grid());
    if (fade) run_grid_effect(_outSceneProxy, easeActionWithAction(fade));
    runFinish(false);
}

TransitionPageTurn* TransitionPageTurn::create(float t, Scene* scene, bool backwards) {
    auto* s = new TransitionPageTurn();
    return action_created(s, s->initWithDuration(t, scene, backwards), "TransitionPageTurn");
}

bool TransitionPageTurn::initWithDuration(float t, Scene* scene, bool backwards) {
    // The direction decides the scene order, which the base sets up.
    _back = backwards;
    return TransitionScene::initWithDuration(t, scene);
}

// Going backwards runs the reversed page turn.
ActionInterval* TransitionPageTurn::actionWithSize(const Size& vector) {
    PageTurn3D* turn = PageTurn3D::create(_duration, vector);
    if (!turn || !_back) return turn;
    return turn->reverse();
}

void TransitionPageTurn::startEffect() {
    makeProxies();
    Size s = win_size();
    // A landscape window gets 16 by 12 tiles and a portrait or square one 12 by 16.
    Size grid = s.width > s.height ? Size(16.f, 12.f) : Size(12.f, 16.f);
    ActionInterval* turn = actionWithSize(grid);
    // Forwards the outgoing page turns away; backwards the incoming page turns
    // back in over the outgoing scene.
    run_grid_effect(_back ? _inSceneProxy : _outSceneProxy, turn);
    runFinish(false);
}

// ---------------------------------------------------------------- progress wipes

TransitionProgress::~TransitionProgress() {
    if (_timer) _timer->release();
    if (_texture) _texture->release();
}

// Percentages: the base wipe shows all of the outgoing scene at first and none at the end.
void TransitionProgress::setupTransition() {
    _sceneToBeModified = _outScene;
    _from = 100.f;
    _to = 0.f;
}

// Here the incoming scene is the one wiped, going from hidden to fully shown.
void TransitionProgressInOut::setupTransition() {
    _sceneToBeModified = _inScene;
    _from = 0.f;
    _to = 100.f;
}

void TransitionProgress::shapeTimer(ProgressTimer* timer) {
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(false);
}
void TransitionProgressRadialCCW::shapeTimer(ProgressTimer* timer) { TransitionProgress::shapeTimer(timer); }
// Same radial wipe as the base, but it runs the other way around.
void TransitionProgressRadialCW::shapeTimer(ProgressTimer* timer) {
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(true);
}
// The bar shrinks or grows along x only, measured from the right edge.
void TransitionProgressHorizontal::shapeTimer(ProgressTimer* timer) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(1.f, 0.f));
    timer->setBarChangeRate(Vec2(1.f, 0.f));
}
// The bar shrinks or grows along y only, measured from the bottom edge.
void TransitionProgressVertical::shapeTimer(ProgressTimer* timer) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0.f, 0.f));
    timer->setBarChangeRate(Vec2(0.f, 1.f));
}
namespace {
// A box about the middle that shrinks or grows on every side.
void middle_box(ProgressTimer* timer) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    timer->setBarChangeRate(Vec2(1.f, 1.f));
}
}  // namespace
void TransitionProgressInOut::shapeTimer(ProgressTimer* timer) { middle_box(timer); }
void TransitionProgressOutIn::shapeTimer(ProgressTimer* timer) { middle_box(timer); }

// setupTransition must run first, because the timer's start percentage and its action read _from
// and _to. The timer is built only once, on the texture's sprite, centred on the window.
void TransitionProgress::startEffect() {
    setupTransition();
    if (!_texture) _texture = scene_texture();
    if (_texture && !_timer) {
        _timer = ProgressTimer::create(_texture->getSprite());
        if (_timer) {
            _timer->retain();
            Size s = win_size();
            _timer->setAnchorPoint(Vec2(0.5f, 0.5f));
            _timer->setPosition(s.width / 2.f, s.height / 2.f);
            shapeTimer(_timer);
            _timer->setPercentage(_from);
            // As a child at z 2 the timer draws after the transition's own draw, over both scenes.
            addChild(_timer, 2);
            _timer->runAction(ProgressFromTo::create(_duration, _from, _to));
        }
    }
    runFinish(false);
}

// Without a timer or a wiped scene, both scenes draw as in the base.
void TransitionProgress::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    if (!_timer || !_sceneToBeModified) {
        TransitionScene::draw(renderer, transform, flags);
        return;
    }
    // The other scene draws in place; the wiped one goes into the texture
    // that the timer (a child drawn after this) shows in part.
    Scene* other = _sceneToBeModified == _outScene ? _inScene : _outScene;
    other->visit(renderer, transform, flags);
    _texture->beginWithClear(0.f, 0.f, 0.f, 1.f);
    _sceneToBeModified->visit(renderer, transform, flags);
    _texture->end();
}

// The timer leaves the tree here but stays retained until the destructor releases it.
void TransitionProgress::onExit() {
    if (_timer) {
        _timer->stopAllActions();
        _timer->removeFromParentAndCleanup(true);
    }
    TransitionScene::onExit();
}

// ---------------------------------------------------------------- fade

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    // With no colour given, the fade goes through black.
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

TransitionFade::~TransitionFade() {
    if (_fadeLayer) _fadeLayer->release();
}

// The incoming scene starts hidden, and runFinish(true) shows it at the half, when the layer is
// fully opaque.
void TransitionFade::startEffect() {
    _inScene->setVisible(false);
    // The colour covers the outgoing scene in the first half and uncovers the
    // incoming one in the second; the scenes swap under the full colour.
    if (!_fadeLayer) {
        _fadeLayer = LayerColor::create(Color4B(_color.r, _color.g, _color.b, 0));
        // The layer is retained apart from its parent, so removing it in onExit does not destroy
        // it before the destructor.
        if (_fadeLayer) _fadeLayer->retain();
    }
    if (_fadeLayer) {
        _fadeLayer->setOpacity(0);
        addChild(_fadeLayer, 2);
        float half = _duration / 2.f;
        _fadeLayer->runAction(seq(FadeIn::create(half), FadeOut::create(half)));
    }
    runFinish(true);
}

void TransitionFade::onExit() {
    if (_fadeLayer) {
        _fadeLayer->stopAllActions();
        _fadeLayer->removeFromParentAndCleanup(true);
    }
    TransitionScene::onExit();
}

// ---------------------------------------------------------------- flips

namespace {

// The orbit of a flip: the outgoing scene turns a quarter away, the incoming one
// shows halfway and turns the last quarter in.
void run_flip(TransitionScene* t, bool forward, float angleX, bool zoom) {
    // Timeline: the outgoing scene turns a quarter about z in the first half, hides and waits. The
    // incoming scene waits, shows, and turns its quarter in the second half. Forward, the incoming
    // scene turns from 270 to 360 degrees; backward, from 90 to 0. The outgoing scene turns from 0
    // by the same delta.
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
    // With zoom, the incoming scene starts at half size and grows to 1 while it turns, and the
    // outgoing scene shrinks to half size while it turns away.
    if (zoom) {
        in->setScale(0.5f);
        inTurn = Spawn::createWithTwoActions(inTurn, ScaleTo::create(half, 1.f));
        outTurn = Spawn::createWithTwoActions(outTurn, ScaleTo::create(half, 0.5f));
    }
    in->runAction(seq(seq(DelayTime::create(half), Show::create()), inTurn));
    out->runAction(seq(seq(outTurn, Hide::create()), DelayTime::create(half)));
}

}  // namespace

// Each flip gets a create with an orientation and one defaulting to its forward orientation. Any
// other orientation turns the other way and negates angleX: TransitionFlipY turns with angleX 90
// forward and -90 otherwise.
#define FLIP(Name, forwardWhen, angleX, zoom)                                                        \
    Name* Name::create(float t, Scene* scene, Orientation o) {                                       \
        auto* s = new Name();                                                                        \
        return action_created(s, s->initWithDuration(t, scene, o), #Name);                           \
    }                                                                                                \
    Name* Name::create(float t, Scene* scene) { return create(t, scene, Orientation::forwardWhen); } \
    void Name::startEffect() {                                                                       \
        bool forward = _orientation == Orientation::forwardWhen;                                     \
        run_flip(this, forward, forward ? (angleX) : -(angleX), zoom);                               \
        runFinish(false);                                                                            \
    }

FLIP(TransitionFlipX, RIGHT_OVER, 0.f, false)
FLIP(TransitionFlipY, UP_OVER, 90.f, false)
FLIP(TransitionFlipAngular, RIGHT_OVER, -45.f, false)
FLIP(TransitionZoomFlipX, RIGHT_OVER, 0.f, true)
FLIP(TransitionZoomFlipY, UP_OVER, 90.f, true)
FLIP(TransitionZoomFlipAngular, RIGHT_OVER, -45.f, true)
#undef FLIP

}  // namespace cc
