// Facts about the device the game runs on.
#pragma once

namespace cc {

class Device {
public:
    virtual ~Device() = default;
    // Dots per inch of the screen; this build reports the desktop's usual 96.
    static int getDPI() { return 96; }

    // The accelerometer switch and its reading interval in seconds (state only:
    // this build has no sensor; readings come from the event dispatcher).
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // A negative or non-finite interval is refused.
    static void setAccelerometerInterval(float interval);
    static float getAccelerometerInterval();

    // Whether the screen is kept from dimming while the game runs (state only).
    static void setKeepScreenOn(bool keepScreenOn);
    static bool isKeepScreenOn();

private:
    Device() = default;
};

}  // namespace cc
