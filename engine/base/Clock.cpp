/*
 * Keeps the engine's current clock behind one process-wide pointer, which starts at the system
 * clock and which setClock redirects, and steps the fake clock.
 */
#include "base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

class SystemClock : public Clock {
public:
    WallTime now() const override {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
        return {us / 1000000, us % 1000000};
    }
    double monotonicSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

SystemClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& clock() { return *current; }

void setClock(Clock* c) { current = c ? c : &systemClock; }

void FakeClock::advance(double seconds) {
    _mono += seconds;
    // Wall time moves in whole microseconds and the remainder carries over: two steps of 1/128 s
    // (7812.5 us) add 7812, then 7813.
    double us = seconds * 1e6 + _fraction;
    double whole = std::floor(us);
    _fraction = us - whole;
    int64_t total = _wall.microseconds + static_cast<int64_t>(whole);
    _wall.seconds += total / 1000000;
    _wall.microseconds = total % 1000000;
    // `%` keeps the sign, so a backward step can leave -200000, which becomes 800000 with one
    // second borrowed.
    if (_wall.microseconds < 0) {
        _wall.microseconds += 1000000;
        _wall.seconds -= 1;
    }
}

}  // namespace engine
