#pragma once

#include <string>

#include "base/Clock.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "runtime/FrameDriver.h"

namespace engine {
class Scene;
class View;
}  // namespace engine

namespace engine::test {

// Boots the director headlessly for one test: a view with the given frame size (pixels) mapped
// to the design size with the no-border policy, a fake clock that moves with every stepped
// frame, and the engine log captured instead of echoed. Destroying it resets the director, so
// every test starts from nothing. One harness at a time.
//
// Input goes in between frames, the way the device delivers it: touches at world (design)
// points through the view's frame-pixel entry, keys, accelerometer readings and custom events
// through the event dispatcher.
class Harness {
public:
    static constexpr float kFrameSeconds = 1.0f / 60;

    explicit Harness(Size frame = {640, 960}, Size design = {640, 960});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Frames of 1/60 s; the clock advances before each.
    void step(int frames = 1);
    // As many whole frames as cover `seconds`.
    void advance(double seconds);
    // Makes `scene` the running scene (first or replacing) and steps the frame in which it
    // enters, so that it is on stage with its entrance finished when this returns.
    void run(Scene* scene);

    void touchDown(int finger, Vec2 world);
    void touchMove(int finger, Vec2 world);
    void touchUp(int finger, Vec2 world);
    void touchCancel(int finger);
    // Finger 0 down, one frame, up at the same point.
    void tap(Vec2 world);
    // The device back key, pressed and released.
    void backKey();
    // The accelerometer reads this from now on; while it is switched on the reading is also
    // delivered at once, as a sensor event.
    void tilt(double x, double y, double z);
    void customEvent(const std::string& name, void* data = nullptr);

    Scene* runningScene() const;
    View* view() const { return _view; }
    FakeClock& clock() { return _clock; }
    LogCapture& log() { return *_log; }
    // Frames stepped by this harness; inside a frame, the number of that frame.
    int frames() const { return _driver.frames(); }

private:
    FakeClock _clock;
    LogCapture* _log;
    View* _view;
    // Frames and input go the way the host sends them.
    host::FrameDriver _driver{_clock};
};

}  // namespace engine::test
