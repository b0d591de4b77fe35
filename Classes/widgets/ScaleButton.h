#pragma once

#include "widgets/EventSprite.h"

// A touchable picture that grows to `touchScale` while pressed and rests at `ornScale`. It sets
// its own uniform scale, overwriting any scale it was given.
class ScaleButton : public EventSprite {
public:
    static ScaleButton* create(const std::string& path);
    static ScaleButton* createWithTex(engine::Texture2D* texture);
    static ScaleButton* createWithNoCache(const std::string& path);

    void setTouchScale(float scale) { touchScale = scale; }
    void setOrnScale(float scale) { ornScale = scale; }
    float getTouchScale() const { return touchScale; }
    float getOrnScale() const { return ornScale; }

    void setEnable(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancle(engine::Touch* touch, engine::Event* event) override;
    void onExitTransitionDidStart() override;

    ScaleButton() = default;

protected:
    float touchScale = 1.1f;
    float ornScale = 1.0f;
};
