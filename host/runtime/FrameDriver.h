#pragma once

#include <functional>
#include <string>

#include "base/Clock.h"
#include "base/Geometry.h"

namespace host {

// Drives the engine the way the device does: frames of a fixed step, the clock moved before
// each one, and input delivered between frames. The headless host, the window and the test
// harness all go through it, so a script, a test and a person see the same engine.
//
// Touches come in world (design) points and enter through the view's frame-pixel entry, keys
// and accelerometer readings through the event dispatcher.
class FrameDriver {
public:
    static constexpr float kFrameSeconds = 1.0f / 60;

    // Told about every frame; the host uses it to follow screens, drain the Java side and time
    // frames.
    class Observer {
    public:
        virtual ~Observer() = default;
        // The clock has moved; the frame has not run yet.
        virtual void beforeFrame() {}
        // `updateDrawSeconds` is the wall time the frame took (update and draw), for reports only.
        virtual void afterFrame(double updateDrawSeconds) { (void)updateDrawSeconds; }
    };

    // What a timed step was: a frame (update and draw), or input delivered between frames.
    enum class Step { Frame, Input };
    // Told the wall time of every frame, after the observer, and of every input delivery; for
    // tools that time the game, such as the road benchmark. Empty: nothing is told.
    using StepTimer = std::function<void(Step step, double seconds)>;

    explicit FrameDriver(engine::FakeClock& clock) : _clock(clock) {}

    void setObserver(Observer* observer) { _observer = observer; }
    void setStepTimer(StepTimer timer) { _stepTimer = std::move(timer); }

    // Frames of `dt` seconds (1/60 s unless told otherwise).
    void step(int frames = 1, float dt = kFrameSeconds);
    // As many whole frames as cover `seconds`.
    void advance(double seconds);
    static int framesFor(double seconds);

    void touchDown(int id, engine::Vec2 world);
    void touchMove(int id, engine::Vec2 world);
    void touchUp(int id, engine::Vec2 world);
    void touchCancel(int id);
    // Down, one frame, up at the same point.
    void tap(int id, engine::Vec2 world);
    // The device back key, pressed and released.
    void backKey();
    // The accelerometer reads this from now on; while it is switched on the reading is also
    // delivered at once, as a sensor event.
    void tilt(double x, double y, double z);
    void customEvent(const std::string& name, void* data = nullptr);

    engine::FakeClock& clock() { return _clock; }
    // Frames stepped through this driver (inside a frame, the number of that frame), and the
    // game time they add up to.
    int frames() const { return _frames; }
    double gameSeconds() const { return _gameSeconds; }

private:
    template <class Deliver>
    void timedInput(Deliver deliver);

    engine::FakeClock& _clock;
    Observer* _observer = nullptr;
    StepTimer _stepTimer;
    int _frames = 0;
    double _gameSeconds = 0;
};

}  // namespace host
