/*
 * Keeps two scenes alive and on stage at once while one takes over from the other. Starting the
 * transition enters the incoming scene beside the outgoing one and turns event dispatch off.
 * finish() then leads through setNewScene to the director, whose switch brings on onExit and
 * cleanup, which settle both scenes. abandon() is the other way out and ends all three scenes
 * without a hand-over.
 */
#include "director/TransitionScene.h"

#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new TransitionScene();
    if (transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    // Rejected before anything is retained, so a failed init leaves both scene pointers null for
    // the destructor.
    if (running == scene) {
        log("TransitionScene: the incoming scene is the running scene");
        return false;
    }
    _duration = duration;
    _inScene = scene;
    _inScene->retain();
    // Null when no scene is running yet, which is why each use of _outScene is guarded while
    // _inScene is not.
    _outScene = running;
    if (_outScene) _outScene->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(_inScene);
    safeRelease(_outScene);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (_outScene) _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene) _outScene->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    // Both scenes get the parent's transform, so moving or scaling the transition itself affects
    // only its own children.
    if (_outScene) _outScene->visit(renderer, parentToTarget);
    _inScene->visit(renderer, parentToTarget);
    Scene::visit(renderer, parentToTarget);
}

void TransitionScene::resetScene(Scene* scene, bool visible) {
    if (!scene) return;
    scene->setVisible(visible);
    scene->setPosition(Vec2::ZERO());
    scene->setScale(1);
    scene->setRotation(0);
    scene->setAdditionalTransform(nullptr);
}

void TransitionScene::finish() {
    resetScene(_inScene, true);
    resetScene(_outScene, false);
    scheduleOnce([this](float) { setNewScene(); }, 0, "setNewScene");
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    if (_outScene) _outScene->setVisible(false);
}

void TransitionScene::setNewScene() { Director::getInstance()->replaceScene(_inScene); }

void TransitionScene::abandon() {
    if (isRunning()) {
        onExitTransitionDidStart();
        // The base versions are called directly, because this class's onExit would tell the
        // incoming scene that its entrance had finished.
        Scene::onExit();
    }
    Scene::cleanup();
    if (_inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
    _inScene->cleanup();
    if (_outScene) {
        // Its exit-start was already sent in onEnter, so only the exit itself is due.
        if (_outScene->isRunning()) _outScene->onExit();
        _outScene->cleanup();
    }
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

}  // namespace engine
