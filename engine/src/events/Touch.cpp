/*
 * Keeps a touch's screen points and converts each to GL coordinates only when it is read.
 */
#include "events/Touch.h"

#include "base/Services.h"

namespace cc {

Vec2 Touch::getLocation() const { return Services::convertToGL(_point); }
Vec2 Touch::getPreviousLocation() const { return Services::convertToGL(_prevPoint); }
Vec2 Touch::getStartLocation() const { return Services::convertToGL(_startPoint); }
Vec2 Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _prevPoint = _point;
    _point.set(x, y);
    // On the first call, start and previous are set to this point as well, so the first getDelta
    // is zero.
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

}  // namespace cc
