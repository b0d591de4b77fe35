#pragma once

#include "event/Acceleration.h"

namespace engine {

// The device's accelerometer. While it is switched on, the director delivers the current
// reading to the acceleration listeners once per interval (at the start of a frame).
class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // Seconds between readings.
    static void setAccelerometerInterval(double seconds);
    static double getAccelerometerInterval();

    // What the accelerometer reads from now on, in g (lying flat face up: 0, 0, −1).
    static void setReading(double x, double y, double z);
    static Acceleration getReading();

    // Advances the accelerometer by one frame; the director calls it.
    static void update(float dt);
    // Off, 0.1 s interval, lying flat, nothing elapsed.
    static void reset();
};

}  // namespace engine
