// One finger on the screen, in view coordinates (origin at the top left).
#pragma once
#include "base/Ref.h"
#include "math/Vec2.h"

namespace cc {

class Touch : public Ref {
public:
    enum class DispatchMode { ALL_AT_ONCE = 0, ONE_BY_ONE = 1 };

    Touch() = default;
    // Locations in GL coordinates (through the director).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const;
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }
    // The first call also sets the start and previous points.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return _id; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

}  // namespace cc
