#include "base/Services.h"

#include <cmath>

namespace cc {

// The director's defaults: no objects until it is brought up, real time, 60
// frames a second and a 960 x 640 win.
Services::State Services::_state = {nullptr, nullptr, nullptr, nullptr, 0u, 0.f, 1.0 / 60.0, 960.f, 640.f, nullptr};

float Services::getZEye() {
    return float(double(_state._winHeight) / (2.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0)));
}

}  // namespace cc
