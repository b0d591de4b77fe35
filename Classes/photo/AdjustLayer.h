#pragma once

#include "frame/ByBaseStep.h"

namespace engine {
class ClippingNode;
class Ref;
class Sprite;
}  // namespace engine

class MultiSprite;

// The popup in which the player fits a photo to a character's face: the photo lies in a
// 459 × 491 window under a frame with a dotted face outline, one finger moves it and two fingers
// scale and turn it. Yes cuts the face out through the face mask and writes it as the
// character's face picture "myHead%d.png"; the picker then shows the new face. The photo comes
// in through GameData::adjustSprite, the character through GameData::ajustPeopleIndex.
//
// bgSprite holds the backdrop: a still copy of the photo that fills the window behind the
// movable one, so the window is never empty where the photo does not reach.
class AdjustLayer : public ByBaseStep {
public:
    static constexpr int kTagReset = 1;
    static constexpr int kTagYes = 2;
    static constexpr int kTagClose = 3;
    static constexpr float kWindowWidth = 459;
    static constexpr float kWindowHeight = 491;

    static AdjustLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Closes the popup without writing anything.
    bool onBack() override;

    // Takes the photo out of GameData::adjustSprite and lays it, and its backdrop, in the window.
    void changePic();
    // The reset, yes and close buttons.
    void initUI();
    // The buttons' handler, by the sender's tag.
    void touchEnd(engine::Ref* sender);

    MultiSprite* getPhoto() const { return photo; }
    engine::Sprite* getBackdrop() const { return bgSprite; }
    engine::Sprite* getFrame() const { return frameSprite; }
    engine::ClippingNode* getPhotoWindow() const { return photoWindow; }
    // A point of the frame picture (origin at its lower-left corner) in world coordinates.
    engine::Vec2 framePoint(float x, float y) const;

private:
    using ByBaseStep::touchEnd;
    // Cuts the face out of the window as the player left it and writes the face picture.
    void writeFace();
    // Takes the popup off: its listeners first, so no touch reaches it on the way out.
    void close();

    MultiSprite* photo = nullptr;
    engine::Sprite* frameSprite = nullptr;
    engine::ClippingNode* photoWindow = nullptr;
};
