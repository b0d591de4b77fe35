#pragma once

#include <functional>
#include <string>

#include "scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

// A horizontal slider drawn as a picture that fills from the left. Dragging the filled part
// changes the value, and every change is reported as a fraction of the range with the slider's
// tag. The fill never goes below 10 % nor above 98.5 % of the width.
class MusicSprite : public engine::Node {
public:
    // The slider's tag and the value as a fraction of the range, 0 to 1.
    using ValueCallback = std::function<void(int tag, float percent)>;

    static constexpr float kMinValue = 0.1f;
    static constexpr float kMaxValue = 0.985f;
    // A stencil pixel belongs to the bar when its alpha is above this.
    static constexpr float kAlphaThreshold = 0.05f;

    // Called after each change of the value; assigned directly.
    ValueCallback valueCallback;

    // A slider of the picture, full; nullptr when the picture cannot be read.
    static MusicSprite* create(const std::string& path);
    using engine::Node::init;
    bool init(const std::string& path);
    ~MusicSprite() override;

    // Moves the fill to that fraction of the range.
    void setCurentPercent(float fraction);
    // Moves the fill to `value` (a share of the width), clamped to the range; a change is reported.
    void changePosition(float value);
    // A disabled slider takes no touches; the choice holds from before the slider is on stage too.
    void setEnable(bool enabled);

    float getCurentValue() const { return curentValue; }
    float getMinValue() const { return minValue; }
    float getMaxValue() const { return maxValue; }
    float getBarWidth() const { return barWidth; }
    engine::Sprite* getFillSprite() const { return fillSprite; }

    // Takes the touch only on the filled part of the bar.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // The fill follows the finger's horizontal movement.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancle(engine::Touch* touch, engine::Event* event);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    MusicSprite() = default;

private:
    engine::Sprite* fillSprite = nullptr;  // a child of the clipping node
    engine::EventListenerTouchOneByOne* listener = nullptr;  // one reference held
    float minValue = kMinValue;
    float maxValue = kMaxValue;
    float curentValue = kMaxValue;
    float barWidth = 0;
    float lastValue = -1.0f;
    bool enabled = true;
};
