/*
 * Mouse events keep cursor points in view coordinates and convert them to GL coordinates through
 * Services each time a location is asked for.
 */
#include "events/Event.h"

#include "base/Services.h"

namespace cc {

void EventMouse::setCursorPosition(float x, float y) {
    _x = x;
    _y = y;
    _prevPoint = _point;
    _point.set(x, y);
    // The first position becomes both the start and previous point, so the first getDelta is zero.
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

void EventMouse::setCursorInView(float x, float y) {
    setCursorPosition(x, y);
    // Only _x and _y take the converted GL coordinates, while the stored points stay in view
    // coordinates.
    Vec2 gl = getLocation();
    _x = gl.x;
    _y = gl.y;
}

Vec2 EventMouse::getLocation() const { return Services::convertToGL(_point); }
Vec2 EventMouse::getPreviousLocation() const { return Services::convertToGL(_prevPoint); }
Vec2 EventMouse::getStartLocation() const { return Services::convertToGL(_startPoint); }
Vec2 EventMouse::getDelta() const { return getLocation() - getPreviousLocation(); }

}  // namespace cc
