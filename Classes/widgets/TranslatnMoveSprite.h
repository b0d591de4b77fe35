#pragma once

#include "widgets/MoveSprite.h"

// A draggable sprite that takes a touch only over a non-transparent pixel of its picture (the
// piping bag). The lift to the front and the began report come first, so a touch refused on a
// transparent pixel still leaves the sprite lifted.
class TranslatnMoveSprite : public MoveSprite {
public:
    static TranslatnMoveSprite* create(const std::string& path);
    static TranslatnMoveSprite* createWithTex(engine::Texture2D* texture);
    static TranslatnMoveSprite* createWithNocache(const std::string& path);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The opacity (0 to 255) the sprite shows near `point` (its own coordinates): the sprite
    // itself, as it is scaled and turned and with its children, is drawn into a 6 × 6 target
    // with `point` at (3, 3), and the alpha of the target's top-left pixel is read back.
    float getPixelAt(const engine::Vec2& point);

    TranslatnMoveSprite() = default;
};
