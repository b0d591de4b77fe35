#pragma once

#include "frame/ByBaseStep.h"

namespace engine {
class ClippingNode;
class Layer;
class RenderTexture;
}  // namespace engine

// The popup that shares a group picture of the three characters with their face photos on the
// photo-studio background (in bgSprite). It composes the picture itself: e-mail writes it into
// the share picture file just before sending, the album gets it directly.
class SharePeople2 : public ByBaseStep {
public:
    static SharePeople2* create();
    bool init() override;
    // Closes the popup; the key goes no further.
    bool onBack() override;
    void touchEnd(engine::ui::Widget* widget) override;

    // The group picture as the window shows it, 459 × 495, autoreleased; nullptr when it cannot
    // be made.
    engine::RenderTexture* getImage();

    engine::ClippingNode* getShareWindow() const { return shareWindow; }
    engine::Layer* getGroupLayer() const { return groupLayer; }
    bool isSaving() const { return saving; }

private:
    void addCharacters();
    void sendEmail();

    engine::ClippingNode* shareWindow = nullptr;
    engine::Layer* groupLayer = nullptr;
    bool saving = false;
};
