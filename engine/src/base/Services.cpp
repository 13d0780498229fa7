#include "base/Services.h"

namespace cc {

// The director's defaults: no objects until it is brought up, real time, 60
// frames a second and a 960 x 640 win.
Services::State Services::_state = {nullptr, nullptr, nullptr, 0u, 0.f, 1.0 / 60.0, 960.f, 640.f, nullptr};

}  // namespace cc
