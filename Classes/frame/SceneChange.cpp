#include "frame/SceneChange.h"

#include "director/Director.h"

using namespace engine;

SceneChange* SceneChange::create(float duration, Scene* scene, const Color3B& color) {
    auto* change = new SceneChange();
    if (change->initWithDuration(duration, scene, color)) {
        change->autorelease();
        return change;
    }
    delete change;
    return nullptr;
}

SceneChange* SceneChange::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK()); }

void SceneChange::onEnter() {
    // The base's start switches input off, starts the outgoing scene's exit and enters the
    // incoming one; the fade itself is ours, so that it ends in our finish.
    TransitionScene::onEnter();
    runFade([this] { finish(); });
}

void SceneChange::finish() {
    resetScene(_inScene, true);
    resetScene(_outScene, false);
    scheduleOnce([this](float dt) { setNewScene(dt); }, 0, "SceneChange::setNewScene");
}

void SceneChange::setNewScene(float) {
    Director::getInstance()->replaceScene(_inScene);
    if (completionCallback) completionCallback();
}
