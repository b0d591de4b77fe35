#pragma once

#include "widgets/EventSprite.h"

// What a dragged sprite does when the player lets go of it. Any other value (the type is an
// int underneath) behaves as free.
enum MoveSpriteType : int {
    // Flies back home unless its hot spot was dropped inside the limit rectangle.
    kMoveTypeBack = 0,
    // Stays where it is dropped.
    kMoveTypeFree = 1,
    // Cannot be dragged with its hot spot out of the limit rectangle.
    kMoveTypeLimit = 2,
};

// The tag of the fly-back action, so that a new fly-back replaces one under way.
extern int moveBackActionTag;

// A touchable picture that the player drags: while held it is lifted to z-order 500 and its
// anchor follows the finger; at the release its move type decides whether it stays or flies
// back to its home position.
class MoveSprite : public EventSprite {
public:
    static constexpr int kLiftedZOrder = 500;
    static constexpr float kMoveBackSeconds = 0.2f;

    static MoveSprite* create(const std::string& path);
    static MoveSprite* createWithNoCache(const std::string& path);

    void setMoveType(MoveSpriteType type) { moveType = type; }
    MoveSpriteType getMoveType() const { return moveType; }
    // The limit rectangle, in world coordinates.
    virtual void setRect(const engine::Rect& rect);
    const engine::Rect& getRect() const { return limitRect; }
    // The hot spot that the limit test uses, normalised to the content size.
    void setTargetAnPoint(const engine::Vec2& point) { targetAnPoint = point; }
    const engine::Vec2& getTargetAnPoint() const { return targetAnPoint; }
    // Whether a taken touch lifts the sprite to z-order 500.
    void setBrintToTop(bool lift) { brintToTop = lift; }
    bool isBrintToTop() const { return brintToTop; }

    // The home position is the current position.
    void savePosition() override;
    const engine::Vec2& getOrnPos() const { return ornPos; }
    // True while moves are not locked.
    bool isRequsetMove() override;
    // False while a fly-back runs.
    bool isCanMove() const { return canMove; }
    int getSavedZOrder() const { return savedZOrder; }

    // The hot spot in world coordinates, the sprite's scale and rotation included.
    engine::Vec2 getTargetPoint() const;
    // Where the hot spot would lie in the world with the sprite at `position` (parent
    // coordinates), scale and rotation left out.
    engine::Vec2 getTargetPoint(const engine::Vec2& position) const;
    // The hot spot lies in the limit rectangle, edges included.
    virtual bool isInLimitRect();
    // Places the sprite so that its hot spot lies at the world point.
    void setPositionWithTarget(const engine::Vec2& worldPoint);

    // Flies home in 0.2 s, refusing touches until it is there.
    void moveBack();
    // The fly-back has arrived: back to the z-order of before the first lift, touches taken again.
    virtual void backEnd();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancle(engine::Touch* touch, engine::Event* event) override;

    MoveSprite() = default;

protected:
    // The touch point in the parent's coordinates (the world when there is no parent).
    engine::Vec2 touchInParent(engine::Touch* touch) const;

    engine::Vec2 ornPos;
    engine::Vec2 lastPoint;
    engine::Rect limitRect;
    MoveSpriteType moveType = kMoveTypeFree;
    engine::Vec2 targetAnPoint{0.5f, 0.5f};
    bool brintToTop = true;
    int savedZOrder = 0;
    bool firstTouch = true;
    bool canMove = true;
};
