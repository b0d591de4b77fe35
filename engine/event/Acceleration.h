#pragma once

namespace engine {

// One accelerometer reading: x, y, z in units of g, timestamp in seconds.
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

}  // namespace engine
