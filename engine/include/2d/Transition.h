// Scene transitions: a scene that shows the change from the running scene to an
// incoming one over a duration, then leaves the incoming scene running in its
// place. Moves, scales, rotations and flips are actions on the two scenes;
// tile, split and page effects are grid actions on grid nodes that draw the
// scenes; fades draw a colour layer or a render texture of the outgoing scene
// over the incoming one; progress wipes draw a scene's render texture through
// a progress timer.
#pragma once
#include "2d/Scene.h"
#include "math/Size.h"

namespace cc {

class ActionInterval;
class LayerColor;
class NodeGrid;
class ProgressTimer;
class RenderTexture;

// Transitions that can ease their action.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    // Returns the action as it is unless a transition eases it.
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) { return action; }
};

class TransitionScene : public Scene {
public:
    enum class Orientation {
        LEFT_OVER = 0,
        RIGHT_OVER = 1,
        UP_OVER = 0,
        DOWN_OVER = 1,
    };

    // A null incoming scene, or the running scene itself, is refused (null
    // result). Made while another transition runs, the outgoing scene is the
    // one that transition brings in (and that scene is refused as the incoming one).
    static TransitionScene* create(float t, Scene* scene);

    // Hands the director the incoming scene; called when the effect ends.
    // Nothing happens unless this transition is the running scene.
    void finish();
    // Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();
    // The grid nodes that draw the scenes while a grid effect runs (null
    // for the transitions without one).
    NodeGrid* getInSceneProxy() const { return _inSceneProxy; }
    NodeGrid* getOutSceneProxy() const { return _outSceneProxy; }

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

    using Scene::draw;
    // Draws both scenes (through their grid nodes when there are any), the
    // one on top last.
    void draw() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    virtual bool initWithDuration(float t, Scene* scene);

    // Whether adding child under parent would put a transition inside the tree
    // of its own incoming or outgoing scene, directly or through further
    // transitions: entering or drawing it would then never end.
    static bool wouldEnclose(const Node* parent, const Node* child);

protected:
    TransitionScene();
    ~TransitionScene() override;
    virtual void sceneOrder() { _isInSceneOnTop = true; }
    // Starts the effect when the transition enters; the base waits out the
    // duration and finishes.
    virtual void startEffect();
    // Runs the finishing timer on the transition itself: after the duration
    // finish is called; with swapAtHalf the scenes swap visibility halfway.
    void runFinish(bool swapAtHalf);
    // Makes the running grid nodes that draw each scene in its place, so that
    // grid actions on them reshape the scenes.
    void makeProxies();

    Scene* _inScene = nullptr;           // retained
    Scene* _outScene = nullptr;          // retained
    NodeGrid* _inSceneProxy = nullptr;   // retained
    NodeGrid* _outSceneProxy = nullptr;  // retained
    float _duration = 0.f;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;
};

class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float t, Scene* scene, Orientation orientation);
    Orientation getOrientation() const { return _orientation; }
    virtual bool initWithDuration(float t, Scene* scene, Orientation orientation);
    using TransitionScene::initWithDuration;

protected:
    TransitionSceneOriented() = default;
    Orientation _orientation = Orientation::LEFT_OVER;
};

// Transitions with one creator (duration, incoming scene).
#define ENGINE_TRANSITION_BEGIN(Name, Base)         \
    class Name : public Base {                      \
    public:                                         \
        static Name* create(float t, Scene* scene); \
                                                    \
    protected:                                      \
        Name() = default;                           \
        void startEffect() override;

#define ENGINE_TRANSITION_END() \
    }                           \
    ;

// Rotates and zooms the outgoing scene out, then the incoming one in.
ENGINE_TRANSITION_BEGIN(TransitionRotoZoom, TransitionScene)
ENGINE_TRANSITION_END()

// Zooms the outgoing scene out, jumps the incoming one in and zooms it up.
ENGINE_TRANSITION_BEGIN(TransitionJumpZoom, TransitionScene)
ENGINE_TRANSITION_END()

// Cross-fades the two scenes: the outgoing one, drawn into a render texture,
// fades out over the incoming one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float t, Scene* scene);
    using TransitionScene::draw;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onExit() override;

protected:
    TransitionCrossFade() = default;
    ~TransitionCrossFade() override;
    void startEffect() override;
    RenderTexture* _outTexture = nullptr;  // retained; null without a GL context
};

// Turns off the outgoing scene's tiles in a random order, showing the
// incoming scene below.
class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create(float t, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionTurnOffTiles() = default;
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startEffect() override;
};

// Shrinks the outgoing scene while the incoming one grows.
class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionShrinkGrow* create(float t, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionShrinkGrow() = default;
    void startEffect() override;
};

// Moves the incoming scene in from the left (MoveInR, MoveInT, MoveInB: from
// the right, top and bottom) over the outgoing one.
class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create(float t, Scene* scene);
    // The move of the incoming scene.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionMoveInL() = default;
    virtual void initScenes();
    void startEffect() override;
};

#define ENGINE_MOVE_IN(Name)                        \
    class Name : public TransitionMoveInL {         \
    public:                                         \
        static Name* create(float t, Scene* scene); \
                                                    \
    protected:                                      \
        Name() = default;                           \
        void initScenes() override;                 \
    };

ENGINE_MOVE_IN(TransitionMoveInR)
ENGINE_MOVE_IN(TransitionMoveInT)
ENGINE_MOVE_IN(TransitionMoveInB)
#undef ENGINE_MOVE_IN

// Slides both scenes: the incoming one pushes the outgoing one out.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float t, Scene* scene);
    // The move of both scenes.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionSlideInL() = default;
    void sceneOrder() override { _isInSceneOnTop = false; }
    virtual void initScenes();
    void startEffect() override;
};

#define ENGINE_SLIDE_IN(Name)                       \
    class Name : public TransitionSlideInL {        \
    public:                                         \
        static Name* create(float t, Scene* scene); \
        ActionInterval* action() override;          \
                                                    \
    protected:                                      \
        Name() = default;                           \
        void initScenes() override;                 \
    };

ENGINE_SLIDE_IN(TransitionSlideInR)
ENGINE_SLIDE_IN(TransitionSlideInT)
ENGINE_SLIDE_IN(TransitionSlideInB)
#undef ENGINE_SLIDE_IN

// Splits the outgoing scene in three columns (SplitRows: rows) that move away
// alternately up and down (left and right); the incoming scene comes back in
// the same way.
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create(float t, Scene* scene);
    // The split of one half of the transition.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    using TransitionScene::draw;
    // Draws the one grid node, which shows the outgoing scene and then the
    // incoming one.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TransitionSplitCols() = default;
    void startEffect() override;
};

class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float t, Scene* scene);
    ActionInterval* action() override;

protected:
    TransitionSplitRows() = default;
};

// Fades the outgoing scene's tiles away from the bottom left to the top right
// (FadeBL: from the top right, FadeUp: from the bottom, FadeDown: from the
// top), showing the incoming scene below.
class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create(float t, Scene* scene);
    // The tile fade of a grid of this size.
    virtual ActionInterval* actionWithSize(const Size& size);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionFadeTR() = default;
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startEffect() override;
};

#define ENGINE_FADE_TILES(Name)                                    \
    class Name : public TransitionFadeTR {                         \
    public:                                                        \
        static Name* create(float t, Scene* scene);                \
        ActionInterval* actionWithSize(const Size& size) override; \
                                                                   \
    protected:                                                     \
        Name() = default;                                          \
    };

ENGINE_FADE_TILES(TransitionFadeBL)
ENGINE_FADE_TILES(TransitionFadeUp)
ENGINE_FADE_TILES(TransitionFadeDown)
#undef ENGINE_FADE_TILES

// Fades out to a colour, then in to the incoming scene (the scenes swap
// halfway, under the full colour).
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    const Color3B& getFadeColor() const { return _color; }
    virtual bool initWithDuration(float t, Scene* scene, const Color3B& color);
    using TransitionScene::initWithDuration;
    void onExit() override;

protected:
    TransitionFade() = default;
    ~TransitionFade() override;
    void startEffect() override;
    Color3B _color;
    LayerColor* _fadeLayer = nullptr;  // retained while the fade runs
};

// Turns a page over the outgoing scene, uncovering the incoming one
// (backwards: the incoming page turns back onto the outgoing scene).
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float t, Scene* scene, bool backwards);
    virtual bool initWithDuration(float t, Scene* scene, bool backwards);
    using TransitionScene::initWithDuration;
    // The page turn of a grid of this size (played backwards when backwards).
    ActionInterval* actionWithSize(const Size& vector);
    bool isBackwards() const { return _back; }

protected:
    TransitionPageTurn() = default;
    void sceneOrder() override { _isInSceneOnTop = _back; }
    void startEffect() override;
    bool _back = false;
};

// Progress wipes: one scene, drawn into a render texture each frame, shows
// through a progress timer whose percentage runs over the duration on top of
// the other scene. The base and the radial counter-clockwise wipe shrink the
// outgoing scene's radial timer from 100 to 0, clockwise from the top.
class TransitionProgress : public TransitionScene {
public:
    static TransitionProgress* create(float t, Scene* scene);
    // The progress timer that shows the wiped scene (null before the effect).
    ProgressTimer* getProgressTimer() const { return _timer; }
    using TransitionScene::draw;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onExit() override;

protected:
    TransitionProgress() = default;
    ~TransitionProgress() override;
    void startEffect() override;
    // The wiped scene, the percentages and the timer's shape.
    virtual void setupTransition();
    virtual void shapeTimer(ProgressTimer* timer);
    Scene* _sceneToBeModified = nullptr;
    float _from = 100.f, _to = 0.f;
    RenderTexture* _texture = nullptr;  // retained
    ProgressTimer* _timer = nullptr;    // retained
};

#define ENGINE_PROGRESS(Name)                           \
    class Name : public TransitionProgress {            \
    public:                                             \
        static Name* create(float t, Scene* scene);     \
                                                        \
    protected:                                          \
        Name() = default;                               \
        void shapeTimer(ProgressTimer* timer) override; \
        ENGINE_PROGRESS_EXTRA                           \
    };

#define ENGINE_PROGRESS_EXTRA
// Counter-clockwise: the outgoing scene's sweep shrinks back towards the top.
ENGINE_PROGRESS(TransitionProgressRadialCCW)
// Clockwise: the sweep runs the other way round.
ENGINE_PROGRESS(TransitionProgressRadialCW)
// The outgoing scene's bar shrinks to the right edge.
ENGINE_PROGRESS(TransitionProgressHorizontal)
// The outgoing scene's bar shrinks to the bottom edge.
ENGINE_PROGRESS(TransitionProgressVertical)
// The outgoing scene's box shrinks to its middle.
ENGINE_PROGRESS(TransitionProgressOutIn)
#undef ENGINE_PROGRESS_EXTRA
#define ENGINE_PROGRESS_EXTRA                               \
    void sceneOrder() override { _isInSceneOnTop = false; } \
    void setupTransition() override;
// The incoming scene's box grows from the middle.
ENGINE_PROGRESS(TransitionProgressInOut)
#undef ENGINE_PROGRESS_EXTRA
#undef ENGINE_PROGRESS

// Flips: the outgoing scene turns away around the camera's orbit, then the
// incoming one turns in; the zoom flips also scale the scenes.
#define ENGINE_FLIP(Name)                                          \
    class Name : public TransitionSceneOriented {                  \
    public:                                                        \
        static Name* create(float t, Scene* scene, Orientation o); \
        static Name* create(float t, Scene* scene);                \
                                                                   \
    protected:                                                     \
        Name() = default;                                          \
        void startEffect() override;                               \
    };

ENGINE_FLIP(TransitionFlipX)
ENGINE_FLIP(TransitionFlipY)
ENGINE_FLIP(TransitionFlipAngular)
ENGINE_FLIP(TransitionZoomFlipX)
ENGINE_FLIP(TransitionZoomFlipY)
ENGINE_FLIP(TransitionZoomFlipAngular)
#undef ENGINE_FLIP

#undef ENGINE_TRANSITION_BEGIN
#undef ENGINE_TRANSITION_END

}  // namespace cc
