/*
 * Runs the engine in fixed steps and hands it input between them, all through the shared Director.
 * A step moves the fake clock and the driver's own counters first and runs the main loop after, so
 * code inside a frame already sees the new time. Touches, keys, tilt and custom events are
 * delivered synchronously inside timedInput, which measures them only when a step timer is set.
 * Delivering input runs no frame, except in tap, which needs one between press and release.
 */
#include "runtime/FrameDriver.h"

#include <chrono>
#include <cmath>

#include "director/Device.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/Acceleration.h"
#include "event/EventDispatcher.h"
#include "event/EventKeyboard.h"

using namespace engine;

namespace host {

void FrameDriver::step(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // Counted before mainLoop, so frames() read inside the first frame gives 1.
        ++_frames;
        _clock.advance(dt);
        _gameSeconds += dt;
        if (_observer) _observer->beforeFrame();
        // Wall time has to come from steady_clock: _clock moves by exactly dt per frame and would
        // say nothing about the real cost. Both observer calls stay outside the measured span.
        auto started = std::chrono::steady_clock::now();
        director->mainLoop(dt);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (_observer) _observer->afterFrame(took.count());
        if (_stepTimer) _stepTimer(Step::Frame, took.count());
    }
}

template <class Deliver>
void FrameDriver::timedInput(Deliver deliver) {
    // Without a timer the input is delivered with no clock reads at all.
    if (!_stepTimer) return deliver();
    auto started = std::chrono::steady_clock::now();
    deliver();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    _stepTimer(Step::Input, took.count());
}

// Rounds up: 0.26 s is about 15.6 frames and gives 16, while 0.25 s gives 15. A positive time
// shorter than a ten-thousandth of a frame falls below zero after the subtraction and gives 0
// frames.
int FrameDriver::framesFor(double seconds) {
    if (seconds <= 0) return 0;
    // A hair under a whole frame count (float rounding of 0.25 s) is still that many frames.
    return static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4));
}

void FrameDriver::advance(double seconds) { step(framesFor(seconds)); }

namespace {

// Fingers enter through the view in frame pixels, as on the device; without a view they go to
// the dispatcher in world points.
template <class ThroughView, class Direct>
void deliverTouch(Vec2 world, ThroughView throughView, Direct direct) {
    if (View* view = Director::getInstance()->getOpenGLView()) throughView(view, view->convertToFrame(world));
    else direct(Director::getInstance()->getEventDispatcher(), world);
}

}  // namespace

void FrameDriver::touchDown(int id, Vec2 world) {
    timedInput([&] {
        deliverTouch(
            world, [id](View* v, Vec2 p) { v->handleTouchesBegin({id}, {p}); },
            [id](EventDispatcher* d, Vec2 p) { d->touchBegan(id, p); });
    });
}
void FrameDriver::touchMove(int id, Vec2 world) {
    timedInput([&] {
        deliverTouch(
            world, [id](View* v, Vec2 p) { v->handleTouchesMove({id}, {p}); },
            [id](EventDispatcher* d, Vec2 p) { d->touchMoved(id, p); });
    });
}
void FrameDriver::touchUp(int id, Vec2 world) {
    timedInput([&] {
        deliverTouch(
            world, [id](View* v, Vec2 p) { v->handleTouchesEnd({id}, {p}); },
            [id](EventDispatcher* d, Vec2 p) { d->touchEnded(id, p); });
    });
}
void FrameDriver::touchCancel(int id) {
    timedInput([&] {
        // A cancel carries no position, so it needs no conversion to frame pixels and does not go
        // through deliverTouch.
        if (View* view = Director::getInstance()->getOpenGLView()) view->handleTouchesCancel({id});
        else Director::getInstance()->getEventDispatcher()->touchCancelled(id);
    });
}

void FrameDriver::tap(int id, Vec2 world) {
    touchDown(id, world);
    // The frame in between lets the engine run with the finger down; without it press and release
    // would arrive in the same gap between frames.
    step();
    touchUp(id, world);
}

void FrameDriver::backKey() {
    timedInput([] {
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        // Press and release share one timedInput call, so the step timer hears of one input and no
        // frame runs between the two.
        dispatcher->dispatchKey(EventKeyboard::KeyCode::Back, true);
        dispatcher->dispatchKey(EventKeyboard::KeyCode::Back, false);
    });
}

void FrameDriver::tilt(double x, double y, double z) {
    // Stored before the switch is tested, so the reading is set even while no event is sent.
    Device::setReading(x, y, z);
    if (!Device::isAccelerometerEnabled()) return;
    Acceleration reading = Device::getReading();
    // Stamped from the driver's clock and not from wall time, so sensor timestamps move with the
    // stepped frames.
    reading.timestamp = _clock.monotonicSeconds();
    timedInput([&] { Director::getInstance()->getEventDispatcher()->dispatchAcceleration(reading); });
}

void FrameDriver::customEvent(const std::string& name, void* data) {
    timedInput([&] { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data); });
}

}  // namespace host
