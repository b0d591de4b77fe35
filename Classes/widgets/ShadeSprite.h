#pragma once

#include <functional>
#include <string>

#include "scene/Node.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

// Which way a drink level moves.
enum shde_action_type : int {
    // The drink picture hangs from its top-left corner and rises by the distance.
    kShadeActionUp = 0,
    // The drink picture stands on its bottom-left corner and falls by the distance.
    kShadeActionDown = 1,
};

// A drink seen through the inside of its jar or cup: the drink picture (the source) shows only
// where the mask picture is opaque, and the level changes by sliding the source behind the mask
// at `speed` points per second over `distance` points, with one report when it gets there.
class ShadeSprite : public engine::Node {
public:
    static constexpr int kLevelActionTag = 9876;
    static constexpr float kMaskAlphaThreshold = 0.05f;

    // When a level move has arrived.
    std::function<void(ShadeSprite* sprite)> levelEndCallback;

    // Positions are in the level's own coordinates; null when a picture cannot be loaded.
    static ShadeSprite* create(const std::string& sourcePath, const std::string& maskPath,
                               const engine::Vec2& sourcePosition, const engine::Vec2& maskPosition,
                               shde_action_type type);
    // Over pictures already made, left where they are.
    static ShadeSprite* create(engine::Sprite* source, engine::Sprite* mask, shde_action_type type);

    virtual bool initSprite(const std::string& sourcePath, const std::string& maskPath,
                            const engine::Vec2& sourcePosition, const engine::Vec2& maskPosition,
                            shde_action_type type);
    virtual void initSprite(engine::Sprite* source, engine::Sprite* mask);
    // The level has arrived: report once; later resumes do nothing until a reset.
    virtual void endAction();

    // Starts the level, or resumes a paused one towards the same end point in the time the
    // remaining travel takes. Nothing while it moves or after it has arrived.
    void resumAction();
    void pasuAction();
    // Puts the level back where it started and allows a new move.
    void resetScrSprite();

    void setSpeed(float pointsPerSecond) { speed = pointsPerSecond; }
    float getSpeed() const { return speed; }
    void setDistance(float points) { distance = points; }
    float getDistance() const { return distance; }
    bool isLevelRunning() const { return running; }
    bool isEnded() const { return ended; }
    shde_action_type getActionType() const { return actionType; }
    float getStartY() const { return startY; }
    int getActionTag() const { return actionTag; }
    engine::Sprite* getSrcSprite() const { return srcSprite; }
    engine::Sprite* getMaskSprite() const { return maskSprite; }
    engine::ClippingNode* getClipper() const { return clipper; }

    // Shows `sprite` as the source from now on, as it is placed. The old source stays inside the
    // mask, still drawn, until the caller removes it (a cross-fade).
    void setNewSrc(engine::Sprite* sprite);
    // Nothing: the level moves only through resumAction.
    void drink(float amount);

    ShadeSprite() = default;
    ~ShadeSprite() override;

protected:
    // Holds the pictures and builds the clipper; the anchors and positions are the caller's.
    void hold(engine::Sprite* source, engine::Sprite* mask, bool inverted);
    // Slides `moving` towards startY + `signedDistance`, in the time the remaining travel takes.
    void startLevelMove(engine::Node* moving, float signedDistance);

    engine::Sprite* srcSprite = nullptr;   // one reference held
    engine::Sprite* maskSprite = nullptr;  // one reference held
    engine::ClippingNode* clipper = nullptr;
    float speed = 30.0f;
    float distance = 0;
    bool running = false;
    bool ended = false;
    shde_action_type actionType = kShadeActionUp;
    float startY = 0;
    int actionTag = kLevelActionTag;
};

// A level that clips the other way (the source shows where the mask is transparent) and moves
// the mask up instead of the source.
class ShadeMaskSprite : public ShadeSprite {
public:
    static ShadeMaskSprite* create(const std::string& sourcePath, const std::string& maskPath);

    using ShadeSprite::initSprite;
    virtual bool initSprite(const std::string& sourcePath, const std::string& maskPath);

    void resumAction();
    void pasuAction();

    ShadeMaskSprite() = default;
};
