// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "actions/ActionInterval.h"

namespace cc {

class ActionEase : public ActionInterval {
public:
    static ActionEase* create() {
        auto* object = new ActionEase();
        object->autorelease();
        return object;
    }

protected:
    ActionEase() = default;
    ~ActionEase() override = default;
};

class EaseRateAction : public ActionEase {
public:
    static EaseRateAction* create() {
        auto* object = new EaseRateAction();
        object->autorelease();
        return object;
    }

protected:
    EaseRateAction() = default;
    ~EaseRateAction() override = default;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create() {
        auto* object = new EaseIn();
        object->autorelease();
        return object;
    }

protected:
    EaseIn() = default;
    ~EaseIn() override = default;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create() {
        auto* object = new EaseOut();
        object->autorelease();
        return object;
    }

protected:
    EaseOut() = default;
    ~EaseOut() override = default;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create() {
        auto* object = new EaseInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseInOut() = default;
    ~EaseInOut() override = default;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create() {
        auto* object = new EaseExponentialIn();
        object->autorelease();
        return object;
    }

protected:
    EaseExponentialIn() = default;
    ~EaseExponentialIn() override = default;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create() {
        auto* object = new EaseExponentialOut();
        object->autorelease();
        return object;
    }

protected:
    EaseExponentialOut() = default;
    ~EaseExponentialOut() override = default;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create() {
        auto* object = new EaseExponentialInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseExponentialInOut() = default;
    ~EaseExponentialInOut() override = default;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create() {
        auto* object = new EaseSineIn();
        object->autorelease();
        return object;
    }

protected:
    EaseSineIn() = default;
    ~EaseSineIn() override = default;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create() {
        auto* object = new EaseSineOut();
        object->autorelease();
        return object;
    }

protected:
    EaseSineOut() = default;
    ~EaseSineOut() override = default;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create() {
        auto* object = new EaseSineInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseSineInOut() = default;
    ~EaseSineInOut() override = default;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create() {
        auto* object = new EaseBackIn();
        object->autorelease();
        return object;
    }

protected:
    EaseBackIn() = default;
    ~EaseBackIn() override = default;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create() {
        auto* object = new EaseBackOut();
        object->autorelease();
        return object;
    }

protected:
    EaseBackOut() = default;
    ~EaseBackOut() override = default;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create() {
        auto* object = new EaseBackInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseBackInOut() = default;
    ~EaseBackInOut() override = default;
};

class EaseBezierAction : public ActionEase {
public:
    static EaseBezierAction* create() {
        auto* object = new EaseBezierAction();
        object->autorelease();
        return object;
    }

protected:
    EaseBezierAction() = default;
    ~EaseBezierAction() override = default;
};

class EaseQuadraticActionIn : public ActionEase {
public:
    static EaseQuadraticActionIn* create() {
        auto* object = new EaseQuadraticActionIn();
        object->autorelease();
        return object;
    }

protected:
    EaseQuadraticActionIn() = default;
    ~EaseQuadraticActionIn() override = default;
};

class EaseQuadraticActionOut : public ActionEase {
public:
    static EaseQuadraticActionOut* create() {
        auto* object = new EaseQuadraticActionOut();
        object->autorelease();
        return object;
    }

protected:
    EaseQuadraticActionOut() = default;
    ~EaseQuadraticActionOut() override = default;
};

class EaseQuadraticActionInOut : public ActionEase {
public:
    static EaseQuadraticActionInOut* create() {
        auto* object = new EaseQuadraticActionInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseQuadraticActionInOut() = default;
    ~EaseQuadraticActionInOut() override = default;
};

class EaseQuarticActionIn : public ActionEase {
public:
    static EaseQuarticActionIn* create() {
        auto* object = new EaseQuarticActionIn();
        object->autorelease();
        return object;
    }

protected:
    EaseQuarticActionIn() = default;
    ~EaseQuarticActionIn() override = default;
};

class EaseQuarticActionOut : public ActionEase {
public:
    static EaseQuarticActionOut* create() {
        auto* object = new EaseQuarticActionOut();
        object->autorelease();
        return object;
    }

protected:
    EaseQuarticActionOut() = default;
    ~EaseQuarticActionOut() override = default;
};

class EaseQuarticActionInOut : public ActionEase {
public:
    static EaseQuarticActionInOut* create() {
        auto* object = new EaseQuarticActionInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseQuarticActionInOut() = default;
    ~EaseQuarticActionInOut() override = default;
};

class EaseQuinticActionIn : public ActionEase {
public:
    static EaseQuinticActionIn* create() {
        auto* object = new EaseQuinticActionIn();
        object->autorelease();
        return object;
    }

protected:
    EaseQuinticActionIn() = default;
    ~EaseQuinticActionIn() override = default;
};

class EaseQuinticActionOut : public ActionEase {
public:
    static EaseQuinticActionOut* create() {
        auto* object = new EaseQuinticActionOut();
        object->autorelease();
        return object;
    }

protected:
    EaseQuinticActionOut() = default;
    ~EaseQuinticActionOut() override = default;
};

class EaseQuinticActionInOut : public ActionEase {
public:
    static EaseQuinticActionInOut* create() {
        auto* object = new EaseQuinticActionInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseQuinticActionInOut() = default;
    ~EaseQuinticActionInOut() override = default;
};

class EaseCircleActionIn : public ActionEase {
public:
    static EaseCircleActionIn* create() {
        auto* object = new EaseCircleActionIn();
        object->autorelease();
        return object;
    }

protected:
    EaseCircleActionIn() = default;
    ~EaseCircleActionIn() override = default;
};

class EaseCircleActionOut : public ActionEase {
public:
    static EaseCircleActionOut* create() {
        auto* object = new EaseCircleActionOut();
        object->autorelease();
        return object;
    }

protected:
    EaseCircleActionOut() = default;
    ~EaseCircleActionOut() override = default;
};

class EaseCircleActionInOut : public ActionEase {
public:
    static EaseCircleActionInOut* create() {
        auto* object = new EaseCircleActionInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseCircleActionInOut() = default;
    ~EaseCircleActionInOut() override = default;
};

class EaseCubicActionIn : public ActionEase {
public:
    static EaseCubicActionIn* create() {
        auto* object = new EaseCubicActionIn();
        object->autorelease();
        return object;
    }

protected:
    EaseCubicActionIn() = default;
    ~EaseCubicActionIn() override = default;
};

class EaseCubicActionOut : public ActionEase {
public:
    static EaseCubicActionOut* create() {
        auto* object = new EaseCubicActionOut();
        object->autorelease();
        return object;
    }

protected:
    EaseCubicActionOut() = default;
    ~EaseCubicActionOut() override = default;
};

class EaseCubicActionInOut : public ActionEase {
public:
    static EaseCubicActionInOut* create() {
        auto* object = new EaseCubicActionInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseCubicActionInOut() = default;
    ~EaseCubicActionInOut() override = default;
};

class EaseElastic : public ActionEase {
public:
    static EaseElastic* create() {
        auto* object = new EaseElastic();
        object->autorelease();
        return object;
    }

protected:
    EaseElastic() = default;
    ~EaseElastic() override = default;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create() {
        auto* object = new EaseElasticIn();
        object->autorelease();
        return object;
    }

protected:
    EaseElasticIn() = default;
    ~EaseElasticIn() override = default;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create() {
        auto* object = new EaseElasticOut();
        object->autorelease();
        return object;
    }

protected:
    EaseElasticOut() = default;
    ~EaseElasticOut() override = default;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create() {
        auto* object = new EaseElasticInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseElasticInOut() = default;
    ~EaseElasticInOut() override = default;
};

class EaseBounce : public ActionEase {
public:
    static EaseBounce* create() {
        auto* object = new EaseBounce();
        object->autorelease();
        return object;
    }

protected:
    EaseBounce() = default;
    ~EaseBounce() override = default;
};

class EaseBounceIn : public EaseBounce {
public:
    static EaseBounceIn* create() {
        auto* object = new EaseBounceIn();
        object->autorelease();
        return object;
    }

protected:
    EaseBounceIn() = default;
    ~EaseBounceIn() override = default;
};

class EaseBounceOut : public EaseBounce {
public:
    static EaseBounceOut* create() {
        auto* object = new EaseBounceOut();
        object->autorelease();
        return object;
    }

protected:
    EaseBounceOut() = default;
    ~EaseBounceOut() override = default;
};

class EaseBounceInOut : public EaseBounce {
public:
    static EaseBounceInOut* create() {
        auto* object = new EaseBounceInOut();
        object->autorelease();
        return object;
    }

protected:
    EaseBounceInOut() = default;
    ~EaseBounceInOut() override = default;
};

}  // namespace cc
