#pragma once

#include <string>

#include "frame/ByBaseStep.h"

namespace engine {
class ClippingNode;
class Image;
class Node;
}  // namespace engine

// What the two share popups have in common: the share picture file, the texts, the frame of
// the popup and the album save.
namespace sharing {

constexpr const char* kLayout = "guiRes/ablum.json";
constexpr int kTagClose = 375;
constexpr int kTagEmail = 376;
constexpr int kTagAlbum = 377;
constexpr const char* kEmailSubject = "See my picture for you!";
constexpr const char* kEmailBody =
    "My friend, I just made a frothymix at this SUPER FUNNN app!!! Download it for FREE now! See if you can make a "
    "better one!";
constexpr const char* kAlbumFolder = "FrothyMix";
constexpr const char* kSavedMessage = "Image was saved to your Camera Roll!";
constexpr const char* kNotSavedMessage =
    "Image was unable to be saved. Please check your device storage and try again.";
// The shown window in design points: lower-left corner and size.
constexpr float kWindowX = 90;
constexpr float kWindowY = 254;
constexpr int kWindowWidth = 459;
constexpr int kWindowHeight = 495;

// "shareBgCache.png" in the storage folder.
std::string sharePicturePath();
// The dim layer that takes every touch (z 0), the layout (z 100, stored in `layout`) and the
// window (z 2), which is returned; nullptr when the window cannot be made.
engine::ClippingNode* addFrame(engine::Node* popup, engine::ui::Widget*& layout);
// Saves the image (one reference, given up here) to the photo album and shows the outcome in a
// one-button dialog on the running scene. While the save runs no input reaches the game and
// `saving` is set; a press while it is set does nothing. `popup` is kept until the end.
void saveToAlbum(engine::Image* image, bool& saving, engine::Node* popup);
// The one-button dialog with the message, on the running scene.
void showResult(const std::string& message);

}  // namespace sharing

// The popup that shares the snapshot of the closing beach scene, which the scene wrote into the
// share picture file just before opening it: e-mail sends that file, the album gets a copy.
// bgSprite holds the shown picture.
class SharePeople : public ByBaseStep {
public:
    static SharePeople* create();
    bool init() override;
    // Closes the popup; the key goes no further.
    bool onBack() override;
    void touchEnd(engine::ui::Widget* widget) override;

    engine::ClippingNode* getShareWindow() const { return shareWindow; }
    engine::Sprite* getPicture() const { return bgSprite; }
    bool isSaving() const { return saving; }

private:
    engine::ClippingNode* shareWindow = nullptr;
    bool saving = false;
};
