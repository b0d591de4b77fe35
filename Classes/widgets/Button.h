#pragma once

#include "widgets/EventSprite.h"

// A touchable picture that tints itself with `downColor` while pressed (and while disabled) and
// shows its picture as drawn at rest.
class Button : public EventSprite {
public:
    static Button* create(const std::string& path);
    static Button* createWithTex(engine::Texture2D* texture);
    static Button* createWithNoCache(const std::string& path);

    void setDownColor(const engine::Color3B& color) { downColor = color; }
    const engine::Color3B& getDownColor() const { return downColor; }

    void setEnable(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancle(engine::Touch* touch, engine::Event* event) override;
    void onExitTransitionDidStart() override;

    Button() = default;

protected:
    // Tints only when the colour changes.
    void tint(const engine::Color3B& color);

    engine::Color3B downColor{166, 166, 166};
};
