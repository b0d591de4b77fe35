#pragma once

#include <functional>

#include "widgets/MoveSprite.h"

namespace engine {
struct Acceleration;
class EventListenerAcceleration;
}  // namespace engine

// A draggable container that also turns with the tilt of the device: a reading of x g turns it
// to x × 90 degrees while that angle lies strictly between -90 and 0. While tilting is on a
// rocking "tilt the phone" hint shows in the middle of the running scene.
class AccelSprite : public MoveSprite {
public:
    static constexpr int kTiltHintTag = 987;
    static constexpr int kTiltHintZOrder = 20;

    using TiltCallback = std::function<void(AccelSprite* sprite, engine::Acceleration* acceleration)>;

    // After every reading that turned the sprite.
    TiltCallback tiltCallback;

    static AccelSprite* create(const std::string& path);
    static AccelSprite* createWithNoCache(const std::string& path);

    // Switches tilt control; every switch-on adds one tilt hint to the running scene and every
    // switch-off removes one.
    void setAccelEnable(bool enabled);
    bool isAccelEnable() const { return accelEnabled; }
    void didAccelerate(engine::Acceleration* acceleration, engine::Event* event);

    engine::EventListenerAcceleration* getAccelListener() const { return accelListener; }
    float getMinAngle() const { return minAngle; }
    float getMaxAngle() const { return maxAngle; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    AccelSprite() = default;
    ~AccelSprite() override;

protected:
    engine::EventListenerAcceleration* accelListener = nullptr;  // one reference held
    bool accelEnabled = false;
    float minAngle = -90.0f;
    float maxAngle = 0.0f;
};
