// Ease actions: an inner interval action played along an easing curve. The
// curves themselves are plain functions of time (0 to 1) in cc::easing.
#pragma once
#include "actions/ActionInterval.h"

namespace cc {

namespace easing {
float linear(float t);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceTime(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);
float circIn(float t);
float circOut(float t);
float circInOut(float t);
float bezier(float p0, float p1, float p2, float p3, float t);
}  // namespace easing

// The base: starts, stops and updates the inner action. Its duration is the
// inner action's.
class ActionEase : public ActionInterval {
public:
    // Returns the retained inner action itself, not a copy; it is virtual, so a subclass may hand
    // out a narrower type.
    virtual ActionInterval* getInnerAction() { return _inner; }

    // Starts this action and the inner action on the same target, so both see one node.
    void startWithTarget(Node* target) override;
    void stop() override;
    // Each eased subclass overrides this to map time through its curve before the inner action
    // gets it.
    void update(float time) override;
    ActionEase* clone() const override;
    // Returns the base type, so a subclass's reverse may be a different ease class.
    ActionEase* reverse() const override;
    // Reports the single inner action, so that measureNesting and holds see through the ease to
    // what it wraps.
    void collectInnerActions(std::vector<const Action*>& out) const override;
    // A null action is refused (false).
    bool initWithAction(ActionInterval* action);

protected:
    // Protected: instances come only from the subclasses' creators, which refuse a null inner
    // action.
    ActionEase() = default;
    ~ActionEase() override;
    // Set through initWithAction, which refuses null, so the inner action exists for the life of a
    // created ease.
    ActionInterval* _inner = nullptr;  // retained
};

// Eases with a rate (the exponent of the curve).
class EaseRateAction : public ActionEase {
public:
    // The rate is stored as given, with no range check; it takes effect on the next update.
    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }
    // Stores the rate only when the inner action is accepted, in the same way as the base
    // initWithAction.
    bool initWithAction(ActionInterval* action, float rate);

protected:
    EaseRateAction() = default;
    // The curve's exponent; with 2, a time of 0.5 on an ease-in curve gives 0.5 squared, that is
    // 0.25.
    float _rate = 2.f;
};

// Eases with a period (elastic curves); 0.3 by default.
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }
    // Leaving out the period gives the same 0.3 as the field's default, so both creators agree.
    bool initWithAction(ActionInterval* action, float period = 0.3f);

protected:
    EaseElastic() = default;
    float _period = 0.3f;
};

// Shared base of the three bounce eases; it adds no state and only groups them under one type.
class EaseBounce : public ActionEase {
protected:
    EaseBounce() = default;
};

// Creators refuse a null inner action (null result).
#define ENGINE_EASE_RATE(Name)                                   \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        EaseRateAction* reverse() const override;                \
        void update(float time) override;                        \
                                                                 \
    protected:                                                   \
        Name() = default;                                        \
    };

// Declares two creators: one that keeps the default period of 0.3 and one that takes the period.
#define ENGINE_EASE_ELASTIC(Name)                                  \
    class Name : public EaseElastic {                              \
    public:                                                        \
        static Name* create(ActionInterval* action);               \
        static Name* create(ActionInterval* action, float period); \
        Name* clone() const override;                              \
        EaseElastic* reverse() const override;                     \
        void update(float time) override;                          \
                                                                   \
    protected:                                                     \
        Name() = default;                                          \
    };

// The base is a parameter so that the bounce eases can sit under EaseBounce while the others sit
// under ActionEase.
#define ENGINE_EASE(Name, Base)                      \
    class Name : public Base {                       \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
        ActionEase* reverse() const override;        \
        void update(float time) override;            \
                                                     \
    protected:                                       \
        Name() = default;                            \
    };

// Each line declares one full class with a creator, clone, reverse and update; the macros are
// undefined after use so they do not leak into files that include this header.
ENGINE_EASE_RATE(EaseIn)
ENGINE_EASE_RATE(EaseOut)
ENGINE_EASE_RATE(EaseInOut)
ENGINE_EASE_ELASTIC(EaseElasticIn)
ENGINE_EASE_ELASTIC(EaseElasticOut)
ENGINE_EASE_ELASTIC(EaseElasticInOut)
ENGINE_EASE(EaseExponentialIn, ActionEase)
ENGINE_EASE(EaseExponentialOut, ActionEase)
ENGINE_EASE(EaseExponentialInOut, ActionEase)
ENGINE_EASE(EaseSineIn, ActionEase)
ENGINE_EASE(EaseSineOut, ActionEase)
ENGINE_EASE(EaseSineInOut, ActionEase)
ENGINE_EASE(EaseBackIn, ActionEase)
ENGINE_EASE(EaseBackOut, ActionEase)
ENGINE_EASE(EaseBackInOut, ActionEase)
ENGINE_EASE(EaseQuadraticActionIn, ActionEase)
ENGINE_EASE(EaseQuadraticActionOut, ActionEase)
ENGINE_EASE(EaseQuadraticActionInOut, ActionEase)
ENGINE_EASE(EaseQuarticActionIn, ActionEase)
ENGINE_EASE(EaseQuarticActionOut, ActionEase)
ENGINE_EASE(EaseQuarticActionInOut, ActionEase)
ENGINE_EASE(EaseQuinticActionIn, ActionEase)
ENGINE_EASE(EaseQuinticActionOut, ActionEase)
ENGINE_EASE(EaseQuinticActionInOut, ActionEase)
ENGINE_EASE(EaseCircleActionIn, ActionEase)
ENGINE_EASE(EaseCircleActionOut, ActionEase)
ENGINE_EASE(EaseCircleActionInOut, ActionEase)
ENGINE_EASE(EaseCubicActionIn, ActionEase)
ENGINE_EASE(EaseCubicActionOut, ActionEase)
ENGINE_EASE(EaseCubicActionInOut, ActionEase)
ENGINE_EASE(EaseBounceIn, EaseBounce)
ENGINE_EASE(EaseBounceOut, EaseBounce)
ENGINE_EASE(EaseBounceInOut, EaseBounce)

#undef ENGINE_EASE_RATE
#undef ENGINE_EASE_ELASTIC
#undef ENGINE_EASE

// A cubic Bezier curve over time with four control values (0, 0, 1, 1 by default:
// the inner action runs as it is, up to the curve's shape).
class EaseBezierAction : public ActionEase {
public:
    // Creates the ease with the default control values 0, 0, 1, 1; setBezierParamer changes them
    // afterwards.
    static EaseBezierAction* create(ActionInterval* action);
    // Replaces all four control values together; update reads them on every call.
    virtual void setBezierParamer(float p0, float p1, float p2, float p3);

    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;
    void update(float time) override;

protected:
    EaseBezierAction() = default;
    // The end values are 0 and 1, so that by default the eased time begins at 0 and ends at 1.
    float _p0 = 0.f, _p1 = 0.f, _p2 = 1.f, _p3 = 1.f;
};

}  // namespace cc
