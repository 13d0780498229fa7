// Facts about the device the game runs on.
#pragma once

namespace cc {

class Device {
public:
    virtual ~Device() = default;
    // Dots per inch of the screen; this build reports the desktop's usual 96.
    static int getDPI() { return 96; }

private:
    Device() = default;
};

}  // namespace cc
