#include "director/Director.h"

#include "action/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "director/Device.h"
#include "director/Scheduler.h"
#include "director/TransitionScene.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes freed during process exit still unregister from its managers.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()), _eventDispatcher(new EventDispatcher()) {
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false, [actions](float dt) { actions->update(dt); });
}

Renderer* Director::getRenderer() const { return Renderer::getInstance(); }

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == _nextScene) return;
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setOpenGLView(View* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size(); }
Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size(); }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2(); }

void Director::mainLoop(float dt) {
    ++_totalFrames;
    _scheduler->runFunctionsInEngineThread();
    if (_animating) {
        Device::update(dt);
        if (!_paused) _scheduler->update(dt);
        if (_nextScene) switchScene();
        drawScene();
        getRenderer()->render();
    }
    AutoreleasePool::getInstance()->clear();
}

void Director::switchScene() {
    RefPtr<Scene> incoming(_nextScene);
    _nextScene->release();
    _nextScene = nullptr;
    RefPtr<Scene> outgoing(_runningScene);
    bool incomingIsTransition = dynamic_cast<TransitionScene*>(incoming.get()) != nullptr;
    auto* leavingTransition = dynamic_cast<TransitionScene*>(outgoing.get());
    // The end of a fade: the transition hands over the scene it has already entered.
    bool handOver = leavingTransition && leavingTransition->getInScene() == incoming.get();

    // The incoming scene is the running one before any hook runs, so that a hook asking for the
    // next switch (an entrance end starting the next fade) leaves from the right scene.
    incoming->retain();
    if (_runningScene) _runningScene->release();
    _runningScene = incoming.get();

    if (leavingTransition && !handOver) {
        // Replaced by something other than its own incoming scene: both of its scenes leave.
        leavingTransition->abandon();
    } else if (outgoing && !incomingIsTransition) {
        // An incoming transition starts the outgoing scene's exit itself and ends it at the
        // hand-over; otherwise the outgoing scene leaves now. Leaving a transition runs the
        // incoming scene's entrance end.
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    if (!handOver) {
        incoming->onEnter();
        if (incoming->isRunning()) incoming->onEnterTransitionDidFinish();
    }
}

void Director::drawScene() {
    if (!_view || !_view->getRenderTarget()) return;
    Renderer* renderer = getRenderer();
    RenderTarget* screen = _view->getRenderTarget();
    renderer->pushTarget(screen);
    // Always transparent black, whatever clear colour was set: the camera picture behind the
    // game must show through wherever nothing is drawn.
    renderer->clear(Color4F(0, 0, 0, 0));
    if (_runningScene) _runningScene->visit(renderer, _view->getDesignToTargetTransform());
    renderer->popTarget();
}

void Director::reset() {
    if (Scene* pending = _nextScene) {
        _nextScene = nullptr;
        pending->release();
    }
    if (Scene* running = _runningScene) {
        _runningScene = nullptr;
        if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
            transition->abandon();
        } else {
            if (running->isRunning()) {
                running->onExitTransitionDidStart();
                running->onExit();
            }
            running->cleanup();
        }
        running->release();
    }
    // Scenes and nodes that are freed above unregister themselves; what is left belongs to
    // objects outside the scene graph.
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _scheduler->clearFunctionsInEngineThread();
    for (int i = 0; i < 8 && AutoreleasePool::getInstance()->size() > 0; ++i) AutoreleasePool::getInstance()->clear();
    _eventDispatcher->cancelAllTouches();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setMultipleTouchEnabled(false);
    _eventDispatcher->setEnabled(true);
    Device::reset();
    setOpenGLView(nullptr);
    _animating = true;
    _paused = false;
    _displayStats = false;
    _animationInterval = 1.0 / 60;
    _clearColor = Color4F();
    _totalFrames = 0;
}

}  // namespace engine
