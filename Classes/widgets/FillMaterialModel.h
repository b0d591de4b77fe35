#pragma once

#include <functional>
#include <string>

#include "scene/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class Button;

// A decoration placed on the cup: the picture inside a square frame with two handles. Dragging
// the picture moves the sticker within fixed bounds, dragging the bottom-right handle scales and
// turns it about its centre, releasing the top-left handle over itself deletes it. The frame and
// handles show while the player works on the sticker and hide shortly after.
class FillMaterialModel : public engine::Sprite {
public:
    // The frame picture shown while the sticker is being worked on, and its transparent twin.
    static constexpr const char* kFramePicture = "controlTip_bg.png";
    static constexpr const char* kClearFramePicture = "controlTip_bg_Clear.png";
    // Key of the pending frame hide.
    static constexpr const char* kHideFrameKey = "updateTipsFrameStatus";

    // The close handle deleted the sticker (it is still alive, about to leave its parent).
    std::function<void(FillMaterialModel* sticker)> deleteCallback;

    // nullptr when a picture cannot be loaded.
    static FillMaterialModel* create(const char* path);

    using engine::Sprite::init;
    virtual bool init(const char* path);

    // Gates the sticker's own touches only; the handles keep working.
    void setEnable(bool enable) { touchEnabled = enable; }
    bool isEnable() const { return touchEnabled; }
    // Hides the frame at once, dropping a pending hide.
    void sureClick();
    const char* getResourceName() const { return resourceName.c_str(); }

    Button* getCloseBtn() const { return closeBtn; }
    Button* getZoomBtn() const { return zoomBtn; }
    engine::Sprite* getContentSprite() const { return contentSprite; }
    int getMoveMode() const { return moveMode; }
    bool isFrameShown() const { return frameShown; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Hides the frame picture and both handles, leaving the bare decoration.
    virtual void updateTipsFrameStatus(float dt);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    FillMaterialModel() = default;
    ~FillMaterialModel() override;

private:
    void deleteSelf();
    void scheduleFrameHide(float delay);

    Button* closeBtn = nullptr;
    Button* zoomBtn = nullptr;
    engine::Sprite* contentSprite = nullptr;
    engine::EventListenerTouchOneByOne* listener = nullptr;  // one reference held
    int moveMode = 0;                                        // 0 none, 1 move, 2 or 3 zoom and rotate
    float startRotation = 0;
    bool frameShown = true;
    std::string resourceName;
    bool touchEnabled = true;
};
