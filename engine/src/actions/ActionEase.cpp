/*
 * Turns a time fraction from 0 to 1 into an eased fraction and drives a wrapped action with it.
 * The easing functions are plain curves. ActionEase holds one retained inner ActionInterval of the
 * same duration, forwards start and stop to it, and on each update hands it the curve's value
 * instead of the raw time. Three macros generate create, clone, reverse and update for the rate,
 * elastic and plain families, and EaseBezierAction takes four control points set after creation.
 * Reversing an ease reverses the inner action and wraps it in the mirrored ease; clone and reverse
 * yield nullptr when the inner copy fails.
 */
#include "actions/ActionEase.h"

#include <cmath>

#include "actions/ActionCreate.h"

namespace cc {

// ---------------------------------------------------------------- curves

namespace easing {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// Overshoot used by the back curves: the larger it is, the further backIn dips below 0 before
// rising.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float linear(float t) { return t; }

// With rate 2, t = 0.5 gives 0.25; rate 1 leaves t unchanged.
float easeIn(float t, float rate) { return std::pow(t, rate); }

// A rate of 0 would make the exponent infinite: the curve then holds at 0 until the end.
float easeOut(float t, float rate) {
    if (rate == 0.f) return t >= 1.f ? 1.f : 0.f;
    // With rate 2, t = 0.25 gives 0.5, the inverse shape of easeIn.
    return std::pow(t, 1.f / rate);
}

// t is doubled and each half is scaled by 0.5. With rate 2, t = 0.25 gives 0.5 × 0.5² = 0.125, and
// t = 0.75 gives 1 - 0.5 × 0.5² = 0.875.
float easeInOut(float t, float rate) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

// At t = 0 the formula would give 2^-10 - 0.001 ≈ -0.00002, so 0 is returned exactly.
float expoIn(float t) { return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)) - 0.001f; }
// At t = 1 the formula gives 1 - 2^-10 ≈ 0.999, so 1 is returned exactly.
float expoOut(float t) { return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float expoInOut(float t) {
    // Both ends are returned as given; the formulas alone would miss 0 and 1 by about 2^-11.
    if (t == 0.f || t == 1.f) return t;
    if (t < 0.5f) return 0.5f * std::pow(2.f, 10.f * (t * 2.f - 1.f));
    return 0.5f * (2.f - std::pow(2.f, -10.f * (t * 2.f - 1.f)));
}

// A quarter cosine wave: t = 0.5 gives 1 - cos(π/4) ≈ 0.293. sineOut gives ≈ 0.707 there, and
// sineInOut, a half wave, gives 0.5.
float sineIn(float t) { return 1.f - std::cos(t * kPi / 2.f); }
float sineOut(float t) { return std::sin(t * kPi / 2.f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.f); }

// A period of 0 or less takes the default (0.3; 0.45 for in-out).
float elasticIn(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    // The negated test also replaces a NaN period with the default.
    if (!(period > 0.f)) period = 0.3f;
    // Shifting by a quarter period puts the sine at -1 when the shifted t is 0, so the curve ends
    // at -(2^0) × sin(-π/2) = 1.
    float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
}
float elasticOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    if (!(period > 0.f)) period = 0.3f;
    float s = period / 4.f;
    // At t = 0 the same shift gives 1 × sin(-π/2) + 1 = 0, so the curve starts at 0.
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) + 1.f;
}
float elasticInOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    if (!(period > 0.f)) period = 0.3f * 1.5f;
    float s = period / 4.f;
    // t is mapped to -1…1: the negative half is the in curve at half height, and the positive half
    // is the out curve at half height lifted by 1.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) * 0.5f + 1.f;
}

// Four parabolas with coefficient 7.5625 = 2.75². The first rises from 0 to 1 at t = 1/2.75. Each
// later one touches 1 at its ends and dips to 0.75, 0.9375 and 0.984375 in its middle, giving
// three shrinking bounces.
float bounceTime(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// Mirrors bounceTime in time and value, so the bounces come at the start.
float bounceIn(float t) { return 1.f - bounceTime(1.f - t); }
float bounceOut(float t) { return bounceTime(t); }
// The first half is the bounceIn shape squeezed into 0…0.5, and the second half is bounceTime
// lifted into 0.5…1.
float bounceInOut(float t) {
    if (t < 0.5f) return (1.f - bounceTime(1.f - t * 2.f)) * 0.5f;
    return bounceTime(t * 2.f - 1.f) * 0.5f + 0.5f;
}

// Dips below 0 before rising: t = 0.5 gives 0.25 × (2.70158 × 0.5 - 1.70158) ≈ -0.088.
float backIn(float t) { return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot); }
float backOut(float t) {
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}
float backInOut(float t) {
    // The in-out overshoot is 1.70158 × 1.525 ≈ 2.595, applied to each half.
    const float o = kBackOvershoot * 1.525f;
    t *= 2.f;
    if (t < 1.f) return t * t * ((o + 1.f) * t - o) / 2.f;
    t -= 2.f;
    return t * t * ((o + 1.f) * t + o) / 2.f + 1.f;
}

float quadIn(float t) { return t * t; }
// Equal to 2t - t²: t = 0.5 gives 0.75.
float quadOut(float t) { return -t * (t - 2.f); }
// The second half shifts the doubled t by 1: t = 0.75 becomes 0.5 and gives -0.5 × (0.5 × -1.5 -
// 1) = 0.875.
float quadInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t;
    t -= 1.f;
    return -0.5f * (t * (t - 2.f) - 1.f);
}

float cubicIn(float t) { return t * t * t; }
// (t - 1)³ + 1: t = 0.5 gives 0.875. The quart and quint outs give 0.9375 and 0.96875 there.
float cubicOut(float t) {
    t -= 1.f;
    return t * t * t + 1.f;
}
float cubicInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t;
    t -= 2.f;
    return 0.5f * (t * t * t + 2.f);
}

float quartIn(float t) { return t * t * t * t; }
float quartOut(float t) {
    t -= 1.f;
    return -(t * t * t * t - 1.f);
}
float quartInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t * t;
    t -= 2.f;
    return -0.5f * (t * t * t * t - 2.f);
}

float quintIn(float t) { return t * t * t * t * t; }
float quintOut(float t) {
    t -= 1.f;
    return t * t * t * t * t + 1.f;
}
float quintInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t * t * t;
    t -= 2.f;
    return 0.5f * (t * t * t * t * t + 2.f);
}

// A quarter circle: t = 0.5 gives 1 - √0.75 ≈ 0.134.
float circIn(float t) { return -(std::sqrt(1.f - t * t) - 1.f); }
float circOut(float t) {
    t -= 1.f;
    return std::sqrt(1.f - t * t);
}
float circInOut(float t) {
    t *= 2.f;
    if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
    t -= 2.f;
    return 0.5f * (std::sqrt(1.f - t * t) + 1.f);
}

// Cubic Bernstein form, so p0 is the value at t = 0 and p3 the value at t = 1. Points (0, 0, 1, 1)
// at t = 0.5 give 3 × 0.25 × 0.5 + 0.125 = 0.5.
float bezier(float p0, float p1, float p2, float p3, float t) {
    float u = 1.f - t;
    return u * u * u * p0 + 3.f * t * u * u * p1 + 3.f * t * t * u * p2 + t * t * t * p3;
}

}  // namespace easing

// ---------------------------------------------------------------- bases

bool ActionEase::initWithAction(ActionInterval* action) {
    // The new inner action is retained before the old one is released, and the ease takes its
    // duration.
    if (!action || !acceptInner(action, "ActionEase::initWithAction", true)) return false;
    ActionInterval::initWithDuration(action->getDuration());
    action->retain();
    if (_inner) _inner->release();
    _inner = action;
    return true;
}

ActionEase::~ActionEase() { releaseInner(_inner); }

// An ease has exactly one child, its inner action.
void ActionEase::collectInnerActions(std::vector<const Action*>& out) const { out.push_back(_inner); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(_target);
}

void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// The base applies no curve, so the inner action gets the raw time.
void ActionEase::update(float time) {
    if (_inner) _inner->update(time);
}

// The base has no curve to copy; each concrete ease below defines its own clone and reverse.
ActionEase* ActionEase::clone() const { return nullptr; }
ActionEase* ActionEase::reverse() const { return nullptr; }

// _rate is stored only after the base accepts the action, so a failed init leaves it unchanged.
bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

// ---------------------------------------------------------------- rate eases

// The inverse rate of a reversed ease in or out; a rate of 0 stays 0.
static float inverse_rate(float rate) { return rate == 0.f ? 0.f : 1.f / rate; }

// Each generated clone and reverse returns nullptr when there is no inner action or when copying
// it fails. reverse builds ReverseName around the reversed inner action with reverseRate.
#define RATE_EASE(Name, curve, ReverseName, reverseRate)                  \
    Name* Name::create(ActionInterval* action, float rate) {              \
        auto* e = new Name();                                             \
        return action_created(e, e->initWithAction(action, rate), #Name); \
    }                                                                     \
    Name* Name::clone() const {                                           \
        ActionInterval* inner = _inner ? _inner->clone() : nullptr;       \
        return inner ? Name::create(inner, _rate) : nullptr;              \
    }                                                                     \
    EaseRateAction* Name::reverse() const {                               \
        ActionInterval* inner = _inner ? _inner->reverse() : nullptr;     \
        return inner ? ReverseName::create(inner, reverseRate) : nullptr; \
    }                                                                     \
    void Name::update(float time) {                                       \
        if (_inner) _inner->update(easing::curve(time, _rate));           \
    }

// EaseIn with rate 3 reverses to EaseIn with rate 1/3 on the reversed inner action. EaseInOut
// keeps its rate because its curve is its own mirror.
RATE_EASE(EaseIn, easeIn, EaseIn, inverse_rate(_rate))
RATE_EASE(EaseOut, easeOut, EaseOut, inverse_rate(_rate))
RATE_EASE(EaseInOut, easeInOut, EaseInOut, _rate)
#undef RATE_EASE

// ---------------------------------------------------------------- elastic eases

#define ELASTIC_EASE(Name, curve, ReverseName)                                  \
    Name* Name::create(ActionInterval* action) { return create(action, 0.3f); } \
    Name* Name::create(ActionInterval* action, float period) {                  \
        auto* e = new Name();                                                   \
        return action_created(e, e->initWithAction(action, period), #Name);     \
    }                                                                           \
    Name* Name::clone() const {                                                 \
        ActionInterval* inner = _inner ? _inner->clone() : nullptr;             \
        return inner ? Name::create(inner, _period) : nullptr;                  \
    }                                                                           \
    EaseElastic* Name::reverse() const {                                        \
        ActionInterval* inner = _inner ? _inner->reverse() : nullptr;           \
        return inner ? ReverseName::create(inner, _period) : nullptr;           \
    }                                                                           \
    void Name::update(float time) {                                             \
        if (_inner) _inner->update(easing::curve(time, _period));               \
    }

ELASTIC_EASE(EaseElasticIn, elasticIn, EaseElasticOut)
ELASTIC_EASE(EaseElasticOut, elasticOut, EaseElasticIn)
ELASTIC_EASE(EaseElasticInOut, elasticInOut, EaseElasticInOut)
#undef ELASTIC_EASE

// ---------------------------------------------------------------- plain eases

// A reversed ease plays the mirrored curve on the reversed inner action.
#define PLAIN_EASE(Name, curve, ReverseName)                          \
    Name* Name::create(ActionInterval* action) {                      \
        auto* e = new Name();                                         \
        return action_created(e, e->initWithAction(action), #Name);   \
    }                                                                 \
    Name* Name::clone() const {                                       \
        ActionInterval* inner = _inner ? _inner->clone() : nullptr;   \
        return inner ? Name::create(inner) : nullptr;                 \
    }                                                                 \
    ActionEase* Name::reverse() const {                               \
        ActionInterval* inner = _inner ? _inner->reverse() : nullptr; \
        return inner ? ReverseName::create(inner) : nullptr;          \
    }                                                                 \
    void Name::update(float time) {                                   \
        if (_inner) _inner->update(easing::curve(time));              \
    }

PLAIN_EASE(EaseExponentialIn, expoIn, EaseExponentialOut)
PLAIN_EASE(EaseExponentialOut, expoOut, EaseExponentialIn)
PLAIN_EASE(EaseExponentialInOut, expoInOut, EaseExponentialInOut)
PLAIN_EASE(EaseSineIn, sineIn, EaseSineOut)
PLAIN_EASE(EaseSineOut, sineOut, EaseSineIn)
PLAIN_EASE(EaseSineInOut, sineInOut, EaseSineInOut)
PLAIN_EASE(EaseBackIn, backIn, EaseBackOut)
PLAIN_EASE(EaseBackOut, backOut, EaseBackIn)
PLAIN_EASE(EaseBackInOut, backInOut, EaseBackInOut)
PLAIN_EASE(EaseQuadraticActionIn, quadIn, EaseQuadraticActionOut)
PLAIN_EASE(EaseQuadraticActionOut, quadOut, EaseQuadraticActionIn)
PLAIN_EASE(EaseQuadraticActionInOut, quadInOut, EaseQuadraticActionInOut)
PLAIN_EASE(EaseQuarticActionIn, quartIn, EaseQuarticActionOut)
PLAIN_EASE(EaseQuarticActionOut, quartOut, EaseQuarticActionIn)
PLAIN_EASE(EaseQuarticActionInOut, quartInOut, EaseQuarticActionInOut)
PLAIN_EASE(EaseQuinticActionIn, quintIn, EaseQuinticActionOut)
PLAIN_EASE(EaseQuinticActionOut, quintOut, EaseQuinticActionIn)
PLAIN_EASE(EaseQuinticActionInOut, quintInOut, EaseQuinticActionInOut)
PLAIN_EASE(EaseCircleActionIn, circIn, EaseCircleActionOut)
PLAIN_EASE(EaseCircleActionOut, circOut, EaseCircleActionIn)
PLAIN_EASE(EaseCircleActionInOut, circInOut, EaseCircleActionInOut)
PLAIN_EASE(EaseCubicActionIn, cubicIn, EaseCubicActionOut)
PLAIN_EASE(EaseCubicActionOut, cubicOut, EaseCubicActionIn)
PLAIN_EASE(EaseCubicActionInOut, cubicInOut, EaseCubicActionInOut)
PLAIN_EASE(EaseBounceIn, bounceIn, EaseBounceOut)
PLAIN_EASE(EaseBounceOut, bounceOut, EaseBounceIn)
PLAIN_EASE(EaseBounceInOut, bounceInOut, EaseBounceInOut)
#undef PLAIN_EASE

// ---------------------------------------------------------------- Bezier ease

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    // The new ease keeps the class's initial control points until setBezierParamer is called.
    auto* e = new EaseBezierAction();
    return action_created(e, e->initWithAction(action), "EaseBezierAction");
}

// No checks are made: p0 and p3 become the eased values at the start and the end, and any floats
// are taken.
void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

// create does not copy control points, so they are set on the copy afterwards.
EaseBezierAction* EaseBezierAction::clone() const {
    ActionInterval* inner = _inner ? _inner->clone() : nullptr;
    EaseBezierAction* e = inner ? create(inner) : nullptr;
    if (e) e->setBezierParamer(_p0, _p1, _p2, _p3);
    return e;
}

// Points (0, 0.5, 1, 1) become (0, 0, 0.5, 1), applied to the reversed inner action.
EaseBezierAction* EaseBezierAction::reverse() const {
    ActionInterval* inner = _inner ? _inner->reverse() : nullptr;
    EaseBezierAction* e = inner ? create(inner) : nullptr;
    // The mirrored curve: 1 - f(1 - t).
    if (e) e->setBezierParamer(1.f - _p3, 1.f - _p2, 1.f - _p1, 1.f - _p0);
    return e;
}

// The raw time drives the curve, and the curve's value becomes the inner action's time.
void EaseBezierAction::update(float time) {
    if (_inner) _inner->update(easing::bezier(_p0, _p1, _p2, _p3, time));
}

}  // namespace cc
