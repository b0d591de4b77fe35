#pragma once

#include "scene/Layer.h"

namespace engine {
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine

class BaseStepLayer;
class EventSprite;

// Runs screens as steps inside one scene: one step layer on show at a time over a shared
// background, and a Next button of the host's own that swaps in the step queued next.
class OporationLayer : public engine::Layer {
public:
    static OporationLayer* create();
    ~OporationLayer() override;

    // Makes the host's Next button (tag 9999, z 600), hidden until a step is queued; a second
    // call keeps the first button.
    void setNextBtn(const char* picture, const engine::Vec2& point);
    void showNextBtn(bool show);
    // Queues the step for the Next button (held) and shows the button; a step queued before
    // is told onDestroy and let go. Null, the queued and the current step change nothing.
    void setNextStep(BaseStepLayer* step);
    // Queues the step and shows it at once, as if Next had been pressed.
    void doFirstStep(BaseStepLayer* step);
    // The Next button: the queued step takes the place of the current one.
    void touchEnd(EventSprite* sprite, int tag, engine::Touch* touch);
    // Shows `step` in place of the current step, which stays held for backToDecorationLayer.
    void endToEatLayer(BaseStepLayer* step);
    // Takes the step shown by endToEatLayer away and shows the current step again.
    void backToDecorationLayer();
    // The shared background, from the texture cache.
    void setBgPath(const char* path);
    void setBgTex(engine::Texture2D* texture);

    // Taken off the stage for good: input comes back if the swap's action can no longer run.
    void cleanup() override;

    engine::Sprite* getBackground() const { return background; }
    BaseStepLayer* getCurrentStep() const { return currentStep; }
    BaseStepLayer* getNextStep() const { return nextStep; }
    BaseStepLayer* getEatingStep() const { return eatingStep; }
    EventSprite* getNextBtn() const { return nextBtn; }

    OporationLayer() = default;

private:
    void giveInputBack();

    engine::Sprite* background = nullptr;  // one reference held
    BaseStepLayer* currentStep = nullptr;  // one reference held
    BaseStepLayer* nextStep = nullptr;     // one reference held
    BaseStepLayer* eatingStep = nullptr;   // not held: a child of the host while shown
    EventSprite* nextBtn = nullptr;        // one reference held
    // Input is off until the host's next action update after a swap.
    bool inputHeld = false;
};
