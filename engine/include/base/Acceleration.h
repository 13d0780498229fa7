/*
 * A reference-counted accelerometer reading: three axis values and the time it was taken, zero by
 * default.
 */
#pragma once
#include "base/Ref.h"

namespace cc {

// One accelerometer reading.
class Acceleration : public Ref {
public:
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
    Acceleration() = default;
    Acceleration(double ax, double ay, double az, double t) : x(ax), y(ay), z(az), timestamp(t) {}
};

}  // namespace cc
