#pragma once

#include <cstdint>

namespace engine {

// Wall-clock time as seconds and microseconds since the epoch.
struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;
    int64_t milliseconds() const { return seconds * 1000 + microseconds / 1000; }
};

// The one source of "now" for the engine and the game, so that tests and the host decide it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime now() const = 0;
    // Seconds on a clock that never jumps back.
    virtual double monotonicSeconds() const = 0;
};

Clock& clock();
// Installs a clock (not owned); nullptr restores the system clock.
void setClock(Clock* c);

// A clock that moves only when told; the harness advances it with every stepped frame.
class FakeClock : public Clock {
public:
    explicit FakeClock(WallTime start = {1767225600, 0}) : _wall(start) {}
    WallTime now() const override { return _wall; }
    double monotonicSeconds() const override { return _mono; }
    void advance(double seconds);
    // Moves the wall clock only, as a user changing the device time does.
    void setWall(WallTime t) { _wall = t; }

private:
    WallTime _wall;
    double _mono = 1000.0;
    double _fraction = 0;  // sub-microsecond remainder, so many small steps add up exactly
};

}  // namespace engine
