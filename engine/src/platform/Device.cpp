/*
 * Keeps the device settings as values shared by the whole process: the accelerometer switch and
 * interval, and keep-screen-on. The setters only record a value and the getters read it back. The
 * interval setter refuses NaN, infinite or negative values, logs them and keeps the previous one.
 */
#include "platform/Device.h"

#include <cmath>

#include "base/Log.h"

namespace cc {

namespace {
bool g_accelerometerEnabled = false;
float g_accelerometerInterval = 0.f;
bool g_keepScreenOn = false;
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) { g_accelerometerEnabled = enabled; }

bool Device::isAccelerometerEnabled() { return g_accelerometerEnabled; }

void Device::setAccelerometerInterval(float interval) {
    if (!std::isfinite(interval) || interval < 0.f) {
        log("Device::setAccelerometerInterval: refused, interval %f", double(interval));
        return;
    }
    g_accelerometerInterval = interval;
}

float Device::getAccelerometerInterval() { return g_accelerometerInterval; }

void Device::setKeepScreenOn(bool keepScreenOn) { g_keepScreenOn = keepScreenOn; }

bool Device::isKeepScreenOn() { return g_keepScreenOn; }

}  // namespace cc
