#include "base/Services.h"

#include <cmath>

namespace cc {

// The director's defaults: no objects until it is brought up, real time, 60
// frames a second and a 960 x 640 win.
Services::State Services::_state = {nullptr, nullptr, nullptr, nullptr, 0u, 0.f, 1.0 / 60.0, 960.f, 640.f, nullptr};

namespace {
// A list of work, run in the order it came (constant-initialized: empty
// before any code runs).
struct ServicesWorkList {
    void (*work[8])();
    int count;
    void add(void (*w)()) {
        if (!w) return;
        for (int i = 0; i < count; ++i)
            if (work[i] == w) return;
        if (count < int(sizeof work / sizeof work[0])) work[count++] = w;
    }
    void run() const {
        for (int i = 0; i < count; ++i) work[i]();
    }
};
ServicesWorkList g_loopEndWork = {};
ServicesWorkList g_frameEndWork = {};
}  // namespace

void Services::addLoopEndWork(void (*work)()) { g_loopEndWork.add(work); }
void Services::runLoopEndWork() { g_loopEndWork.run(); }
void Services::addFrameEndWork(void (*work)()) { g_frameEndWork.add(work); }
void Services::runFrameEndWork() { g_frameEndWork.run(); }

float Services::getZEye() {
    return float(double(_state._winHeight) / (2.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0)));
}

}  // namespace cc
