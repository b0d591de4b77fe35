#pragma once

#include <string>

#include "base/Ref.h"
#include "event/Touch.h"
#include "widgets/MoveSprite.h"

class FruitSprite;

// The knife of the cutting screen. Once a fruit lies on the board the knife stands at the start
// of the current cut line and slides only along that line, following the finger's movement
// projected onto it; a stroke that gets `cutSpeed` of the way cuts the next piece off. A stroke
// let go of too early slides back to the start of the line. One stroke cuts once: the finger
// that made a cut moves the knife no more, the player lifts it and strokes again.
class KnifeSprite : public MoveSprite {
public:
    // Through the texture cache; nullptr when the picture cannot be read.
    static KnifeSprite* create(const std::string& path);

    // The direction of the current cut line (end − start).
    void setLine(const engine::Vec2& direction) { line = direction; }
    const engine::Vec2& getLine() const { return line; }
    // The end of the current stroke, in screen points.
    void setEndVec(const engine::Vec2& end) { endVec = end; }
    const engine::Vec2& getEndVec() const { return endVec; }
    // The start of the current stroke: the knife's home position.
    const engine::Vec2& getStartVec() const { return ornPos; }
    // The fraction of the stroke after which the cut happens.
    void setCutSpeed(float fraction) { cutSpeed = fraction; }
    float getCutSpeed() const { return cutSpeed; }

    FruitSprite* getCurrentFruit() const { return currentFruit; }
    // A fruit first registers this knife (which sends it to the fruit's current line).
    void setCurrentFruit(FruitSprite* fruit);

    // The projection of `delta` onto `direction`; (0, 0) for a zero direction.
    static engine::Vec2 getShadow(const engine::Vec2& delta, const engine::Vec2& direction);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancle(engine::Touch* touch, engine::Event* event) override;

    KnifeSprite();

private:
    // The length of the current stroke.
    float strokeLength() const;

    engine::Vec2 line{1, -1};
    engine::Vec2 endVec;
    FruitSprite* currentFruit = nullptr;
    float cutSpeed = 0.7f;
    // The finger whose stroke made the last cut, held until it lifts or another begins.
    engine::RefPtr<engine::Touch> spentTouch;
};
