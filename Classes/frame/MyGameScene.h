#pragma once

#include "frame/BaseScene.h"

// The scene most screen changes create around a screen layer. While it is on stage, a back key
// that no screen, popup or dialog in front of it takes asks whether to start over.
class MyGameScene : public BaseScene {
public:
    static MyGameScene* create(BaseStepLayer* layer);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void showNextButton(bool show) override;
    void showPreButton(bool show) override;
    void nextClick(EventSprite* sprite, int tag, engine::Touch* touch) override;
    void preClick(EventSprite* sprite, int tag, engine::Touch* touch) override;
    void initButton() override;

    // The start-over question; always consumes the key.
    virtual bool onBack();
};
