#include "director/Device.h"

#include <algorithm>

#include "base/Clock.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"

namespace engine {

namespace {

struct Accelerometer {
    bool enabled = false;
    double interval = 0.1;
    double elapsed = 0;
    Acceleration reading{0, 0, -1, 0};
};

Accelerometer& accelerometer() {
    static Accelerometer state;
    return state;
}

// Frame steps are floats; a reading due after exactly one interval must not slip a frame.
constexpr double kTolerance = 1e-6;

}  // namespace

void Device::setAccelerometerEnabled(bool enabled) {
    Accelerometer& a = accelerometer();
    if (enabled && !a.enabled) a.elapsed = 0;
    a.enabled = enabled;
}

bool Device::isAccelerometerEnabled() { return accelerometer().enabled; }

void Device::setAccelerometerInterval(double seconds) { accelerometer().interval = seconds > 0 ? seconds : 0; }

double Device::getAccelerometerInterval() { return accelerometer().interval; }

void Device::setReading(double x, double y, double z) {
    Acceleration& r = accelerometer().reading;
    r.x = x;
    r.y = y;
    r.z = z;
}

Acceleration Device::getReading() { return accelerometer().reading; }

void Device::update(float dt) {
    Accelerometer& a = accelerometer();
    if (!a.enabled) return;
    a.elapsed += dt;
    if (a.elapsed < a.interval - kTolerance) return;
    // One reading per interval; a long frame does not make up for missed ones.
    a.elapsed = std::max(0.0, a.elapsed - a.interval);
    if (a.elapsed >= a.interval) a.elapsed = 0;
    Acceleration reading = a.reading;
    reading.timestamp = clock().monotonicSeconds();
    Director::getInstance()->getEventDispatcher()->dispatchAcceleration(reading);
}

void Device::reset() { accelerometer() = Accelerometer(); }

}  // namespace engine
