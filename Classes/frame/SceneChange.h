#pragma once

#include <functional>

#include "base/Color.h"
#include "director/TransitionFade.h"

// The fade every screen change goes through: a colour layer fades in over the first half, the
// scenes swap under it, it fades out over the second half. On the frame after the fade the new
// scene is handed to the engine and `completionCallback` tells the scene controller.
class SceneChange : public engine::TransitionFade {
public:
    static SceneChange* create(float duration, engine::Scene* scene, const engine::Color3B& color);
    static SceneChange* create(float duration, engine::Scene* scene);

    // The transition's own start, then the colour layer and its fade.
    void onEnter() override;

    // Both scenes back to rest; the hand-over is scheduled for the next frame.
    void finish();
    // Asks the engine to make the incoming scene the running one, then calls completionCallback.
    void setNewScene(float dt);

    std::function<void()> completionCallback;
};
