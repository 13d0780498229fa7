// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Scene.h"

namespace cc {

class ActionInterval;

// Transitions that can ease their action.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    // Returns the action as it is unless a transition eases it.
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) { return action; }
};

// A scene that shows the change from the outgoing scene to the incoming one.
class TransitionScene : public Scene {
public:
    static TransitionScene* create() {
        auto* object = new TransitionScene();
        object->autorelease();
        return object;
    }

protected:
    TransitionScene() = default;
    ~TransitionScene() override = default;
};

class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create() {
        auto* object = new TransitionSceneOriented();
        object->autorelease();
        return object;
    }

protected:
    TransitionSceneOriented() = default;
    ~TransitionSceneOriented() override = default;
};

class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create() {
        auto* object = new TransitionRotoZoom();
        object->autorelease();
        return object;
    }

protected:
    TransitionRotoZoom() = default;
    ~TransitionRotoZoom() override = default;
};

class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create() {
        auto* object = new TransitionJumpZoom();
        object->autorelease();
        return object;
    }

protected:
    TransitionJumpZoom() = default;
    ~TransitionJumpZoom() override = default;
};

class TransitionShrinkGrow : public TransitionScene {
public:
    static TransitionShrinkGrow* create() {
        auto* object = new TransitionShrinkGrow();
        object->autorelease();
        return object;
    }

protected:
    TransitionShrinkGrow() = default;
    ~TransitionShrinkGrow() override = default;
};

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create() {
        auto* object = new TransitionFade();
        object->autorelease();
        return object;
    }

protected:
    TransitionFade() = default;
    ~TransitionFade() override = default;
};

class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create() {
        auto* object = new TransitionCrossFade();
        object->autorelease();
        return object;
    }

protected:
    TransitionCrossFade() = default;
    ~TransitionCrossFade() override = default;
};

class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create() {
        auto* object = new TransitionPageTurn();
        object->autorelease();
        return object;
    }

protected:
    TransitionPageTurn() = default;
    ~TransitionPageTurn() override = default;
};

class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create() {
        auto* object = new TransitionMoveInL();
        object->autorelease();
        return object;
    }

protected:
    TransitionMoveInL() = default;
    ~TransitionMoveInL() override = default;
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create() {
        auto* object = new TransitionMoveInR();
        object->autorelease();
        return object;
    }

protected:
    TransitionMoveInR() = default;
    ~TransitionMoveInR() override = default;
};

class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create() {
        auto* object = new TransitionMoveInT();
        object->autorelease();
        return object;
    }

protected:
    TransitionMoveInT() = default;
    ~TransitionMoveInT() override = default;
};

class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create() {
        auto* object = new TransitionMoveInB();
        object->autorelease();
        return object;
    }

protected:
    TransitionMoveInB() = default;
    ~TransitionMoveInB() override = default;
};

class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create() {
        auto* object = new TransitionSlideInL();
        object->autorelease();
        return object;
    }

protected:
    TransitionSlideInL() = default;
    ~TransitionSlideInL() override = default;
};

class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create() {
        auto* object = new TransitionSlideInR();
        object->autorelease();
        return object;
    }

protected:
    TransitionSlideInR() = default;
    ~TransitionSlideInR() override = default;
};

class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create() {
        auto* object = new TransitionSlideInT();
        object->autorelease();
        return object;
    }

protected:
    TransitionSlideInT() = default;
    ~TransitionSlideInT() override = default;
};

class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create() {
        auto* object = new TransitionSlideInB();
        object->autorelease();
        return object;
    }

protected:
    TransitionSlideInB() = default;
    ~TransitionSlideInB() override = default;
};

class TransitionFlipX : public TransitionSceneOriented {
public:
    static TransitionFlipX* create() {
        auto* object = new TransitionFlipX();
        object->autorelease();
        return object;
    }

protected:
    TransitionFlipX() = default;
    ~TransitionFlipX() override = default;
};

class TransitionFlipY : public TransitionSceneOriented {
public:
    static TransitionFlipY* create() {
        auto* object = new TransitionFlipY();
        object->autorelease();
        return object;
    }

protected:
    TransitionFlipY() = default;
    ~TransitionFlipY() override = default;
};

class TransitionFlipAngular : public TransitionSceneOriented {
public:
    static TransitionFlipAngular* create() {
        auto* object = new TransitionFlipAngular();
        object->autorelease();
        return object;
    }

protected:
    TransitionFlipAngular() = default;
    ~TransitionFlipAngular() override = default;
};

class TransitionZoomFlipX : public TransitionSceneOriented {
public:
    static TransitionZoomFlipX* create() {
        auto* object = new TransitionZoomFlipX();
        object->autorelease();
        return object;
    }

protected:
    TransitionZoomFlipX() = default;
    ~TransitionZoomFlipX() override = default;
};

class TransitionZoomFlipY : public TransitionSceneOriented {
public:
    static TransitionZoomFlipY* create() {
        auto* object = new TransitionZoomFlipY();
        object->autorelease();
        return object;
    }

protected:
    TransitionZoomFlipY() = default;
    ~TransitionZoomFlipY() override = default;
};

class TransitionZoomFlipAngular : public TransitionSceneOriented {
public:
    static TransitionZoomFlipAngular* create() {
        auto* object = new TransitionZoomFlipAngular();
        object->autorelease();
        return object;
    }

protected:
    TransitionZoomFlipAngular() = default;
    ~TransitionZoomFlipAngular() override = default;
};

class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create() {
        auto* object = new TransitionSplitCols();
        object->autorelease();
        return object;
    }

protected:
    TransitionSplitCols() = default;
    ~TransitionSplitCols() override = default;
};

class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create() {
        auto* object = new TransitionSplitRows();
        object->autorelease();
        return object;
    }

protected:
    TransitionSplitRows() = default;
    ~TransitionSplitRows() override = default;
};

class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create() {
        auto* object = new TransitionFadeTR();
        object->autorelease();
        return object;
    }

protected:
    TransitionFadeTR() = default;
    ~TransitionFadeTR() override = default;
};

class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create() {
        auto* object = new TransitionFadeBL();
        object->autorelease();
        return object;
    }

protected:
    TransitionFadeBL() = default;
    ~TransitionFadeBL() override = default;
};

class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create() {
        auto* object = new TransitionFadeUp();
        object->autorelease();
        return object;
    }

protected:
    TransitionFadeUp() = default;
    ~TransitionFadeUp() override = default;
};

class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create() {
        auto* object = new TransitionFadeDown();
        object->autorelease();
        return object;
    }

protected:
    TransitionFadeDown() = default;
    ~TransitionFadeDown() override = default;
};

class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create() {
        auto* object = new TransitionTurnOffTiles();
        object->autorelease();
        return object;
    }

protected:
    TransitionTurnOffTiles() = default;
    ~TransitionTurnOffTiles() override = default;
};

class TransitionProgress : public TransitionScene {
public:
    static TransitionProgress* create() {
        auto* object = new TransitionProgress();
        object->autorelease();
        return object;
    }

protected:
    TransitionProgress() = default;
    ~TransitionProgress() override = default;
};

class TransitionProgressRadialCCW : public TransitionProgress {
public:
    static TransitionProgressRadialCCW* create() {
        auto* object = new TransitionProgressRadialCCW();
        object->autorelease();
        return object;
    }

protected:
    TransitionProgressRadialCCW() = default;
    ~TransitionProgressRadialCCW() override = default;
};

class TransitionProgressRadialCW : public TransitionProgress {
public:
    static TransitionProgressRadialCW* create() {
        auto* object = new TransitionProgressRadialCW();
        object->autorelease();
        return object;
    }

protected:
    TransitionProgressRadialCW() = default;
    ~TransitionProgressRadialCW() override = default;
};

class TransitionProgressHorizontal : public TransitionProgress {
public:
    static TransitionProgressHorizontal* create() {
        auto* object = new TransitionProgressHorizontal();
        object->autorelease();
        return object;
    }

protected:
    TransitionProgressHorizontal() = default;
    ~TransitionProgressHorizontal() override = default;
};

class TransitionProgressVertical : public TransitionProgress {
public:
    static TransitionProgressVertical* create() {
        auto* object = new TransitionProgressVertical();
        object->autorelease();
        return object;
    }

protected:
    TransitionProgressVertical() = default;
    ~TransitionProgressVertical() override = default;
};

class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create() {
        auto* object = new TransitionProgressInOut();
        object->autorelease();
        return object;
    }

protected:
    TransitionProgressInOut() = default;
    ~TransitionProgressInOut() override = default;
};

class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create() {
        auto* object = new TransitionProgressOutIn();
        object->autorelease();
        return object;
    }

protected:
    TransitionProgressOutIn() = default;
    ~TransitionProgressOutIn() override = default;
};

}  // namespace cc
