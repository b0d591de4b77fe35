#pragma once

#include "bridge/CameraHelper.h"
#include "frame/ByBaseStep.h"

namespace engine {
class EventCustom;
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine

class ContorlLayer;
class EventSprite;

// The popup in which the player takes a face photo with the device camera. While it is open the
// character screen host cuts the camera window out of the picker page and the Java side shows
// the live camera picture there; the popup draws its frame (clear over that window) and the
// take, switch-camera and close buttons. The taken picture becomes the photo of the face
// fitting for GameData::ajustPeopleIndex, and the popup closes itself.
class PhotoLayer : public ByBaseStep, public CaptureCallback {
public:
    static constexpr int kTakeTag = 1;
    static constexpr int kCloseTag = 2;
    static constexpr int kSwitchTag = 3;
    static constexpr int kBackgroundZOrder = 3;
    static constexpr const char* kBackground = "takePhoto/take photo/take-popup_bg.png";
    static constexpr const char* kTakePicture = "takePhoto/take photo/take_photo.png";
    static constexpr const char* kSwitchPicture = "takePhoto/take photo/take_turn-over.png";
    static constexpr const char* kClosePicture = "takePhoto/take photo/take_close.png";
    // The bridge's picture reaches the popup as this event, the texture as its user data.
    static constexpr const char* kCaptureEvent = "cptureEnd";

    static PhotoLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Closes the popup like its close button; the key goes no further.
    bool onBack() override;

    // The buttons' handler, by tag.
    void touchEnd(EventSprite* sprite, int tag, engine::Touch* touch);

    // The taken picture, loaded on the engine thread: passed on as the capture event at once.
    void completeCapture(engine::Texture2D* texture) override;
    void saveToAlbum(bool ok) override;

    bool isCapturing() const { return capturing; }
    engine::Sprite* getBackground() const { return background; }

    ~PhotoLayer() override;

private:
    using ByBaseStep::touchEnd;
    // The host under the popup; nullptr when the popup stands elsewhere.
    ContorlLayer* host() const;
    // The picture has arrived: it goes to the face fitting and the popup leaves.
    void captureEnded(engine::EventCustom* event);
    // Takes the popup off: its listeners first, so nothing reaches it on the way out.
    void close();

    bool capturing = false;
    engine::Sprite* background = nullptr;
};
