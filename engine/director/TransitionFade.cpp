/*
 * Fades the screen to a colour and back out to the incoming scene, using a colour layer laid over
 * the transition. Entering starts the sequence on that layer, and its last step calls finish();
 * exiting removes the layer.
 */
#include "director/TransitionFade.h"

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "scene/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (transition->initWithDuration(duration, scene, color)) {
        transition->autorelease();
        return transition;
    }
    // Deleted directly, because a failed object never reached the autorelease pool.
    delete transition;
    return nullptr;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK());
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _fadeColor = color;
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    runFade([this] { finish(); });
}

void TransitionFade::runFade(std::function<void()> done) {
    LayerColor* layer = LayerColor::create(Color4B(_fadeColor, 0));
    addChild(layer, kFadeLayerZ, kFadeLayerTag);
    // The incoming scene stays hidden while the colour builds up.
    _inScene->setVisible(false);
    float half = _duration / 2;
    // Each fade takes half the duration: for 1 s, opacity climbs from 0 to 255 in 0.5 s,
    // hideOutShowIn() runs under full cover, then it falls back.
    layer->runAction(Sequence::create(FadeTo::create(half, 255), CallFunc::create([this] { hideOutShowIn(); }),
                                      FadeTo::create(half, 0), CallFunc::create(std::move(done))));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kFadeLayerTag, false);
}

}  // namespace engine
