#include "base/Services.h"

#include <cmath>

namespace cc {

// The director's defaults: no objects until it is brought up, real time, 60
// frames a second and a 960 x 640 win.
Services::State Services::_state = {nullptr, nullptr, nullptr, nullptr, 0u, 0.f, 1.0 / 60.0, 960.f, 640.f, nullptr};

namespace {
// The work run at the loop's end, in the order it came (constant-initialized: empty before any code runs).
void (*g_loopEndWork[8])() = {};
int g_loopEndCount = 0;
}  // namespace

void Services::addLoopEndWork(void (*work)()) {
    if (!work) return;
    for (int i = 0; i < g_loopEndCount; ++i)
        if (g_loopEndWork[i] == work) return;
    if (g_loopEndCount < int(sizeof g_loopEndWork / sizeof g_loopEndWork[0])) g_loopEndWork[g_loopEndCount++] = work;
}

void Services::runLoopEndWork() {
    for (int i = 0; i < g_loopEndCount; ++i) g_loopEndWork[i]();
}

float Services::getZEye() {
    return float(double(_state._winHeight) / (2.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0)));
}

}  // namespace cc
