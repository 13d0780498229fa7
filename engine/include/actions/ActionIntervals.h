// The interval actions: composition (sequence, spawn, repeat), node properties
// changed over time, paths, tweens and the camera actions.
#pragma once
#include <string>
#include <vector>

#include "actions/Action.h"
#include "actions/ActionInterval.h"
#include "base/PointArray.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Spline.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace cc {

// ---------------------------------------------------------------- composition

// Runs two actions one after the other; longer lists nest pairs.
class Sequence : public ActionInterval {
public:
    // Null actions are refused (null result); an empty list too.
    static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void collectInnerActions(std::vector<const Action*>& out) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

protected:
    Sequence() = default;
    ~Sequence() override;
    FiniteTimeAction* _actions[2] = {nullptr, nullptr};  // retained
    float _split = 0.f;
    int _last = -1;
};

// Runs an action a number of times.
class Repeat : public ActionInterval {
public:
    // A null action is refused (null result).
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* getInnerAction() const { return _innerAction; }
    // A null action is refused.
    void setInnerAction(FiniteTimeAction* action);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void collectInnerActions(std::vector<const Action*>& out) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

protected:
    Repeat() = default;
    ~Repeat() override;
    unsigned int _times = 0;
    unsigned int _total = 0;
    FiniteTimeAction* _innerAction = nullptr;  // retained
};

// Runs an interval action again and again; never done.
class RepeatForever : public ActionInterval {
public:
    // A null action is refused (null result).
    static RepeatForever* create(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }
    // A null action is refused.
    void setInnerAction(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void collectInnerActions(std::vector<const Action*>& out) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    bool initWithAction(ActionInterval* action);

protected:
    RepeatForever() = default;
    ~RepeatForever() override;
    ActionInterval* _innerAction = nullptr;  // retained
};

// Runs actions side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    // Null actions are refused (null result); an empty list too.
    static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void collectInnerActions(std::vector<const Action*>& out) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

protected:
    Spawn() = default;
    ~Spawn() override;
    FiniteTimeAction* _one = nullptr;  // retained
    FiniteTimeAction* _two = nullptr;  // retained
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    void update(float time) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

// Runs an action on another node than the one that runs it.
class TargetedAction : public ActionInterval {
public:
    // A null target or action is refused (null result).
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    Node* getForcedTarget() const { return _forcedTarget; }
    // A null target is refused.
    void setForcedTarget(Node* forcedTarget);

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void collectInnerActions(std::vector<const Action*>& out) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    bool initWithTarget(Node* target, FiniteTimeAction* action);

protected:
    TargetedAction() = default;
    ~TargetedAction() override;
    FiniteTimeAction* _action = nullptr;  // retained
    Node* _forcedTarget = nullptr;        // retained
};

// ---------------------------------------------------------------- node properties

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, const Vec3& dstAngle3D);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, const Vec3& dstAngle, bool is3D);

protected:
    RotateTo() = default;
    bool _is3D = false;
    Vec3 _dstAngle;
    Vec3 _startAngle;
    Vec3 _diffAngle;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, const Vec3& deltaAngle, bool is3D);

protected:
    RotateBy() = default;
    bool _is3D = false;
    Vec3 _deltaAngle;
    Vec3 _startAngle;
};

// This engine build's rotation: turns the target by an angle over a duration,
// the same as a two-number RotateBy.
class CustomRotateBy : public ActionInterval {
public:
    static CustomRotateBy* create(float duration, float deltaAngle);
    float getDeltaAngle() const { return _deltaAngle; }

    CustomRotateBy* clone() const override;
    CustomRotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, float deltaAngle);

protected:
    CustomRotateBy() = default;
    float _deltaAngle = 0.f;
    float _startAngle = 0.f;
};

// Moves by a distance. Moves that run side by side on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, const Vec2& deltaPosition);

protected:
    MoveBy() = default;
    Vec2 _positionDelta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // null: a move to a point has no reverse
    void startWithTarget(Node* target) override;
    bool initWithDuration(float duration, const Vec2& position);

protected:
    MoveTo() = default;
    Vec2 _endPosition;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float t, float sx, float sy);

    SkewTo* clone() const override;
    SkewTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float t, float sx, float sy);

protected:
    SkewTo() = default;
    float _skewX = 0.f, _skewY = 0.f;
    float _startSkewX = 0.f, _startSkewY = 0.f;
    float _endSkewX = 0.f, _endSkewY = 0.f;
    float _deltaX = 0.f, _deltaY = 0.f;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float t, float deltaSkewX, float deltaSkewY);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
    bool initWithDuration(float t, float sx, float sy);

protected:
    SkewBy() = default;
};

// Jumps: a parabola of the given height per jump while moving by a distance.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& position, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

protected:
    JumpBy() = default;
    Vec2 _startPosition;
    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 0;
    Vec2 _previousPos;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

protected:
    JumpTo() = default;
    Vec2 _endPosition;
};

// A cubic Bezier path: two control points and an end point.
typedef struct _ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
} ccBezierConfig;

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float t, const ccBezierConfig& c);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float t, const ccBezierConfig& c);

protected:
    BezierBy() = default;
    ccBezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float t, const ccBezierConfig& c);

    BezierTo* clone() const override;
    BezierTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    bool initWithDuration(float t, const ccBezierConfig& c);

protected:
    BezierTo() = default;
    ccBezierConfig _toConfig;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    static ScaleTo* create(float duration, float sx, float sy, float sz);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, float sx, float sy, float sz);

protected:
    ScaleTo() = default;
    float _scaleX = 1.f, _scaleY = 1.f, _scaleZ = 1.f;
    float _startScaleX = 1.f, _startScaleY = 1.f, _startScaleZ = 1.f;
    float _endScaleX = 1.f, _endScaleY = 1.f, _endScaleZ = 1.f;
    float _deltaX = 0.f, _deltaY = 0.f, _deltaZ = 0.f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    static ScaleBy* create(float duration, float sx, float sy, float sz);

    ScaleBy* clone() const override;
    // Null when a factor is 0 (no scale undoes it).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
};

// Toggles visibility times times over the duration; the target's visibility
// is restored when the action stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    bool initWithDuration(float duration, int blinks);

protected:
    Blink() = default;
    int _times = 0;
    bool _originalState = true;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, GLubyte opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, GLubyte opacity);

protected:
    FadeTo() = default;
    friend class FadeIn;
    friend class FadeOut;
    GLubyte _toOpacity = 0;
    GLubyte _fromOpacity = 0;
};

// Fades to full opacity, or, when it reverses a fade-out, back to where that
// fade began.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    // The fade whose starting opacity this one returns to (retained; null clears).
    void setReverseAction(FadeTo* ac);

protected:
    FadeIn() = default;
    ~FadeIn() override;
    FadeTo* _reverseAction = nullptr;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void setReverseAction(FadeTo* ac);

protected:
    FadeOut() = default;
    ~FadeOut() override;
    FadeTo* _reverseAction = nullptr;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);

    TintTo* clone() const override;
    TintTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

protected:
    TintTo() = default;
    Color3B _to;
    Color3B _from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue);

protected:
    TintBy() = default;
    short _deltaR = 0, _deltaG = 0, _deltaB = 0;
    short _fromR = 0, _fromG = 0, _fromB = 0;
};

// Progress of a progress timer, in percent. Progress timers of this engine
// build keep no percentage, so the action keeps the current value as state.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    float getPercentage() const { return _current; }

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float duration, float percent);

protected:
    ProgressTo() = default;
    float _to = 0.f;
    float _from = 0.f;
    float _current = 0.f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    float getPercentage() const { return _current; }

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float time) override;
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

protected:
    ProgressFromTo() = default;
    float _to = 0.f;
    float _from = 0.f;
    float _current = 0.f;
};

// ---------------------------------------------------------------- tweens

// A node that receives tweened values by key.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Hands a value going from one number to another to its target, when the
// target is an ActionTweenDelegate; other targets are left alone.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    ActionTween* clone() const override;
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float dt) override;
    bool initWithDuration(float duration, const std::string& key, float from, float to);

protected:
    ActionTween() = default;
    std::string _key;
    float _from = 0.f;
    float _to = 0.f;
    float _delta = 0.f;
};

// ---------------------------------------------------------------- splines

// Moves the target along a cardinal spline through absolute points.
class CardinalSplineTo : public ActionInterval {
public:
    CardinalSplineTo() = default;
    ~CardinalSplineTo() override;
    // A null point array is refused (null result).
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    // A null point array is refused (false).
    bool initWithDuration(float duration, PointArray* points, float tension);
    PointArray* getPoints() const { return _points; }
    virtual void updatePosition(Vec2& newPos);

    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    PointArray* _points = nullptr;  // retained
    float _deltaT = 0.f;
    float _tension = 0.f;
    Vec2 _previousPosition;
    Vec2 _accumulatedDiff;
};

// The same, with points relative to where the target starts.
class CardinalSplineBy : public CardinalSplineTo {
public:
    CardinalSplineBy() = default;
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);
    void updatePosition(Vec2& newPos) override;

    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 _startPosition;
};

// Catmull-Rom splines: cardinal splines of tension 0.5.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float dt, PointArray* points);
    bool initWithDuration(float dt, PointArray* points);
    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;

protected:
    CatmullRomTo() = default;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float dt, PointArray* points);
    bool initWithDuration(float dt, PointArray* points);
    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;

protected:
    CatmullRomBy() = default;
};

// ---------------------------------------------------------------- camera

// Moves the eye of a camera looking at its target; this engine build keeps the
// eye, centre and up vectors as state.
class ActionCamera : public ActionInterval {
public:
    ActionCamera();
    void setEye(const Vec3& eye);
    void setEye(float x, float y, float z);
    const Vec3& getEye() const { return _eye; }
    void setCenter(const Vec3& center);
    const Vec3& getCenter() const { return _center; }
    void setUp(const Vec3& up);
    const Vec3& getUp() const { return _up; }

    void startWithTarget(Node* target) override;
    ActionCamera* clone() const override;
    // A camera action with the same vectors: it has no course to undo.
    ActionCamera* reverse() const override;

protected:
    // Shows the target as seen from the eye towards the centre, the up
    // vector upwards, turned about its anchor point: the look-at view
    // becomes the target's additional transform.
    void updateTransform();

    Vec3 _center;
    Vec3 _eye;
    Vec3 _up;
};

// Orbits the camera around its centre in spherical coordinates.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                               float deltaAngleX);
    // The spherical coordinates of the current eye around the centre.
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    OrbitCamera* clone() const override;
    // The orbit the other way: from where this one ends back to its start.
    OrbitCamera* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);

protected:
    OrbitCamera() = default;
    float _radius = 0.f, _deltaRadius = 0.f;
    float _angleZ = 0.f, _deltaAngleZ = 0.f;
    float _angleX = 0.f, _deltaAngleX = 0.f;
    float _radZ = 0.f, _radDeltaZ = 0.f;
    float _radX = 0.f, _radDeltaX = 0.f;
};

// ---------------------------------------------------------------- frame animation

class Animation;
class SpriteFrame;

// Shows the frames of an animation on a sprite, each from its share of the
// loop's delay units, for the animation's loops. A target that is not a sprite
// is left as it is. With the animation's restore flag, stopping shows the
// frame the sprite had at the start again.
class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation; }
    // A null animation is refused; the duration stays, the frames follow the
    // new animation.
    void setAnimation(Animation* animation);

    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    Animate() = default;
    ~Animate() override;
    void computeSplitTimes();

    Animation* _animation = nullptr;        // retained
    SpriteFrame* _originalFrame = nullptr;  // retained while running
    std::vector<float> _splitTimes;         // the start of each frame, as a fraction of one loop
    int _nextFrame = 0;
    unsigned int _executedLoops = 0;
};

}  // namespace cc
