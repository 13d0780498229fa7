// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "actions/Action.h"
#include "actions/ActionInterval.h"

namespace cc {

class Sequence : public ActionInterval {
public:
    static Sequence* create() {
        auto* object = new Sequence();
        object->autorelease();
        return object;
    }

protected:
    Sequence() = default;
    ~Sequence() override = default;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create() {
        auto* object = new Repeat();
        object->autorelease();
        return object;
    }

protected:
    Repeat() = default;
    ~Repeat() override = default;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create() {
        auto* object = new RepeatForever();
        object->autorelease();
        return object;
    }

protected:
    RepeatForever() = default;
    ~RepeatForever() override = default;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create() {
        auto* object = new Spawn();
        object->autorelease();
        return object;
    }

protected:
    Spawn() = default;
    ~Spawn() override = default;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create() {
        auto* object = new RotateTo();
        object->autorelease();
        return object;
    }

protected:
    RotateTo() = default;
    ~RotateTo() override = default;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create() {
        auto* object = new RotateBy();
        object->autorelease();
        return object;
    }

protected:
    RotateBy() = default;
    ~RotateBy() override = default;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create() {
        auto* object = new MoveBy();
        object->autorelease();
        return object;
    }

protected:
    MoveBy() = default;
    ~MoveBy() override = default;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create() {
        auto* object = new SkewTo();
        object->autorelease();
        return object;
    }

protected:
    SkewTo() = default;
    ~SkewTo() override = default;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create() {
        auto* object = new JumpBy();
        object->autorelease();
        return object;
    }

protected:
    JumpBy() = default;
    ~JumpBy() override = default;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create() {
        auto* object = new BezierBy();
        object->autorelease();
        return object;
    }

protected:
    BezierBy() = default;
    ~BezierBy() override = default;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create() {
        auto* object = new ScaleTo();
        object->autorelease();
        return object;
    }

protected:
    ScaleTo() = default;
    ~ScaleTo() override = default;
};

class Blink : public ActionInterval {
public:
    static Blink* create() {
        auto* object = new Blink();
        object->autorelease();
        return object;
    }

protected:
    Blink() = default;
    ~Blink() override = default;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create() {
        auto* object = new FadeTo();
        object->autorelease();
        return object;
    }

protected:
    FadeTo() = default;
    ~FadeTo() override = default;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create() {
        auto* object = new TintTo();
        object->autorelease();
        return object;
    }

protected:
    TintTo() = default;
    ~TintTo() override = default;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create() {
        auto* object = new TintBy();
        object->autorelease();
        return object;
    }

protected:
    TintBy() = default;
    ~TintBy() override = default;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create() {
        auto* object = new DelayTime();
        object->autorelease();
        return object;
    }

protected:
    DelayTime() = default;
    ~DelayTime() override = default;
};

class Animate : public ActionInterval {
public:
    static Animate* create() {
        auto* object = new Animate();
        object->autorelease();
        return object;
    }

protected:
    Animate() = default;
    ~Animate() override = default;
};

class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create() {
        auto* object = new TargetedAction();
        object->autorelease();
        return object;
    }

protected:
    TargetedAction() = default;
    ~TargetedAction() override = default;
};

class ActionTween : public ActionInterval {
public:
    static ActionTween* create() {
        auto* object = new ActionTween();
        object->autorelease();
        return object;
    }

protected:
    ActionTween() = default;
    ~ActionTween() override = default;
};

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create() {
        auto* object = new ProgressTo();
        object->autorelease();
        return object;
    }

protected:
    ProgressTo() = default;
    ~ProgressTo() override = default;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create() {
        auto* object = new ProgressFromTo();
        object->autorelease();
        return object;
    }

protected:
    ProgressFromTo() = default;
    ~ProgressFromTo() override = default;
};

class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create() {
        auto* object = new CardinalSplineTo();
        object->autorelease();
        return object;
    }

protected:
    CardinalSplineTo() = default;
    ~CardinalSplineTo() override = default;
};

// A rotation of this engine build's own.
class CustomRotateBy : public ActionInterval {
public:
    static CustomRotateBy* create() {
        auto* object = new CustomRotateBy();
        object->autorelease();
        return object;
    }

protected:
    CustomRotateBy() = default;
    ~CustomRotateBy() override = default;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create() {
        auto* object = new MoveTo();
        object->autorelease();
        return object;
    }

protected:
    MoveTo() = default;
    ~MoveTo() override = default;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create() {
        auto* object = new SkewBy();
        object->autorelease();
        return object;
    }

protected:
    SkewBy() = default;
    ~SkewBy() override = default;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create() {
        auto* object = new JumpTo();
        object->autorelease();
        return object;
    }

protected:
    JumpTo() = default;
    ~JumpTo() override = default;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create() {
        auto* object = new BezierTo();
        object->autorelease();
        return object;
    }

protected:
    BezierTo() = default;
    ~BezierTo() override = default;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create() {
        auto* object = new ScaleBy();
        object->autorelease();
        return object;
    }

protected:
    ScaleBy() = default;
    ~ScaleBy() override = default;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create() {
        auto* object = new FadeIn();
        object->autorelease();
        return object;
    }

protected:
    FadeIn() = default;
    ~FadeIn() override = default;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create() {
        auto* object = new FadeOut();
        object->autorelease();
        return object;
    }

protected:
    FadeOut() = default;
    ~FadeOut() override = default;
};

class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create() {
        auto* object = new CardinalSplineBy();
        object->autorelease();
        return object;
    }

protected:
    CardinalSplineBy() = default;
    ~CardinalSplineBy() override = default;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create() {
        auto* object = new CatmullRomTo();
        object->autorelease();
        return object;
    }

protected:
    CatmullRomTo() = default;
    ~CatmullRomTo() override = default;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create() {
        auto* object = new CatmullRomBy();
        object->autorelease();
        return object;
    }

protected:
    CatmullRomBy() = default;
    ~CatmullRomBy() override = default;
};

class ActionCamera : public ActionInterval {
public:
    static ActionCamera* create() {
        auto* object = new ActionCamera();
        object->autorelease();
        return object;
    }

protected:
    ActionCamera() = default;
    ~ActionCamera() override = default;
};

class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create() {
        auto* object = new OrbitCamera();
        object->autorelease();
        return object;
    }

protected:
    OrbitCamera() = default;
    ~OrbitCamera() override = default;
};

class Speed : public Action {
public:
    static Speed* create() {
        auto* object = new Speed();
        object->autorelease();
        return object;
    }

protected:
    Speed() = default;
    ~Speed() override = default;
};

class Follow : public Action {
public:
    static Follow* create() {
        auto* object = new Follow();
        object->autorelease();
        return object;
    }

protected:
    Follow() = default;
    ~Follow() override = default;
};

}  // namespace cc
