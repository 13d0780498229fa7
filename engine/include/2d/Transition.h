// Scene transitions: a scene that shows the change from the running scene to an
// incoming one over a duration, then leaves the incoming scene running in its
// place. This engine build plays the moves, scales and rotations of the effects
// as actions on the two scenes; the drawn effects (fades, tiles, page turns,
// radial progress) are kept as timing only.
#pragma once
#include "2d/Scene.h"
#include "math/Size.h"

namespace cc {

class ActionInterval;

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

    // A null incoming scene, or the running scene itself, is refused (null result).
    static TransitionScene* create(float t, Scene* scene);

    // Hands the director the incoming scene; called when the effect ends.
    // Nothing happens unless this transition is the running scene.
    void finish();
    // Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

    using Scene::draw;
    // Draws both scenes, the one on top last.
    void draw() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    virtual bool initWithDuration(float t, Scene* scene);

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    virtual void sceneOrder() { _isInSceneOnTop = true; }
    // Starts the effect when the transition enters; the base waits out the
    // duration and finishes.
    virtual void startEffect();
    // Runs the finishing timer on the transition itself: after the duration
    // finish is called; with swapAtHalf the scenes swap visibility halfway.
    void runFinish(bool swapAtHalf);

    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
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
#define ENGINE_TRANSITION_BEGIN(Name, Base)             \
    class Name : public Base {                          \
    public:                                             \
        static Name* create(float t, Scene* scene);     \
                                                        \
    protected:                                          \
        Name() = default;                               \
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

// Cross-fades the two scenes (timing only).
ENGINE_TRANSITION_BEGIN(TransitionCrossFade, TransitionScene)
ENGINE_TRANSITION_END()

// Turns off the outgoing scene's tiles (timing only).
class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create(float t, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionTurnOffTiles() = default;
    void sceneOrder() override { _isInSceneOnTop = false; }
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

#define ENGINE_MOVE_IN(Name)                            \
    class Name : public TransitionMoveInL {             \
    public:                                             \
        static Name* create(float t, Scene* scene);     \
                                                        \
    protected:                                          \
        Name() = default;                               \
        void initScenes() override;                     \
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

#define ENGINE_SLIDE_IN(Name)                           \
    class Name : public TransitionSlideInL {            \
    public:                                             \
        static Name* create(float t, Scene* scene);     \
        ActionInterval* action() override;              \
                                                        \
    protected:                                          \
        Name() = default;                               \
        void initScenes() override;                     \
    };

ENGINE_SLIDE_IN(TransitionSlideInR)
ENGINE_SLIDE_IN(TransitionSlideInT)
ENGINE_SLIDE_IN(TransitionSlideInB)
#undef ENGINE_SLIDE_IN

// Splits the outgoing scene in columns (SplitRows: rows) that move away (timing
// only; the scenes swap halfway).
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create(float t, Scene* scene);
    // The split of one half of the transition (a wait of half the duration here).
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionSplitCols() = default;
    void startEffect() override;
};

class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float t, Scene* scene);

protected:
    TransitionSplitRows() = default;
};

// Fades the outgoing scene's tiles from the bottom left to the top right
// (FadeBL, FadeUp, FadeDown: other directions); timing only.
class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create(float t, Scene* scene);
    // The tile fade of a grid of this size (a wait of the duration here).
    virtual ActionInterval* actionWithSize(const Size& size);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionFadeTR() = default;
    void sceneOrder() override { _isInSceneOnTop = false; }
};

#define ENGINE_FADE_TILES(Name)                         \
    class Name : public TransitionFadeTR {              \
    public:                                             \
        static Name* create(float t, Scene* scene);     \
                                                        \
    protected:                                          \
        Name() = default;                               \
    };

ENGINE_FADE_TILES(TransitionFadeBL)
ENGINE_FADE_TILES(TransitionFadeUp)
ENGINE_FADE_TILES(TransitionFadeDown)
#undef ENGINE_FADE_TILES

// Fades out to a colour, then in to the incoming scene (the scenes swap halfway).
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    const Color3B& getFadeColor() const { return _color; }
    virtual bool initWithDuration(float t, Scene* scene, const Color3B& color);
    using TransitionScene::initWithDuration;

protected:
    TransitionFade() = default;
    void startEffect() override;
    Color3B _color;
};

// Turns a page over the outgoing scene (backwards: back onto it); timing only.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float t, Scene* scene, bool backwards);
    virtual bool initWithDuration(float t, Scene* scene, bool backwards);
    using TransitionScene::initWithDuration;
    // The page turn of a grid of this size (a wait of the duration here).
    ActionInterval* actionWithSize(const Size& vector);
    bool isBackwards() const { return _back; }

protected:
    TransitionPageTurn() = default;
    void sceneOrder() override { _isInSceneOnTop = _back; }
    bool _back = false;
};

// Radial, horizontal, vertical and in-out progress wipes; timing only.
ENGINE_TRANSITION_BEGIN(TransitionProgress, TransitionScene)
ENGINE_TRANSITION_END()

#define ENGINE_PROGRESS(Name)                           \
    class Name : public TransitionProgress {            \
    public:                                             \
        static Name* create(float t, Scene* scene);     \
                                                        \
    protected:                                          \
        Name() = default;                               \
    };

ENGINE_PROGRESS(TransitionProgressRadialCCW)
ENGINE_PROGRESS(TransitionProgressRadialCW)
ENGINE_PROGRESS(TransitionProgressHorizontal)
ENGINE_PROGRESS(TransitionProgressVertical)
ENGINE_PROGRESS(TransitionProgressInOut)
ENGINE_PROGRESS(TransitionProgressOutIn)
#undef ENGINE_PROGRESS

// Flips: the outgoing scene turns away around the camera's orbit, then the
// incoming one turns in; the zoom flips also scale the scenes.
#define ENGINE_FLIP(Name)                                                       \
    class Name : public TransitionSceneOriented {                               \
    public:                                                                     \
        static Name* create(float t, Scene* scene, Orientation o);              \
        static Name* create(float t, Scene* scene);                             \
                                                                                \
    protected:                                                                  \
        Name() = default;                                                       \
        void startEffect() override;                                            \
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
