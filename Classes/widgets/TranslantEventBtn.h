#pragma once

#include <vector>

#include "base/Ref.h"
#include "widgets/Button.h"

// A Button that takes a touch only over a non-transparent pixel of its picture (the drinking
// straw), and counts a release only over one.
class TranslantEventBtn : public Button {
public:
    static TranslantEventBtn* create(const std::string& path);
    static TranslantEventBtn* createWithTex(engine::Texture2D* texture);
    static TranslantEventBtn* createWithSpriteFrame(engine::SpriteFrame* frame);
    static TranslantEventBtn* createWithNoCache(const std::string& path);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The opacity (0 to 255) the button shows near `point` (its own coordinates): the picture,
    // with the overlays, is drawn into a 6 × 6 target with `point` at (3, 3), and the alpha of
    // the target's top-left pixel is read back.
    float getPixelAt(const engine::Vec2& point);

    // Pictures drawn over the button's own in the opacity test, in order.
    std::vector<engine::RefPtr<engine::Sprite>> overlaySprites;

    TranslantEventBtn() = default;
};
