#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class View;

// Runs the frame loop and switches scenes; one per process.
//
// One frame (`mainLoop`):
//   0. functions queued for the engine thread run (also while the loop is stopped or paused),
//      then the accelerometer delivers its reading when one is due;
//   1. unless paused: actions, then per-frame updates, then timers;
//   2. a pending scene switch takes effect;
//   3. the running scene is drawn into the view's screen target;
//   4. the autorelease pool is drained.
// Input from the view is dispatched between frames.
class Director {
public:
    static Director* getInstance();

    // The first scene, and later ones: both take effect in step 2 of the next frame. Only one
    // switch is pending at a time; a second request replaces the first.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The scene being shown: during a fade, the transition itself.
    Scene* getRunningScene() const { return _runningScene; }

    void mainLoop(float dt);

    // A stopped loop neither updates nor draws; only the engine-thread queue runs.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // While paused, actions and the scheduler stand still; drawing continues.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }
    // Kept for reference only: the screen is cleared to transparent black every frame, so the
    // camera picture behind the game shows wherever nothing is drawn.
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    // The view is retained; nullptr drops it.
    void setOpenGLView(View* view);
    View* getOpenGLView() const { return _view; }

    // The design resolution; (0, 0) without a view.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const;

    // Tears everything down, as at process start: the running and pending scenes exit, clean up
    // and are released, actions, timers, listeners and queued functions are dropped, the pool is
    // drained, the view is released and the settings return to their defaults.
    void reset();

    // Frames run so far (the one running included).
    unsigned getTotalFrames() const { return _totalFrames; }

private:
    Director();
    ~Director() = delete;

    void switchScene();
    void drawScene();

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    View* _view = nullptr;
    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    bool _animating = true;
    bool _paused = false;
    bool _displayStats = false;
    double _animationInterval = 1.0 / 60;
    Color4F _clearColor;
    unsigned _totalFrames = 0;
};

}  // namespace engine
