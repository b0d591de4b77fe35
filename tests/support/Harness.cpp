/*
 * Puts the engine's global state (director, clock, log echo) into a known condition for one test
 * and takes it down again in the destructor. Frames and input go through _driver, while a scene is
 * handed straight to the director and enters when the next frame is stepped.
 */
#include "Harness.h"

#include <cassert>

#include "director/Director.h"
#include "director/View.h"
#include "scene/Scene.h"

namespace engine::test {

namespace {
bool s_live = false;
}  // namespace

Harness::Harness(Size frame, Size design) {
    assert(!s_live && "one harness at a time");
    s_live = true;
    setLogEcho(false);
    _log = new LogCapture();
    setClock(&_clock);
    Director* director = Director::getInstance();
    director->reset();
    _view = View::create("test");
    // The harness's own reference keeps _view usable until the destructor has reset the director
    // and calls release.
    _view->retain();
    _view->setFrameSize(frame);
    _view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(_view);
    director->setAnimationInterval(kFrameSeconds);
}

Harness::~Harness() {
    Director::getInstance()->reset();
    _view->release();
    // _clock is a member and dies with the harness, so the engine must let go of its address
    // first.
    setClock(nullptr);
    delete _log;
    setLogEcho(true);
    s_live = false;
}

void Harness::step(int frames) { _driver.step(frames); }
void Harness::advance(double seconds) { _driver.advance(seconds); }

void Harness::run(Scene* scene) {
    Director::getInstance()->replaceScene(scene);
    step();
}

void Harness::touchDown(int finger, Vec2 world) { _driver.touchDown(finger, world); }
void Harness::touchMove(int finger, Vec2 world) { _driver.touchMove(finger, world); }
void Harness::touchUp(int finger, Vec2 world) { _driver.touchUp(finger, world); }
void Harness::touchCancel(int finger) { _driver.touchCancel(finger); }
void Harness::tap(Vec2 world) { _driver.tap(0, world); }
void Harness::backKey() { _driver.backKey(); }
void Harness::tilt(double x, double y, double z) { _driver.tilt(x, y, z); }
void Harness::customEvent(const std::string& name, void* data) { _driver.customEvent(name, data); }

Scene* Harness::runningScene() const { return Director::getInstance()->getRunningScene(); }

}  // namespace engine::test
