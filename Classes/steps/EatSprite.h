#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "scene/ClippingNode.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Layer;
class Sprite;
class Touch;
}  // namespace engine

// Food on the drinking screen that the player bites. The pictures it holds show everywhere
// except under the bites: a tap released on one of its pictures puts one bite picture into the
// stencil at that point, which cuts a hole in every picture of this node it covers. Its touch
// listener never swallows, so food of other nodes under the same tap is bitten too.
class EatSprite : public engine::ClippingNode {
public:
    static constexpr float kBiteAlphaThreshold = 0.05f;
    static constexpr const char* kBitePicture = "eat.png";
    static constexpr const char* kBiteSound = "sound/new/eat.mp3";

    static EatSprite* create();
    bool init() override;

    // The picture can be bitten from now on; it keeps its own z order here.
    void addSprite(engine::Sprite* picture);

    // The release point lies on a picture: one bite there, with its sound.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Takes the touch when it lies on one of the pictures.
    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    engine::Layer* getStencilLayer() const { return stencilLayer; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getBiteTargets() const { return biteTargets; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }

    EatSprite() = default;
    ~EatSprite() override;

private:
    // The first picture whose bounding box holds the world point, or null.
    engine::Sprite* targetAt(const engine::Vec2& worldPoint) const;

    engine::Layer* stencilLayer = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> biteTargets;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // one reference held
};
