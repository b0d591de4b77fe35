#pragma once

#include <string>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace engine {
class Touch;
}

class BaseStepLayer;
class EventSprite;

// The scene that hosts one screen layer. A scene could carry Next and Back buttons of its own;
// no scene of the game sets their pictures, so the buttons the player sees belong to the
// screens.
class BaseScene : public engine::Scene {
public:
    // The scene with the layer (when not null) as its child at z 0; autoreleased, or null.
    static BaseScene* create(BaseStepLayer* layer);
    ~BaseScene() override;

    bool init() override;

    virtual void nextClick(EventSprite* sprite, int tag, engine::Touch* touch);
    virtual void preClick(EventSprite* sprite, int tag, engine::Touch* touch);
    virtual void showNextButton(bool show);
    virtual void showPreButton(bool show);
    // Where a scene with buttons of its own sets their pictures and positions.
    virtual void initButton();

    EventSprite* getNextButton() const { return nextButton; }
    EventSprite* getPreButton() const { return preButton; }
    void setNextBtnPosition(const engine::Vec2& position);
    void setPreBtnPosition(const engine::Vec2& position);

protected:
    // Initialises a scene made with new: autoreleased with the layer added (true), or freed.
    static bool finishCreate(BaseScene* scene, BaseStepLayer* layer);

    EventSprite* nextButton = nullptr;
    EventSprite* preButton = nullptr;
    engine::Vec2 nextBtnPosition;
    engine::Vec2 preBtnPosition;
    std::string nextBtnImage;
    std::string preBtnImage;

private:
    EventSprite* makeButton(const std::string& image, const engine::Vec2& position, bool next);
};
