#pragma once

#include <functional>

#include "base/Color.h"
#include "director/TransitionScene.h"

namespace engine {

// A change through a colour: a full-screen layer of that colour fades in over the first half of
// the duration, the scenes swap under it, and it fades out over the second half.
class TransitionFade : public TransitionScene {
public:
    // The tag of the colour layer, a child of the transition at z 2.
    static constexpr int kFadeLayerTag = static_cast<int>(0xFADEFADEu);
    static constexpr int kFadeLayerZ = 2;

    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);  // through black
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    const Color3B& getColor() const { return _fadeColor; }

    // TransitionScene's start, then the fade: the colour layer at opacity 0, the incoming scene
    // hidden, fade in, hideOutShowIn, fade out, finish.
    void onEnter() override;
    void onExit() override;

protected:
    // The fade itself: the colour layer at opacity 0, the incoming scene hidden, fade in,
    // hideOutShowIn, fade out, then `done`. A subclass that replaces the start runs it too.
    void runFade(std::function<void()> done);

    Color3B _fadeColor = Color3B::BLACK();
};

}  // namespace engine
